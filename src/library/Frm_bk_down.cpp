/*
 * Builds the download window and drives its two jobs, a count and a download. The count fills the
 * labels, the target box and the bar's maximum; the download refuses to start while that target
 * box reads 0, so a count has to come first. Both read the widgets before the work leaves the
 * screen's thread and leave their results in locals captured by reference. While records arrive,
 * the worker touches no widget itself: it queues calls that run showStep on the window's own
 * thread. Buttons, counters, log and the stop question come from the base class.
 */
#include "library/Frm_bk_down.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "library/LibraryExchange.h"
#include "library/LibraryServer.h"
#include "library/LibraryStore.h"
#include "ui/DisableClose.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

REGISTER_WINDOW(Frm_bk_down);

namespace {
// An invalid date, which is what a default QDate is, reads as 無 instead of an empty text.
QString newestText(const QDate &d)
{
    return QStringLiteral("最新日期為：") + (d.isValid() ? Clock::dateText(d) : QStringLiteral("無"));
}
}  // namespace

Frm_bk_down::Frm_bk_down()
{
    setWindowTitle(QStringLiteral("下載〔總書庫〕"));
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("『下載書籍資料』"), this);
    auto *g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("指定建檔日期"), box), 0, 0);
    g->addLayout(dateRange(box, QStringLiteral("～")), 0, 1, 1, 3);
    makeButtons(box, {"讀取期間書數", "開始下載", "Esc 離開 "});
    for (int i = 0; i < 3; ++i)
        g->addWidget(CaBut[size_t(i)], 1 + i, 3);
    const char *const starts[] = {"店內書數為：0本", "最新日期為：", "伺服書數為：0本", "最新日期為："};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(starts[i]), box);
        g->addWidget(Label1[size_t(i)], 1 + i / 2, i % 2);
    }
    const char *const boxes[] = {"目標書數為：", "下載書數為：", "重複書數為："};
    makeCounters(box);
    for (int i = 0; i < 3; ++i) {
        auto *pair = new QHBoxLayout;
        pair->addWidget(new QLabel(QString::fromUtf8(boxes[i]), box));
        pair->addWidget(Txt[size_t(i)]);
        g->addLayout(pair, 3, i);
    }
    ProgressBar1 = new QProgressBar(box);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation. Raising the
    // maximum to 1 with the value at 0 leaves a plain empty bar until a count sets the real
    // maximum.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(1);
    g->addWidget(ProgressBar1, 4, 0, 1, 3);
    v->addWidget(box);
    addLog(v, 1, QStringLiteral("當開始下載書籍,可以將{本視窗縮小}即可!!"));

    place(640, 480);
    setStopQuestion(QStringLiteral("系統已開始下載書籍資料,是否確定要中止? (可以選擇最小化)"),
                    QStringLiteral("中止下載書籍"));
}

void Frm_bk_down::CaBut_Click(int Index)
{
    // The base class gets the button number and the two actions to choose from; both actions test
    // running() again for themselves.
    clickButton(Index, [this] { count(); }, [this] { download(); });
}

// Runs on the window's thread, called through the queue by download(). One step may stand for
// several records: its log text is gathered, while its counters are simply the latest ones.
void Frm_bk_down::showStep(const LibraryExchange::Step &s)
{
    if (!s.logLine.isEmpty())
        log(s.logLine);
    Txt[1]->setText(QString::number(s.added));
    Txt[2]->setText(QString::number(s.repeats));
    // QProgressBar ignores a value above its maximum, so without the limit the bar would stand
    // still once a run went past the counted target. The comparison is made in 64 bits, before the
    // narrowing to int.
    ProgressBar1->setValue(int(qMin<qint64>(s.number, ProgressBar1->maximum())));
}

void Frm_bk_down::count()
{
    if (running())
        return;
    Txt[1]->setText(QStringLiteral("0"));
    Txt[2]->setText(QStringLiteral("0"));
    ProgressBar1->setValue(0);
    Library::LocalStore local;
    qint64 n = 0;
    QDate newest;
    // A shop store that can't be read is shown just like an empty one, 0 books and no date, and
    // the count goes on to the server.
    if (!local.count(&n) || n == 0) {
        Label1[0]->setText(QStringLiteral("店內書數為：0本"));
        Label1[1]->setText(QStringLiteral("最新日期為：無"));
    } else {
        Label1[0]->setText(QStringLiteral("店內書數為：") + QString::number(n) + QStringLiteral("本"));
        if (local.newest(&newest))
            Label1[1]->setText(newestText(newest));
    }

    // The server's part off the screen's thread (the probe, the login and
    // the three counts), in a progress window that offers no stop.
    const LibraryServer::Login login = LibraryServer::stationLogin();
    // The dates are read here because the job below runs on another thread, where widgets may not
    // be used.
    const QDate first = DTPa[0]->date(), last = DTPa[1]->date();
    bool reached = true, counted = false, hasNewest = false;
    QString why;
    qint64 target = 0;
    JobProgress::run(this, windowTitle(), [&](BackgroundJob &) {
        if (!LibraryServer::reachable(login)) {
            reached = false;
            return;
        }
        // n and newest are used a second time, now for the server; the shop's figures are already
        // in their labels. When the server gives no newest date, newest may still hold the shop's,
        // and hasNewest keeps that out of the server's label.
        Library::ServerStore server(login);
        counted = server.count(&n, &why);
        if (!counted)
            return;
        hasNewest = server.newest(&newest);
        // A range that can't be counted becomes a target of 0, which makes download() refuse to
        // start.
        if (!server.countRange(first, last, &target))
            target = 0;
    }, JobProgress::Stop::NotOffered);
    if (!reached) {
        Msg::show(LibraryServer::kUnreachable, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (!counted) {
        Label1[2]->setText(QStringLiteral("伺服書數為：0本"));
        Label1[3]->setText(QStringLiteral("最新日期為：無"));
        Msg::show(LibraryServer::unreadableText(why), Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    Label1[2]->setText(QStringLiteral("伺服書數為：") + QString::number(n) + QStringLiteral("本"));
    if (hasNewest)
        Label1[3]->setText(newestText(newest));
    Txt[0]->setText(QString::number(target));
    // The maximum is kept between 1 and the largest int. A target of 0 gives 1, since a maximum of
    // 0 would start the busy animation; a target of 250 gives 250.
    ProgressBar1->setMaximum(int(qMin<qint64>(qMax<qint64>(target, 1), std::numeric_limits<int>::max())));
}

void Frm_bk_down::download()
{
    if (running())
        return;
    // An empty or unreadable number also converts to 0, so this covers a window in which nothing
    // has been counted yet.
    if (Txt[0]->text().toLongLong() == 0) {
        Msg::show(LibraryExchange::kNoTarget, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    const LibraryServer::Login login = LibraryServer::stationLogin();
    // The run, the probe of the server and the login among it, goes off the
    // screen's thread; the log and the counters are cleared once the server took the
    // login, and show each record as the run hands it over.
    const QDate first = DTPa[0]->date(), last = DTPa[1]->date();
    const qint64 target = Txt[0]->text().toLongLong();
    LibraryExchange::Totals t;
    const bool loggedIn = runOnServer(login, [&](Library::ServerStore &server, BackgroundJob &job) {
        // Queued from the worker before the first record is, and Qt delivers one thread's queued
        // calls to the same object in order, so the clearing can't wipe out a step that was posted
        // later.
        QMetaObject::invokeMethod(this, [this] {
            TxtMsg->clear();
            Txt[1]->setText(QStringLiteral("0"));
            Txt[2]->setText(QStringLiteral("0"));
            ProgressBar1->setValue(0);
        }, Qt::QueuedConnection);
        Library::LocalStore local;
        // The records go to the window a tenth of a second's worth at a
        // time: one queued call per record (thousands a second from a fast
        // store) would keep the screen's thread from painting.
        LibraryExchange::Step shown;
        // Not started here, so isValid() is false for the first record and that one is posted at
        // once. From then on post() restarts the clock.
        QElapsedTimer since;
        // The queued call takes its own copy of shown, so the worker may go on changing it. The
        // text is emptied after each post to keep it from being logged twice; the number and the
        // counters stay.
        const auto post = [&] {
            QMetaObject::invokeMethod(this, [this, shown] { showStep(shown); }, Qt::QueuedConnection);
            shown.logLine.clear();
            since.restart();
        };
        t = LibraryExchange::download(server, local, first, last, [&](const LibraryExchange::Step &s) {
            // The waiting text is joined with the new one before shown is overwritten, otherwise
            // the lines gathered since the last post would be lost. With records at 0, 40 and 110
            // ms, the first is posted alone and the third carries the second's text along.
            const QString lines = shown.logLine + s.logLine;
            shown = s;
            shown.logLine = lines;
            if (!since.isValid() || since.elapsed() >= 100)
                post();
            job.progress(s.number, target);
            return true;
        }, &job);
        // Sends what came in after the last timed post. If nothing did, the same counters are set
        // once more and no log line is added.
        if (!shown.logLine.isEmpty() || shown.number > 0)
            post();
    });
    if (!loggedIn)
        return;
    Txt[1]->setText(QString::number(t.added));
    if (!t.failure.isEmpty())
        TxtMsg->appendPlainText(t.failure);
    // A download the server cut short is not done, whatever it stored.
    TxtMsg->appendPlainText(t.unread ? LibraryExchange::kDownloadCut
                            : t.failed > 0 ? QStringLiteral("〔書籍下載結束,計") + QString::number(t.failed)
                                                 + QStringLiteral("筆寫入失敗〕")
                                           : LibraryExchange::kDownloadDone);
    TxtMsg->verticalScrollBar()->setValue(TxtMsg->verticalScrollBar()->maximum());
    runEnded(t.stopped);
    // The clerk is told, not only the log: a download cut short is not done.
    if (t.unread && !t.stopped)
        Msg::show(LibraryExchange::kDownloadCut + QStringLiteral("\n") + t.failure, Msg::Warning,
                  QStringLiteral("書籍下載"), Msg::Ok, this);
}
