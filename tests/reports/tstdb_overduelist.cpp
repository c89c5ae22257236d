// The overdue list: the four date choices over both rental tables, contacted
// lines in and out, the registration of contacts (marks and log row in one
// transaction, a line returned meanwhile left alone), the report page and the
// window driven through its buttons.
#include "TestShop.h"
#include "ShopRows.h"
#include "JobStop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "reports/Frm_bk_nothome.h"
#include "reports/OverdueList.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>
#include <atomic>

using namespace ShopRows;
using OverdueList::Choice;
using OverdueList::Option;

namespace {
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 30, 15));
const QDate kToday = kNow.date();
const QString kStaff = QStringLiteral("早班員");

void member(const QString &card, const QString &name, const QString &state = QStringLiteral("普通"))
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 性別, 租況, 地址, 信箱, 生日, 身份證, 電話, 手機, 地址1) "
                        "VALUES (?, '零租', ?, '男', ?, '台北市<一>路', 'a@b.c', '0650101', 'A123456789', '02-1', '0912', '新北')"),
         {card, name, state});
}

// A rental line; 聯否 null when contacted is empty.
void rent(const QString &card, const QString &code, const QDate &due, const QString &state = QStringLiteral("已租"),
          const QString &contacted = {}, const QString &table = QStringLiteral("外租內閱"), int count = 1)
{
    exec(QStringLiteral("INSERT INTO %1 (卡號, 會員類別, 國際書碼, 書名, 集數, 數量, 書籍類別, 日期, 限還日期, 租況, 聯否) "
                        "VALUES (?, '零租', ?, '海賊王', ?, ?, '漫畫', ?, ?, ?, ?)")
             .arg(table),
         {card, code, Money::whole(12).toColumn(), count, Clock::dateText(due.addDays(-7)), Clock::dateText(due), state,
          contacted.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(contacted)});
}

// The shop every case reads: today 2026-05-20.
void seed()
{
    member(QStringLiteral("V001"), QStringLiteral("王小明"));
    member(QStringLiteral("V002"), QStringLiteral("李大同"), QStringLiteral("停租"));
    const QDate d18 = kToday.addDays(-2), d19 = kToday.addDays(-1), d15 = kToday.addDays(-5);
    // V001: two overdue lines in the live table (one of two copies), one in the history, one due today.
    rent(QStringLiteral("V001"), QStringLiteral("A1"), d18, QStringLiteral("已租"), {}, QStringLiteral("外租內閱"), 2);
    rent(QStringLiteral("V001"), QStringLiteral("A2"), d18);
    rent(QStringLiteral("V001"), QStringLiteral("A3"), d15, QStringLiteral("已租"), {}, QStringLiteral("外租內閱歷史"));
    rent(QStringLiteral("V001"), QStringLiteral("A4"), kToday);
    // V002: one line marked contacted, one marked "0" (not contacted in the list).
    rent(QStringLiteral("V002"), QStringLiteral("B1"), d19, QStringLiteral("已租"), QStringLiteral("1"));
    rent(QStringLiteral("V002"), QStringLiteral("B2"), d19, QStringLiteral("已租"), QStringLiteral("0"));
    // A card without a member record, and lines that never count.
    rent(QStringLiteral("X9"), QStringLiteral("C1"), d19);
    rent(QStringLiteral("V001"), QStringLiteral("A5"), d15, QStringLiteral("已還"));
    rent(QStringLiteral("V001"), QStringLiteral("A6"), kToday.addDays(1));
}

QStringList lines(const OverdueList::Listing &l)
{
    QStringList out;
    for (const OverdueList::Line &line : l.lines)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(line.card, line.memberClass, line.name, line.memberState)
                   .arg(line.books)
                   .arg(line.due.isValid() ? Clock::dateText(line.due) : QString());
    return out;
}

QString contacted(const QString &code)
{
    return value(QStringLiteral("SELECT 聯否 FROM 外租內閱 WHERE 國際書碼 = ? AND 租況 = '已租'"), {code}).toString();
}
}  // namespace

class TestOverdueList : public QObject {
    Q_OBJECT
    TestShop m_shop;

private slots:
    void init()
    {
        TAMREL_OPEN_SHOP(m_shop);
        Clock::set(kNow);
        Msg::setScript(nullptr);
        Msg::history().clear();
        Shell::setScript();
        ShopFolder::setPath(m_shop.folder());
        StaffSession.StaffName = kStaff;
        seed();
    }
    void cleanup()
    {
        Msg::clearScript();
        Shell::clearScript();
        Clock::reset();
        m_shop.closeDb();
    }

    void fourChoices_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<bool>("withContacted");
        QTest::addColumn<QStringList>("expected");
        // By count: both tables summed per card and class, most books first;
        // "0" counts as not contacted, "1" drops out; a card without a member
        // record is listed with empty name and state.
        QTest::newRow("依逾期數") << int(Option::ByCount) << QDate() << false
                              << QStringList{QStringLiteral("V001|零租|王小明|普通|4|"), QStringLiteral("V002|零租|李大同|停租|1|"),
                                             QStringLiteral("X9|零租|||1|")};
        QTest::newRow("依逾期數 含聯絡") << int(Option::ByCount) << QDate() << true
                                   << QStringList{QStringLiteral("V001|零租|王小明|普通|4|"),
                                                  QStringLiteral("V002|零租|李大同|停租|2|"), QStringLiteral("X9|零租|||1|")};
        QTest::newRow("依限還日期") << int(Option::ByDueDate) << QDate() << false
                               << QStringList{QStringLiteral("V001|零租|王小明|普通|1|2026-05-15"),
                                              QStringLiteral("V001|零租|王小明|普通|3|2026-05-18"),
                                              QStringLiteral("V002|零租|李大同|停租|1|2026-05-19"),
                                              QStringLiteral("X9|零租|||1|2026-05-19")};
        // Due today is not overdue, and is what 依今日到期 lists.
        QTest::newRow("依今日到期") << int(Option::DueToday) << QDate() << false
                               << QStringList{QStringLiteral("V001|零租|王小明|普通|1|2026-05-20")};
        // A chosen day wins over any option.
        QTest::newRow("指定日期") << int(Option::ByCount) << kToday.addDays(1) << false
                              << QStringList{QStringLiteral("V001|零租|王小明|普通|1|2026-05-21")};
    }
    void fourChoices()
    {
        QFETCH(int, option);
        QFETCH(QDate, chosen);
        QFETCH(bool, withContacted);
        QFETCH(QStringList, expected);
        Choice c;
        c.option = Option(option);
        c.withContacted = withContacted;
        if (chosen.isValid())
            c.chosenDay = chosen;
        const OverdueList::Listing l = OverdueList::read(c, kToday);
        QVERIFY(l.result.done());
        QCOMPARE(lines(l), expected);
        QCOMPARE(OverdueList::byDueDate(c), option != int(Option::ByCount) || chosen.isValid());
    }

    // Registration marks the member's open overdue lines of the live table
    // (never the history, never a returned line) and logs the contact with
    // its note, cut to 100 characters, in one go; the count says how many.
    void registration()
    {
        const QString longNote = QString(120, QChar(u'話'));
        const PostingResult r = OverdueList::registerContact(QStringLiteral("V001"), longNote, Choice{}, kStaff, kNow);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.count, qint64(2));  // A1, A2; A3 lies in the history, A4 is due today
        QCOMPARE(contacted(QStringLiteral("A1")), QStringLiteral("1"));
        QCOMPARE(contacted(QStringLiteral("A4")), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 聯人 = ?"), {kStaff}), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱歷史 WHERE 聯否 IS NOT NULL")), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 逾期聯絡記錄 WHERE 卡號 = 'V001'")).toString(), longNote.left(100));
        QCOMPARE(value(QStringLiteral("SELECT 聯絡人 FROM 逾期聯絡記錄 WHERE 卡號 = 'V001'")).toString(), kStaff);
        // The list then shows the contact, and the marked lines drop out.
        const OverdueList::Listing l = OverdueList::read(Choice{}, kToday);
        // V001 keeps the history's line, which is never marked.
        QCOMPARE(lines(l), (QStringList{QStringLiteral("V001|零租|王小明|普通|1|"), QStringLiteral("V002|零租|李大同|停租|1|"),
                                        QStringLiteral("X9|零租|||1|")}));
        QCOMPARE(l.lines.first().lastContact, QStringLiteral("2026-05-20 10:30:15 聯絡人:早班員"));
        QCOMPARE(l.lines.at(1).lastContact, QString());
    }

    // "0" is not contacted in the list, but registering with 不含聯絡 marks
    // only lines never marked; 含聯絡 marks again and takes the new staff.
    void zeroInRegistration()
    {
        PostingResult r = OverdueList::registerContact(QStringLiteral("V002"), {}, Choice{}, kStaff, kNow);
        QVERIFY(r.done());
        QCOMPARE(r.count, qint64(0));
        QCOMPARE(contacted(QStringLiteral("B2")), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 逾期聯絡記錄 WHERE 卡號 = 'V002'")), qint64(1));
        Choice again;
        again.withContacted = true;
        r = OverdueList::registerContact(QStringLiteral("V002"), {}, again, QStringLiteral("晚班員"), kNow.addSecs(60));
        QCOMPARE(r.count, qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 卡號 = 'V002' AND 聯人 = '晚班員'")), qint64(2));
        QCOMPARE(OverdueList::lastContact(QStringLiteral("V002"))->staff, QStringLiteral("晚班員"));
    }

    // Another station takes the book back after this one read the list: the
    // registration does not mark the returned line (nor an older returned
    // line of the same book), and still logs the contact.
    void registrationRacingAReturn()
    {
        QCOMPARE(OverdueList::read(Choice{}, kToday).lines.first().books, qint64(4));
        rent(QStringLiteral("V001"), QStringLiteral("A2"), kToday.addDays(-30), QStringLiteral("已還"));
        exec(QStringLiteral("UPDATE 外租內閱 SET 租況 = '已還', 還書日期 = ? WHERE 國際書碼 = 'A1'"), {Clock::todayText()});
        const PostingResult r = OverdueList::registerContact(QStringLiteral("V001"), {}, Choice{}, kStaff, kNow);
        QVERIFY(r.done());
        QCOMPARE(r.count, qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 租況 = '已還' AND 聯否 IS NOT NULL")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 逾期聯絡記錄")), qint64(1));
    }

    // A failed log row undoes the marks: the member is all or nothing, and
    // the failure names the card.
    void failedRegistrationWritesNothing()
    {
        exec(QStringLiteral("ALTER TABLE 逾期聯絡記錄 RENAME TO 逾期聯絡記錄_away"));
        const PostingResult r = OverdueList::registerContact(QStringLiteral("V001"), QStringLiteral("x"), Choice{}, kStaff, kNow);
        exec(QStringLiteral("ALTER TABLE 逾期聯絡記錄_away RENAME TO 逾期聯絡記錄"));
        QVERIFY(r.failed());
        QVERIFY2(r.message.contains(QStringLiteral("V001")), qPrintable(r.message));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 外租內閱 WHERE 聯否 = '1' AND 卡號 = 'V001'")), qint64(0));
    }

    // The page: one block per ticked member with a record, the chosen fields
    // in the page's order, the last contact and note, the books in due order;
    // every value escaped; readable by its owner only, also when the old page
    // was not.
    void reportPage()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 姓名 = '<b>王</b>' WHERE 卡號 = 'V001'"));
        QVERIFY(OverdueList::registerContact(QStringLiteral("V001"), QStringLiteral("說<會還>"), Choice{}, kStaff, kNow).done());
        Choice c;
        c.withContacted = true;
        c.latestFirst = true;
        OverdueList::Fields fields{};
        fields[size_t(OverdueList::Field::Name)] = true;
        fields[size_t(OverdueList::Field::Address)] = true;
        fields[size_t(OverdueList::Field::IdNumber)] = true;
        const QString path = ShopFolder::file(OverdueList::kReportFile);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        const OverdueList::Report report =
            OverdueList::writeReport({{QStringLiteral("X9"), {}}, {QStringLiteral("V001"), {}}}, c, fields, kToday);
        QVERIFY2(report.result.done(), qPrintable(report.result.message));
        QCOMPARE(report.skippedCards, QStringList{QStringLiteral("X9")});
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(f.readAll());
        QVERIFY(!page.contains(QStringLiteral("<b>王</b>")));
        const QStringList expected{
            QStringLiteral("<p>&lt;b&gt;王&lt;/b&gt; - (男)V001-零租</p>"),
            QStringLiteral("<p>姓名：&lt;b&gt;王&lt;/b&gt;</p>"),
            QStringLiteral("<p>地址：台北市&lt;一&gt;路</p>"),
            QStringLiteral("<p>身份證：A123456789</p>"),
            QStringLiteral("<p>最後逾期聯絡記錄：2026-05-20 10:30:15 聯絡人:早班員</p>"),
            QStringLiteral("<p>備註：說&lt;會還&gt;</p>"),
        };
        qsizetype at = 0;
        for (const QString &line : expected) {
            const qsizetype found = page.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line));
            at = found;
        }
        QVERIFY(!page.contains(QStringLiteral("<p>信箱：")));
        // 負排: the latest due date first; the history's line among them.
        const qsizetype a2 = page.indexOf(QStringLiteral("<td>A2</td>")), a3 = page.indexOf(QStringLiteral("<td>A3</td>"));
        QVERIFY(a2 > 0 && a3 > a2);
        QVERIFY(page.contains(QStringLiteral("<td>1</td>\n<td>A")));
        QVERIFY(!page.contains(QStringLiteral("<td>A4</td>")));
    }

    void reportRefusedAndFailed()
    {
        const QString path = ShopFolder::file(OverdueList::kReportFile);
        QFile::remove(path);
        OverdueList::Report r = OverdueList::writeReport({}, Choice{}, {}, kToday);
        QVERIFY(r.result.refused());
        QCOMPARE(r.result.message, QStringLiteral("請先選取要製作逾期的客戶名單"));
        QVERIFY(!QFile::exists(path));
        // A page that cannot be written (a folder stands in its place) fails.
        QVERIFY(QDir(m_shop.folder()).mkdir(OverdueList::kReportFile));
        r = OverdueList::writeReport({{QStringLiteral("V001"), {}}}, Choice{}, {}, kToday);
        QVERIFY(r.result.failed());
        QVERIFY(r.result.message.contains(OverdueList::kReportFile));
        QVERIFY(QDir(m_shop.folder()).rmdir(OverdueList::kReportFile));
    }

    // The window: read, tick, gather, note, register; the messages as the shop sees them.
    void windowRun()
    {
        StaffSession.U[20] = -1;
        Frm_bk_nothome w;
        w.show();
        QVERIFY(Msg::history().isEmpty());
        w.CMDBut_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("無書籍逾期未還的記錄,不需製作報表"));
        w.Opta[1]->setChecked(true);
        w.CaBut_Click();
        QCOMPARE(w.LView->topLevelItemCount(), 4);
        QCOMPARE(w.LView->headerItem()->text(6), QStringLiteral("限還日期"));
        QCOMPARE(w.LView->topLevelItem(1)->text(4), QStringLiteral("3本"));
        w.Opta[2]->setChecked(true);
        w.CaBut_Click();
        QCOMPARE(w.LView->columnCount(), 8);
        w.Opta[0]->setChecked(true);
        w.CaBut_Click();
        QCOMPARE(w.LView->columnCount(), 7);
        QCOMPARE(w.LView->headerItem()->text(6), QStringLiteral("最後聯絡記錄"));
        w.Command1_Click();
        QCOMPARE(lastMessage(), QStringLiteral("請先點選上面名單列表"));
        w.Cmdua_Click(1);
        QCOMPARE(lastMessage(), QStringLiteral("無{登記逾期聯絡}的記錄,無法執行{登記}"));
        w.LView->topLevelItem(0)->setCheckState(0, Qt::Checked);
        w.Cmdu_Click();
        w.Cmdu_Click();  // the same member twice: two contact lines
        QCOMPARE(w.LView1->topLevelItemCount(), 2);
        w.LView1_ItemClick(w.LView1->topLevelItem(1));
        QCOMPARE(w.ContactLineNo, 2);
        w.TxtMsg->setText(QString(150, QChar(u'備')));
        QCOMPARE(w.TxtMsg->text().size(), 100);
        w.Command1_Click();
        w.LView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        w.Cmdua_Click(1);
        QCOMPARE(Msg::history().last().title, QStringLiteral("登記"));
        QCOMPARE(lastMessage(), QStringLiteral("已完成寫入本次{逾期聯絡寫入}\n卡號：V001 標記 2 本"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 逾期聯絡記錄")), qint64(1));
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 逾期聯絡記錄")).toString(), QString(100, QChar(u'備')));
        QCOMPARE(w.LView1->topLevelItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(w.LView1->topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
        QCOMPARE(w.ContactLineNo, 0);
        // The report of the ticked member opens the page it wrote.
        w.CMDBut_Click(1);
        QCOMPARE(Shell::opened(), QStringList{ShopFolder::file(OverdueList::kReportFile)});
        // A page that cannot be written is reported and nothing opens.
        QFile::remove(ShopFolder::file(OverdueList::kReportFile));
        QVERIFY(QDir(m_shop.folder()).mkdir(OverdueList::kReportFile));
        w.CMDBut_Click(1);
        QVERIFY(lastMessage().contains(QStringLiteral("無法寫入")));
        QCOMPARE(Shell::opened().size(), 1);
        QVERIFY(QDir(m_shop.folder()).rmdir(OverdueList::kReportFile));
    }

    // 開始讀取 reads the list off the screen's thread, whichever choice; a
    // read stopped meanwhile keeps the list shown before.
    void theListIsReadOffTheScreensThread_data()
    {
        QTest::addColumn<int>("option");  // the 排序 button checked
        QTest::addColumn<int>("members");
        QTest::newRow("by count") << 0 << 3;  // per card and class
        QTest::newRow("by due date") << 1 << 4;  // per card, class and due day
    }
    void theListIsReadOffTheScreensThread()
    {
        QFETCH(int, option);
        QFETCH(int, members);
        StaffSession.U[20] = -1;
        Frm_bk_nothome w;
        w.show();
        w.Opta[size_t(option)]->setChecked(true);
        std::atomic<int> onScreen{0}, offScreen{0};
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (!sql.contains(QStringLiteral("外租內閱")))
                return;
            (QThread::currentThread() == qApp->thread() ? onScreen : offScreen)++;
        });
        w.CaBut_Click();
        setStatementObserver({});
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(onScreen.load(), 0);
        QVERIFY(offScreen.load() > 0);
        QCOMPARE(w.LView->topLevelItemCount(), members);
        const QString first = w.LView->topLevelItem(0)->text(1);

        {
            StopAtStatement stop(&w, QStringLiteral("FROM 外租內閱"));
            w.Opta[size_t(1 - option)]->setChecked(true);
            w.CaBut_Click();
            QVERIFY(stop.clicked());
        }
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(w.LView->topLevelItemCount(), members);
        QCOMPARE(w.LView->topLevelItem(0)->text(1), first);
        QVERIFY(w.CaBut->isEnabled());
    }

    // The page's members and books are read off the screen's thread, and a
    // run stopped before the page is written leaves the earlier page.
    void reportReadOffTheScreensThreadAndStops()
    {
        StaffSession.U[20] = -1;
        Frm_bk_nothome w;
        w.show();
        w.CaBut_Click();
        QVERIFY(w.LView->topLevelItemCount() > 0);
        w.LView->topLevelItem(0)->setCheckState(0, Qt::Checked);
        std::atomic<int> onScreen{0}, offScreen{0};
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (!sql.contains(QStringLiteral("客戶資料")) && !sql.contains(QStringLiteral("外租內閱")))
                return;
            (QThread::currentThread() == qApp->thread() ? onScreen : offScreen)++;
        });
        w.CMDBut_Click(1);
        setStatementObserver({});
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(onScreen.load(), 0);
        QVERIFY(offScreen.load() > 0);
        const QString path = ShopFolder::file(OverdueList::kReportFile);
        QCOMPARE(Shell::opened(), QStringList{path});

        // 停止 while a member is read: no word, nothing opened, the earlier page kept.
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        {
            StopAtStatement stop(&w, QStringLiteral("FROM 客戶資料 WHERE 卡號"));
            w.CMDBut_Click(1);
            QVERIFY(stop.clicked());
        }
        QVERIFY2(Msg::history().isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(Shell::opened().size(), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        QVERIFY(w.CMDBut[1]->isEnabled());
    }

    // While a registration runs, the window's close, Esc and a second press
    // of 登記已聯絡+備註 wait: the run registers each ticked member once.
    void registrationHoldsTheWindow()
    {
        StaffSession.U[20] = -1;
        QPointer<Frm_bk_nothome> w = new Frm_bk_nothome;
        w->show();
        w->CaBut_Click();
        w->Cmda_Click(0);
        w->Cmdu_Click();
        int inserts = 0;
        setStatementObserver([&](const QString &sql, const QVariantList &, qint64) {
            if (!sql.startsWith(QStringLiteral("INSERT INTO 逾期聯絡記錄")) || inserts++ > 0)
                return;
            QVERIFY(!w->Cmdua[1]->isEnabled());
            QVERIFY(!w->CMDBut[0]->isEnabled());
            w->close();
            w->Form_KeyPress(27);
            w->Cmdua_Click(1);
        });
        w->Cmdua_Click(1);
        setStatementObserver({});
        QVERIFY(w && w->isVisible());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 逾期聯絡記錄")), qint64(3));
        QVERIFY(w->Cmdua[1]->isEnabled());
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(lastMessage().startsWith(QStringLiteral("已完成寫入本次{逾期聯絡寫入}")));
        delete w;
    }

    // Without the right U20 the window says so, reads and writes nothing, and
    // only closes.
    void windowChecksItsRight()
    {
        StaffSession.U[20] = 0;
        QPointer<Frm_bk_nothome> w = new Frm_bk_nothome;
        w->show();
        QVERIFY(w->LblRight->isVisible());
        QCOMPARE(w->LblRight->text(), QStringLiteral("您沒有〔逾期名單〕的使用權限,請洽店長在〔權限設定〕開放."));
        QVERIFY(!w->CaBut->isEnabled() && !w->CMDBut[1]->isEnabled() && !w->Cmdua[1]->isEnabled());
        w->CaBut_Click();
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QVERIFY(w->CMDBut[0]->isEnabled());
        w->Form_KeyPress(27);
        QTRY_VERIFY(!w || !w->isVisible());
        delete w;
    }
};

QTEST_MAIN(TestOverdueList)
#include "tstdb_overduelist.moc"
