// The member editor's settings for all members, 年禁 by a birthday condition,
// the birthday tools, the points total, the selected member's state and its
// plan expiry: questions, statements, messages and what they leave behind.
#include "JobStop.h"
#include "TestShop.h"
#include "OtherStation.h"
#include "Typing.h"

#include "core/Clock.h"
#include "core/InputBox.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_add.h"
#include "members/MemberBulkTools.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Sets up test data through the program's own statement call. A failed statement ends the whole
// test program with qFatal, printing the SQL and the error, so no test goes on to judge half-made
// data.
void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

// Columns not named here are left to the table, so a test that depends on another column sets it
// itself with an UPDATE after its inserts. Every member gets the same name; the tests tell them
// apart by card.
void member(const QString &card, const QString &kind, const QVariant &birthday = QStringLiteral("721122"),
            const QString &state = QStringLiteral("普通"))
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 租況, 生日) VALUES (?, ?, '會員', ?, ?)"),
         {card, kind, state, birthday});
}

// The column name is spliced into the statement because SQL cannot bind an identifier as a
// parameter; pass literal column names only. The card is bound.
QVariant column(const QString &card, const QString &name)
{
    return shopDb().scalar(QStringLiteral("SELECT %1 FROM 客戶資料 WHERE 卡號 = ?").arg(name), {card});
}

// Ordered by card, so the position in the list stands for the card: with V1 and V2 stored, element
// 0 is V1. NULL is written as <null>, which keeps it apart from an empty text in a comparison.
QStringList columnOfAll(const QString &name)
{
    QStringList out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 客戶資料 ORDER BY 卡號").arg(name));
    for (const QVariantList &row : rs.rows())
        out << (row.value(0).isNull() ? QStringLiteral("<null>") : row.value(0).toString());
    return out;
}

// A null variant that still has the text type, bound as SQL NULL. QString("") is a different case:
// an empty text that is not null. The birthday tests store one of each.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

// The messages since the history was last cleared, in the order shown. Comparing the whole list
// also proves that no further message came up.
QStringList shownTexts()
{
    QStringList out;
    for (const Msg::Shown &s : Msg::history())
        out << s.text;
    return out;
}

}  // namespace

// Each test fills the member file, opens the editor, clicks its buttons as a clerk would and then
// compares three things: the stored columns, the message history and what the editor still shows.
// init gives each test or data row its own shop, so no row sees another's members.
class TestMemberBulkTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // The reply to Yes/No questions. The script set in init reads it when a question comes up, so
    // a test can change it between two clicks.
    int answer = Msg::AnsYes;

    // The history is cleared after the window has loaded, so index 0 is the first message that the
    // test itself causes.
    Frm_user_add *open()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        Msg::history().clear();
        return w;
    }

private slots:
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        answer = Msg::AnsYes;
        // Yes/No boxes get the current answer and other boxes get OK, so no message waits for a
        // person. The lambda captures this, not a copy of answer, which is what lets a later
        // change take effect.
        Msg::setScript([this](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? answer : int(Msg::AnsOk); });
        // A fixed day keeps results that depend on today stable: 2007/08/15 is ROC 96/08/15, and
        // 18 years before it is 780815, the date that blank birthdays receive in the formatting
        // tests.
        Clock::set(QDateTime(QDate(2007, 8, 15), QTime(9, 0)));
    }
    void cleanup()
    {
        // The window goes first, while the shop it was opened on still exists.
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    void promptsForEveryMember()
    {
        member(QStringLiteral("V1"), QStringLiteral("點數"));
        // The one suspended member, so that the last step of this test has a state to change.
        member(QStringLiteral("V2"), QStringLiteral("包月"), QStringLiteral("721122"), QStringLiteral("停租"));
        // Both prompts start at N, so the Y written by button 0 shows as a change.
        exec(QStringLiteral("UPDATE 客戶資料 SET 重複提示 = 'N', 押金提示 = 'N'"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("V1"));

        // No comes first: the question is the only message, nothing is written and the selected
        // member stays selected.
        answer = Msg::AnsNo;
        w->Cmdbkayn[0]->click();
        QCOMPARE(columnOfAll(QStringLiteral("重複提示")), QStringList({"N", "N"}));
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("全體設定租書重複提示"));
        QCOMPARE(w->SelCard, QStringLiteral("V1"));

        answer = Msg::AnsYes;
        // Cleared so that the next comparison holds just this run's question and its done message.
        Msg::history().clear();
        w->Cmdbkayn[0]->click();
        QCOMPARE(columnOfAll(QStringLiteral("重複提示")), QStringList({"Y", "Y"}));
        QCOMPARE(shownTexts(), QStringList({"確定要對全體會員執行{租書重複提示}設定為:Y",
                                            "系統已完成〔全體設定租書重複提示〕"}));
        QVERIFY(w->SelCard.isEmpty());  // the editor is reset

        w->Cmdcoayn[0]->click();
        QCOMPARE(columnOfAll(QStringLiteral("押金提示")), QStringList({"Y", "Y"}));
        // Button 0 sets Y and button 1 sets N. Going back to N after the Y above proves that the
        // second button writes too.
        w->Cmdcoayn[1]->click();
        QCOMPARE(columnOfAll(QStringLiteral("押金提示")), QStringList({"N", "N"}));

        // The list index counts from 0 and the stored right from 1: index 2 is the entry 3.永停租 and
        // is stored as 3.
        w->Cmbcp->setCurrentIndex(2);
        Msg::history().clear();
        w->Cmdbkpall->click();
        QCOMPARE(columnOfAll(QStringLiteral("租權")), QStringList({"3", "3"}));
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("確定要對全體會員執行租書權限設定為:3.永停租 ?"));

        // 全體不停租 reloads the list: the count of suspended members goes.
        w->Cmdbkzall->click();
        QCOMPARE(columnOfAll(QStringLiteral("租況")), QStringList({"普通", "普通"}));
        // V2 was suspended at the start, so a count of 2 and 0 can only come from reading the
        // members again after the update.
        QCOMPARE(w->Label1[25]->text(), QStringLiteral("普通:2人,停租:0人"));
    }

    // Each row gives the reply to the choice box and the two limit columns expected afterwards for
    // V1 and V2. Both columns start at 7, so a 7 means untouched.
    void bookLimits_data()
    {
        QTest::addColumn<QVariant>("answer");  // invalid: Cancel
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QStringList>("newLimits");
        QTest::newRow("cancel") << QVariant() << QStringList{"7", "7"} << QStringList{"7", "7"};
        QTest::newRow("empty") << QVariant(QString("")) << QStringList{"7", "7"} << QStringList{"7", "7"};
        // A number that is neither choice ends like Cancel: no question follows and nothing is
        // written.
        QTest::newRow("three") << QVariant(QString("3")) << QStringList{"7", "7"} << QStringList{"7", "7"};
        // Box 19 holds abc, which has no number to read, so the limit is stored as 0 and the run
        // still goes through.
        QTest::newRow("1 with letters in 限租本數") << QVariant(QString("1")) << QStringList{"0", "0"}
                                                 << QStringList{"7", "7"};
        // Box 32 holds 4本: the leading digits count and the rest is dropped, which gives 4.
        QTest::newRow("2 from 新書限本") << QVariant(QString("2")) << QStringList{"7", "7"} << QStringList{"4", "4"};
    }
    void bookLimits()
    {
        // This local answer is the reply to the choice box and hides the class member of the same
        // name. The member stays at Yes, so the confirming question that follows is agreed to.
        QFETCH(QVariant, answer);
        member(QStringLiteral("V1"), QStringLiteral("零租"));
        member(QStringLiteral("V2"), QStringLiteral("點數"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 限本 = 7, 新限本 = 7"));
        Frm_user_add *w = open();
        w->setText(19, QStringLiteral("abc"));
        w->setText(32, QStringLiteral("4本"));
        // No value stands for Cancel. It is kept apart from an empty text, which means OK pressed
        // on an empty box; the data has a row for each.
        InputBox::setScript([answer](const InputBox::Asked &) {
            return answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt;
        });
        w->Cmdbkuall->click();
        QCOMPARE(InputBox::history().size(), 1);
        QCOMPARE(InputBox::history().at(0).prompt, QStringLiteral("請選擇 1.限制租書本數  2.限制新書本數 ?"));
        QCOMPARE(InputBox::history().at(0).title, QStringLiteral("提示"));
        QCOMPARE(InputBox::history().at(0).defaultText, QStringLiteral("1"));
        QVERIFY(InputBox::history().at(0).number);
        QTEST(columnOfAll(QStringLiteral("限本")), "limits");
        QTEST(columnOfAll(QStringLiteral("新限本")), "newLimits");
        const bool changed = answer.toString() == QLatin1String("1") || answer.toString() == QLatin1String("2");
        // A valid choice brings the question and the done message. In the other cases not even the
        // question is shown.
        QCOMPARE(Msg::history().size(), changed ? 2 : 0);
        // The done message has the same wording for both choices, also when the new-book limit was
        // the one set.
        if (changed)
            QCOMPARE(Msg::history().at(1).text, QStringLiteral("系統已完成〔全體設定限制租書本數〕"));
    }

    // The book-limit choice is a number box: a book scanned into the real box
    // is refused naming the code (a code that reads as 1 or 2 would otherwise
    // set every member's limit), the box asks again, and the clerk's number
    // typed after it is the answer.
    void aScanIntoTheBookLimitBoxIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QStringList>("newLimits");
        QTest::newRow("an ISBN, then 2") << "9789861234567" << "2" << QStringList{"7", "7"} << QStringList{"4", "4"};
        // The typed number differs from what the code reads as, so the result shows which one was
        // used. Here 1 stores 5 in 限本; had the scan been taken as 2, 新限本 would hold 4 instead.
        QTest::newRow("a code reading as 2, then 1")
            << "0000000002" << "1" << QStringList{"5", "5"} << QStringList{"7", "7"};
        QTest::newRow("a code reading as 1, then 2")
            << "0000000001" << "2" << QStringList{"7", "7"} << QStringList{"4", "4"};
    }
    void aScanIntoTheBookLimitBoxIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        member(QStringLiteral("V1"), QStringLiteral("零租"));
        member(QStringLiteral("V2"), QStringLiteral("點數"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 限本 = 7, 新限本 = 7"));
        Frm_user_add *w = open();
        w->setText(19, QStringLiteral("5"));
        w->setText(32, QStringLiteral("4"));
        // Without a script the real input dialog opens, which the scan needs in order to have a
        // line to type into.
        InputBox::clearScript();
        bool upAfterScan = false;
        QString shownAfterScan, lineAfterScan;
        QStringList limitsAfterScan;
        QTimer poll;
        poll.setInterval(5);
        // The click below does not return while the modal box is open, so the test's part is
        // played from this timer, which the box's own event loop keeps running.
        connect(&poll, &QTimer::timeout, this, [&] {
            // A guarded pointer, because a scan that was accepted would close the box and could
            // delete it during the waits below.
            QPointer<QInputDialog> box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the waits: they process events, and another tick would start a second
            // scan inside the first.
            poll.stop();
            QLineEdit *line = box->findChild<QLineEdit *>();
            QVERIFY(line);
            QTest::qWait(100);
            Typing::scan(line, code);
            QTest::qWait(50);
            // An open box and an empty history together show that the scan was not taken as the
            // answer; an accepted choice would have closed the box and asked its question.
            upAfterScan = box && box->isVisible() && Msg::history().isEmpty();
            limitsAfterScan = columnOfAll(QStringLiteral("限本")) + columnOfAll(QStringLiteral("新限本"));
            // If the box is gone, line may be gone with it, so nothing more is typed. The check of
            // upAfterScan after the click then fails the test.
            if (!upAfterScan)
                return;
            lineAfterScan = line->text();
            // The label is found by words from the prompt. Line breaks are taken out so that the
            // comparison does not depend on where the text wraps.
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (label->isVisible() && label->text().contains(QStringLiteral("請選擇")))
                    shownAfterScan = label->text().remove(QLatin1Char('\n'));
            // Qt's key codes for the digits equal their character codes ('2' is 0x32, as is
            // Qt::Key_2), so the cast holds for the digits used in the data.
            for (const QChar c : typed)
                Typing::person(line, Qt::Key(c.unicode()));
            Typing::person(line, Qt::Key_Return);
        });
        poll.start();
        w->Cmdbkuall->click();
        // Also stops the timer when no box came up at all, before the variables it refers to go
        // out of scope.
        poll.stop();
        QVERIFY(upAfterScan);
        // Read while the box was still open, 限本 of both members and then 新限本: four times 7, so the
        // scan had written nothing.
        QCOMPARE(limitsAfterScan, QStringList({"7", "7", "7", "7"}));
        QVERIFY2(shownAfterScan.startsWith(InputBox::scanRefusal(code)), qPrintable(shownAfterScan));
        QVERIFY(shownAfterScan.contains(MemberBulkTools::bookLimitPrompt()));
        // After the refusal the line holds the default 1 again and none of the scanned digits. The
        // rows that then type 2 also prove that the typed digit replaces the default: 12 would be
        // no valid choice.
        QCOMPARE(lineAfterScan, QStringLiteral("1"));
        QTEST(columnOfAll(QStringLiteral("限本")), "limits");
        QTEST(columnOfAll(QStringLiteral("新限本")), "newLimits");
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(Msg::history().at(1).text, QStringLiteral("系統已完成〔全體設定限制租書本數〕"));
    }

    // The rows run each comparison against the same six members. Button 0 sets the flag on those
    // that match, button 1 clears it.
    void adultByBirthday_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("flags");  // 年禁 of V1..V6 by card
        // V1 780815, V2 921122, V3 1001122, V4 null, V5 "", V6 1989/08/15 (the
        // AD form of the IC-card read: judged as 780815)
        QTest::newRow("< 921122: a date before in either form, not the day, not ROC year 100")
            << "<" << 0 << QStringList{"1", "0", "0", "0", "0", "1"};
        // Compared as texts, 1001122 would come before 921122, since 1 sorts before 9. This row
        // and the one for < hold only if the years are compared as numbers, 100 after 92.
        QTest::newRow("> 921122: ROC year 100 comes after") << ">" << 0 << QStringList{"0", "0", "1", "0", "0", "0"};
        QTest::newRow("= 921122") << "=" << 0 << QStringList{"0", "1", "0", "0", "0", "0"};
        QTest::newRow("<> 921122: no birthday is never judged")
            << "<>" << 0 << QStringList{"1", "0", "1", "0", "0", "1"};
        // All flags start at 1 here. V1, V3 and V6 differ from 921122 and go to 0; V2 is equal,
        // and V4 and V5 have no birthday, so those three keep their 1.
        QTest::newRow("不勾選 clears") << "<>" << 1 << QStringList{"0", "1", "0", "1", "1", "0"};
    }
    void adultByBirthday()
    {
        QFETCH(QString, op);
        QFETCH(int, button);
        member(QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("780815"));
        member(QStringLiteral("V2"), QStringLiteral("零租"), QStringLiteral("921122"));
        member(QStringLiteral("V3"), QStringLiteral("零租"), QStringLiteral("1001122"));
        member(QStringLiteral("V4"), QStringLiteral("零租"), kNull);
        member(QStringLiteral("V5"), QStringLiteral("零租"), QString(""));
        member(QStringLiteral("V6"), QStringLiteral("零租"), QStringLiteral("1989/08/15"));
        // Flags start at the opposite of what the button writes, so each member that the condition
        // matched shows as a change.
        exec(QStringLiteral("UPDATE 客戶資料 SET 年禁 = ?"), {button == 0 ? 0 : 1});
        Frm_user_add *w = open();
        w->Cmbday->setCurrentText(op);
        w->Txtbday->setText(QStringLiteral("921122"));
        w->Cmdbday[size_t(button)]->click();
        QTEST(columnOfAll(QStringLiteral("年禁")), "flags");
        QCOMPARE(shownTexts(), QStringList({QStringLiteral("確定要執行{租書-解除18禁}設定 條件式 ") + op +
                                                QStringLiteral("921122 ?"),
                                            QStringLiteral("系統已完成{租書-解除18禁}的條件式設定")}));
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("條件式設定18禁"));
    }

    void adultByBirthdayRefusals()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("780815"));
        Frm_user_add *w = open();
        // One fault each: five digits, a letter among the digits, and a month 13 in an otherwise
        // well-formed date.
        for (const char *typed : {"92112", "92A122", "921322"}) {
            Msg::history().clear();
            w->Txtbday->setText(QString::fromLatin1(typed));
            w->Cmdbday[0]->click();
            QCOMPARE(shownTexts(), QStringList{QStringLiteral("生日格式必須正確(民國年月日) 921122")});
            QCOMPARE(Msg::history().at(0).icon, Msg::Critical);
            QCOMPARE(Msg::history().at(0).title, QStringLiteral("生日格式"));
        }
        QCOMPARE(column(QStringLiteral("V1"), QStringLiteral("年禁")).toLongLong(), 0);
        // No: nothing changes.
        answer = Msg::AnsNo;
        // 780815 lies before 921122, so this condition matches V1 and a Yes would set the flag.
        // The 0 below is therefore due to the No.
        w->Txtbday->setText(QStringLiteral("921122"));
        w->Cmbday->setCurrentText(QStringLiteral("<"));
        w->Cmdbday[0]->click();
        QCOMPARE(column(QStringLiteral("V1"), QStringLiteral("年禁")).toLongLong(), 0);
    }

    // Covers the forms a stored birthday can have: with the symbol, with blanks and a missing
    // zero, NULL, empty, and a seven-digit ROC year that must stay as it is.
    void formatBirthdays()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("78.08.15"));
        member(QStringLiteral("V2"), QStringLiteral("零租"), QStringLiteral(" 80815 "));
        member(QStringLiteral("V3"), QStringLiteral("零租"), kNull);
        member(QStringLiteral("V4"), QStringLiteral("零租"), QString(""));
        member(QStringLiteral("V5"), QStringLiteral("零租"), QStringLiteral("1001122"));
        Frm_user_add *w = open();
        // An empty symbol is refused before any birthday is touched; the dots of V1 are still
        // there afterwards.
        w->Text1->setText(QString());
        w->Command1->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("欲清除符號不可是空值.")});
        QCOMPARE(columnOfAll(QStringLiteral("生日")).at(0), QStringLiteral("78.08.15"));

        Msg::history().clear();
        w->Text1->setText(QStringLiteral("."));
        w->ShowVipDetails(QStringLiteral("V1"));
        w->Command1->click();
        // V1 loses its dots. V2 is trimmed and filled to six digits, 80815 to 080815. The NULL and
        // the empty birthday both become 780815, 18 years before the fixed clock. The seven digits
        // of V5 are kept.
        QCOMPARE(columnOfAll(QStringLiteral("生日")),
                 QStringList({"780815", "080815", "780815", "780815", "1001122"}));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("系統已將〔生日〕內含有　.　清除,並格式化完成.")});
        QVERIFY(w->SelCard.isEmpty());
        QCOMPARE(w->HFGrid->TextMatrix(1, 5), QStringLiteral("780815"));  // the list read again
    }

    // An AD year becomes an ROC year by taking off 1911: 1989 gives 78 and 2011 gives 100, which
    // makes a seven-digit date.
    void adToRocBirthdays()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("1989/08/15"));
        member(QStringLiteral("V2"), QStringLiteral("零租"), QStringLiteral("780815"));
        member(QStringLiteral("V3"), QStringLiteral("零租"), QStringLiteral("19890815"));
        member(QStringLiteral("V4"), QStringLiteral("零租"), QString(""));
        member(QStringLiteral("V5"), QStringLiteral("零租"), QStringLiteral("2011-11-22"));
        Frm_user_add *w = open();
        answer = Msg::AnsNo;
        w->Command4->click();
        QCOMPARE(columnOfAll(QStringLiteral("生日")).at(0), QStringLiteral("1989/08/15"));
        QCOMPARE(Msg::history().at(0).text,
                 QStringLiteral("確定要將全部會員的西元生日轉民國生日？\n系統無法分辨目前生日是否全部是西元年,請先確定生日全部是西元年？"));
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("西元轉民國"));

        answer = Msg::AnsYes;
        Msg::history().clear();
        w->Command4->click();
        // Only the dates with separators are converted. 780815 is left alone, as is 19890815,
        // whose eight digits have no separator, and the empty birthday is filled as in
        // formatBirthdays.
        QCOMPARE(columnOfAll(QStringLiteral("生日")),
                 QStringList({"780815", "780815", "19890815", "780815", "1001122"}));
        QCOMPARE(Msg::history().last().text,
                 QStringLiteral("系統已將〔生日〕內含有　.　清除,已將(西元年轉民國年)並格式化完成."));
    }

    // The rewrite is all or nothing: V1 could be stored as 780815, but when the row of V2 is
    // refused, V1 must still read 78.08.15.
    void aFailedRewriteChangesNoBirthday()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("78.08.15"));
        member(QStringLiteral("V2"), QStringLiteral("零租"), QStringLiteral("99.01.01"));
        // The database refuses the second row's new birthday.
        if (TestShop::backend() == Backend::SQLite) {
            // The trigger refuses only the finished value 990101, so the test's own inserts pass
            // and the failure comes in the middle of the run.
            exec(QStringLiteral("CREATE TRIGGER refuse_birthday BEFORE UPDATE ON 客戶資料 WHEN NEW.生日 = '990101' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            // PostgreSQL triggers call a function, so the same refusal takes two statements here.
            exec(QStringLiteral("CREATE FUNCTION refuse_birthday() RETURNS trigger AS $$ BEGIN "
                                "IF NEW.生日 = '990101' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                                "LANGUAGE plpgsql"));
            exec(QStringLiteral("CREATE TRIGGER refuse_birthday BEFORE UPDATE ON 客戶資料 FOR EACH ROW "
                                "EXECUTE FUNCTION refuse_birthday()"));
        }
        Frm_user_add *w = open();
        w->Command1->click();
        QCOMPARE(columnOfAll(QStringLiteral("生日")), QStringList({"78.08.15", "99.01.01"}));
        // The failure is the only message, so no done message was shown beside it.
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().at(0).text.startsWith(QStringLiteral("生日格式化失敗,會員生日未變更!!")));
    }

    // 停止 once the member file's statement has run (a setting for every
    // member; the birthday rewrite after its first member): nothing is
    // committed, no done message follows, and the window's next run writes.
    void stoppedRunsChangeNoMember()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"), QStringLiteral("78.08.15"));
        member(QStringLiteral("V2"), QStringLiteral("零租"), QStringLiteral("80.01.02"));
        exec(QStringLiteral("UPDATE 客戶資料 SET 重複提示 = 'N'"));
        Frm_user_add *w = open();
        {
            // The braces end the stopper's life before the next run, which has to go through
            // unhindered.
            StopAtStatement stop(w, QStringLiteral("UPDATE 客戶資料 SET 重複提示"));
            w->Cmdbkayn[0]->click();
            // Without this check the test could pass although the stop never happened, for
            // instance when the statement's text no longer matches.
            QVERIFY(stop.clicked());
        }
        QCOMPARE(columnOfAll(QStringLiteral("重複提示")), QStringList({"N", "N"}));
        QCOMPARE(shownTexts(), QStringList({"確定要對全體會員執行{租書重複提示}設定為:Y"}));

        Msg::history().clear();
        w->Text1->setText(QStringLiteral("."));
        {
            StopAtStatement stop(w, QStringLiteral("UPDATE 客戶資料 SET 生日"));
            w->Command1->click();
            QVERIFY(stop.clicked());
        }
        QCOMPARE(columnOfAll(QStringLiteral("生日")), QStringList({"78.08.15", "80.01.02"}));
        // This rewrite asks no question first, so a stopped run leaves the history empty.
        QVERIFY(Msg::history().isEmpty());

        // The same window again, not a new one: after two stopped runs both buttons must still be
        // able to write.
        w->Cmdbkayn[0]->click();
        QCOMPARE(columnOfAll(QStringLiteral("重複提示")), QStringList({"Y", "Y"}));
        w->Command1->click();
        QCOMPARE(columnOfAll(QStringLiteral("生日")), QStringList({"780815", "800102"}));
    }

    void pointsTotal()
    {
        Frm_user_add *w = open();
        // With no point rows the total has to read 0; in SQL a SUM over no rows is NULL.
        w->Command7->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("全部點數會員點數總計 : 0 點")});
        QCOMPARE(Msg::history().at(0).icon, Msg::Information);
        QCOMPARE(Msg::history().at(0).title, QStringLiteral("提示"));
        // Negative balances and cards no member holds count too.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('V1', 120), ('V2', -20), ('GONE', 5)"));
        Msg::history().clear();
        w->Command7->click();
        // 120 - 20 + 5 = 105. Leaving out the negative balance would give 125, and leaving out the
        // card without a member 100.
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("全部點數會員點數總計 : 105 點")});
    }

    void stateOfTheSelectedMember()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"));
        Frm_user_add *w = open();
        // With nobody selected the button only shows the refusal.
        w->Cmda[1]->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("請先指定(選取)要設定的會員!!")});
        Msg::history().clear();
        w->ShowVipDetails(QStringLiteral("V1"));
        w->Cmda[1]->click();
        QCOMPARE(column(QStringLiteral("V1"), QStringLiteral("租況")).toString(), QStringLiteral("停租"));
        // Unlike the settings for all members, this change asks no question and reports nothing;
        // the emptied selection and the new counts are its only signs.
        QVERIFY(Msg::history().isEmpty());
        QVERIFY(w->SelCard.isEmpty());
        QCOMPARE(w->Label1[25]->text(), QStringLiteral("普通:0人,停租:1人"));
        // The change before it cleared the selection, so V1 has to be chosen again before button 0
        // can set it back.
        w->ShowVipDetails(QStringLiteral("V1"));
        w->Cmda[0]->click();
        QCOMPARE(column(QStringLiteral("V1"), QStringLiteral("租況")).toString(), QStringLiteral("普通"));
    }

    void planExpiry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // One refusal serves two cases, the unlimited plan (mode 1) and a plan of another kind.
        // Only kind 0 with mode 0 has a term that can be changed here.
        const QString none = QStringLiteral("此會員並未加入{純收會費且是有限}的方案,無法調整有效期限!!");
        QTest::newRow("saved") << 0 << 0 << "2027-03-31" << "有效期限已異動成功!!" << "2027-03-31";
        // The month and day are filled to two digits and the slashes become dashes, 2027/3/1 to
        // 2027-03-01, so all terms are stored in one form.
        QTest::newRow("slashes saved as the stored form") << 0 << 0 << "2027/3/1" << "有效期限已異動成功!!"
                                                           << "2027-03-01";
        // The message repeats the text as typed, and the stored term stays at the one inserted by
        // the test.
        QTest::newRow("month 13") << 0 << 0 << "2027-13-01" << "期限:2027-13-01並非是日期格式,儲存失敗!!"
                                  << "2026-12-31";
        QTest::newRow("unlimited plan") << 0 << 1 << "2027-03-31" << none << "2026-12-31";
        QTest::newRow("another kind") << 2 << 0 << "2027-03-31" << none << "2026-12-31";
    }
    void planExpiry()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(QString, typed);
        member(QStringLiteral("V1"), QStringLiteral("零租"));
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 模式, 期限) VALUES ('V1', ?, ?, '2026-12-31')"), {kind, mode});
        Frm_user_add *w = open();
        w->Cdmsave->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("請先指定(選取)要設定的會員!!")});
        w->ShowVipDetails(QStringLiteral("V1"));
        Msg::history().clear();
        // Typed after the member is shown, because showing a member fills this box with the stored
        // term and would overwrite the typing.
        w->Txtpjt[2]->setText(typed);
        w->Cdmsave->click();
        QFETCH(QString, message);
        QCOMPARE(shownTexts(), QStringList{message});
        QTEST(shopDb().scalar(QStringLiteral("SELECT 期限 FROM 會員入方案 WHERE 卡號 = 'V1'")).toString(), "stored");
        QCOMPARE(w->SelCard, QStringLiteral("V1"));  // the editor stays as it stood
    }

    // The term saved while another station renews the plan (its transaction
    // open as 儲存 comes): refused naming the member, the renewal kept and
    // shown; saved again, it lands.
    void aPlanTermRenewedElsewhereIsNotOverwritten()
    {
        member(QStringLiteral("V1"), QStringLiteral("零租"));
        exec(QStringLiteral("INSERT INTO 會員入方案 (卡號, 方案, 模式, 期限) VALUES ('V1', 0, 0, '2026-12-31')"));
        Frm_user_add *w = open();
        w->ShowVipDetails(QStringLiteral("V1"));
        Msg::history().clear();
        // Typed before the other station's renewal, so the editor is saving on the basis of the
        // old term 2026-12-31.
        w->Txtpjt[2]->setText(QStringLiteral("2027-03-31"));
        OtherStation other;
        // The click is handed over as a callback, so that it falls between the other station's
        // update and the end of its transaction.
        other.run(QStringLiteral("UPDATE 會員入方案 SET 期限 = '2027-12-31' WHERE 卡號 = 'V1'"), {},
                  [&] { w->Cdmsave->click(); });
        // Checked first: if the other station's own update had failed, the results below would say
        // nothing about the conflict.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("會員 V1 已被其他工作站變更,請重新讀取")});
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 期限 FROM 會員入方案 WHERE 卡號 = 'V1'")).toString(),
                 QStringLiteral("2027-12-31"));
        // The box now shows the renewed term and not the typed one, so the clerk decides again
        // from what is really stored.
        QCOMPARE(w->Txtpjt[2]->text(), QStringLiteral("2027-12-31"));
        Msg::history().clear();
        // A third date, different from the typed and the renewed one, so the stored value shows
        // that this second save is the one that landed.
        w->Txtpjt[2]->setText(QStringLiteral("2028-01-31"));
        w->Cdmsave->click();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("有效期限已異動成功!!")});
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 期限 FROM 會員入方案 WHERE 卡號 = 'V1'")).toString(),
                 QStringLiteral("2028-01-31"));
    }
};

// Supplies a main with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMemberBulkTools)
#include "tstdb_memberbulktools.moc"
