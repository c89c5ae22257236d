#include "online/Frm_showver.h"

#include "io/ShopFolder.h"
#include "io/StationSettings.h"
#include "online/FeedReader.h"
#include "online/NewsPage.h"
#include "ui/TopMost.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

REGISTER_WINDOW(Frm_showver);

namespace {

// The page as it will be shown, read and parsed on the thread that calls it:
// the file decoded as a browser would (its declared charset, else UTF-8),
// cut to its first Frm_showver::kMaxPageChars characters, so laying it out
// on the screen's thread stays quick however large the server's answer was.
std::unique_ptr<QTextDocument> readPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    QString html = decoder.decode(bytes);
    if (html.size() > Frm_showver::kMaxPageChars) {
        // Cut before a tag, never inside one.
        qsizetype cut = html.lastIndexOf(QLatin1Char('<'), Frm_showver::kMaxPageChars);
        if (cut <= 0)
            cut = Frm_showver::kMaxPageChars;
        html.truncate(cut);
        html += QStringLiteral("<p>") + Frm_showver::cutLine() + QStringLiteral("</p>");
    }
    auto page = std::make_unique<QTextDocument>();
    page->setHtml(html);
    return page;
}

}  // namespace

QString Frm_showver::cutLine()
{
    return QStringLiteral("(消息頁面過長,只顯示前面部分.)");
}

Frm_showver::Frm_showver() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("最新消息"));
    auto *lines = new QVBoxLayout(this);
    // A text browser runs no script and fetches nothing from the network.
    WebB = new QTextBrowser(this);
    WebB->setOpenLinks(false);
    lines->addWidget(WebB, 1);
    CMDButton1 = new QPushButton(QStringLiteral("離開"), this);
    QFont f(QStringLiteral("新細明體"), 11);
    f.setBold(true);
    CMDButton1->setFont(f);
    CMDButton1->setCursor(Qt::PointingHandCursor);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CMDButton1);
    lines->addLayout(bottom);
    connect(CMDButton1, &QPushButton::clicked, this, &Frm_showver::CMDButton1_Click);

    resize(640, 480);
    publicMod::CenterForm(this, 0, -500);
    setWindowOpacity(220.0 / 255.0);
    hourMod::SetTopMost(this, true);
}

void Frm_showver::GetWhatVer()
{
    // The fetch lets the event loop run: a second click meanwhile waits for this one.
    if (m_fetching)
        return;
    m_fetching = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = NewsPage::GetWhatVer(currentStation().makerWeb);
    std::unique_ptr<QTextDocument> page;
    if (!path.isEmpty()) {
        // Parsed off the screen's thread while the window stays live, then
        // handed to this thread to be shown.
        QThread *screen = thread();
        FeedReader::runOffScreen([&] {
            page = readPage(path);
            if (page)
                page->moveToThread(screen);
        });
    }
    QApplication::restoreOverrideCursor();
    m_fetching = false;
    if (!page)
        return;  // the browser is left as it was
    // Relative links and pictures are looked for in the shop folder, as the page's own folder.
    WebB->setSearchPaths({ShopFolder::path()});
    // Kept as the browser's child; the page it replaces, once one of ours, goes.
    // (The browser's own first page is deleted by the browser itself.)
    QTextDocument *before = WebB->document();
    const bool ours = before->parent() == WebB;
    page->setParent(WebB);
    WebB->setDocument(page.release());
    if (ours)
        delete before;
}

void Frm_showver::CMDButton1_Click()
{
    if (m_fetching)
        return;
    hourMod::SetTopMost(this, false);
    // Unloaded once the click has finished.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
