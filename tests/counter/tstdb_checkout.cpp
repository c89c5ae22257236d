// The counter's confirm, end to end through the window: each member kind's
// rows, stock, balances, money logs, receipt (PDF text and serial bytes) and
// status figures; the refusals; a failure midway; the last copy taken by a
// second station.
#include "TestShop.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "counter/Frm_user_viptellme.h"
#include "app/Startup.h"
#include "db/QueryFacade.h"
#include "db/StationClaim.h"
#include "db/StationLink.h"
#include "io/Cini.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "ui/FlexGrid.h"
#include "ui/SystemPrinter.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSerialPort>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ShopRows;

namespace {
// The member seeded by init and the default card of a Case. Its eight characters matter to the
// receipt: with vipcardlen at 4 the first four are masked, so Q8806427 prints as ****6427.
const QString kCard = QStringLiteral("Q8806427");
// Stands for the other customer: a competing reservation, a rental at a second station, a stray
// cart line. init gives this card no member row, so a test that needs one inserts it itself.
const QString kOther = QStringLiteral("Q0000002");



// Rows as "a|b|c" lines; a column written "$名" is a money column.
QStringList rows(const QString &table, const QStringList &columns, const QString &where = {})
{
    // The names go into the SELECT without the "$" mark, while the marked list is kept to decide
    // below how each cell is read. Both lists have the same order, so index i means the same
    // column in each.
    QStringList names;
    for (const QString &c : columns)
        names << (c.startsWith(QLatin1Char('$')) ? c.mid(1) : c);
    // Ordering by rid returns rows in the order they were inserted, and the tests rely on that to
    // compare cart order with rental order. The where text is pasted into the statement as it
    // stands, so a caller quotes its own values.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                       + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
                                       + QStringLiteral(" ORDER BY rid"));
    // A failed query aborts the run. Returning an empty list instead would look the same as an
    // empty table, and several checks expect exactly that.
    if (!rs.ok())
        qFatal("%s: %s", qPrintable(table), qPrintable(rs.error()));
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cells;
        // A money cell goes through Money, so it compares as the amount a reader sees, such as
        // 512.5, and not as the number stored in the column.
        for (int i = 0; i < columns.size(); ++i)
            cells << (columns[i].startsWith(QLatin1Char('$')) ? rs.money(names[i]).text() : rs.text(names[i]));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Puts a title on the shelf with no renter and no due date, so the 卡號 and 限還日期 of a book that was
// not lent read back as empty. The volume is stored in a money column, which is why 1 goes through
// Money::whole.
void book(const QString &code, const QString &title, qint64 stock)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存, 集數) VALUES (?, ?, ?, ?)"),
         {code, title, stock, Money::whole(1).toColumn()});
}

// One scanned line of the cart, both as rentOut stores it and as the checks later expect it back
// in the rental row and on the receipt. The defaults describe a book taken home and not returned
// at once.
struct Line {
    QString code{};
    QString action = QStringLiteral("外租");
    // Ignored as soon as fraction is filled in, which is why the fractional cases below pass 0
    // here.
    qint64 rent = 0;        // whole 元 or points
    QString selfReturn = QStringLiteral("N");
    // Stored in 點轉零. In a points member's cart a line marked 1 stays out of the points total:
    // lines of 30 and 10 with the second marked give a total of 30 points, not 40.
    int toCash = 0;
    QString fraction{};     // the rent as typed when it is not whole ("7.5")
    // The parse result is dereferenced without a check, so fraction must be empty or a valid
    // amount.
    Money amount() const { return fraction.isEmpty() ? Money::whole(rent) : *Money::parse(fraction); }
};

// What a case sets on the counter as the sign-in and the scans would have.
struct Case {
    // One row of eachMemberKind and the argument of rentOut for the other tests. The first half
    // describes the sign-in, the cart and the operator's answers; the second half holds the
    // expected results and is read only by eachMemberKind. The defaults belong to a member with no
    // discount, no pledge and no deposit typed.
    QString cls{};
    QString card = kCard;
    QList<Line> lines{};
    // held is what the session believes, not what is stored: init stores a deposit of 100 whatever
    // is given here, so a case with held 0 still expects 100 in the member row. The default debt
    // of 20 equals the stored one. rent is used for the points left in the expected rental rows,
    // such as 50 less 30.
    QString rent{}, books{}, held = QStringLiteral("0"), typed = QStringLiteral("0"), debt = QStringLiteral("20");
    QString pct = QStringLiteral("100"), points = QStringLiteral("0"), pointsAfter = QStringLiteral("0");
    QString spend = QStringLiteral("0"), pledge = QStringLiteral("無");
    // Marks a member whose rent is taken from the deposit. deductionBox is then the deposit
    // available for it, 100 in the cases below.
    bool deduction = false;
    QString deductionBox = QStringLiteral("0");
    // A choice is -1 when taken and 0 when not. A nonzero toCash also makes rentOut mark the
    // member as a deposit payer, because the cash case switches deduction off.
    int toCash = 0, toDebt = 0, onCredit = 0;
    qint64 beforeDisc = 0;
    // The plan 免費書數 makes rentOut mark each cart line with the code C, and planFree is the
    // free-book figure the session holds. The stored count lives in 會員入方案 and is seeded by the
    // test itself.
    QString plan{}, planFree{};
    // expected
    QString member{};          // 押金|租欠金額|消費金額|租扣押|租書次數|回饋金
    // Which of the three it is depends on the case: the points balance for 點數, the monthly book
    // count for 包月, the free-book count for a plan. Cases of other kinds leave it empty, and their
    // class tables must keep the seeded values.
    QString classRow{};        // 點數, 書數 or 免書數 after
    QStringList logs{};        // table: row
    QStringList receiptTail{}; // the receipt's lines after the book lines
    QString due{};             // Tco(0)
    QString label1{};          // Labbks(1)
};
}  // namespace
// Lets QTest carry a Case through addColumn and QFETCH. The macro specialises a Qt template, so it
// has to stand at global scope, after the namespace is closed and before the first use.
Q_DECLARE_METATYPE(Case)

class TestCheckout : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Belongs to the window registry: init fetches it for each test, cleanup unloads it there and
    // clears this pointer. Do not delete it here or keep it from one test to the next.
    Frm_user_bk *w = nullptr;
    // One folder serves the whole run, so init has to empty it before each test; otherwise
    // pdfCount and pdfText would see the receipts of earlier cases.
    QTemporaryDir pdfDir;

    // The member as the session read it at the sign-in, the operator's own
    // boxes (pledge, deposit typed) and the cart's answers; the figures the
    // checkout posts come from the cart lines written below.
    void rentOut(const Case &c)
    {
        // The mode button is pressed before anything is filled in, and on every call: a finished
        // confirm leaves ScanMode at 0, so a test that rents twice has to choose the mode again.
        w->CMDBut_Click(c.cls == QStringLiteral("內閱") ? 1 : 0);
        CounterMember &m = w->Session.Member;
        // Starting from an empty member keeps fields of an earlier rentOut in the same test, such
        // as a plan or a deposit choice, out of this one.
        m = CounterMember();
        m.cls = memberClassOf(c.cls);
        m.card = c.card;
        m.debt = Money::leading(c.debt);
        m.pledge = c.pledge;
        m.points = Money::leading(c.points);
        m.depositHeld = Money::leading(c.held);
        m.ratePct = c.pct;
        // The cash choice counts as well: in "deposit payer, rest in cash" deduction is false, yet
        // the deposit is still used up and logged, so the member must still be known as one who
        // pays from it.
        m.depositPayer = c.deduction || c.toCash != 0;
        m.depositBalance = Money::leading(c.deductionBox);
        m.plan[0] = c.plan;
        m.plan[4] = c.planFree;
        w->Session.SpendDiscount = Money::leading(c.spend);
        w->Txt[1]->setText(c.card);  // shown only
        w->Txt[17]->setText(c.pledge);
        w->Combo1->clear();
        w->Combo1->addItems({QStringLiteral("無"), QStringLiteral("押金")});
        w->Combo1->setCurrentText(c.pledge);
        // Set as raw text, blanks and letters included, because the confirm's own parser is what
        // the deposit tests exercise.
        w->Txt[28]->setText(c.typed);
        w->State.DepositToCash = c.toCash;
        w->State.DepositToDebt = c.toDebt;
        const QString lineClass = c.cls;
        // The lines go straight into the station's cart table, past the scan box, so the grid on
        // the screen does not show them until ReloadCart is called. Volume 2 and the due date
        // 2026-03-13 are the same for every line and come back in the receipt and row checks.
        for (const Line &l : c.lines)
            exec(QStringLiteral("INSERT INTO 外租內閱暫存 (卡號, 會員類別, 國際書碼, 書名, 集數, 動作, 租金, 限還日期, 日期, 自還, "
                                "點轉零, 回饋, 優惠碼) VALUES (?, ?, ?, ?, ?, ?, ?, '2026-03-13', '2026-03-10 14:00:00', ?, ?, 'N', ?)"),
                 {c.card, lineClass, l.code, QStringLiteral("書") + l.code, Money::whole(2).toColumn(), l.action,
                  l.amount().toColumn(), l.selfReturn, l.toCash,
                  c.plan == QStringLiteral("免費書數") ? QStringLiteral("C") : QString()});
    }
    // The tests read the tables on the next statement, so this click must not return before the
    // worker has finished posting and the window has dealt with the result.
    void confirm() { w->CMDBut_Click(3); }
    // Counts the lines of the whole cart table, whichever card they carry, so a stray line of
    // another card is included.
    qint64 cartLines() { return value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱暫存")).toLongLong(); }
    QString memberRow(const QString &card = kCard)
    {
        // The six figures appear in the same order as in Case::member. After init the row reads
        // 100|20|500|0|7|50, which is the value the refusal tests expect to find unchanged.
        const QStringList r = rows(QStringLiteral("客戶資料"), {QStringLiteral("$押金"), QStringLiteral("$租欠金額"),
                                                             QStringLiteral("$消費金額"), QStringLiteral("租扣押"),
                                                             QStringLiteral("租書次數"), QStringLiteral("$回饋金")},
                                   QStringLiteral("卡號 = '") + card + QLatin1Char('\''));
        // Gives an empty string when the card has no row, so a missing member shows up as a failed
        // comparison and not as an index out of range.
        return r.value(0);
    }
        // The checkout's own messages: the status window's summary of a zero-rent
    // member is that window's box.
    bool noCheckoutMessage()
    {
        // This changes the shared history and does not just look at it: the status window's boxes
        // are gone afterwards. A caller that counts messages can therefore call it first for that
        // effect alone.
        Msg::history().removeIf([](const Msg::Shown &m) {
            return m.title == QStringLiteral("提示") && m.text.startsWith(QStringLiteral("類別："));
        });
        return Msg::history().isEmpty();
    }

    QStringList pdfText(int job)
    {
        // QDir::Time lists the newest first and Reversed turns that round, so job 0 is the first
        // receipt printed in the current test.
        const QStringList pdfs = QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        if (job >= pdfs.size())
            return {};
        // The text is read back through the external pdftotext, with -layout to keep each printed
        // line on a line of its own. If the tool does not finish in time the list stays empty, and
        // the comparison fails there.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QDir(pdfDir.path()).filePath(pdfs[job]),
                                              QStringLiteral("-")});
        if (!p.waitForFinished(20000))
            return {};
        QStringList lines;
        // A PDF may hand back a different code point for the same glyph, so each line is folded to
        // its compatibility form, trimmed and dropped when blank. Expected lines must be folded
        // the same way: the separator's full-width underscores, for one, become plain ones.
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QString t = l.normalized(QString::NormalizationForm_KC).trimmed(); !t.isEmpty())
                lines << t;
        return lines;
    }
    int pdfCount() { return int(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }

private slots:
    void initTestCase()
    {
        // A bare widget stands in for the menu, so code that opens Frm_menu gets an empty window.
        // The replacement is registered once for the run, while cleanup unloads the window itself
        // after each test.
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        // The shared records are global, so they are reset before any value is set. Moving this
        // call below the settings would wipe them.
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Every expected timestamp, 2026-03-10 14:05:09, comes from this fixed clock, as does the
        // date in the receipt head. cleanup sets it running again.
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.ShopTel = QStringLiteral("02-1234");
        ShopSettings.ShopAddr = QStringLiteral("台北市");
        // With PRINTA on and printa_yn at 0 the receipt prints without a question. Tests that want
        // the question set printa_yn to 1.
        ShopSettings.PRINTA = 1;
        ShopSettings.printa_yn = 0;
        // Leaves the serial printer out, so the receipt ends up as a PDF in pdfDir. Only the
        // serial test switches this on.
        ShopSettings.PrintYN = 0;
        ShopSettings.PRINTCT = 1;
        // The number of leading card characters hidden on the receipt: NOVIPCARD prints as
        // ****PCARD. With 0 the card is printed in full, as the serial test expects.
        ShopSettings.vipcardlen = 4;
        ShopSettings.BkNameWrap = QStringLiteral("N");
        for (const QString &f : QDir(pdfDir.path()).entryList(QDir::Files))
            QFile::remove(QDir(pdfDir.path()).filePath(f));
        PrinterMod::setPdfOutput(pdfDir.path());
        // Drops the script of the test before, whose lambda may hold references to that test's
        // local variables.
        Msg::setScript(nullptr);
        Msg::history().clear();
        // The starting point of nearly every expected figure: deposit 100, debt 20, spending 500,
        // 7 rentals, feedback money 50. Change one of them and the expected member strings in the
        // whole class have to follow.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數, 回饋金, 備註) "
                            "VALUES (?, '王小明', '零租', ?, ?, ?, 0, 7, ?, '舊備註')"),
             {kCard, Money::whole(100).toColumn(), Money::whole(20).toColumn(), Money::whole(500).toColumn(),
              Money::whole(50).toColumn()});
        // B1 has two copies and the others one. Lending B1 therefore leaves stock behind, while
        // lending B2 or B3 empties the shelf, and the stock checks depend on that difference.
        book(QStringLiteral("B1"), QStringLiteral("書B1"), 2);
        book(QStringLiteral("B2"), QStringLiteral("書B2"), 1);
        book(QStringLiteral("B3"), QStringLiteral("書B3"), 1);
        // The confirm posts on the station link's worker, off the screen's
        // thread, as in the program.
        StationLink::start(shopDb().config());
        // The window is opened only after the shop, the settings and the station link are ready,
        // so whatever it reads while loading is this test's data.
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void cleanup()
    {
        // Teardown runs against the order of init: first the link's worker, which works on the
        // shop's database, then the windows, and the shop last. Closing the shop earlier would
        // take the database from under the others.
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("Frm_user_viptellme"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        PrinterMod::setPdfOutput(QString());
        Clock::reset();
        w = nullptr;
        shop.reset();
    }

    void eachMemberKind_data()
    {
        QTest::addColumn<Case>("c");
        const QString sep = QStringLiteral("＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿");
        const Line b1{QStringLiteral("B1"), QStringLiteral("外租"), 30};

        Case zero{.cls = QStringLiteral("零租"),
                  .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 36}, {QStringLiteral("B2"), QStringLiteral("外租"), 60},
                            {QStringLiteral("FEEDBACK"), QStringLiteral("回饋"), -30}},
                  .rent = QStringLiteral("54"), .books = QStringLiteral("2"), .held = QStringLiteral("100"),
                  .typed = QStringLiteral("200"), .pct = QStringLiteral("90"), .spend = QStringLiteral("6"),
                  .beforeDisc = 60};
        // Traced from the seeded row: deposit 100 + 200 typed = 300, debt stays 20, spending 500 +
        // 54 = 554, rentals 7 + 1 = 8, feedback money 50 - 30 = 20. The visit counts once, however
        // many books it holds.
        zero.member = QStringLiteral("300|20|554|0|8|20");
        zero.logs = {QStringLiteral("租書折扣:店員甲|2026-03-10|Q8806427|零租|60|90|54|0"),
                     QStringLiteral("押金記錄:店員甲|2026-03-10|Q8806427|零租|200"),
                     QStringLiteral("滿額折扣記錄:店員甲|2026-03-10 14:05:09|Q8806427|60|6|54")};
        zero.receiptTail = {sep, QStringLiteral("總計：54 元")};
        // The rent, the old debt and the deposit typed now are collected together: 54 + 20 + 200 =
        // 274.
        zero.due = QStringLiteral("274");
        zero.label1 = QStringLiteral("本次租金：54");
        QTest::newRow("zero-rent") << zero;

        // The rent of 30 + 10 = 40 comes out of the deposit: 100 - 40 = 60. Spending still rises
        // by 40, and 租扣押 stays 1 because the deposit has not run out. The cases after this one are
        // copies of it, so a change here reaches them too.
        Case payer{.cls = QStringLiteral("零租"), .lines = {b1, {QStringLiteral("B2"), QStringLiteral("外租"), 10}},
                   .rent = QStringLiteral("40"), .held = QStringLiteral("100"), .deduction = true,
                   .deductionBox = QStringLiteral("100")};
        payer.member = QStringLiteral("60|20|540|1|8|50");
        payer.logs = {QStringLiteral("零租扣押金記錄:店員甲|2026-03-10|Q8806427|零租|40|100|60|")};
        payer.receiptTail = {sep, QStringLiteral("總計：40 元"), QStringLiteral("〔零租-租書由押金扣除〕"),
                             QStringLiteral("原押金：100 元"), QStringLiteral("餘押金：60 元")};
        payer.due = QStringLiteral("20");  // the rent came from the deposit: the debt alone is due
        payer.label1 = QStringLiteral("本次租金：40");
        QTest::newRow("deposit payer") << payer;

        Case debt = payer;
        debt.lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 100}, {QStringLiteral("B2"), QStringLiteral("外租"), 50}};
        debt.rent = QStringLiteral("150");
        debt.toDebt = -1;
        // The rent of 150 takes the whole deposit of 100 and the missing 50 joins the debt: 20 +
        // 50 = 70. Spending grows by the full 150. The log records only the 100 that the deposit
        // paid, while the receipt shows the shortfall as -50.
        debt.member = QStringLiteral("0|70|650|1|8|50");
        debt.logs = {QStringLiteral("零租扣押金記錄:店員甲|2026-03-10|Q8806427|零租|100|100|0|轉租欠金額")};
        debt.receiptTail = {sep, QStringLiteral("總計：150 元"), QStringLiteral("〔零租-租書由押金扣除〕"),
                            QStringLiteral("原押金：100 元"), QStringLiteral("餘押金：-50 元")};
        debt.due = QStringLiteral("20");  // 100 from the deposit, 50 to the debt: nothing of the rent in cash
        debt.label1 = QStringLiteral("本次租金：150");
        QTest::newRow("deposit payer, rest to debt") << debt;

        // The debt was chosen, then books went out until the deposit covered the rent.
        Case covered = payer;
        covered.lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 80}};
        covered.rent = QStringLiteral("80");
        covered.toDebt = -1;
        // 80 fits into the 100 held, so the deposit ends at 20 and the debt stays at 20 although
        // toDebt is set. The log note stays empty for the same reason: nothing was moved.
        covered.member = QStringLiteral("20|20|580|1|8|50");
        covered.logs = {QStringLiteral("零租扣押金記錄:店員甲|2026-03-10|Q8806427|零租|80|100|20|")};
        covered.receiptTail = {sep, QStringLiteral("總計：80 元"), QStringLiteral("〔零租-租書由押金扣除〕"),
                               QStringLiteral("原押金：100 元"), QStringLiteral("餘押金：20 元")};
        covered.due = QStringLiteral("20");
        covered.label1 = QStringLiteral("本次租金：80");
        QTest::newRow("deposit payer, debt chosen but covered") << covered;

        // The cart's total is what is left once the deposit paid it down: 150
        // less the 100 held, paid in cash.
        Case cash = debt;
        cash.deduction = false;  // the cash choice hides the box
        cash.toDebt = 0;
        cash.toCash = -1;
        // Unlike the debt case, spending rises only by the 50 paid in cash, 500 to 550, and 租扣押
        // drops from 1 to 0 because this choice ends the automatic deduction. The cash due is 50
        // plus the old debt of 20.
        cash.member = QStringLiteral("0|20|550|0|8|50");
        cash.logs = {QStringLiteral("零租扣押金記錄:店員甲|2026-03-10|Q8806427|零租|100|100|0|轉一般零租付現,並取消自動扣押金")};
        cash.receiptTail = {sep, QStringLiteral("總計：50 元")};
        cash.rent = QStringLiteral("50");
        cash.due = QStringLiteral("70");
        cash.label1 = QStringLiteral("本次租金：50");
        QTest::newRow("deposit payer, rest in cash") << cash;

        // Two lines of 30 and 10 with the second marked as turned away from points: only 30 leaves
        // the balance, 50 - 30 = 20. The money figures of the member row stay as seeded, apart
        // from the count of rentals.
        Case points{.cls = QStringLiteral("點數"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 30},
                                                               {QStringLiteral("B2"), QStringLiteral("外租"), 10, QStringLiteral("N"), 1}},
                    .rent = QStringLiteral("30"), .points = QStringLiteral("50"), .pointsAfter = QStringLiteral("20")};
        points.member = QStringLiteral("100|20|500|0|8|50");
        points.classRow = QStringLiteral("20");
        points.receiptTail = {sep, QStringLiteral("總計：30 點"), sep, QStringLiteral("原點數：50 點"),
                              QStringLiteral("總計扣：30 點"), QStringLiteral("總餘點：20 點")};
        points.due = QStringLiteral("20");  // the debt; the points stay apart
        points.label1 = QStringLiteral("應扣點數：30");
        QTest::newRow("points") << points;

        // The balance may go below zero: 10 - 25 = -15 is stored as it is, and the receipt gets an
        // extra line that names the points owed.
        Case credit{.cls = QStringLiteral("點數"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 25}},
                    .rent = QStringLiteral("25"), .points = QStringLiteral("10"), .pointsAfter = QStringLiteral("-15"),
                    .onCredit = -1};
        credit.member = QStringLiteral("100|20|500|0|8|50");
        credit.classRow = QStringLiteral("-15");
        credit.receiptTail = {sep, QStringLiteral("總計：25 點"), sep, QStringLiteral("原點數：10 點"),
                              QStringLiteral("總計扣：25 點"), QStringLiteral("總餘點：-15 點"),
                              QStringLiteral("負點數：-15 (賒點)")};
        credit.due = QStringLiteral("20");
        credit.label1 = QStringLiteral("應扣點數：25");
        QTest::newRow("points on credit") << credit;

        // A fractional rent takes exactly what the row records: 7.5 points
        // leave 92.5, on the points account, the row and the receipt alike.
        Case half{.cls = QStringLiteral("點數"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 0, QStringLiteral("N"), 0,
                                                             QStringLiteral("7.5")}},
                  .rent = QStringLiteral("7.5"), .points = QStringLiteral("100"), .pointsAfter = QStringLiteral("92.5")};
        half.member = QStringLiteral("100|20|500|0|8|50");
        half.classRow = QStringLiteral("92.5");
        half.receiptTail = {sep, QStringLiteral("總計：7.5 點"), sep, QStringLiteral("原點數：100 點"),
                            QStringLiteral("總計扣：7.5 點"), QStringLiteral("總餘點：92.5 點")};
        half.due = QStringLiteral("20");
        half.label1 = QStringLiteral("應扣點數：7.5");
        QTest::newRow("points, fractional rent") << half;

        Case zeroHalf{.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 0, QStringLiteral("N"), 0,
                                                                 QStringLiteral("12.5")}},
                      .rent = QStringLiteral("12.5")};
        // The half is kept to the end: spending 500 + 12.5 = 512.5, and the amount due 12.5 + 20 =
        // 32.5.
        zeroHalf.member = QStringLiteral("100|20|512.5|0|8|50");
        zeroHalf.receiptTail = {sep, QStringLiteral("總計：12.5 元")};
        zeroHalf.due = QStringLiteral("32.5");
        zeroHalf.label1 = QStringLiteral("本次租金：12.5");
        QTest::newRow("zero-rent, fractional rent") << zeroHalf;

        Case monthly{.cls = QStringLiteral("包月"),
                     .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 0}, {QStringLiteral("B2"), QStringLiteral("外租"), 0},
                               {QStringLiteral("B3"), QStringLiteral("外租"), 0}},
                     .rent = QStringLiteral("0"), .books = QStringLiteral("3")};
        monthly.member = QStringLiteral("100|20|500|0|8|50");
        // The test stores a monthly count of 5, and three books leave 2. The rent is 0, so
        // spending does not move and only the old debt of 20 is due.
        monthly.classRow = QStringLiteral("2");
        monthly.receiptTail = {sep, QStringLiteral("總計：0 元"), sep, QStringLiteral("總計扣：3 本書數")};
        monthly.due = QStringLiteral("20");
        monthly.label1 = QStringLiteral("本次金點：0");
        QTest::newRow("monthly") << monthly;

        Case plan{.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 0}},
                  .rent = QStringLiteral("0"), .plan = QStringLiteral("免費書數"), .planFree = QStringLiteral("1")};
        plan.member = QStringLiteral("100|20|500|0|8|50");
        // The test stores 2 free books and one line uses one, which leaves 1. The class stays 零租,
        // yet the label speaks of 本次金點 as it does for a monthly member, not of 本次租金.
        plan.classRow = QStringLiteral("1");
        plan.receiptTail = {sep, QStringLiteral("總計：0 元")};
        plan.due = QStringLiteral("20");
        plan.label1 = QStringLiteral("本次金點：0");
        QTest::newRow("plan with free books") << plan;

        // A reader without membership. No member row belongs to this card, so Case::member stays
        // empty and the test checks instead that the seeded member is untouched. Both lines are
        // returned at once, so they leave stock and renter alone.
        Case walkIn{.cls = QStringLiteral("內閱"), .card = QStringLiteral("NOVIPCARD"),
                    .lines = {{QStringLiteral("B1"), QStringLiteral("內閱"), 5, QStringLiteral("Y")},
                              {QStringLiteral("B2"), QStringLiteral("內閱"), 5, QStringLiteral("Y")}},
                    .rent = QStringLiteral("10")};
        walkIn.debt = QStringLiteral("0");
        walkIn.due = QStringLiteral("10");
        walkIn.label1 = QStringLiteral("本次租金：10");
        QTest::newRow("walk-in, returned at once") << walkIn;

        // The same reader with one book still in hand. The line is not settled, so the copy counts
        // as out: the stock drops and the book carries the reader's card and the due date.
        Case reading = walkIn;
        reading.lines = {{QStringLiteral("B1"), QStringLiteral("內閱"), 5}};
        reading.rent = QStringLiteral("5");
        reading.due = QStringLiteral("5");
        reading.label1 = QStringLiteral("本次租金：5");
        QTest::newRow("walk-in, kept for reading") << reading;
    }
    void eachMemberKind()
    {
        QFETCH(Case, c);
        // The question whether in-shop books are returned straight away gets a No; other boxes are
        // confirmed. What each line does on return is then decided by the 自還 value written in the
        // cart.
        Msg::setScript([](const Msg::Shown &s) {
            return s.title == QStringLiteral("{內閱}-直接還書") ? int(Msg::AnsNo) : int(Msg::AnsOk);
        });
        if (c.cls == QStringLiteral("點數")) {
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kCard, Money::leading(c.points).toColumn()});
            exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名) VALUES (1, 'S1', '王小華')"));
        }
        // The monthly and plan rows exist in every case, not only where they are used. A checkout
        // that touched the wrong class table would move the 5 or the 2, and the checks further
        // down would catch it.
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數) VALUES (?, 5)"), {kCard});
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 免書數) VALUES (?, 2, 2)"), {kCard});
        exec(QStringLiteral("UPDATE 客戶資料 SET 租扣押 = ? WHERE 卡號 = ?"), {c.deduction || c.toCash ? 1 : 0, kCard});
        // B1 is reserved by this member and by another.
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量) VALUES (?, 'B1', 1), (?, 'B1', 1)"), {c.card, kOther});
        // Read before the confirm, so the receipt number is checked as one step up from wherever
        // the shop's counter stands.
        const qint64 serial = value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong();

        rentOut(c);
        if (c.cls == QStringLiteral("點數")) {
            // Names the sub-card by its 序號 and its 副卡號, matching the row inserted above, so the
            // confirm is expected to stamp that row with the time and the main card's points.
            w->setTxtvipBText(0, QStringLiteral("1"));
            w->setTxtvipBText(1, QStringLiteral("S1"));
        }
        // Boxes raised while the cart was being prepared are dropped here, so the next check
        // speaks for the confirm alone.
        Msg::history().clear();
        confirm();
        QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));

        // Rental rows, one per line.
        const bool walkIn = c.cls == QStringLiteral("內閱");
        QStringList expectedRows;
        for (const Line &l : c.lines) {
            // A feedback line lends no book and a self-returned one is back already. Both are
            // stored as 已還 with the return date and time filled in, and the remark tells the two
            // apart.
            const bool settled = l.action == QStringLiteral("回饋") || l.selfReturn == QStringLiteral("Y");
            const QString lineClass = l.toCash ? QStringLiteral("點數") : c.cls;
            // 餘點 is the balance after the whole cart, and each line repeats it: with 50 points and
            // a rent of 30 both rows show 20. Lines of other classes carry 0.
            const QString left = lineClass == QStringLiteral("點數")
                                     ? (Money::leading(c.points) - Money::leading(c.rent)).text() : QStringLiteral("0");
            expectedRows << QStringList{QStringLiteral("店員甲"), QStringLiteral("2026-03-10"),
                                        settled ? QStringLiteral("已還") : QStringLiteral("已租"), c.card, lineClass, l.code,
                                        l.amount().text(), QStringLiteral("2026-03-13"),
                                        settled ? QStringLiteral("2026-03-10") : QString(),
                                        settled ? QStringLiteral("2026-03-10 14:05:09") : QString(),
                                        l.action == QStringLiteral("回饋") ? QStringLiteral("使用回饋金支付租金點")
                                        : settled ? QStringLiteral("內閱-租書自動還書機制") : QString(), left}
                                .join(QLatin1Char('|'));
        }
        QCOMPARE(rows(QStringLiteral("外租內閱"), {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("租況"),
                                                   QStringLiteral("卡號"), QStringLiteral("會員類別"), QStringLiteral("國際書碼"),
                                                   QStringLiteral("$租金"), QStringLiteral("限還日期"), QStringLiteral("還書日期"),
                                                   QStringLiteral("還書時間"), QStringLiteral("備註"), QStringLiteral("$餘點")}),
                 expectedRows);

        // Stock and renter: a copy that left the shop; in-shop books returned at once stay.
        for (const Line &l : c.lines) {
            // The feedback line has the code FEEDBACK, which is not a book on the shelf, so there
            // is no stock row to look at.
            if (l.action == QStringLiteral("回饋"))
                continue;
            // These are the stocks init gave the books: 2 for B1, 1 for the others.
            const qint64 before = l.code == QStringLiteral("B1") ? 2 : 1;
            const bool out = l.selfReturn != QStringLiteral("Y");
            QCOMPARE(rows(QStringLiteral("店內書籍"), {QStringLiteral("庫存"), QStringLiteral("卡號"), QStringLiteral("限還日期")},
                          QStringLiteral("國際書碼 = '") + l.code + QLatin1Char('\'')),
                     QStringList{QStringLiteral("%1|%2|%3").arg(out ? before - 1 : before)
                                     .arg(out ? c.card : QString(), out ? QStringLiteral("2026-03-13") : QString())});
        }
        // This member's reservation is settled; the other waits for the due date.
        QCOMPARE(rows(QStringLiteral("書籍預約"), {QStringLiteral("卡號"), QStringLiteral("數量"), QStringLiteral("借書日期")}),
                 QStringList{kOther + QStringLiteral("|0|2026-03-13")});

        // The member and the class tables.
        QCOMPARE(memberRow(), walkIn ? QStringLiteral("100|20|500|0|7|50") : c.member);
        // The remark box was not edited in this test, so the stored remark must survive the
        // checkout.
        QCOMPARE(rows(QStringLiteral("客戶資料"), {QStringLiteral("備註")}).value(0), QStringLiteral("舊備註"));
        if (c.cls == QStringLiteral("點數")) {
            QCOMPARE(rows(QStringLiteral("點數會員"), {QStringLiteral("$點數")}), QStringList{c.classRow});
            // The sub-card keeps the main card's points from before this rental: 50 in the first
            // points case, while 點數會員 already holds 20.
            QCOMPARE(rows(QStringLiteral("會員副卡"), {QStringLiteral("日期"), QStringLiteral("$正卡點數")}),
                     QStringList{QStringLiteral("2026-03-10 14:05:09|") + c.points});
        }
        QCOMPARE(rows(QStringLiteral("包月會員"), {QStringLiteral("書數")}),
                 QStringList{c.cls == QStringLiteral("包月") ? c.classRow : QStringLiteral("5")});
        QCOMPARE(rows(QStringLiteral("會員入方案"), {QStringLiteral("免書數")}),
                 QStringList{c.plan.isEmpty() ? QStringLiteral("2") : c.classRow});

        // The four money logs.
        QStringList logs;
        // The order of the tables here fixes the order of Case::logs. All four are read in every
        // case, so a log row that nobody expected fails the comparison just as a missing one does.
        const QList<std::pair<QString, QStringList>> logTables{
            {QStringLiteral("租書折扣"), {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("類別"),
                                          QStringLiteral("$原租金"), QStringLiteral("折數"), QStringLiteral("$折租金"), QStringLiteral("書況")}},
            {QStringLiteral("押金記錄"), {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("類別"),
                                          QStringLiteral("$押金")}},
            {QStringLiteral("零租扣押金記錄"), {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("類別"),
                                                QStringLiteral("$租金"), QStringLiteral("$原押金"), QStringLiteral("$餘押金"), QStringLiteral("備註")}},
            {QStringLiteral("滿額折扣記錄"), {QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("$原租金"),
                                              QStringLiteral("$折扣金"), QStringLiteral("$實際租金")}}};
        for (const auto &[table, columns] : logTables)
            for (const QString &row : rows(table, columns))
                logs << table + QLatin1Char(':') + row;
        QCOMPARE(logs, c.logs);

        // The receipt: the serial, the head, one line per book, the totals.
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), serial + 1);
        // The serial is padded to five digits, so 1 prints as 00001, and the date is written month
        // first. The deposit line shows what was held plus what was typed, 100 + 200 = 300 in the
        // first case.
        QStringList expected{QStringLiteral("流水：%1").arg(serial + 1, 5, 10, QLatin1Char('0')),
                             QStringLiteral("日期：03-10-2026　14:05:09"), QStringLiteral("店名：漫畫小站"),
                             QStringLiteral("電話：02-1234"), QStringLiteral("地址：台北市"), QStringLiteral("開單：店員甲"),
                             QStringLiteral("會員：") + (walkIn ? QStringLiteral("****PCARD") : QStringLiteral("****6427"))
                                 + QStringLiteral(" - ") + c.cls,
                             QStringLiteral("租書折數：") + c.pct + QStringLiteral("%"),
                             QStringLiteral("押金：") + (Money::leading(c.held) + Money::leading(c.typed)).text(),
                             QStringLiteral("抵押物品：") + c.pledge};
        for (const Line &l : c.lines) {
            // The unit follows the member's class for the entire cart, so in a points case the
            // line that was marked to stay out of the total is printed in 點 as well.
            const bool pointsLine = c.cls == QStringLiteral("點數");
            expected << QStringLiteral("書%1 2集 -- %2%3 限還:2026-03-13")
                            .arg(l.code).arg(l.amount().text()).arg(pointsLine ? QStringLiteral("點") : QStringLiteral("元"));
        }
        expected += c.receiptTail;
        // Without pdftotext the test stops here as skipped. The database checks above have run by
        // then; the checks of the receipt text, the status window and the reset counter have not.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QCOMPARE(pdfCount(), 1);
        // The PDF's text as a reader extracts it: compatibility forms (a
        // radical for its character, full-width for plain) read alike.
        for (QString &line : expected)
            line = line.normalized(QString::NormalizationForm_KC).trimmed();
        QCOMPARE(pdfText(0), expected);

        // The status window's figures.
        auto *status = WindowRegistry::find<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        // The confirm is expected to have opened this window itself, as nothing in the test does.
        QVERIFY(status);
        QCOMPARE(status->Tco[0]->text(), c.due);
        QCOMPARE(status->Labbks[4]->text(), QStringLiteral("應收金額：") + c.due);
        QCOMPARE(status->Labbks[1]->text(), c.label1);
        // A rent the deposit paid is no rent the cash settlement takes again.
        if (c.deduction)
            QCOMPARE(status->Txtaco[0]->text(), QStringLiteral("0"));
        QCOMPARE(status->Txtvip->text(), c.card);
        // The counter is reset for the next member.
        QCOMPARE(cartLines(), qint64(0));
        QCOMPARE(w->State.ScanMode, 0);
        QCOMPARE(w->State.DepositToCash, 0);
        QCOMPARE(w->State.DepositToDebt, 0);
        QCOMPARE(w->Txt[1]->text(), QString());
    }

    // ---- refusals: nothing written, the cart stays, the confirm is enabled again ----

    void refusals_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("pledge");
        QTest::addColumn<int>("demandAtConfirm");  // bkcoinfb
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");       // empty: it passes
        // Texts that several rows share. An empty deposit and a negative one get the same message,
        // while letters are refused by the parser with a message that names the box.
        const QString negative = QStringLiteral("租書押金不得小於 0 ");
        const QString demand = QStringLiteral("請先輸入本次押金後,再確定租書!!\r\n或將{F8押物設定:無}");
        const QString zero = QStringLiteral("零租"), pts = QStringLiteral("點數"), money = QStringLiteral("押金");
        const QString none = QStringLiteral("無");
        QTest::newRow("deposit empty") << zero << "" << "0" << none << 1 << kCard << negative;
        QTest::newRow("deposit letters") << zero << "abc" << "0" << none << 1 << kCard
                                         << "F9押金：必須是數字 (不可含逗號或全形數字)!!";
        QTest::newRow("deposit negative") << zero << "-1" << "0" << none << 1 << kCard << negative;
        QTest::newRow("demand, zero-rent") << zero << "0" << "0" << money << 1 << kCard << demand;
        QTest::newRow("demand, monthly") << QStringLiteral("包月") << "0" << "0" << money << 1 << kCard << demand;
        // A points member is asked for a deposit only when no points are left: 0 points are
        // refused here, while the row "points left" passes with 5 under otherwise equal settings.
        QTest::newRow("demand, points on 0") << pts << "0" << "0" << money << 1 << kCard << demand;
        QTest::newRow("deposit typed") << zero << "100" << "0" << money << 1 << kCard << QString();
        QTest::newRow("pledge none") << zero << "0" << "0" << none << 1 << kCard << QString();
        QTest::newRow("points left") << pts << "0" << "5" << money << 1 << kCard << QString();
        QTest::newRow("points on 0, deposit typed") << pts << "50" << "0" << money << 1 << kCard << QString();
        // The same cart as "demand, zero-rent" with bkcoinfb at 0: the confirm then lets the
        // missing deposit pass.
        QTest::newRow("demanded at each scan") << zero << "0" << "0" << money << 0 << kCard << QString();
        // The pair marks the edge of the card length: 20 characters are accepted, 21 are refused.
        QTest::newRow("card of 20") << zero << "0" << "0" << none << 1 << QString(20, QLatin1Char('C')) << QString();
        QTest::newRow("card of 21") << zero << "0" << "0" << none << 1 << QString(21, QLatin1Char('C'))
                                    << QStringLiteral("卡號->長度超過20字串,系統無法使用;請修正{卡號}後,並重新刷書!!");
    }
    void refusals()
    {
        QFETCH(QString, cls);
        QFETCH(QString, typed);
        QFETCH(QString, points);
        QFETCH(QString, pledge);
        QFETCH(int, demandAtConfirm);
        QFETCH(QString, card);
        QFETCH(QString, message);
        ShopSettings.bkco = 1;
        ShopSettings.bkcoinfb = demandAtConfirm;
        // The cases built below say that the session read a deposit of 0, so the stored row is
        // brought in line with it.
        exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 0"));
        // The member's rows as the sign-in read them: a points member's balance row, a card's member row.
        if (cls == QStringLiteral("點數"))
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {card, Money::leading(points).toColumn()});
        // A card other than the seeded one needs its own member row; otherwise the checkout of the
        // 20-character card would have no member to post to.
        if (card != kCard)
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額, 消費金額, 租扣押, 租書次數) "
                                "VALUES (?, '長卡號', '零租', 0, 0, 0, 0, 0)"),
                 {card});
        Case c{.cls = cls, .card = card, .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
               .rent = QStringLiteral("10"), .typed = typed, .points = points, .pledge = pledge};
        rentOut(c);
        w->State.DepositWarn = QStringLiteral("Y");
        confirm();
        // An empty message marks a row that must pass: one rental is written and the refusal
        // checks below do not apply.
        if (message.isEmpty()) {
            QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(1));
            return;
        }
        // Exactly one box: a refusal must not be followed by a second complaint or by the question
        // about the receipt.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), message);
        if (message.startsWith(QStringLiteral("請先輸入")))
            QCOMPARE(Msg::history().last().title, QStringLiteral("押金"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), qint64(0));
        QCOMPARE(cartLines(), qint64(1));
        QVERIFY(w->CMDBut[3]->isEnabled());
        QCOMPARE(pdfCount(), 0);
    }

    void emptyCartDrawsNoSerialAndAsksNothing()
    {
        // Printing is set to ask, so the single message checked below also shows that the empty
        // cart is turned away before that question comes up.
        ShopSettings.printa_yn = 1;
        rentOut({.cls = QStringLiteral("零租"), .rent = QStringLiteral("0")});
        confirm();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("尚未租借書籍,不需〔確定租書〕"));
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), qint64(0));
        QVERIFY(w->CMDBut[3]->isEnabled());
    }

    // The screen shows a cart the station's cart table no longer holds (a
    // confirm whose commit lost its answer took the cart with its rental):
    // the confirm says so and what to check, writes nothing and shows the
    // cart as stored; never "nothing to confirm" beside the books shown.
    void aCartGoneFromUnderTheScreenIsToldAsSuch()
    {
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10},
                                                          {QStringLiteral("B2"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("20")});
        // Loads the stored cart into the grid. The 3 rows are the header and two books, and this
        // is the state the next statement makes out of date.
        w->ReloadCart();
        QCOMPARE(w->HFGrid->Rows(), 3);
        exec(QStringLiteral("DELETE FROM 外租內閱暫存"));
        confirm();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("畫面上的 2 本書已不在這台電腦的刷書清單中,本次沒有寫入任何資料.\n")),
                 qPrintable(lastMessage()));
        QVERIFY2(lastMessage().contains(QStringLiteral("請先查看會員〔") + kCard + QStringLiteral("〕的租書記錄")),
                 qPrintable(lastMessage()));
        QVERIFY(!lastMessage().contains(QStringLiteral("不需〔確定租書〕")));
        QCOMPARE(w->HFGrid->Rows(), 1);  // the cart as stored: none
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), qint64(0));
        // Now the screen shows no book either, and the confirm says there is none.
        Msg::history().clear();
        // The same click on the same empty table now gets a different answer, because the grid was
        // reloaded by the first one: the message depends on what the screen shows as well as on
        // what is stored.
        confirm();
        QCOMPARE(lastMessage(), QStringLiteral("尚未租借書籍,不需〔確定租書〕"));
    }

    // A station whose number another PC took over is refused at the confirm
    // with that reason only: no retry is offered, it could never land here.
    void aLostNumberOffersNoRetry()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        const StationClaim::Pc pc{QStringLiteral("pc:counter-2"), QStringLiteral("counter-2")};
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        // This run has to hold number 01 first, otherwise there would be nothing for the other one
        // to take over.
        QVERIFY2(Startup::claimStationNumber(&refusal, pc, 3), qPrintable(refusal));
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("10")});
        w->ReloadCart();
        // The run name in applicationName is how a claim is told apart, so the second run gets a
        // new one while the rest of the connection settings stay the same.
        DbConfig config = shopDb().config();
        config.applicationName = StationClaim::newRunName();
        // A Qt database connection may be used only in the thread that opened it, so the rival run
        // works on a connection of its own. The lambda captures locals by reference, which is
        // sound because the thread is waited for before they go out of scope or are used again.
        QThread *other = QThread::create([&] {
            ShopDb::ThreadConnection own(config);
            (void)Startup::claimStationNumber(&refusal, pc, 3);
            Startup::releaseStationNumber();
        });
        other->start();
        other->wait();
        delete other;
        // The loss is noticed in the background, so the test waits for it with the event loop
        // running. Confirming sooner could still find the claim standing.
        QTRY_VERIFY_WITH_TIMEOUT(StationClaim::lost(shopDb().config().applicationName), 20000);
        confirm();
        // Released before the checks, because a failing check leaves the function at once and the
        // claim would then reach into the next test.
        Startup::releaseStationNumber();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("租書確定失敗!! ")), qPrintable(lastMessage()));
        QVERIFY2(lastMessage().contains(QStringLiteral("機台代號 01 已由電腦「counter-2」接手使用,這台電腦不再存檔")),
                 qPrintable(lastMessage()));
        QVERIFY(!lastMessage().contains(QStringLiteral("可再按確定租書")));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
    }

    void receiptDeclinedTakesNoSerial()
    {
        ShopSettings.printa_yn = 1;
        // Only the receipt question gets a No. Answering No to everything could cancel more than
        // the printing.
        Msg::setScript([](const Msg::Shown &s) {
            return s.title == QStringLiteral("列印收據") ? int(Msg::AnsNo) : int(Msg::AnsOk);
        });
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("10")});
        confirm();
        // Called for its effect: it removes the status window's box from the history, so the count
        // below covers only the question about the receipt.
        noCheckoutMessage();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("是否列印租書收據?"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), qint64(0));
        QCOMPARE(pdfCount(), 0);
    }

    // The reservations the confirm settled are read in its own run off the
    // screen's thread: the panel shows another member's reservation of the
    // book just rented, and the screen's thread read none.
    void theReservationsAfterAConfirmAreReadOffTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES (?, '林二', '零租')"), {kOther});
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 次數, 預約日期, 預約期限) "
                            "VALUES (?, '零租', 'B1', '書B1', 1, 1, 0, '2026-03-08', '2026-03-20')"),
             {kOther});
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("10")});
        // Empties the panel first, so the reservation found there afterwards can only have been
        // put there during the confirm.
        w->HFGrida->setData({QStringLiteral("卡號")}, {});
        QStringList onScreen;
        // The observer is called on the thread that runs the statement. It appends only on the
        // screen's own thread, so the list needs no lock although the worker's statements pass
        // through here too.
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (QThread::currentThread() == qApp->thread() && sql.contains(QStringLiteral("書籍預約")))
                onScreen << sql;
        });
        confirm();
        // Taken off before the first check: the lambda refers to the local list, and a failing
        // check would return while it was still installed.
        setStatementObserver({});
        QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(1));
        QVERIFY2(onScreen.isEmpty(), qPrintable(onScreen.join(QLatin1Char('\n'))));
        // The header and one reservation, the one that belongs to the other card.
        QCOMPARE(w->HFGrida->Rows(), 2);
        QCOMPARE(w->HFGrida->TextMatrix(1, 1), kOther);
    }

    void failureMidwayWritesNothing()
    {
        // The last log of the posting cannot be written.
        exec(QStringLiteral("DROP TABLE 滿額折扣記錄"));
        // The cart is chosen to reach as many tables as it can: a discount rate, a typed deposit
        // and a spending discount of 6, which turns 30 + 30 = 60 into 54. The spending discount is
        // what leads the posting to the table dropped above.
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 30},
                                                          {QStringLiteral("B2"), QStringLiteral("外租"), 30}},
                 .rent = QStringLiteral("54"), .typed = QStringLiteral("200"), .pct = QStringLiteral("90"),
                 .spend = QStringLiteral("6"), .beforeDisc = 60});
        exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 國際書碼, 數量) VALUES (?, 'B1', 1)"), {kCard});
        confirm();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("租書確定失敗!! 本次租書沒有寫入任何資料")), qPrintable(lastMessage()));
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
        // These tables would have had rows from the steps before the failure. Finding them empty
        // shows that the posting is rolled back as one transaction.
        for (const char *table : {"外租內閱", "租書折扣", "押金記錄", "零租扣押金記錄"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)).toLongLong(), qint64(0));
        QCOMPARE(rows(QStringLiteral("店內書籍"), {QStringLiteral("庫存"), QStringLiteral("卡號")}),
                 (QStringList{QStringLiteral("2|"), QStringLiteral("1|"), QStringLiteral("1|")}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 書籍預約")).toLongLong(), qint64(1));
        QCOMPARE(memberRow(), QStringLiteral("100|20|500|0|7|50"));
        // The receipt number belongs to the same all-or-nothing rule: a failed rental must not
        // leave a gap in the serials.
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), qint64(0));
        QCOMPARE(pdfCount(), 0);
        // The cart and the panel stay for another try.
        QCOMPARE(cartLines(), qint64(2));
        QCOMPARE(w->Txt[1]->text(), kCard);
        QVERIFY(w->CMDBut[3]->isEnabled());
    }

    void lastCopyTakenAtAnotherStation()
    {
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10},
                                                          {QStringLiteral("B2"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("20")});
        // Station 2 lends the last copy of B2 between this station's scan and confirm.
        {
            // A connection of its own name plays the second station. The block around it matters:
            // the query and the database handle have to be gone before removeDatabase, or Qt
            // complains that the connection is still in use.
            QSqlDatabase other = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QSqlQuery q(other);
            // The condition on the stock makes check and decrement one statement, so the copy goes
            // to whoever updates first. One affected row proves that the second station got it.
            QVERIFY(q.prepare(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1, 卡號 = ? WHERE 國際書碼 = ? AND 庫存 > 0")));
            q.addBindValue(kOther);
            q.addBindValue(QStringLiteral("B2"));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QCOMPARE(q.numRowsAffected(), 1);
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        confirm();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("書籍〔書B2〕B2 已無庫存,可能剛被其他櫃台租出.\n"
                                               "本次租書沒有寫入任何資料;請將此書移出後,再按確定租書."));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
        // B1 is back at 2 although it could have been lent, and B2 still carries the other
        // station's card: the refused checkout undid only its own work.
        QCOMPARE(rows(QStringLiteral("店內書籍"), {QStringLiteral("庫存"), QStringLiteral("卡號")}),
                 (QStringList{QStringLiteral("2|"), QStringLiteral("0|") + kOther, QStringLiteral("1|")}));
        QCOMPARE(memberRow(), QStringLiteral("100|20|500|0|7|50"));
        QCOMPARE(value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(), qint64(0));
        QCOMPARE(cartLines(), qint64(2));
        QVERIFY(w->CMDBut[3]->isEnabled());

        // Without it the rental goes through.
        exec(QStringLiteral("DELETE FROM 外租內閱暫存 WHERE 國際書碼 = 'B2'"));
        Msg::history().clear();
        confirm();
        QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
        QCOMPARE(rows(QStringLiteral("外租內閱"), {QStringLiteral("國際書碼")}), QStringList{QStringLiteral("B1")});
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), qint64(1));
    }

    // Another station paid from the same deposit after this one priced the
    // cart: the confirm writes nothing and says so, the panel shows the
    // deposit as stored and the question of where the rest goes is asked
    // again; answered 否, the next confirm moves the rest to the debt.
    void aDepositSpentAtAnotherStationIsAskedAgain()
    {
        // The stored row is made to match what the session is told below: 30 held, no debt, rent
        // taken from the deposit. The only difference between screen and table is then the payment
        // that follows.
        exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = ?, 租扣押 = 1, 租欠金額 = 0 WHERE 卡號 = ?"),
             {Money::whole(30).toColumn(), kCard});
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 21}},
                 .rent = QStringLiteral("21"), .held = QStringLiteral("30"), .debt = QStringLiteral("0"),
                 .deduction = true, .deductionBox = QStringLiteral("30")});
        // The box is shown by hand, since the member did not come in through the sign-in.
        w->Txt[29]->setVisible(true);
        // The other station takes 21 of the 30, which leaves 9. That no longer covers this cart's
        // 21, so the confirm has to stop.
        exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 - ? WHERE 卡號 = ?"), {Money::whole(21).toColumn(), kCard});
        QStringList asked;
        QString depositWhenAsked;
        // Records the first line of each box, and takes the deposit shown at the moment the
        // question appears, not after it. That proves the panel was refreshed before the operator
        // had to decide.
        Msg::setScript([&](const Msg::Shown &s) {
            asked << s.text.section(QLatin1Char('\n'), 0, 0);
            if (!s.text.startsWith(QStringLiteral("租金〔已大於〕押金")))
                return int(Msg::AnsOk);
            depositWhenAsked = w->Txt[26]->text();
            return int(Msg::AnsNo);
        });
        confirm();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[0].startsWith(QStringLiteral("會員 Q8806427 的押金已在其他櫃台變更 (畫面上 30 元,現在 9 元)")),
                 qPrintable(asked[0]));
        QVERIFY2(asked[1].startsWith(QStringLiteral("租金〔已大於〕押金")), qPrintable(asked[1]));
        QCOMPARE(depositWhenAsked, QStringLiteral("9"));  // the question comes over the deposit as stored
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
        QCOMPARE(cartLines(), qint64(1));
        QCOMPARE(w->Txt[26]->text(), QStringLiteral("9"));
        QCOMPARE(w->Txt[29]->text(), QStringLiteral("9"));
        QVERIFY(w->CMDBut[3]->isEnabled());
        // The No is kept as the choice to move the rest to the debt. The rental itself waits for
        // the next confirm.
        QCOMPARE(w->State.DepositToDebt, -1);
        confirm();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(1));
        // The 9 left in the deposit are used up, and the other 12 of the 21 become debt.
        QCOMPARE(memberRow().section(QLatin1Char('|'), 0, 1), QStringLiteral("0|12"));
    }

    // A book on two lines of one cart leaves two copies, the rows in the
    // cart's order; with one copy on the shelf the checkout is refused and
    // writes nothing.
    void aBookOnTwoLinesLeavesTwoCopies_data()
    {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<bool>("lent");
        QTest::newRow("two on the shelf") << qint64(2) << true;
        QTest::newRow("one on the shelf") << qint64(1) << false;
    }
    void aBookOnTwoLinesLeavesTwoCopies()
    {
        QFETCH(qint64, stock);
        QFETCH(bool, lent);
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = ? WHERE 國際書碼 = 'B1'"), {stock});
        // B1 stands on the first and the last line, with B2 in between. The rows must come back as
        // B1, B2, B1, so the posting may not group lines by book.
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10},
                                                          {QStringLiteral("B2"), QStringLiteral("外租"), 20},
                                                          {QStringLiteral("B1"), QStringLiteral("外租"), 30}},
                 .rent = QStringLiteral("60")});
        confirm();
        if (lent) {
            QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
            QCOMPARE(rows(QStringLiteral("外租內閱"), {QStringLiteral("國際書碼"), QStringLiteral("$租金")}),
                     (QStringList{QStringLiteral("B1|10"), QStringLiteral("B2|20"), QStringLiteral("B1|30")}));
            QCOMPARE(rows(QStringLiteral("店內書籍"), {QStringLiteral("庫存"), QStringLiteral("卡號")}),
                     (QStringList{QStringLiteral("0|") + kCard, QStringLiteral("0|") + kCard, QStringLiteral("1|")}));
            // Spending rises by 10 + 20 + 30 = 60, but the count of rentals goes from 7 to 8 only:
            // it counts the visit, not the books.
            QCOMPARE(memberRow(), QStringLiteral("100|20|560|0|8|50"));
        } else {
            QCOMPARE(lastMessage(), QStringLiteral("書籍〔書B1〕B1 已無庫存,可能剛被其他櫃台租出.\n"
                                                   "本次租書沒有寫入任何資料;請將此書移出後,再按確定租書."));
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
            // One copy would have covered the first line and B2 was on the shelf, yet neither is
            // lent: the second B1 line refuses the whole cart.
            QCOMPARE(rows(QStringLiteral("店內書籍"), {QStringLiteral("庫存"), QStringLiteral("卡號")}),
                     (QStringList{QStringLiteral("1|"), QStringLiteral("1|"), QStringLiteral("1|")}));
            QCOMPARE(memberRow(), QStringLiteral("100|20|500|0|7|50"));
        }
    }

    // Free books are taken from what is stored now, not written back from what
    // the sign-in read: one used at another station meanwhile is not given twice.
    void freeBooksCountDownFromTheStoredCount()
    {
        // Stored count traced through the test: 3 at first, 2 after the other station's use, 1
        // after this confirm. Writing back a count computed at the sign-in would have given 2.
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 免書數) VALUES (?, 2, 3)"), {kCard});
        const Case plan{.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 0}},
                        .rent = QStringLiteral("0"), .plan = QStringLiteral("免費書數"), .planFree = QStringLiteral("2")};
        rentOut(plan);
        exec(QStringLiteral("UPDATE 會員入方案 SET 免書數 = 免書數 - 1 WHERE 卡號 = ?"), {kCard});  // another station
        confirm();
        QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
        QCOMPARE(rows(QStringLiteral("會員入方案"), {QStringLiteral("免書數")}), QStringList{QStringLiteral("1")});

        // The last one gone meanwhile: nothing is written.
        exec(QStringLiteral("UPDATE 會員入方案 SET 免書數 = 0 WHERE 卡號 = ?"), {kCard});
        // The first rental took one copy of B1. Restocking leaves the used-up free books as the
        // only possible cause of the refusal below.
        exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 2 WHERE 國際書碼 = 'B1'"));
        rentOut(plan);
        Msg::history().clear();
        confirm();
        QCOMPARE(lastMessage(), QStringLiteral("會員的免費書數已不足,可能剛在其他櫃台使用.\n"
                                               "本次租書沒有寫入任何資料;請重新登入會員後再刷書."));
        QCOMPARE(rows(QStringLiteral("會員入方案"), {QStringLiteral("免書數")}), QStringList{QStringLiteral("0")});
        // The one row is that of the first confirm; the second added none.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(1));
    }

    // The checkout posts the member the session read and the cart table's
    // lines; what the panel's boxes show is never read back.
    void postsTheCartNotTheBoxes()
    {
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("10")});
        // Each box gets a value that differs from the session, the class and the card among them,
        // so a posting that read even one of them would show in the rental row or in the member's
        // figures.
        w->Txt[0]->setText(QStringLiteral("點數"));
        w->Txt[1]->setText(QStringLiteral("AB12"));
        w->Txt[19]->setText(QStringLiteral("500"));
        w->Txt[22]->setText(QStringLiteral("9"));
        w->Txt[23]->setText(QStringLiteral("999"));
        w->Txt[26]->setText(QStringLiteral("7"));
        confirm();
        QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
        QCOMPARE(rows(QStringLiteral("外租內閱"), {QStringLiteral("卡號"), QStringLiteral("會員類別"), QStringLiteral("$租金")}),
                 QStringList{kCard + QStringLiteral("|零租|10")});
        QCOMPARE(memberRow(), QStringLiteral("100|20|510|0|8|50"));
    }

    // Lines another card left in the station's cart are never posted under
    // the member signed in: the whole cart is refused and nothing is written.
    void refusesALineOfAnotherCard()
    {
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("10")});
        // Inserted directly, as if another card had been scanned on this station before. It is a
        // valid line in itself: only the card makes it foreign to this member.
        exec(QStringLiteral("INSERT INTO 外租內閱暫存 (卡號, 會員類別, 國際書碼, 書名, 集數, 動作, 租金, 限還日期, 日期, 自還, 點轉零, "
                            "回饋) VALUES (?, '零租', 'B2', '書B2', 0, '外租', ?, '2026-03-13', '2026-03-10 13:00:00', 'N', 0, 'N')"),
             {kOther, Money::whole(40).toColumn()});
        confirm();
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("刷書清單中有其他卡號〔") + kOther), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
        QCOMPARE(memberRow(), QStringLiteral("100|20|500|0|7|50"));
        // Both lines stay, the member's own as well, so the operator can see and sort out the
        // cart.
        QCOMPARE(cartLines(), qint64(2));
        QVERIFY(w->CMDBut[3]->isEnabled());
    }

    // A line rent below 0 (a discount day's -5 stored before its editor
    // refused it) or a cart past the money range is refused whole.
    void aCartOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<qint64>("rent");
        // The first line is 10, so the cart would still add up to 5. A check of the total alone
        // would let this pass; each line has to be looked at.
        QTest::newRow("rent below 0") << qint64(-5);
        // One whole unit above the largest whole amount in the range, whose upper end is
        // 99999999.99.
        QTest::newRow("rent past the range") << qint64(100'000'000);
    }
    void aCartOutOfRangeWritesNothing()
    {
        QFETCH(qint64, rent);
        rentOut({.cls = QStringLiteral("零租"),
                 .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}, {QStringLiteral("B2"), QStringLiteral("外租"), rent}},
                 .rent = QStringLiteral("5")});
        confirm();
        QCOMPARE(lastMessage(), QStringLiteral("本次租金超出範圍或小於 0 (請檢查租金設定),本次租書沒有寫入任何資料"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(0));
        QCOMPARE(memberRow(), QStringLiteral("100|20|500|0|7|50"));
        QCOMPARE(cartLines(), qint64(2));
    }

    // The typed deposit is read by one parser for the check and the posting:
    // an amount the check passes is the amount posted, and one past the
    // shop's range is refused naming the box.
    void typedDepositReadOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: posted
        QTest::addColumn<QString>("deposit");  // 押金 after
        QTest::newRow("plain") << "100" << QString() << "200";
        QTest::newRow("with blanks") << " 50 " << QString() << "150";
        // The largest 64-bit integer read as hundredths. It still fits the type, so the refusal
        // must come from the shop's own limit and not from an overflow.
        QTest::newRow("at the 64-bit limit") << "92233720368547758.07" << "F9押金：金額超出範圍 (最多 99999999.99)!!" << "100";
        QTest::newRow("a hundredth past the shop's range") << "100000000" << "F9押金：金額超出範圍 (最多 99999999.99)!!" << "100";
        QTest::newRow("grouped") << "1,200" << "F9押金：必須是數字 (不可含逗號或全形數字)!!" << "100";
        QTest::newRow("full-width") << "１２００" << "F9押金：必須是數字 (不可含逗號或全形數字)!!" << "100";
        QTest::newRow("below 0") << "-5" << "租書押金不得小於 0 " << "100";
        // A third decimal that counts is refused, not rounded. The next row, 12.500, passes
        // because its extra zeros add nothing: 100 + 12.5 = 112.5.
        QTest::newRow("a third decimal") << "12.345" << "F9押金：最多 2 位小數!!" << "100";
        QTest::newRow("trailing zeros") << "12.500" << QString() << "112.5";
    }
    void typedDepositReadOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, deposit);
        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                 .rent = QStringLiteral("10"), .typed = typed});
        confirm();
        if (message.isEmpty())
            QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
        else
            QCOMPARE(lastMessage(), message);
        // Only the deposit is compared, the first figure of the member row. A refused amount
        // leaves the seeded 100.
        QCOMPARE(memberRow().section(QLatin1Char('|'), 0, 0), deposit);
        // A deposit that was posted leaves exactly one log row, a refused one none.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 押金記錄")).toLongLong(), qint64(message.isEmpty() ? 1 : 0));
    }

    void remarkWrittenOnlyWhenChanged()
    {
        const Case c{.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 10}},
                     .rent = QStringLiteral("10")};
        rentOut(c);
        // QLineEdit::setText clears the modified flag, so this text counts as loaded and not as
        // typed, and the confirm must leave the stored remark alone.
        w->Txt[12]->setText(QStringLiteral("舊備註"));
        // Another station changes the row after the sign-in. The 5000 is added to the raw column,
        // which counts hundredths, so the deposit becomes 100 + 50 = 150. Neither change may be
        // overwritten with what this screen read.
        exec(QStringLiteral("UPDATE 客戶資料 SET 備註 = '他站備註', 押金 = 押金 + 5000"));
        confirm();
        QCOMPARE(rows(QStringLiteral("客戶資料"), {QStringLiteral("備註"), QStringLiteral("$押金")}),
                 QStringList{QStringLiteral("他站備註|150")});

        rentOut(c);
        w->Txt[12]->setText(QStringLiteral("新備註"));
        // Raises the flag that typing would have raised; setText on its own would leave the new
        // remark unwritten.
        w->Txt[12]->setModified(true);
        exec(QStringLiteral("UPDATE 外租內閱暫存 SET 國際書碼 = 'B3'"));
        confirm();
        // The second checkout brings the count from 8 to 9 and now stores the typed remark over
        // the other station's.
        QCOMPARE(rows(QStringLiteral("客戶資料"), {QStringLiteral("備註"), QStringLiteral("租書次數")}),
                 QStringList{QStringLiteral("新備註|9")});
    }

    void answersOfOneCartReachNoOther()
    {
        w->CMDBut_Click(0);
        // Set by hand as if the operator had answered the two questions for one cart; the button
        // pressed next has to clear both.
        w->State.DepositToCash = -1;
        w->State.PointsOnCredit = -1;
        w->CMDBut_Click(2);
        QCOMPARE(w->State.DepositToCash, 0);
        QCOMPARE(w->State.PointsOnCredit, 0);
        // A walk-in reader after a member's cash choice: no rent-from-deposit row.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        // The walk-in gets the cash choice forced on him, with rentOut marking him as a deposit
        // payer too. The rental must still go through without a row in the deposit log.
        rentOut({.cls = QStringLiteral("內閱"), .card = QStringLiteral("NOVIPCARD"),
                 .lines = {{QStringLiteral("B1"), QStringLiteral("內閱"), 5}}, .rent = QStringLiteral("5"), .toCash = -1});
        confirm();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 外租內閱")).toLongLong(), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 零租扣押金記錄")).toLongLong(), qint64(0));
    }

    void serialPrinterGetsEachCopy()
    {
        const QString socatExe = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socatExe.isEmpty())
            QSKIP("socat is not installed");
        QTemporaryDir ptys;
        const QString printerEnd = ptys.filePath(QStringLiteral("printer")), readerEnd = ptys.filePath(QStringLiteral("reader"));
        QProcess socat;
        // socat creates two linked pseudo-terminals: what the program writes to the printer end
        // can be read at the reader end. The links appear a moment after the process starts, hence
        // the wait for both files.
        socat.start(socatExe, {QStringLiteral("pty,raw,echo=0,link=") + printerEnd,
                               QStringLiteral("pty,raw,echo=0,link=") + readerEnd});
        QVERIFY(socat.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(printerEnd) && QFile::exists(readerEnd), 10000);
        Cini ini;
        ini.FileName = ShopFolder::file(PrinterMod::kStationFile);
        ini.ApplicationKey = QStringLiteral("printer");
        // The station file maps the port name to a device path. PrintCom is set to 3 below, so the
        // printer code looks up COM3 and finds the pseudo-terminal.
        QVERIFY(ini.SetValue(QStringLiteral("COM3"), printerEnd));
        QSerialPort reader;
        reader.setPortName(readerEnd);
        // Opened before the confirm, so the reading side is ready when the printer starts to
        // write.
        QVERIFY2(reader.open(QIODevice::ReadOnly), qPrintable(reader.errorString()));
        ShopSettings.PrintYN = 1;
        ShopSettings.PrintCom = 3;
        ShopSettings.PRINTCT = 2;
        ShopSettings.BkNameWrap = QStringLiteral("Y");
        ShopSettings.vipcardlen = 0;
        // The counter's day is the clock's day, so numbering goes on from 41 and the receipt gets
        // 42.
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTDAY = '2026-03-10', PRINTOUTX = 41"));

        rentOut({.cls = QStringLiteral("零租"), .lines = {{QStringLiteral("B1"), QStringLiteral("外租"), 15}},
                 .rent = QStringLiteral("15"), .pledge = QStringLiteral("機車駕照")});
        // The blanks around the title must not be printed, and the title is long enough to show
        // the wrapped form, in which the due date moves to a line of its own.
        exec(QStringLiteral("UPDATE 外租內閱暫存 SET 書名 = '  一本名字很長很長很長的漫畫書  '"));
        confirm();
        QVERIFY2(noCheckoutMessage(), qPrintable(lastMessage()));
        // These are the lines as sent to the printer, so the blank lines and the indent before 押金
        // count here, whereas the PDF comparison drops them. The card is printed in full because
        // vipcardlen is 0.
        const QStringList lines{
            QStringLiteral("流水：00042"), QStringLiteral("日期：03-10-2026　14:05:09"), QStringLiteral("店名：漫畫小站"),
            QStringLiteral("電話：02-1234"), QStringLiteral("地址：台北市"), QStringLiteral("開單：店員甲"),
            QStringLiteral("會員：Q8806427 - 零租"), QStringLiteral("　"), QStringLiteral("租書折數：100%"),
            QStringLiteral("　　押金：0"), QStringLiteral("抵押物品：機車駕照"), QStringLiteral("　"),
            QStringLiteral("一本名字很長很長很長的漫畫書 2集 -- 15元"), QStringLiteral("限還:2026-03-13"),
            QStringLiteral("＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿"), QStringLiteral("總計：15 元")};
        // The expected bytes come from the program's own encoder. The test therefore checks the
        // content, order and number of copies, not the printer codes themselves.
        const QByteArray one = PrinterMod::receiptBytes(lines);
        QByteArray got = reader.readAll();
        // A serial port delivers in pieces, so reading goes on until two whole copies have arrived
        // or nothing comes for five seconds. A short read then fails the comparison instead of
        // hanging the test.
        while (got.size() < 2 * one.size() && reader.waitForReadyRead(5000))
            got += reader.readAll();
        QCOMPARE(got, one + one);
        // The setting held in memory has to follow the stored counter, not only the number on
        // paper.
        QCOMPARE(ShopSettings.PRINTOUTX, qint64(42));
        socat.terminate();
        socat.waitForFinished(5000);
    }
};

// Provides main with the application object, which the windows of these tests need before they can
// be created.
QTEST_MAIN(TestCheckout)
#include "tstdb_checkout.moc"
