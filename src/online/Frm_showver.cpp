#include "online/Frm_showver.h"

#include "io/StationSettings.h"
#include "online/NewsPage.h"
#include "ui/TopMost.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_showver);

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
    QApplication::restoreOverrideCursor();
    m_fetching = false;
    if (path.isEmpty())
        return;  // the browser is left as it was
    WebB->setSource(QUrl::fromLocalFile(path));
    WebB->reload();
}

void Frm_showver::CMDButton1_Click()
{
    if (m_fetching)
        return;
    hourMod::SetTopMost(this, false);
    // Unloaded once the click has finished.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
