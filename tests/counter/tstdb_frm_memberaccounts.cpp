// The member account windows driven through their buttons and keys, with a
// stand-in counter: what each posts, the exact messages, what the counter's
// panel is told (only through its interface), and whom closing enables.
#include "TestShop.h"
#include "MainWindowStandIn.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterButtons.h"
#include "counter/CounterReturns.h"
#include "counter/Frm_user_Hco.h"
#include "counter/Frm_user_Hobj.h"
#include "counter/Frm_user_rkey.h"
#include "counter/Frm_user_HobjGo.h"
#include "counter/Frm_user_vipco.h"
#include "members/Frm_user_vipedit.h"
#include "members/Frm_vipcoedit.h"
#include "db/StationLink.h"
#include "members/MemberRecords.h"
#include "ui/CounterMemberPanel.h"
#include "ui/FlexGrid.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0));

// This station's counter as the windows see it: the card it shows, the
// return it is taking, and what it was told.
class CounterStandIn : public QWidget, public CounterMemberPanel {
public:
    static inline QString card;
    static inline std::optional<CounterReturnFees> fees;
    static inline QStringList told;
    QString signedInCard() const override { return card; }
    // The member's key fields as the counter last showed them: the card alone here.
    QString memberKey(int field) const override { return field == 1 ? keyCard : QString(); }
    static inline QString keyCard;
    void showBalances(const MemberBalances &b) override
    {
        QStringList parts{b.card};
        if (b.debt)
            parts << QStringLiteral("debt=") + b.debt->text();
        if (b.points)
            parts << QStringLiteral("points=") + b.points->text();
        if (b.pledge)
            parts << QStringLiteral("pledge=") + *b.pledge;
        if (b.deposit)
            parts << QStringLiteral("deposit=") + b.deposit->text();
        told << parts.join(QLatin1Char(' '));
    }
    std::optional<CounterReturnFees> returnFees() const override { return fees; }
    void setReturnFees(Money f) override { told << QStringLiteral("fees=") + f.text(); }
};

void member(const QString &card, const QString &cls, qint64 debt, qint64 deposit, const QString &pledge,
            const QString &name = QStringLiteral("王大"))
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 租欠金額, 押金, 抵押, 電話) VALUES (?, ?, ?, ?, ?, ?, '0912')"),
         {card, name, cls, debt, deposit, pledge});
}

QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &m : Msg::history())
        out << m.text;
    return out;
}

template <class W> W *open(const QString &name)
{
    auto *w = WindowRegistry::window<W>(name);
    Msg::history().clear();
    return w;
}

// The windows unload once the event that closed them has finished.
bool unloaded(const QString &name)
{
    for (int i = 0; i < 5 && WindowRegistry::isLoaded(name); ++i)
        QCoreApplication::processEvents();
    return !WindowRegistry::isLoaded(name);
}

// Picks card in the duplicate chooser when it is up and waits for it to go;
// false when no chooser was up or it stayed.
bool pickInChooser(const QString &card)
{
    auto *c = WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey"));
    if (!c || !c->isVisible())
        return false;
    for (int i = 0; i < c->LView->topLevelItemCount(); ++i) {
        c->LView->setCurrentItem(c->LView->topLevelItem(i));
        if (c->Txt[4]->text() == card)
            break;
    }
    QTest::keyClick(c->LView, Qt::Key_Return);
    return QTest::qWaitFor([] { return !WindowRegistry::isLoaded(QStringLiteral("Frm_user_rkey")); });
}
}  // namespace

class TestFrmMemberAccounts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
    }
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsOk); });
        Msg::history().clear();
        CounterStandIn::card = QStringLiteral("V1");
        CounterStandIn::fees.reset();
        CounterStandIn::told.clear();
        CounterStandIn::keyCard.clear();
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        member(QStringLiteral("V1"), QStringLiteral("零租"), 15000, 10000, QStringLiteral("手錶"));
        member(QStringLiteral("V2"), QStringLiteral("點數"), 0, 0, QStringLiteral("無"), QStringLiteral("林二"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V2', 10000)"));
        exec(QStringLiteral("INSERT INTO 抵押物品 (抵押物品) VALUES ('身分證'), ('手錶')"));
        // The windows post on the station link's worker, off the screen's
        // thread, as in the program.
        StationLink::start(shopDb().config());
    }
    void cleanup()
    {
        StationLink::stop();
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        for (const char *name : {"Frm_user_vipco", "Frm_user_Hco", "Frm_user_Hobj", "Frm_user_HobjGo", "Frm_vipcoedit",
                                 "Frm_user_vipedit", "Frm_user_bk"})
            WindowRegistry::unload(QString::fromLatin1(name));
        QCoreApplication::processEvents();
        shop.reset();
        Clock::reset();
        Msg::clearScript();
    }

    void theFeeCutAsksThenTellsTheCounter()
    {
        CounterStandIn::fees = CounterReturnFees{QStringLiteral("點數"), QStringLiteral("V2"), Money::whole(30)};
        CounterStandIn::card = QStringLiteral("V2");
        auto *w = open<Frm_user_vipco>(QStringLiteral("Frm_user_vipco"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("點數"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V2"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("30"));
        QVERIFY(w->Txt[3]->text().isEmpty());
        w->Txt[3]->setText(QStringLiteral("40"));
        w->CBut_Click(0);
        QCOMPARE(messages(), QStringList{QStringLiteral("調整逾期金不可大於[原逾期金]或小於0")});
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
        // No to the question: nothing written, the window stays.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->Txt[3]->setText(QStringLiteral("10"));
        w->CBut_Click(0);
        QCOMPARE(messages().last(), QStringLiteral("確定要調整本次逾期金為 10 ?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數異動記錄")), 0);
        QVERIFY(w->isVisible() || !w->isHidden() || WindowRegistry::isLoaded(QStringLiteral("Frm_user_vipco")));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CBut_Click(0);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = 'V2'")), 120);
        QCOMPARE(CounterStandIn::told, (QStringList{QStringLiteral("V2 points=120"), QStringLiteral("fees=10")}));
        QVERIFY(unloaded(QStringLiteral("Frm_user_vipco")));
    }

    void aFeeCutWithoutAReturnSavesNothing()
    {
        auto *w = open<Frm_user_vipco>(QStringLiteral("Frm_user_vipco"));
        QVERIFY(!w->CBut[0]->isEnabled());
        w->Form_KeyPress(27);
        QVERIFY(unloaded(QStringLiteral("Frm_user_vipco")));
    }

    void theRepaymentLooksUpPaysAndTellsTheCounter()
    {
        auto *w = open<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        QCOMPARE(MainWindowLink::front(), 3);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("卡號"));
        // F12: the key of the member signed in at the counter.
        CounterStandIn::keyCard = QStringLiteral("V1");
        w->Form_KeyDown(Qt::Key_F12);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("V1"));
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("150"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("150"));
        w->Txt[5]->setText(QStringLiteral("1,000"));
        w->PayArrears();
        QCOMPARE(messages(), QStringList{QStringLiteral("清付金額必須是數字!!")});
        w->Txt[5]->setText(QStringLiteral("30"));
        w->PayArrears();
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")), 120);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠還金 WHERE 原欠 = 15000 AND 清還 = 3000")), 1);
        QCOMPARE(CounterStandIn::told, QStringList{QStringLiteral("V1 debt=120")});
        QVERIFY(unloaded(QStringLiteral("Frm_user_Hco")));
        QCOMPARE(MainWindowLink::front(), 0);
    }

    void theLookUpRefusesTypedFieldsAndSaysNotFound()
    {
        auto *w = open<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        w->setBoxText(0, QStringLiteral("X9"));
        w->Form_KeyPress(13);
        QCOMPARE(messages(), QStringList{QStringLiteral("在〔客戶資料〕中 [無卡號：X9〕")});
        QVERIFY(w->Txt[1]->text().isEmpty());
        // No member shown: every amount is above the arrears, read as 0.
        w->Txt[5]->setText(QStringLiteral("5"));
        w->PayArrears();
        QCOMPARE(messages().last(), QStringLiteral("錯誤：清付金額〔大過〕原欠金額"));
        // Text typed into the field chooser is no field.
        w->Cmba->setEditText(QStringLiteral("地址"));
        w->Form_KeyPress(13);
        QCOMPARE(messages().last(), QStringLiteral("條件選項請勿輸入其它文字"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠還金")), 0);
    }

    // A phone two members share: the operator chooses, never the first row.
    void aSharedKeyGoesToTheChooser()
    {
        auto *w = open<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        w->Cmba->setCurrentText(QStringLiteral("電話"));
        w->setBoxText(0, QStringLiteral("0912"));
        w->Form_KeyPress(13);
        auto *c = WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey"));
        QVERIFY(c && c->isVisible());
        QCOMPARE(c->LView->topLevelItemCount(), 2);
        QVERIFY(w->Txt[1]->text().isEmpty());
        QVERIFY(pickInChooser(QStringLiteral("V2")));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("V2"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("林二"));
    }

    // Each window's look-up reads on the station link's worker, off the
    // screen's thread: with the screen's own connection gone the repayment
    // finds its member by card, the deposit return the member picked among
    // two sharing a phone, the deposit window the card handed in, and nothing
    // is said.
    void theLookUpsRunNoStatementOnTheScreensThread()
    {
        auto *hco = open<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        auto *hobj = open<Frm_user_Hobj>(QStringLiteral("Frm_user_Hobj"));
        auto *go = open<Frm_user_HobjGo>(QStringLiteral("Frm_user_HobjGo"));
        const DbConfig config = shopDb().config();
        shopDb().close();
        hco->setBoxText(0, QStringLiteral("V1"));
        hco->Form_KeyPress(13);
        hobj->Cmba->setCurrentText(QStringLiteral("電話"));
        hobj->setBoxText(0, QStringLiteral("0912"));
        hobj->Form_KeyPress(13);
        const bool chosen = pickInChooser(QStringLiteral("V2"));
        go->setBoxText(0, QStringLiteral("V1"));
        const QStringList said = messages();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(hco->Txt[3]->text(), QStringLiteral("王大"));
        QCOMPARE(hco->Txt[4]->text(), QStringLiteral("150"));
        QVERIFY(chosen);
        QCOMPARE(hobj->Txt[1]->text(), QStringLiteral("V2"));
        QCOMPARE(hobj->Txt[3]->text(), QStringLiteral("林二"));
        QCOMPARE(go->Txt[2]->text(), QStringLiteral("王大"));
        QCOMPARE(go->Txt[4]->text(), QStringLiteral("100"));
    }

    // The deposit windows list the pledge words as they are made without a
    // statement on the screen's thread: opened with the screen's own
    // connection closed, each shows the words the server holds, in order,
    // and nothing is said; a list that cannot be read is told, critical.
    void thePledgeListIsReadOffTheScreensThread_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("deposit return") << "Frm_user_Hobj";
        QTest::newRow("deposit") << "Frm_user_HobjGo";
    }
    void thePledgeListIsReadOffTheScreensThread()
    {
        QFETCH(QString, window);
        const auto listOf = [&] {
            QWidget *w = WindowRegistry::window(window);
            if (auto *back = qobject_cast<Frm_user_Hobj *>(w))
                return back->List1;
            auto *take = qobject_cast<Frm_user_HobjGo *>(w);
            return take ? take->List1 : nullptr;
        };
        const DbConfig config = shopDb().config();
        shopDb().close();
        QListWidget *list = listOf();
        QVERIFY(list);
        QTRY_COMPARE(list->count(), 2);
        const QStringList said = messages();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        QStringList words{list->item(0)->text(), list->item(1)->text()};
        words.sort();
        QCOMPARE(words, (QStringList{QStringLiteral("手錶"), QStringLiteral("身分證")}));
        WindowRegistry::unload(window);
        QCoreApplication::processEvents();

        exec(QStringLiteral("ALTER TABLE 抵押物品 RENAME TO 抵押物品舊"));
        Msg::history().clear();
        list = listOf();
        QVERIFY(list);
        QTRY_VERIFY(!Msg::history().isEmpty());
        exec(QStringLiteral("ALTER TABLE 抵押物品舊 RENAME TO 抵押物品"));
        QVERIFY2(messages().first().startsWith(QStringLiteral("無法讀取抵押物品!!\n")), qPrintable(messages().first()));
        QCOMPARE(Msg::history().first().icon, Msg::Critical);
        QCOMPARE(list->count(), 0);
    }

    // A look-up or a posting the database failed is told with the critical
    // icon; a member not on file stays a plain notice.
    void aFailureIsToldWithTheCriticalIcon()
    {
        auto *hco = open<Frm_user_Hco>(QStringLiteral("Frm_user_Hco"));
        hco->setBoxText(0, QStringLiteral("X9"));
        hco->Form_KeyPress(13);
        QCOMPARE(Msg::history().last().icon, Msg::NoIcon);
        hco->setBoxText(0, QStringLiteral("V1"));
        hco->Form_KeyPress(13);
        exec(QStringLiteral("DROP TABLE 租欠還金"));
        hco->Txt[5]->setText(QStringLiteral("30"));
        hco->PayArrears();
        QVERIFY2(messages().last().startsWith(QStringLiteral("還金失敗!!\n")), qPrintable(messages().last()));
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")), 150);
        exec(QStringLiteral("DROP TABLE 客戶資料"));
        hco->Form_KeyPress(13);
        QVERIFY2(messages().last().startsWith(QStringLiteral("查詢會員失敗：")), qPrintable(messages().last()));
        QCOMPARE(Msg::history().last().icon, Msg::Critical);
    }

    void theDepositReturnClearsTheObjectAndRefundsPart()
    {
        auto *w = open<Frm_user_Hobj>(QStringLiteral("Frm_user_Hobj"));
        QCOMPARE(MainWindowLink::front(), 7);
        QTRY_COMPARE(w->List1->count(), 2);
        w->takeMemberKey(QStringLiteral("V1"));  // the day member desk's bring-in
        w->Form_KeyPress(13);
        QCOMPARE(w->Txt[4]->text(), QStringLiteral("手錶"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[6]->text(), QStringLiteral("100"));
        w->CaBut_Click();
        QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料 WHERE 卡號 = 'V1'")).toString(), QStringLiteral("無"));
        QCOMPARE(CounterStandIn::told, QStringList{QStringLiteral("V1 pledge=無")});
        w->Txt[5]->setText(QStringLiteral("120"));
        w->SaveReturn();
        QCOMPARE(messages(), QStringList{QStringLiteral("錯誤：退押金　大於　原押金 (或) 退押金　小於　0")});
        w->Txt[5]->setText(QStringLiteral("40"));
        w->SaveReturn();
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V1'")), 60);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退押金記錄 WHERE 原押金 = 10000 AND 退押金 = 4000")), 1);
        QCOMPARE(CounterStandIn::told.last(), QStringLiteral("V1 pledge=無 deposit=60"));
        QVERIFY(unloaded(QStringLiteral("Frm_user_Hobj")));
    }

    // The window showed a deposit of 100; another station gives back 80
    // (its transaction open) while this one gives back 50: refused as the
    // member changed at another counter, not as a typing error, nothing
    // written; the window shows the 20 left, and 20 given back lands.
    void theDepositReturnReadsAgainAfterAnotherStationsRefund()
    {
        auto *w = open<Frm_user_Hobj>(QStringLiteral("Frm_user_Hobj"));
        QTRY_COMPARE(w->List1->count(), 2);
        w->takeMemberKey(QStringLiteral("V1"));
        w->Form_KeyPress(13);
        QCOMPARE(w->Txt[6]->text(), QStringLiteral("100"));
        w->Txt[5]->setText(QStringLiteral("50"));
        OtherStation other;
        other.run(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 - 8000 WHERE 卡號 = 'V1'"), {}, [&] { w->SaveReturn(); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(messages(), QStringList{QStringLiteral("會員 V1 的押金已在其他櫃台變更 (畫面上 100 元,現在 20 元),本次沒有寫入任何資料.")});
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V1'")), 20);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退押金記錄")), 0);
        QVERIFY(!unloaded(QStringLiteral("Frm_user_Hobj")));
        QCOMPARE(w->Txt[6]->text(), QStringLiteral("20"));
        w->Txt[5]->setText(QStringLiteral("20"));
        w->SaveReturn();
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V1'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 退押金記錄 WHERE 原押金 = 2000 AND 退押金 = 2000")), 1);
        QVERIFY(unloaded(QStringLiteral("Frm_user_Hobj")));
    }

    void theDepositIsTakenFromTheDesksMember()
    {
        auto *w = open<Frm_user_HobjGo>(QStringLiteral("Frm_user_HobjGo"));
        // The member signed in at the counter is refused.
        CounterStandIn::card = QStringLiteral("V2");
        w->setBoxText(0, QStringLiteral("V2"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("林二"));
        // The pledge words come from the station link's worker, heard once
        // the member's read has ended.
        QTRY_COMPARE(w->List1->findItems(QStringLiteral("身分證"), Qt::MatchExactly).size(), 1);
        const QList<QListWidgetItem *> word = w->List1->findItems(QStringLiteral("身分證"), Qt::MatchExactly);
        emit w->List1->itemClicked(word.first());
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("身分證"));
        w->Txt[4]->setText(QStringLiteral("50"));
        w->SaveDeposit();
        QCOMPARE(messages(), QStringList{QStringLiteral("會員已登入,無法執行〔抵押物品 | 押金〕\n"
                                                        "請先退出會員登入後,再執行! (防止租書重覆寫入[押金記錄])")});
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
        CounterStandIn::card = QStringLiteral("V1");
        w->Txt[4]->setText(QStringLiteral("-50"));
        w->SaveDeposit();
        QCOMPARE(messages().last(), QStringLiteral("預押金額必須是數值,請輸入正確!"));
        w->Txt[4]->setText(QStringLiteral("50"));
        w->SaveDeposit();
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = 'V2'")), 50);
        QCOMPARE(value(QStringLiteral("SELECT 抵押 FROM 客戶資料 WHERE 卡號 = 'V2'")).toString(), QStringLiteral("身分證"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 押金記錄 WHERE 卡號 = 'V2' AND 類別 = '點數' AND 押金 = 5000")), 1);
        // The counter shows another member: told, and it leaves its panel alone.
        QCOMPARE(CounterStandIn::told, QStringList{QStringLiteral("V2 pledge=身分證 deposit=50")});
        QVERIFY(unloaded(QStringLiteral("Frm_user_HobjGo")));
    }

    void anUnknownCardEmptiesTheDepositWindow()
    {
        auto *w = open<Frm_user_HobjGo>(QStringLiteral("Frm_user_HobjGo"));
        w->setBoxText(0, QStringLiteral("X9"));
        QCOMPARE(messages(), QStringList{QStringLiteral("在〔客戶資料〕中 [無卡號：X9〕")});
        QVERIFY(w->Txt[0]->text().isEmpty());
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("無"));
        w->SaveDeposit();
        QCOMPARE(messages().last(), QStringLiteral("請先確定〔會員〕,再執行〔抵押物品 | 押金〕動作"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 押金記錄")), 0);
    }

    // Opened from the counter (tag 2): the save tells the counter, closing
    // enables the counter and the menu; the history grid and its tip.
    void theArrearsWindowFromTheCounter()
    {
        exec(QStringLiteral("INSERT INTO 租欠異動記錄 (員工, 日期, 卡號, 原租欠, 異租欠, 備註) "
                            "VALUES ('乙', '2026-05-01 09:00:00', 'V1', 0, 15000, '舊欠')"));
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 書籍類別, 限還日期, 還書日期) "
                            "VALUES ('甲', '2026-05-10', '已還', 'V1', '零租', 'B1', '甲書', 100, '漫畫', '2026-05-13', '2026-05-16')"));
        QWidget *counter = WindowRegistry::find(QStringLiteral("Frm_user_bk"));
        counter->setEnabled(false);
        auto *w = open<Frm_vipcoedit>(QStringLiteral("Frm_vipcoedit"));
        w->setOpenerTag(QStringLiteral("2"));
        w->setBoxText(0, QStringLiteral("V1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("150"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("店員甲"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("150"));
        QCOMPARE(w->TxtRemark->text(), QStringLiteral("無"));
        QCOMPARE(w->MHGrid->Rows(), 2);
        QCOMPARE(w->MHGrid->toolTip(), QStringLiteral("舊欠"));
        w->DTPa1->setDate(QDate(2026, 5, 1));
        w->Cmda_Click();
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        QCOMPARE(w->LView->topLevelItem(0)->text(3), QStringLiteral("3"));
        w->Cmdb_Click(3);
        w->Cmdb_Click(1);
        w->Cmdb_Click(0);
        QCOMPARE(w->TxtRemark->text(), QStringLiteral("1.漫畫-甲書 第1集 逾:3天\r\n"));
        w->Txt[3]->setText(QStringLiteral("-1"));
        w->CBut_Click(0);
        QCOMPARE(messages(), QStringList{QStringLiteral("租欠金額必須是數值且正數值")});
        w->Txt[3]->setText(QStringLiteral("120"));
        w->CBut_Click(0);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")), 120);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄 WHERE 原租欠 = 15000 AND 異租欠 = 12000")), 1);
        QCOMPARE(CounterStandIn::told, QStringList{QStringLiteral("V1 debt=120")});
        QVERIFY(counter->isEnabled());
        QVERIFY(unloaded(QStringLiteral("Frm_vipcoedit")));
    }

    // On a small screen the returned lines show their seven columns, the
    // dates last (the history beside them gives up the room); a long title
    // gives way and reads whole in its tip.
    void theReturnedLinesShowEveryColumnOnASmallScreen()
    {
        const QString title = QStringLiteral("哈利波特:神秘的魔法石(典藏版)特別收錄插畫集");
        exec(QStringLiteral("INSERT INTO 外租內閱 (員工, 日期, 租況, 卡號, 會員類別, 國際書碼, 書名, 集數, 書籍類別, 限還日期, 還書日期) "
                            "VALUES ('甲', '2026-05-10', '已還', 'V1', '零租', 'B1', ?, 100, '漫畫', '2026-05-13', '2026-05-16')"),
             {title});
        auto *w = open<Frm_vipcoedit>(QStringLiteral("Frm_vipcoedit"));
        w->resize(1024, 520);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize shown = w->size();
        QVERIFY2(shown.width() <= 1024, qPrintable(QString::number(shown.width())));
        w->setBoxText(0, QStringLiteral("V1"));
        w->DTPa1->setDate(QDate(2026, 5, 1));
        for (int pass = 0; pass < 2; ++pass) {  // the designed widths, then the rows' own
            const QRect seen = w->LView->viewport()->rect();
            for (int c = 0; c < w->LView->columnCount(); ++c) {
                const int right = w->LView->header()->sectionViewportPosition(c) + w->LView->columnWidth(c);
                QVERIFY2(right <= seen.right() + 1, qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                                                   .arg(w->LView->headerItem()->text(c))
                                                                   .arg(right)
                                                                   .arg(seen.width())));
            }
            w->Cmda_Click();
            QCOMPARE(w->LView->topLevelItemCount(), 1);
        }
        QCOMPARE(w->size(), shown);
        QCOMPARE(w->LView->topLevelItem(0)->text(6), QStringLiteral("2026-05-16"));
        QCOMPARE(w->LView->topLevelItem(0)->toolTip(2), title + QStringLiteral(" 第1集"));
    }

    // The window showed 150; another station takes a repayment of 30 as the
    // save comes. Typing 0 would leave the shop owing 30: the save is
    // refused naming the member, nothing is written, the window shows the
    // balance afresh and keeps the typed value; saved again, it lands.
    void theArrearsWindowReadsAgainAfterAnotherStationsRepayment()
    {
        auto *w = open<Frm_vipcoedit>(QStringLiteral("Frm_vipcoedit"));
        w->setBoxText(0, QStringLiteral("V1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("150"));
        w->Txt[3]->setText(QStringLiteral("0"));
        OtherStation other;
        other.run(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = 租欠金額 - 3000 WHERE 卡號 = 'V1'"), {},
                  [&] { w->CBut_Click(0); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(messages(), QStringList{QStringLiteral("會員 V1 王大 已被其他工作站變更,請重新讀取")});
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")), 120);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄")), 0);
        QVERIFY(!unloaded(QStringLiteral("Frm_vipcoedit")));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("120"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("0"));
        w->CBut_Click(0);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 租欠金額 FROM 客戶資料 WHERE 卡號 = 'V1'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 租欠異動記錄 WHERE 原租欠 = 12000 AND 異租欠 = 0")), 1);
    }

    // Changing arrears, points or a monthly term needs its right; repaying,
    // deposits and the overdue-fee cut do not, nor the rebate change.
    void theRightsGateOnlyTheChanges_data()
    {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QList<bool>>("open");  // 租欠金, 租欠還金, 退押金物, 異動點數, 異動租欠, 異動包月
        QTest::newRow("none") << QList<int>{} << QList<bool>{false, true, true, false, false, false};
        QTest::newRow("U41") << QList<int>{41} << QList<bool>{true, true, true, false, true, false};
        QTest::newRow("U40 U42") << QList<int>{40, 42} << QList<bool>{false, true, true, true, false, true};
    }
    void theRightsGateOnlyTheChanges()
    {
        QFETCH(QList<int>, rights);
        QFETCH(QList<bool>, open);
        StaffSessionRecord staff;
        staff.account = StaffSessionRecord::Account::Table;
        staff.ID = QStringLiteral("S1");
        for (int r : rights)
            staff.U[size_t(r)] = -1;
        const MemberRecords::EditorGates g = MemberRecords::editorGates(staff);
        QCOMPARE((QList<bool>{CounterButtons::allowed(CounterButtons::arrearsButton(), staff),
                              CounterButtons::allowed(*CounterButtons::toolbarButton(4), staff),
                              CounterButtons::allowed(*CounterButtons::toolbarButton(6), staff), g.pointsEdit,
                              g.arrearsEdit, g.monthEdit}),
                 open);
        // 調逾金 asks the return only.
        QCOMPARE(CounterReturns::feeAdjustRefusal(CounterReturns::Mode::Direct, Money::whole(5), QStringLiteral("V1")),
                 QString());
    }

    void thePointsWindowForAMemberWithoutItsRow()
    {
        // a zero-rent member: no 點數會員 row
        auto *w = open<Frm_user_vipedit>(QStringLiteral("Frm_user_vipedit"));
        w->setBoxText(0, QStringLiteral("V1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("0"));
        QVERIFY(!w->CBut[0]->isEnabled());
        QVERIFY(w->CBut[1]->isEnabled());
        QCOMPARE(w->MHGrid->Rows(), 1);  // the header row only
        w->Form_KeyPress(27);
        QVERIFY(unloaded(QStringLiteral("Frm_user_vipedit")));
    }
};

QTEST_MAIN(TestFrmMemberAccounts)
#include "tstdb_frm_memberaccounts.moc"
