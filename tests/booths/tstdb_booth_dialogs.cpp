// The booth dialogs opened from the counter's tiles: a walk-in party starts a
// package, adds an hour, orders and moves to another booth, and the tiles and
// the order follow; a refused or failed write is shown and leaves the tile as
// it was.
#include "TestShop.h"
#include "ShopRows.h"

#include "booths/Frm_chs_addhours.h"
#include "booths/Frm_chs_addpepo.h"
#include "booths/Frm_chs_close.h"
#include "booths/Frm_chs_shop.h"
#include "booths/Frm_chs_start.h"
#include "booths/Frm_chs_statflag.h"
#include "booths/Frm_chs_tosysid.h"
#include "booths/Frm_chs_translog.h"
#include "booths/Frm_chs_transorder.h"
#include "booths/UserCHSMod.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "controls/UserCHS.h"
#include "ui/FlexGrid.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterPrompts.h"
#include "db/StationLink.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace ShopRows;

namespace {

const QDateTime kNow(QDate(2026, 5, 20), QTime(14, 30, 20));

// Runs `act` on the dialog once the tile has opened it: once it shows, what
// it reads to open read (off the screen's thread, before it shows).
template <class Dialog> void whileOpen(const QString &name, std::function<void(Dialog *)> act)
{
    auto *waiting = new QTimer;
    auto *since = new QElapsedTimer;
    since->start();
    QObject::connect(waiting, &QTimer::timeout, [waiting, since, name, act] {
        auto *d = WindowRegistry::find<Dialog>(name);
        const bool timedOut = since->elapsed() > 10000;
        if ((!d || !d->isVisible()) && !timedOut)
            return;
        waiting->stop();
        waiting->deleteLater();
        delete since;
        QVERIFY2(d && d->isVisible(), qPrintable(name));
        act(d);
        if (d->isVisible())
            d->Cmdend_Click();  // a dialog left open is cancelled
    });
    waiting->start(0);
}

// The chooser among several members: picks the second one listed.
struct PickSecond : QWidget, CounterMemberChooser {
    static inline int asked = 0;
    void chooseMember(const QString &, const QString &, int, std::function<void(int, const QString &)>) override {}
    void chooseAmong(const QString &, const QString &, const QList<Candidate> &members,
                     std::function<void(std::optional<qint64>)> chosen) override
    {
        ++asked;
        chosen(members.at(1).rowId);
    }
};

}  // namespace

class TestBoothDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    std::unique_ptr<QWidget> board;
    UserCHS *tile1 = nullptr, *tile2 = nullptr;

    UserCHS *tile(qint64 serial)
    {
        auto *t = new UserCHS(board.get());
        t->setOsysid(QString::number(serial));
        t->setOid(QStringLiteral("00") + QString::number(serial));
        t->setOtitle(QStringLiteral("一般包廂"));
        t->setOpepo(QStringLiteral("0"));
        t->setOstartflag(QStringLiteral("0"));
        t->setOflag(QStringLiteral("空包廂"));
        t->Timer2_Timer();
        return t;
    }
    QString booth(qint64 serial, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM 包廂設定 WHERE 序號 = ?").arg(QString::fromUtf8(column)), {serial})
            .toString();
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        resetRecords();
        ServerSettings.BoothCount = 3;
        ShopSettings.MealBkTypes = QStringLiteral("飲料,零食");
        Clock::set(kNow);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
        QVERIFY(UserCHSMod::EnsureBoothRows());
        exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '001' WHERE 序號 = 1"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '002' WHERE 序號 = 2"));
        for (const char *day : {"日", "一", "二", "三", "四", "五", "六"})
            for (qint64 b : {1, 2})
                exec(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 計時分鐘, 計時元, 提醒) VALUES (?, ?, '1', 30, 4000, 10)"), {b, QString::fromUtf8(day)});
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 定價) VALUES ('D001', '綠茶', '飲料', 3500)"));
        board = std::make_unique<QWidget>();
        tile1 = tile(1);
        tile2 = tile(2);
        tile2->move(0, 160);
        board->show();
        // The dialogs' postings run on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
    }
    void cleanup()
    {
        StationLink::stop();
        board.reset();
        shop.reset();
        Clock::reset();
        Msg::clearScript();
        WindowRegistry::withdraw(QStringLiteral("Frm_user_rkey"));
    }

    // A new walk-in party: two people, a package; an hour more, two drinks,
    // then the move to booth 2.
    void aPartyStartsAddsAnHourOrdersAndMoves()
    {
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            QCOMPARE(d->GradP1->Caption(), QStringLiteral("#1 編號：001 名稱：一般包廂"));
            QVERIFY(d->Cmdstart->isEnabled());
            d->Opta[1]->click();
            d->CmbPepo->setCurrentIndex(1);
            d->Optb[1]->click();
            QVERIFY(d->Opta[1]->isChecked());
            QVERIFY(d->CmbHour->isEnabled());
            d->CmbHour->setCurrentIndex(1);
            d->Cmdstart->Click();
        });
        tile1->Cmdstart->click();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("使用中"));
        QCOMPARE(tile1->LabPepo->text(), QStringLiteral("2"));
        QCOMPARE(tile1->LabEnd->text(), QStringLiteral("2026-05-20 16:30:20"));
        QCOMPARE(booth(1, "開始"), QStringLiteral("05-20-2026 14:30:20"));
        QCOMPARE(booth(1, "方式"), QStringLiteral("1"));
        tile1->Timer2_Timer();
        QCOMPARE(tile1->LabMode->text(), QStringLiteral("包時"));

        whileOpen<Frm_chs_addhours>(QStringLiteral("Frm_chs_addhours"), [](Frm_chs_addhours *d) {
            QCOMPARE(d->Txtend->text(), QStringLiteral("2026-05-20 16:30:20"));
            QCOMPARE(d->Txtnend->text(), QStringLiteral("2026-05-20 17:30:20"));
            d->Cmdstart->Click();
        });
        tile1->Cmdaddhour->click();
        QCOMPARE(tile1->LabEnd->text(), QStringLiteral("2026-05-20 17:30:20"));
        QCOMPARE(booth(1, "包時"), QStringLiteral("2026-05-20 17:30:20"));

        whileOpen<Frm_chs_shop>(QStringLiteral("Frm_chs_shop"), [](Frm_chs_shop *d) {
            QCOMPARE(d->LabMsg->text(), QStringLiteral("|"));
            d->TxtBar->setText(QStringLiteral("2"));
            d->TxtBar_Enter();
            QCOMPARE(d->LabMsg->text(), QStringLiteral("數量:2"));
            d->TxtBar->setText(QStringLiteral("D001"));
            d->TxtBar_Enter();
            QCOMPARE(d->TxtBar->text(), QString());
            QCOMPARE(d->LabMsg->text(), QStringLiteral("綠茶 2x35 = 70元"));
            QCOMPARE(d->LabCo->text(), QStringLiteral("合計:70元"));
            QCOMPARE(d->LView->topLevelItem(0)->text(5), QStringLiteral("70"));
            d->Cmdstart->Click();
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdshop->click();
        QCOMPARE(count(QStringLiteral("SELECT SUM(數量) FROM 點餐暫存 WHERE 序號 = 1")), 2);

        whileOpen<Frm_chs_tosysid>(QStringLiteral("Frm_chs_tosysid"), [](Frm_chs_tosysid *d) {
            QCOMPARE(d->LView->topLevelItemCount(), 2);  // booths 0 and 2
            d->Cmdstart->Click();
            QCOMPARE(lastMessage(), QStringLiteral("請先選擇要轉至其他包廂的編號!"));
            d->LView_ItemClick(d->LView->topLevelItem(1));
            QCOMPARE(d->Label1->text(), QStringLiteral("轉至包廂編號：002"));
            d->Cmdstart->Click();
        });
        tile1->Cmdconvert->click();
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("空包廂"));
        QCOMPARE(tile1->LabPepo->text(), QStringLiteral("0"));
        QCOMPARE(tile2->LabFlag->text(), QStringLiteral("使用中"));
        QCOMPARE(tile2->LabPepo->text(), QStringLiteral("2"));
        QCOMPARE(tile2->LabStart->text(), QStringLiteral("05-20-2026 14:30:20"));
        QCOMPARE(tile2->LabEnd->text(), QStringLiteral("2026-05-20 17:30:20"));
        Clock::advance(60);
        tile2->Timer2_Timer();
        QCOMPARE(tile2->LabMode->text(), QStringLiteral("包時"));
        QVERIFY(tile2->Timer1->isActive());
        QVERIFY(!tile2->Cmdshop->isHidden());
        QCOMPARE(booth(1, "狀態"), QStringLiteral("0"));
        QCOMPARE(booth(2, "狀態"), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT SUM(數量) FROM 點餐暫存 WHERE 序號 = 2")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 序號 = 1")), 0);

        // The order follows: booth 2's window lists it.
        whileOpen<Frm_chs_shop>(QStringLiteral("Frm_chs_shop"), [](Frm_chs_shop *d) {
            QCOMPARE(d->LView1->topLevelItemCount(), 1);
            QCOMPARE(d->LabMsg->text(), QStringLiteral("已點餐:1項"));
            QCOMPARE(d->LabTransCo->text(), QStringLiteral("合計:70元"));
        });
        tile2->Cmdshop->click();
    }

    // A party's package with two drinks checked out at the tile: the bill as
    // shown, a paid amount that is no number refused, the change, 結帳 frees
    // the tile; then the booth's history lists the bill with its lines and
    // the accounts list it.
    void checkoutHistoryAndAccounts()
    {
        exec(QStringLiteral("UPDATE 包廂計費設定 SET 計時分鐘 = 30, 計時元 = 4000, 會員折扣 = 90, 分內不計費 = 10, "
                            "每包小時 = 2, 小時元 = 15000"));
        StaffSession.StaffName = QStringLiteral("新店員");
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            d->Opta[1]->click();
            d->CmbPepo->setCurrentIndex(1);
            d->Optb[1]->click();
            d->CmbHour->setCurrentIndex(1);
            d->Cmdstart->Click();
        });
        tile1->Cmdstart->click();
        QCOMPARE(booth(1, "狀態"), QStringLiteral("1"));
        QVERIFY(UserCHSMod::AddFoodOrderItem(1, UserCHSMod::ReadBooth(1)->start, {{QStringLiteral("D001"), QStringLiteral("綠茶"), 2, Money::whole(35), 70}}));
        Clock::set(kNow.addSecs(150 * 60));  // half an hour past the deadline

        whileOpen<Frm_chs_close>(QStringLiteral("Frm_chs_close"), [](Frm_chs_close *d) {
            QCOMPARE(d->Txt[3]->text(), QStringLiteral("包時"));
            QCOMPARE(d->Txt[7]->text(), QStringLiteral("05-20-2026 17:00:20"));
            QCOMPARE(d->Txt[8]->text(), QStringLiteral("0天2時30分0秒"));
            QCOMPARE(d->Txt[9]->text(), QStringLiteral("否"));
            QStringList shown;
            for (int i = 0; i < d->LView->topLevelItemCount(); ++i)
                shown << d->LView->topLevelItem(i)->text(0) + QLatin1Char('|') + d->LView->topLevelItem(i)->text(1)
                             + QLatin1Char('|') + d->LView->topLevelItem(i)->text(2);
            QCOMPARE(shown, (QStringList{"1|三:包,日內,1時,150元,2人|300", "2|三:超時,轉計,30分,40元,2人|80",
                                         "3|D001#綠茶 $35 x 2|70", "4|合計|450"}));
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("450"));
            QVERIFY(d->Txtco[1]->hasFocus() || !d->isActiveWindow());
            d->Txtco[1]->setText(QStringLiteral("500"));
            QCOMPARE(d->Txtco[2]->text(), QStringLiteral("50"));
            d->Txtco[1]->setText(QStringLiteral("5OO"));
            d->Cmdclose->Click();
            QCOMPARE(lastMessage(), QStringLiteral("〔實收〕必須是數字"));
            QVERIFY(d->isVisible());
            d->Txtco[1]->setText(QStringLiteral("500"));
            d->Cmdclose->Click();
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdend->click();
        QCOMPARE(booth(1, "狀態"), QStringLiteral("0"));
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("空包廂"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 0);
        QCOMPARE(value(QStringLiteral("SELECT 員工 FROM 包廂消費記錄")).toString(), QStringLiteral("新店員"));

        whileOpen<Frm_chs_translog>(QStringLiteral("Frm_chs_translog"), [this](Frm_chs_translog *d) {
            // Owned by the tile's window, so closing it gives the focus back
            // there and does not raise the main window over the counter.
            QCOMPARE(d->parentWidget(), tile1->window());
            QCOMPARE(d->GradP1->Caption(), QStringLiteral("#1 編號：001 名稱：一般包廂"));
            QCOMPARE(d->HFGrid->Rows(), 2);
            QCOMPARE(d->HFGrid->TextMatrix(1, 4), QStringLiteral("450"));
            QCOMPARE(d->HFGrid->TextMatrix(1, 11), QStringLiteral("包時"));
            QCOMPARE(d->Label1[3]->text(), QStringLiteral("合計 消費筆數：1筆,金額：450元"));
            QCOMPARE(d->LView->topLevelItemCount(), 4);
            QCOMPARE(d->LView->topLevelItem(2)->text(2), QStringLiteral("D001#綠茶 $35 x 2"));
            d->Opta[2]->click();
            d->Txt->setText(QStringLiteral("  "));
            d->Cmdstart->Click();
            QCOMPARE(lastMessage(), QStringLiteral("指定查詢,必須輸入值!"));
            QCOMPARE(d->HFGrid->Rows(), 2);  // the last search stays
        });
        tile1->Cmdtrans->click();

        auto *accounts = new Frm_chs_transorder;
        accounts->Chk->setChecked(false);
        accounts->Cmdstart_Click();
        QCOMPARE(accounts->LView->topLevelItemCount(), 2);
        QCOMPARE(accounts->LView->topLevelItem(0)->text(1), QStringLiteral("新店員"));
        QCOMPARE(accounts->LView->topLevelItem(1)->text(3), QStringLiteral("450"));
        QVERIFY(accounts->RTBox->toPlainText().contains(QStringLiteral("★　包廂合計：380元,商品合計：70元")));
        delete accounts;
    }

    // 實收 typed on the bill as opened; another station adds a person before
    // 結帳: the close is refused naming the booth, the bill is priced again
    // for three, and 找零 is of the new 應收 and the 實收 still typed (a
    // clerk who reads the box hands back what is owed); 結帳 then lands.
    void aBillPricedAgainShowsTheChangeOfTheNewAmount()
    {
        exec(QStringLiteral("UPDATE 包廂計費設定 SET 計時分鐘 = 30, 計時元 = 4000, 會員折扣 = 90, 分內不計費 = 10, "
                            "每包小時 = 2, 小時元 = 15000"));
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            d->Opta[1]->click();
            d->CmbPepo->setCurrentIndex(1);
            d->Optb[1]->click();
            d->CmbHour->setCurrentIndex(1);
            d->Cmdstart->Click();
        });
        tile1->Cmdstart->click();
        QCOMPARE(booth(1, "人數"), QStringLiteral("2"));
        Clock::set(kNow.addSecs(150 * 60));  // half an hour past the deadline: 150 + 40 a person

        whileOpen<Frm_chs_close>(QStringLiteral("Frm_chs_close"), [](Frm_chs_close *d) {
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("380"));
            QTest::keyClicks(d->Txtco[1], QStringLiteral("600"));
            QCOMPARE(d->Txtco[2]->text(), QStringLiteral("220"));
            exec(QStringLiteral("UPDATE 包廂設定 SET 人數 = 人數 + 1 WHERE 序號 = 1"));  // at another station
            d->Cmdclose->Click();
            QCOMPARE(lastMessage(), UserCHSMod::sessionChangedMessage(1));
            QVERIFY(d->isVisible());
            QCOMPARE(d->Txt[4]->text(), QStringLiteral("3"));
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("570"));
            QCOMPARE(d->Txtco[1]->text(), QStringLiteral("600"));
            QCOMPARE(d->Txtco[2]->text(), QStringLiteral("30"));
            d->Cmdclose->Click();
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdend->click();
        QCOMPARE(booth(1, "狀態"), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("SELECT 金額 FROM 包廂消費記錄")), 570);
        QCOMPARE(count(QStringLiteral("SELECT 人數 FROM 包廂消費記錄")), 3);
    }

    // 實收 200 typed on 應收 120; another station adds a person, so 結帳 is
    // refused and the bill priced again to 240: 找零 reads the shortfall, not
    // change to hand out, and 結帳 stays refused until 實收 covers 應收.
    void aBillPricedAgainAboveTheCashTypedIsAShortfall()
    {
        exec(QStringLiteral("UPDATE 包廂計費設定 SET 計時分鐘 = 30, 計時元 = 4000, 每包小時 = 1, 小時元 = 12000"));
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            d->Opta[1]->click();
            d->CmbPepo->setCurrentIndex(0);
            d->Optb[1]->click();
            d->CmbHour->setCurrentIndex(0);
            d->Cmdstart->Click();
        });
        tile1->Cmdstart->click();
        QCOMPARE(booth(1, "人數"), QStringLiteral("1"));
        Clock::set(kNow.addSecs(30 * 60));

        whileOpen<Frm_chs_close>(QStringLiteral("Frm_chs_close"), [](Frm_chs_close *d) {
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("120"));
            QTest::keyClicks(d->Txtco[1], QStringLiteral("200"));
            QCOMPARE(d->Txtco[2]->text(), QStringLiteral("80"));
            exec(QStringLiteral("UPDATE 包廂設定 SET 人數 = 人數 + 1 WHERE 序號 = 1"));  // at another station
            d->Cmdclose->Click();
            QCOMPARE(lastMessage(), UserCHSMod::sessionChangedMessage(1));
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("240"));
            QCOMPARE(d->Txtco[1]->text(), QStringLiteral("200"));
            QCOMPARE(d->Txtco[2]->text(), QStringLiteral("不足 40"));
            d->Cmdclose->Click();
            QCOMPARE(lastMessage(), BoothCheckout::shortfallMessage(240, 200));
            QCOMPARE(lastMessage(), QStringLiteral("實收不足:應收 240 元,實收 200 元,尚差 40 元,無法結帳!"));
            QVERIFY(d->isVisible());
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
            d->Txtco[1]->selectAll();
            QTest::keyClicks(d->Txtco[1], QStringLiteral("250"));
            QCOMPARE(d->Txtco[2]->text(), QStringLiteral("10"));
            d->Cmdclose->Click();
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdend->click();
        QCOMPARE(booth(1, "狀態"), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("SELECT 金額 FROM 包廂消費記錄")), 240);
    }

    // Two members match the key: the chooser picks, the start records that one.
    void severalMembersGoToTheChooser()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話) VALUES ('V001', '王小明', '0911')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 手機) VALUES ('0911', '李大同', '0922')"));
        WindowRegistry::replace(QStringLiteral("Frm_user_rkey"), [] { return static_cast<QWidget *>(new PickSecond); });
        PickSecond::asked = 0;
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            QVERIFY(d->Opta[0]->isChecked());
            QVERIFY(d->Optb[0]->isChecked());
            d->Cmdstart->Click();
            QCOMPARE(lastMessage(), QStringLiteral("當選會員登入,必須先登入!"));
            d->Txt->setText(QStringLiteral("0911"));
            d->Txt_Enter();
            QCOMPARE(PickSecond::asked, 1);
            QCOMPARE(d->MemberLabels[0]->text(), QStringLiteral("卡號：0911"));
            QCOMPARE(d->MemberLabels[1]->text(), QStringLiteral("姓名：李大同"));
            d->Cmdstart->Click();
        });
        tile1->Cmdstart->click();
        QCOMPARE(booth(1, "卡號"), QStringLiteral("0911"));
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("使用中"));
    }

    // Started at another station after the tile was drawn: the dialog closes
    // as cancelled and the tile stays free.
    void aBoothTakenMeanwhileIsNotStarted()
    {
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 卡號 = 'THEIRS' WHERE 序號 = 1"));
            d->Opta[1]->click();
            d->Cmdstart->Click();
            QCOMPARE(lastMessage(), QStringLiteral("目前包廂狀態不是{空包廂},已無法使用!"));
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdstart->click();
        QVERIFY(!tile1->Timer1->isActive());
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("空包廂"));
        QCOMPARE(booth(1, "卡號"), QStringLiteral("THEIRS"));
    }

    void withoutTodaysTariffOnlyCancel()
    {
        exec(QStringLiteral("DELETE FROM 包廂計費設定 WHERE 序號 = 1 AND 星期 = '三'"));
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            QCOMPARE(lastMessage(), QStringLiteral("{包廂設定}中沒有星期三的計費設定!"));
            QVERIFY(!d->Cmdstart->isEnabled());
        });
        tile1->Cmdstart->click();
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("空包廂"));
    }

    // The state dialog leaves a booth in use alone, though its tile still shows it free.
    void stateOfABoothInUseIsNotChanged()
    {
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '3', 備註 = '王先生 19:00' WHERE 序號 = 2"));
        tile2->setOflag(QStringLiteral("預約中"));
        whileOpen<Frm_chs_statflag>(QStringLiteral("Frm_chs_statflag"), [](Frm_chs_statflag *d) {
            QVERIFY(d->Opta[2]->isChecked());
            QVERIFY(d->TxtMsg->isEnabled());
            QCOMPARE(d->TxtMsg->toPlainText(), QStringLiteral("王先生 19:00"));
            d->Opta[1]->click();
            QVERIFY(!d->TxtMsg->isEnabled());
            d->Cmdstart->Click();
        });
        tile2->Cmdstat->click();
        QCOMPARE(tile2->LabFlag->text(), QStringLiteral("清潔中"));
        QCOMPARE(booth(2, "狀態"), QStringLiteral("2"));
        QCOMPARE(booth(2, "備註"), QString());

        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1' WHERE 序號 = 1"));
        whileOpen<Frm_chs_statflag>(QStringLiteral("Frm_chs_statflag"), [](Frm_chs_statflag *d) {
            d->Opta[3]->click();
            d->Cmdstart->Click();
            QCOMPARE(lastMessage(), UserCHSMod::sessionChangedMessage(1));
            QVERIFY(d->isVisible());
        });
        tile1->Cmdstat->click();
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("空包廂"));
        QCOMPARE(booth(1, "狀態"), QStringLiteral("1"));
    }

    void peopleDialogKeepsAtLeastOne()
    {
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 人數 = 3 WHERE 序號 = 1"));
        tile1->setOpepo(QStringLiteral("3"));
        whileOpen<Frm_chs_addpepo>(QStringLiteral("Frm_chs_addpepo"), [](Frm_chs_addpepo *d) {
            QCOMPARE(d->Txt[0]->text(), QStringLiteral("3"));
            QCOMPARE(d->Txt[1]->text(), QStringLiteral("4"));
            d->Opta[1]->click();
            d->CmbPepo->setCurrentIndex(2);
            QCOMPARE(d->Txt[1]->text(), QStringLiteral("0"));
            d->Cmdstart->Click();
            QCOMPARE(lastMessage(), QStringLiteral("已使用包廂人數不得小於1人,請重新調整!"));
            QCOMPARE(Msg::history().last().icon, Msg::Critical);
            d->CmbPepo->setCurrentIndex(1);
            d->Cmdstart->Click();
        });
        tile1->Cmdaddpepo->click();
        QCOMPARE(tile1->LabPepo->text(), QStringLiteral("1"));
        QCOMPARE(booth(1, "人數"), QStringLiteral("1"));
    }

    // A write that fails is shown; the tile does not show a change that did not happen.
    void aFailedWriteIsShownAndTheTileStays()
    {
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 人數 = 3 WHERE 序號 = 1"));
        tile1->setOpepo(QStringLiteral("3"));
        whileOpen<Frm_chs_addpepo>(QStringLiteral("Frm_chs_addpepo"), [](Frm_chs_addpepo *d) {
            // The booth table gone from under the posting, whichever connection writes it.
            exec(QStringLiteral("ALTER TABLE 包廂設定 RENAME TO 包廂設定_gone"));
            d->Cmdstart->Click();
            QVERIFY(d->isVisible());
            exec(QStringLiteral("ALTER TABLE 包廂設定_gone RENAME TO 包廂設定"));
        });
        tile1->Cmdaddpepo->click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("資料寫入失敗:")), qPrintable(lastMessage()));
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
        QCOMPARE(tile1->LabPepo->text(), QStringLiteral("3"));
        QCOMPARE(booth(1, "人數"), QStringLiteral("3"));
    }

    // Every statement of a start, an order and a checkout goes through the
    // station link's worker: with the screen's own connection gone (each
    // dialog's reading done) the booth is started, the drink ordered and the
    // bill closed all the same, and nothing is said.
    // What a dialog reads as it opens (the tariff, the booth, the stored
    // order, the bill) and the member and goods looked up as they are typed
    // or scanned: all read on the station link's worker, none on the screen's
    // own connection, closed here from the first dialog to the last.
    void openingsAndLookUpsReadNothingOnTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話) VALUES ('V001', '王小明', '0911')"));
        const DbConfig config = shopDb().config();
        shopDb().close();
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [](Frm_chs_start *d) {
            QVERIFY(d->Cmdstart->isEnabled());  // today's tariff found
            QVERIFY(d->Optb[1]->isEnabled());
            d->Txt->setText(QStringLiteral("0911"));
            d->Txt_Enter();
            QCOMPARE(d->MemberLabels[1]->text(), QStringLiteral("姓名：王小明"));
            d->Cmdstart->Click();
        });
        tile1->Cmdstart->click();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("使用中"));

        whileOpen<Frm_chs_addpepo>(QStringLiteral("Frm_chs_addpepo"), [](Frm_chs_addpepo *d) {
            QCOMPARE(d->Txt[0]->text(), QStringLiteral("1"));  // the people as stored
        });
        tile1->Cmdaddpepo->click();
        whileOpen<Frm_chs_shop>(QStringLiteral("Frm_chs_shop"), [](Frm_chs_shop *d) {
            d->TxtBar->setText(QStringLiteral("2"));
            d->TxtBar_Enter();
            d->TxtBar->setText(QStringLiteral("D001"));
            d->TxtBar_Enter();
            QCOMPARE(d->LView->topLevelItemCount(), 1);
            QCOMPARE(d->LView->topLevelItem(0)->text(2), QStringLiteral("綠茶"));
            QCOMPARE(d->LabCo->text(), BoothFoodOrder::totalText(70));
            d->Cmdstart->Click();
        });
        tile1->Cmdshop->click();
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        whileOpen<Frm_chs_shop>(QStringLiteral("Frm_chs_shop"), [](Frm_chs_shop *d) {
            QCOMPARE(d->LView1->topLevelItemCount(), 1);  // the stored order
            QCOMPARE(d->LabMsg->text(), QStringLiteral("已點餐:1項"));
        });
        tile1->Cmdshop->click();
        whileOpen<Frm_chs_tosysid>(QStringLiteral("Frm_chs_tosysid"), [](Frm_chs_tosysid *d) {
            QVERIFY(d->LView->topLevelItemCount() >= 1);  // the free booths
        });
        tile1->Cmdconvert->click();

        Clock::set(kNow.addSecs(60 * 60));
        whileOpen<Frm_chs_close>(QStringLiteral("Frm_chs_close"), [](Frm_chs_close *d) {
            QCOMPARE(d->Txt[0]->text(), QStringLiteral("V001"));
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("150"));  // an hour at 40 per half hour, two drinks at 35
            d->Cmdclose->Click();
        });
        tile1->Cmdend->click();
        // The booth's past bills (the day's, the first one's lines) and the
        // accounts window's booths and staff list, and its report.
        whileOpen<Frm_chs_translog>(QStringLiteral("Frm_chs_translog"), [](Frm_chs_translog *d) {
            QCOMPARE(d->HFGrid->Rows(), 2);
            QCOMPARE(d->HFGrid->TextMatrix(1, 4), QStringLiteral("150"));
            QCOMPARE(d->LView->topLevelItemCount(), 3);  // the booth's charge, the drinks, the total
            d->Cmdstart->Click();                        // 確定查詢 again
            QCOMPARE(d->HFGrid->Rows(), 2);
            d->LView->clear();
            d->HFGrid_Pointed(1);  // the bill clicked: its lines
            QCOMPARE(d->LView->topLevelItemCount(), 3);
        });
        tile1->Cmdtrans->click();
        auto *accounts = new Frm_chs_transorder;
        QCOMPARE(accounts->LView->headerItem()->text(4), QStringLiteral("001"));  // the booths' columns
        accounts->Chk->setChecked(false);
        accounts->Cmdstart_Click();
        QCOMPARE(accounts->LView->topLevelItemCount(), 2);
        delete accounts;
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(booth(1, "狀態"), QStringLiteral("0"));
    }

    void postingsRunNoStatementOnTheScreensThread()
    {
        const DbConfig config = shopDb().config();
        // The screen's connection closed for the posting alone; true when it opened again.
        const auto withoutTheScreensConnection = [config](const std::function<void()> &post) {
            shopDb().close();
            post();
            QString error;
            return shopDb().open(config, &error);
        };
        bool reopened[3] = {false, false, false};
        whileOpen<Frm_chs_start>(QStringLiteral("Frm_chs_start"), [&](Frm_chs_start *d) {
            d->Opta[1]->click();
            reopened[0] = withoutTheScreensConnection([d] { d->Cmdstart->Click(); });
        });
        tile1->Cmdstart->click();
        QVERIFY(reopened[0]);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("使用中"));
        QCOMPARE(booth(1, "狀態"), QStringLiteral("1"));
        QCOMPARE(booth(1, "開始"), QStringLiteral("05-20-2026 14:30:20"));

        whileOpen<Frm_chs_shop>(QStringLiteral("Frm_chs_shop"), [&](Frm_chs_shop *d) {
            d->TxtBar->setText(QStringLiteral("D001"));
            d->TxtBar_Enter();
            reopened[1] = withoutTheScreensConnection([d] { d->Cmdstart->Click(); });
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdshop->click();
        QVERIFY(reopened[1]);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT SUM(數量) FROM 點餐暫存 WHERE 序號 = 1")), 1);

        Clock::set(kNow.addSecs(60 * 60));
        whileOpen<Frm_chs_close>(QStringLiteral("Frm_chs_close"), [&](Frm_chs_close *d) {
            QCOMPARE(d->Txtco[0]->text(), QStringLiteral("115"));  // an hour at 40 per half hour, a drink at 35
            reopened[2] = withoutTheScreensConnection([d] { d->Cmdclose->Click(); });
            QVERIFY(!d->isVisible());
        });
        tile1->Cmdend->click();
        QVERIFY(reopened[2]);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(tile1->LabFlag->text(), QStringLiteral("空包廂"));
        QCOMPARE(booth(1, "狀態"), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("SELECT 金額 FROM 包廂消費記錄 WHERE 序號 = 1")), 115);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐記錄")), 1);
    }
};

QTEST_MAIN(TestBoothDialogs)
#include "tstdb_booth_dialogs.moc"
