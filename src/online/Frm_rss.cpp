#include "online/Frm_rss.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "db/PostingResult.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/StationSettings.h"
#include "io/TextFiles.h"
#include "online/FeedReader.h"
#include "online/MessagePost.h"
#include "online/NewsPage.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/TextBoxGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_rss);

namespace {

const QString kRssCaption = QStringLiteral("RSS閱讀器");

QWidget *page(const QColor &back, QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, back);
    p->setPalette(pal);
    return p;
}

}  // namespace

Frm_rss::Frm_rss() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(kRssCaption);
    auto *outer = new QHBoxLayout(this);

    auto *pages = new QGridLayout;
    PicTab[0] = page(QColor(197, 225, 229), this);
    auto *browserLines = new QVBoxLayout(PicTab[0]);
    wb = new QTextBrowser(PicTab[0]);
    // Links open in the desktop's browser, never inside this page.
    wb->setOpenLinks(false);
    browserLines->addWidget(wb);
    pages->addWidget(PicTab[0], 0, 0);

    PicTab[1] = page(QColor(219, 236, 238), this);
    auto *form = new QGridLayout(PicTab[1]);
    form->addWidget(FormRGBMod::transparentLabel(QStringLiteral("■開始留言■"), PicTab[1]), 0, 0, 1, 3);
    form->addWidget(FormRGBMod::transparentLabel(QStringLiteral("．作者："), PicTab[1]), 1, 0);
    Txt[0] = new QLineEdit(PicTab[1]);
    form->addWidget(Txt[0], 1, 1);
    form->addWidget(FormRGBMod::transparentLabel(QStringLiteral("．留言性質："), PicTab[1]), 2, 0);
    auto *kinds = new QHBoxLayout;
    Opt[0] = new QRadioButton(QStringLiteral("公開"), PicTab[1]);
    Opt[1] = new QRadioButton(QStringLiteral("給站長"), PicTab[1]);
    kinds->addWidget(Opt[0]);
    kinds->addWidget(Opt[1]);
    kinds->addStretch();
    form->addLayout(kinds, 2, 1, 1, 2);
    form->addWidget(FormRGBMod::transparentLabel(QStringLiteral("．標題："), PicTab[1]), 3, 0);
    Txt[1] = new QLineEdit(PicTab[1]);
    form->addWidget(Txt[1], 3, 1, 1, 2);
    Cmdkey = new QPushButton(QStringLiteral("換行\\n"), PicTab[1]);
    Cmdkey->setAutoDefault(false);
    form->addWidget(Cmdkey, 4, 1, Qt::AlignLeft);
    form->addWidget(FormRGBMod::transparentLabel(QStringLiteral("．內容："), PicTab[1]), 5, 0, Qt::AlignTop);
    TxtContent = new QPlainTextEdit(PicTab[1]);
    TxtContent->setTabChangesFocus(true);
    form->addWidget(TxtContent, 5, 1, 1, 2);
    auto *sendLine = new QHBoxLayout;
    CButasp[0] = new GlossButton(QStringLiteral("確定送出"), PicTab[1]);
    CButasp[1] = new GlossButton(QStringLiteral("重填"), PicTab[1]);
    for (GlossButton *b : CButasp) {
        b->setMinimumSize(80, 30);
        sendLine->addWidget(b);
    }
    sendLine->addStretch();
    form->addLayout(sendLine, 6, 1, 1, 2);
    form->addWidget(FormRGBMod::transparentLabel(QStringLiteral("■注意事項■"), PicTab[1]), 7, 0, 1, 3);
    auto *notes = new QVBoxLayout;
    for (const QString &text : {QStringLiteral("輸入內容要換行,請在換行後面接上 \\n"), QStringLiteral("例如內容："),
                                QStringLiteral("第一行\\n"), QStringLiteral("第二行\\n"), QStringLiteral("第三行\\n")})
        notes->addWidget(FormRGBMod::transparentLabel(text, PicTab[1]));
    form->addLayout(notes, 8, 1, 1, 2);
    form->setColumnStretch(2, 1);
    form->setRowStretch(5, 1);
    pages->addWidget(PicTab[1], 0, 0);
    outer->addLayout(pages, 1);

    auto *buttons = new QVBoxLayout;
    const char *captions[] = {"離開", "官網公告", "官網留言", "寫封留言"};
    for (int i = 0; i < 4; ++i) {
        CBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CBut[size_t(i)]->setFixedSize(80, 45);
    }
    for (int i : {1, 2, 3, 0})
        buttons->addWidget(CBut[size_t(i)]);
    CmdStop = new QPushButton(QStringLiteral("停止"), this);
    CmdStop->setAutoDefault(false);
    CmdStop->setFixedWidth(80);
    CmdStop->hide();
    buttons->addWidget(CmdStop);
    LblOff = FormRGBMod::transparentLabel(QString(), this);
    LblOff->setWordWrap(true);
    LblOff->setFixedWidth(80);
    LblOff->setStyleSheet(QStringLiteral("background: transparent; color: red;"));
    buttons->addWidget(LblOff);
    buttons->addStretch();
    outer->addLayout(buttons);

    for (int i = 0; i < 4; ++i)
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(CButasp[size_t(i)], &GlossButton::Click, this, [this, i] { CButasp_Click(i); });
    connect(Cmdkey, &QPushButton::clicked, this, &Frm_rss::Cmdkey_Click);
    connect(CmdStop, &QPushButton::clicked, this, &Frm_rss::CmdStop_Click);
    connect(wb, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            Shell::openFile(url.toString());
    });
    publicMod::setTabOrder({Txt[0], Opt[0], Opt[1], Txt[1], Cmdkey, TxtContent});

    resize(720, 580);
    load();
}

void Frm_rss::load()
{
    publicMod::CenterForm(this, 0, -1500);
    showBrowserPage(true);
    m_base = NewsPage::makerWebBase(currentStation().makerWeb);
    if (m_base.isEmpty()) {
        LblOff->setText(QStringLiteral("未設定官網位址(station.ini [online] maker_web),無法讀取公告或留言."));
        for (GlossButton *b : {CBut[1], CBut[2], CButasp[0]})
            b->setEnabled(false);
    }
    FeedReader::writeStartFiles(Clock::now());
    showPage(ShopFolder::file(FeedReader::kPageName));
    CButasp_Click(1);
}

void Frm_rss::showPage(const QString &path)
{
    QString html;
    if (!TextFiles::readLegacy(path, &html))
        return;  // the page shown stays
    // The page's style sheet, default.css beside it.
    QString css;
    if (TextFiles::readLegacy(ShopFolder::file(FeedReader::kCssName), &css))
        wb->document()->setDefaultStyleSheet(css);
    wb->setHtml(html);
}

void Frm_rss::showBrowserPage(bool browser)
{
    PicTab[0]->setVisible(browser);
    PicTab[1]->setVisible(!browser);
}

void Frm_rss::setBusy(bool busy)
{
    m_busy = busy;
    CmdStop->setVisible(busy);
    for (GlossButton *b : CBut)
        b->setEnabled(!busy && (!m_base.isEmpty() || (b != CBut[1] && b != CBut[2])));
    for (GlossButton *b : CButasp)
        b->setEnabled(!busy && (!m_base.isEmpty() || b != CButasp[0]));
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Frm_rss::CBut_Click(int Index)
{
    if (m_busy)
        return;
    switch (Index) {
    case 0:
        closeWindow();
        break;
    case 1:
    case 2: {
        if (m_base.isEmpty())
            return;
        showBrowserPage(true);
        m_stop = false;
        setBusy(true);
        const QString path =
            FeedReader::ShowFeed(m_base + (Index == 1 ? FeedReader::kNewsFeed : FeedReader::kBoardFeed), &m_stop);
        setBusy(false);
        showPage(path.isEmpty() ? ShopFolder::file(FeedReader::kPageName) : path);
        break;
    }
    case 3:
        showBrowserPage(false);
        CButasp_Click(1);
        break;
    default:
        break;
    }
}

void Frm_rss::CmdStop_Click()
{
    if (m_busy)
        m_stop = true;
}

void Frm_rss::CButasp_Click(int Index)
{
    if (m_busy)
        return;
    if (Index == 0) {
        sendMessage();
    } else if (Index == 1) {
        Txt[0]->clear();
        Opt[0]->setChecked(true);
        Txt[1]->clear();
        TxtContent->clear();
        Txt[0]->setFocus();
    }
}

void Frm_rss::Cmdkey_Click()
{
    QTextCursor c = TxtContent->textCursor();
    const QString selected = c.selectedText();
    c.insertText(selected + QStringLiteral("\\n\n"));
    TxtContent->setTextCursor(c);
    TxtContent->setFocus();
}

void Frm_rss::sendMessage()
{
    if (Txt[0]->text().isEmpty() || Txt[1]->text().isEmpty() || TextBoxGuard::textOf(TxtContent).isEmpty()) {
        Msg::show(MessagePost::kEmptyFields, Msg::Warning, {}, Msg::Ok, this);
        Txt[0]->setFocus();
        return;
    }
    // The program's note lands at the caret; a post that does not arrive
    // gives the content back as it was typed.
    const QString typed = TextBoxGuard::textOf(TxtContent);
    QTextCursor c = TxtContent->textCursor();
    c.insertText(c.selectedText() + MessagePost::suffix(Clock::now()));
    MessagePost::Message m;
    m.author = Txt[0]->text();
    m.toWebmaster = Opt[1]->isChecked();
    m.title = Txt[1]->text();
    m.content = TextBoxGuard::textOf(TxtContent);
    setBusy(true);
    const PostingResult r = MessagePost::send(m_base, m);
    setBusy(false);
    if (r.done()) {
        CButasp_Click(1);
        Msg::show(r.message, Msg::Information, kRssCaption, Msg::Ok, this);
        return;
    }
    TxtContent->setPlainText(typed);
    Msg::show(r.message, r.failed() ? Msg::Critical : Msg::Warning, kRssCaption, Msg::Ok, this);
}

void Frm_rss::closeEvent(QCloseEvent *event)
{
    // A feed or a post on its way holds the window until it is back.
    if (m_busy) {
        event->ignore();
        return;
    }
    MenuChildWindow::closeEvent(event);
}
