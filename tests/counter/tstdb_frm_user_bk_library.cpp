// The counter's side panels driven through their controls: the library page
// with its server out of reach, the recommendation bar, the set-book panel
// with its take-over into the scan box, and the booth page.
#include "TestShop.h"
#include "ShopRows.h"

#include "booths/UserCHSMod.h"
#include "controls/GlossButton.h"
#include "controls/UserCHS.h"
#include "core/BookCode.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "db/QueryFacade.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>

using namespace ShopRows;

namespace {

void book(const QString &code, const QString &title, int volume, const QString &author, int stock = 1)
{
    exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 集數, 作者, 庫存, 套書) VALUES (?, ?, ?, ?, ?, 0)"),
         {code, title, Money::whole(volume).toColumn(), author, stock});
}

void rented(const QString &card, const QString &code, const QString &title, int count = 1)
{
    exec(QStringLiteral("INSERT INTO 外租內閱歷史 (卡號, 國際書碼, 書名, 數量, 租況, 租金) VALUES (?, ?, ?, ?, '已還', 2000)"),
         {card, code, title, count});
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text().section(QLatin1Char('/'), 1).trimmed();
    return out;
}

}  // namespace

class TestFrmUserBkLibrary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    Frm_user_bk *w = nullptr;

    void signIn(const QString &kind, const QString &card)
    {
        w->Txt[0]->setText(kind);
        w->Txt[1]->setText(card);
        // The member shown as its record was read: the panel's calls act for it.
        w->ReturningMember = {card, kind};
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::replace(QStringLiteral("Frm_menu"), [] { return new QWidget; });
    }
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.U.fill(-1);
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Msg::setScript(nullptr);
        Msg::history().clear();
        book(QStringLiteral("K1"), QStringLiteral("鬼滅(1)"), 1, QStringLiteral("甲"));
        book(QStringLiteral("K2"), QStringLiteral("鬼滅(2)"), 2, QStringLiteral("甲"));
        book(QStringLiteral("K3"), QStringLiteral("鬼滅(3)"), 3, QStringLiteral("甲"), 0);
        book(QStringLiteral("K4"), QStringLiteral("鬼滅(4)"), 4, QStringLiteral("甲"));
        book(QStringLiteral("B1"), QStringLiteral("乙書"), 1, QStringLiteral("乙"));
        book(QStringLiteral("B2"), QStringLiteral("乙後傳"), 1, QStringLiteral("乙"));
        rented(QStringLiteral("V1"), QStringLiteral("K1"), QStringLiteral("鬼滅(1)"), 2);
        rented(QStringLiteral("V1"), QStringLiteral("B1"), QStringLiteral("乙書"));
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        QVERIFY(w);
        w->show();
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        WindowRegistry::unload(QStringLiteral("Frm_menu"));
        w = nullptr;
        shop.reset();
    }

    void opensWithPanelsHidden()
    {
        QVERIFY(!w->GroupFrame1->isVisible());
        QVERIFY(!w->slidebar1->isVisible());
        QCOMPARE(w->slidebar1->property("Tag").toString(), QStringLiteral("0"));
        QVERIFY(w->Optpush[0]->isChecked());
        QVERIFY(w->Optp[0]->isChecked());
        QCOMPARE(w->DTPicker1->date(), Clock::today());
        QCOMPARE(w->LViewpush->headerItem()->text(1), QStringLiteral("書名<<整套或單本>>"));
        QCOMPARE(w->BKTab->tabText(3), QStringLiteral("新書上下傳"));
        QCOMPARE(w->BKTab->tabText(5), QStringLiteral("★F6.品餐計時"));
    }

    void libraryOutOfReachSaysSoOnce()
    {
        ServerSettings.DBIP.clear();  // no maker's host
        w->BKTab->setCurrentIndex(3);
        QTest::keyClick(w->Text2, Qt::Key_Return);
        QVERIFY(Msg::history().isEmpty());  // an empty box looks nothing up

        QTest::keyClicks(w->Text2, QStringLiteral("ab'c1"));
        QTest::keyClick(w->Text2, Qt::Key_Return);
        QCOMPARE(w->Text2->text(), QStringLiteral("ABC1"));
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("遠端伺服器正在維護中,請稍後再試"));
        QCOMPARE(w->TxtP[1]->text(), QString());

        w->Command1->Click();
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(w->Label7[0]->text(), QStringLiteral("書庫總數：0本"));
        w->Command2->Click();
        QCOMPARE(Msg::history().size(), 3);
        QCOMPARE(lastMessage(), QStringLiteral("遠端伺服器正在維護中,請稍後再試"));
    }

    // The library's code box takes a code whole: one as wide as a book code
    // is looked up as it is (here the library is out of reach), one wider is
    // refused naming the box without asking the library; neither is cut.
    void aLibraryCodeIsTakenWhole_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString wide = QStringLiteral("9789570000701") + QString(BookCode::kWidth - 13, QLatin1Char('5'));
        QTest::newRow("as wide as a book code") << wide << QStringLiteral("遠端伺服器正在維護中,請稍後再試");
        QTest::newRow("one character wider") << wide + QLatin1Char('3')
                                             << QStringLiteral("〔國際書碼〕最多 %1 個字\n").arg(BookCode::kWidth) + wide
                                                    + QLatin1Char('3');
    }
    void aLibraryCodeIsTakenWhole()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        ServerSettings.DBIP.clear();  // no maker's host
        w->BKTab->setCurrentIndex(3);
        QTest::keyClicks(w->Text2, code);
        QTest::keyClick(w->Text2, Qt::Key_Return);
        QCOMPARE(w->Text2->text(), code);
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(lastMessage(), message);
    }

    void gridRowFillsTheDetailBoxes()
    {
        w->DHFGrid->setData({"建檔日期", "國際書碼", "類別", "書名", "系列", "作者", "出版社", "集數", "定價"},
                            {{"2024-03-05 00:00:00", "C1", "漫畫", "甲", "", "", "", "1", "90"},
                             {"", "C2", "小說", "乙", "", "", "", "2", "80"}});
        w->DHFGrid->setRow(1);
        w->DHFGrid_RowPicked();
        QCOMPARE(w->TxtP[0]->text(), QStringLiteral("2024-03-05"));
        QCOMPARE(w->TxtP[1]->text(), QStringLiteral("C1"));
        // A row without a date keeps the date shown before.
        w->DHFGrid->setRow(2);
        w->DHFGrid_RowPicked();
        QCOMPARE(w->TxtP[0]->text(), QStringLiteral("2024-03-05"));
        QCOMPARE(w->TxtP[3]->text(), QStringLiteral("乙"));
    }

    void recommendationBar()
    {
        signIn(QStringLiteral("零租"), QStringLiteral("V1"));
        w->Cmdrepush->Click();  // not ticked: hides the bar
        QVERIFY(!w->slidebar1->isVisible());
        QCOMPARE(w->slidebar1->property("Tag").toString(), QStringLiteral("0"));

        w->Chkpush->setChecked(true);
        w->Cmdrepush->Click();
        QVERIFY(w->slidebar1->isVisible());
        QCOMPARE(w->slidebar1->property("Tag").toString(), QStringLiteral("1"));
        QCOMPARE(w->List1->count(), 2);
        QCOMPARE(w->List1->item(0)->text(), QStringLiteral("甲"));
        QCOMPARE(w->Labpush->text(), QStringLiteral("依作者推薦書籍"));
        QCOMPARE(w->Txtpush->text(), QString());
        // By title only 鬼滅(1), the title rented, is out; volume 3 has no copy in.
        QStringList titles;
        for (int i = 0; i < w->LViewpush->topLevelItemCount(); ++i)
            titles << w->LViewpush->topLevelItem(i)->text(1);
        QCOMPARE(titles, (QStringList{"鬼滅(2)", "鬼滅(4)", "乙後傳"}));

        w->Optp[1]->setChecked(true);
        w->Cmdrepush->Click();
        QStringList offered;
        for (int i = 0; i < w->LViewpush->topLevelItemCount(); ++i)
            offered << w->LViewpush->topLevelItem(i)->text(1);
        QCOMPARE(offered, (QStringList{"鬼滅(2)-2集", "鬼滅(4)-4集", "乙後傳-1集"}));

        w->LViewpush_ItemClick(w->LViewpush->topLevelItem(0));
        QCOMPARE(w->Txtpush->text(), QStringLiteral("鬼滅(2)-2集"));

        // A name click lists every title of the name.
        w->List1->setCurrentRow(0);
        w->List1_Click();
        QCOMPARE(w->LViewpush->topLevelItemCount(), 4);

        // Shrink, then expand: the expand height, not the selection's.
        w->Cmdmn[1]->Click();
        QCOMPARE(w->slidebar1->width(), qRound(735 / 15.0 * w->State.ScaleX));
        w->Cmdmn[0]->Click();
        QCOMPARE(w->slidebar1->height(), qRound(5220 / 15.0 * w->State.ScaleY));

        // Other pages hide the bar; the rental page shows it again.
        w->BKTab->setCurrentIndex(2);
        QVERIFY(!w->slidebar1->isVisible());
        w->BKTab->setCurrentIndex(0);
        QVERIFY(w->slidebar1->isVisible());

        w->Txtpush->clear();
        w->Cmdpush->Click();
        QCOMPARE(lastMessage(), QStringLiteral("書名為空白,無法查尋"));
        QVERIFY(w->isEnabled());
    }

    void setBookPanel()
    {
        signIn(QStringLiteral("零租"), QStringLiteral("V1"));
        w->ShowSetBks(QStringLiteral("V1"), QStringLiteral("K2"));
        QVERIFY(!w->GroupFrame1->isVisible());  // 刷書資訊 not ticked

        w->ChkDispInBK->setChecked(true);
        w->ShowSetBks(QStringLiteral("V1"), QStringLiteral("K2"));
        QVERIFY(w->GroupFrame1->isVisible());
        QCOMPARE(texts(w->List3), QStringList{"K1"});
        QCOMPARE(texts(w->List4), (QStringList{"K2", "K3", "K4"}));
        QVERIFY(w->List4->item(1)->text().startsWith(QStringLiteral("   3集-借")));
        QCOMPARE(w->Labvipk[0]->text(), QStringLiteral("1本"));
        QCOMPARE(w->Labvipk[1]->text(), QStringLiteral("3本"));
        QCOMPARE(w->gfFTxt[0]->text(), QStringLiteral("4"));
        QVERIFY(w->gfFcmd->isEnabled());
        QCOMPARE(w->LabBKNAME->text(), QStringLiteral("鬼滅(2)/第2集"));
        QCOMPARE(w->Labbaz->text(), QStringLiteral("套書編號:0"));

        // The history of a rented volume, picked in the list.
        w->List3->setCurrentRow(0);
        w->List3_MouseUp(1);
        QCOMPARE(w->LabBKNAME->text(), QStringLiteral("鬼滅(1)/第1集"));
        QCOMPARE(w->gfFTxt[1]->text(), QStringLiteral("2"));
        QCOMPARE(w->gfFTxt[2]->text(), QStringLiteral("20"));
        QCOMPARE(w->HFGridb->Rows(), 2);
        QCOMPARE(w->HFGridb->TextMatrix(1, 1), QStringLiteral("V1"));

        // Two volumes picked; a right-button release changes nothing.
        w->List4->item(2)->setSelected(true);
        w->List4->item(0)->setSelected(true);
        w->List4_MouseUp(2);
        QCOMPARE(w->gfFcmd->Caption(), QStringLiteral("選取0本帶入"));
        w->List4_MouseUp(1);
        QCOMPARE(w->gfFcmd->Caption(), QStringLiteral("選取2本帶入"));

        // The take-over scans them in volume order and leaves the lists as they were.
        Msg::setScript([](const Msg::Shown &) { return Msg::AnsOk; });
        QStringList fed;
        connect(w->TxtBar, &QLineEdit::textChanged, this, [&fed](const QString &t) {
            if (!t.isEmpty())
                fed << t;
        });
        w->gfFcmd->Click();
        QCOMPARE(fed, (QStringList{"K2", "K4"}));
        QCOMPARE(w->SetBksFeeding, 0);
        QCOMPARE(texts(w->List4), (QStringList{"K2", "K3", "K4"}));

        // Esc closes the panel and resets the take-over caption.
        QTest::keyClick(w->TxtBar, Qt::Key_Escape);
        QVERIFY(!w->GroupFrame1->isVisible());
        QCOMPARE(w->gfFcmd->Caption(), QStringLiteral("選取0本帶入"));

        // A code the catalogue does not hold hides the panel.
        w->ShowSetBks(QStringLiteral("V1"), QStringLiteral("K2"));
        w->ShowSetBks(QStringLiteral("V1"), QStringLiteral("NOPE"));
        QVERIFY(!w->GroupFrame1->isVisible());
        QCOMPARE(w->Labbaz->text(), QStringLiteral("套書編號:0"));
    }

    void walkInReaderGetsNoPanel()
    {
        w->ChkDispInBK->setChecked(true);
        signIn(QStringLiteral("內閱"), QStringLiteral("NOVIPCARD"));
        w->ShowSetBks(QStringLiteral("NOVIPCARD"), QStringLiteral("K2"));
        QVERIFY(!w->GroupFrame1->isVisible());
    }

    void everyVolumeRentedDisablesTheTakeOver()
    {
        for (const char *code : {"K2", "K3", "K4"})
            rented(QStringLiteral("V1"), QString::fromLatin1(code), QStringLiteral("鬼滅"));
        signIn(QStringLiteral("零租"), QStringLiteral("V1"));
        w->ChkDispInBK->setChecked(true);
        w->ShowSetBks(QStringLiteral("V1"), QStringLiteral("K1"));
        QCOMPARE(w->List4->count(), 0);
        QCOMPARE(w->Labvipk[1]->text(), QStringLiteral("0本"));
        QVERIFY(!w->gfFcmd->isEnabled());
    }

    void boothPage()
    {
        QVERIFY(UserCHSMod::EnsureBoothRows());
        // Booth 0 in use timed on a card, booth 1 cleaning, booth 2 overnight, booth 5 beyond those run.
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '0', 卡號 = 'V1' WHERE 序號 = 0"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '2' WHERE 序號 = 1"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '2' WHERE 序號 = 2"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '1' WHERE 序號 = 5"));
        ServerSettings.BoothCount = 4;
        w->Cmdchs[0]->Click();
        QStringList boxes;
        for (QLineEdit *b : w->Txtchs)
            boxes << b->text();
        QCOMPARE(boxes, (QStringList{"4", "1", "2", "1", "0", "0", "1", "0", "1", "1"}));

        // All 27 booths run: nine rows to scroll through.
        ServerSettings.BoothCount = 27;
        w->Cmdchs[0]->Click();
        w->VScroll1->setValue(3 * 2340);
        QCOMPARE(w->PicCHS->y(), -qRound(3 * 2340 / 15.0));
        w->VScroll1->setValue(0);
        QCOMPARE(w->PicCHS->y(), 0);

        // The wheel over the board (a tile passes it on) moves it a tile row a notch.
        auto wheel = [&](int delta) {
            const QPoint at = w->PicMain->rect().center();
            QWheelEvent e(at, w->PicMain->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(w->PicMain, &e);
        };
        wheel(-240);
        QCOMPARE(w->VScroll1->value(), 2 * 2340);
        wheel(120);
        QCOMPARE(w->VScroll1->value(), 2340);
        QCOMPARE(w->PicCHS->y(), -qRound(2340 / 15.0));
    }

    // The board's bar reaches the last row of the shop's booths and no
    // further: at 1024 x 768 it scrolled on past the last booth into about
    // five empty rows of the 27 tiles the page holds.
    void theBoardScrollsToItsLastBoothAndNoFurther_data()
    {
        QTest::addColumn<int>("booths");
        for (int n : {1, 4, 15, 26, 27})
            QTest::newRow(qPrintable(QStringLiteral("%1 booths").arg(n))) << n;
    }
    void theBoardScrollsToItsLastBoothAndNoFurther()
    {
        QFETCH(int, booths);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        ServerSettings.BoothCount = booths;
        w->show();
        w->resize(1024, 700);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->BKTab->setCurrentIndex(5);
        QCoreApplication::processEvents();
        const int frame = w->PicMain->height();
        QVERIFY(frame > 0);
        int lastBottom = 0;
        for (const UserCHS *tile : w->UserCHS1)
            if (!tile->isHidden())
                lastBottom = std::max(lastBottom, tile->geometry().bottom() + 1);
        const bool scrolls = lastBottom > frame;
        QCOMPARE(w->VScroll1->isEnabled(), scrolls);
        w->VScroll1->setValue(w->VScroll1->maximum());
        const int shownBottom = lastBottom + w->PicCHS->y();  // the last tile's foot in the frame
        if (!scrolls) {
            QCOMPARE(w->VScroll1->maximum(), 0);
            return;
        }
        QVERIFY2(shownBottom <= frame + 1, qPrintable(QStringLiteral("%1 below a frame of %2").arg(shownBottom).arg(frame)));
        QVERIFY2(shownBottom >= frame - 3, qPrintable(QStringLiteral("%1 px empty below the last booth").arg(frame - shownBottom)));
    }

    // The counter's load puts the booths run into their tiles; a session
    // running starts its clock from the stored start within a second.
    void boothTilesAtTheCounterLoad()
    {
        QVERIFY(UserCHSMod::EnsureBoothRows());
        const char *names[] = {"海景", "山景", "星空", "森林"};
        for (int i = 0; i < 4; ++i)
            exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = ?, 名稱 = ? WHERE 序號 = ?"),
                 {QStringLiteral("%1").arg(101 + i), QString::fromUtf8(names[i]), i});
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '0', 人數 = 2, 開始 = '05-20-2026 09:00:00' "
                            "WHERE 序號 = 2"));
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '4' WHERE 序號 = 3"));
        ServerSettings.BoothCount = 4;
        Clock::set(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        w = WindowRegistry::window<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
        w->show();
        QStringList shown;
        for (int i = 0; i < 27; ++i)
            if (!w->UserCHS1[size_t(i)]->isHidden())
                shown << w->UserCHS1[size_t(i)]->oid() + QLatin1Char(' ') + w->UserCHS1[size_t(i)]->LabTitle->text()
                        + QLatin1Char(' ') + w->UserCHS1[size_t(i)]->LabFlag->text();
        QCOMPARE(shown, (QStringList{"101 海景 空包廂", "102 山景 空包廂", "103 星空 使用中", "104 森林 停用中"}));
        // A booth renamed meanwhile shows its new name as soon as the board is
        // shown again (it kept the old one until 更新資訊).
        exec(QStringLiteral("UPDATE 包廂設定 SET 名稱 = '湖畔' WHERE 序號 = 0"));
        w->BKTab->setCurrentIndex(0);
        w->BKTab->setCurrentIndex(5);
        QCOMPARE(w->UserCHS1[0]->LabTitle->text(), QStringLiteral("湖畔"));
        UserCHS *running = w->UserCHS1[2];
        running->Timer2_Timer();
        QCOMPARE(running->LabMode->text(), QStringLiteral("計時"));
        QVERIFY(running->Timer1->isActive());
        QVERIFY(!running->Cmdend->isHidden());
        QVERIFY(running->Cmdstart->isHidden());
        running->Timer1_Timer();
        QCOMPARE(running->LabHave->text(), QStringLiteral("0天01時00分01秒"));
        w->UserCHS1[3]->Timer2_Timer();
        QVERIFY(w->UserCHS1[3]->Cmdstart->isHidden());
        QVERIFY(!w->UserCHS1[3]->Cmdstat->isHidden());
        Clock::reset();
    }
};

QTEST_MAIN(TestFrmUserBkLibrary)
#include "tstdb_frm_user_bk_library.moc"
