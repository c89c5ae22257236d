// The membership purchase windows as the shop uses them: opened by the
// counter, the top-up prompt or the member form, a package picked and bought,
// the receipt printed (to PDF on a station without a printer), the counter
// told only of its own card, the hand-back by opener; a second press, Esc or
// a close during the question does not cut the purchase short.
#include "ShopRows.h"
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterSession.h"
#include "members/Frm_user_discadd.h"
#include "members/Frm_user_monadd.h"
#include "members/Frm_user_vipadd.h"
#include "members/MemberHandover.h"
#include "ui/CounterMemberPanel.h"
#include "ui/SystemPrinter.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using ShopRows::count;
using ShopRows::exec;

namespace {
const QString kCard = QStringLiteral("P001");

// This station's counter, as far as the purchase windows tell it.
class CounterStandIn : public QWidget, public CounterMemberPanel {
public:
    static inline QStringList bought;
    static inline int feederStarts = 0;
    QString signedInCard() const override { return kCard; }
    QString memberKey(int) const override { return {}; }
    void membershipBought(const QString &card) override { bought << card; }
    void resumeFeeder() override { ++feederStarts; }
};

bool gone(const QString &name)
{
    for (int i = 0; i < 20 && WindowRegistry::find(name); ++i)
        QCoreApplication::processEvents();
    return !WindowRegistry::find(name);
}
}  // namespace

class TestPurchaseWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QTemporaryDir pdfDir;
    QWidget *counter = nullptr;
    QWidget *menu = nullptr;

    template <class W> W *open(const QString &name, TopUpKind kind, int opener)
    {
        MemberHandover h;
        h.card = kCard;
        h.topUp = kind;
        h.opener = opener;
        return qobject_cast<W *>(MemberHandovers::open(name, h));
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return new CounterStandIn; });
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
        WindowRegistry::replace(QStringLiteral("Frm_user_add"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        StaffSession.StaffName = QStringLiteral("店員甲");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.PRINTB = ShopSettings.PRINTC = ShopSettings.PRINTG = 1;
        ShopSettings.PrintYN = 0;
        ShopSettings.PRINTCT = 1;
        for (const QString &f : QDir(pdfDir.path()).entryList(QDir::Files))
            QFile::remove(QDir(pdfDir.path()).filePath(f));
        PrinterMod::setPdfOutput(pdfDir.path());
        Msg::setScript(nullptr);
        Msg::history().clear();
        CounterStandIn::bought.clear();
        CounterStandIn::feederStarts = 0;
        counter = WindowRegistry::window(QStringLiteral("Frm_user_bk"));
        menu = WindowRegistry::window(QStringLiteral("Frm_menu"));
        if (count(QStringLiteral("SELECT COUNT(*) FROM 店內參數設定")) == 0)
            exec(QStringLiteral("INSERT INTO 店內參數設定 (PRINTOUTX) VALUES (0)"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額) VALUES (?, '王小明', '點數', 0)"), {kCard});
        for (const char *c : {"少年", "少女"})
            exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)});
    }
    void cleanup()
    {
        Msg::setScript(nullptr);
        PrinterMod::setPdfOutput(QString());
        for (const char *w : {"Frm_user_vipadd", "Frm_user_monadd", "Frm_user_discadd", "Frm_user_bk", "Frm_menu",
                              "Frm_user_add"})
            WindowRegistry::unload(QString::fromUtf8(w));
        shop.reset();
    }

    // The counter's sign-in found the balance spent: the top-up adds the
    // package, the counter is told, its feeder runs again, the receipt prints.
    void pointsTopUpFromTheCounter()
    {
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 限類, 不折) VALUES (?, 0, 90, '1', '少年')"), {kCard});
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金) "
                            "VALUES (500, 550, 95, '0', '', '少女', 1, 0, 0, 0)"));
        counter->setEnabled(false);
        menu->setEnabled(false);
        auto *w = open<Frm_user_vipadd>(QStringLiteral("Frm_user_vipadd"), TopUpKind::Points, 3);
        QVERIFY(w);
        QVERIFY(w->CMDBut[1]->isVisibleTo(w));
        QVERIFY(!w->CMDBut[0]->isVisibleTo(w));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("90"));
        QCOMPARE(w->ticks(), (QList<bool>{true, false}));  // 少女, 少年
        w->LView_ItemClick(0);
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("550"));
        QCOMPARE(w->ticks(), (QList<bool>{true, true}));
        QCOMPARE(w->Cmb1->currentText(), QStringLiteral("少女"));

        // Esc, a close and a second press while the question is open change nothing.
        int asked = 0;
        Msg::setScript([&](const Msg::Shown &shown) {
            if (shown.text.startsWith(QStringLiteral("確定 購買:"))) {
                ++asked;
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &esc);
                w->close();
                w->CMDBut_Click(1);
                return int(Msg::AnsYes);
            }
            return int(Msg::AnsOk);
        });
        w->CMDBut_Click(1);
        QCOMPARE(asked, 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購點記錄")), qint64(1));
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 點數 FROM 點數會員")), qint64(550));
        QCOMPARE(CounterStandIn::bought, QStringList{kCard});
        QCOMPARE(CounterStandIn::feederStarts, 1);
        QVERIFY(gone(QStringLiteral("Frm_user_vipadd")));
        QVERIFY(counter->isEnabled());
        QVERIFY(menu->isEnabled());
        const QStringList pdfs = QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QDir(pdfDir.path()).filePath(pdfs.first()), QStringLiteral("-")});
            QVERIFY(text.waitForFinished(10000));
            // The PDF's text may carry compatibility forms of the glyphs (a
            // radical for 水): compared in their normal form.
            const QString got =
                QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
            for (const char *line : {"流水：00001", "點數會員 - 續點 卡號：P001", "購買金額：500", "新總點數：550"})
                QVERIFY2(got.contains(QString::fromUtf8(line).normalized(QString::NormalizationForm_KC)),
                         qPrintable(got));
        }
    }

    // Without the right to adjust, the purchase fields and the ticks are
    // locked, yet a package still fills them; a member without a row opens.
    void withoutTheRightOnlyAPackageFills()
    {
        StaffSession.U[46] = 0;
        QWidget *members = WindowRegistry::window(QStringLiteral("Frm_user_add"));
        members->setEnabled(false);
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點, 折數, 限類, 不折, 免本) VALUES (1000, 1200, 90, '1', '少年', 2)"));
        auto *w = open<Frm_user_vipadd>(QStringLiteral("Frm_user_vipadd"), TopUpKind::Points, 1);
        QVERIFY(w);
        QVERIFY(w->CMDBut[0]->isVisibleTo(w));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("0"));
        QCOMPARE(w->Txt[5]->text(), QString());
        for (int i : {2, 3, 4, 8})
            QVERIFY(!w->Txt[size_t(i)]->isEnabled());
        QVERIFY(!w->LView1->isEnabled());
        QVERIFY(!w->Cmb1->isEnabled());
        w->LView_ItemClick(0);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("1000"));
        QCOMPARE(w->Txt[8]->text(), QStringLiteral("2"));
        QCOMPARE(w->ticks(), (QList<bool>{true, false}));  // 少女 ticked, 少年 not
        w->cancel();
        QVERIFY(gone(QStringLiteral("Frm_user_vipadd")));
        QVERIFY(members->isEnabled());
    }

    // Esc from a points window the counter opened: nothing written, the
    // counter and the menu back, the feeder still stopped.
    void escapeHandsBackWithoutWriting()
    {
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點, 折數, 限類) VALUES (500, 550, 95, '0')"));
        counter->setEnabled(false);
        menu->setEnabled(false);
        auto *w = open<Frm_user_vipadd>(QStringLiteral("Frm_user_vipadd"), TopUpKind::Points, 3);
        QVERIFY(w);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &esc);
        QVERIFY(gone(QStringLiteral("Frm_user_vipadd")));
        QVERIFY(counter->isEnabled());
        QVERIFY(menu->isEnabled());
        QCOMPARE(CounterStandIn::feederStarts, 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), qint64(0));
    }

    // A monthly renewal from the member form: the member form back, the
    // counter told of the card (it shows it only when it serves it).
    void monthRenewalFromTheMemberForm()
    {
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 月份, 本數) VALUES ('包月', 1, 30)"));
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (350, 1)"));
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, 2, '2026-03-31')"), {kCard});
        QWidget *members = WindowRegistry::window(QStringLiteral("Frm_user_add"));
        members->setEnabled(false);
        auto *w = open<Frm_user_monadd>(QStringLiteral("Frm_user_monadd"), TopUpKind::Month, 1);
        QVERIFY(w);
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("2026-03-31"));
        w->CMDBut_Click(1);  // no package picked
        QCOMPARE(Msg::history().last().text, QStringLiteral("〔借閱書數=0〕---請至〔租費設定〕增加〔包月〕項目."));
        w->LView_ItemClick(0);
        QCOMPARE(w->Txt[6]->text(), QStringLiteral("2026-04-30"));
        QCOMPARE(w->Txt[5]->text(), QStringLiteral("30"));
        w->CMDBut_Click(1);
        QCOMPARE(count(QStringLiteral("SELECT 書數 FROM 包月會員")), qint64(32));
        QCOMPARE(CounterStandIn::bought, QStringList{kCard});
        QVERIFY(gone(QStringLiteral("Frm_user_monadd")));
        QVERIFY(members->isEnabled());
        QCOMPARE(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    }

    // A discount card from the top-up prompt: the counter is not told.
    void discOpeningFromThePrompt()
    {
        exec(QStringLiteral("INSERT INTO 折數設定 (元, 折數, 月份) VALUES (500, 80, 1)"));
        counter->setEnabled(false);
        menu->setEnabled(false);
        ShopSettings.PRINTG = 0;
        auto *w = open<Frm_user_discadd>(QStringLiteral("Frm_user_discadd"), TopUpKind::Disc, 2);
        QVERIFY(w);
        QVERIFY(w->CMDBut[0]->isVisibleTo(w));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("100"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("2026-03-10"));
        w->LView_ItemClick(0);
        w->CMDBut_Click(0);
        QCOMPARE(count(QStringLiteral("SELECT 折扣 FROM 客戶資料")), qint64(80));
        QVERIFY(CounterStandIn::bought.isEmpty());
        QVERIFY(gone(QStringLiteral("Frm_user_discadd")));
        QVERIFY(counter->isEnabled());
        QVERIFY(menu->isEnabled());
        QVERIFY(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }

    // The counter's session follows a purchase only for the member it serves.
    void counterSessionFollowsOnlyItsCard()
    {
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 新金) VALUES (?, ?, 85, 7)"),
             {kCard, Money::whole(120).toColumn()});
        CounterSession s;
        s.Member.cls = MemberClass::Points;
        s.Member.card = kCard;
        s.Member.points = Money::whole(20);
        QVERIFY(!s.membershipBought(QStringLiteral("P002")));
        QCOMPARE(s.Member.points, Money::whole(20));
        QVERIFY(s.membershipBought(kCard));
        QCOMPARE(s.Member.points, Money::whole(120));
        QCOMPARE(s.Member.ratePct, QStringLiteral("85"));
        QCOMPARE(s.Member.vip.NewRate, 7);
    }
};

QTEST_MAIN(TestPurchaseWindows)
#include "tstdb_purchasewindows.moc"
