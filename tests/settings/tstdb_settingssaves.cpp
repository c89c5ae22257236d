// The settings windows save off the screen's thread and never store over
// what another station saved meanwhile: with the station link started and
// the screen's own connection closed, 過夜設定's look-up of another rule for
// the same people count, and the saves of 參數設定, 每月休息日 and 包時提示
// still run (on the link's worker); a setting stored at another station after
// the window read it refuses the save, keeps the other station's value and
// shows it. 預繳設定 saves no package while its categories could not be read.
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
#include "settings/Frm_bk_sethour.h"
#include "settings/Frm_bk_setvip.h"
#include "settings/Frm_mybk.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using ShopRows::count;
using ShopRows::exec;
using ShopRows::lastMessage;
using ShopRows::value;

class TestSettingsSaves : public QObject {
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

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        grantWindowRights();
        exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES ('漫畫類'), ('小說類')"));
        exec(QStringLiteral("UPDATE 店內參數設定 SET viplkbk = 0"));  // as the start of day leaves a new shop's row
        exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 0, 年 = ?, 月 = 5"), {Clock::today().year()});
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
        auto *parameters = WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk"));
        auto *restDays = WindowRegistry::window<Frm_bk_offday>(QStringLiteral("Frm_bk_offday"));
        auto *hours = WindowRegistry::window<Frm_bk_sethour>(QStringLiteral("Frm_bk_sethour"));
        QVERIFY(parameters && restDays && hours);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));

        parameters->Txt[0]->setText(QStringLiteral("二十四小時書坊"));
        QVERIFY(withoutTheScreensConnection([&] { parameters->CMDBut[0]->Click(); }));
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕儲存OK")), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("二十四小時書坊"));
        QCOMPARE(ShopSettings.ShopName, QStringLiteral("二十四小時書坊"));

        restDays->Cday[4]->setChecked(true);
        QVERIFY(withoutTheScreensConnection([&] { restDays->CaBut[1]->Click(); }));
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        QCOMPARE(restDay(5), 1);

        hours->Opta[2]->setChecked(true);
        QVERIFY(withoutTheScreensConnection([&] { emit hours->CMDButa->Click(); }));
        QCOMPARE(lastMessage(), QStringLiteral("計時〔提醒方式〕儲存 OK"));
        QCOMPARE(count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), 2);
        QCOMPARE(ShopSettings.HourAlertMode, 2);
    }

    // Each window read its settings as it opened; another station stores its
    // own before this one saves: refused, the other's kept and shown; saved
    // again on what is shown now, it lands, and once more after that.
    void aSettingStoredElsewhereIsNeverOverwritten()
    {
        auto *parameters = WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk"));
        auto *restDays = WindowRegistry::window<Frm_bk_offday>(QStringLiteral("Frm_bk_offday"));
        auto *hours = WindowRegistry::window<Frm_bk_sethour>(QStringLiteral("Frm_bk_sethour"));
        QVERIFY(parameters && restDays && hours);
        const QString tel = value(QStringLiteral("SELECT 電話 FROM 店內參數設定")).toString();

        exec(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '別家書坊'"));
        parameters->Txt[1]->setText(QStringLiteral("02-2345-6789"));
        parameters->CMDBut[0]->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕未儲存:開啟本視窗後,其他工作站已變更了設定")),
                 qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("別家書坊"));
        QCOMPARE(value(QStringLiteral("SELECT 電話 FROM 店內參數設定")).toString(), tel);
        QCOMPARE(parameters->Txt[0]->text(), QStringLiteral("別家書坊"));
        QCOMPARE(parameters->Txt[1]->text(), tel);
        // A receipt printed meanwhile moves the serial, which is no setting shown.
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTOUTX = COALESCE(PRINTOUTX, 0) + 1"));
        for (const char *typed : {"02-2345-6789", "02-8765-4321"}) {
            parameters->Txt[1]->setText(QString::fromUtf8(typed));
            parameters->CMDBut[0]->Click();
            QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕儲存OK")), qPrintable(lastMessage()));
            QCOMPARE(value(QStringLiteral("SELECT 電話 FROM 店內參數設定")).toString(), QString::fromUtf8(typed));
        }
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("別家書坊"));

        exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 1 WHERE 日 = 5"));
        restDays->Cday[8]->setChecked(true);
        restDays->CaBut[1]->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("{休息日設定}未儲存:開啟本視窗後,其他工作站已變更了休息日")),
                 qPrintable(lastMessage()));
        QCOMPARE(restDay(5), 1);
        QCOMPARE(restDay(9), 0);
        QVERIFY(restDays->Cday[4]->isChecked());
        QVERIFY(!restDays->Cday[8]->isChecked());
        restDays->Cday[8]->setChecked(true);
        restDays->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        restDays->Cday[4]->setChecked(false);
        restDays->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("{休息日設定}已儲存完成!!"));
        QCOMPARE(restDay(5), 0);
        QCOMPARE(restDay(9), 1);

        exec(QStringLiteral("UPDATE 包時提示設定 SET 方式 = 2"));
        hours->Opta[0]->setChecked(true);
        emit hours->CMDButa->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("計時〔提醒方式〕未儲存:開啟本視窗後,其他工作站已變更了提醒方式")),
                 qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), 2);
        QVERIFY(hours->Opta[2]->isChecked());
        for (int mode : {0, 1}) {
            hours->Opta[size_t(mode)]->setChecked(true);
            emit hours->CMDButa->Click();
            QCOMPARE(lastMessage(), QStringLiteral("計時〔提醒方式〕儲存 OK"));
            QCOMPARE(count(QStringLiteral("SELECT 方式 FROM 包時提示設定")), mode);
        }
    }

    // Two stations at once: the other's transaction is open when this one
    // saves, which waits for it and then sees what it stored.
    void twoStationsSavingAtOnce()
    {
        auto *parameters = WindowRegistry::window<Frm_mybk>(QStringLiteral("Frm_mybk"));
        QVERIFY(parameters);
        OtherStation other;
        other.run(QStringLiteral("UPDATE 店內參數設定 SET 店名 = '別家書坊'"), {}, [&] {
            parameters->Txt[1]->setText(QStringLiteral("02-2345-6789"));
            parameters->CMDBut[0]->Click();
        }, 600);
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔店內基本設定〕未儲存:開啟本視窗後,其他工作站已變更了設定")),
                 qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 店名 FROM 店內參數設定")).toString(), QStringLiteral("別家書坊"));
        QCOMPARE(parameters->Txt[0]->text(), QStringLiteral("別家書坊"));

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

QTEST_MAIN(TestSettingsSaves)
#include "tstdb_settingssaves.moc"
