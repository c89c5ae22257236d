// 每月休息日: the 31 rest-day rows load into the window and are saved
// together, all or nothing.
#include "TestShop.h"

#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "settings/Frm_bk_offday.h"
#include "settings/RestDays.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

namespace {

Frm_bk_offday *restWindow() { return WindowRegistry::window<Frm_bk_offday>(QStringLiteral("Frm_bk_offday")); }

// Unloading first makes the new window fill itself from the table, so what a test then checks was
// stored and not just left in the widgets. Pointers to the earlier window must not be used
// afterwards.
Frm_bk_offday *reopen()
{
    WindowRegistry::unload(QStringLiteral("Frm_bk_offday"));
    return restWindow();
}

// The rows as "日:啟動:年:月", in day order.
QStringList rows()
{
    QStringList out;
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日, 啟動, 年, 月 FROM 休息日 ORDER BY 日"));
    for (const QVariantList &r : rs.rows()) {
        QStringList cells;
        // A NULL cell becomes "-", so a day never given a month can be told from one holding 0 or
        // an empty text.
        for (const QVariant &v : r)
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << cells.join(QLatin1Char(':'));
    }
    return out;
}

// Builds all 31 lines whatever the month's length, because a save writes the year and month to
// every row. With (2017, 5, {31}) the first line is "1:0:2017:5" and the last "31:1:2017:5".
QStringList expectedRows(int year, int month, const QList<int> &restDays)
{
    QStringList out;
    for (int d = 1; d <= 31; ++d)
        out << QStringLiteral("%1:%2:%3:%4").arg(d).arg(restDays.contains(d) ? 1 : 0).arg(year).arg(month);
    return out;
}

// Cday counts from 0 and days from 1, so Cday[4] gives day 5. The result is ascending, and lists
// compared with it must be written in that order.
QList<int> tickedDays(const Frm_bk_offday *w)
{
    QList<int> out;
    for (int i = 0; i < 31; ++i)
        if (w->Cday[size_t(i)]->isChecked())
            out << i + 1;
    return out;
}

// The empty case is checked first because last() may not be called on an empty list.
QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

}  // namespace

class TestRestDays : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The clock is fixed before a window opens, since the caption checked below contains
        // today's date and the length of its month.
        Clock::set(QDateTime(QDate(2017, 4, 24), QTime(9, 0)));
        Msg::history().clear();
    }
    void cleanup()
    {
        // Runs after a failed test as well, so a window left open by an early return does not
        // reach the next test. The windows go while their shop still exists.
        WindowRegistry::unload(QStringLiteral("Frm_bk_offday"));
        WindowRegistry::unload(QStringLiteral("Frm_bk_bksday"));
        shop.reset();
    }

    void opensWithTheCaptionAndTheOfferedMonths()
    {
        QCOMPARE(rows().size(), 31);
        Frm_bk_offday *w = restWindow();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->GradP->Caption(), QStringLiteral("2017年4月,本月共30天 【今日：04-24-2017】"));
        QCOMPARE(w->Cday[30]->text(), QStringLiteral("31"));
        QCOMPARE(w->Cmba->count(), 11);
        QCOMPARE(w->Cmba->itemText(0), QStringLiteral("2015"));
        QCOMPARE(w->Cmba->itemText(10), QStringLiteral("2025"));
        QCOMPARE(w->Cmbb->count(), 12);
        // The seeded rows name no month yet.
        QCOMPARE(w->Cmba->currentIndex(), -1);
        QCOMPARE(tickedDays(w), QList<int>());
    }

    // The years must be among those the box offers, 2015 to 2025, and the days ascending, as
    // tickedDays() returns them. Ticks past the month's end, such as 29 to 31 in February 2017,
    // are expected to be stored and loaded like the others.
    void savesAndLoadsAMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<int>>("restDays");
        QTest::newRow("28 days, 29 to 31 ticked too") << 2017 << 2 << QList<int>{1, 28, 29, 30, 31};
        QTest::newRow("30 days, day 31 ticked") << 2017 << 4 << QList<int>{2, 9, 16, 31};
        QTest::newRow("31 days") << 2018 << 12 << QList<int>{24, 25, 31};
        QTest::newRow("no day ticked") << 2016 << 7 << QList<int>{};
    }
    void savesAndLoadsAMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QList<int>, restDays);
        // Ticks of an earlier save go.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 休息日 SET 啟動 = 1, 年 = 2017, 月 = 3 WHERE 日 IN (3, 5)")));
        Frm_bk_offday *w = restWindow();
        // The inner parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma between the braces.
        QCOMPARE(tickedDays(w), (QList<int>{3, 5}));
        // Only the rows of days 3 and 5 were given a year, so the box finds it although day 1's
        // row has none.
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("2017"));
        w->Cmba->setCurrentText(QString::number(year));
        w->Cmbb->setCurrentText(QString::number(month));
        // Each box is set either way, so days 3 and 5 are cleared unless the data row lists them.
        for (int d = 1; d <= 31; ++d)
            w->Cday[size_t(d - 1)]->setChecked(restDays.contains(d));
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        QCOMPARE(rows(), expectedRows(year, month, restDays));

        w = reopen();
        QCOMPARE(tickedDays(w), restDays);
        QCOMPARE(w->Cmba->currentText(), QString::number(year));
        QCOMPARE(w->Cmbb->currentText(), QString::number(month));
    }

    // 2001 is outside the offered years, so the year box has no selection while month 5 and the
    // tick on day 7 still load. Saving then must not replace the stored year.
    void aYearNoLongerOfferedLeavesTheBoxEmptyAndTheSaveIsRefused()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 休息日 SET 年 = 2001, 月 = 5")));
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("UPDATE 休息日 SET 啟動 = 1 WHERE 日 = 7")));
        const QStringList before = rows();
        Frm_bk_offday *w = restWindow();
        QCOMPARE(w->Cmba->currentIndex(), -1);
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("5"));
        QCOMPARE(tickedDays(w), QList<int>{7});
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("請先選取{休息日}的年份及月份!!"));
        QCOMPARE(rows(), before);
    }

    void aFailedSaveChangesNoDay()
    {
        // A day the database refuses halfway through the month.
        if (TestShop::backend() == Backend::SQLite) {
            // ABORT undoes just the failing statement and leaves an open transaction standing.
            // Days already written by earlier statements therefore disappear only if the save
            // rolls back.
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral("CREATE TRIGGER refuse_day BEFORE UPDATE ON 休息日 "
                                                     "WHEN NEW.日 = 20 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        } else {
            // RETURN NEW lets the other days through; a BEFORE row trigger returning NULL would
            // silently skip their updates.
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral(
                "CREATE FUNCTION refuse_day() RETURNS trigger AS $$ BEGIN IF NEW.日 = 20 THEN "
                "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")));
            QVERIFY(MSSQLMod::ExecSql(QStringLiteral(
                "CREATE TRIGGER refuse_day BEFORE UPDATE ON 休息日 FOR EACH ROW EXECUTE FUNCTION refuse_day()")));
        }
        const QStringList before = rows();
        Frm_bk_offday *w = restWindow();
        w->Cmba->setCurrentText(QStringLiteral("2017"));
        w->Cmbb->setCurrentText(QStringLiteral("4"));
        // Day 1 comes before the refused day 20, so a half-kept save would show as "1:1:2017:4" in
        // the comparison below.
        w->Cday[0]->setChecked(true);
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(lastMessage().startsWith(QStringLiteral("{休息日設定}儲存失敗")));
        QCOMPARE(rows(), before);
    }

    void aMissingDayRowIsStoredToo()
    {
        // An UPDATE for day 31 now matches no row and raises no error, so the save has to add the
        // row for the comparison with all 31 days to hold.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 休息日 WHERE 日 = 31")));
        Frm_bk_offday *w = restWindow();
        w->Cmba->setCurrentText(QStringLiteral("2017"));
        w->Cmbb->setCurrentText(QStringLiteral("5"));
        w->Cday[30]->setChecked(true);
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        QCOMPARE(rows(), expectedRows(2017, 5, {31}));
    }

    void shiftButtonOpensTheShiftAndDropsUnsavedTicks()
    {
        const QStringList before = rows();
        Frm_bk_offday *w = restWindow();
        w->Cday[4]->setChecked(true);
        w->CaBut_Click(2);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_bk_bksday")));
        // The window may still be loaded when the click returns, so this keeps processing events
        // until it is gone or the wait times out.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_offday")));
        QCOMPARE(rows(), before);
        QVERIFY(Msg::history().isEmpty());
    }
};

QTEST_MAIN(TestRestDays)
#include "tstdb_restdays.moc"
