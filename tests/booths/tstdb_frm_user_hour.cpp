// The timed-reading windows as a shop uses them: a two-hour package and a
// timed reading started for a member, the timed one checked out in points,
// both start receipts and the checkout receipt printed (to PDF: no printer),
// the reminder listing the member's package once it has run out and the
// package closed; the refusals as messages with nothing written; Esc closes.
#include "ShopRows.h"
#include "TestShop.h"

#include "booths/Frm_hourtalk.h"
#include "booths/Frm_user_hour.h"
#include "booths/Frm_user_hourend.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "io/ReceiptPrinter.h"
#include "ui/SystemPrinter.h"
#include "ui/TimeSound.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {
const QString kCard = QStringLiteral("P001");
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5, 9));

QStringList messages()
{
    QStringList out;
    for (const Msg::Shown &s : Msg::history())
        out << s.text;
    return out;
}
// A receipt line read back from the PDF, blanks aside.
bool hasLine(const QStringList &lines, const QString &text)
{
    const auto bare = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (const QString &l : lines)
        if (bare(l) == bare(text))
            return true;
    return false;
}
qint64 serialNow() { return value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(); }
}  // namespace

class TestFrmUserHour : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QTemporaryDir pdfDir;
    int sounds = 0;

    QStringList pdfText(int job)
    {
        const QStringList pdfs =
            QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        if (job >= pdfs.size())
            return {};
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QDir(pdfDir.path()).filePath(pdfs[job]), QStringLiteral("-")});
        if (!p.waitForFinished(20000))
            return {};
        QStringList lines;
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QString t = l.normalized(QString::NormalizationForm_KC).trimmed(); !t.isEmpty())
                lines << t;
        return lines;
    }
    int pdfCount() { return int(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }

    Frm_user_hour *openStart()
    {
        auto *w = WindowRegistry::window<Frm_user_hour>(QStringLiteral("Frm_user_hour"));
        w->show();
        return w;
    }
    Frm_user_hourend *openCheckout()
    {
        auto *w = WindowRegistry::window<Frm_user_hourend>(QStringLiteral("Frm_user_hourend"));
        w->show();
        return w;
    }
    static QTreeWidgetItem *line(QTreeWidget *list, int token)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QString::number(token))
                return list->topLevelItem(i);
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pdfDir.isValid());
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
        TimeSound::setPlayer([this] {
            ++sounds;
            return true;
        });
    }
    void init()
    {
        resetRecords();
        StaffSession.StaffName = QStringLiteral("新店員");
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.ShopTel = QStringLiteral("02-1234");
        ShopSettings.ShopAddr = QStringLiteral("台北市");
        ShopSettings.PrintYN = 0;
        ShopSettings.PRINTCT = 1;
        ShopSettings.PRINTD = 1;
        ShopSettings.PRINTE = 1;
        ShopSettings.hourMod = 0;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        for (const QString &f : QDir(pdfDir.path()).entryList(QDir::Files))
            QFile::remove(QDir(pdfDir.path()).filePath(f));
        PrinterMod::setPdfOutput(pdfDir.path());
        Msg::setScript(nullptr);
        Msg::history().clear();
        sounds = 0;
        if (count(QStringLiteral("SELECT COUNT(*) FROM 店內參數設定")) == 0)
            exec(QStringLiteral("INSERT INTO 店內參數設定 (PRINTOUTX) VALUES (0)"));
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTDAY = ?, PRINTOUTX = 0"), {QStringLiteral("2026-03-09")});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 性別, 類別) VALUES (?, '王小明', '男', '點數')"), {kCard});
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, ?)"), {kCard, Money::whole(3).toColumn()});
        exec(QStringLiteral("INSERT INTO 包時收費設定 (時, 元) VALUES (1, 60), (2, 100)"));
        exec(QStringLiteral("INSERT INTO 計時收費設定 (項目, 分, 元, 未滿, 滿分, 折數, 基數) VALUES "
                            "('計時', 6000, 5000, 0, 1000, 90, 0)"));
        // The windows' postings run on the station link's worker, off the
        // screen's thread, as in the program.
        StationLink::start(shopDb().config());
    }
    void cleanup()
    {
        StationLink::stop();
        for (const char *name : {"Frm_user_hour", "Frm_user_hourend", "Frm_hourtalk", "Frm_user_inputa", "Frm_menu"})
            WindowRegistry::unload(QString::fromLatin1(name));
        PrinterMod::setPdfOutput(QString());
        ShopSettings.PRINTD = ShopSettings.PRINTE = 0;
        Clock::reset();
        shop.reset();
    }

    void aPackageAndATimedReadingFromStartToReminder()
    {
        Frm_user_hour *start = openStart();
        QVERIFY(start->Opta[1]->isChecked());
        QVERIFY(start->Optb[0]->isChecked());
        QCOMPARE(start->Label1_2->text(), QStringLiteral("元"));
        QCOMPARE(start->Txt[6]->text(), QStringLiteral("0"));
        QCOMPARE(start->LView->topLevelItemCount(), 2);
        QVERIFY(!start->LView->isEnabled());

        // The package: two hours for the member, in money.
        start->Opta[0]->click();
        QVERIFY(start->LView->isEnabled());
        start->takeReadingMember(kCard, QStringLiteral("點數"), QStringLiteral("3"));
        start->LView_ItemClick(1);
        QCOMPARE(start->Txt[0]->text(), QStringLiteral("2"));
        QCOMPARE(start->Txt[1]->text(), QStringLiteral("100"));
        QCOMPARE(start->Txt[3]->text(), QStringLiteral("03-10-2026 16:05:09"));
        QTest::mouseClick(start->Lhour[4], Qt::LeftButton);
        QCOMPARE(start->Txt[6]->text(), QStringLiteral("5"));
        // A typed price is never what is posted.
        start->Txt[1]->setText(QStringLiteral("1"));
        emit start->CMDBut[0]->Click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(QLatin1Char('\n'))));
        QCOMPARE(pdfCount(), 1);
        QVERIFY(!start->Lhour[4]->isVisible());
        QCOMPARE(start->Labp[0]->text(), QStringLiteral("包時:1"));
        QCOMPARE(start->Txt[7]->text(), QString());
        QCOMPARE(value(QStringLiteral("SELECT 元 FROM 計時記錄")).toLongLong(), qint64(100));
        const QStringList first = pdfText(0);
        QVERIFY2(hasLine(first, QStringLiteral("〔包時〕牌號:5")), qPrintable(first.join(QLatin1Char('|'))));
        QVERIFY(hasLine(first, QStringLiteral("流水:00001")));
        QVERIFY(hasLine(first, QStringLiteral("元:100")));

        // The timed reading on token 9 for the same member.
        start->Opta[1]->click();
        QCOMPARE(start->Txt[7]->text(), QString());  // a kind change empties the member
        start->takeReadingMember(kCard, QStringLiteral("點數"), QStringLiteral("3"));
        QTest::mouseClick(start->Lhour[8], Qt::LeftButton);
        emit start->CMDBut[0]->Click();
        QVERIFY(messages().isEmpty());
        QCOMPARE(pdfCount(), 2);
        QVERIFY(hasLine(pdfText(1), QStringLiteral("〔外場〕牌號:9")));
        QCOMPARE(start->Labp[1]->text(), QStringLiteral("外場:1"));
        QTest::keyClick(start, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_hour")));

        // Checked out 45 minutes later, in points: 38 points from a balance of 3.
        Clock::set(kNow.addSecs(45 * 60));
        Frm_user_hourend *end = openCheckout();
        QCOMPARE(end->Labp[0]->text(), QStringLiteral("包時:1"));
        QCOMPARE(end->Labp[1]->text(), QStringLiteral("外場:1"));
        QVERIFY(!end->CMDBut[0]->isEnabled());
        QCOMPARE(line(end->LView, 5)->foreground(6).color(), QColor(Qt::red));
        QCOMPARE(line(end->LView, 9)->text(3), QString());
        end->LView_ItemClick(9);
        QCOMPARE(end->Txt[6]->text(), QStringLiteral("45"));
        QCOMPARE(end->Txt[7]->text(), QStringLiteral("38"));
        QCOMPARE(end->Txt[8]->text(), kCard);
        QCOMPARE(end->Txt[10]->text(), QStringLiteral("3"));
        QCOMPARE(end->Labid[0]->text(), QStringLiteral("姓名：王小明"));
        QVERIFY(end->CMDBut[0]->isEnabled());
        QVERIFY(!end->CMDBut[2]->isEnabled());
        QVERIFY(end->Txt[7]->isReadOnly());
        end->Optb[1]->click();
        QCOMPARE(end->Label1_9->text(), QStringLiteral("點"));
        emit end->CMDBut[0]->Click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(QLatin1Char('\n'))));
        QCOMPARE(pdfCount(), 3);
        const QStringList receipt = pdfText(2);
        QVERIFY2(hasLine(receipt, QStringLiteral("〔外場〕牌號:9")), qPrintable(receipt.join(QLatin1Char('|'))));
        QVERIFY(hasLine(receipt, QStringLiteral("點:38")));
        QVERIFY(hasLine(receipt, QStringLiteral("餘點:3 - 38 = -35")));
        QCOMPARE(Money::fromColumn(value(QStringLiteral("SELECT 點數 FROM 點數會員"))), Money::whole(-35));
        QCOMPARE(end->Labp[1]->text(), QStringLiteral("外場:0"));
        QCOMPARE(end->Txt[0]->text(), QString());
        QCOMPARE(serialNow(), qint64(3));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄 WHERE 付款方式 = 1 AND 付款卡號 = ?"), {kCard}),
                 qint64(1));

        // The package runs out: the reminder lists it and plays the sound.
        Clock::set(kNow.addSecs(2 * 3600 + 1));
        auto *talk = WindowRegistry::window<Frm_hourtalk>(QStringLiteral("Frm_hourtalk"));
        talk->show();
        talk->ListExpiredPackages();
        QTRY_COMPARE(talk->LView->topLevelItemCount(), 1);
        QCOMPARE(talk->LView->topLevelItem(0)->text(0), QStringLiteral("5"));
        QCOMPARE(talk->LView->topLevelItem(0)->text(3), QStringLiteral("王小明"));
        QVERIFY(sounds >= 1);
        QVERIFY(talk->Timer1->isActive());
        QCOMPARE(talk->Timer1->interval(), 8000);
        QTest::keyClick(talk, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_hourtalk")));

        // 包時關閉 frees it; the reminder then lists nothing.
        end->LView_ItemClick(5);
        QVERIFY(end->CMDBut[2]->isEnabled());
        QVERIFY(!end->CMDBut[0]->isEnabled());
        QCOMPARE(end->Txt[7]->text(), QString());
        emit end->CMDBut[2]->Click();
        QCOMPARE(end->Labp[0]->text(), QStringLiteral("包時:0"));
        QVERIFY(!end->CMDBut[2]->isEnabled());
        QCOMPARE(pdfCount(), 3);
        QCOMPARE(serialNow(), qint64(3));
        talk = WindowRegistry::window<Frm_hourtalk>(QStringLiteral("Frm_hourtalk"));
        talk->ListExpiredPackages();
        QTRY_COMPARE(talk->LView->topLevelItemCount(), 0);
    }

    void refusalsAreMessagesAndWriteNothing()
    {
        Frm_user_hour *start = openStart();
        start->Opta[0]->click();
        emit start->CMDBut[0]->Click();
        start->Opta[1]->click();
        emit start->CMDBut[0]->Click();
        start->Optb[1]->click();
        QCOMPARE(start->Label1_2->text(), QStringLiteral("點"));
        QTest::mouseClick(start->Lhour[0], Qt::LeftButton);
        emit start->CMDBut[0]->Click();
        QCOMPARE(messages(), QStringList({QStringLiteral("請先選擇要計時的項目"), QStringLiteral("請先選取〔號碼.包廂〕"),
                                          QStringLiteral("當為扣點模式 -- 必須先有點數會員.")}));
        // Token 1 is taken at another station while the board shows it free.
        exec(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '包廂' WHERE 牌號 = 1"));
        start->Optb[0]->click();
        QTest::mouseClick(start->Lhour[0], Qt::LeftButton);
        emit start->CMDBut[0]->Click();
        QVERIFY(messages().last().startsWith(QStringLiteral("牌號：1 已在其他工作站")));
        QVERIFY(!start->Lhour[0]->isVisible());
        QCOMPARE(serialNow(), qint64(0));
        QCOMPARE(pdfCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
    }

    void noCopiesStillDrawASerial()
    {
        ShopSettings.PRINTCT = 0;
        Frm_user_hour *start = openStart();
        QTest::mouseClick(start->Lhour[2], Qt::LeftButton);
        emit start->CMDBut[0]->Click();
        QCOMPARE(serialNow(), qint64(1));
        QCOMPARE(pdfCount(), 0);
        // No receipt switch: no serial either.
        ShopSettings.PRINTD = ShopSettings.PRINTE = 0;
        QTest::mouseClick(start->Lhour[3], Qt::LeftButton);
        emit start->CMDBut[0]->Click();
        QCOMPARE(serialNow(), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時動作 WHERE 動作 = 1")), qint64(2));
        ShopSettings.PRINTCT = 1;
    }

    void theCheckoutWithoutTariffOrPickDoesNothing()
    {
        exec(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '包廂', 開始 = '2026-03-10 13:00:00' WHERE 牌號 = 7"));
        Frm_user_hourend *end = openCheckout();
        emit end->CMDBut[0]->Click();
        QVERIFY(messages().isEmpty());
        end->LView_ItemClick(7);
        QCOMPARE(messages(), QStringList{QStringLiteral("〔包廂收費〕未設定,無法計算金額.")});
        QVERIFY(!end->CMDBut[0]->isEnabled());
        end->LView_ItemClick(8);  // a free token: its number only
        QCOMPARE(end->Txt[0]->text(), QStringLiteral("8"));
        QCOMPARE(end->Txt[7]->text(), QString());
        QTest::keyClick(end, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_hourend")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時記錄")), qint64(0));
    }

    // The start and the checkout, and the board read after each, go through
    // the station link's worker: with the screen's own connection gone (the
    // window and the pick read) the token is taken, charged and given back,
    // the receipts printed, and nothing is said.
    void postingsRunNoStatementOnTheScreensThread()
    {
        const DbConfig config = shopDb().config();
        QString error;
        Frm_user_hour *start = openStart();
        QTest::mouseClick(start->Lhour[8], Qt::LeftButton);
        shopDb().close();
        emit start->CMDBut[0]->Click();
        const QStringList startSaid = messages();
        const QString countsAfterStart = start->Labp[1]->text();
        const bool tokenShownTaken = !start->Lhour[8]->isVisible();
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(startSaid.isEmpty(), qPrintable(startSaid.join(QLatin1Char('|'))));
        QCOMPARE(countsAfterStart, QStringLiteral("外場:1"));
        QVERIFY(tokenShownTaken);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時動作 WHERE 動作 = 1 AND 牌號 = 9")), qint64(1));

        Clock::set(kNow.addSecs(45 * 60));
        Frm_user_hourend *end = openCheckout();
        end->LView_ItemClick(9);
        QCOMPARE(end->Txt[7]->text(), QStringLiteral("38"));
        shopDb().close();
        emit end->CMDBut[0]->Click();
        const QStringList checkoutSaid = messages();
        const QString countsAfterCheckout = end->Labp[1]->text();
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        QVERIFY2(checkoutSaid.isEmpty(), qPrintable(checkoutSaid.join(QLatin1Char('|'))));
        QCOMPARE(countsAfterCheckout, QStringLiteral("外場:0"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 計時動作 WHERE 動作 = 1")), qint64(0));
        QCOMPARE(value(QStringLiteral("SELECT 元 FROM 計時記錄 WHERE 牌號 = 9")).toLongLong(), qint64(38));
        QCOMPARE(pdfCount(), 2);
        QCOMPARE(serialNow(), qint64(2));
    }

    // What each window reads as it opens (the packages, the token board and
    // its counts; the tokens in use and the tariffs) is read on the station
    // link's worker before it shows, and so is what a pick reads (the
    // package's promotion; the member and the charge of a token): with the
    // screen's own connection gone the window opens with all of it, the pick
    // shows its price or charge and member, and nothing is said.
    void openingsAndPicksReadNothingOnTheScreensThread_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("開始計時") << QStringLiteral("Frm_user_hour");
        QTest::newRow("計時結帳") << QStringLiteral("Frm_user_hourend");
    }
    void openingsAndPicksReadNothingOnTheScreensThread()
    {
        QFETCH(QString, window);
        exec(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '計時', 開始 = '2026-03-10 13:00:00', 卡號 = ? "
                            "WHERE 牌號 = 9"),
             {kCard});
        exec(QStringLiteral("INSERT INTO 折扣設定 (項目, 滿分, 折扣) VALUES ('包時', 2, 85)"));
        ShopSettings.SALES = 1;
        Clock::set(kNow.addSecs(-(5 * 60 + 9)));  // 14:00, an hour after token 9's start
        const DbConfig config = shopDb().config();
        shopDb().close();
        QStringList shown;
        if (window == QLatin1String("Frm_user_hour")) {
            Frm_user_hour *start = openStart();
            shown << start->Labp[1]->text() << QString::number(start->LView->topLevelItemCount())
                  << (start->Lhour[8]->isVisible() ? QStringLiteral("9 free") : QStringLiteral("9 taken"));
            start->Opta[0]->click();
            start->LView_ItemClick(1);  // two hours at 100, 85 % while the promotion runs
            shown << start->Txt[1]->text() << start->Txt[5]->text();
        } else {
            Frm_user_hourend *end = openCheckout();
            const QTreeWidgetItem *nine = line(end->LView, 9);
            shown << end->Labp[1]->text() << QString::number(end->LView->topLevelItemCount())
                  << (nine ? nine->text(1) + QLatin1Char(' ') + nine->text(6) : QString());
            end->LView_ItemClick(9);
            shown << end->Txt[6]->text() << end->Labid[0]->text() << QString::number(end->CMDBut[0]->isEnabled());
        }
        const QStringList said = messages();
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        ShopSettings.SALES = 0;
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('|'))));
        if (window == QLatin1String("Frm_user_hour"))
            QCOMPARE(shown, QStringList({QStringLiteral("外場:1"), QStringLiteral("2"), QStringLiteral("9 taken"),
                                         QStringLiteral("85"), QStringLiteral("原:100 , 促銷 0.85%:85")}));
        else
            QCOMPARE(shown, QStringList({QStringLiteral("外場:1"),
                                         QString::number(count(QStringLiteral("SELECT COUNT(*) FROM 計時動作"))),
                                         QStringLiteral("計時 ") + kCard, QStringLiteral("60"),
                                         QStringLiteral("姓名：王小明"), QStringLiteral("1")}));
    }

    void theReminderWithoutSoundStillLists()
    {
        TimeSound::setPlayer({});  // the real player: no time.wav in the test's shop folder
        exec(QStringLiteral("UPDATE 計時動作 SET 動作 = 1, 類別 = '包時', 卡號 = ?, 結束 = '2026-03-10 12:00:00' "
                            "WHERE 牌號 = 3"),
             {kCard});
        // The list is read on the station link's worker: the screen's own
        // connection, closed meanwhile, reads nothing.
        const DbConfig config = shopDb().config();
        shopDb().close();
        auto *talk = WindowRegistry::window<Frm_hourtalk>(QStringLiteral("Frm_hourtalk"));
        talk->show();
        talk->ListExpiredPackages();
        QTRY_COMPARE(talk->LView->topLevelItemCount(), 1);
        QString error;
        QVERIFY2(shopDb().open(config, &error), qPrintable(error));
        emit talk->CMDBut->Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_hourtalk")));
        TimeSound::setPlayer([this] {
            ++sounds;
            return true;
        });
    }
};

QTEST_MAIN(TestFrmUserHour)
#include "tstdb_frm_user_hour.moc"
