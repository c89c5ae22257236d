// The settings windows read their lists and save off the screen's thread:
// with the station link started and the screen's own connection closed, each
// window opens with nothing said and shows what the server holds; a line
// picked, a rule gone meanwhile and the list read again after a change are
// read there too. The shop parameters and the rest days likewise. 過夜設定's
// look-up of another rule for the same people count, and the saves of
// 參數設定, 每月休息日 and 包時提示, run there as well; a setting stored at
// another station after the window read it refuses the save, keeps the
// other station's value and shows it. 預繳設定 saves no package while its
// categories could not be read. 進階編輯: its list streamed in pieces on a
// job's connection (a stop keeps the rows that came, the screen's timers tick
// while a long table comes), its picks, word lists, saves and deletes on the
// station link's worker.
#include "OtherStation.h"
#include "TestShop.h"
#include "ShopRows.h"
#include "WindowRights.h"

#include "booths/Frm_chs_dayover.h"
#include "booths/OvernightTariffs.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "settings/Frm_bk_offday.h"
#include "settings/Frm_fastedit.h"
#include "settings/Frm_bk_sethour.h"
#include "settings/Frm_bk_setvip.h"
#include "settings/Frm_mybk.h"
#include "settings/RuleEditorWindow.h"
#include "controls/GradPanel.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using ShopRows::exec;
using ShopRows::count;
using ShopRows::lastMessage;
using ShopRows::value;

namespace {

// Every cell of the list, lines by "/", cells by "|" (for the failure's words).
QString cellsOf(const QTreeWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('/'));
}

bool listHolds(const QTreeWidget *list, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int c = 1; c < list->columnCount(); ++c)
            if (list->topLevelItem(i)->text(c) == text)
                return true;
    return false;
}

// 進階編輯 opened by a login with its right and those of add, save and delete.
Frm_fastedit *openFastEdit()
{
    for (int right : {25, 26, 27, 43})
        StaffSession.U[size_t(right)] = -1;
    return WindowRegistry::window<Frm_fastedit>(QStringLiteral("Frm_fastedit"));
}

void pickRow(Frm_fastedit *w, int position)
{
    w->HFGrid->setCurrentIndex(w->HFGrid->model()->index(position - 1, 0));
    w->HFGrid_MouseUp();
}

QString listCell(Frm_fastedit *w, int position)
{
    return w->HFGrid->model()->index(position - 1, 1).data().toString();
}

// n rows of 櫃位 "A000001".., in one statement on either backend.
void addShelves(int n)
{
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO 櫃位 (櫃位) SELECT 'A' || substr(CAST(1000000 + i AS TEXT), 2) FROM n")
             .arg(n));
}

}  // namespace

class TestSettingsReads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    DbConfig config;

    // The screen's connection closed for act alone; true when it opened again.
    bool withoutTheScreensConnection(const std::function<void()> &act)
    {
        shopDb().close();
        act();
        QString error;
        return shopDb().open(config, &error);
    }

    qint64 restDay(int day)
    {
        return count(QStringLiteral("SELECT 啟動 FROM 休息日 WHERE 日 = ?"), {day});
    }
    struct SettingsWindows {
        Frm_mybk *parameters = nullptr;
        Frm_bk_offday *restDays = nullptr;
        Frm_bk_sethour *hours = nullptr;
    };
    // 參數設定, 每月休息日 and 包時設定 opened on settings whose saves pass
    // their checks: the shop's row as the start of day leaves it, the rest
    // days of a month offered.
    SettingsWindows openSaveableSettings()
    {
        exec(QStringLiteral("UPDATE 店內參數設定 SET viplkbk = 0"));
        exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 0, 年 = ?, 月 = 5"), {Clock::today().year()});
        return {WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk")),
                WindowRegistry::window<Frm_bk_offday>(QStringLiteral("Frm_bk_offday")),
                WindowRegistry::window<Frm_bk_sethour>(QStringLiteral("Frm_bk_sethour"))};
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('漫畫類'), ('小說類')"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
        config = shopDb().config();
        // As in the program: the station link runs once the station's connection is open.
        StationLink::start(config);
    }
    void cleanup()
    {
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        StationLink::stop();
        shop.reset();
    }

    void ruleAndPriceListsReadOffTheScreensThread_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("row");  // columns, then values
        QTest::addColumn<QString>("shown");
        QTest::newRow("租費設定") << "Frm_bk_setco" << "租書設定" << "(會員類別, 書籍類別, 外租) VALUES ('零租', '小說類', 700)"
                              << "小說類";
        QTest::newRow("天數設定") << "Frm_bk_sethome" << "還書設定" << "(會員類別, 書籍類別, 書數N1, 限天) VALUES ('點數', '小說類', 1, 3)"
                              << "小說類";
        QTest::newRow("累加設定") << "Frm_bk_addday" << "累加設定" << "(會員類別, 書籍類別, 書數) VALUES ('包月', '小說類', 2)"
                              << "小說類";
        QTest::newRow("優惠日設定") << "Frm_user_fdayset" << "優惠日設定"
                               << "(對象, 類別, 新書, 舊書, 執行) VALUES (7, '小說類', 1, 1, 0)" << "小說類";
        QTest::newRow("回饋設定") << "Frm_feedbackset" << "回饋優惠" << "(啟動, 類別, 條件, n1) VALUES (1, '小說類', 5, 2)"
                              << "小說類";
        QTest::newRow("租滿額折扣") << "Frm_amtover_set" << "租滿額折扣"
                               << "(滿金額, 點數折扣, 零租折扣) VALUES (1234, 95, 90)" << "1234";
        QTest::newRow("預繳設定") << "Frm_bk_setvip" << "點數設定" << "(元, 點) VALUES (50000, 777)" << "777";
        QTest::newRow("包月設定") << "Frm_bk_setmon" << "包月設定" << "(元, 月) VALUES (30000, 11)" << "11";
        QTest::newRow("折數設定") << "Frm_bk_setdisc" << "折數設定" << "(元, 折數, 月份) VALUES (30000, 77, 9)" << "77";
        QTest::newRow("包時設定") << "Frm_bk_sethour" << "包時收費設定" << "(時, 元) VALUES (13, 20000)" << "13";
        QTest::newRow("計時設定") << "Frm_bk_setmin" << "計時收費設定" << "(項目, 分, 元) VALUES ('其他', 4500, 1000)"
                              << "45";
        // Over the same frame, in other folders.
        QTest::newRow("過夜設定") << "Frm_chs_dayover" << "包廂過夜設定" << "(人數) VALUES (7)" << "7";
        QTest::newRow("方案設定") << "Frm_user_vippjtset" << "會員方案" << "(方案, 會費, 模式, 月數) VALUES (0, 4321, 1, 0)"
                              << "4321";
        QTest::newRow("促銷設定") << "Frm_user_sales" << "折扣設定" << "(項目, 滿分, 折扣) VALUES ('計時', 30, 88)" << "88";
    }
    void ruleAndPriceListsReadOffTheScreensThread()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, row);
        QFETCH(QString, shown);
        exec(QStringLiteral("INSERT INTO %1 %2").arg(table, row));

        RuleEditorWindow *w = nullptr;
        QVERIFY(withoutTheScreensConnection(
            [&] { w = qobject_cast<RuleEditorWindow *>(WindowRegistry::window(window)); }));
        QVERIFY(w);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QVERIFY2(listHolds(w->LView, shown), qPrintable(cellsOf(w->LView)));
        QCOMPARE(w->LView->topLevelItemCount(), 1);

        // A line picked reads its rule there too.
        QTreeWidgetItem *line = w->LView->topLevelItem(0);
        QVERIFY(withoutTheScreensConnection([&] { w->LView->setCurrentItem(line); }));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QVERIFY(w->Bar->hasPick());

        // Deleted at another station: the pick says the rule is gone (not
        // that nothing could be read), and the list read again has none.
        exec(QStringLiteral("DELETE FROM %1").arg(table));
        QVERIFY(withoutTheScreensConnection([&] { w->LView_ItemClick(line); }));
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(!lastMessage().contains(QStringLiteral("無法讀取")), qPrintable(lastMessage()));
        QCOMPARE(w->LView->topLevelItemCount(), 0);

        // Added at another station: the list read after a change shows it.
        exec(QStringLiteral("INSERT INTO %1 %2").arg(table, row));
        Msg::history().clear();
        QVERIFY(withoutTheScreensConnection([&] { w->LoadRuleList(); }));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QVERIFY2(listHolds(w->LView, shown), qPrintable(cellsOf(w->LView)));
    }

    // A read that fails is said as a failed read and picks nothing: 修改 cannot write the boxes
    // of the rule shown before over the line clicked.
    void aPickNotReadIsNoPick()
    {
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (30000, 3), (50000, 6)"));
        auto *w = qobject_cast<RuleEditorWindow *>(WindowRegistry::window(QStringLiteral("Frm_bk_setmon")));
        QVERIFY(w);
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        w->LView->setCurrentItem(w->LView->topLevelItem(0));
        QVERIFY(w->Bar->hasPick());
        StationLink::stop();  // the reads on the screen's own connection, closed
        Msg::history().clear();
        QVERIFY(withoutTheScreensConnection([&] { w->LView->setCurrentItem(w->LView->topLevelItem(1)); }));
        QCOMPARE(Msg::history().size(), 1);  // not told the rule is gone
        QVERIFY2(lastMessage().startsWith(QStringLiteral("設定資料無法讀取:")), qPrintable(lastMessage()));
        QVERIFY(!w->Bar->hasPick());
        QVERIFY(!w->LView->currentItem());
    }

    // The shop parameters or the rest days not read: said, and their save
    // off, so the boxes as the window opened them cannot be stored over them.
    void settingsNotReadCannotBeStored()
    {
        exec(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '二十四小時書坊'"));
        exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 1, 年 = 2026, 月 = 5 WHERE 日 = 17"));
        StationLink::stop();  // the reads on the screen's own connection, closed
        Frm_mybk *parameters = nullptr;
        QVERIFY(withoutTheScreensConnection(
            [&] { parameters = WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk")); }));
        QVERIFY(parameters);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("設定資料無法讀取:")), qPrintable(lastMessage()));
        Frm_bk_offday *restDays = nullptr;
        QVERIFY(withoutTheScreensConnection(
            [&] { restDays = WindowRegistry::window<Frm_bk_offday>(QStringLiteral("Frm_bk_offday")); }));
        QVERIFY(restDays);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("休息日無法讀取:")), qPrintable(lastMessage()));
        QVERIFY(!parameters->CMDBut[0]->isEnabled());
        QVERIFY(parameters->CMDBut[1]->isEnabled());
        QVERIFY(!restDays->CaBut[1]->isEnabled());
        const qsizetype told = Msg::history().size();
        parameters->CMDBut[0]->Click();
        restDays->CaBut[1]->Click();
        QCOMPARE(Msg::history().size(), told);  // no save tried, none told
        QCOMPARE(ShopRows::value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("二十四小時書坊"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 休息日 WHERE 啟動 = 1")), 1);
    }

    void shopParametersAndRestDaysReadOffTheScreensThread()
    {
        exec(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '二十四小時書坊'"));
        exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 1 WHERE 日 = 17"));
        Frm_mybk *parameters = nullptr;
        Frm_bk_offday *restDays = nullptr;
        QVERIFY(withoutTheScreensConnection([&] {
            parameters = WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk"));
            restDays = WindowRegistry::window<Frm_bk_offday>(QStringLiteral("Frm_bk_offday"));
        }));
        QVERIFY(parameters && restDays);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(parameters->Txt[0]->text(), QStringLiteral("二十四小時書坊"));
        QCOMPARE(parameters->List1->count(), 2);  // the categories
        QVERIFY(restDays->Cday[16]->isChecked());
        QVERIFY(!restDays->Cday[15]->isChecked());
    }

    // 進階編輯 with the screen's connection closed: the list, a row picked, a
    // word list, a save, an add and a delete all go on without it.
    void fastEditWorksOffTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 櫃位 (櫃位) VALUES ('A1'), ('B2')"));
        Frm_fastedit *w = nullptr;
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        QVERIFY(withoutTheScreensConnection([&] {
            w = openFastEdit();
            QVERIFY(w);
            w->CBut_Click(6);
        }));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:櫃位   筆數:2"));
        QCOMPARE(listCell(w, 2), QStringLiteral("B2"));

        QVERIFY(withoutTheScreensConnection([&] { pickRow(w, 2); }));
        QCOMPARE(w->FGrid->TextMatrix(1, 1), QStringLiteral("B2"));
        QVERIFY(withoutTheScreensConnection([&] { w->ListSel->setCurrentRow(2); }));  // 03.櫃位
        QCOMPARE(w->ListHelp->count(), 2);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));

        w->FGrid->setTextMatrix(1, 1, QStringLiteral("C3"));
        QVERIFY(withoutTheScreensConnection([&] { w->CMDBut_Click(2); }));  // 儲存
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 櫃位 WHERE 櫃位 = 'C3'")), 1);
        QCOMPARE(listCell(w, 2), QStringLiteral("C3"));

        w->FGrid->setTextMatrix(1, 1, QStringLiteral("D4"));
        QVERIFY(withoutTheScreensConnection([&] { w->CMDBut_Click(1); }));  // 新增
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:櫃位   筆數:3"));

        QVERIFY(withoutTheScreensConnection([&] {
            pickRow(w, 1);
            w->CMDBut_Click(3);  // 刪除, asked and answered 是
        }));
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("確定要刪除〔櫃位〕第 1 筆資料:A1")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 櫃位 WHERE 櫃位 = 'A1'")), 0);
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:櫃位   筆數:2"));
    }

    // A list of several columns: each cell in its column, an empty one kept.
    void aStreamedListKeepsEachCellInItsColumn()
    {
        exec(QStringLiteral("INSERT INTO 外租內閱 (日期, 卡號, 書名) VALUES ('2026-01-02', NULL, '航海王 第1集')"));
        auto *w = openFastEdit();
        QVERIFY(w);
        w->CBut_Click(21);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        const QAbstractItemModel *m = w->HFGrid->model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->columnCount(), 4);
        QVERIFY(m->index(0, 1).data().toString().startsWith(QStringLiteral("2026-01-02")));
        QCOMPARE(m->index(0, 2).data().toString(), QString());
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("航海王 第1集"));
    }

    // 停止 in the middle of a long list: the rows that came stay listed, by
    // their own row ids, and the caption says the list is not whole.
    void aStoppedListKeepsTheRowsThatCame()
    {
        addShelves(60000);
        auto *w = openFastEdit();
        QVERIFY(w);
        bool stopped = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (stopped || w->HFGrid->model()->rowCount() < TableEditor::kFirstRows)
                return;
            if (auto *box = w->findChild<QDialog *>(JobProgress::kObjectName))
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->text() == JobProgress::kStopCaption) {
                        b->click();
                        stopped = true;
                    }
        });
        watch.start();
        w->CBut_Click(6);
        watch.stop();
        QVERIFY(stopped);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        const int listed = w->HFGrid->model()->rowCount();
        QVERIFY2(listed >= TableEditor::kFirstRows && listed < 60000, qPrintable(QString::number(listed)));
        QCOMPARE(w->GradPanel2->Caption(),
                 QStringLiteral("編輯指標:櫃位   筆數:%1   (讀取已停止,未列完)").arg(listed));
        QCOMPARE(listCell(w, listed), QStringLiteral("A%1").arg(listed, 6, 10, QLatin1Char('0')));
        pickRow(w, listed);
        QCOMPARE(w->FGrid->TextMatrix(1, 1), listCell(w, listed));
        QCOMPARE(w->editor().rowId(),
                 ShopRows::value(QStringLiteral("SELECT rid FROM 櫃位 WHERE 櫃位 = ?"), {listCell(w, listed)}).toLongLong());
    }

    // The window unloaded while its list comes (a logout): the read stops
    // and the window goes once the job has ended, nothing of it touched
    // after (the close box and Alt+F4 are the X screen's test).
    void anUnloadDuringTheReadStopsIt()
    {
        constexpr int kRows = 300000;
        addShelves(kRows);
        QPointer<Frm_fastedit> w = openFastEdit();
        QVERIFY(w);
        w->show();
        bool left = false;
        int listedAtLeave = 0;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (left || !w || w->HFGrid->model()->rowCount() < TableEditor::kFirstRows)
                return;
            left = true;
            listedAtLeave = w->HFGrid->model()->rowCount();
            WindowRegistry::unload(QStringLiteral("Frm_fastedit"));
        });
        watch.start();
        w->CBut_Click(6);
        watch.stop();
        QVERIFY(left);
        if (listedAtLeave >= kRows)
            QSKIP("the whole list came before the window was left: nothing to stop");
        QVERIFY(w);  // it goes once the read has ended, not under it
        QVERIFY2(w->HFGrid->model()->rowCount() < kRows, qPrintable(w->GradPanel2->Caption()));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_fastedit")));
        QTRY_VERIFY(!w);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
    }

    // A table long enough that its read takes over half a second: the
    // screen's timers keep ticking, and rows are listed before the read ends.
    void aLongListComesWhileTheScreenPaints()
    {
        constexpr int kRows = 400000;
        addShelves(kRows);
        auto *w = openFastEdit();
        QVERIFY(w);
        w->show();
        QElapsedTimer clock;
        qint64 last = 0, longestGap = 0, firstListed = -1;
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestGap = qMax(longestGap, now - last);
            last = now;
            if (firstListed < 0 && w->HFGrid->model()->rowCount() > 0)
                firstListed = now;
        });
        clock.start();
        tick.start();
        w->CBut_Click(6);
        tick.stop();
        const qint64 took = clock.elapsed();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w->GradPanel2->Caption(), QStringLiteral("編輯指標:櫃位   筆數:%1").arg(kRows));
        QCOMPARE(listCell(w, kRows), QStringLiteral("A%1").arg(kRows));
        // The last position shows whole, though the first rows set the widths.
        QVERIFY(w->HFGrid->columnWidth(0) > w->HFGrid->fontMetrics().horizontalAdvance(QString::number(kRows)));
        if (took < 500)
            QSKIP("the read was over within half a second: nothing to watch");
        QVERIFY2(firstListed >= 0 && firstListed < took / 2,
                 qPrintable(QStringLiteral("first rows at %1 ms of %2").arg(firstListed).arg(took)));
        QVERIFY2(longestGap < 400, qPrintable(QStringLiteral("the screen stood %1 ms of %2").arg(longestGap).arg(took)));
    }

    // The look-up of another rule for the people count runs with the save:
    // on the screen's closed connection it found nothing, and a second rule
    // for 7 people landed.
    void theClashLookUpRunsWithTheSave()
    {
        exec(QStringLiteral("INSERT INTO 包廂過夜設定 (人數, 小時, 費用, 強制, 時間, 提醒) VALUES (7, 8, 50000, 0, '23:00:00', 0)"));
        auto *w = WindowRegistry::window<Frm_chs_dayover>(QStringLiteral("Frm_chs_dayover"));
        QVERIFY(w);
        const QStringList boxes{"7", "10", "600", "22:00", "15"};
        for (int i = 0; i < 5; ++i)
            w->Txt[size_t(i)]->setText(boxes.at(i));
        Msg::history().clear();
        QVERIFY(withoutTheScreensConnection([&] { w->CaBut_Click(1); }));
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("人數 7 已有過夜設定(編號 1),同一人數只能有一筆過夜設定!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂過夜設定")), 1);
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("10"));  // the boxes keep what was typed

        // Another count lands, the look-up and the save in one run.
        w->Txt[0]->setText(QStringLiteral("8"));
        Msg::history().clear();
        QVERIFY(withoutTheScreensConnection([&] { w->CaBut_Click(1); }));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂過夜設定 WHERE 人數 = 8")), 1);
    }

    void savesRunOffTheScreensThread()
    {
        const SettingsWindows w = openSaveableSettings();
        QVERIFY(w.parameters && w.restDays && w.hours);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));

        w.parameters->Txt[0]->setText(QStringLiteral("二十四小時書坊"));
        QVERIFY(withoutTheScreensConnection([&] { w.parameters->CMDBut[0]->Click(); }));
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕儲存OK")), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("二十四小時書坊"));
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("二十四小時書坊"));

        w.restDays->Cday[4]->setChecked(true);
        QVERIFY(withoutTheScreensConnection([&] { w.restDays->CaBut[1]->Click(); }));
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        QCOMPARE(restDay(5), 1);

        w.hours->Opta[2]->setChecked(true);
        QVERIFY(withoutTheScreensConnection([&] { emit w.hours->CMDButa->Click(); }));
        QCOMPARE(lastMessage(), QStringLiteral("計時〔提醒方式〕儲存 OK"));
        QCOMPARE(count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), 2);
        QCOMPARE(ShopSettings.HourAlertMode, 2);
    }

    // Each window read its settings as it opened; another station stores its
    // own before this one saves: refused, the other's kept and shown; saved
    // again on what is shown now, it lands, and once more after that.
    void aSettingStoredElsewhereIsNeverOverwritten()
    {
        const SettingsWindows w = openSaveableSettings();
        QVERIFY(w.parameters && w.restDays && w.hours);
        const QString tel = value(QStringLiteral("SELECT 電話 FROM 店內參數設定")).toString();

        exec(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '別家書坊'"));
        w.parameters->Txt[1]->setText(QStringLiteral("02-2345-6789"));
        w.parameters->CMDBut[0]->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕未儲存:開啟本視窗後,其他工作站已變更了設定")),
                 qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("別家書坊"));
        QCOMPARE(value(QStringLiteral("SELECT 電話 FROM 店內參數設定")).toString(), tel);
        QCOMPARE(w.parameters->Txt[0]->text(), QStringLiteral("別家書坊"));
        QCOMPARE(w.parameters->Txt[1]->text(), tel);
        // A receipt printed meanwhile moves the serial, which is no setting shown.
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTOUTX = COALESCE(PRINTOUTX, 0) + 1"));
        for (const char *typed : {"02-2345-6789", "02-8765-4321"}) {
            w.parameters->Txt[1]->setText(QString::fromUtf8(typed));
            w.parameters->CMDBut[0]->Click();
            QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕儲存OK")), qPrintable(lastMessage()));
            QCOMPARE(value(QStringLiteral("SELECT 電話 FROM 店內參數設定")).toString(), QString::fromUtf8(typed));
        }
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("別家書坊"));

        exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 1 WHERE 日 = 5"));
        w.restDays->Cday[8]->setChecked(true);
        w.restDays->CaBut[1]->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("{休息日設定}未儲存:開啟本視窗後,其他工作站已變更了休息日")),
                 qPrintable(lastMessage()));
        QCOMPARE(restDay(5), 1);
        QCOMPARE(restDay(9), 0);
        QVERIFY(w.restDays->Cday[4]->isChecked());
        QVERIFY(!w.restDays->Cday[8]->isChecked());
        w.restDays->Cday[8]->setChecked(true);
        w.restDays->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        w.restDays->Cday[4]->setChecked(false);
        w.restDays->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        QCOMPARE(restDay(5), 0);
        QCOMPARE(restDay(9), 1);

        exec(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2"));
        w.hours->Opta[0]->setChecked(true);
        emit w.hours->CMDButa->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("計時〔提醒方式〕未儲存:開啟本視窗後,其他工作站已變更了提醒方式")),
                 qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), 2);
        QVERIFY(w.hours->Opta[2]->isChecked());
        for (int mode : {0, 1}) {
            w.hours->Opta[size_t(mode)]->setChecked(true);
            emit w.hours->CMDButa->Click();
            QCOMPARE(lastMessage(), QStringLiteral("計時〔提醒方式〕儲存 OK"));
            QCOMPARE(count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), mode);
        }
    }

    // Two stations at once: the other's transaction is open when this one
    // saves, which waits for it and then sees what it stored.
    void twoStationsSavingAtOnce()
    {
        const SettingsWindows w = openSaveableSettings();
        QVERIFY(w.parameters);
        OtherStation other;
        other.run(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '別家書坊'"), {}, [&] {
            w.parameters->Txt[1]->setText(QStringLiteral("02-2345-6789"));
            w.parameters->CMDBut[0]->Click();
        }, 600);
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕未儲存:開啟本視窗後,其他工作站已變更了設定")),
                 qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("別家書坊"));
        QCOMPARE(w.parameters->Txt[0]->text(), QStringLiteral("別家書坊"));

        // Both add the overnight rule for 7 people: one lands.
        auto *overnight = WindowRegistry::window<Frm_chs_dayover>(QStringLiteral("Frm_chs_dayover"));
        QVERIFY(overnight);
        const QStringList boxes{"7", "10", "600", "22:00", "15"};
        RuleControls typed{{QStringLiteral("Chk"), QStringLiteral("0")}};
        for (int i = 0; i < 5; ++i) {
            overnight->Txt[size_t(i)]->setText(boxes.at(i));
            typed.insert(QStringLiteral("Txt(%1)").arg(i), boxes.at(i));
        }
        Msg::history().clear();
        const PostingResult theirs = other.post(
            [&] {
                if (PostingResult r = OvernightTariffs::clash(typed, -1); !r)
                    return r;
                return RuleTables::save(OvernightTariffs::table(), -1,
                                        RuleControlMap::columnTexts(OvernightTariffs::editor().map, typed));
            },
            [&] { overnight->CaBut_Click(1); });
        QVERIFY2(theirs.done(), qPrintable(theirs.message));
        QCOMPARE(lastMessage(), QStringLiteral("人數 7 已有過夜設定(編號 1),同一人數只能有一筆過夜設定!!"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂過夜設定 WHERE 人數 = 7")), 1);
    }

    // The categories not read: said as the window opens, and no package is
    // saved with an empty category limit and free category.
    void aPackageWaitsForItsCategories()
    {
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點) VALUES (50000, 600)"));
        exec(QStringLiteral("DROP TABLE 類別"));
        auto *w = WindowRegistry::window<Frm_bk_setvip>(QStringLiteral("Frm_bk_setvip"));
        QVERIFY(w);
        QCOMPARE(w->LView->topLevelItemCount(), 1);  // the packages were read
        QVERIFY2(lastMessage().startsWith(QStringLiteral("書類資料無法讀取:")), qPrintable(lastMessage()));
        Msg::history().clear();
        w->CMDBut_Click(0);  // 新增
        w->Txt[0]->setText(QStringLiteral("1000"));
        w->Txt[1]->setText(QStringLiteral("1200"));
        w->CMDBut_Click(4);  // 儲存
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("書類資料未能讀取")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數設定")), 1);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("1000"));
    }
};

QTEST_MAIN(TestSettingsReads)
#include "tstdb_settingsreads.moc"
