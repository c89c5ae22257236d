// Membership-fee plans: the term rule, the offer rule by member class (held
// by the engine, not only by the window's buttons), joining and renewing in
// one transaction with the log of the fee, a join racing a join at another
// station, and the corrections of a purchase's amount with the member's
// spending moved by the difference.
#include "OtherStation.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"
#include "members/FeePlans.h"
#include "members/PurchaseLogs.h"

#include <QtTest>

using namespace FeePlans;
using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {
// The card that the helpers below fall back on; a second card, Z002, comes in just where a test
// must show that another member is left alone.
const QString kCard = QStringLiteral("Z001");
// The 31st is chosen for its edge: one month on, February has no such day, so the term must fall
// to 2026-02-28. The log rows are compared with this time to the second.
const QDateTime kNow(QDate(2026, 1, 31), QTime(10, 20, 30));

// Kind runs from 0 to 4; mode 0 is a limited plan that counts months, mode 1 an unlimited one. The
// six values go in column order: 單折扣, 免書數, 內金點, 外金點, 內折扣, 外折扣. So {90, 0, 0, 0, 0, 0} is a plan
// with 單折扣 90.
qint64 addPlan(int kind, qint64 fee, int mode, qint64 months, const std::array<qint64, 6> &values = {})
{
    QVariantList params{kind, fee, mode, months};
    // Four parameters stand already; these six fill the rest of the ten placeholders, so the
    // array's order must stay that of the column list.
    for (qint64 v : values)
        params << v;
    exec(QStringLiteral("INSERT INTO 會員方案 (方案, 會費, 模式, 月數, 單折扣, 免書數, 內金點, 外金點, 內折扣, 外折扣) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         params);
    // The highest rid is the row just added, as long as rids grow and nobody else adds plans in
    // between. The tests add their plans one after another.
    return value(QStringLiteral("SELECT MAX(rid) FROM 會員方案")).toLongLong();
}

// Each member starts with a spending of 1000, so a test can tell "unchanged" (1000) from "moved by
// the difference" (950 after a correction of -50).
void addMember(const QString &card, const QString &cls)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '王小明', ?, ?)"),
         {card, cls, Money::whole(1000).toColumn()});
}

// Puts the plan row into one text, so that a single compare covers every stored value, including
// those that must have gone back to 0.
QString planRow(const QString &card = kCard)
{
    // Joining text with NULL gives NULL in SQL, so the term is wrapped in COALESCE: a plan without
    // a term reads "4|1||0|..." with nothing between the bars. The other columns are not wrapped;
    // a NULL in one of them would blank the whole text and fail the compare.
    return value(QStringLiteral("SELECT 方案 || '|' || 模式 || '|' || COALESCE(期限, '') || '|' || 單折扣 || '|' || "
                                "免書數 || '|' || 內金點 || '|' || 外金點 || '|' || 內折扣 || '|' || 外折扣 "
                                "FROM 會員入方案 WHERE 卡號 = ?"),
                 {card})
        .toString();
}

Money spending(const QString &card = kCard)
{
    // The column holds Money's own column form, so it is read back through fromColumn, the
    // counterpart of the toColumn in addMember.
    return Money::fromColumn(value(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = ?"), {card}));
}

// The engine for kCard, read, with the plan picked.
PlanMembership pickedFor(qint64 plan, const QString &memberClass)
{
    // QVERIFY cannot be used here, since it returns without a value and this function must return
    // one; a failed setup therefore ends the whole run through qFatal.
    PlanMembership m;
    m.setMember(kCard, memberClass);
    // The load must come before the pick, because the picked term is counted from the current term
    // that the load has read.
    if (!m.load().done() || !m.pick(plan, kNow.date()).done())
        qFatal("the plan could not be picked");
    return m;
}
}  // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test, so every row
// starts with a fresh shop and rids, members and logs do not carry over. The _data functions run
// before init and must not touch the database.
class TestFeePlans : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        // The name that the fee log and the correction's trace are expected to carry.
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // join and renew are handed their time, but PurchaseLogs::correct is not; its trace is
        // compared with the clock, so the clock has to be set as well.
        Clock::set(kNow);
    }
    // Closes the shop before the next init. Without this, the assignment in init would build the
    // new shop while the old one was still open.
    void cleanup() { shop.reset(); }

    // The rule in rows: an unlimited plan has no term; a limited one counts its months from the
    // current term if that lies ahead, otherwise from today; a term that cannot be read as a date
    // is kept.
    void termRule_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<int>("months");
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("expected");
        const QDate today(2026, 3, 10);
        // A null string, as a NULL column would give; the empty text has a row of its own and must
        // lead to the same result.
        const QVariant none(QMetaType::fromType<QString>());
        // The term ahead is there to show that it is ignored: the mode alone decides.
        QTest::newRow("unlimited: no term") << false << 3 << QVariant(QStringLiteral("2026-05-01")) << today
                                            << int(Term::None) << QDate();
        QTest::newRow("no current term") << true << 3 << none << today << int(Term::Date) << QDate(2026, 6, 10);
        QTest::newRow("empty current term") << true << 1 << QVariant(QString()) << today << int(Term::Date)
                                            << QDate(2026, 4, 10);
        // Counted from 31 March, and April has no 31st, so 30 April. Counting from today would
        // give 10 April.
        QTest::newRow("term ahead extends") << true << 1 << QVariant(QStringLiteral("2026-03-31")) << today
                                            << int(Term::Date) << QDate(2026, 4, 30);
        // The boundary day: counting from the term or from today gives the same 10 June.
        QTest::newRow("term ends today") << true << 3 << QVariant(QStringLiteral("2026-03-10")) << today
                                         << int(Term::Date) << QDate(2026, 6, 10);
        // One day past the end, the count starts from today: 10 June, not 9 June, so the lapsed
        // day is not taken off the new term.
        QTest::newRow("term ended yesterday") << true << 3 << QVariant(QStringLiteral("2026-03-09")) << today
                                              << int(Term::Date) << QDate(2026, 6, 10);
        QTest::newRow("31 January + 1") << true << 1 << none << QDate(2026, 1, 31) << int(Term::Date)
                                        << QDate(2026, 2, 28);
        QTest::newRow("leap year") << true << 1 << none << QDate(2024, 1, 31) << int(Term::Date) << QDate(2024, 2, 29);
        // Kept comes with no date; whoever uses the result has to hold on to the old text.
        QTest::newRow("unreadable term kept") << true << 3 << QVariant(QStringLiteral("不詳")) << today
                                              << int(Term::Kept) << QDate();
    }
    void termRule()
    {
        QFETCH(bool, limited);
        QFETCH(int, months);
        QFETCH(QVariant, current);
        QFETCH(QDate, today);
        QFETCH(int, kind);
        QFETCH(QDate, expected);
        // Today is passed in, so this rule needs neither the clock nor the database. The kind
        // travels as int because the data column is declared so.
        const Term t = termOf(limited, months, current, today);
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.date, expected);
    }

    // Having a plan decides between join and renew, so the two are not offered together. For 包月 a
    // picked kind other than 0 withdraws both; with nothing picked the offer stays open, and the
    // demand for a pick is left to join and renew.
    void offerRule_data()
    {
        QTest::addColumn<bool>("hasPlan");
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<int>("picked");  // -1 none
        QTest::addColumn<bool>("join");
        QTest::addColumn<bool>("renew");
        QTest::newRow("零租, no plan, nothing picked") << false << "零租" << -1 << true << false;
        QTest::newRow("零租, no plan, 單本折扣") << false << "零租" << 1 << true << false;
        QTest::newRow("點數, a plan, 免費書數") << true << "點數" << 2 << false << true;
        QTest::newRow("包月, no plan, nothing picked") << false << "包月" << -1 << true << false;
        QTest::newRow("包月, no plan, 純收會費") << false << "包月" << 0 << true << false;
        QTest::newRow("包月, a plan, 純收會費") << true << "包月" << 0 << false << true;
        QTest::newRow("包月, no plan, 單本折扣") << false << "包月" << 1 << false << false;
        QTest::newRow("包月, a plan, N折扣") << true << "包月" << 4 << false << false;
    }
    void offerRule()
    {
        QFETCH(bool, hasPlan);
        QFETCH(QString, memberClass);
        QFETCH(int, picked);
        QFETCH(bool, join);
        QFETCH(bool, renew);
        // Kind 0 is a real kind, so "nothing picked" needs a value outside the range: -1 becomes
        // an empty optional. Both branches name the type because the conditional needs one common
        // type.
        const Offer o = offer(hasPlan, memberClass, picked < 0 ? std::optional<int>() : std::optional<int>(picked));
        QCOMPARE(o.join, join);
        QCOMPARE(o.renew, renew);
    }

    // Box 1 (the fee) is open for every kind and box 2 (the months) for limited plans alone. The
    // kind then adds its own: 1 opens box 3, 2 opens 4, 3 opens 5 and 6, 4 opens 7 and 8, and 0
    // adds none.
    void editorEnablesTheKindsBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QList<int>>("boxes");
        QTest::newRow("純收會費, unlimited") << 0 << false << QList<int>{1};
        QTest::newRow("純收會費, limited") << 0 << true << QList<int>{1, 2};
        QTest::newRow("單本折扣") << 1 << false << QList<int>{1, 3};
        QTest::newRow("免費書數, limited") << 2 << true << QList<int>{1, 2, 4};
        QTest::newRow("N金點") << 3 << false << QList<int>{1, 5, 6};
        QTest::newRow("N折扣") << 4 << true << QList<int>{1, 2, 7, 8};
    }
    void editorEnablesTheKindsBoxes()
    {
        QFETCH(int, kind);
        QFETCH(bool, limited);
        QFETCH(QList<int>, boxes);
        QCOMPARE(enabledBoxes(kind, limited), boxes);
    }

    // Three refusals in turn: not a number, not whole, below 0. "300.5" is a number but not whole;
    // "2點" is no number although it starts with a digit. Boxes 3, 5 and 8 belong to three
    // different kinds, yet all are refused on the same cleared form, so the check does not stop at
    // the boxes of the chosen kind.
    void editorRefusesBadNumbers_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in the fee") << "Txt(1)" << "abc" << "會費,必須是數值";
        QTest::newRow("empty fee") << "Txt(1)" << "" << "會費,必須是數值";
        QTest::newRow("fractional fee") << "Txt(1)" << "300.5" << "會費,必須是整數";
        QTest::newRow("negative fee") << "Txt(1)" << "-300" << "會費,不得小於0";
        QTest::newRow("fractional months") << "Txt(2)" << "1.5" << "期限(月數),必須是整數";
        QTest::newRow("negative discount") << "Txt(3)" << "-5" << "單本一律折扣,不得小於0";
        QTest::newRow("points") << "Txt(5)" << "2點" << "內閱單本一律N金點,必須是數值";
        QTest::newRow("out discount") << "Txt(8)" << "8.8" << "外閱單本一律N折扣,必須是整數";
    }
    void editorRefusesBadNumbers()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        RuleControls c = clearedControls();
        // The cleared form must pass by itself; only then does the message below come from the one
        // box that is changed.
        QVERIFY(refusal(c, false, false).isEmpty());
        c.insert(box, text);
        QCOMPARE(refusal(c, false, false), message);
        // A change to a picked plan is held to the same number rules as a new one.
        QCOMPARE(refusal(c, true, true), message);
        // With good numbers but no row picked, a change is refused for the missing pick.
        QCOMPARE(refusal(clearedControls(), true, false), QStringLiteral("請先指定(選取)要修改的資料項!!"));
    }

    // A save stores the kind's values alone and no months for an unlimited plan.
    void editorStoresOnlyTheKindsValues()
    {
        RuleControls c = clearedControls();
        // Each box gets ten times its own number, so a stored value tells which box it came from:
        // 50 can only be box 5.
        for (int i = 1; i <= 8; ++i)
            c.insert(QStringLiteral("Txt(%1)").arg(i), QString::number(i * 10));
        c.insert(QStringLiteral("Txt(0)"), QStringLiteral("3"));
        const QHash<QString, QString> texts = rowTexts(c);
        QCOMPARE(texts.value(QStringLiteral("方案")), QStringLiteral("3"));
        QCOMPARE(texts.value(QStringLiteral("模式")), QStringLiteral("1"));
        // Box 2 holds 20, but the cleared form stands at mode 1, unlimited, so the months go in as
        // 0.
        QCOMPARE(texts.value(QStringLiteral("月數")), QStringLiteral("0"));
        QCOMPARE(texts.value(QStringLiteral("會費")), QStringLiteral("10"));
        // Box 3 holds 30 but belongs to kind 1, and the kind here is 3.
        QCOMPARE(texts.value(QStringLiteral("單折扣")), QStringLiteral("0"));
        QCOMPARE(texts.value(QStringLiteral("內金點")), QStringLiteral("50"));
        QCOMPARE(texts.value(QStringLiteral("外金點")), QStringLiteral("60"));
        QCOMPARE(texts.value(QStringLiteral("外折扣")), QStringLiteral("0"));
    }

    // The shop's road: a limited plan, a zero-rent member joins it, renews it a
    // month later; the term is extended and both fees are in the history.
    void joinThenRenewExtendsTheTerm()
    {
        addMember(kCard, QStringLiteral("零租"));
        const qint64 plan = addPlan(1, 300, 0, 1, {90, 0, 0, 0, 0, 0});
        PlanMembership m;
        m.setMember(kCard, QStringLiteral("零租"));
        QVERIFY(m.load().done());
        // The offer is already open for joining although no plan is picked; the next step shows
        // that join itself then asks for the pick.
        QCOMPARE(m.offer(), (Offer{true, false}));
        QCOMPARE(m.join(kNow).message, PlanMembership::pickFirstMessage());
        QVERIFY(m.renew(kNow).refused());
        // Neither refused call may leave a fee in the log.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案記錄")), qint64(0));

        QVERIFY(m.pick(plan, kNow.date()).done());
        QCOMPARE(m.termText(), QStringLiteral("2026-02-28"));  // 31 January + 1 month
        const PostingResult joined = m.join(kNow);
        QVERIFY2(joined.done(), qPrintable(joined.message));
        QCOMPARE(planRow(), QStringLiteral("1|0|2026-02-28|90|0|0|0|0|0"));
        // The engine does not take over its own write as the current plan in this test; the new
        // load reads the row back and also drops the pick, so one pick cannot be charged twice by
        // mistake.
        QVERIFY(m.load().done());
        QVERIFY(m.current().hasPlan);
        QCOMPARE(m.current().term, QStringLiteral("2026-02-28"));
        QCOMPARE(m.offer(), (Offer{false, true}));
        QVERIFY(!m.picked());
        QCOMPARE(m.renew(kNow).message, PlanMembership::pickFirstMessage());  // a new pick is needed

        // A month later, before the term ends: counted from the term's end.
        const QDateTime later(QDate(2026, 2, 20), QTime(9, 0, 0));
        Clock::set(later);
        QVERIFY(m.pick(plan, later.date()).done());
        // The end of the running term, 28 February, plus one month is 28 March; counted from 20
        // February it would be 20 March. The 31st of the first join is not restored.
        QCOMPARE(m.termText(), QStringLiteral("2026-03-28"));
        // The refused join leaves the pick in place: the renew after it succeeds without a new
        // one.
        QCOMPARE(m.join(later).reason, int(PlanMembership::HasPlan));  // the engine's own offer rule
        const PostingResult renewed = m.renew(later);
        QVERIFY2(renewed.done(), qPrintable(renewed.message));
        QCOMPARE(planRow(), QStringLiteral("1|0|2026-03-28|90|0|0|0|0|0"));
        // A renewal changes the card's row and does not add a second.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案")), qint64(1));

        QVERIFY(m.load().done());
        QCOMPARE(m.history().size(), 2);
        // 300 for joining and 300 for renewing.
        QCOMPARE(m.feeTotal(), qint64(600));
        // The history runs oldest first. The cells show words for the codes: 單本折扣 for kind 1 and
        // 有限 for mode 0.
        QCOMPARE(m.history().at(0).cells,
                 (QStringList{"店員甲", "2026-01-31 10:20:30", kCard, "單本折扣", "300", "有限", "1", "2026-02-28", "90",
                              "0", "0", "0", "0", "0"}));
        QCOMPARE(m.history().at(1).detailDate, QStringLiteral("2026-02-20 09:00:00"));
        QCOMPARE(m.history().at(1).detailTerm, QStringLiteral("2026-03-28"));
        // No money table but the log: the member's spending stays.
        QCOMPARE(spending(), Money::whole(1000));
    }

    // A renewal may change the kind and the term mode; an unlimited plan stores no term.
    void renewalChangesThePlan()
    {
        addMember(kCard, QStringLiteral("點數"));
        // A limited plan of six months with points 2 and 3; the renewal below has to clear both
        // the term and these points.
        const qint64 first = addPlan(3, 500, 0, 6, {0, 0, 2, 3, 0, 0});
        const qint64 second = addPlan(4, 800, 1, 0, {0, 0, 0, 0, 80, 90});
        PlanMembership m;
        m.setMember(kCard, QStringLiteral("點數"));
        QVERIFY(m.load().done());
        QVERIFY(m.pick(first, kNow.date()).done());
        QVERIFY(m.join(kNow).done());
        QVERIFY(m.load().done());
        QVERIFY(m.pick(second, kNow.date()).done());
        QCOMPARE(m.termText(), QString());
        QVERIFY(m.renew(kNow).done());
        // Every value is replaced, not merged: the points 2 and 3 are back to 0 and the term is
        // empty.
        QCOMPARE(planRow(), QStringLiteral("4|1||0|0|0|0|80|90"));
        // The log must hold a real NULL for the missing term; planRow could not tell that from an
        // empty text.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 會員入方案記錄 WHERE 期限 IS NULL AND 方案 = 4")).toLongLong(),
                 qint64(1));
    }

    void engineHoldsTheOfferRule_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("discountCard");
        QTest::addColumn<int>("reason");  // 0 done
        QTest::newRow("包月 and 純收會費") << "包月" << 0 << false << 0;
        QTest::newRow("包月 and 單本折扣") << "包月" << 1 << false << int(PlanMembership::NotOffered);
        QTest::newRow("零租 and N金點") << "零租" << 3 << false << 0;
        // Class and kind would both be accepted here, so the refusal can come from the discount
        // card alone.
        QTest::newRow("a discount card") << "零租" << 0 << true << int(PlanMembership::DiscountCard);
    }
    void engineHoldsTheOfferRule()
    {
        QFETCH(QString, memberClass);
        QFETCH(int, kind);
        QFETCH(bool, discountCard);
        QFETCH(int, reason);
        addMember(kCard, memberClass);
        if (discountCard)
            exec(QStringLiteral("INSERT INTO 折數會員 (卡號, 折數) VALUES (?, 80)"), {kCard});
        const qint64 plan = addPlan(kind, 200, 1, 0);
        PlanMembership m;
        // The class the opener handed over does not decide: the stored one does.
        m.setMember(kCard, QStringLiteral("零租"));
        QVERIFY(m.load().done());
        QCOMPARE(m.memberClass(), memberClass);
        // Picking is allowed even for a plan the class may not have; the refusal falls in join.
        QVERIFY(m.pick(plan, kNow.date()).done());
        const PostingResult r = m.join(kNow);
        QCOMPARE(r.reason, reason);
        QCOMPARE(r.done(), reason == 0);
        // Plan row and log row are written together or not at all, so both counts follow the same
        // reason.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案")), qint64(reason == 0 ? 1 : 0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案記錄")), qint64(reason == 0 ? 1 : 0));
    }

    // A failed log insert takes the plan row with it, and the failure is reported.
    void aFailedLogLeavesNoPlan()
    {
        addMember(kCard, QStringLiteral("零租"));
        const qint64 plan = addPlan(0, 100, 1, 0);
        PlanMembership m = pickedFor(plan, QStringLiteral("零租"));
        const bool sqlite = TestShop::backend() == Backend::SQLite;
        if (sqlite) {
            // ABORT undoes the failed insert alone and leaves SQLite's transaction open, so the
            // plan row goes away only if the engine rolls back.
            exec(QStringLiteral("CREATE TRIGGER 擋記錄 BEFORE INSERT ON 會員入方案記錄 BEGIN SELECT RAISE(ABORT, '擋下'); END"));
        } else {
            // PostgreSQL triggers call a function, so it has to exist before the trigger is
            // created. It needs no RETURN, since it raises every time.
            exec(QStringLiteral("CREATE OR REPLACE FUNCTION 擋記錄() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "RAISE EXCEPTION '擋下'; END $$"));
            exec(QStringLiteral("CREATE TRIGGER 擋記錄 BEFORE INSERT ON 會員入方案記錄 FOR EACH ROW EXECUTE FUNCTION 擋記錄()"));
        }
        const PostingResult r = m.join(kNow);
        // A failure is a database error, as distinct from a refusal, which is a rule saying no;
        // the message must carry the database's own text.
        QVERIFY(r.failed());
        QVERIFY2(r.message.contains(QStringLiteral("擋下")), qPrintable(r.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案")), qint64(0));
    }

    // Renewing a plan deleted meanwhile, or renewed at another station since
    // the pick: nothing written.
    void renewalOfAPlanChangedElsewhere()
    {
        addMember(kCard, QStringLiteral("零租"));
        const qint64 plan = addPlan(0, 100, 0, 1);
        PlanMembership m = pickedFor(plan, QStringLiteral("零租"));
        QVERIFY(m.join(kNow).done());
        QVERIFY(m.load().done());
        // This pick is made against the stored term 2026-02-28, which the next statement changes
        // behind the engine's back.
        QVERIFY(m.pick(plan, kNow.date()).done());
        exec(QStringLiteral("UPDATE 會員入方案 SET 期限 = '2026-06-30'"));  // another station renewed
        QCOMPARE(m.renew(kNow).reason, int(PlanMembership::ChangedElsewhere));
        // The other station's term survives; writing the picked one would have cut it from June
        // back to March.
        QCOMPARE(planRow(), QStringLiteral("0|0|2026-06-30|0|0|0|0|0|0"));
        exec(QStringLiteral("DELETE FROM 會員入方案"));
        const PostingResult lost = m.renew(kNow);
        QCOMPARE(lost.reason, int(PlanMembership::NoPlan));
        QCOMPARE(lost.message, PlanMembership::lostMessage(kCard));
        // The one row is the fee of the first join; the two refused renewals charged nothing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案記錄")), qint64(1));
        QVERIFY(m.load().done());
        QCOMPARE(m.offer(), (Offer{true, false}));
    }

    // A renewal when the stored term is no date keeps it; the log takes no term.
    void anUnreadableTermIsKept()
    {
        addMember(kCard, QStringLiteral("零租"));
        const qint64 plan = addPlan(0, 100, 0, 3);
        // Goes straight into the table, because the engine's own joins write a date or no term.
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案, 期限) VALUES (?, 0, 0, '不詳')"), {kCard});
        PlanMembership m;
        m.setMember(kCard, QStringLiteral("零租"));
        QVERIFY(m.load().done());
        QCOMPARE(m.current().term, QStringLiteral("不詳"));
        QVERIFY(m.pick(plan, kNow.date()).done());
        QCOMPARE(int(m.pickedTerm().kind), int(Term::Kept));
        QCOMPARE(m.termText(), QStringLiteral("不詳"));
        const PostingResult r = m.renew(kNow);
        QVERIFY2(r.done(), qPrintable(r.message));
        // The text stays as it was in the plan row, while the log, checked next, stores NULL for
        // it.
        QCOMPARE(planRow(), QStringLiteral("0|0|不詳|0|0|0|0|0|0"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案記錄 WHERE 期限 IS NULL")), qint64(1));
    }

    // Two stations join one card at once: one plan row, one log row, and the
    // station that lost is told so.
    void aJoinRacingAJoinAtAnotherStation()
    {
        addMember(kCard, QStringLiteral("零租"));
        const qint64 plan = addPlan(0, 100, 1, 0);
        // Loaded and picked before the race, so this engine still believes the card has no plan;
        // join has to look again inside its own transaction.
        PlanMembership m = pickedFor(plan, QStringLiteral("零租"));

        // The other station's join: the member row, the plan row where the
        // card has none, the log; it holds its transaction open a while.
        const bool sqlite = TestShop::backend() == Backend::SQLite;
        OtherStation other;
        PostingResult mine;
        // SQLite has no FOR UPDATE, so an update that changes nothing takes its write lock;
        // PostgreSQL locks just the member's row. Either way the other station holds its lock
        // before the plan row is written.
        other.run({{sqlite ? QStringLiteral("UPDATE 客戶資料 SET 卡號 = 卡號 WHERE 卡號 = ?")
                           : QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ? FOR UPDATE"),
                    {kCard}},
                   {QStringLiteral("INSERT INTO 會員入方案 (卡號, 模式, 方案) SELECT ?, 1, 0 "
                                   "WHERE NOT EXISTS (SELECT 1 FROM 會員入方案 WHERE 卡號 = ?)"),
                    {kCard, kCard}},
                   {QStringLiteral("INSERT INTO 會員入方案記錄 (員工, 日期, 卡號, 方案, 會費, 模式, 月數) "
                                   "VALUES ('店員乙', '2026-01-31 10:20:29', ?, 0, 100, 1, 0)"),
                    {kCard}}},
                  [&] { mine = m.join(kNow); });
        // Checked first: if the other station had failed, the results below would say nothing
        // about the race.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        // The insert must have added its row; the default of -1 makes a missing count fail too,
        // and keeps it apart from 0 rows.
        QCOMPARE(other.counts.value(1, -1), qint64(1));
        QVERIFY2(mine.refused(), qPrintable(mine.message));
        QCOMPARE(mine.reason, int(PlanMembership::HasPlan));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案 WHERE 卡號 = ?"), {kCard}), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員入方案記錄 WHERE 卡號 = ?"), {kCard}), qint64(1));
        // The one fee belongs to the station that won.
        QCOMPARE(value(QStringLiteral("SELECT 員工 FROM 會員入方案記錄")).toString(), QStringLiteral("店員乙"));
    }

    // ---- purchase amount corrections --------------------------------------------------

    void correctionRefusesBadAmounts_data()
    {
        // Empty, not a number and negative share one message; only a number that is not whole has
        // its own.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << PurchaseLogs::amountRefusal();
        QTest::newRow("letters") << "abc" << PurchaseLogs::amountRefusal();
        QTest::newRow("negative") << "-1" << PurchaseLogs::amountRefusal();
        QTest::newRow("fraction") << "150.5" << PurchaseLogs::wholeRefusal();
    }
    void correctionRefusesBadAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addMember(kCard, QStringLiteral("包月"));
        exec(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額) VALUES ('甲', ?, '2026-01-05', 500)"), {kCard});
        const qint64 row = value(QStringLiteral("SELECT rid FROM 購包記錄")).toLongLong();
        const PostingResult r = PurchaseLogs::correct(PurchaseLogs::Log::Month, row, typed);
        QVERIFY(r.refused());
        QCOMPARE(r.message, message);
        // A refusal must leave all three places alone: the purchase, the member's spending and the
        // trace.
        QCOMPARE(value(QStringLiteral("SELECT 購買金額 FROM 購包記錄")).toLongLong(), qint64(500));
        QCOMPARE(spending(), Money::whole(1000));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購買金額修正記錄")), qint64(0));
    }

    // The list is newest first, by the time within a day; a purchase added at
    // another station after the list was read does not move the correction
    // onto another row, and the spending moves by the difference.
    void correctionHitsThePickedRow_data()
    {
        QTest::addColumn<int>("log");
        QTest::newRow("points") << int(PurchaseLogs::Log::Points);
        QTest::newRow("monthly") << int(PurchaseLogs::Log::Month);
    }
    void correctionHitsThePickedRow()
    {
        QFETCH(int, log);
        const auto which = PurchaseLogs::Log(log);
        const bool points = which == PurchaseLogs::Log::Points;
        addMember(kCard, points ? QStringLiteral("點數") : QStringLiteral("包月"));
        addMember(QStringLiteral("Z002"), points ? QStringLiteral("點數") : QStringLiteral("包月"));
        // The monthly log is filled without a time, so the time passed in counts for points alone.
        // For the monthly rows of one day, the expected order is the latest entry first.
        const auto add = [&](const QString &card, const QString &day, const QString &time, qint64 amount) {
            if (points)
                exec(QStringLiteral("INSERT INTO 購點記錄 (員工, 卡號, 日期, 時間, 購買金額, 配發點數, 原點數, 新點數) "
                                    "VALUES ('甲', ?, ?, ?, ?, 10, 0, ?)"),
                     {card, day, time, amount, Money::whole(10).toColumn()});
            else
                exec(QStringLiteral("INSERT INTO 購包記錄 (員工, 卡號, 日期, 購買金額, 配發月數) VALUES ('甲', ?, ?, ?, 1)"),
                     {card, day, amount});
        };
        add(kCard, QStringLiteral("2026-01-20"), QStringLiteral("09:00:00"), 300);
        add(QStringLiteral("Z002"), QStringLiteral("2026-01-20"), QStringLiteral("11:00:00"), 400);
        // Entered last but dated earliest, so a list sorted by order of entry alone would put it
        // on top and fail.
        add(kCard, QStringLiteral("2025-12-31"), QStringLiteral("18:00:00"), 200);
        const PurchaseLogs::Listed before = PurchaseLogs::list(which, QDate(2026, 1, 15));
        QVERIFY(before.result.done());
        const int amount = PurchaseLogs::amountCell(which);
        QStringList amounts;
        for (const auto &r : before.rows)
            amounts << r.cells.at(amount);
        // Points: January alone; monthly: every purchase.
        QCOMPARE(amounts, points ? QStringList({"400", "300"}) : QStringList({"400", "300", "200"}));
        // The operator picks the second row (Z001's 300); another station
        // then sells a purchase the same day.
        const qint64 picked = before.rows.at(1).rowId;
        // At 12:00 this becomes the newest row and pushes the picked one from index 1 to index 2;
        // a correction by position would now hit Z002's 400.
        add(QStringLiteral("Z002"), QStringLiteral("2026-01-20"), QStringLiteral("12:00:00"), 999);
        // Blanks around the typed amount are accepted.
        const PostingResult r = PurchaseLogs::correct(which, picked, QStringLiteral(" 250 "));
        QVERIFY2(r.done(), qPrintable(r.message));
        // The result carries the difference, new less old: 250 - 300 = -50. The spending moves by
        // the same: 1000 - 50 = 950.
        QCOMPARE(r.count, qint64(-50));
        const QString table = points ? QStringLiteral("購點記錄") : QStringLiteral("購包記錄");
        QCOMPARE(value(QStringLiteral("SELECT 購買金額 FROM %1 WHERE rid = ?").arg(table), {picked}).toLongLong(), qint64(250));
        // One row alone may hold the new amount; an update that reached too far would show here.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 購買金額 = 250").arg(table)), qint64(1));
        QCOMPARE(spending(), Money::whole(950));
        QCOMPARE(spending(QStringLiteral("Z002")), Money::whole(1000));
        const PurchaseLogs::Listed after = PurchaseLogs::list(which, QDate(2026, 1, 15));
        QCOMPARE(after.rows.at(0).cells.at(amount), QStringLiteral("999"));
        QCOMPARE(after.rows.at(2).rowId, picked);
        QCOMPARE(after.rows.at(2).cells.at(amount), QStringLiteral("250"));
        // The correction leaves its trace: who, when, the row, before and after.
        const Recordset trace = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 購買金額修正記錄"));
        QVERIFY(trace.ok() && !trace.isEOF());
        QCOMPARE(trace.text(QStringLiteral("員工")), QStringLiteral("店員甲"));
        QCOMPARE(trace.text(QStringLiteral("日期")), Clock::nowText());
        QCOMPARE(trace.text(QStringLiteral("表名")), table);
        // The trace keeps the row's rid, so it still names the purchase after the row itself is
        // deleted below.
        QCOMPARE(trace.integer(QStringLiteral("列號")), picked);
        QCOMPARE(trace.text(QStringLiteral("卡號")), kCard);
        QCOMPARE(trace.text(QStringLiteral("購買日期")), QStringLiteral("2026-01-20"));
        QCOMPARE(trace.integer(QStringLiteral("原金額")), qint64(300));
        QCOMPARE(trace.integer(QStringLiteral("新金額")), qint64(250));

        exec(QStringLiteral("DELETE FROM %1 WHERE rid = ?").arg(table), {picked});
        const PostingResult gone = PurchaseLogs::correct(which, picked, QStringLiteral("100"));
        QVERIFY(gone.refused());
        QCOMPARE(gone.message, PurchaseLogs::goneMessage());
        // Still 950: a correction of a missing row must not touch the spending, and the trace
        // count below stays at the one earlier correction.
        QCOMPARE(spending(), Money::whole(950));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購買金額修正記錄")), qint64(1));
    }
};

// Runs without a GUI application, so the tests need no display; the editor's rules are tested
// through plain functions and texts, not through a window.
QTEST_GUILESS_MAIN(TestFeePlans)
#include "tstdb_feeplans.moc"
