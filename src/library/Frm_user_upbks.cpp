/*
 * Lists the shop's books of a chosen range of creation days in a grid and adds them to the library
 * server from a background run. The filter fills m_books and the grid, and the upload sends a copy
 * of m_books, so filtering has to come first; an empty list is refused. LibraryExchange does the
 * reading and sending, while this code turns each Step it hands over into a log line, two counters
 * and a bar position. running() of the base window keeps either action from starting during a run.
 */
#include "library/Frm_user_upbks.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "library/LibraryExchange.h"
#include "library/LibraryServer.h"
#include "library/LibraryStore.h"
#include "ui/DisableClose.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_upbks);

Frm_user_upbks::Frm_user_upbks()
{
    setWindowTitle(QStringLiteral("【分享店內書籍資料】"));
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("『上傳書籍資料』"), this);
    auto *g = new QGridLayout(box);
    QHBoxLayout *range = dateRange(box, QStringLiteral("至"));
    range->insertWidget(0, new QLabel(QStringLiteral("建檔日期"), box));
    g->addLayout(range, 0, 0, 1, 3);
    makeButtons(box, {"過濾店內書籍", "開始上傳", "Esc 離開"});
    for (int i = 0; i < 3; ++i)
        g->addWidget(CaBut[size_t(i)], 0, 3 + i);
    const char *const boxes[] = {"過濾後書數", "已上傳書數", "重覆書數"};
    // The loop below dereferences Txt[0] to Txt[2], so the boxes have to exist before it.
    makeCounters(box);
    auto *counts = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Txt[size_t(i)]->setMaximumWidth(90);
        counts->addWidget(new QLabel(QString::fromUtf8(boxes[i]), box));
        counts->addWidget(Txt[size_t(i)]);
    }
    counts->addStretch();
    g->addLayout(counts, 1, 0, 1, 6);
    Label1[6] = new QLabel(QStringLiteral("店名："), box);
    Label1[4] = new QLabel(QStringLiteral("系統基本過濾書籍：書碼、書價、書名"), box);
    Label1[4]->setStyleSheet(QStringLiteral("color: #404080"));
    g->addWidget(Label1[6], 2, 0, 1, 2);
    g->addWidget(Label1[4], 2, 2, 1, 4);
    ProBar = new QProgressBar(box);
    // A range of 0 to 1 at value 0 draws an empty bar; a range of 0 to 0 would make Qt show the
    // moving busy bar instead.
    ProBar->setRange(0, 1);
    ProBar->setValue(0);
    g->addWidget(ProBar, 3, 0, 1, 6);
    v->addWidget(box);

    HFGrid = new FlexGrid(this);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->setRows(1);
    HFGrid->setCols(1);
    v->addWidget(HFGrid, 3);
    addLog(v, 2, QStringLiteral("當開始上傳書籍,可以將{本視窗縮小}即可!!"));

    place(820, 600);
    setStopQuestion(QStringLiteral("系統已開始上傳書籍資料,是否確定要中止? (可以選擇最小化)"),
                    QStringLiteral("中止上傳書籍"));
    // Needs Label1[6], which is created above. The opener can replace the name later through the
    // same method.
    setShopName(ShopSettings.ShopName);
}

void Frm_user_upbks::setShopName(const QString &name)
{
    Label1[6]->setText(QStringLiteral("店名：") + name);
}

void Frm_user_upbks::CaBut_Click(int Index)
{
    clickButton(Index, [this] { filter(); }, [this] { upload(); });
}

void Frm_user_upbks::filter()
{
    // A filter during a run would reset the counters that the run's steps are writing.
    if (running())
        return;
    // The uploaded and repeat counts go back to 0 too, as they belong to the list being replaced.
    for (QLineEdit *t : Txt)
        t->setText(QStringLiteral("0"));
    QString why;
    // A failed read gives an empty list and a reason. After the message the grid is still redrawn,
    // without rows, and the count shows 0, so the old list cannot be uploaded by mistake.
    m_books = LibraryExchange::booksToShare(DTPa[0]->date(), DTPa[1]->date(), &why);
    if (!why.isEmpty())
        Msg::show(QStringLiteral("店內書籍讀取失敗:\n") + why, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    QList<QStringList> rows;
    for (const ShopBookRow &b : m_books) {
        // A stored value that yields no valid day is shown as its own text rather than as a blank
        // cell.
        const QDate made = StoredDate::day(b.created);
        // The cells stand in the order of the headings passed below. A null volume gives an empty
        // cell, not a 0.
        rows << QStringList{made.isValid() ? Clock::dateText(made) : b.created.toString(),
                            b.code,
                            b.category,
                            b.title,
                            b.series,
                            b.author,
                            b.publisher,
                            b.volume.isNull() ? QString() : Money::fromColumn(b.volume).text(),
                            b.price.isNull() ? QString() : Money::fromColumn(b.price).text()};
    }
    // Every column as wide as its longest text: the record lists' narrower
    // fit cut the days and the codes short.
    MSHFGIRDMod::showNumberedRows(HFGrid,
                                  {QStringLiteral("建檔日期"), QStringLiteral("國際書碼"), QStringLiteral("類別"),
                                   QStringLiteral("書名"), QStringLiteral("系列"), QStringLiteral("作者"),
                                   QStringLiteral("出版社"), QStringLiteral("集數"), QStringLiteral("定價")},
                                  rows, MSHFGIRDMod::ColumnFit{.dates = MSHFGIRDMod::DateCells::MidnightAsDay});
    Txt[0]->setText(QString::number(m_books.size()));
}

void Frm_user_upbks::upload()
{
    if (running())
        return;
    if (m_books.isEmpty()) {
        Msg::show(LibraryExchange::kNothingToShare, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    Txt[1]->setText(QStringLiteral("0"));
    Txt[2]->setText(QStringLiteral("0"));
    TxtMsg->clear();
    // The bar counts books handled, not books added: with 40 books listed, the tenth step puts it
    // at 10 even when three of the ten were repeats.
    ProBar->setRange(0, int(m_books.size()));
    ProBar->setValue(0);
    const LibraryServer::Login login = LibraryServer::stationLogin();
    // The run, the probe of the server and the login among it, goes off the
    // screen's thread; the log, the counters and the bar show each book as the run
    // hands it over. It walks the listed books as the filter read them: the
    // grid is only their picture.
    const QList<ShopBookRow> books = m_books;
    // The run's lambda writes closing and t by reference; they are read only after runOnServer has
    // returned.
    QString closing;
    LibraryExchange::Totals t;
    const bool loggedIn = runOnServer(login, [&](Library::ServerStore &server, BackgroundJob &job) {
        t = LibraryExchange::upload(books, server, [this](const LibraryExchange::Step &s) {
            // The step arrives on the run's thread, and widgets may be touched only on the
            // screen's thread, hence the queued call. It captures s by value because the reference
            // is good only during the callback.
            QMetaObject::invokeMethod(this, [this, s] {
                if (!s.logLine.isEmpty())
                    log(s.logLine);
                Txt[1]->setText(QString::number(s.added));
                Txt[2]->setText(QString::number(s.repeats));
                ProBar->setValue(int(s.number));
            }, Qt::QueuedConnection);
            // This callback never ends the run; a stop reaches the upload through job.
            return true;
        }, &job);
        // Composed inside the run because it queries the server, which is at hand only here. A
        // stopped run gets no closing lines.
        if (!t.stopped)
            closing = LibraryExchange::uploadClosing(server, t);
    });
    if (!loggedIn)
        return;
    if (!t.stopped)
        log(closing);
    runEnded(t.stopped);
}
