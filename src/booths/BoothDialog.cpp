/*
 * Builds the panel and buttons the booth dialogs share and runs their opening and closing. Opening
 * goes through openNow(), which lets readBooth() finish before loadBooth() shows the result. A
 * derived dialog's confirm handler can post through offScreen(), pass the outcome to landed() and
 * call confirmed() on success. The answer travels back in the Result of the exchange record.
 */
#include "booths/BoothDialog.h"

#include "booths/BoothSessions.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/publicMod.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

BoothDialog::BoothDialog(const QString &caption, const QString &confirmCaption) : ShopWindow(nullptr, Qt::Dialog)
{
    setWindowTitle(caption);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    GradP1 = new GradPanel(this);
    GradP1->setObjectName(QStringLiteral("GradP1"));
    outer->addWidget(GradP1);
    auto *inside = new QVBoxLayout(GradP1);
    // The top margin leaves room for the caption the panel draws in its header.
    inside->setContentsMargins(10, GradP1->HeaderHeight() + 6, 10, 8);
    inside->setSpacing(6);
    m_body = new QVBoxLayout;
    m_body->setSpacing(6);
    inside->addLayout(m_body, 1);
    m_buttons = new QHBoxLayout;
    Cmdstart = new GlossButton(confirmCaption, GradP1);
    Cmdend = new GlossButton(QStringLiteral("Esc 取消"), GradP1);
    for (GlossButton *b : {Cmdstart, Cmdend}) {
        b->setMinimumSize(100, 32);
        b->setMaximumHeight(36);
    }
    m_buttons->addWidget(Cmdstart);
    m_buttons->addStretch();
    m_buttons->addWidget(Cmdend);
    inside->addLayout(m_buttons);
    connect(Cmdstart, &GlossButton::Click, this, [this] { Cmdstart_Click(); });
    connect(Cmdend, &GlossButton::Click, this, [this] { Cmdend_Click(); });
    // Returning true consumes Esc; other keys return false and go on to the focused control.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        Cmdend_Click();
        return true;
    });
}

void BoothDialog::openFor(BoothDlgRecord *exchange)
{
    m_booth = exchange ? exchange : &m_own;
    // Set before reading, so the showEvent() that follows does not schedule a second read.
    m_loaded = true;
    openNow();
}

void BoothDialog::openNow()
{
    // Not shown yet: the box counts over the window the tile is on, whose
    // clicks wait with the keys, so no second dialog opens meanwhile.
    QWidget *over = isVisible() || !parentWidget() ? this : parentWidget()->window();
    // Both are copied before the work starts, so the worker does not read the shared exchange
    // record.
    const BoothDlgRecord shown = booth();
    const QDateTime now = Clock::now();
    PostingWait::runHeld(over, QStringLiteral("包廂資料讀取"), [&] { readBooth(shown, now); });
    loadBooth();
}

void BoothDialog::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        // Shown with no tile: read once the showing is over, not inside it.
        m_loaded = true;
        // Guards against the dialog being destroyed before the queued call runs.
        const QPointer<BoothDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->openNow();
        });
    }
    ShopWindow::showEvent(event);
}

void BoothDialog::Cmdend_Click()
{
    booth().Result = 0;
    close();
}

void BoothDialog::showNotice(const QString &text, int icon)
{
    Msg::show(text, Msg::Icon(icon), BoothSessions::kTitle, Msg::Ok, this);
}

bool BoothDialog::landed(const PostingResult &r, int refusalIcon)
{
    // A refusal shows its own message; a failure gets the write-failed prefix. Either way the
    // dialog stays open.
    if (r)
        return true;
    if (r.refused())
        showNotice(r.message, refusalIcon < 0 ? Msg::Information : refusalIcon);
    else
        showNotice(QStringLiteral("資料寫入失敗:") + r.message, Msg::Critical);
    return false;
}

void BoothDialog::confirmed()
{
    // Written before close(), so the answer is in place by the time the window closes.
    booth().Result = -1;
    close();
}

void BoothDialog::offScreen(const QString &what, const std::function<void()> &work)
{
    PostingWait::runHeld(this, what, work);
}

void BoothDialog::place(const QSize &size)
{
    // Each dimension takes the larger value: 400x200 with a minimum hint of 420x180 gives 420x200.
    resize(size.expandedTo(minimumSizeHint()));
    publicMod::CenterForm(this, 0, -500);
}
