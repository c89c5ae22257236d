// The two mail windows against a loopback SMTP server: the overdue reminder
// arrives with the book's title, the walk-in card is never mailed whatever
// its letter case, every check comes before any mail, a refused recipient is
// named while the others arrive, and the new-book window's scan tick.
#include "TestShop.h"
#include "ShopRows.h"
#include "SmtpServer.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/ShopDb.h"
#include "io/StationSettings.h"
#include "reports/Frm_bk_newmail.h"
#include "reports/Frm_bk_notmail.h"
#include "reports/MailRuns.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// Every due date in the fixture is counted back from this moment, so the dates expected in the
// reminder page hold only while the clock is set to it: one day late gives the 19th, three days
// late the 17th.
const QDateTime kNow(QDate(2026, 5, 20), QTime(9, 0));

// Adds a member of category 零租. An empty address is not made here; the test that needs one updates
// the row afterwards.
void member(const QString &card, const QString &name, const QString &address)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 信箱) VALUES (?, '零租', ?, ?)"), {card, name, address});
}

// The table name goes in through arg() because SQL cannot bind a name as a parameter; the values
// are bound. The default is the table of current rentals, and the history table has the same
// columns, so one statement fills both.
void rent(const QString &card, const QString &title, int daysLate, const QString &table = QStringLiteral("外租內閱"))
{
    // daysLate counts back from kNow: 3 gives a due date on the 17th and, three days before that,
    // a rental date on the 14th. 0 means due today, which is not yet overdue.
    const QDate due = kNow.date().addDays(-daysLate);
    exec(QStringLiteral("INSERT INTO %1 (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 書籍類別, 日期, 限還日期, 租況) "
                        "VALUES (?, '零租', 'B1', ?, ?, 1, '漫畫', ?, ?, '已租')")
             .arg(table),
         {card, title, Money::whole(12).toColumn(), Clock::dateText(due.addDays(-3)), Clock::dateText(due)});
}

// Fills in every setting the mail checks ask for, so a test can then break exactly one. It has to
// run again for each new server, because the port belongs to that server.
void settings(int port)
{
    // The blanks around host and port are deliberate input: the runs below reach the server only
    // if the setting is read with its padding ignored.
    ShopSettings.smtp = QStringLiteral(" 127.0.0.1:%1 ").arg(port);
    ShopSettings.MAIL = QStringLiteral("shop@example.com");
    ShopSettings.MAILID = QStringLiteral("shop@example.com");
    ShopSettings.MAILPW = QStringLiteral("secret");
    // Must agree with Tls::None in START, as the loopback server is started without encryption.
    ShopSettings.MAILSSL = QStringLiteral("0");
    ShopSettings.ShopName = QStringLiteral("漫畫王");
    ShopSettings.ShopTel = QStringLiteral("02-2345");
    ShopSettings.ShopAddr = QStringLiteral("台北市一段1號");
}

// Column 1 holds the card number, compared exactly and with its letter case. Returns the first
// match, or null when the card is not listed, so a caller that uses the result directly relies on
// the fixture having that card.
QTreeWidgetItem *lineOf(QTreeWidget *list, const QString &card)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == card)
            return list->topLevelItem(i);
    return nullptr;
}

// Ticks one member's line by setting the check state of column 0. If the card is missing, the
// check records the failure and leaves this helper only; the calling test carries on.
void tick(QTreeWidget *list, const QString &card)
{
    QTreeWidgetItem *item = lineOf(list, card);
    QVERIFY2(item, qPrintable(card));
    item->setCheckState(0, Qt::Checked);
}

// A macro and not a function, so that a server that fails to start ends the test itself and not
// just a helper. The settings come second because the port is known only once the server runs.
// Commas inside the braces of a refused list would be split into further macro arguments, so the
// list holds one address at most when written in place.
#define START(server, refused)                                                         \
    do {                                                                               \
        QString why_;                                                                  \
        QVERIFY2((server).start(SmtpServer::Tls::None, refused, &why_), qPrintable(why_)); \
        settings((server).port());                                                     \
    } while (0)
}  // namespace

// Each test gets its own fixture from init(): three members with addresses, overdue rentals for
// them and for the walk-in card, and one book in the shop. The tests call the windows' click and
// timer handlers directly, then compare what the window shows with what the server received.
class TestMailWindows : public QObject {
    Q_OBJECT
    TestShop m_shop;

private slots:
    // Runs before every test and every data row. The message history, clock, station and staff
    // rights are shared by the whole process, so a value changed by one test would reach the next
    // if it were not set again here.
    void init()
    {
        TAMREL_OPEN_SHOP(m_shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        // The online check needs a value here; the "offline" row clears it to get the refusal.
        currentStation().onlineTest = QStringLiteral("127.0.0.1");
        // -1 grants the right and 0 withholds it, as windowsCheckTheirRights() shows by setting
        // both entries to 0.
        StaffSession.U[18] = -1;
        StaffSession.U[19] = -1;
        member(QStringLiteral("V001"), QStringLiteral("王小明"), QStringLiteral("wang@example.com"));
        member(QStringLiteral("V002"), QStringLiteral("李大同"), QStringLiteral("li@example.com"));
        // The angle brackets are there for the reminder's HTML: they must arrive as entities in
        // the greeting.
        member(QStringLiteral("V003"), QStringLiteral("陳<三>"), QStringLiteral("chen@example.com"));
        // V001 has three rentals but only two overdue ones, one in each table: this one three days
        // late, the next one day late in the history table, the third due today. That is where
        // "2本" comes from.
        rent(QStringLiteral("V001"), QStringLiteral("海賊王<特別篇>"), 3);
        rent(QStringLiteral("V001"), QStringLiteral("火影忍者"), 1, QStringLiteral("外租內閱歷史"));
        rent(QStringLiteral("V001"), QStringLiteral("今日到期"), 0);
        rent(QStringLiteral("V002"), QStringLiteral("灌籃高手"), 2);
        rent(QStringLiteral("V003"), QStringLiteral("棋靈王"), 2);
        // No member row exists for this card and its letters are lower case, yet the rental is
        // overdue like the others. So it gets a line in the overdue window, which then lists four
        // cards, but is absent from the new-book window's three.
        rent(QStringLiteral("novipcard"), QStringLiteral("店內閱讀"), 2);
        // The only book the scan test can find; its brackets show that the notice text takes a
        // title unescaped.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 類別) VALUES ('B001', '航海<王>', ?, '漫畫')"),
             {Money::whole(12).toColumn()});
    }
    // Also runs after a failed test, so a scripted answer or a fixed clock left by a test that
    // stopped halfway does not reach the next one.
    void cleanup()
    {
        Msg::clearScript();
        Clock::reset();
        m_shop.closeDb();
    }

    // The reminder page, as the member's mail program gets it: overdue books
    // of both tables (not the one due today), numbered, values escaped.
    void reminderPage()
    {
        const std::optional<QString> page = MailRuns::reminderPage(QStringLiteral("V001"), kNow.date());
        // The page is optional, so it is checked before being dereferenced below.
        QVERIFY(page);
        // Compared whole, down to the spacing between attributes. The book from the history table
        // comes first although it was inserted second, so the numbers follow the page's own order
        // and not the order of insertion.
        QCOMPARE(*page,
                 QStringLiteral("<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Transitional//EN' "
                                "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd'>"
                                "<html xmlns='http://www.w3.org/1999/xhtml'>"
                                "<head><meta http-equiv='Content-Type' content='text/html; charset=utf-8' />"
                                "<title>逾期書籍列表</title></head><body>"
                                "<table width='100%' border='1'  bgcolor='#99CC66'>"
                                "<tr><td>編號</td><td>書名</td><td>集數</td><td>書類</td><td>限還日期</td></tr>"
                                "<tr style='color:#00F'><td>1</td><td>火影忍者</td><td>12</td><td>漫畫</td><td>2026-05-19</td></tr>"
                                "<tr style='color:#00F'><td>2</td><td>海賊王&lt;特別篇&gt;</td><td>12</td><td>漫畫</td><td>2026-05-17</td></tr>"
                                "</table></body></html>"));
        QCOMPARE(MailRuns::reminderSubject(QStringLiteral("漫畫王"), 2), QStringLiteral("您在:漫畫王 外借書籍,逾期：2本 通知"));
    }

    // With an overdue rental and a mail server named: open 逾期EM催書, tick
    // the member, send; the message arrives with the book's title.
    void reminderArrives()
    {
        SmtpServer server;
        START(server, {});
        // QPointer turns null if the window is destroyed by someone else, so the delete at the end
        // of the test cannot hit a window that is already gone.
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        // One line per card, not per rental: five overdue rentals make four lines, since V001's
        // two books share one.
        QCOMPARE(w->LView->topLevelItemCount(), 4);
        QCOMPARE(w->LView->topLevelItem(0)->text(1), QStringLiteral("V001"));
        QCOMPARE(w->LView->topLevelItem(0)->text(3), QStringLiteral("2本"));
        QCOMPARE(w->LView->topLevelItem(0)->text(5), QStringLiteral("wang@example.com"));
        QVERIFY(w->lblTime->text().isEmpty());
        tick(w->LView, QStringLiteral("V001"));
        // Button 1 is 開始傳送. The call returns when the run is over, so the results can be checked
        // right after it.
        w->CMDBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        // The server is stopped before its messages are read, an order all the sending tests keep.
        server.stop();
        const QList<SmtpServer::Received> got = server.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].recipients, QStringLiteral("wang@example.com"));
        QCOMPARE(got[0].subject, QStringLiteral("您在:漫畫王 外借書籍,逾期：2本 通知"));
        QCOMPARE(got[0].contentType, QStringLiteral("text/html; charset=UTF-8"));
        // The greeting stands before the DOCTYPE: the body is the greeting, then the complete
        // page, then the closing lines, with CRLF line ends throughout the text parts.
        QVERIFY(got[0].body.startsWith(QStringLiteral("親愛的王小明　您好：\r\n您　在〔漫畫王〕外租已逾期的書籍如下：\r\n<!DOCTYPE")));
        QVERIFY(got[0].body.contains(QStringLiteral("<td>海賊王&lt;特別篇&gt;</td>")));
        QVERIFY(got[0].body.endsWith(QStringLiteral("請您盡速歸還,謝謝您的合作\r\n\r\n漫畫王　TEL：02-2345\r\n地址：台北市一段1號")));
        // The window shows only the count here, while the subject that was sent carries the shop's
        // name around it.
        QCOMPARE(w->TxtTo[2]->text(), QStringLiteral("逾期：2本"));
        // 內容 shows the message as its reader sees it, not its markup.
        QCOMPARE(w->TxtBody->toPlainText(),
                 QStringLiteral("親愛的王小明　您好：\n您　在〔漫畫王〕外租已逾期的書籍如下：\n"
                                "編號  書名  集數  書類  限還日期\n"
                                "1  火影忍者  12  漫畫  2026-05-19\n"
                                "2  海賊王<特別篇>  12  漫畫  2026-05-17\n"
                                "請您盡速歸還,謝謝您的合作\n\n漫畫王　TEL：02-2345\n地址：台北市一段1號"));
        // Only the beginning is compared, with the number of messages; the elapsed time after it
        // differs from run to run.
        QVERIFY(w->lblTime->text().startsWith(QStringLiteral(" 1 信件傳送計： ")));
        QCOMPARE(w->lstStatus->count(), 1);
        QVERIFY(w->lstStatus->item(0)->text().contains(QStringLiteral("已寄出")));
        // The button is disabled during a run, so this shows that the end of the run enables it
        // again.
        QVERIFY(w->CMDBut[1]->isEnabled());
        delete w;
    }

    // One member refused by the server is named; the members before and
    // after it get their reminders.
    void refusedRecipientNamed()
    {
        SmtpServer server;
        START(server, {QStringLiteral("li@example.com")});
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        // 名單全選, in place of ticking the lines one by one.
        w->Cmda_Click(0);
        w->CMDBut_Click(1);
        // One message for the whole run, shown with the refused card in it, and not one message
        // per member.
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().contains(QStringLiteral("V002")) && !lastMessage().contains(QStringLiteral("V001")),
                 qPrintable(lastMessage()));
        server.stop();
        const QList<SmtpServer::Received> got = server.received();
        // V002 stands between the two that arrive, so a run that stopped at the first refusal
        // would deliver only one message.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].recipients, QStringLiteral("wang@example.com"));
        QCOMPARE(got[1].recipients, QStringLiteral("chen@example.com"));
        QVERIFY(got[1].body.contains(QStringLiteral("親愛的陳&lt;三&gt;　您好")));
        QCOMPARE(w->lstStatus->count(), 3);  // the walk-in card is not among them
        // Row 1 is V002, as the status list follows the order of the member list; the refusal is
        // shown in red.
        QCOMPARE(w->lstStatus->item(1)->foreground().color(), QColor(Qt::red));
        delete w;
    }

    // A member the server accepted is unticked and marked 已傳送 (in the
    // window only); the refusal says why in the server's own words. Pressed
    // again, the run mails only the member still ticked.
    void aSecondPressSendsOnlyWhatDidNotGo()
    {
        SmtpServer first;
        START(first, {QStringLiteral("li@example.com")});
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        // The mark is kept in the last column. Its index is taken from the column count, and the
        // header text confirms that it is the right one.
        const int mark = w->LView->columnCount() - 1;
        QCOMPARE(w->LView->headerItem()->text(mark), QStringLiteral("傳送"));
        w->Cmda_Click(0);
        w->CMDBut_Click(1);
        // The expected text holds the server's reply code and wording, so a general failure text
        // would not pass. The same sentence must appear both in the message and at the end of the
        // status line.
        const QString refusal = QStringLiteral("郵件伺服器拒收收件者信箱 <li@example.com>(伺服器回覆:550 5.1.1 mailbox "
                                               "unavailable),信件沒有送出.請確認會員的電子信箱.");
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().contains(refusal), qPrintable(lastMessage()));
        QVERIFY2(w->lstStatus->item(1)->text().endsWith(refusal), qPrintable(w->lstStatus->item(1)->text()));
        for (const QString &card : {QStringLiteral("V001"), QStringLiteral("V003")}) {
            QCOMPARE(lineOf(w->LView, card)->checkState(0), Qt::Unchecked);
            QCOMPARE(lineOf(w->LView, card)->text(mark), QStringLiteral("已傳送"));
        }
        // The refused member keeps the tick and gets no mark. That tick is all the second press
        // needs to pick the right member.
        QCOMPARE(lineOf(w->LView, QStringLiteral("V002"))->checkState(0), Qt::Checked);
        QCOMPARE(lineOf(w->LView, QStringLiteral("V002"))->text(mark), QString());
        first.stop();
        QCOMPARE(first.received().size(), 2);
        // A refusal leaves the member's stored address untouched.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 信箱 = 'li@example.com'")), 1);

        SmtpServer second;
        // START writes the new port into the settings while the window stays open, so the second
        // press has to use the settings as they are then.
        START(second, {});
        Msg::history().clear();
        w->CMDBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        second.stop();
        const QList<SmtpServer::Received> got = second.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].recipients, QStringLiteral("li@example.com"));
        QCOMPARE(lineOf(w->LView, QStringLiteral("V002"))->text(mark), QStringLiteral("已傳送"));
        // The status list starts afresh with each run: one line, where adding to the first run's
        // three would give four.
        QCOMPARE(w->lstStatus->count(), 1);
        delete w;
    }

    // After a retry 名單全選 ticks only the members not yet mailed, so the
    // next run mails nobody twice; a mailed member ticked again by hand is
    // asked about first, and No leaves it out.
    void selectAllAfterARetryMailsNobodyTwice()
    {
        SmtpServer first;
        START(first, {QStringLiteral("li@example.com")});
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        const int mark = w->LView->columnCount() - 1;
        w->Cmda_Click(0);
        w->CMDBut_Click(1);
        first.stop();
        QCOMPARE(first.received().size(), 2);

        // V002 is still ticked from the refusal and the other two are marked as sent, so selecting
        // all again must leave the ticks as they were.
        w->Cmda_Click(0);
        for (const QString &card : {QStringLiteral("V001"), QStringLiteral("V003")})
            QCOMPARE(lineOf(w->LView, card)->checkState(0), Qt::Unchecked);
        QCOMPARE(lineOf(w->LView, QStringLiteral("V002"))->checkState(0), Qt::Checked);
        SmtpServer second;
        START(second, {});
        Msg::history().clear();
        w->CMDBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        second.stop();
        QCOMPARE(second.received().size(), 1);
        QCOMPARE(second.received().at(0).recipients, QStringLiteral("li@example.com"));

        // Every line mailed now: 名單全選 ticks none, and a line ticked by
        // hand is sent again only after a Yes.
        w->Cmda_Click(0);
        for (const QString &card : {QStringLiteral("V001"), QStringLiteral("V002"), QStringLiteral("V003")})
            QCOMPARE(lineOf(w->LView, card)->checkState(0), Qt::Unchecked);
        // Setting the tick directly stands for the user's hand and goes past the rule that 名單全選
        // follows.
        lineOf(w->LView, QStringLiteral("V001"))->setCheckState(0, Qt::Checked);
        SmtpServer third;
        START(third, {});
        Msg::history().clear();
        // Answers No to whatever is asked, so the run does not wait for a user. Shown messages
        // still go into the history, which is why exactly one entry is expected below.
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CMDBut_Click(1);
        Msg::setScript(nullptr);
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY2(lastMessage().contains(QStringLiteral("已經寄過")), qPrintable(lastMessage()));
        // No removes the tick but keeps the mark, so the line still counts as mailed and another
        // press would not ask about it again.
        QCOMPARE(lineOf(w->LView, QStringLiteral("V001"))->checkState(0), Qt::Unchecked);
        QCOMPARE(lineOf(w->LView, QStringLiteral("V001"))->text(mark), QStringLiteral("已傳送"));
        third.stop();
        QVERIFY(third.received().isEmpty());
        delete w;
    }

    // While a send run goes on, the close, Esc and 開始傳送 wait: every
    // ticked member gets one message, and the window is still open after.
    void sendRunHoldsTheWindow()
    {
        SmtpServer server;
        START(server, {});
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        w->Cmda_Click(0);
        // Set before the nested calls, because a send run started from inside the observer would
        // run the same query and enter the observer again. At the end it also proves that the
        // observer was reached.
        bool tried = false;
        // The observer is called for statements run on the database, which gives a point inside
        // the send run. The query for a member's overdue books is the one waited for; at that
        // moment CMDBut_Click(1) is still on the stack.
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (tried || !sql.contains(QStringLiteral("SELECT 書名, 集數, 書籍類別, 限還日期")))
                return;
            tried = true;
            // A failed check in here leaves the lambda only, but the test is still recorded as
            // failed.
            QVERIFY(!w->CMDBut[1]->isEnabled());
            w->close();
            // 27 is the key code of Esc.
            w->Form_KeyPress(27);
            w->CMDBut_Click(1);
        });
        w->CMDBut_Click(1);
        // The observer holds references to local variables of this test, so it is removed before
        // they go out of scope.
        setStatementObserver({});
        QVERIFY(tried);
        // The pointer is tested first, as it would be null if the close had destroyed the window.
        QVERIFY(w && w->isVisible());
        server.stop();
        // Three members, three messages; a nested run that was let through would have sent more.
        QCOMPARE(server.received().size(), 3);
        delete w;
    }

    // The walk-in card, however its letters are cased, is listed "不需Mail"
    // without address and never mailed; ticked alone, nothing happens.
    void walkInCardNeverMailed()
    {
        SmtpServer server;
        START(server, {});
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        QTreeWidgetItem *walkIn = lineOf(w->LView, QStringLiteral("novipcard"));
        QVERIFY(walkIn);
        QCOMPARE(walkIn->text(4), QStringLiteral("不需Mail"));
        QCOMPARE(walkIn->text(5), QString());
        // The tick can still be set by hand, so the send run itself has to leave the card out.
        walkIn->setCheckState(0, Qt::Checked);
        w->CMDBut_Click(1);
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->lstStatus->count(), 0);
        server.stop();
        QVERIFY(server.received().isEmpty());
        delete w;
    }

    // Every check comes before any mail: the settings by name, then the
    // ticked members' addresses (a member after a good one stops the run).
    void checksBeforeAnyMail_data()
    {
        // "setting" names the one value the test breaks, and "message" is the beginning of the
        // text that must be shown for it.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("message");
        QTest::newRow("no server") << QStringLiteral("smtp") << QStringLiteral("〔店內專用發信的 SMTP伺服器 未設定〕,系統無法執行E-Mail功能");
        QTest::newRow("account") << QStringLiteral("MAILID") << QStringLiteral("〔店內專用發信的 Mail帳號 不正確〕,系統無法執行E-Mail功能");
        QTest::newRow("password") << QStringLiteral("MAILPW") << QStringLiteral("〔店內專用發信的 Mail密碼 不正確〕,系統無法執行E-Mail功能");
        QTest::newRow("shop name") << QStringLiteral("ShopName") << QStringLiteral("〔店名尚未輸入〕,系統無法執行E-Mail功能");
        QTest::newRow("address") << QStringLiteral("address") << QStringLiteral("卡號：V002 的信箱不正確,無法執行.");
        QTest::newRow("offline") << QStringLiteral("online") << MailRuns::kOffline;
    }
    void checksBeforeAnyMail()
    {
        QFETCH(QString, setting);
        QFETCH(QString, message);
        SmtpServer server;
        START(server, {});
        // The value is broken only after START, which fills in all the settings and would
        // otherwise repair it. Two blanks count as not set, and an account without its @ part
        // counts as incorrect.
        if (setting == QLatin1String("smtp"))
            ShopSettings.smtp = QStringLiteral("  ");
        else if (setting == QLatin1String("MAILID"))
            ShopSettings.MAILID = QStringLiteral("shop");
        else if (setting == QLatin1String("MAILPW"))
            ShopSettings.MAILPW.clear();
        else if (setting == QLatin1String("ShopName"))
            ShopSettings.ShopName = QStringLiteral("  ");
        else if (setting == QLatin1String("address"))
            exec(QStringLiteral("UPDATE 客戶資料 SET 信箱 = '' WHERE 卡號 = 'V002'"));
        else
            currentStation().onlineTest.clear();
        // Opened after the change, so the window already reads the member list with V002's address
        // empty.
        QPointer<Frm_bk_notmail> w = new Frm_bk_notmail;
        w->show();
        // V001 has a good address and comes first in the list. If addresses were checked while
        // sending, its reminder would be out before V002 stopped the run.
        tick(w->LView, QStringLiteral("V001"));
        tick(w->LView, QStringLiteral("V002"));
        w->CMDBut_Click(1);
        QCOMPARE(Msg::history().size(), 1);
        // Only the beginning is compared, because the offline message goes on to name the setting
        // concerned, which is checked next.
        QVERIFY2(lastMessage().startsWith(message), qPrintable(lastMessage()));
        if (setting == QLatin1String("online"))
            QVERIFY(lastMessage().contains(QStringLiteral("online_test")));
        // Still empty, as before any run: the timing text is written only when mail has been sent.
        QVERIFY(w->lblTime->text().isEmpty());
        server.stop();
        QVERIFY(server.received().isEmpty());
        delete w;
    }

    // Each mail window checks its own right where it opens: without it the
    // window says so, reads no member and sends nothing.
    void windowsCheckTheirRights()
    {
        SmtpServer server;
        START(server, {});
        StaffSession.U[18] = 0;
        StaffSession.U[19] = 0;
        QPointer<Frm_bk_newmail> news = new Frm_bk_newmail;
        news->show();
        QCOMPARE(news->LblRight->text(), QStringLiteral("您沒有〔新書EM推薦〕的使用權限,請洽店長在〔權限設定〕開放."));
        QVERIFY(news->LblRight->isVisible());
        // The fixture has three members, so an empty list means that they were not read.
        QCOMPARE(news->LView->topLevelItemCount(), 0);
        QPointer<Frm_bk_notmail> overdue = new Frm_bk_notmail;
        overdue->show();
        QCOMPARE(overdue->LblRight->text(), QStringLiteral("您沒有〔逾期EM催書〕的使用權限,請洽店長在〔權限設定〕開放."));
        QCOMPARE(overdue->LView->topLevelItemCount(), 0);
        QVERIFY(!overdue->CMDBut[1]->isEnabled());
        // Calling the handler goes past the disabled button, so this checks that the handler too
        // does nothing without the right.
        overdue->CMDBut_Click(1);
        QVERIFY(Msg::history().isEmpty());
        server.stop();
        QVERIFY(server.received().isEmpty());
        delete news;
        delete overdue;
    }

    // The scan tick takes the box's whole text as one code (nothing trimmed),
    // empties the box, adds the book's line or names the code not found; with
    // scan mode off it takes nothing.
    void scanTick()
    {
        // The timer's handler is called by hand, which makes each scan tick happen at a known
        // point and spares the test any waiting.
        QPointer<Frm_bk_newmail> w = new Frm_bk_newmail;
        w->show();
        QCOMPARE(w->LView->topLevelItemCount(), 3);
        QCOMPARE(w->TxtBody->toPlainText(), QStringLiteral("新書推薦"));
        w->TxtBar->setText(QStringLiteral("B001"));
        w->Timer1_Timer();
        QCOMPARE(w->TxtBar->text(), QStringLiteral("B001"));  // scan mode off
        // A real click, so that the box changes state and its caption follows; the code left in
        // the text box by the ignored tick is then taken by the next one.
        w->ChkBar->click();
        QCOMPARE(w->ChkBar->text(), QStringLiteral("感應條碼"));
        w->Timer1_Timer();
        QCOMPARE(w->TxtBar->text(), QString());
        QCOMPARE(w->TxtBody->toPlainText(), QStringLiteral("新書推薦\n航海<王>--第12集--漫畫"));
        // The trailing blank makes this another code than B001. The message therefore shows two
        // blanks after it, one from the code and one from the sentence.
        w->TxtBar->setText(QStringLiteral("B001 "));
        w->Timer1_Timer();
        QCOMPARE(lastMessage(), QStringLiteral("店內書籍,無條碼為：B001  的書籍"));
        QCOMPARE(w->TxtBar->text(), QString());
        // A code that is not found adds nothing to the text.
        QCOMPARE(w->TxtBody->toPlainText(), QStringLiteral("新書推薦\n航海<王>--第12集--漫畫"));
        w->ChkBar->click();
        QCOMPARE(w->ChkBar->text(), QStringLiteral("不感應條碼"));
        delete w;
    }

    // The notice goes as plain text to each ticked member, the shop's lines
    // added to the message only; an empty subject stops the run first.
    void noticeArrives()
    {
        SmtpServer server;
        START(server, {});
        QPointer<Frm_bk_newmail> w = new Frm_bk_newmail;
        w->show();
        tick(w->LView, QStringLiteral("V002"));
        tick(w->LView, QStringLiteral("V003"));
        // Box 2 is the subject in this window.
        w->TxtTo[2]->clear();
        w->CMDBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("信件標題不可空白"));
        w->TxtTo[2]->setText(QStringLiteral("新書到貨<本週>"));
        w->TxtBody->setPlainText(QStringLiteral("新書推薦\n航海王--第12集--漫畫"));
        // Drops the complaint about the empty subject, so that the check after the second press
        // sees that press alone.
        Msg::history().clear();
        w->CMDBut_Click(1);
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        server.stop();
        const QList<SmtpServer::Received> got = server.received();
        // The same server was running during the first press, so two messages in all also prove
        // that the refused press sent none.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[1].recipients, QStringLiteral("chen@example.com"));
        // Neither subject nor body is HTML here, so the brackets go out unchanged.
        QCOMPARE(got[1].subject, QStringLiteral("新書到貨<本週>"));
        QCOMPARE(got[1].contentType, QStringLiteral("text/plain; charset=UTF-8"));
        QCOMPARE(got[1].body, QStringLiteral("新書推薦\r\n航海王--第12集--漫畫\r\n漫畫王　TEL：02-2345\r\n地址：台北市一段1號"));
        // The shop's lines are missing from the box; if they were written into it, a further press
        // would send them twice.
        QCOMPARE(w->TxtBody->toPlainText(), QStringLiteral("新書推薦\n航海王--第12集--漫畫"));
        // After the run the box shows the last member mailed.
        QCOMPARE(w->TxtTo[1]->text(), QStringLiteral("chen@example.com"));
        delete w;
    }
};

// QTEST_MAIN creates the application object that widgets need. The moc file is included after the
// class because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(TestMailWindows)
#include "tstdb_mailwindows.moc"
