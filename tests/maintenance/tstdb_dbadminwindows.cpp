// The database maintenance windows driven through their buttons: 資料庫管理
// with its counts, emptying and forced returns, the history purge it opens,
// and the developer's three tools.
#include "ShopRows.h"
#include "TestShop.h"
#include "XlsxFixture.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/MemberSignIn.h"
#include "desk/MemberBookLists.h"
#include "io/Shell.h"
#include "maintenance/Frm_db_admin.h"
#include "maintenance/Frm_db_bklogclear.h"
#include "maintenance/Frm_systs_a.h"
#include "maintenance/Frm_systs_b.h"
#include "maintenance/QueryResultModel.h"
#include "maintenance/QueryTool.h"
#include "maintenance/Frm_systs_c.h"
#include "ui/WindowRegistry.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// Signs in a table account holding just the given rights. The session is cleared first, so rights
// from an earlier call do not add up: staffWith({}) after init really leaves none. A right is held
// when its place in U is -1, and each number must be a valid index of U.
void staffWith(const QList<int> &rights)
{
    StaffSession.clear();
    StaffSession.account = StaffSessionRecord::Account::Table;
    StaffSession.StaffName = QStringLiteral("店長");
    for (int n : rights)
        StaffSession.U[size_t(n)] = -1;
}

// Gives the same reply to every message from now on, until another script is set. The messages are
// still recorded, so a test can check what was asked after the answer was given.
void answer(Msg::Answer a)
{
    Msg::setScript([a](const Msg::Shown &) { return int(a); });
}

// Finds a row by place, counted from 1. For the table list this equals the entry number as long as
// the rows stand in entry order; for the purge list it is only the position. A number outside the
// list gives null.
QTreeWidgetItem *row(QTreeWidget *list, int number)
{
    return list->topLevelItem(number - 1);
}
}  // namespace

class TestDbAdminWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::history().clear();
        // With no script set a confirmation goes through: memberForcedReturnLeavesNoneOpen never
        // calls answer() and still gets its books returned. Tests that need a No have to set it.
        Msg::setScript(nullptr);
        Clock::set(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        // Right 17 is what lets 資料庫管理 read and act; withoutTheRightNothingIsRead takes it away
        // again.
        staffWith({17});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別) VALUES ('C001', '王小明', '零租')"));
        // The starting state that the tests count on: one member with two open live lines, both
        // due on 2024-03-05, and one open history line, so three books out in all.
        for (const char *code : {"A1", "A2"})
            exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 國際書碼, 租況, 限還日期) VALUES ('2024-03-01', 'C001', ?, '已租', '2024-03-05')"),
                 {QString::fromUtf8(code)});
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (日期, 卡號, 國際書碼, 租況, 限還日期) VALUES ('2024-02-01', 'C001', 'H1', '已租', '2024-02-05')"));
    }
    void cleanup()
    {
        // The windows are unloaded while their shop still exists, and the shop goes last, so no
        // window outlives the database it was working on. This also catches windows left open by a
        // test that stopped early.
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        Msg::clearScript();
        Shell::clearScript();
        Clock::reset();
        shop.reset();
    }

    void adminListsAndEmpties()
    {
        // Dropped before the window is fetched, because the window fills its counts when it opens.
        exec(QStringLiteral("DROP TABLE 櫃位"));
        auto *w = WindowRegistry::window<Frm_db_admin>(QStringLiteral("Frm_db_admin"));
        QVERIFY(w->LblRight->isHidden());
        QCOMPARE(w->LView->topLevelItemCount(), 47);
        QCOMPARE(w->Label1->text(), QStringLiteral("資料表計：47 個"));
        QCOMPARE(row(w->LView, 3)->text(2), QStringLiteral("2"));
        QCOMPARE(row(w->LView, 30)->text(2), QStringLiteral("--"));  // the table the database lacks
        // Entry 45 is the open part of the history, so it finds H1.
        QCOMPARE(row(w->LView, 45)->text(2), QStringLiteral("1"));
        // The date box starts from the fixed Clock, not from the day the test is run.
        QCOMPARE(w->DTPa->date(), QDate(2024, 3, 20));
        QCOMPARE(w->Txtmark->text(), QStringLiteral("請輸入原因"));

        // A click on a row only shows its name and number in the two boxes; it does not choose it.
        // The emptying goes by the check marks, which is why the next press still finds nothing
        // chosen.
        w->LView_ItemClick(row(w->LView, 32));
        QCOMPARE(w->dbTxt->text(), QStringLiteral("租書記錄-已租"));
        QCOMPARE(w->PtrTxt->text(), QStringLiteral("32"));

        // Nothing ticked: the notice, nothing asked.
        w->CMDButt[1]->click();
        QCOMPARE(lastMessage(), QStringLiteral("尚未勾選資料表,無需進行〔記錄歸零〕動作"));
        // Ticked: a question naming each table and its count; No empties nothing.
        row(w->LView, 5)->setCheckState(0, Qt::Checked);
        row(w->LView, 32)->setCheckState(0, Qt::Checked);
        answer(Msg::AnsNo);
        Msg::history().clear();
        w->CMDButt[1]->click();
        // Exactly one message: the question was asked, and after the No no report follows.
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(lastMessage().contains(QStringLiteral("5. 客戶資料 : 1 筆")));
        QVERIFY(lastMessage().contains(QStringLiteral("32. 租書記錄-已租 : 2 筆")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱")), 2);
        answer(Msg::AnsYes);
        w->CMDButt[1]->click();
        // Entry 32 takes open lines only, but A1 and A2 are both open, so the table ends up empty.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 客戶資料 WHERE 卡號 = 'C001'")), 0);
        // After the emptying the list is read again: entry 3 covers the same table as 32 and shows
        // the new count, the marks are gone and the number box is back at 0.
        QCOMPARE(row(w->LView, 3)->text(2), QStringLiteral("0"));
        QCOMPARE(row(w->LView, 5)->checkState(0), Qt::Unchecked);
        QCOMPARE(w->PtrTxt->text(), QStringLiteral("0"));

        // Argument 0 ticks the whole list and 1 clears it; the last and the first row are looked
        // at as samples.
        w->Cmdall_Click(0);
        QCOMPARE(row(w->LView, 47)->checkState(0), Qt::Checked);
        w->Cmdall_Click(1);
        QCOMPARE(row(w->LView, 1)->checkState(0), Qt::Unchecked);

        // Esc closes it from any box, without a question.
        Msg::history().clear();
        QTest::keyClick(w->Txtv[1], Qt::Key_Escape);
        // The unloading may need a turn of the event loop, so the check waits for it. The pointer
        // w must not be used after this.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_db_admin")));
        QVERIFY(Msg::history().isEmpty());
    }

    // Done when: a member's books forced back, and neither the counter's
    // sign-in nor the desk's list of books out shows one, the history's
    // line included.
    void memberForcedReturnLeavesNoneOpen()
    {
        // Both readers see A1, A2 and H1 before the return. Starting from 3 in each gives the
        // zeros at the end their meaning.
        QCOMPARE(MemberBookLists::load(MemberBookLists::Rented, QStringLiteral("C001"), Clock::today()).rows.size(), 3);
        QCOMPARE(MemberSignIn::rentalContext(QStringLiteral("C001"), false, 0, 0, Clock::today()).lines.size(), 3);
        auto *w = WindowRegistry::window<Frm_db_admin>(QStringLiteral("Frm_db_admin"));
        // The window has to say that the forced return does not put the books back into stock.
        QVERIFY(w->LblNotice->text().contains(QStringLiteral("不回存庫存")));
        // Both boxes are still empty, so the return is refused before any question. The next press
        // has card and reason, but the card has no member.
        w->Command1->click();
        QCOMPARE(lastMessage(), QStringLiteral("必須輸入卡號和原因!!"));
        w->Txtv[0]->setText(QStringLiteral("C009"));
        w->Txtv[1]->setText(QStringLiteral("遺失"));
        w->Command1->click();
        QCOMPARE(lastMessage(), QStringLiteral("系統未找到卡號:C009 , 請輸入正確!!"));
        w->Txtv[0]->setText(QStringLiteral("C001"));
        Msg::history().clear();
        w->Command1->click();
        // One question, then one report. The history was cleared just before, so the places 0 and
        // 1 are certain.
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("執行指定會員-還書作業"));
        // The question repeats the member's summary, the reason and the name of the person signed
        // in, so the wrong card can be noticed before anything is written.
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("確定要將卡號:C001  姓名:王小明 已租書全部歸還!\r\n歸還原因：遺失\r\n執行人：店長"));
        QCOMPARE(Msg::history().at(1).text,
                 QStringLiteral("系統執行完成{卡號:C001  姓名:王小明 已租書全部歸還!}\r\n共歸還 3 本"));
        QCOMPARE(MemberBookLists::load(MemberBookLists::Rented, QStringLiteral("C001"), Clock::today()).rows.size(), 0);
        QCOMPARE(MemberSignIn::rentalContext(QStringLiteral("C001"), false, 0, 0, Clock::today()).lines.size(), 0);
    }

    void overdueAndUndatedReturns()
    {
        // A third open line, without a due date: the overdue return has to pass it by and the
        // undated return has to find it.
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 國際書碼, 租況) VALUES ('2024-03-01', 'C001', 'U1', '已租')"));
        auto *w = WindowRegistry::window<Frm_db_admin>(QStringLiteral("Frm_db_admin"));
        // The chosen day equals the due date of A1 and A2, so the count of 2 shows that the day
        // itself is included.
        w->DTPa->setDate(QDate(2024, 3, 5));
        // Argument 0 only counts and shows the number; argument 1 carries out the return.
        w->CaBut_Click(0);
        QCOMPARE(w->Label3[1]->text(), QStringLiteral("逾期書數計：2本"));
        w->Txtmark->setText(QStringLiteral("''"));
        w->CaBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("執行{逾期書籍歸還｝,請務必輸入原因!!"));
        // The text the box opens with is passed on like any other: it appears as the reason in the
        // question below.
        w->Txtmark->setText(QStringLiteral("請輸入原因"));
        Msg::history().clear();
        w->CaBut_Click(1);
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("確定執行在：2024-03-05　以前逾期的書籍歸還？\r\n歸還原因：請輸入原因\r\n執行人：店長"));
        QCOMPARE(Msg::history().at(1).text, QStringLiteral("系統執行完成{逾期書籍在〔2024-03-05〕以前的書籍}\r\n共歸還 2 本"));
        // Three open lines less the two returned leave U1.
        QCOMPARE(row(w->LView, 32)->text(2), QStringLiteral("1"));  // the list was counted again
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = 'U1'")).toString(), QStringLiteral("已租"));

        // A No leaves U1 as it was; only the second press, answered Yes, writes the note and
        // closes the line.
        answer(Msg::AnsNo);
        w->Command2->click();
        QCOMPARE(value(QStringLiteral("SELECT 租況 FROM 外租內閱 WHERE 國際書碼 = 'U1'")).toString(), QStringLiteral("已租"));
        answer(Msg::AnsYes);
        w->Command2->click();
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 外租內閱 WHERE 國際書碼 = 'U1'")).toString(),
                 QStringLiteral("執行人：店長-沒有限還日期的書"));
        QCOMPARE(lastMessage(), QStringLiteral("系統執行完成{沒有限還日期的書~全部做歸還動作}\r\n共歸還 1 本"));
    }

    void withoutTheRightNothingIsRead()
    {
        // The rights are changed before the window is fetched, since it decides on opening what to
        // show. The window still opens, with the notice visible, an empty list and the return
        // button off, while CMDButt[0] stays usable.
        staffWith({});
        auto *w = WindowRegistry::window<Frm_db_admin>(QStringLiteral("Frm_db_admin"));
        QVERIFY(!w->LblRight->isHidden());
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(w->CMDButt[0]->isEnabled());
    }

    void purgeWindowFromAdmin()
    {
        // Two lines of 2022, one of 2023 and one without a date make three groups and a total of
        // 4. The history line from init is still open and is not counted.
        exec(QStringLiteral("INSERT INTO 外租內閱歷史 (日期, 國際書碼, 租況) VALUES ('2022-05-01', 'Y1', '已還'), "
                            "('2022-06-01', 'Y2', '已還'), ('2023-01-01', 'Y3', '已還'), (NULL, 'N1', '已還')"));
        auto *admin = WindowRegistry::window<Frm_db_admin>(QStringLiteral("Frm_db_admin"));
        admin->show();
        admin->Command3->click();
        // The administration window is disabled while the purge window is up, and has to be
        // enabled again once that one is gone.
        QVERIFY(!admin->isEnabled());
        // find only looks among the loaded windows, so the check below shows that the button
        // itself opened it.
        auto *w = WindowRegistry::find<Frm_db_bklogclear>(QStringLiteral("Frm_db_bklogclear"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->LView->topLevelItemCount(), 3);
        // The undated group comes first, with an empty year; 2022 is therefore row 2.
        QCOMPARE(row(w->LView, 1)->text(1), QString());
        QCOMPARE(row(w->LView, 2)->text(1), QStringLiteral("2022"));
        QCOMPARE(row(w->LView, 2)->text(2), QStringLiteral("2"));
        QCOMPARE(w->Labcount->text(), QStringLiteral("合計歷史已還租書記錄共:4筆"));

        w->CMDButt[0]->click();
        QCOMPARE(lastMessage(), QStringLiteral("尚未勾選{年份歷史已還租書記錄}項目,無需進行〔清除〕動作"));
        row(w->LView, 1)->setCheckState(0, Qt::Checked);
        row(w->LView, 2)->setCheckState(0, Qt::Checked);
        answer(Msg::AnsNo);
        w->CMDButt[0]->click();
        // Two groups ticked, 1 undated line and 2 of 2022, make the 3 in the question. After the
        // No the marks are kept, so the next press can go on with the same choice.
        QCOMPARE(lastMessage(), QStringLiteral("確定執行清除動作 ?\r\n勾選項:2\r\n總筆數:3\r\n"));
        QCOMPARE(row(w->LView, 1)->checkState(0), Qt::Checked);
        answer(Msg::AnsYes);
        w->CMDButt[0]->click();
        QCOMPARE(lastMessage(), QStringLiteral("系統已完成清除勾選項{年份歷史已還租書記錄}"));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->Labcount->text(), QStringLiteral("合計歷史已還租書記錄共:1筆"));
        // The open line from init survives: the purge takes only returned lines.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱歷史 WHERE 租況 = '已租'")), 1);

        QTest::keyClick(w->LView, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_db_bklogclear")));
        QVERIFY(admin->isEnabled());
    }

    void conversionWindow()
    {
        // Only the account kind is replaced; the name and the right set in init stay in the
        // session.
        StaffSession.account = StaffSessionRecord::Account::Developer;
        // Amounts and points are stored as hundredths: 30000 is a deposit of 300 and 12000 is 120
        // points, the figure the list shows below.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金) VALUES ('P1', 'p', '點數', 30000)"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('P1', 12000)"));
        auto *w = WindowRegistry::window<Frm_systs_a>(QStringLiteral("Frm_systs_a"));
        // With the member list shown, job 1 refuses.
        w->Cmdrada->click();
        w->Cmdchk_Click(0);
        w->Cmdstart->click();
        QCOMPARE(lastMessage(), QStringLiteral("請先讀取點數會員,或並無點數會員"));
        // Reading the point members replaces the member list, and job 1 is then chosen again
        // before the start.
        w->Cmdread->click();
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("120"));
        w->Cmdchk_Click(0);
        answer(Msg::AnsYes);
        w->Cmdstart->click();
        // Two entries for the one member: first the points written to the deposit, then the member
        // removed from 點數會員.
        QCOMPARE(w->TxtMsg->toPlainText(),
                 QStringLiteral("1.卡號：P1 點數：120 , 寫入〔押金〕\n卡號：P1 已從｛點數會員｝中刪除"));
        // 300 deposit and 120 points give 420; the points are added to the deposit and do not
        // replace it.
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'P1'")), 420);
        QCOMPARE(w->LView->topLevelItemCount(), 0);
    }

    void queryWindow()
    {
        StaffSession.account = StaffSessionRecord::Account::Developer;
        auto *w = WindowRegistry::window<Frm_systs_b>(QStringLiteral("Frm_systs_b"));
        w->TxtSQL->setPlainText(QStringLiteral("select 卡號, 姓名 from 客戶資料 where 卡號 = 'C001'"));
        w->CmdGo[1]->click();
        // The log grows from run to run: the delete further down adds its line below this one.
        // CmdGo[1] runs the text and CmdGo[0] clears it.
        QCOMPARE(w->TxtMsg->toPlainText(), QStringLiteral("執行取得:1 筆\n"));
        QCOMPARE(w->DGrid->model()->rowCount(), 1);
        // Not a single SELECT: asked first, naming it; No runs nothing.
        w->TxtSQL->setPlainText(QStringLiteral("delete from 外租內閱"));
        answer(Msg::AnsNo);
        w->CmdGo[1]->click();
        QVERIFY(lastMessage().contains(QStringLiteral("delete from 外租內閱")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM 外租內閱")), 2);
        answer(Msg::AnsYes);
        w->CmdGo[1]->click();
        // Only two entries: the delete answered with No has left no trace in the log.
        QCOMPARE(w->TxtMsg->toPlainText(), QStringLiteral("執行取得:1 筆\n執行完成:異動 2 筆\n"));
        QCOMPARE(w->DGrid->model()->rowCount(), 1);  // the grid keeps the last result
        w->CmdGo[0]->click();
        QCOMPARE(w->TxtMsg->toPlainText(), QString());
        QCOMPARE(w->TxtSQL->toPlainText(), QString());

        // Closed from its title bar it is unloaded: opened again it starts empty.
        w->TxtSQL->setPlainText(QStringLiteral("select 1"));
        w->close();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_systs_b")));
        // Fetched again because the old pointer belonged to the window just unloaded. An empty
        // text and no model show that this is a new window and not the old one shown again.
        w = WindowRegistry::window<Frm_systs_b>(QStringLiteral("Frm_systs_b"));
        QCOMPARE(w->TxtSQL->toPlainText(), QString());
        QVERIFY(!w->DGrid->model());
    }

    // A wide result (a thousand rows of a hundred columns of 3,000
    // characters) is shown as the run kept it: no item is made per cell, and
    // the columns are sized from the first rows' short pieces, never by
    // laying out every cell (which held the screen's thread for 20 s).
    void queryWindowShowsAWideResultWithoutReadingEveryCell()
    {
        StaffSession.account = StaffSessionRecord::Account::Developer;
        const bool pg = shopDb().backend() == Backend::PostgreSQL;
        // Each backend builds its long text in its own way. With n = 7, repeat gives 1500 times
        // "7x", so 3,000 characters; the printf form gives "7" followed by 3,000 times x.
        const QString value = pg ? QStringLiteral("repeat(CAST(n AS VARCHAR(8)) || 'x', 1500)")
                                 : QStringLiteral("printf('%d%.3000c', n, 'x')");
        QStringList columns;
        // All hundred columns show the same value under different names, so their widths can be
        // expected to be equal.
        for (int c = 1; c <= 100; ++c)
            columns << QStringLiteral("v AS c%1").arg(c);
        // The recursive part counts n from 1 to 1000 and so makes the rows without any table. Both
        // markers are filled in a single arg call, so percent signs in the inserted printf text
        // are not taken for markers.
        const QString sql = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1000), "
                                           "w AS (SELECT n, %1 AS v FROM r) SELECT %2 FROM w ORDER BY n")
                                .arg(value, columns.join(QStringLiteral(", ")));
        auto *w = WindowRegistry::window<Frm_systs_b>(QStringLiteral("Frm_systs_b"));
        w->TxtSQL->setPlainText(sql);
        w->CmdGo[1]->click();
        QVERIFY2(w->TxtMsg->toPlainText().startsWith(QueryTool::countEntry(1000)), qPrintable(w->TxtMsg->toPlainText()));
        auto *model = qobject_cast<QueryResultModel *>(w->DGrid->model());
        QVERIFY(model);
        QCOMPARE(model->columnCount(), 100);
        // The model must hold more rows than are used for sizing, or the limit checked next would
        // hold even if every row were read.
        QVERIFY(model->rowCount() > QueryResultModel::kSizedRows);
        // The sizing asked for the first rows' texts alone.
        QVERIFY2(model->textsAsked() <= qint64(100) * QueryResultModel::kSizedRows, qPrintable(QString::number(model->textsAsked())));
        const int widest = w->DGrid->columnWidth(0);
        // The column is narrower than 200 letters x although its texts have thousands of
        // characters, so the width comes from a short piece.
        QVERIFY(widest > 0 && widest < w->DGrid->fontMetrics().horizontalAdvance(QString(200, QLatin1Char('x'))));
        QCOMPARE(w->DGrid->columnWidth(99), widest);
        // A cell shows what a cell may, cut with "…"; the last row is there.
        const QString last = model->index(model->rowCount() - 1, 99).data().toString();
        // The extra character is the "…" put after the allowed length.
        QCOMPARE(last.size(), QueryTool::kCellCharacters + 1);
        QVERIFY(last.endsWith(QStringLiteral("…")));
        // A narrow result after it is sized to its own texts.
        w->TxtSQL->setPlainText(QStringLiteral("select 'a' AS x"));
        w->CmdGo[1]->click();
        QCOMPARE(w->DGrid->model()->rowCount(), 1);
        // The width is worked out anew for each result; otherwise the single letter would keep the
        // wide column of the run before.
        QVERIFY(w->DGrid->columnWidth(0) < widest);
    }

    void writeBackWindow()
    {
        StaffSession.account = StaffSessionRecord::Account::Developer;
        // The book starts with 書況 0, so the 4 at the end can only come from the write-back.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 書況) VALUES ('B1', 'a', 0)"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lost.xlsx"));
        // A heading, one code the shop has and one it lacks. The heading is not counted as a row:
        // the report speaks of 2 rows, of which 1 was not found.
        QVERIFY(XlsxFixture::write(path, {{QStringLiteral("書碼")}, {QStringLiteral("B1")}, {QStringLiteral("B9")}}));
        auto *w = WindowRegistry::window<Frm_systs_c>(QStringLiteral("Frm_systs_c"));
        // The chooser is answered by script. The first one hands back no path, and the press has
        // to end without any message; the second one gives the workbook.
        Shell::setScript([](const QString &) { return QString(); });
        w->Command1->click();
        QVERIFY(Msg::history().isEmpty());
        Shell::setScript([path](const QString &) { return path; });
        w->Command1->click();
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("1"));
        // An unknown code does not stop the run: B1 is written, and B9 is only counted in the
        // report.
        QCOMPARE(lastMessage(), QStringLiteral("系統已成功回寫 〔1〕 筆書籍資料的書況(遺失)\r\n工作表共 2 筆,其中 1 筆書碼找不到書籍"));
        QCOMPARE(value(QStringLiteral("SELECT 書況 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toInt(), 4);
    }
};

// These tests build real widgets, so they need the full application object and not the one without
// a GUI.
QTEST_MAIN(TestDbAdminWindows)
#include "tstdb_dbadminwindows.moc"
