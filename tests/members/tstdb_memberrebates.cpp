// A member's rebate log: rebate lines and spendings from the live rentals
// and their history together, newest first, and the five totals (a 回饋
// neither Y nor N counts in the total only; spending more than was credited
// leaves a negative remainder); the window opened and closed by the editor.
#include "TestShop.h"

#include "members/RebateCrediting.h"
#include "controls/GlossButton.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_feedbacklog.h"
#include "members/Frm_user_add.h"
#include "members/MemberRebates.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// rent and rebate as amounts ("20.5"); the rental lines keep them in hundredths.
void line(const QString &table, const QString &card, const QString &date, const QString &code, const QString &rent,
          const QString &rebate, const QVariant &matures, const QVariant &credited)
{
    exec(QStringLiteral("INSERT INTO %1 (員工, 日期, 租況, 卡號, 國際書碼, 書名, 租金, 回饋金, 生效日期, 回饋, 動作) "
                        "VALUES ('店員', ?, '已還', ?, ?, '海賊', ?, ?, ?, ?, '外租')")
             .arg(table),
         {date, card, code, Money::parse(rent)->toColumn(), Money::parse(rebate)->toColumn(), matures, credited});
}

const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

QStringList boxes(const Frm_feedbacklog *log)
{
    QStringList out;
    for (const QLineEdit *box : log->Txt)
        out << box->text();
    return out;
}

}  // namespace

class TestMemberRebates : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名) VALUES ('R1', '零租', '甲')"));
        const QString live = QStringLiteral("外租內閱"), history = QStringLiteral("外租內閱歷史");
        line(live, QStringLiteral("R1"), QStringLiteral("2026-06-10"), QStringLiteral("B1"), "20", "10",
             QStringLiteral("2026-06-20"), QStringLiteral("N"));
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已租'"));  // still out, its rebate shows
        line(history, QStringLiteral("R1"), QStringLiteral("2026-06-12"), QStringLiteral("B2"), "20", "20.5",
             QStringLiteral("2026-06-13"), QStringLiteral("Y"));
        line(history, QStringLiteral("R1"), QStringLiteral("2026-06-01"), QStringLiteral("B3"), "20", "7",
             QStringLiteral("2026-06-02"), kNull);
        // Spendings, one in each table.
        line(live, QStringLiteral("R1"), QStringLiteral("2026-06-11"), QStringLiteral("FEEDBACK"), "-30", "0",
             QStringLiteral("2026-06-11"), kNull);
        line(history, QStringLiteral("R1"), QStringLiteral("2026-06-05"), QStringLiteral("FEEDBACK"), "-15", "0", kNull,
             kNull);
        // No maturity date: no rebate line. Another member's lines.
        line(live, QStringLiteral("R1"), QStringLiteral("2026-06-09"), QStringLiteral("B4"), "20", "5", kNull,
             QStringLiteral("N"));
        line(live, QStringLiteral("R2"), QStringLiteral("2026-06-09"), QStringLiteral("B5"), "20", "99",
             QStringLiteral("2026-06-10"), QStringLiteral("Y"));
        line(live, QStringLiteral("R2"), QStringLiteral("2026-06-09"), QStringLiteral("FEEDBACK"), "-99", "0", kNull, kNull);
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_feedbacklog"));
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    void totals()
    {
        const Recordset rebates = MemberRebates::rebateRows(QStringLiteral("R1"));
        const Recordset uses = MemberRebates::useRows(QStringLiteral("R1"));
        QVERIFY2(rebates.ok(), qPrintable(rebates.error()));
        QVERIFY2(uses.ok(), qPrintable(uses.error()));
        QCOMPARE(rebates.RecordCount(), 3);
        QCOMPARE(uses.RecordCount(), 2);
        const MemberRebates::Totals t = MemberRebates::totals(rebates, uses);
        // Each line as the start of day credits it, to the hundredth: 20.5 + 10 + 7.
        QCOMPARE(t.earned.text(), QStringLiteral("37.5"));
        QCOMPARE(t.credited.text(), QStringLiteral("20.5"));
        QCOMPARE(t.pending.text(), QStringLiteral("10"));
        QVERIFY(t.earned > t.credited + t.pending);  // the row neither Y nor N
        QCOMPARE(t.used.text(), QStringLiteral("45"));
        QCOMPARE(t.remaining().text(), QStringLiteral("-24.5"));
    }

    void theEditorFillsAndOpensTheLog()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        Msg::history().clear();
        // The card box decides, whether or not a member is selected.
        w->setText(2, QString());
        w->Cmdfeedlog->click();
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("請先點選會員列表(或指定到會員),才能閱覽所指定會員的回饋金記錄!!"));
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("回饋金記錄"));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_feedbacklog")));

        w->setText(2, QStringLiteral("R1"));
        w->Cmdfeedlog->click();
        auto *log = WindowRegistry::find<Frm_feedbacklog>(QStringLiteral("Frm_feedbacklog"));
        QVERIFY(log);
        QVERIFY(log->isVisible());
        QVERIFY(!w->isEnabled());
        QCOMPARE(boxes(log), QStringList({"37.5", "20.5", "10", "45", "-24.5"}));
        // Rebate lines below, newest first across both tables, numbered.
        QCOMPARE(log->HFGrida->Rows(), 4);
        QCOMPARE(log->HFGrida->TextMatrix(0, 1), QStringLiteral("員工"));
        QCOMPARE(log->HFGrida->TextMatrix(0, 16), QStringLiteral("回饋否"));
        QCOMPARE(log->HFGrida->TextMatrix(1, 2), QStringLiteral("2026-06-12"));
        QCOMPARE(log->HFGrida->TextMatrix(2, 3), QStringLiteral("已租"));
        QCOMPARE(log->HFGrida->TextMatrix(3, 0), QStringLiteral("3"));
        // Amounts as amounts, not as the hundredths they are kept in.
        QCOMPARE(log->HFGrida->TextMatrix(0, 14), QStringLiteral("回饋金"));
        QCOMPARE(log->HFGrida->TextMatrix(1, 14), QStringLiteral("20.5"));
        QCOMPARE(log->HFGrida->TextMatrix(1, 10), QStringLiteral("20"));
        // Spendings above, as positive amounts.
        QCOMPARE(log->HFGrid->Rows(), 3);
        QCOMPARE(log->HFGrid->TextMatrix(0, 6), QStringLiteral("使用回饋金"));
        QCOMPARE(log->HFGrid->TextMatrix(1, 6), QStringLiteral("30"));
        QCOMPARE(log->HFGrid->TextMatrix(2, 2), QStringLiteral("2026-06-05"));
        QVERIFY(Msg::history().size() == 1);

        // Esc gives the editor back and closes the log.
        QTest::keyClick(log->Txt[0], Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_feedbacklog")));
        QVERIFY(w->isEnabled());
    }

    // Crediting and the log count each line alike, to the hundredth: two
    // matured rebates of 0.5 were once credited as 2 while the log showed 0.
    void theLogShowsWhatTheStartOfDayCredits()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 回饋金) VALUES ('R3', '零租', '乙', 0)"));
        for (const char *rebate : {"0.5", "0.5", "1.5", "2.5", "0.62"})
            line(QStringLiteral("外租內閱"), QStringLiteral("R3"), QStringLiteral("2026-06-01"), QStringLiteral("B9"),
                 "20", QString::fromLatin1(rebate), QStringLiteral("2026-06-02"), QStringLiteral("N"));
        const RebateCrediting::FeedResult feed =
            RebateCrediting::BalkWriteFeed(QStringLiteral("N"), QStringLiteral("R3"), QDate(2026, 6, 10));
        QVERIFY(feed.errors.isEmpty());
        QCOMPARE(feed.credited, qint64(5));
        const MemberRebates::Totals t =
            MemberRebates::totals(MemberRebates::rebateRows(QStringLiteral("R3")), MemberRebates::useRows(QStringLiteral("R3")));
        QCOMPARE(t.credited.text(), QStringLiteral("5.62"));
        QCOMPARE(Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT 回饋金 FROM 客戶資料 WHERE 卡號 = 'R3'"))),
                 t.credited);
    }

    void aCardOfNobodyOpensAnEmptyLog()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        w->setText(2, QStringLiteral("NOBODY"));
        w->Cmdfeedlog->click();
        auto *log = WindowRegistry::find<Frm_feedbacklog>(QStringLiteral("Frm_feedbacklog"));
        QVERIFY(log);
        QCOMPARE(boxes(log), QStringList({"0", "0", "0", "0", "0"}));
        QCOMPARE(log->HFGrid->Rows(), 1);
        QCOMPARE(log->HFGrida->Rows(), 1);
        emit log->CMDBut->Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_feedbacklog")));
        QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(TestMemberRebates)
#include "tstdb_memberrebates.moc"
