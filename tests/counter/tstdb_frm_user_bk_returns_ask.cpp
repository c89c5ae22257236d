// The direct return's unreturned-books question through the scan box: the
// notice lists the member's open lines from the snapshot, 〔是〕 returns the
// ticked books with their fees, 〔否〕 the scanned book alone and no notice
// follows in the mode, and a member with one open book is not asked.
#include "TestShop.h"
#include "CounterDesk.h"
#include "ShopRows.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "counter/ReturnNotice.h"
#include "db/StationLink.h"
#include "ui/WindowRegistry.h"

#include <QLineEdit>
#include <QtTest>

using namespace ShopRows;

namespace {
// One code space serves cards and books here, and the tests scan the book codes only. A, B and C
// are lent to kAnn in init; kBen starts with nothing lent.
const QString kAnn = QStringLiteral("R0001"), kBen = QStringLiteral("R0002");
const QString kA = QStringLiteral("9789860000011"), kB = QStringLiteral("9789860000028"),
              kC = QStringLiteral("9789860000035");
const QDate kToday(2026, 5, 20);


void member(const QString &card)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 租欠金額, 逾期次數, 保密) VALUES (?, '零租', ?, 0, 0, 0)"),
         {card, QStringLiteral("會員") + card});
}

// An open take-out line due daysLate days ago at 10 a day.
void rent(const QString &card, const QString &code, int daysLate)
{
    exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 數量, 限還日期, 限還書箱, 逾期金, 動作) "
                        "VALUES (?, '已租', ?, '零租', ?, ?, 1, ?, ?, 1000, '外租')"),
         {Clock::dateText(kToday.addDays(-7)), card, code, QStringLiteral("書") + code.right(2),
          Clock::dateText(kToday.addDays(-daysLate)), Clock::dateText(kToday.addDays(-daysLate))});
}

QString state(const QString &code)
{
    // Looks up by book code alone, so a test must not lend the same code twice.
    return shopDb().scalar(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = ?"), {code}).toString();
}
}  // namespace

class TestFrmUserBkReturnsAsk : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void scan(const QString &code) { CounterDesk::scan(w, code); }
    QString totals() const { return CounterDesk::totals(w); }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new CounterDesk::MenuStandIn; });
    }
    void init()
    {
        // These flags are static and outlive the window, so they are set again before each test.
        CounterDesk::MenuStandIn::privacy = false;
        CounterDesk::MenuStandIn::askAll = true;
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Pinned to kToday, from which rent() counts its due dates, so the days late do not depend
        // on the real date.
        Clock::set(QDateTime(kToday, QTime(11, 0)));
        Msg::setScript(nullptr);
        Msg::history().clear();
        member(kAnn);
        member(kBen);
        for (const QString &code : {kA, kB, kC})
            exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES (?, ?, 0)"), {code, code});
        // At 10 a day the three lines cost 30, 0 and 10, or 40 together; the totals below rest on
        // these figures.
        rent(kAnn, kA, 3);
        rent(kAnn, kB, 0);
        rent(kAnn, kC, 1);
        // A return scan reads and posts on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
        WindowRegistry::window(QStringLiteral("Frm_menu"));
        // Comes last: the open lines must be in the table and the link running before the mode is
        // entered, since the mode's snapshot is taken from them.
        w->CMDBut_Click(CounterModes::DirectReturn);
    }
    void cleanup()
    {
        // The worker has its own connection to the shop's database, so it stops before the windows
        // go and the shop is dropped.
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        ReturnNotice::clearScript();
        w = nullptr;
        Clock::reset();
        shop.reset();
    }

    // The list runs by due date: A (3 days late), C (1 day), B (due today).
    void yesReturnsTheTickedBooks()
    {
        // Rows 0 and 2 are A and B. value() gives a default row when the list is too short, so a
        // wrong list fails in the comparisons below instead of asserting here.
        ReturnNotice::setScript([](const ReturnNotice::Question &q) {
            return ReturnNotice::answerYes({q.rows.value(0).code, q.rows.value(2).code});
        });
        scan(kB);
        QCOMPARE(ReturnNotice::history().size(), 1);
        const ReturnNotice::Question &q = ReturnNotice::history().first();
        QCOMPARE(q.caption, ReturnNotice::kReturnCaption);
        QCOMPARE(q.card, kAnn);
        QCOMPARE(q.rows.size(), 3);
        QCOMPARE(q.rows.at(2).code, kB);
        QVERIFY(q.rows.at(2).scanned);
        // The trial sum covers all three rows, ticked or not: 30 + 10 + 0 = 40.
        QCOMPARE(ReturnNotice::feesLabel(q.rows, kToday), QStringLiteral("試算逾期金合計  停止:40 , 截今:40"));
        QCOMPARE(state(kA), QStringLiteral("已還"));
        QCOMPARE(state(kB), QStringLiteral("已還"));
        QCOMPARE(state(kC), QStringLiteral("已租"));
        // Only the ticked books count: A's 30 and B's 0, without C's 10.
        QCOMPARE(totals(), QStringLiteral("2|30"));
        QCOMPARE(w->Session.Returns.askDone(), 0);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
    }

    void noReturnsTheScannedBookAndAsksNoMore()
    {
        ReturnNotice::setScript([](const ReturnNotice::Question &q) {
            // scannedRow can give null, in which case the answer carries an empty code.
            const ReturnNotice::Row *scanned = ReturnNotice::scannedRow(q.rows);
            return ReturnNotice::answerNo(scanned ? scanned->code : QString());
        });
        scan(kC);
        QCOMPARE(state(kC), QStringLiteral("已還"));
        QCOMPARE(state(kA), QStringLiteral("已租"));
        QCOMPARE(totals(), QStringLiteral("1|10"));
        QCOMPARE(w->Session.Returns.askedCard(), kAnn);
        scan(kA);
        // Ann still had A and B open at this scan, so it is the earlier 〔否〕 that keeps the notice
        // away, not the rule for a single open book.
        QCOMPARE(ReturnNotice::history().size(), 1);
        QCOMPARE(totals(), QStringLiteral("2|40"));
    }

    void oneOpenBookIsNotAsked()
    {
        ReturnNotice::setScript(nullptr);
        rent(kBen, QStringLiteral("9789860000042"), 0);
        // init entered the mode before Ben's line existed; leaving and entering again takes a
        // snapshot that holds it.
        w->CMDBut_Click(CounterModes::Cancel);
        w->CMDBut_Click(CounterModes::DirectReturn);
        scan(QStringLiteral("9789860000042"));
        QCOMPARE(ReturnNotice::history().size(), 0);
        QCOMPARE(totals(), QStringLiteral("1|0"));
    }
};

QTEST_MAIN(TestFrmUserBkReturnsAsk)
#include "tstdb_frm_user_bk_returns_ask.moc"
