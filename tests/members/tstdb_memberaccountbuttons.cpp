// The member editor's account-window buttons: the order and words of their
// checks, the hand-over records set before the window loads, the values
// written into the window's boxes, and that only the editor is disabled.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_add.h"
#include "members/MemberAccountButtons.h"
#include "members/MemberEditorChild.h"

#include <QPushButton>
#include <QtTest>

using MemberAccountButtons::Button;
using MemberAccountButtons::EditorView;

namespace {

// Fixture statements must succeed. qFatal aborts the whole test program with the SQL and its
// error, so a broken setup is not mistaken for a failed check.
void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// The class is a QVariant, not a QString, so that a caller can also store NULL, as init() does for
// N1.
void member(const QString &card, const QVariant &kind)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名) VALUES (?, ?, '會員')"), {card, kind});
}

// A window of a later subsystem as the editor sees it: what it was handed,
// in order.
class ChildStandIn : public QWidget, public MemberEditorChild {
public:
    // One string per call, in call order. Comparing the whole list therefore fails on a wrong
    // value and also on a missing, extra or swapped call.
    QStringList calls;
    void setTopUp(TopUpKind kind, int opener) override
    {
        calls << QStringLiteral("TopUp=%1 opener %2").arg(int(kind)).arg(opener);
    }
    void setBoxText(int index, const QString &text) override
    {
        calls << QStringLiteral("Txt(%1)=%2").arg(index).arg(text);
    }
    void setOpenerTag(const QString &tag) override { calls << QStringLiteral("Tag=") + tag; }
    void focusBox(int index) override { calls << QStringLiteral("focus Txt(%1)").arg(index); }
};

const QStringList &standInNames()
{
    static const QStringList names{QStringLiteral("Frm_user_vipedit"), QStringLiteral("Frm_user_monedit"),
                                   QStringLiteral("Frm_vipcoedit"),    QStringLiteral("Frm_vipfeededit"),
                                   QStringLiteral("Frm_user_onvip"),   QStringLiteral("Frm_user_vipadd"),
                                   QStringLiteral("Frm_user_monadd"),  QStringLiteral("Frm_user_vippjt"),
                                   QStringLiteral("Frm_user_bkedit"),  QStringLiteral("Frm_user_vippitelog"),
                                   QStringLiteral("Frm_user_bk")};
    return names;
}

// Gives null when the window found is not a ChildStandIn or there is none, so tests verify the
// pointer before reading its calls.
ChildStandIn *standIn(const QString &name) { return dynamic_cast<ChildStandIn *>(WindowRegistry::find(name)); }

}  // namespace

class TestMemberAccountButtons : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    Frm_user_add *open()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        // Drops anything reported up to and including the load, so a test sees only the messages
        // its own clicks cause.
        Msg::history().clear();
        return w;
    }

private slots:
    void initTestCase()
    {
        for (const QString &name : standInNames())
            WindowRegistry::replace(name, [] { return static_cast<QWidget *>(new ChildStandIn); });
    }
    // QtTest runs this before every test function and again before every data row of checks(), so
    // rows cannot influence each other.
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        StaffSession.account = StaffSessionRecord::Account::Demo;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        member(QStringLiteral("P1"), QStringLiteral("點數"));
        member(QStringLiteral("M1"), QStringLiteral("包月"));
        member(QStringLiteral("Z1"), QStringLiteral("零租"));
        // A QVariant with a type but no value is null and is stored as NULL. The N1 row in
        // checks_data() expects this class to read as empty text: 為〔〕會員.
        member(QStringLiteral("N1"), QVariant(QMetaType(QMetaType::QString)));
    }
    // Runs after failed tests too. The windows go before the shop, so none of those listed is
    // still loaded when its database is released.
    void cleanup()
    {
        for (const QString &name : standInNames())
            WindowRegistry::unload(name);
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    // Each row gives a button, the editor's four values and the exact refusal text. An empty
    // message means the button may go ahead.
    void checks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("view");  // SelCard, card box, name box, class box
        QTest::addColumn<QString>("message");
        const QString n1 = QStringLiteral("卡號：XX　在客戶資料中未找到,請使用正確卡號.");
        // Only the 異動包月 row expects the one-line n1; the other unknown-card rows expect this
        // longer text.
        const QString n2 = n1 + QStringLiteral("\r\n{或請先建立會員基本資料}");
        auto row = [](const char *name, Button b, QStringList v, const QString &m) {
            QTest::newRow(name) << int(b) << v << m;
        };
        // The card and class boxes name a valid 點數 member, yet the empty SelCard alone leads to
        // the refusal: adjustments do not fall back on the boxes.
        row("異動點數 without a member: A1", Button::PointsEdit, {"", "P1", "甲", "點數"},
            "請先選取〔點數會員〕--才能進行〔異動點數〕動作.");
        row("異動包月 without a member: A2", Button::MonthEdit, {"", "M1", "甲", ""},
            "請先選取〔包月會員〕--才能進行〔異動包月〕動作.");
        row("異動租欠 without a member: A3", Button::ArrearsEdit, {"", "", "", ""},
            "請先選取〔會員〕--才能進行〔異動租欠〕動作.");
        row("異動回饋 without a member: A4", Button::RebateEdit, {"", "", "", ""},
            "請先選取〔會員〕--才能進行〔異動回饋金〕動作.");
        row("異動包月 on an unknown card: one line", Button::MonthEdit, {"XX", "", "", ""}, n1);
        row("異動點數 on an unknown card: two lines", Button::PointsEdit, {"XX", "", "", ""}, n2);
        row("異動租欠 on an unknown card", Button::ArrearsEdit, {"XX", "", "", ""}, n2);
        row("異動回饋 on an unknown card", Button::RebateEdit, {"XX", "", "", ""}, n2);
        row("異動點數 for a 零租 member: C1", Button::PointsEdit, {"Z1", "", "", ""},
            "指定卡號：Z1　--為〔零租〕會員,須是〔點數會員〕才能〔異動點數〕");
        row("異動點數 for a member without class", Button::PointsEdit, {"N1", "", "", ""},
            "指定卡號：N1　--為〔〕會員,須是〔點數會員〕才能〔異動點數〕");
        row("異動包月 for a 點數 member: C2", Button::MonthEdit, {"P1", "", "", ""},
            "指定卡號：P1　--為〔點數〕會員,須是〔包月會員〕才能〔異動包月〕");
        row("異動租欠 for any member", Button::ArrearsEdit, {"Z1", "", "", ""}, "");
        row("點數開卡續 without a name: P, although the card exists", Button::OpenPoints, {"", "P1", "", ""},
            "請先選取或指定〔點數會員〕--才能進行開通動作.");
        // The reverse of the adjustments: a selected M1 does not make up for an empty card box.
        row("包月開卡續 without a card: P", Button::OpenMonth, {"M1", "", "甲", ""},
            "請先選取或指定〔包月會員〕--才能進行開通動作.");
        row("零折開卡續 on an unknown card: N2", Button::OpenDiscount, {"", "XX", "甲", ""}, n2);
        // checks() also puts P1 into 折數會員, but the message expected here is still the one about
        // its class.
        row("零折開卡續 for a 點數 member: K", Button::OpenDiscount, {"", "P1", "甲", ""},
            "指定卡號：P1　--為〔點數〕會員,須使用〔點數開通〕功能");
        row("零折開卡續 for a 零租 member", Button::OpenDiscount, {"", "Z1", "甲", ""}, "");
        // P1 is a discount card in checks(), so this row also shows that the missing name is
        // reported before the discount card is.
        row("加續方案 without a name: J", Button::Plan, {"P1", "P1", "", "點數"},
            "請先指定〔零租_點數_包月_會員〕-- 才能進行{加續方案}動作.");
        row("加續方案 with a discount card: D", Button::Plan, {"", "P1", "甲", "點數"},
            "卡號：P1 , 已加入{零租折數} ; 無法再加入{方案}");
        // DX is in 折數會員 but not in 客戶資料. Were the member looked up first, the answer would be n2,
        // as for XX below.
        row("加續方案: the discount card before the member", Button::Plan, {"", "DX", "甲", ""},
            "卡號：DX , 已加入{零租折數} ; 無法再加入{方案}");
        row("加續方案 on an unknown card: N2", Button::Plan, {"", "XX", "甲", ""}, n2);
        row("舊卡轉換新卡 checks nothing", Button::CardMove, {"", "", "", ""}, "");
        row("購點記錄 checks nothing", Button::PointsLog, {"", "", "", ""}, "");
    }
    void checks()
    {
        QFETCH(int, button);
        QFETCH(QStringList, view);
        // Must come before refusal(), because the 加續方案 rows for P1 and DX depend on it.
        exec(QStringLiteral("INSERT INTO 折數會員 (卡號) VALUES ('P1'), ('DX')"));
        EditorView v{view.at(0), view.at(1), view.at(2), view.at(3)};
        QTEST(MemberAccountButtons::refusal(Button(button), v), "message");
    }

    // Selection and card box differ on purpose. The selected Z1 would be accepted and P1 is
    // refused, so a refusal shows that the box was checked, and selCard must then have changed
    // from Z1 to P1.
    void purchaseButtonsSelectTheCardBox()
    {
        // Also when the class then refuses.
        EditorView v{QStringLiteral("Z1"), QStringLiteral("P1"), QStringLiteral("甲"), QString()};
        QVERIFY(!MemberAccountButtons::refusal(Button::OpenDiscount, v).isEmpty());
        QCOMPARE(v.selCard, QStringLiteral("P1"));
    }

    void adjustmentOpensForTheSelectedMember()
    {
        // A second open window, there to show that opening the adjustment disables the editor and
        // leaves other windows usable.
        auto *counter = WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("P1"));
        w->setText(2, QStringLiteral("TYPED"));  // the adjustment works on the selection, not the box
        emit w->CBut[1]->Click();
        ChildStandIn *child = standIn(QStringLiteral("Frm_user_vipedit"));
        QVERIFY(child);
        // A list of exactly one entry also proves that no tag and no top-up record was handed
        // over.
        QCOMPARE(child->calls, QStringList{QStringLiteral("Txt(0)=P1")});
        QVERIFY(child->isVisible());
        QVERIFY(!w->isEnabled());
        QVERIFY(counter->isEnabled());
        QVERIFY(Msg::history().isEmpty());
        // Its close (here an unload) gives the editor back.
        WindowRegistry::unload(child);
        QVERIFY(w->isEnabled());
    }

    void arrearsWindowTakesItsTagFirst()
    {
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("Z1"));
        emit w->CBut[4]->Click();
        ChildStandIn *child = standIn(QStringLiteral("Frm_vipcoedit"));
        QVERIFY(child);
        QCOMPARE(child->calls, QStringList({QStringLiteral("Tag=1"), QStringLiteral("Txt(0)=Z1")}));
    }

    void afterTheClearEveryAdjustmentAsksForAMember()
    {
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("P1"));
        emit w->CBut[0]->Click();  // 清空
        // Typing the card back into the box must not restore the selection that 清空 dropped.
        w->setText(2, QStringLiteral("P1"));
        for (int i : {1, 2, 4, 5})
            emit w->CBut[size_t(i)]->Click();
        // One message per click, in loop order: index 0 belongs to CBut[1] and index 3 to CBut[5].
        QCOMPARE(Msg::history().size(), 4);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("請先選取〔點數會員〕--才能進行〔異動點數〕動作."));
        QCOMPARE(Msg::history().at(3).text, QStringLiteral("請先選取〔會員〕--才能進行〔異動回饋金〕動作."));
        QVERIFY(w->isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_vipedit")));
    }

    void purchaseWindowsTakeTheirOpenerAndCard()
    {
        Frm_user_add *w = open();
        w->setText(2, QStringLiteral("P1"));
        // The purchase buttons refuse an empty name, so the box is filled by hand. No member is
        // shown here, and SelCard must come from the card box.
        w->setText(5, QStringLiteral("甲"));
        w->Cmdopen[0]->click();
        ChildStandIn *points = standIn(QStringLiteral("Frm_user_vipadd"));
        QVERIFY(points);
        QCOMPARE(points->calls, QStringList({QStringLiteral("TopUp=1 opener 1"), QStringLiteral("Txt(0)=P1")}));
        QCOMPARE(w->SelCard, QStringLiteral("P1"));
        // The editor is disabled while the child is open, and click() does nothing on a disabled
        // button, so the child has to go before the next purchase.
        WindowRegistry::unload(points);

        w->setText(2, QStringLiteral("M1"));
        w->Cmdopen[1]->click();
        ChildStandIn *month = standIn(QStringLiteral("Frm_user_monadd"));
        QVERIFY(month);
        QCOMPARE(month->calls, QStringList({QStringLiteral("TopUp=2 opener 1"), QStringLiteral("Txt(0)=M1")}));
        QCOMPARE(w->SelCard, QStringLiteral("M1"));
    }

    void planWindowTakesCardAndClass()
    {
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("M1"));
        // Checked first because click() on a disabled button is silently ignored, and the failure
        // would otherwise only show up as a missing window.
        QVERIFY(w->Cmdpjt->isEnabled());
        w->Cmdpjt->click();
        ChildStandIn *plan = standIn(QStringLiteral("Frm_user_vippjt"));
        QVERIFY(plan);
        QCOMPARE(plan->calls, QStringList({QStringLiteral("Txt(0)=M1"), QStringLiteral("Txt(13)=包月")}));
    }

    void windowsThatCheckNothing()
    {
        Frm_user_add *w = open();
        // 舊卡轉換新卡 with no member shown: an empty old-card box, focus on the new one.
        emit w->CBut[3]->Click();
        ChildStandIn *move = standIn(QStringLiteral("Frm_user_onvip"));
        QVERIFY(move);
        QCOMPARE(move->calls, QStringList({QStringLiteral("Txt(1)="), QStringLiteral("focus Txt(0)")}));
        // Gives the editor back before the next window is opened from it.
        WindowRegistry::unload(move);
        // 購點記錄 opens without any member.
        emit w->DBut[0]->Click();
        QVERIFY(standIn(QStringLiteral("Frm_user_vippitelog")));
        WindowRegistry::unload(QStringLiteral("Frm_user_vippitelog"));
        QVERIFY(Msg::history().isEmpty());
    }

    void dueDateEditorTakesTheSelection()
    {
        // The rental row is in place before the member is shown, and the due-date button is then
        // expected to be enabled.
        exec(QStringLiteral("INSERT INTO 外租內閱 (卡號, 租況) VALUES ('Z1', '已租')"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("Z1"));
        QVERIFY(w->Cmdb->isEnabled());
        w->Cmdb->click();
        ChildStandIn *edit = standIn(QStringLiteral("Frm_user_bkedit"));
        QVERIFY(edit);
        QCOMPARE(edit->calls, QStringList{QStringLiteral("Txt(0)=Z1")});
    }

    void aWindowNotYetBuiltIsSaidSo()
    {
        // Any of the editor's windows this build does not hold.
        const QList<Button> candidates{Button::OpenDiscount, Button::Address, Button::MonthLog};
        Frm_user_add *w = open();
        for (Button b : candidates) {
            const QString name = MemberAccountButtons::windowName(b);
            // A registered window would really open, so the loop looks for the first candidate
            // without one. Testing that single one is enough, hence the return below.
            if (WindowRegistry::has(name))
                continue;
            // Z1 with a name passes the checks of 零折開卡續, so for that button the failure comes from
            // the absent window and not from a refusal.
            EditorView v{QString(), QStringLiteral("Z1"), QStringLiteral("甲"), QString()};
            QVERIFY(!MemberAccountButtons::open(w, b, v));
            // The operator is told in words, never the window's internal name.
            QVERIFY(Msg::history().last().text.endsWith(QStringLiteral("此功能尚未提供.")));
            QVERIFY(!Msg::history().last().text.contains(name));
            QVERIFY(w->isEnabled());
            return;
        }
        // Reached only when all candidates are registered. The test then counts as skipped, not as
        // passed.
        QSKIP("every window of the editor is in this build");
    }
};

// Supplies main() and the application object that the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMemberAccountButtons)
#include "tstdb_memberaccountbuttons.moc"
