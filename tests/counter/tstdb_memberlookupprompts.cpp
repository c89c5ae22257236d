// The two 會員卡號 prompts on screen: the top-up prompt opens the purchase
// window for the member of the class asked (converting a zero-rent member when
// the operator says yes), keeps the counter and the menu disabled for it, and
// gives everything back on Esc; the timed-reading prompt fills the window that
// asked and enables it again. Several members on one key go to the chooser;
// cancelling it serves no one.
#include "TestShop.h"
#include "MainWindowStandIn.h"
#include "ShopRows.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_input.h"
#include "counter/Frm_user_inputa.h"
#include "counter/Frm_user_rkey.h"
#include "counter/Frm_user_viptellme.h"
#include "counter/TimedReadingMember.h"
#include "db/StationLink.h"
#include "members/MemberEditorChild.h"
#include "ui/CounterMemberPanel.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// The position in this list is the opener number used in the data tables: 0 points, 1 monthly, 2
// discount card. The TopUpKind values follow the same order, one higher.
const QStringList kPurchaseWindows{QStringLiteral("Frm_user_vipadd"), QStringLiteral("Frm_user_monadd"),
                                   QStringLiteral("Frm_user_discadd")};
// Indexed by mode - 1: mode 1 is Frm_user_hour and mode 2 is Frm_user_hourend.
const QStringList kReadingWindows{QStringLiteral("Frm_user_hour"), QStringLiteral("Frm_user_hourend")};

// A purchase window as the prompt sees it: the top-up and opener it was
// handed and the card written into it.
class PurchaseStandIn : public QWidget, public MemberEditorChild {
public:
    // Both defaults differ from what the prompt hands over, so a prompt that forgot the call would
    // be noticed.
    TopUpKind kind = TopUpKind::None;
    int opener = 0;
    QString card;
    void setTopUp(TopUpKind k, int o) override
    {
        kind = k;
        opener = o;
    }
    // Only box 0, the card, is recorded. Text written to another box is accepted and dropped.
    void setBoxText(int index, const QString &text) override
    {
        if (index == 0)
            card = text;
    }
};

// The counter, as far as F12 asks it: the keys of the member it showed last.
class CounterStandIn : public QWidget, public CounterMemberPanel {
public:
    // Static, because the registry creates the counter window itself. A test can set the keys
    // without holding the instance, and init() empties them again.
    static inline std::array<QString, 6> keys;
    QString signedInCard() const override { return keys[1]; }
    // The field must be 0 to 5, in the order name, card, phone, mobile, birthday, ID number. There
    // is no range check, so the prompt must not ask while no field is chosen.
    QString memberKey(int field) const override { return keys[size_t(field)]; }
};

// A timed-reading window: card, class and points as written, in order.
class ReadingStandIn : public QWidget, public TimedReadingMember {
public:
    // Each call adds one entry, so a window filled twice shows two entries and an untouched one
    // shows none.
    QStringList taken;
    void takeReadingMember(const QString &card, const QString &memberClass, const QString &points) override
    {
        taken << card + QLatin1Char('|') + memberClass + QLatin1Char('|') + points;
    }
};

QString memberClass(const QString &card)
{
    return shopDb().scalar(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toString();
}

// Texts of the message boxes shown since init() emptied the history, questions included, oldest
// first.
QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &s : Msg::history())
        out << s.text;
    return out;
}
}  // namespace

class TestMemberLookupPrompts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Not owned here: the registry creates both windows and cleanup() unloads them. init() sets
    // the pointers afresh for the next test.
    QWidget *counter = nullptr, *menu = nullptr;
    QList<int> answers;  // answers of the question boxes, in turn (No when none is left)

    // The prompt as an opener leaves it: the top-up asked, counter and menu disabled.
    Frm_user_input *openTopUp(int points, int month, int disc, const QString &key = {})
    {
        // The argument equal to 2 selects the top-up, and the first such argument wins. For
        // example, (0, 2, 0) gives Month, and no 2 at all gives None.
        const TopUpKind kind = points == 2  ? TopUpKind::Points
                               : month == 2 ? TopUpKind::Month
                               : disc == 2  ? TopUpKind::Disc
                                            : TopUpKind::None;
        // Opened as a child of the menu, the way an opener would do it, rather than taken straight
        // from the registry as openReading() does.
        QWidget *w = publicMod::ShowChildForm(menu, QStringLiteral("Frm_user_input"));
        auto *prompt = qobject_cast<Frm_user_input *>(w);
        if (prompt) {
            prompt->setTopUp(kind, 0);
            // With the default key the box stays empty, ready for a test that types or presses
            // F12.
            prompt->setBoxText(0, key);
        }
        return prompt;
    }
    // Mode 1 or 2 picks the asking window. With shown set to false the prompt is loaded but stays
    // hidden, which is how the unseen searches are tested.
    Frm_user_inputa *openReading(int mode, bool shown = true)
    {
        QWidget *reading = WindowRegistry::window(kReadingWindows.at(mode - 1));
        reading->show();
        // The asking window is disabled by its opener and not by the prompt, so the helper does it
        // here. Giving it back is the prompt's task.
        reading->setEnabled(false);
        auto *prompt = WindowRegistry::window<Frm_user_inputa>(QStringLiteral("Frm_user_inputa"));
        // The tag, "1" or "2", is all the prompt is told about who asked. It decides which window
        // gets filled and enabled again.
        prompt->setOpenerTag(QString::number(mode));
        if (shown)
            prompt->show();
        return prompt;
    }
    static PurchaseStandIn *purchase(const QString &name)
    {
        return dynamic_cast<PurchaseStandIn *>(WindowRegistry::find(name));
    }
    // Looks the window up without creating it, so openReading() with the same mode has to come
    // first.
    static ReadingStandIn *reading(int mode)
    {
        return dynamic_cast<ReadingStandIn *>(WindowRegistry::find(kReadingWindows.at(mode - 1)));
    }
    static Frm_user_rkey *chooser() { return WindowRegistry::find<Frm_user_rkey>(QStringLiteral("Frm_user_rkey")); }
    static bool loaded(const char *name) { return WindowRegistry::isLoaded(QString::fromLatin1(name)); }

private slots:
    // Runs once for the whole class. The replaced factories stay in place, while the windows they
    // make are unloaded after each test.
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
        for (const QString &name : kPurchaseWindows)
            WindowRegistry::replace(name, [] { return static_cast<QWidget *>(new PurchaseStandIn); });
        for (const QString &name : kReadingWindows)
            WindowRegistry::replace(name, [] { return static_cast<QWidget *>(new ReadingStandIn); });
    }
    void init()
    {
        resetRecords();
        MainWindowStandIn::open();
        CounterStandIn::keys = {};
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        answers.clear();
        Msg::history().clear();
        // Only Yes/No boxes use up an answer, so a plain notice cannot shift the sequence. An
        // unplanned question is answered No, which leaves the member unconverted.
        Msg::setScript([this](const Msg::Shown &s) {
            if (s.buttons != Msg::YesNo)
                return int(Msg::AnsOk);
            return answers.isEmpty() ? int(Msg::AnsNo) : answers.takeFirst();
        });
        counter = WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        menu = WindowRegistry::window(QStringLiteral("Frm_menu"));
        // Both must really be shown and enabled at the start. The tests then follow how the prompt
        // disables them and gives them back.
        counter->show();
        menu->show();
        // P1 and Z1 share a phone; Z2 and Z3 share another.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話, 類別) VALUES "
                            "('P1', '王大明', '0221234', '點數'), ('Z1', '王大', '0221234', '零租'), "
                            "('Z2', '林美', '0331234', '零租'), ('Z3', '林美玉', '0331234', '零租'), "
                            "('M1', '陳包', '0441234', '包月')"));
    }
    void cleanup()
    {
        // The main window goes first, then whatever is still loaded. The script and the shop
        // outlast the windows, so a box or query raised while closing still finds both.
        WindowRegistry::unload(QStringLiteral("TamrelMDI"));
        for (const QString &name : WindowRegistry::loaded())
            WindowRegistry::unload(name);
        // Lets deferred closing work run while the shop still exists.
        QCoreApplication::processEvents();
        Msg::clearScript();
        shop.reset();
    }

    void promptLoadsWithTheCardFieldAndItsCode()
    {
        Frm_user_input *p = openTopUp(2, 0, 0);
        QCOMPARE(p->windowTitle(), QStringLiteral("會員卡號"));
        QCOMPARE(p->Cmba->currentText(), QStringLiteral("卡號"));
        QCOMPARE(p->CMDBut[0]->Caption(), QStringLiteral("ESC 取消"));
        QCOMPARE(p->CMDBut[1]->Caption(), QStringLiteral("Enter 確定"));
        // The front value reads 2 while the top-up prompt is loaded, 8 for the timed-reading
        // prompt and 0 once the prompt is gone. Later tests use it to tell that a prompt was
        // properly released.
        QCOMPARE(MainWindowLink::front(), 2);
        // Focus arrives through the event loop, so the check has to be retried rather than made
        // once.
        QTRY_COMPARE(QApplication::focusWidget(), p->Txt);
        // Typed letters become capitals. The card look-up is case-sensitive, so without this a
        // typed p1 would not find P1.
        QTest::keyClicks(p->Txt, QStringLiteral("p1a"));
        QCOMPARE(p->Txt->text(), QStringLiteral("P1A"));
        WindowRegistry::unload(p);
        QCOMPARE(MainWindowLink::front(), 0);
        Frm_user_inputa *a = openReading(1);
        QCOMPARE(MainWindowLink::front(), 8);
        QCOMPARE(a->Cmba->currentText(), QStringLiteral("卡號"));
    }

    void topUpOpensThePurchaseWindow_data()
    {
        QTest::addColumn<int>("opener");  // 0 points, 1 monthly, 2 discount card
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("card");
        QTest::newRow("points by card") << 0 << "卡號" << "P1" << "P1";
        // Z1 has this phone too, but the points member is served alone: neither the chooser nor
        // the conversion question appears.
        QTest::newRow("points and zero-rent on one phone") << 0 << "電話" << "0221234" << "P1";
        QTest::newRow("monthly by name") << 1 << "姓名" << "陳包" << "M1";
        // 王大 is also the beginning of P1's name 王大明. Whole-value matching leaves Z1 as the only
        // member found.
        QTest::newRow("discount card by name") << 2 << "姓名" << "王大" << "Z1";
    }
    void topUpOpensThePurchaseWindow()
    {
        QFETCH(int, opener);
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, card);
        // Turns the opener number into the one argument that is 2: opener 1 becomes openTopUp(0,
        // 2, 0, key).
        Frm_user_input *p = openTopUp(opener == 0 ? 2 : 0, opener == 1 ? 2 : 0, opener == 2 ? 2 : 0, key);
        p->Cmba->setCurrentText(field);
        QTest::keyClick(p->Txt, Qt::Key_Return);
        // Joining the texts puts the unexpected message itself into the failure report.
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(QLatin1Char('\n'))));
        PurchaseStandIn *bought = purchase(kPurchaseWindows.at(opener));
        QVERIFY(bought);
        QCOMPARE(bought->card, card);
        // The purchase window was handed its kind, by the prompt (opener 2).
        QCOMPARE(int(bought->kind), opener + 1);
        // openTopUp() gave the prompt opener 0, so the 2 seen here was set by the prompt and not
        // passed through.
        QCOMPARE(bought->opener, 2);
        // The purchase window is there as soon as the key press returns, but the prompt may unload
        // a little later through the event loop.
        QTRY_VERIFY(!loaded("Frm_user_input"));
        QCOMPARE(MainWindowLink::front(), 0);
        // The purchase window gives the counter and the menu back when it closes.
        QVERIFY(!counter->isEnabled());
        QVERIFY(!menu->isEnabled());
        // Z1 is on the shared phone in one row and is served as zero-rent in another. Neither may
        // change its class.
        QCOMPARE(memberClass(QStringLiteral("Z1")), QStringLiteral("零租"));
    }

    void refusalsKeepThePromptOpen_data()
    {
        QTest::addColumn<int>("opener");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("monthly: not monthly") << 1 << "卡號" << "Z1" << "卡號：Z1　並非〔包月會員〕";
        QTest::newRow("discount card: not zero-rent") << 2 << "卡號" << "P1" << "卡號：P1　並非〔零租會員〕";
        QTest::newRow("points: neither") << 0 << "卡號" << "M1" << "卡號：M1　並非〔點數會員或(零租會員可支援轉點數會員)〕";
        // 陳 begins the name of M1, who is a monthly member. The refusal is therefore due to the
        // partial value alone, not to the class.
        QTest::newRow("part of a name") << 1 << "姓名" << "陳" << "姓名：陳　並非〔包月會員〕";
        QTest::newRow("last four of a phone") << 0 << "電話" << "1234" << "電話：1234　並非〔點數會員或(零租會員可支援轉點數會員)〕";
        // The field list can be typed into. Text that is not one of its entries leaves no field
        // chosen, and the message differs from the one for a value not found.
        QTest::newRow("typed into the field list") << 0 << "會員" << "P1" << "條件選項請勿輸入其它文字";
    }
    void refusalsKeepThePromptOpen()
    {
        QFETCH(int, opener);
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, message);
        Frm_user_input *p = openTopUp(opener == 0 ? 2 : 0, opener == 1 ? 2 : 0, opener == 2 ? 2 : 0, key);
        p->Cmba->setCurrentText(field);
        // Button 1 is the confirming one, so this takes the same decision as Enter in the box.
        p->CMDBut_Click(1);
        QCOMPARE(messages(), QStringList{message});
        // Runs pending events first. A prompt that had wrongly queued its own closing would
        // otherwise still look open in the next check.
        QCoreApplication::processEvents();
        QVERIFY(loaded("Frm_user_input") && p->isVisible());
        // The key stays in the box, so the operator can correct it instead of typing it again.
        QCOMPARE(p->Txt->text(), key);
        QVERIFY(!counter->isEnabled());
        for (const QString &name : kPurchaseWindows)
            QVERIFY(!WindowRegistry::isLoaded(name));
    }

    void zeroRentMemberConvertedOnYesOnly_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Msg::AnsYes);
        QTest::newRow("no") << int(Msg::AnsNo);
    }
    void zeroRentMemberConvertedOnYesOnly()
    {
        QFETCH(int, answer);
        const bool yes = answer == Msg::AnsYes;
        // A points row with an empty card must not be taken for Z1's row. It has to survive, and
        // Z1 must get a row of its own.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES ('', 400, 100)"));
        answers = {answer};
        Frm_user_input *p = openTopUp(2, 0, 0, QStringLiteral("Z1"));
        // Key code 13 is Enter, handed directly to the form's handler, so neither focus nor
        // visibility plays a part.
        p->Form_KeyPress(13);
        // The question is the only box in both cases: a successful conversion is not announced,
        // and No brings no further message.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("零租轉點數"));
        QVERIFY(Msg::history().first().text.startsWith(QStringLiteral("卡號：Z1　並非〔點數會員〕\r\n")));
        QCOMPARE(memberClass(QStringLiteral("Z1")), yes ? QStringLiteral("點數") : QStringLiteral("零租"));
        // On yes, the new row must hold 0 points at a rate of 100; on no, there must be no row at
        // all for Z1.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員 WHERE 卡號 = 'Z1' AND 點數 = 0 AND 折數 = 100")),
                 yes ? 1 : 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員 WHERE 卡號 = ''")), 1);
        // The purchase window opens only after a conversion, since a zero-rent member cannot buy
        // points as such.
        QCOMPARE(purchase(QStringLiteral("Frm_user_vipadd")) != nullptr, yes);
        if (yes) {
            QCOMPARE(purchase(QStringLiteral("Frm_user_vipadd"))->card, QStringLiteral("Z1"));
            QTRY_VERIFY(!loaded("Frm_user_input"));
        } else {
            QCoreApplication::processEvents();
            // After No the prompt is still there with its key, ready for another member.
            QVERIFY(p->isVisible());
            QCOMPARE(p->Txt->text(), QStringLiteral("Z1"));
        }
    }

    void aFailedConversionOpensNothing()
    {
        exec(QStringLiteral("DROP TABLE 點數會員"));
        // Yes is given, so the conversion is really attempted and fails on the missing table
        // rather than being declined.
        answers = {int(Msg::AnsYes)};
        Frm_user_input *p = openTopUp(2, 0, 0, QStringLiteral("Z1"));
        p->Form_KeyPress(13);
        // First the question, then the failure notice. A third box would mean that the prompt went
        // on after the failure.
        QCOMPARE(Msg::history().size(), 2);
        QVERIFY(lastMessage().startsWith(QStringLiteral("零租轉點數失敗：")));
        QCOMPARE(memberClass(QStringLiteral("Z1")), QStringLiteral("零租"));
        QVERIFY(!purchase(QStringLiteral("Frm_user_vipadd")));
        QCoreApplication::processEvents();
        QVERIFY(p->isVisible());
    }

    void sharedKeyGoesToTheChooser_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("second member picked") << true;
        QTest::newRow("chooser cancelled") << false;
    }
    void sharedKeyGoesToTheChooser()
    {
        QFETCH(bool, confirm);
        // The Yes is prepared for both rows. When the chooser is cancelled it must stay unused,
        // because no question is asked then.
        answers = {int(Msg::AnsYes)};
        Frm_user_input *p = openTopUp(2, 0, 0, QStringLiteral("0331234"));
        p->Cmba->setCurrentText(QStringLiteral("電話"));
        p->Form_KeyPress(13);
        Frm_user_rkey *c = chooser();
        QVERIFY(c && c->isVisible());
        // The prompt is blocked while the chooser is open, so a second search cannot start
        // underneath it.
        QVERIFY(!p->isEnabled());
        QCOMPARE(c->LView->topLevelItemCount(), 2);
        QCOMPARE(c->Txt[0]->text(), QStringLiteral("電話"));
        QCOMPARE(c->Txt[1]->text(), QStringLiteral("0331234"));
        QVERIFY(messages().isEmpty());  // nothing asked before a member is chosen
        // Picks the second row instead of the first, so a chooser that hands back its first entry
        // regardless would be caught by the Z3 checks.
        c->LView->setCurrentItem(c->LView->topLevelItem(1));
        QCOMPARE(c->Txt[4]->text(), QStringLiteral("Z3"));
        QTest::keyClick(c->LView, confirm ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!loaded("Frm_user_rkey"));
        // Z2 was found by the same phone but not chosen, so its class stays in both cases.
        QCOMPARE(memberClass(QStringLiteral("Z2")), QStringLiteral("零租"));
        QCOMPARE(memberClass(QStringLiteral("Z3")), confirm ? QStringLiteral("點數") : QStringLiteral("零租"));
        // The table starts empty, so confirming gives exactly one row, Z3's, and cancelling gives
        // none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), confirm ? 1 : 0);
        // The counter stays disabled either way: after confirming it waits for the purchase
        // window, after cancelling for the prompt.
        QVERIFY(!counter->isEnabled());
        if (confirm) {
            QCOMPARE(purchase(QStringLiteral("Frm_user_vipadd"))->card, QStringLiteral("Z3"));
            QTRY_VERIFY(!loaded("Frm_user_input"));
        } else {
            QVERIFY(messages().isEmpty());
            QVERIFY(p->isEnabled() && p->isVisible());
            QCOMPARE(p->Txt->text(), QStringLiteral("0331234"));
            QVERIFY(!purchase(QStringLiteral("Frm_user_vipadd")));
        }
    }

    void f12TakesTheCounterMembersValueAndSearches()
    {
        // In field order, so the phone number is at index 2. F12 with 電話 selected must fetch
        // 0441234 and not the card M1.
        CounterStandIn::keys = {QStringLiteral("陳包"), QStringLiteral("M1"), QStringLiteral("0441234"),
                                QStringLiteral("0911"), QStringLiteral("0800404"), QStringLiteral("E1")};
        Frm_user_input *p = openTopUp(0, 2, 0);
        p->Cmba->setCurrentText(QStringLiteral("電話"));
        // The box is empty before this key, so the value searched can only come from the counter.
        // One key press both copies it and runs the search.
        QTest::keyClick(p->Txt, Qt::Key_F12);
        QCOMPARE(purchase(QStringLiteral("Frm_user_monadd"))->card, QStringLiteral("M1"));
        QTRY_VERIFY(!loaded("Frm_user_input"));

        // No field chosen: nothing copied, the search stops with its message.
        Frm_user_input *q = openTopUp(0, 2, 0);
        // No list entry matches this text, so there is no valid index with which to ask the
        // counter for a key.
        q->Cmba->setCurrentText(QStringLiteral("xx"));
        QTest::keyClick(q->Txt, Qt::Key_F12);
        QCOMPARE(q->Txt->text(), QString());
        QCOMPARE(lastMessage(), QStringLiteral("條件選項請勿輸入其它文字"));
    }

    void escGivesUpTheTopUp()
    {
        Frm_user_input *p = openTopUp(0, 0, 2, QStringLiteral("Z1"));
        // Checked before Esc, otherwise finding both windows enabled afterwards would prove
        // nothing.
        QVERIFY(!counter->isEnabled() && !menu->isEnabled());
        QTest::keyClick(p->Txt, Qt::Key_Escape);
        QTRY_VERIFY(!loaded("Frm_user_input"));
        QVERIFY(counter->isEnabled() && menu->isEnabled());
        QCOMPARE(MainWindowLink::front(), 0);
        for (const QString &name : kPurchaseWindows)
            QVERIFY(!WindowRegistry::isLoaded(name));
        QVERIFY(messages().isEmpty());
    }

    void aFailedQueryOpensNothing()
    {
        exec(QStringLiteral("DROP TABLE 客戶資料"));
        Frm_user_input *p = openTopUp(2, 0, 0, QStringLiteral("P1"));
        p->Form_KeyPress(13);
        // A single box: the failure is reported and the conversion question does not follow it.
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(lastMessage().startsWith(QStringLiteral("查詢會員失敗：")));
        QVERIFY(!purchase(QStringLiteral("Frm_user_vipadd")));
        QVERIFY(p->isVisible());

        Frm_user_inputa *a = openReading(2);
        a->setBoxText(0, QStringLiteral("P1"));
        a->Form_KeyPress(13);
        QVERIFY(lastMessage().startsWith(QStringLiteral("查詢會員失敗：")));
        // After a failed query the asking window receives nothing, not even an empty fill. It
        // stays disabled because its prompt is still open.
        QVERIFY(reading(2)->taken.isEmpty());
        QVERIFY(!reading(2)->isEnabled());
    }

    void statusWindowSearchesAtOnce()
    {
        auto *status = WindowRegistry::window<Frm_user_viptellme>(QStringLiteral("Frm_user_viptellme"));
        QVERIFY(status);
        status->Txtvip->setText(QStringLiteral("P1"));
        // The status window opens the prompt, hands it the card and starts the search itself. This
        // test does not touch the prompt, so the purchase window must appear from this one click.
        status->CanBut_Click();
        QVERIFY(purchase(QStringLiteral("Frm_user_vipadd")));
        QCOMPARE(int(purchase(QStringLiteral("Frm_user_vipadd"))->kind), int(TopUpKind::Points));
        QCOMPARE(purchase(QStringLiteral("Frm_user_vipadd"))->card, QStringLiteral("P1"));
        QTRY_VERIFY(!loaded("Frm_user_input"));
        QVERIFY(!counter->isEnabled());
    }

    void readingFillsTheWindowThatAsked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pointsRow");  // "" none
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero-rent, start window") << 1 << "Z1" << "" << QStringList{"Z1|零租|0"} << "";
        QTest::newRow("monthly, checkout") << 2 << "M1" << "" << QStringList{"M1|包月|0"} << "";
        QTest::newRow("points, 35") << 2 << "P1" << "35" << QStringList{"P1|點數|35"} << "";
        // The only row with both a fill and a message: the window gets 0 points, yet the prompt
        // stays open because there was something to report.
        QTest::newRow("points row missing")
            << 1 << "P1" << "" << QStringList{"P1|點數|0"} << "系統在〔點數會員〕未找到卡號：P1";
        QTest::newRow("not a member") << 1 << "X9" << "" << QStringList{} << "卡號：X9　並非〔會員〕";
    }
    void readingFillsTheWindowThatAsked()
    {
        QFETCH(int, mode);
        QFETCH(QString, key);
        QFETCH(QString, pointsRow);
        QFETCH(QStringList, taken);
        QFETCH(QString, message);
        if (!pointsRow.isEmpty())
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES (?, ?, 100)"), {key, Money::whole(pointsRow.toLongLong()).toColumn()});
        Frm_user_inputa *a = openReading(mode);
        a->setBoxText(0, key);
        QTest::keyClick(a->Txt, Qt::Key_Return);
        QCOMPARE(reading(mode)->taken, taken);
        // With an empty message column this also checks that no box was shown.
        QCOMPARE(lastMessage(), message);
        // The message decides whether the prompt closes, not the fill. P1 without its points row
        // is written into the window, but that window stays disabled until the prompt goes.
        if (message.isEmpty()) {
            QTRY_VERIFY(!loaded("Frm_user_inputa"));
            QVERIFY(reading(mode)->isEnabled());
            QCOMPARE(MainWindowLink::front(), 0);
        } else {
            QCoreApplication::processEvents();
            QVERIFY(a->isVisible());
            QVERIFY(!reading(mode)->isEnabled());
            QCOMPARE(MainWindowLink::front(), 8);
        }
        QVERIFY(counter->isEnabled());  // the counter has no part in timed reading
    }

    void readingWithASharedKeyAndEsc()
    {
        Frm_user_inputa *a = openReading(1);
        a->Cmba->setCurrentText(QStringLiteral("電話"));
        a->setBoxText(0, QStringLiteral("0221234"));
        a->CMDBut_Click(1);
        Frm_user_rkey *c = chooser();
        QVERIFY(c && c->isVisible());
        // A timed reading serves members of any class here, so the points member P1 and the
        // zero-rent Z1 are both offered. A points top-up on the same phone would take P1 alone.
        QCOMPARE(c->LView->topLevelItemCount(), 2);
        QTest::keyClick(c->LView, Qt::Key_Escape);
        QTRY_VERIFY(!loaded("Frm_user_rkey"));
        QVERIFY(reading(1)->taken.isEmpty());
        QVERIFY(a->isEnabled() && a->isVisible());

        // The prompt must be able to search again after a cancelled chooser. The old chooser has
        // been unloaded, so its pointer is fetched anew below.
        a->CMDBut_Click(1);
        c = chooser();
        QVERIFY(c);
        // Column 3 of the list holds the card. Searching by it makes the test independent of the
        // row order.
        QTreeWidgetItem *zeroRent = c->LView->findItems(QStringLiteral("Z1"), Qt::MatchExactly, 3).value(0);
        QVERIFY(zeroRent);
        c->LView->setCurrentItem(zeroRent);
        c->CaBut_Click(1);
        QTRY_COMPARE(reading(1)->taken, QStringList{QStringLiteral("Z1|零租|0")});
        QTRY_VERIFY(!loaded("Frm_user_inputa"));
        QVERIFY(reading(1)->isEnabled());

        // Esc from the prompt: the window back, nothing written.
        a = openReading(1);
        // The asking window is still the one filled above, so its old entry has to go before
        // "nothing written" can be checked.
        reading(1)->taken.clear();
        a->setBoxText(0, QStringLiteral("P1"));
        QTest::keyClick(a->Txt, Qt::Key_Escape);
        QTRY_VERIFY(!loaded("Frm_user_inputa"));
        QVERIFY(reading(1)->isEnabled());
        QVERIFY(reading(1)->taken.isEmpty());
    }

    // The timed-reading look-up (the matches, a points member's balance, and
    // the member picked in the chooser) is read on the station link's worker:
    // with the screen's own connection closed the window that asked is
    // filled, the prompt closes and nothing is said, seen or unseen.
    void readingLooksUpNothingOnTheScreensThread()
    {
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES ('P1', ?, 100)"), {Money::whole(35).toColumn()});
        // A copy is kept because it is needed twice: to start the station link, and to reopen the
        // screen's connection at the end.
        const DbConfig config = shopDb().config();
        StationLink::start(config);
        shopDb().close();
        Frm_user_inputa *a = openReading(2);
        a->setBoxText(0, QStringLiteral("P1"));
        QTest::keyClick(a->Txt, Qt::Key_Return);
        // Results are collected in locals and compared at the end. A failing check returns from
        // the function at once, which here would leave the link running and the connection closed
        // for the next test.
        const QStringList takenByCard = reading(2)->taken;
        // qWaitFor gives back a bool, whereas the QTRY macros would return from the function on
        // failure.
        const bool closedByCard = QTest::qWaitFor([] { return !loaded("Frm_user_inputa"); });

        a = openReading(1);
        a->Cmba->setCurrentText(QStringLiteral("電話"));
        a->setBoxText(0, QStringLiteral("0331234"));
        a->CMDBut_Click(1);
        Frm_user_rkey *c = chooser();
        // Null is tolerated here and in the following lines for the same reason: a missing chooser
        // or row is reported only after the connection is open again.
        QTreeWidgetItem *picked = c ? c->LView->findItems(QStringLiteral("Z3"), Qt::MatchExactly, 3).value(0) : nullptr;
        if (picked) {
            c->LView->setCurrentItem(picked);
            c->CaBut_Click(1);
        }
        const bool chosen = QTest::qWaitFor([] { return !reading(1)->taken.isEmpty() && !loaded("Frm_user_inputa"); });
        const QStringList takenByChoice = reading(1)->taken;

        // Third case, with the prompt hidden. The window is the one filled by card earlier, so its
        // entry is cleared first.
        a = openReading(2, false);
        reading(2)->taken.clear();
        a->setBoxText(0, QStringLiteral("Z2"));
        a->Form_KeyPress(13);
        const QStringList takenUnseen = reading(2)->taken;
        const QStringList said = messages();
        // The link is stopped and the screen's connection restored before the first check that can
        // leave the function.
        StationLink::stop();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        // Checked first, because a message text explains a missing fill better than the
        // comparisons that follow.
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('|'))));
        QCOMPARE(takenByCard, QStringList{QStringLiteral("P1|點數|35")});
        QVERIFY(closedByCard);
        QVERIFY(picked && chosen);
        QCOMPARE(takenByChoice, QStringList{QStringLiteral("Z3|零租|0")});
        QCOMPARE(takenUnseen, QStringList{QStringLiteral("Z2|零租|0")});
    }

    void checkoutTokenSearchesUnseen()
    {
        Frm_user_inputa *a = openReading(2, false);
        a->setBoxText(0, QStringLiteral("X9"));
        a->Form_KeyPress(13);
        // A hidden prompt still reports its refusal in a message box.
        QCOMPARE(lastMessage(), QStringLiteral("卡號：X9　並非〔會員〕"));
        QVERIFY(loaded("Frm_user_inputa") && !a->isVisible());
        // The front value stays at 8 although the prompt was not shown: it follows loading, not
        // visibility.
        QCOMPARE(MainWindowLink::front(), 8);
        // The same hidden prompt is used for a second search, so a refusal must leave it able to
        // work.
        a->setBoxText(0, QStringLiteral("Z2"));
        a->Form_KeyPress(13);
        QCOMPARE(reading(2)->taken, QStringList{QStringLiteral("Z2|零租|0")});
        // Success unloads the prompt even though it was never visible.
        QTRY_VERIFY(!loaded("Frm_user_inputa"));
    }
};

QTEST_MAIN(TestMemberLookupPrompts)
#include "tstdb_memberlookupprompts.moc"
