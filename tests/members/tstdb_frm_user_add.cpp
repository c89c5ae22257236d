// The member editor window offscreen: its load and gating, the member list
// and counts, the detail panel per member class, the clear, the record
// buttons, the IC card read, the searches, the grid and the keys.
#include "TestShop.h"
#include "MainWindowStandIn.h"

#include "controls/GlossButton.h"
#include "ui/CounterMemberPanel.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "io/CardReader.h"
#include "core/Records.h"
#include "ui/MaintenanceBar.h"
#include "ui/TextBoxGuard.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_add.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <deque>

namespace {

// Set-up statements must not fail quietly: qFatal ends the run with the statement and the
// database's error, since the checks after a missing row would mislead.
void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// A member as the tests need one: card, class, name; other columns defaults.
void member(const QString &card, const QString &kind, const QString &name = QStringLiteral("會員"),
            const QString &state = QStringLiteral("普通"), int right = 1)
{
    // The date is fixed so that the text of the date box can be checked, and the birthday is in
    // the six-digit ROC form. Columns not named here keep the defaults of the table.
    exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名, 租況, 租權, 生日) VALUES ('2026-01-05', ?, ?, ?, ?, ?, '721122')"),
         {card, kind, name, state, right});
}

// Reads the first value of a query as a number, so it also serves to fetch a single id and not
// just a COUNT. A value that is no number comes back as 0.
qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

// Returns an empty string when no message was shown, so a comparison fails normally instead of
// reading past an empty history.
QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

// This station's counter, as far as the member editor asks it.
class CounterStandIn : public QWidget, public CounterMemberPanel {
public:
    // Static, because the registry creates the window and a test has no pointer to it. The values
    // outlive the window, which is why init clears them.
    static inline QString card;
    static inline std::array<QString, 6> keys;
    QString signedInCard() const override { return card; }
    // The field number is used as an index without a check, so it must lie between 0 and 5.
    QString memberKey(int field) const override { return keys[size_t(field)]; }
};

// The card reader with recorded answers.
class StubReader : public ModWinscard::CardReader {
public:
    // The answers to the coming commands in order, one used up by each transmit. They are static
    // because the reader object is made by the factory, out of the test's reach; a test assigns
    // the queue before it presses the read button.
    static inline std::deque<QByteArray> replies;
    bool connect(QString *) override { return true; }
    bool transmit(const QByteArray &, QByteArray *reply, QString *error) override
    {
        // With no recorded answer left, the command fails as a reader without a card would, so one
        // command too many turns up as an error and not as a stale reply.
        if (replies.empty()) {
            *error = QStringLiteral("no card");
            return false;
        }
        *reply = replies.front();
        replies.pop_front();
        return true;
    }
    void disconnect() override {}
};

// Builds the fixed-width record of a card: 12 characters for the number, 20 bytes for the name, 10
// for the identity number, 7 for the birthday, 1 for the sex, then 7 more digits. The birthday
// must have exactly seven digits, such as 0721122, or the fields behind it shift.
QByteArray profile(char sex, const QByteArray &birth)
{
    const QByteArray name = QByteArray::fromHex("a4fda470a9fa");  // 王小明 in Big5
    // The name takes 6 bytes in Big5 and is filled up to 20 with zero bytes, so the identity
    // number starts at offset 32.
    return QByteArray("000012345678") + name.leftJustified(20, '\0') + QByteArray("A123456789") + birth + sex +
           QByteArray("1050101");
}

}  // namespace

// Each test stores its rows, opens the window and then works it through buttons, keys or direct
// calls, checking boxes and tables together. The order matters: the grid, the counts and the
// proposed card are worked out on loading, so rows and rights set afterwards would not show.
class TestFrmUserAdd : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // The history is emptied after loading, so a test that expects no message judges its own steps
    // and not the opening of the window.
    Frm_user_add *open()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        Msg::history().clear();
        return w;
    }
    // The cast is not checked at run time, so the index must belong to a box that really is a
    // QLineEdit; some entries of Txt may be used through the common base only.
    static QLineEdit *line(Frm_user_add *w, int i) { return static_cast<QLineEdit *>(w->Txt[size_t(i)]); }

private slots:
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        ShopSettings.VipCodeLen = 9;
        StaffSession.account = StaffSessionRecord::Account::Table;
        StaffSession.ID = QStringLiteral("A01");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        CounterStandIn::card.clear();
        CounterStandIn::keys = {};
    }
    // The reader factory is global and would otherwise hand the stub to the next test. The shop is
    // closed last, once the windows that read from it are gone.
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        ModWinscard::setReaderFactory({});
        shop.reset();
    }

    void loadListsMembersAndCounts()
    {
        // The members are stored out of order, with different classes, states and rights, so that
        // sorting and each count line have something to tell apart.
        member(QStringLiteral("V000000002"), QStringLiteral("點數"), QStringLiteral("乙"), QStringLiteral("停租"), 2);
        member(QStringLiteral("V000000001"), QStringLiteral("零租"), QStringLiteral("甲"));
        member(QStringLiteral("V000000003"), QStringLiteral("點數"), QStringLiteral("丙"), QString(), 0);
        Frm_user_add *w = open();
        // The main window's count of front windows is 1 while the editor is open; gridAndKeys
        // checks that it falls back to 0 on closing.
        QCOMPARE(MainWindowLink::front(), 1);
        // The heading counts as a row, so three members make four rows and the first member is at
        // row 1.
        QCOMPARE(w->HFGrid->Rows(), 4);
        QCOMPARE(w->HFGrid->TextMatrix(0, 2), QStringLiteral("卡號"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w->HFGrid->TextMatrix(3, 0), QStringLiteral("3"));
        // By class, then card.
        QCOMPARE(w->HFGrid->TextMatrix(1, 2), QStringLiteral("V000000001"));
        QCOMPARE(w->HFGrid->TextMatrix(2, 2), QStringLiteral("V000000002"));
        QCOMPARE(w->HFGrid->TextMatrix(2, 6), QStringLiteral("2"));
        QCOMPARE(w->Label1[16]->text(), QStringLiteral("零租：1人,點數：2人, 共：3人"));
        // The member stored with an empty state is counted under 停租 together with the one really
        // in that state: whatever is not 普通 falls there, which gives 1 and 2.
        QCOMPARE(w->Label1[25]->text(), QStringLiteral("普通:1人,停租:2人"));
        QCOMPARE(w->Label1[38]->text(), QStringLiteral("可停租:1人,不停租:1人,永停租:0人"));
        QCOMPARE(w->Cmba->count(), 43);
        QCOMPARE(w->Cmba->currentText(), QStringLiteral("顯示全部"));
        QCOMPARE(w->Cmbdir->currentText(), QStringLiteral("卡號"));
        // The proposal is one above the highest stored number, V000000003, whatever the order in
        // which the rows were stored.
        QCOMPARE(w->text(2), QStringLiteral("V000000004"));
        // Loading picks nobody. The empty SelCard goes with a closed rental button, which opens
        // for a member with books out.
        QVERIFY(w->SelCard.isEmpty());
        QVERIFY(!w->Cmdb->isEnabled());
    }

    void emptyMemberFile()
    {
        Frm_user_add *w = open();
        QCOMPARE(w->HFGrid->Rows(), 1);
        // Without members the class line is empty, for there is no class to list, while the other
        // two lines have fixed parts and show zeros.
        QCOMPARE(w->Label1[16]->text(), QString());
        QCOMPARE(w->Label1[25]->text(), QStringLiteral("普通:0人,停租:0人"));
        QCOMPARE(w->Label1[38]->text(), QStringLiteral("可停租:0人,不停租:0人,永停租:0人"));
        // With nothing to count up from, the numbering starts at 1, filled to nine digits.
        QCOMPARE(w->text(2), QStringLiteral("V000000001"));
    }

    void rightsOpenTheirButtons()
    {
        // One right is granted, and it is set before the window opens because the buttons are
        // opened or closed on loading. The checks that expect a closed button show that this right
        // does not spill over to its neighbours.
        StaffSession.U[29] = -1;
        Frm_user_add *w = open();
        QVERIFY(w->DBut[0]->isEnabled());
        QVERIFY(!w->DBut[1]->isEnabled());
        QVERIFY(!w->CBut[1]->isEnabled());
        QVERIFY(!w->CBut[2]->isEnabled());
        QVERIFY(!w->CBut[4]->isEnabled());
        QVERIFY(w->CBut[5]->isEnabled());
        QVERIFY(w->CBut[3]->isEnabled());
    }

    // The rows vary the member's class and whether the table of that class has a record. Without a
    // record the window has to say so instead of showing figures.
    void detailsPerClass_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("row");  // the class row to store, if any
        QTest::addColumn<QStringList>("labels");  // Label1(24), (32), (72), (73), (76)
        QTest::addColumn<bool>("planButton");
        QTest::newRow("points without a row")
            << "點數" << "" << QStringList{"會員狀態：未開通", "折數截止：", "免費書類：", "免費本數：", "固定租金："} << true;
        // The points are stored in hundredths: 12000 is shown as 120, while the discount of 90 is
        // shown as it stands.
        QTest::newRow("points")
            << "點數" << "點數會員"
            << QStringList{"會員狀態：120 點/折數：90％", "折數截止：", "免費書類：漫畫", "免費本數：2", "固定租金：新=10,次=5,舊=3"}
            << true;
        QTest::newRow("monthly without a row")
            << "包月" << "" << QStringList{"會員狀態：未開通", "折數截止：", "免費書類：", "免費本數：", "固定租金："} << true;
        QTest::newRow("monthly")
            << "包月" << "包月會員"
            << QStringList{"會員狀態：2026-04-30  30本", "折數截止：", "免費書類：", "免費本數：", "固定租金："} << true;
        // A member of this class has the state 一般 with or without a discount card; the card's date
        // appears on the line below it.
        QTest::newRow("zero-rent without a discount card")
            << "零租" << "" << QStringList{"會員狀態：一般", "折數截止：未開通", "免費書類：", "免費本數：", "固定租金："} << true;
        QTest::newRow("zero-rent with a discount card")
            << "零租" << "折數會員"
            << QStringList{"會員狀態：一般", "折數截止：2026-05-01", "免費書類：", "免費本數：", "固定租金："} << true;
        // For a class that is not known the state line is not rewritten, so it still holds the
        // bare caption from loading, and the plan button is closed.
        QTest::newRow("a class the shop does not know keeps the line")
            << "貴賓" << "" << QStringList{"會員狀態：", "折數截止：", "免費書類：", "免費本數：", "固定租金："} << false;
    }
    void detailsPerClass()
    {
        QFETCH(QString, kind);
        QFETCH(QString, row);
        const QString card = QStringLiteral("V000000001");
        member(card, kind);
        // A points member shown first: its free-book labels must not stay.
        member(QStringLiteral("V000000009"), QStringLiteral("點數"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 免類, 免本) VALUES ('V000000009', 500, '小說', 1)"));
        // Exactly the record named in the data row is stored; an empty name stores none and tests
        // the not yet opened case.
        if (row == QStringLiteral("點數會員"))
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 免類, 免本, 新金, 次金, 舊金) "
                                "VALUES (?, 12000, 90, '漫畫', 2, 10, 5, 3)"),
                 {card});
        if (row == QStringLiteral("包月會員"))
            exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 期限, 書數) VALUES (?, '2026-04-30', 30)"), {card});
        if (row == QStringLiteral("折數會員"))
            exec(QStringLiteral("INSERT INTO 折數會員 (卡號, 日期) VALUES (?, '2026-05-01 00:00:00')"), {card});

        Frm_user_add *w = open();
        // The unknown class leaves the state line alone, so showing the points member first would
        // put that member's 5 points on it. That case therefore starts from a window where no
        // member was shown.
        if (kind != QStringLiteral("貴賓"))
            w->ShowVipDetails(QStringLiteral("V000000009"));
        w->ShowVipDetails(card);
        QCOMPARE(w->SelCard, card);
        // The five labels are gathered into one list, so a failure reports them against the
        // expected row in a single comparison.
        const QStringList shown{w->Label1[24]->text(), w->Label1[32]->text(), w->Label1[72]->text(),
                                w->Label1[73]->text(), w->Label1[76]->text()};
        QTEST(shown, "labels");
        QTEST(w->Cmdpjt->isEnabled(), "planButton");
        QCOMPARE(w->text(1), kind);
        QVERIFY(Msg::history().isEmpty());
    }

    // Fills each side table for one member and none for a second, then shows both in turn. The
    // second proves that the figures of the first are replaced and not left standing.
    void detailsCountsAndPlan()
    {
        const QString card = QStringLiteral("V000000001");
        member(card, QStringLiteral("零租"));
        // One secret is stored and the other is empty on purpose: the boxes stay blank for both,
        // and the difference shows in the placeholder alone.
        exec(QStringLiteral("UPDATE 客戶資料 SET 保密 = 2, 密碼 = 'HASHED', 網碼 = '', 租扣押 = 1, 年禁 = 1, "
                            "新限本 = 4, 折扣 = 85, 押金 = 300 WHERE 卡號 = ?"),
             {card});
        // 扣金 in hundredths: 10, 5.5 and 100.
        const QString insert = QStringLiteral("INSERT INTO %1 (卡號, 租況, 動作, 扣金) VALUES (?, ?, ?, ?)");
        // The two open rentals are split between the current and the history table, and between 外租
        // and 內閱. The count of 2 comes out only when both tables and both kinds are included.
        exec(insert.arg(QStringLiteral("外租內閱歷史")), {card, QStringLiteral("已租"), QStringLiteral("外租"), 0});
        exec(insert.arg(QStringLiteral("外租內閱")), {card, QStringLiteral("已租"), QStringLiteral("內閱"), 0});
        // The two 已還 fines count: 1000 + 550 = 1550 hundredths, shown as 15.5. The 10000 of the 已退
        // row is left out; with it the label would read 115.5.
        exec(insert.arg(QStringLiteral("外租內閱")), {card, QStringLiteral("已還"), QStringLiteral("外租"), 1000});
        exec(insert.arg(QStringLiteral("外租內閱歷史")), {card, QStringLiteral("已還"), QStringLiteral("外租"), 550});
        exec(insert.arg(QStringLiteral("外租內閱")), {card, QStringLiteral("已退"), QStringLiteral("外租"), 10000});
        // Two payments, 3000 + 2000 hundredths, must be added up to 50.
        exec(QStringLiteral("INSERT INTO 租欠還金 (卡號, 清還) VALUES (?, 3000), (?, 2000)"), {card, card});
        exec(QStringLiteral("INSERT INTO 停租記錄 (卡號, 限還日期, 備註, 停租日期) VALUES "
                            "(?, '2026-01-02', '海賊 1', '2026-01-10'), (?, '2026-02-02', '海賊 2', '2026-02-10')"),
             {card, card});
        // The plan has mode 1 and also an end date, so the window is expected to show 無限 and still
        // print the date beside it.
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 模式, 期限, 單折扣) VALUES (?, 1, 1, '2026-12-31', 80)"), {card});
        member(QStringLiteral("V000000002"), QStringLiteral("零租"));

        Frm_user_add *w = open();
        w->ShowVipDetails(card);
        QCOMPARE(w->Label1[41]->text(), QStringLiteral("已租書數：2"));
        QVERIFY(w->Cmdb->isEnabled());
        QCOMPARE(w->Label1[43]->text(), QStringLiteral("總逾期扣金：15.5 (元/點)"));
        QCOMPARE(w->Label1[44]->text(), QStringLiteral("總租欠還金：50 (元)"));
        QCOMPARE(w->Label1[27]->text(), QStringLiteral("租書折數：85％"));
        QCOMPARE(w->TxtMsg->toPlainText(),
                 QStringLiteral("1.限:2026-01-02 - 海賊 1 停:2026-01-10\n2.限:2026-02-02 - 海賊 2 停:2026-02-10\n"));
        QCOMPARE(w->Txtpjt[0]->text(), QStringLiteral("單本折扣"));
        QCOMPARE(w->Txtpjt[1]->text(), QStringLiteral("無限"));
        QCOMPARE(w->Txtpjt[2]->text(), QStringLiteral("2026-12-31"));
        QCOMPARE(w->Txtpjt[3]->text(), QStringLiteral("80"));
        QCOMPARE(w->text(3), QStringLiteral("N"));
        // The stored date shows as the cleared editor shows today.
        QCOMPARE(w->text(0), QStringLiteral("01-05-2026"));
        QCOMPARE(w->text(18), QStringLiteral("1"));
        QVERIFY(w->Chk->isChecked());
        QVERIFY(w->Chk18->isChecked());
        QCOMPARE(w->text(32), QStringLiteral("4"));
        // The card box is locked; the secrets are never loaded into a box.
        QVERIFY(w->isLocked(2));
        QCOMPARE(w->text(4), QString());
        // The placeholder tells the operator that a password exists without revealing it. The net
        // password is empty here, so its box has no such hint.
        QVERIFY(!line(w, 4)->placeholderText().isEmpty());
        QCOMPARE(w->text(17), QString());
        QVERIFY(line(w, 17)->placeholderText().isEmpty());

        // A member with nothing of the kind.
        w->ShowVipDetails(QStringLiteral("V000000002"));
        QCOMPARE(w->Label1[41]->text(), QStringLiteral("已租書數：0"));
        QVERIFY(!w->Cmdb->isEnabled());
        QCOMPARE(w->Label1[43]->text(), QStringLiteral("總逾期扣金： (元/點)"));
        QCOMPARE(w->Label1[44]->text(), QStringLiteral("總租欠還金： (元)"));
        QCOMPARE(w->TxtMsg->toPlainText(), QStringLiteral("無停租記錄"));
        for (QLineEdit *box : w->Txtpjt)
            QCOMPARE(box->text(), QString());

        // An unknown card: the message, and the fields keep the member shown.
        w->ShowVipDetails(QStringLiteral("NOSUCH"));
        QCOMPARE(lastMessage(), QStringLiteral("系統未找到〔客戶卡號：NOSUCH〕詳細資料."));
        QCOMPARE(w->text(2), QStringLiteral("V000000002"));
    }

    void clearStartsFromTheDefaults()
    {
        // Set before the window opens and different from an empty box, so the clear can be seen to
        // fill in the shop's default net password.
        ShopSettings.VipNetPassword = QStringLiteral("2468");
        member(QStringLiteral("V000000001"), QStringLiteral("點數"));
        // Each of these values differs from its default, so a box that the clear skipped would be
        // noticed. The statement has no WHERE because one member exists.
        exec(QStringLiteral("UPDATE 客戶資料 SET 租扣押 = 1, 年禁 = 1, 新限本 = 4, 抵押 = '手錶'"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 免類) VALUES ('V000000001', '漫畫')"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("V000000001"));
        QVERIFY(w->Chk18->isChecked());
        w->CBut[0]->Click();  // 清空
        QVERIFY(!w->Chk->isChecked());
        QVERIFY(!w->Chk18->isChecked());
        QCOMPARE(w->text(32), QStringLiteral("0"));
        QCOMPARE(w->text(14), QString());
        QCOMPARE(w->text(17), QStringLiteral("2468"));
        // A new member starts as 零租 with a discount of 100.
        QCOMPARE(w->text(1), QStringLiteral("零租"));
        QCOMPARE(w->text(16), QStringLiteral("100"));
        QCOMPARE(w->Label1[72]->text(), QStringLiteral("免費書類："));
        QCOMPARE(w->Label1[24]->text(), QStringLiteral("會員狀態："));
        // The clear proposes the next free card and unlocks the box. While a stored member is
        // shown, the box is locked so that its key cannot be edited.
        QCOMPARE(w->text(2), QStringLiteral("V000000002"));
        QVERIFY(!w->isLocked(2));
        QVERIFY(w->SelCard.isEmpty());
        QVERIFY(!w->Cmdpjt->isEnabled());
    }

    // Walks the record buttons through one session. In CMDBut, 0 is add, 1 change, 2 delete, 4
    // save, 5 cancel and 7 reads the card. The first three choose a mode, and 4 and 5 act on it.
    void recordButtons()
    {
        Frm_user_add *w = open();
        w->CMDBut[0]->Click();  // 新增
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Add);
        QCOMPARE(w->Label3->text(), QStringLiteral("新增"));
        // Choosing an action swaps the buttons: the action button hides and save appears. Cancel
        // turns this round again.
        QVERIFY(w->CMDBut[0]->isHidden());
        QVERIFY(!w->CMDBut[4]->isHidden());
        // Every box but the proposed card empty: refused, nothing written.
        w->CMDBut[4]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("會員姓名不可空白!!"));
        // The proposed card alone is not enough to make a member; the name is checked before
        // anything is written.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 0);
        Msg::history().clear();
        w->setText(5, QStringLiteral("林一"));
        w->CMDBut[4]->Click();  // 儲存
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = 'V000000001' AND 姓名 = '林一'")), 1);
        QCOMPARE(w->HFGrid->Rows(), 2);
        // After the save the list is read again and the next card is proposed, so a further member
        // can be typed straight away.
        QCOMPARE(w->text(2), QStringLiteral("V000000002"));
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Add);  // several members one after another

        // A stored member shown: its card is in the locked box, so the add is a duplicate.
        w->ShowVipDetails(QStringLiteral("V000000001"));
        w->CMDBut[4]->Click();
        QVERIFY(lastMessage().startsWith(QStringLiteral("〔客戶：卡號 or 身份證〕已重複")));

        w->CMDBut[5]->Click();  // 取消
        // Cancel hides the save button and resets the caption, but the mode keeps its last value.
        // Code that asks for the mode must not take it as a sign that an action is under way.
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Add);
        QVERIFY(w->CMDBut[4]->isHidden());
        QCOMPARE(w->Label3->text(), QStringLiteral("動作"));

        w->CMDBut[1]->Click();  // 修改
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Modify);
        w->setText(5, QStringLiteral("林二"));
        w->CMDBut[4]->Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 姓名 = '林二'")), 1);
        // After the change the editor is cleared: nothing to change any more.
        w->CMDBut[4]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要修改的資料項!!"));
    }

    // Three ways to have no number: letters, nothing at all, and digits followed by a letter. The
    // last must not be read as 90.
    void numberBoxesWithoutANumberAreRefused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("限租本數 letters") << 19 << "abc" << "限租本數必須是整數!!";
        QTest::newRow("新書限本 empty") << 32 << "" << "新書限本不可空白!!";
        QTest::newRow("租書折數 trailing letters") << 16 << "90x" << "租書折數必須是整數!!";
    }
    void numberBoxesWithoutANumberAreRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        member(QStringLiteral("V000000001"), QStringLiteral("零租"), QStringLiteral("林一"));
        Frm_user_add *w = open();
        // The same box is tried on adding and on changing, since both ways of saving must check
        // it.
        for (const bool adding : {true, false}) {
            Msg::history().clear();
            if (adding) {
                w->CMDBut[0]->Click();
                // The name is filled in so that the number box is what stops the save, and a name
                // different from the stored one would betray a write.
                w->setText(5, QStringLiteral("林二"));
            } else {
                w->ShowVipDetails(QStringLiteral("V000000001"));
                w->CMDBut[1]->Click();
                w->setText(5, QStringLiteral("林三"));
            }
            w->setText(box, typed);
            w->CMDBut[4]->Click();
            QTEST(lastMessage(), "message");
            // Exactly one message: the check ends at the fault and the save does not go on to
            // report another.
            QCOMPARE(Msg::history().size(), 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 姓名 = '林一'")), 1);
            QCOMPARE(w->text(box), typed);  // kept for the correction
            // Leaves the action, so that the second round starts with the action buttons back.
            w->CMDBut[5]->Click();
        }
    }

    // 生日 as typed: an AD date goes in whole ("1990/01/04" was cut to
    // "1990/01" at seven characters and saved without a word, no birthday at
    // all); what is no birthday in either form is refused, naming the box
    // and the forms, and nothing is written.
    void aTypedBirthdayIsWholeOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("AD date") << "1990/01/04" << "1990/01/04";
        QTest::newRow("AD date with dashes") << "1990-1-4" << "1990-1-4";
        QTest::newRow("ROC digits") << "790104" << "790104";
        // Seven digits mean a three-digit ROC year: 100 is 2011, so this is 2011-11-22.
        QTest::newRow("ROC year 100 on") << "1001122" << "1001122";
        QTest::newRow("AD date cut short") << "1990/01" << "";
        // Digits alone stop at seven characters, leaving 1990010, which is no birthday in either
        // form. With the slashes of the first row there is room for ten characters.
        QTest::newRow("eight digits, cut at seven") << "19900104" << "";
        // ROC year 79 is 1990, and February has no 31st day: six digits by themselves are not
        // enough.
        QTest::newRow("no such day") << "790231" << "";
    }
    void aTypedBirthdayIsWholeOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Frm_user_add *w = open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->CMDBut[0]->Click();  // 新增
        w->setText(5, QStringLiteral("林一"));
        line(w, 7)->clear();
        // Sent as keys because the length limit under test works on typing; text set by the
        // program can be longer, as the card read shows.
        QTest::keyClicks(w->Txt[7], typed);
        Msg::history().clear();
        w->CMDBut[4]->Click();  // 儲存
        if (stored.isEmpty()) {
            // Compares with the text left in the box and not with what was typed, for the eight
            // digits have been cut to seven by then.
            QVERIFY2(lastMessage().startsWith(QStringLiteral("〔生日〕「%1」不是日期").arg(w->text(7))),
                     qPrintable(lastMessage()));
            // The message has to show one example of each accepted form.
            QVERIFY(lastMessage().contains(QStringLiteral("790104")));
            QVERIFY(lastMessage().contains(QStringLiteral("1990/01/04")));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 0);
            return;
        }
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 姓名 = '林一' AND 生日 = '%1'").arg(stored)), 1);
    }

    // A birthday stored before the check (no date) does not stop a change of
    // another box; retyped, it is checked.
    void aStoredBirthdayStaysUntilRetyped()
    {
        member(QStringLiteral("V000000001"), QStringLiteral("零租"), QStringLiteral("林一"));
        // Puts a value into the table that the window itself would refuse.
        exec(QStringLiteral("UPDATE 客戶資料 SET 生日 = '1990/01'"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("V000000001"));
        w->CMDBut[1]->Click();  // 修改
        w->setText(5, QStringLiteral("林二"));
        w->CMDBut[4]->Click();
        // The name was saved although the birthday is no date: a box that was not changed is not
        // checked and keeps its stored text.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 姓名 = '林二' AND 生日 = '1990/01'")), 1);
        w->ShowVipDetails(QStringLiteral("V000000001"));
        w->CMDBut[1]->Click();
        // The new text is no better than the old one, but it differs from it, so now the check
        // applies and the save is refused.
        w->setText(7, QStringLiteral("1990/1"));
        w->CMDBut[4]->Click();
        QVERIFY2(lastMessage().startsWith(QStringLiteral("〔生日〕「1990/1」不是日期")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 生日 = '1990/01'")), 1);
    }

    // The member's lines hold as many whole characters as their columns
    // take (類別 and 卡號 20, 姓名 255); a name stored longer (an earlier
    // build's) is shown whole and refused by name at a save, never cut.
    void theBoxesHoldTheirColumnsAndAStoredNameStaysWhole()
    {
        // 300 characters against a limit of 255. The character takes three bytes in UTF-8, so a
        // limit counted in bytes would give a different result from the one expected here.
        const QString name(300, QChar(0x6797));
        member(QStringLiteral("V000000001"), QStringLiteral("零租"), name);
        Frm_user_add *w = open();
        // Hides the class's helper of the same name and keeps w, so the checks below need just the
        // box number.
        const auto line = [w](int box) { return static_cast<QLineEdit *>(w->Txt[size_t(box)]); };
        QCOMPARE(TextBoxGuard::maxCharacters(line(1)), 20);
        QCOMPARE(TextBoxGuard::maxCharacters(line(2)), 20);
        QCOMPARE(TextBoxGuard::maxCharacters(line(5)), 255);
        w->ShowVipDetails(QStringLiteral("V000000001"));
        // Loading is not held to the typing limit; cutting here would shorten the stored name at
        // the next save without anyone noticing.
        QCOMPARE(w->text(5), name);
        w->CMDBut[1]->Click();  // 修改
        // Another box is changed and not the name, yet the save is refused because of the name,
        // and the phone is not written either.
        w->setText(9, QStringLiteral("0912345678"));
        Msg::history().clear();
        w->CMDBut[4]->Click();
        QVERIFY2(lastMessage().contains(QStringLiteral("〔姓名〕最多 255 個字")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 電話 = '0912345678'")), 0);
        w->CMDBut[5]->Click();  // 取消
        member(QStringLiteral("V000000002"), QStringLiteral("零租"), QStringLiteral("林二"));
        w->ShowVipDetails(QStringLiteral("V000000002"));
        // After the overlong name the next member finds the limit at 255 again, so whatever room
        // the long name needed does not carry over.
        QCOMPARE(TextBoxGuard::maxCharacters(line(5)), 255);
    }

    void deleteThroughTheWindow()
    {
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
        // Replacing sets the way to make the window; this call then opens it, so that there is a
        // counter to ask.
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        member(QStringLiteral("V000000001"), QStringLiteral("零租"));
        member(QStringLiteral("V000000002"), QStringLiteral("零租"));
        Frm_user_add *w = open();

        w->CMDBut[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));

        // A member signed in at the counter cannot be deleted. The message comes at once, without
        // the question whether to delete.
        CounterStandIn::card = QStringLiteral("V000000001");
        w->ShowVipDetails(QStringLiteral("V000000001"));
        w->CMDBut[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("卡號:V000000001 , 正登入租還狀態中;無法刪除!"));

        CounterStandIn::card.clear();
        // The script answers the questions in place of an operator. First No, to see that the
        // question alone deletes nothing, then Yes.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CMDBut[2]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("指定刪除會員"));
        QCOMPARE(lastMessage(), QStringLiteral("確定要刪除卡號:V000000001 ?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 2);

        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CMDBut[2]->Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
        QCOMPARE(w->HFGrid->Rows(), 2);
        QVERIFY(w->SelCard.isEmpty());
        // V000000002 is left as the highest card, so the next is 3; the freed number 1 is not
        // filled in.
        QCOMPARE(w->text(2), QStringLiteral("V000000003"));
    }

    // The delete names what the member has prepaid; the card it leaves in
    // other tables is not proposed again, and an add under it asks first.
    void deleteNamesBalancesAndReuseAsks()
    {
        member(QStringLiteral("V000000001"), QStringLiteral("點數"));
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V000000001', 5000)"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("V000000001"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CMDBut[2]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("指定刪除會員"));
        // 5000 hundredths are named in the question as 50 points, so the operator knows what the
        // member would lose.
        QVERIFY2(lastMessage().contains(QStringLiteral("點數:50點")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 0);
        // The delete removes the member but leaves the points record, which now belongs to nobody
        // in the member table.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), 1);
        // Although no member is left, the proposal is 2: the numbering also looks at the cards
        // that remain in other tables. Proposing 1 would give a new member the old 50 points.
        QCOMPARE(w->text(2), QStringLiteral("V000000002"));

        // The operator types the old card back: asked, and No writes nothing.
        Msg::history().clear();
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CMDBut[0]->Click();
        // Typed in lower case to show that the left-over record is found whatever the case of the
        // letter.
        w->setText(2, QStringLiteral("v000000001"));
        w->setText(5, QStringLiteral("會員"));
        w->CMDBut[4]->Click();
        // One question, which names the table that still holds the card.
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().contains(QStringLiteral("點數會員")), qPrintable(lastMessage()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 0);
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        // The No kept the add open with its boxes, so pressing save again is enough for the second
        // try.
        w->CMDBut[4]->Click();
        // The card is stored as it was set, with the small v: the change to upper case belongs to
        // typing and not to saving.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = 'v000000001'")), 1);
    }

    // The row changed underneath the open editor (another station's save of
    // the phone): the change writes the name typed and keeps that phone.
    void changeKeepsAnotherStationsEdit()
    {
        member(QStringLiteral("V000000001"), QStringLiteral("零租"), QStringLiteral("林一"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 電話 = '02-1111'"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("V000000001"));
        // From here the phone box holds 02-1111 while the table holds 02-2222. A save that wrote
        // the boxes back as a whole would undo the other station's change.
        exec(QStringLiteral("UPDATE 客戶資料 SET 電話 = '02-2222'"));
        w->CMDBut[1]->Click();  // 修改
        w->setText(5, QStringLiteral("林二"));
        w->CMDBut[4]->Click();  // 儲存
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 姓名 = '林二' AND 電話 = '02-2222'")), 1);
    }

    // With the database gone a search never says "not found" and a save says
    // why it failed.
    void lostDatabaseIsNeverNotFound()
    {
        // Taking the database away relies on it being a file, so the test is skipped on other
        // backends.
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        member(QStringLiteral("V000000001"), QStringLiteral("零租"));
        Frm_user_add *w = open();
        // Made after the window has loaded, so the list and the proposed card come from a working
        // shop and just the later steps meet the loss.
        LostDatabase lost;
        QVERIFY(lost.staged());

        w->Cmbdir->setCurrentIndex(1);  // 卡號
        w->Txtfind->setText(QStringLiteral("V000000001"));
        w->find_rs();
        // A failed query gives no rows, just as a search without a match does. Telling the
        // operator that the member does not exist could lead to adding the member twice.
        QVERIFY2(!lastMessage().contains(QStringLiteral("系統無法找到")), qPrintable(lastMessage()));
        QVERIFY2(lastMessage().contains(QStringLiteral("無法連接商店資料庫: ")), qPrintable(lastMessage()));
        w->ShowVipDetails(QStringLiteral("V000000001"));
        QVERIFY2(lastMessage().contains(QStringLiteral("無法連接商店資料庫: ")), qPrintable(lastMessage()));

        w->CMDBut[0]->Click();  // 新增
        w->setText(2, QStringLiteral("V000000009"));
        w->setText(5, QStringLiteral("林九"));
        w->CMDBut[4]->Click();
        // The message puts what failed on the first line and the database's reason on the second.
        QVERIFY2(lastMessage().startsWith(QStringLiteral("會員資料無法新增!!\n無法連接商店資料庫: ")),
                 qPrintable(lastMessage()));

        QVERIFY(lost.restore());
        // The database must be back before the table can be counted. The one row shows that the
        // failed add left nothing behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
    }

    void icCardRead()
    {
        // A new reader is made on request, but the replies are static, so queues assigned later
        // reach it all the same.
        ModWinscard::setReaderFactory([] { return std::make_unique<StubReader>(); });
        // 9000 is the ISO 7816 status for success. It ends a reply, so the record is followed by
        // these two bytes.
        const QByteArray ok = QByteArray::fromHex("9000");
        Frm_user_add *w = open();

        // Two answers for two commands: a bare success first, then the record with its status.
        StubReader::replies = {ok, profile('F', "0721122") + ok};
        w->CMDBut[7]->Click();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->text(5), QStringLiteral("王小明"));
        QCOMPARE(w->text(8), QStringLiteral("A123456789"));
        QCOMPARE(w->text(6), QStringLiteral("女"));
        // 0721122 is ROC year 72: 72 + 1911 = 1983.
        QCOMPARE(w->text(7), QStringLiteral("1983/11/22"));  // longer than typing allows, kept whole
        QCOMPARE(w->text(2), QStringLiteral("V000000001"));  // the card's own number is not used

        StubReader::replies = {ok, profile('M', "1001122") + ok};
        w->CMDBut[7]->Click();
        QCOMPARE(w->text(6), QStringLiteral("男"));
        // ROC year 100 uses the third digit: 100 + 1911 = 2011.
        QCOMPARE(w->text(7), QStringLiteral("2011/11/22"));

        // A card that answers with an error fills nothing, not the last good read.
        w->ClearMemberFields();
        // 6a82 is an ISO 7816 error status without data. The read has to stop there and not fall
        // back on the record of the card before.
        StubReader::replies = {ok, QByteArray::fromHex("6a82")};
        w->CMDBut[7]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("資料卡讀取錯誤，請重新插卡並確認燈號是否正常！！"));
        QCOMPARE(w->text(5), QString());
        QCOMPARE(w->text(8), QString());
        QCOMPARE(w->text(7), QString());
    }

    void wordListsAndSecondaryCards()
    {
        member(QStringLiteral("V000000001"), QStringLiteral("零租"));
        // Secondary cards hang on the member's number and not on the card, so the number the table
        // gave has to be read back before they can be stored.
        const qint64 number = count(QStringLiteral("SELECT 編號 FROM 客戶資料 WHERE 卡號 = 'V000000001'"));
        // S2 is stored before S1, so the order by card checked below cannot come from the order of
        // storing.
        exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 正副關係) VALUES (?, 'S2', '小華', '子'), (?, 'S1', '小英', '女')"),
             {number, number});
        Frm_user_add *w = open();

        // 加入 adds the field's text to its word list once.
        w->setText(13, QStringLiteral("常客"));
        w->Cmdtools[0]->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 備註 WHERE 備註 = '常客'")), 1);
        // The second press finds the word already there and says so instead of storing it twice.
        w->Cmdtools[0]->click();
        QCOMPARE(lastMessage(), QStringLiteral("〔備註：常客〕在辭庫已存在,不需再加入."));
        // The picker hands its choice back by the field's code.
        w->receivePickedWord(11, QStringLiteral("手錶"));
        QCOMPARE(w->text(14), QStringLiteral("手錶"));
        w->receivePickedWord(8, QStringLiteral("學生"));
        QCOMPARE(w->text(13), QStringLiteral("學生"));

        // The shown member's secondary cards, by card number.
        w->ShowVipDetails(QStringLiteral("V000000001"));
        // The heading and two cards. The grid is filled when a member is shown.
        QCOMPARE(w->HFGrida->Rows(), 3);
        QCOMPARE(w->HFGrida->TextMatrix(0, 4), QStringLiteral("最後登入時間"));
        QCOMPARE(w->HFGrida->TextMatrix(1, 2), QStringLiteral("S1"));
        // Needs both the member's number and the card, and fills the page's boxes from 20 on.
        w->ShowSecCard(number, QStringLiteral("S2"));
        QCOMPARE(w->text(20), QStringLiteral("S2"));
        QCOMPARE(w->text(21), QStringLiteral("小華"));
        QCOMPARE(w->text(24), QStringLiteral("子"));
    }

    void idCheckButton()
    {
        Frm_user_add *w = open();
        // The sample passes the check of the identity number: the letter A stands for 10 and gives
        // 1, the weighted digits 8 + 14 + 18 + 20 + 20 + 18 + 14 + 8 and the check digit 9 bring
        // it to 130, a multiple of 10. The small letter is accepted and left as typed.
        w->setText(8, QStringLiteral("a123456789"));
        w->Command5->click();
        QCOMPARE(lastMessage(), QStringLiteral("身分證正確!!"));
        QCOMPARE(w->text(8), QStringLiteral("a123456789"));
    }

    void finds()
    {
        // The quote in the name would break a statement put together from plain text, so finding
        // this member shows that the search copes with it.
        member(QStringLiteral("V000000001"), QStringLiteral("零租"), QStringLiteral("陳'一"));
        member(QStringLiteral("V000000002"), QStringLiteral("點數"), QStringLiteral("李二"));
        Frm_user_add *w = open();

        // The box can be edited, so a text that is not in its list is possible and must be refused
        // before a query is made.
        w->Cmbdir->setEditText(QStringLiteral("地址"));
        w->find_rs();
        QCOMPARE(lastMessage(), QStringLiteral("不正確的〔查尋項目〕,系統無法正確找尋客戶資料!!"));

        w->Cmbdir->setCurrentIndex(1);
        // An empty search value is looked up like another one and ends in the usual not-found
        // message, with nothing after the equals sign.
        w->Txtfind->clear();
        w->find_rs();
        QCOMPARE(lastMessage(), QStringLiteral("系統無法找到指定〔卡號=〕的客戶資料"));

        w->Cmbdir->setCurrentIndex(0);
        w->Txtfind->setText(QStringLiteral("陳'一"));
        // Return in the search box does the same as find_rs.
        QTest::keyClick(w->Txtfind, Qt::Key_Return);
        QCOMPARE(w->SelCard, QStringLiteral("V000000001"));
        QCOMPARE(w->text(5), QStringLiteral("陳'一"));

        // F12: the chosen key of the member signed in at the counter.
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        // Key 0 is the name, matching entry 0 of the search list, which is still selected here.
        CounterStandIn::keys[0] = QStringLiteral("李二");
        // The key is pressed in a member box and not in the search box: F12 works from there as
        // well, copies the counter's key into the search box and runs the find.
        QTest::keyClick(w->Txt[5], Qt::Key_F12);
        QCOMPARE(w->Txtfind->text(), QStringLiteral("李二"));
        QCOMPARE(w->SelCard, QStringLiteral("V000000002"));
        QCOMPARE(w->HFGrid->Rows(), 3);  // a find does not refill the grid

        // The name search lists by card, wildcards dropped, counts untouched.
        w->TxtSearch->setText(QStringLiteral("%二_"));
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 3), QStringLiteral("李二"));
        QCOMPARE(w->SelCard, QStringLiteral("V000000002"));
        // The quote is dropped as well, and the empty rest lists both members. Searched for as a
        // character it would have found one, and the grid would have two rows.
        w->TxtSearch->setText(QStringLiteral("'"));
        QCOMPARE(w->HFGrid->Rows(), 3);
        // The counts describe the whole member file, so narrowing the list must not change them.
        QCOMPARE(w->Label1[16]->text(), QStringLiteral("零租：1人,點數：1人, 共：2人"));
    }

    void gridAndKeys()
    {
        for (int i = 1; i <= 4; ++i)
            member(QStringLiteral("V00000000%1").arg(i), QStringLiteral("零租"), QStringLiteral("會員%1").arg(i));
        Frm_user_add *w = open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // A click on a member row shows it; on the header row nothing.
        const QRect second = w->HFGrid->visualRect(w->HFGrid->model()->index(1, 1));
        QTest::mouseClick(w->HFGrid->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w->SelCard, QStringLiteral("V000000002"));
        // Down on row 3 shows row 3, the row current when the key went down.
        w->HFGrid->setRow(3);
        QTest::keyClick(w->HFGrid, Qt::Key_Down);
        QCOMPARE(w->SelCard, QStringLiteral("V000000003"));
        QCOMPARE(w->HFGrid->Row(), 4);

        // Digit keys choose the value of a locked box; others change nothing.
        QTest::keyClick(w->Txt[1], Qt::Key_2);
        QCOMPARE(w->text(1), QStringLiteral("點數"));
        QTest::keyClick(w->Txt[1], Qt::Key_4);
        QCOMPARE(w->text(1), QStringLiteral("點數"));
        QTest::keyClick(w->Txt[6], Qt::Key_1);
        QTest::keyClick(w->Txt[6], Qt::Key_3);
        QCOMPARE(w->text(6), QStringLiteral("男"));

        // Typing stops at a box's limit; letters of the card box go upper case.
        w->CBut[0]->Click();
        line(w, 2)->clear();
        // Sixteen letters are typed and thirteen arrive, A to M. This typing limit is tighter than
        // the 20 characters the box can hold.
        QTest::keyClicks(w->Txt[2], QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(w->text(2), QStringLiteral("ABCDEFGHIJKLM"));

        // Esc anywhere closes the window.
        QTest::keyClick(w->Txt[5], Qt::Key_Escape);
        // Polls instead of checking once, because the window may be unloaded after the key has
        // been handled.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_add")));
        QCOMPARE(MainWindowLink::front(), 0);
    }

    void enterWalksTheBoxes()
    {
        Frm_user_add *w = open();
        w->show();
        w->activateWindow();
        // Focus moves can be checked in an active window only, so the test waits for it before the
        // first key.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->Txt[18]->setFocus();
        QTest::keyClick(w->Txt[18], Qt::Key_Return);
        // The way forward and the way back are not mirror images: Enter leads to box 0 from 18 and
        // also from 19, while Up from box 0 leads to 19.
        QCOMPARE(QApplication::focusWidget(), w->Txt[0]);
        QTest::keyClick(w->Txt[0], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w->Txt[19]);
        QTest::keyClick(w->Txt[19], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->Txt[0]);
        // Up from the rebate box passes over the secondary-card page not shown.
        w->Txt[27]->setFocus();
        QTest::keyClick(w->Txt[27], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w->Txt[19]);
    }
};

// Brings the main function and the application object that the widgets need. The generated moc
// code is included after the class because that class is declared in this .cpp and not in a
// header.
QTEST_MAIN(TestFrmUserAdd)
#include "tstdb_frm_user_add.moc"
