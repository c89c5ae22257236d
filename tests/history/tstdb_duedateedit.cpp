// The due-date editor: the card's open lines of both tables (the history's
// first), red dates only before today, the dates written onto the ticked
// lines by row id (a second open line of the same book keeps its dates), and
// its close back to whichever window opened it.
#include "TestShop.h"
#include "MainWindowStandIn.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"
#include "history/DueDateEdit.h"
#include "history/Frm_user_bkedit.h"
#include "history/ReportListUi.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// Every test date counts from this fixed day. init() sets Clock to it as well, so "yesterday" is
// always 2026-05-19 and the machine's own date plays no part in the due dates.
const QDate kToday(2026, 5, 20);
// Plain widgets registered under the names of the neighbouring windows. closesBackToItsOpener()
// fetches two of them by these names and looks only at whether they are enabled, so an empty
// QWidget is enough.
const WindowStandIn menuStandIn(QStringLiteral("Frm_menu"), [] { return new QWidget; });
const WindowStandIn editorStandIn(QStringLiteral("Frm_user_add"), [] { return new QWidget; });
const WindowStandIn counterStandIn(QStringLiteral("Frm_user_bk"), [] { return new QWidget; });

// Inserts one lending line, lent seven days before kToday, with the same date for the due date and
// the box date. The volume is stored as 250 and the editor shows it as 2.5. The table name is put
// into the text with arg() because SQL cannot bind an identifier; the values are bound in the
// order of the column list.
void line(const char *table, const char *card, const char *code, const QDate &due, const char *state = "已租",
          int newMark = 0)
{
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 國際書碼, 書名, 書籍類別, 集數, 排放櫃位, 新書, 限還日期, 限還書箱, 租況) "
                        "VALUES (?, ?, ?, '書', '漫畫', 250, 'A1', ?, ?, ?, ?)")
             .arg(QString::fromUtf8(table)),
         {Clock::dateText(kToday.addDays(-7)), QString::fromUtf8(card), QString::fromUtf8(code), newMark,
          Clock::dateText(due), Clock::dateText(due), QString::fromUtf8(state)});
}

// Reads the due date back by row id, since a book code can occur on several lines. Only the first
// ten characters are kept, the yyyy-MM-dd part, so a time stored behind the date does not disturb
// the comparison with Clock::dateText().
QString dueOf(const char *table, qint64 rowId)
{
    return value(QStringLiteral("SELECT 限還日期 FROM %1 WHERE rid = ?").arg(QString::fromUtf8(table)), {rowId})
        .toString()
        .left(10);
}

}  // namespace

// QtTest runs each private slot as a test, with init() and cleanup() around it, and takes the rows
// for a test from the slot of the same name ending in _data. open() stays outside the slots so
// that it is not run as a test itself.
class TestDueDateEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Setting box 0 to the card is what fills the list: callers read LView right after this
    // returns. Lines must therefore be inserted before open() is called. The window is not shown
    // here; tests that need keyboard focus show it themselves.
    Frm_user_bkedit *open(const QString &card)
    {
        auto *w = WindowRegistry::window<Frm_user_bkedit>(QStringLiteral("Frm_user_bkedit"));
        w->setBoxText(0, card);
        return w;
    }

private slots:
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(kToday, QTime(10, 0)));
    }
    // The windows are unloaded while the shop still exists, and only then is the shop dropped. The
    // clock goes back last, so the next test starts from init() alone.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        shop.reset();
        Clock::reset();
    }

    void listsBothTablesHistoryFirst()
    {
        line("外租內閱", "V1", "LIVE", kToday);
        // Inserted second but expected first, which proves that the history table leads whatever
        // the order of insertion. Of the five lines three remain: BACK is already returned and
        // OTHER belongs to another card.
        line("外租內閱歷史", "V1", "HIST", kToday.addDays(-1), "已租", 1);
        line("外租內閱", "V1", "BACK", kToday, "已還");
        line("外租內閱", "V2", "OTHER", kToday);
        line("外租內閱", "V1", "NEXT", kToday.addDays(1), "已租", 2);
        const DueDateEdit::List list = DueDateEdit::load(QStringLiteral("V1"));
        QCOMPARE(list.lines.size(), 3);
        QCOMPARE(list.lines.at(0).code, QStringLiteral("HIST"));
        QCOMPARE(list.lines.at(0).volume, QStringLiteral("2.5"));

        Frm_user_bkedit *w = open(QStringLiteral("V1"));
        QCOMPARE(w->Txt->text(), QStringLiteral("V1"));
        QCOMPARE(w->LView->topLevelItemCount(), 3);
        const QTreeWidgetItem *hist = w->LView->topLevelItem(0);
        // The due date is column 7 and the box date column 8, both 2026-05-19 here. Column 2 is
        // the new mark, where 1 reads 新; it turns red together with the due date.
        QCOMPARE(ReportList::lineTexts(w->LView, 0),
                 QStringList({"1", Clock::dateText(kToday.addDays(-7)), "新", "書", "漫畫", "2.5", "A1",
                              Clock::dateText(kToday.addDays(-1)), Clock::dateText(kToday.addDays(-1)), "HIST"}));
        // Due yesterday: red; due today: not; a next-new book shows 舊.
        QCOMPARE(hist->foreground(7).color(), QColor(Qt::red));
        QCOMPARE(hist->foreground(2).color(), QColor(Qt::red));
        const QTreeWidgetItem *live = w->LView->topLevelItem(1);
        QVERIFY(live->foreground(7).color() != QColor(Qt::red));
        QCOMPARE(w->LView->topLevelItem(2)->text(2), QStringLiteral("舊"));
    }

    void savesTheTickedLinesOnly()
    {
        line("外租內閱", "V1", "SAME", kToday);
        line("外租內閱", "V1", "SAME", kToday);
        line("外租內閱歷史", "V1", "HIST", kToday);
        // Both open lines carry the same book code, so only the row id tells them apart. The lower
        // id is expected at list position 1, right after the history line at 0.
        const QList<qint64> live = {value(QStringLiteral("SELECT MIN(rid) FROM 外租內閱")).toLongLong(),
                                    value(QStringLiteral("SELECT MAX(rid) FROM 外租內閱")).toLongLong()};
        const qint64 hist = value(QStringLiteral("SELECT rid FROM 外租內閱歷史")).toLongLong();
        Frm_user_bkedit *w = open(QStringLiteral("V1"));
        // Tick the history line and the first of the two lines of the same book.
        w->LView->topLevelItem(0)->setCheckState(0, Qt::Checked);
        w->LView->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // The due date becomes 2026-05-30 and the box date 2026-05-17. The second lies before both
        // today and the due date, and must still be stored unchanged.
        const QDate due = kToday.addDays(10), box = kToday.addDays(-3);  // written as picked
        w->DTPa[0]->setDate(due);
        w->DTPa[1]->setDate(box);
        // Emitting the button's signal runs the connected save without a mouse event, so the
        // window need not be visible.
        emit w->CBut[0]->Click();
        QCOMPARE(dueOf("外租內閱歷史", hist), Clock::dateText(due));
        QCOMPARE(dueOf("外租內閱", live.at(0)), Clock::dateText(due));
        // The unticked twin still has its old date; an update by card and book code would have
        // changed it too.
        QCOMPARE(dueOf("外租內閱", live.at(1)), Clock::dateText(kToday));
        QCOMPARE(value(QStringLiteral("SELECT 限還書箱 FROM 外租內閱 WHERE rid = ?"), {live.at(0)}).toString().left(10),
                 Clock::dateText(box));
        // Listed again, unticked; the pickers keep their dates.
        QCOMPARE(w->LView->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(w->DTPa[0]->date(), due);
        QVERIFY(Msg::history().isEmpty());
    }

    void aLineReturnedMeanwhileIsNotChanged()
    {
        line("外租內閱", "V1", "B1", kToday);
        const qint64 rid = value(QStringLiteral("SELECT rid FROM 外租內閱")).toLongLong();
        // The row id was taken while the line was open, and the line is returned before the save,
        // as when another desk takes the book back while the editor is open. The save still counts
        // as done, but with zero lines changed and no trace row.
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還'"));
        const PostingResult r =
            DueDateEdit::save(QStringLiteral("V1"), {{QStringLiteral("外租內閱"), rid}}, kToday.addDays(5), kToday);
        QVERIFY(r.done());
        QCOMPARE(r.count, 0);
        QCOMPARE(dueOf("外租內閱", rid), Clock::dateText(kToday));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 還書日期調整記錄")).toLongLong(), qint64(0));
    }

    // An overdue line moved to today leaves a trace row: who, when, the card,
    // the book and both dates before and after.
    void aMovedDueDateLeavesItsTrace()
    {
        // The trace takes its staff name from this session value, so it has to be set before the
        // save.
        StaffSession.StaffName = QStringLiteral("小美");
        line("外租內閱歷史", "V1", "B1", kToday.addDays(-3));
        const qint64 rid = value(QStringLiteral("SELECT rid FROM 外租內閱歷史")).toLongLong();
        const PostingResult r = DueDateEdit::save(QStringLiteral("V1"), {{QStringLiteral("外租內閱歷史"), rid}}, kToday,
                                                  kToday.addDays(1));
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, 1);
        const Recordset trace = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 還書日期調整記錄"));
        QVERIFY(trace.ok() && !trace.isEOF());
        QCOMPARE(trace.text(QStringLiteral("員工")), QStringLiteral("小美"));
        QCOMPARE(trace.text(QStringLiteral("日期")), Clock::nowText());
        QCOMPARE(trace.text(QStringLiteral("卡號")), QStringLiteral("V1"));
        QCOMPARE(trace.text(QStringLiteral("國際書碼")), QStringLiteral("B1"));
        // Table name and row id are stored together, because the id alone does not say which of
        // the two tables it belongs to.
        QCOMPARE(trace.text(QStringLiteral("表名")), QStringLiteral("外租內閱歷史"));
        QCOMPARE(trace.integer(QStringLiteral("列號")), rid);
        // line() gave both dates the same value, so both old dates are 2026-05-17. The new ones
        // differ, 2026-05-20 and 2026-05-21, which would reveal a swap of the two.
        QCOMPARE(trace.text(QStringLiteral("原限還日期")).left(10), Clock::dateText(kToday.addDays(-3)));
        QCOMPARE(trace.text(QStringLiteral("新限還日期")), Clock::dateText(kToday));
        QCOMPARE(trace.text(QStringLiteral("原限還書箱")).left(10), Clock::dateText(kToday.addDays(-3)));
        QCOMPARE(trace.text(QStringLiteral("新限還書箱")), Clock::dateText(kToday.addDays(1)));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 還書日期調整記錄")).toLongLong(), qint64(1));
    }

    void clickLoadsTheLinesDates()
    {
        line("外租內閱", "V1", "B1", kToday.addDays(4));
        Frm_user_bkedit *w = open(QStringLiteral("V1"));
        // The click handler is called directly; it fills the labels and the date picker from the
        // line. Ticking is separate: Cmda[0] ticks the line and Cmda[1] unticks it.
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->Label1[3]->text(), QStringLiteral("書名：書"));
        QCOMPARE(w->Label1[4]->text(), QStringLiteral("集數：2.5"));
        QCOMPARE(w->DTPa[0]->date(), kToday.addDays(4));
        w->Cmda[0]->click();
        QCOMPARE(w->LView->topLevelItem(0)->checkState(0), Qt::Checked);
        w->Cmda[1]->click();
        QCOMPARE(w->LView->topLevelItem(0)->checkState(0), Qt::Unchecked);
    }

    // The two dates typed from the keyboard: Tab into each box, its digits
    // typed, with or without the dashes; the save writes what was typed.
    void datesAreTyped_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("box");
        QTest::newRow("with dashes") << QStringLiteral("2026-06-25") << QStringLiteral("2026-06-27");
        QTest::newRow("digits only") << QStringLiteral("20260625") << QStringLiteral("20260627");
    }
    void datesAreTyped()
    {
        QFETCH(QString, due);
        QFETCH(QString, box);
        line("外租內閱", "V1", "B1", kToday.addDays(4));
        const qint64 rid = value(QStringLiteral("SELECT rid FROM 外租內閱")).toLongLong();
        Frm_user_bkedit *w = open(QStringLiteral("V1"));
        w->show();
        w->activateWindow();
        // Key events go to the focus widget, and there is none until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        w->LView->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // Starting from the card box makes a single Tab reach the first date, so the tab order is
        // tested too.
        w->Txt->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->DTPa[0]);
        QTest::keyClicks(w->DTPa[0], due);
        QCOMPARE(w->DTPa[0]->date(), QDate(2026, 6, 25));
        // Tab leaves the day for the next box (the date's parts before it).
        for (int part = 0; part < 4 && QApplication::focusWidget() == w->DTPa[0]; ++part)
            QTest::keyClick(w->DTPa[0], Qt::Key_Tab);
        // The loop above stops as soon as focus leaves the first date and gives up after four
        // Tabs, so a focus that is stuck fails here instead of looping forever.
        QCOMPARE(QApplication::focusWidget(), w->DTPa[1]);
        QTest::keyClicks(w->DTPa[1], box);
        QCOMPARE(w->DTPa[1]->date(), QDate(2026, 6, 27));
        emit w->CBut[0]->Click();
        QCOMPARE(dueOf("外租內閱", rid), QStringLiteral("2026-06-25"));
        QCOMPARE(value(QStringLiteral("SELECT 限還書箱 FROM 外租內閱 WHERE rid = ?"), {rid}).toString().left(10),
                 QStringLiteral("2026-06-27"));
    }

    // A click into the month and the digits typed: the month is replaced.
    void aClickedPartIsTypedOver()
    {
        // Day 20 exists in both June and July, so replacing the month gives 2026-07-20 with year
        // and day untouched.
        line("外租內閱", "V1", "B1", QDate(2026, 6, 20));
        Frm_user_bkedit *w = open(QStringLiteral("V1"));
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->LView_ItemClick(w->LView->topLevelItem(0));
        QCOMPARE(w->DTPa[0]->date(), QDate(2026, 6, 20));
        auto *text = w->DTPa[0]->findChild<QLineEdit *>();
        QVERIFY(text);
        // Between the month's two digits.
        const int x = text->contentsMargins().left() + 2 + text->fontMetrics().horizontalAdvance(QStringLiteral("2026-0"));
        // The click goes to the line edit inside the date box, six characters in, after "2026-0".
        // The position relies on the date being displayed as yyyy-MM-dd.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        QCOMPARE(w->DTPa[0]->currentSection(), QDateTimeEdit::MonthSection);
        QTest::keyClicks(w->DTPa[0], QStringLiteral("07"));
        QCOMPARE(w->DTPa[0]->date(), QDate(2026, 7, 20));
    }

    void closesBackToItsOpener_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("menuEnabled");
        QTest::addColumn<bool>("editorEnabled");
        // Front code 9 leads back to the menu and 0 to the member editor; in each case the other
        // window must stay disabled.
        QTest::newRow("from the desk") << 9 << true << false;
        QTest::newRow("from the member editor") << 0 << false << true;
    }
    void closesBackToItsOpener()
    {
        QFETCH(int, code);
        QWidget *menu = WindowRegistry::window(QStringLiteral("Frm_menu"));
        QWidget *editor = WindowRegistry::window(QStringLiteral("Frm_user_add"));
        QVERIFY(menu && editor);
        // Both start disabled, so a window found enabled at the end was enabled by the close. The
        // front code is set before the editor is opened.
        menu->setEnabled(false);
        editor->setEnabled(false);
        MainWindowLink::setFront(code);
        Frm_user_bkedit *w = open(QStringLiteral("V1"));
        // Escape is sent to the list, not to the window, so the key must work while the list has
        // the focus. The unloading may finish only in a later event, hence the waiting check.
        QTest::keyClick(w->LView, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_bkedit")));
        QCOMPARE(MainWindowLink::front(), 0);
        QTEST(menu->isEnabled(), "menuEnabled");
        QTEST(editor->isEnabled(), "editorEnabled");
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below belongs here
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestDueDateEdit)
#include "tstdb_duedateedit.moc"
