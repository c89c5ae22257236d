/*
 * Supplies the shared widgets and the run cycle of a window that works against the library server.
 * A derived window builds its layout from the helpers and answers CaBut_Click, usually by passing
 * its two actions to clickButton; the third button and Esc both lead to stopOrClose. A run goes
 * from runOnServer through runJob to JobProgress, and the running flag decides whether Esc closes
 * the window or asks first. The flag stays set after a successful run until runEnded is called, so
 * a caller has to finish with it.
 */
#include "library/LibraryRunWindow.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "library/LibraryStore.h"
#include "ui/DisableClose.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

LibraryRunWindow::LibraryRunWindow() : ShopWindow(nullptr, Qt::Window)
{
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        // Returning false lets other keys go on to the focused box; true uses up the Esc.
        if (key->key() != Qt::Key_Escape)
            return false;
        CaBut_Click(2);
        return true;
    });
}

QHBoxLayout *LibraryRunWindow::dateRange(QWidget *box, const QString &between)
{
    auto *range = new QHBoxLayout;
    // Both boxes start at today, so an untouched range covers one day.
    for (int i = 0; i < 2; ++i) {
        DTPa[size_t(i)] = new QDateEdit(Clock::today(), box);
        DTPa[size_t(i)]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        DTPa[size_t(i)]->setCalendarPopup(true);
    }
    range->addWidget(DTPa[0]);
    range->addWidget(new QLabel(between, box));
    range->addWidget(DTPa[1]);
    range->addStretch();
    return range;
}

void LibraryRunWindow::makeButtons(QWidget *box, const std::array<const char *, 3> &captions)
{
    for (int i = 0; i < 3; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[size_t(i)]), box);
        CaBut[size_t(i)]->setMinimumSize(110, 30);
        // The index is captured by value, because i is gone by the time a button is clicked.
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
}

void LibraryRunWindow::makeCounters(QWidget *box)
{
    // The loop takes a reference to each pointer so that the new box is stored in the array
    // itself.
    for (QLineEdit *&t : Txt) {
        t = new QLineEdit(QStringLiteral("0"), box);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
}

void LibraryRunWindow::addLog(QVBoxLayout *v, int stretch, const QString &hint)
{
    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setReadOnly(true);
    TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(TxtMsg, stretch);
    Label1[7] = new QLabel(hint, this);
    Label1[7]->setStyleSheet(QStringLiteral("color: #800000"));
    v->addWidget(Label1[7]);
}

void LibraryRunWindow::log(const QString &line)
{
    // insertPlainText writes at the cursor, which the user may have moved by clicking in the log,
    // so the cursor goes to the end first. No line break is added: the caller's text must carry
    // its own. Dropping "\r" makes "\r\n" count as one break.
    TxtMsg->moveCursor(QTextCursor::End);
    TxtMsg->insertPlainText(QString(line).remove(QLatin1Char('\r')));
    TxtMsg->moveCursor(QTextCursor::End);
}

void LibraryRunWindow::setRunning(bool on)
{
    // While a run goes, neither a count nor a second run starts inside it.
    m_running = on;
    // Only buttons 0 and 1 are switched; button 2 stays enabled because it is the way to stop a
    // run.
    for (int i = 0; i < 2; ++i) {
        CaBut[size_t(i)]->setEnabled(!on);
        DTPa[size_t(i)]->setEnabled(!on);
    }
}

void LibraryRunWindow::setStopQuestion(const QString &question, const QString &title)
{
    m_stopQuestion = question;
    m_stopTitle = title;
}

void LibraryRunWindow::clickButton(int index, const std::function<void()> &first, const std::function<void()> &second)
{
    switch (index) {
    case 0: first(); break;
    case 1: second(); break;
    case 2: stopOrClose(); break;
    default: break;
    }
}

void LibraryRunWindow::place(int width, int height)
{
    resize(width, height);
    publicMod::CenterForm(this, 0, -500);
    DisableClose::RemoveCloseMenu(this);
}

void LibraryRunWindow::stopOrClose()
{
    if (!m_running) {
        // Unloading waits for the event loop, so the window does not go away while its own button
        // or key handler is still on the stack.
        QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
        return;
    }
    // A run's own 停止 asks this too; the window closes once the run ended.
    if (Msg::show(m_stopQuestion, Msg::Question, m_stopTitle, Msg::YesNo, this) == Msg::AnsYes)
        JobProgress::unloadAfterRun(this);
}

void LibraryRunWindow::runJob(const QString &caption, const BackgroundJob::Work &work)
{
    // Nothing here clears the flag again; that is left to runEnded.
    setRunning(true);
    JobProgress::run(this, caption, work, JobProgress::Stop::Offered, {m_stopQuestion, m_stopTitle});
}

bool LibraryRunWindow::runOnServer(const LibraryServer::Login &login,
                                   const std::function<void(Library::ServerStore &, BackgroundJob &)> &work)
{
    // The probe too waits on the run's thread: a silent link holds it up to
    // its time-out, never the screen.
    bool reached = true;
    QString loginFailure;
    // The lambda writes reached and loginFailure by reference from the run's thread, and they are
    // read right after runJob. This relies on runJob returning only once the work is over.
    runJob(windowTitle(), [&](BackgroundJob &job) {
        if (!LibraryServer::reachable(login)) {
            reached = false;
            return;
        }
        // The store lives inside the work, so its connection is opened, used and closed on one
        // thread, as Qt's SQL classes require.
        Library::ServerStore server(login);
        if (!server.isOpen()) {
            loginFailure = server.error();
            return;
        }
        work(server, job);
    });
    // True means that work was called, not that it succeeded; the caller still has to report its
    // result and call runEnded.
    if (reached && loginFailure.isEmpty())
        return true;
    // The buttons come back before the message shows, and false keeps the window open for another
    // try.
    runEnded(false);
    if (!reached)
        Msg::show(LibraryServer::kUnreachable, Msg::NoIcon, {}, Msg::Ok, this);
    else
        // The login's cause, the driver's words on the detail line.
        Msg::show(loginFailure, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    return false;
}

void LibraryRunWindow::runEnded(bool stopped)
{
    setRunning(false);
    if (stopped)
        QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
