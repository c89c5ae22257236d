// Secondary cards: the member editor's page 副卡資料 (add, modify, delete,
// clear with their refusals and the uniqueness of 副卡號) and the counter's
// picker against a stand-in counter.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "ui/CounterSecondaryCard.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_bk_secvip.h"
#include "members/Frm_user_add.h"
#include "members/SecondaryCards.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Runs a setup or change statement; a failed one ends the whole test program through qFatal with
// the SQL and the error, so a test never goes on with half its data.
void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// Reads one number, not only a COUNT: member() fetches a key with it and addModifyDelete a points
// value. A NULL comes back as 0, so an expected 0 does not prove that a value was stored.
qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

// NULL and the empty text both compare equal to QString() here; where the difference matters, ask
// the scalar's isNull() directly.
QString value(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toString();
}

// Adds a main member and returns its 編號, found again by card number, so a test must give each
// member a different card. The result is the 序號 under which card() files the secondary cards.
qint64 member(const QString &card, const QString &name)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名, 生日) VALUES ('2026-01-05', ?, '點數', ?, '721122')"),
         {card, name});
    return count(QStringLiteral("SELECT 編號 FROM 客戶資料 WHERE 卡號 = ?"), {card});
}

// Writes the row straight into the table, past the editor's checks. The sex is fixed to 女 and the
// relation to 女兒; 日期 and 正卡點數 are not set, so a test that needs them must update the row itself.
void card(qint64 seq, const QString &number, const QString &name, const QString &birthday = QString(),
          const QString &remark = QString())
{
    exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名, 性別, 生日, 正副關係, 備註) VALUES (?, ?, ?, '女', ?, '女兒', ?)"),
         {seq, number, name, birthday, remark});
}

// An empty history gives an empty text, so a message that never came fails the comparison instead
// of calling last() on an empty list.
QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

// This station's counter as far as the picker uses it.
class CounterStandIn : public QWidget, public CounterSecondaryCard {
public:
    // Static, so the tests set and read the values without holding the window, and they outlive
    // it; init() has to empty them. The picker tests use 1 for the card number, 2 for the name and
    // 6 for the birthday. No index is checked against the array's size.
    static inline QString panel[7];
    // The secondary card chosen at the counter: 0 its 序號, 1 its 副卡號, 2 the holder's name.
    static inline QString vipB[3];
    // Adds up over a whole test, so an expected value counts every return to the scan box since
    // init(), not just the last one.
    static inline int scanFocus = 0;
    QString memberPanelText(int index) const override { return panel[index]; }
    void setMemberPanelText(int index, const QString &text) override { panel[index] = text; }
    QString TxtvipBText(int index) const override { return vipB[index]; }
    void setTxtvipBText(int index, const QString &text) override { vipB[index] = text; }
    void focusTxtBar() override { ++scanFocus; }
};

}  // namespace

// QtTest runs the private slots in the order they are declared, with init() and cleanup() around
// each, so no test relies on rows or windows left by another. The plain methods above the slots
// are helpers and are not run as tests.
class TestSecondaryCards : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // With an empty argument no member is loaded into the editor. The history is emptied after
    // loading, so the tests see just the messages of their own clicks.
    Frm_user_add *editor(const QString &shown)
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        if (!shown.isEmpty())
            w->ShowVipDetails(shown);
        Msg::history().clear();
        return w;
    }
    // Boxes 20 to 25 are 副卡號, 姓名, 性別, 生日, 正副關係 and 備註. QStringList::value() gives an empty text
    // past the end, so a list of three sets 20 to 22 and empties 23 to 25.
    static void fill(Frm_user_add *w, const QStringList &fields)
    {
        for (int i = 0; i < 6; ++i)
            w->setText(20 + i, fields.value(i));
    }
    // Gives six texts in the order fill() takes them; a cleared page therefore equals
    // QStringList(6), six empty strings.
    static QStringList fields(Frm_user_add *w)
    {
        QStringList out;
        for (int i = 20; i <= 25; ++i)
            out << w->text(i);
        return out;
    }

    // The history is emptied before opening, unlike in editor(), so a message shown while the
    // picker opens stays visible to the test. The cast gives null when the opened window is not a
    // picker.
    Frm_bk_secvip *openPicker()
    {
        Msg::history().clear();
        auto *picker = qobject_cast<Frm_bk_secvip *>(SecondaryCards::openPicker());
        return picker;
    }

private slots:
    // Runs once before the tests. From here on the registry builds these two windows from the
    // given functions, so the picker finds a counter it can write to and a menu it can disable
    // without the real windows.
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    // Runs before each test and again before each data row, so the four rows of requiredFields
    // each get their own shop.
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The arrays are static and would otherwise carry a choice from one test into the next.
        for (QString &s : CounterStandIn::panel)
            s.clear();
        for (QString &s : CounterStandIn::vipB)
            s.clear();
        CounterStandIn::scanFocus = 0;
    }
    // QtTest calls this even when a check failed halfway, so a picker left open does not reach the
    // next test. The windows go before the shop, so none of them outlives the database it reads.
    void cleanup()
    {
        for (const char *w : {"Frm_bk_secvip", "Frm_user_add", "Frm_user_bk", "Frm_menu"})
            WindowRegistry::unload(QString::fromUtf8(w));
        shop.reset();
    }

    // ---- the member editor's page ----

    void noMainMemberRefused()
    {
        Frm_user_add *w = editor(QString());
        fill(w, {QStringLiteral("S01"), QStringLiteral("小明"), QStringLiteral("男")});
        // In button order: CaBut[0] adds, [1] modifies, [2] deletes, and [3] clears.
        const char *actions[] = {"新增", "修改", "刪除"};
        for (int i = 0; i < 3; ++i) {
            w->CaBut[size_t(i)]->Click();
            QCOMPARE(lastMessage(), QStringLiteral("請先選擇正卡會員,才能開始進行{") + QString::fromUtf8(actions[i]) +
                                        QStringLiteral("}動作"));
        }
        QCOMPARE(Msg::history().size(), 3);  // 刪除 refused before its question
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡")), 0);
        w->CaBut[3]->Click();  // 清空 is never refused
        QCOMPARE(fields(w), QStringList(6));
    }

    // The rows also fix the order of the checks: number, then name, then sex. "no name" lacks the
    // sex too, yet expects the message about the name; "blank name" passes the name check with its
    // single space and is stopped at the sex.
    void requiredFields_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << QStringList{QString(), QStringLiteral("小明"), QStringLiteral("男")}
                                   << QStringLiteral("請輸入副卡號");
        QTest::newRow("no name") << QStringList{QStringLiteral("S01"), QString(), QString()}
                                 << QStringLiteral("請輸入姓名");
        QTest::newRow("no sex") << QStringList{QStringLiteral("S01"), QStringLiteral("小明"), QString()}
                                << QStringLiteral("請選擇性別");
        // A blank is a name: nothing is trimmed.
        QTest::newRow("blank name") << QStringList{QStringLiteral("S01"), QStringLiteral(" "), QString()}
                                    << QStringLiteral("請選擇性別");
    }
    void requiredFields()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        // A member must be shown first, or the refusal for a missing main member would come before
        // these checks.
        member(QStringLiteral("V1"), QStringLiteral("王大"));
        Frm_user_add *w = editor(QStringLiteral("V1"));
        for (int button : {0, 1}) {
            // Without this, the message left by the add button would satisfy the check on the
            // modify button.
            Msg::history().clear();
            fill(w, typed);
            w->CaBut[size_t(button)]->Click();
            QCOMPARE(lastMessage(), message);
            QCOMPARE(w->text(20), typed.value(0));  // a refusal keeps the fields
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡")), 0);
    }

    // One long walk in which each step builds on the rows left by the one before. S09 of the
    // second member is there throughout as the card that this member's page must not touch.
    void addModifyDelete()
    {
        const qint64 seq = member(QStringLiteral("V1"), QStringLiteral("王大"));
        const qint64 other = member(QStringLiteral("V2"), QStringLiteral("李二"));
        card(other, QStringLiteral("S09"), QStringLiteral("李小妹"));
        Frm_user_add *w = editor(QStringLiteral("V1"));
        // Box 26 holds the shown member's key; the added card is later checked to carry the same
        // value as its 序號.
        QCOMPARE(w->text(26), QString::number(seq));
        QCOMPARE(w->HFGrida->Rows(), 1);  // headings only
        QCOMPARE(w->HFGrida->TextMatrix(0, 5), QStringLiteral("當時正卡點數"));

        // Add: the holder's sex only through its buttons; an apostrophe kept.
        w->Cmdasex[1]->click();
        QCOMPARE(w->text(22), QStringLiteral("女"));
        w->Cmdasex[0]->click();
        // Box 22 is read before fill() runs and written back unchanged, so the 男 set by the button
        // is what gets saved.
        fill(w, {QStringLiteral("S02"), QStringLiteral("王'小"), w->text(22), QStringLiteral("1001122"), QString(),
                 QString()});
        w->CaBut[0]->Click();
        QVERIFY(Msg::history().isEmpty());  // no confirmation
        QCOMPARE(fields(w), QStringList(6));
        // The heading counts as a row: one card gives 2 rows, and the card is in row 1.
        QCOMPARE(w->HFGrida->Rows(), 2);
        QCOMPARE(w->HFGrida->TextMatrix(1, 2), QStringLiteral("S02"));
        QCOMPARE(w->HFGrida->TextMatrix(1, 3), QStringLiteral("王'小"));
        QCOMPARE(w->HFGrida->TextMatrix(1, 4), QString());  // no rental yet
        QCOMPARE(w->HFGrida->TextMatrix(1, 5), QString());
        QCOMPARE(value(QStringLiteral("SELECT 正副關係 FROM 會員副卡 WHERE 副卡號 = 'S02'")), QString());
        // Asked of the scalar itself, because value() would show a NULL date and an empty one
        // alike.
        QVERIFY(shopDb().scalar(QStringLiteral("SELECT 日期 FROM 會員副卡 WHERE 副卡號 = 'S02'")).isNull());
        QCOMPARE(count(QStringLiteral("SELECT 序號 FROM 會員副卡 WHERE 副卡號 = 'S02'")), seq);

        // A number any card holds, this member's or another's, is refused
        // naming its holder; the fields stay.
        fill(w, {QStringLiteral("S09"), QStringLiteral("王三"), QStringLiteral("男")});
        w->CaBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("重覆 {副卡號:S09 , 姓名:李小妹} 已使用! 請更換"));
        QCOMPARE(w->text(20), QStringLiteral("S09"));
        // The refusal kept the other boxes, so changing the number alone is enough for the next
        // attempt.
        w->setText(20, QStringLiteral("S02"));
        w->CaBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("重覆 {副卡號:S02 , 姓名:王'小} 已使用! 請更換"));
        // Cards compare as the member add compares them: without regard to case.
        w->setText(20, QStringLiteral("s02"));
        w->CaBut[0]->Click();
        // The message quotes the number as stored, S02, not the s02 that was typed.
        QCOMPARE(lastMessage(), QStringLiteral("重覆 {副卡號:S02 , 姓名:王'小} 已使用! 請更換"));
        // The two are S09 from the setup and S02 from the one accepted add; the three refusals
        // added nothing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡")), 2);

        // Modify: another member's number, or a number this member lacks,
        // changes nothing; the number itself never changes.
        exec(QStringLiteral("UPDATE 會員副卡 SET 日期 = '2026-02-01 10:00:00', 正卡點數 = 35 WHERE 副卡號 = 'S02'"));
        Msg::history().clear();
        fill(w, {QStringLiteral("S09"), QStringLiteral("改名"), QStringLiteral("男")});
        w->CaBut[1]->Click();
        // S09 does exist, but under the other member, so it gets the same answer as S03, which no
        // member has.
        QCOMPARE(lastMessage(), QStringLiteral("所輸入 {副卡號:S09} 不存在原正卡內,請勿修改副卡號"));
        QCOMPARE(value(QStringLiteral("SELECT 姓名 FROM 會員副卡 WHERE 副卡號 = 'S09'")), QStringLiteral("李小妹"));
        w->setText(20, QStringLiteral("S03"));
        w->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("所輸入 {副卡號:S03} 不存在原正卡內,請勿修改副卡號"));

        // Refilling the boxes from the saved row shows that the refused changes left it alone and
        // that the birthday and the sex were stored.
        w->ShowSecCard(seq, QStringLiteral("S02"));
        QCOMPARE(fields(w), (QStringList{QStringLiteral("S02"), QStringLiteral("王'小"), QStringLiteral("男"),
                                         QStringLiteral("1001122"), QString(), QString()}));
        // Box 20 keeps S02, the number by which the modify finds its row.
        w->setText(21, QStringLiteral("王小"));
        w->setText(24, QStringLiteral("兒子"));
        w->setText(25, QStringLiteral("常來"));
        Msg::history().clear();
        w->CaBut[1]->Click();
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(fields(w), QStringList(6));
        QCOMPARE(value(QStringLiteral("SELECT 姓名 FROM 會員副卡 WHERE 副卡號 = 'S02'")), QStringLiteral("王小"));
        QCOMPARE(value(QStringLiteral("SELECT 正副關係 FROM 會員副卡 WHERE 副卡號 = 'S02'")), QStringLiteral("兒子"));
        // The 35 points and the rental date were put into the table by hand; a modify that wrote
        // the whole row anew would lose them.
        QCOMPARE(count(QStringLiteral("SELECT 正卡點數 FROM 會員副卡 WHERE 副卡號 = 'S02'")), 35);
        QCOMPARE(w->HFGrida->TextMatrix(1, 4), QStringLiteral("2026-02-01 10:00:00"));

        // Delete asks first; only this member's card of that number goes.
        w->setText(20, QStringLiteral("S02"));
        // The script answers every question until another is set, so the Yes set below serves both
        // deletes that follow.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CaBut[2]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("刪除副卡"));
        QCOMPARE(lastMessage(), QStringLiteral("確定要刪除 ?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡")), 2);
        QCOMPARE(w->text(20), QStringLiteral("S02"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        // Even with Yes the delete is bound to the shown member: S09 belongs to the other one and
        // stays.
        w->setText(20, QStringLiteral("S09"));
        w->CaBut[2]->Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 副卡號 = 'S09'")), 1);
        w->setText(20, QStringLiteral("S02"));
        w->CaBut[2]->Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 副卡號 = 'S02'")), 0);
        QCOMPARE(fields(w), QStringList(6));
        QCOMPARE(w->HFGrida->Rows(), 1);
        // Deleted, the number can be added again.
        fill(w, {QStringLiteral("S02"), QStringLiteral("王小"), QStringLiteral("男")});
        w->CaBut[0]->Click();
        QCOMPARE(w->HFGrida->Rows(), 2);
    }

    // Sends real key events and counts what the box accepted: of 30 nines, box 20 keeps 13, box 21
    // keeps 10, box 23 keeps 7 and box 24 keeps 20. Seven is just enough for a birthday such as
    // 1001122.
    void typingLimits()
    {
        member(QStringLiteral("V1"), QStringLiteral("王大"));
        Frm_user_add *w = editor(QStringLiteral("V1"));
        w->show();
        w->SSTab1->setCurrentIndex(1);
        const QList<QPair<int, int>> limits{{20, 13}, {21, 10}, {23, 7}, {24, 20}};
        for (const auto &l : limits) {
            QTest::keyClicks(w->Txt[size_t(l.first)], QString(30, QLatin1Char('9')));
            QCOMPARE(w->text(l.first).size(), l.second);
        }
        // Box 22 takes no typed keys; the sex gets there through the buttons or from code, as in
        // fill().
        QTest::keyClicks(w->Txt[22], QStringLiteral("M"));
        QCOMPARE(w->text(22), QString());
        QVERIFY(w->isLocked(26));
    }

    // A failed write is said, and the fields stay for another try.
    void failedWriteReported()
    {
        member(QStringLiteral("V1"), QStringLiteral("王大"));
        Frm_user_add *w = editor(QStringLiteral("V1"));
        // Dropped after the editor has loaded the member, so it is the add that meets the missing
        // table and not the opening of the page.
        exec(QStringLiteral("DROP TABLE 會員副卡"));
        fill(w, {QStringLiteral("S01"), QStringLiteral("小明"), QStringLiteral("男")});
        w->CaBut[0]->Click();
        // Just the fixed start is compared; the text after it is left open.
        QVERIFY(lastMessage().startsWith(QStringLiteral("副卡新增失敗!!")));
        QCOMPARE(w->text(20), QStringLiteral("S01"));
    }

    // ---- the counter's picker ----

    void pickerListsAndHandsOver()
    {
        // The cards go in out of order, S20 before S10, so the expected order cannot come from
        // insertion. S05 of the other member is lower than both and would head the list if the
        // picker did not keep to one member.
        const qint64 seq = member(QStringLiteral("V1"), QStringLiteral("王大"));
        card(seq, QStringLiteral("S20"), QStringLiteral("二妹"), QStringLiteral("1020304"), QStringLiteral("備二"));
        card(seq, QStringLiteral("S10"), QStringLiteral("大妹"), QStringLiteral("0991231"), QStringLiteral("備一"));
        card(member(QStringLiteral("V2"), QStringLiteral("李二")), QStringLiteral("S05"), QStringLiteral("別家"));
        // Both windows are loaded before the picker opens, so that their disabling, and their
        // enabling when it closes, can be seen on these pointers.
        QWidget *counter = WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        QWidget *menu = WindowRegistry::window(QStringLiteral("Frm_menu"));
        CounterStandIn::panel[1] = QStringLiteral("V1");
        CounterStandIn::panel[2] = QStringLiteral("王大");
        CounterStandIn::panel[6] = QStringLiteral("721122");

        Frm_bk_secvip *w = openPicker();
        QVERIFY(w);
        QVERIFY(!counter->isEnabled());
        QVERIFY(!menu->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("正卡:V1 姓名:王大"));
        QCOMPARE(w->text(0), QStringLiteral("V1"));
        QCOMPARE(w->text(1), QStringLiteral("721122"));
        // By ascending number, numbered 1 to n; the first card shown.
        QCOMPARE(w->LView->columnCount(), 8);
        QCOMPARE(w->LView->headerItem()->text(6), QStringLiteral("正副關係"));
        QCOMPARE(w->LView->topLevelItemCount(), 2);
        QCOMPARE(w->LView->topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(w->LView->topLevelItem(0)->text(1), QString::number(seq));
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("S10"));
        QCOMPARE(w->LView->topLevelItem(1)->text(0), QStringLiteral("2"));
        // The boxes follow the selected row: 2 the number, 3 the birthday, 4 the note, 5 the 序號
        // and 6 the name.
        QCOMPARE(w->text(2), QStringLiteral("S10"));
        QCOMPARE(w->text(3), QStringLiteral("0991231"));
        QCOMPARE(w->text(4), QStringLiteral("備一"));
        QCOMPARE(w->text(5), QString::number(seq));
        QCOMPARE(w->text(6), QStringLiteral("大妹"));

        // 租書登入 at once hands over the lowest number; the note is not saved.
        w->setText(4, QStringLiteral("改過的備註"));
        // The picker's buttons are numbered differently from the editor's: [0] takes over the
        // birthday, [1] leaves, [2] hands the card over, [3] cancels the choice.
        w->CaBut[2]->Click();
        QCOMPARE(CounterStandIn::vipB[0], QString::number(seq));
        QCOMPARE(CounterStandIn::vipB[1], QStringLiteral("S10"));
        QCOMPARE(CounterStandIn::vipB[2], QStringLiteral("大妹"));
        // Polled, because the window may go only once the event loop has run. The pointer must not
        // be used after this; every further round opens a new picker.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
        QVERIFY(counter->isEnabled());
        QVERIFY(menu->isEnabled());
        QCOMPARE(CounterStandIn::scanFocus, 1);
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 會員副卡 WHERE 副卡號 = 'S10'")), QStringLiteral("備一"));

        // A clicked row is the one handed over.
        w = openPicker();
        // The click handler is called directly with the second row, which is S20 in the sorted
        // list.
        w->LView_ItemClick(w->LView->topLevelItem(1));
        QCOMPARE(w->text(2), QStringLiteral("S20"));
        QCOMPARE(w->text(6), QStringLiteral("二妹"));
        w->CaBut[2]->Click();
        QCOMPARE(CounterStandIn::vipB[1], QStringLiteral("S20"));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));

        // Esc and 離開 change nothing on the counter.
        w = openPicker();
        w->show();
        // The key goes to the list, so Esc must work from there too and not just from the window
        // itself.
        QTest::keyClick(w->LView, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
        // S20 is the choice from the round before, so an exit that wrote anything to this slot
        // would show here.
        QCOMPARE(CounterStandIn::vipB[1], QStringLiteral("S20"));
        QVERIFY(counter->isEnabled() && menu->isEnabled());
        w = openPicker();
        w->CaBut[1]->Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
        QCOMPARE(CounterStandIn::vipB[1], QStringLiteral("S20"));

        // 取消登入 empties the choice.
        w = openPicker();
        w->CaBut[3]->Click();
        for (const QString &s : CounterStandIn::vipB)
            QCOMPARE(s, QString());
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
        QVERIFY(counter->isEnabled() && menu->isEnabled());
        // One return to the scan box for each of the five closings: two hand-overs, Esc, 離開 and
        // 取消登入.
        QCOMPARE(CounterStandIn::scanFocus, 5);
    }

    // Button [0] puts the shown card's birthday into the counter's panel and, unlike the
    // hand-over, also saves the note. Both wait for the Yes. One member and one card exist here,
    // so the queries below need no WHERE.
    void pickerHolderBirthday()
    {
        const qint64 seq = member(QStringLiteral("V1"), QStringLiteral("王大"));
        card(seq, QStringLiteral("S10"), QStringLiteral("大妹"), QStringLiteral("0991231"), QStringLiteral("備一"));
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        CounterStandIn::panel[1] = QStringLiteral("V1");
        CounterStandIn::panel[6] = QStringLiteral("721122");
        // A choice that is not in the table, set beforehand to show whether the birthday button
        // writes to it.
        CounterStandIn::vipB[1] = QStringLiteral("S99");

        Frm_bk_secvip *w = openPicker();
        // A note of two lines must come back from the table with its line break as it was.
        w->setText(4, QStringLiteral("第一行\r\n第二行"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CaBut[0]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("更換生日"));
        QCOMPARE(lastMessage(), QStringLiteral("確定要更換{副卡:生日}到目前{正卡:生日}欄位 ?"));
        // A No leaves the picker open, and the same window is used for the second try with the
        // edited note still in its box.
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
        QCOMPARE(CounterStandIn::panel[6], QStringLiteral("721122"));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 會員副卡")), QStringLiteral("備一"));

        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CaBut[0]->Click();
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 會員副卡")), QStringLiteral("第一行\r\n第二行"));
        QCOMPARE(CounterStandIn::panel[6], QStringLiteral("0991231"));
        QCOMPARE(CounterStandIn::vipB[1], QStringLiteral("S99"));  // the choice is not touched
        // The main member's own record keeps its birthday; the change is made on the counter's
        // panel alone.
        QCOMPARE(value(QStringLiteral("SELECT 生日 FROM 客戶資料")), QStringLiteral("721122"));
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
    }

    // The member's cards deleted after sign-in: nothing to show or hand over.
    void pickerWithoutCards()
    {
        member(QStringLiteral("V1"), QStringLiteral("王大"));
        WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        CounterStandIn::panel[1] = QStringLiteral("V1");
        CounterStandIn::panel[6] = QStringLiteral("721122");
        // Filled beforehand, so that the empty texts expected below prove a write. With no row
        // selected, the hand-over replaces an old choice with nothing instead of leaving it.
        CounterStandIn::vipB[0] = QStringLiteral("7");
        CounterStandIn::vipB[1] = QStringLiteral("S99");
        Frm_bk_secvip *w = openPicker();
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QCOMPARE(w->text(2), QString());
        w->CaBut[2]->Click();
        QCOMPARE(CounterStandIn::vipB[0], QString());
        QCOMPARE(CounterStandIn::vipB[1], QString());
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));

        w = openPicker();
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsYes); });
        w->CaBut[0]->Click();
        // With no card shown the birthday box is empty, and after the Yes that empty text replaces
        // 721122 on the panel.
        QCOMPARE(CounterStandIn::panel[6], QString());
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_bk_secvip")));
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestSecondaryCards)
#include "tstdb_secondarycards.moc"
