// 總庫建書, 書庫校正 and 條碼建書庫 as the shop uses them: find a title in
// the shop's copy of the library, stage two volumes with a shelf, transfer
// them and find them in 新增書籍; correct the catalogue; open the bar-code
// import from the book editor, run it and come back. The transfer and the
// import run off the screen's thread: the transfer stopped part way, the
// import unstoppable with its window kept open.
#include "TestShop.h"
#include "WindowRights.h"
#include "ShopRows.h"
#include "JobStop.h"
#include "XlsxFixture.h"

#include "books/Frm_books.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "library/Frm_bkcheckname.h"
#include "library/Frm_booksall.h"
#include "library/Frm_xlsbartobks.h"
#include "library/LibraryStore.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace ShopRows;

namespace {
// Only code, title and volume vary between the records; the rest is fixed. Two of the fixed values
// are relied on further down: the date 2020-01-02 is read back from the search grid as text, and
// the other fields must stay acceptable to the transfer and the import.
LibraryRecord record(const QString &code, const QString &title, const QString &volume)
{
    LibraryRecord r;
    r.CRDATE = QDate(2020, 1, 2);
    r.INTERBKBAR = code;
    r.CLASSES = QStringLiteral("漫畫");
    r.BKName = title;
    r.PORGY = volume;
    r.MARKSPRICE = QStringLiteral("90");
    r.REPERTORY = QStringLiteral("1");
    return r;
}
void processEvents()
{
    // Handling one event can post another, so a single pass might leave work waiting; a few passes
    // let such follow-up work run before a test looks at the result.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What a window's run showed while it went on, read from the screen's timer.
struct SeenDuringRun {
    // Apart from stopOffered, the starting values are the failing ones, so a timer that never
    // fired fails the test. stopOffered starts as false, the passing value, and therefore means
    // something only together with box.
    bool box = false, stopOffered = false, closed = true, windowShown = false;
};
// Call this before the click that starts the run. The zero timer fires only once an event loop
// turns, which happens inside that click while the run goes on. seen is written through a bare
// pointer and must outlive the timer; w is the timer's context, so nothing fires if w is destroyed
// first.
void watchRun(QWidget *w, SeenDuringRun *seen)
{
    QTimer::singleShot(0, w, [w, seen] {
        auto *box = w->findChild<QDialog *>(JobProgress::kObjectName);
        // A progress window that exists but is hidden, or that has no bar in it, counts as not
        // seen.
        seen->box = box && box->isVisible() && box->findChild<QProgressBar *>();
        for (QPushButton *b : box ? box->findChildren<QPushButton *>() : QList<QPushButton *>())
            seen->stopOffered = seen->stopOffered || b->text() == JobProgress::kStopCaption;
        seen->windowShown = w->isVisible();
        // Kept last: a window that accepted the close would be hidden, and visibility read after
        // it would then say nothing about the run. close() returns false when the window refuses.
        seen->closed = w->close();
    });
}
}  // namespace

// Qt Test calls init before and cleanup after each test slot, so each test starts from its own
// shop with the same three library records and must not count on rows left by another.
class TestFrmLibraryCatalogue : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
        grantWindowRights();
        // Answers each message at once, Yes to a Yes/No question and OK to the others, so no test
        // waits for a person. The texts are read back from Msg::history, which is emptied here so
        // that last() cannot return a message from an earlier test.
        Msg::setScript([](const Msg::Shown &s) { return s.buttons == Msg::YesNo ? Msg::AnsYes : Msg::AnsOk; });
        Msg::history().clear();
        Library::LocalStore local;
        // Two volumes share a title and the third has another, so a search for 海港 has to give 2
        // and not 3. Added::Added also proves that the library held none of these codes
        // beforehand.
        for (const LibraryRecord &r : {record(QStringLiteral("9789570000001"), QStringLiteral("海港物語"), QStringLiteral("1")),
                                       record(QStringLiteral("9789570000002"), QStringLiteral("海港物語"), QStringLiteral("2")),
                                       record(QStringLiteral("9789570000003"), QStringLiteral("別的書"), QStringLiteral("1"))})
            QCOMPARE(local.addIfAbsent(r), Library::Added::Added);
    }
    void cleanup()
    {
        // Windows are unloaded before the shop they work on is destroyed. A test that opens a
        // further window must have its name added here, or that window lives on into the next
        // test.
        for (const char *name : {"Frm_booksall", "Frm_bkcheckname", "Frm_xlsbartobks", "Frm_books"})
            WindowRegistry::unload(QString::fromLatin1(name));
        shop.reset();
        StaffSession.clear();
    }

    void findStageTransferAndFind()
    {
        auto *w = WindowRegistry::window<Frm_booksall>(QStringLiteral("Frm_booksall"));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        // focusWidget() is null while no window of the program is active, so the focus check has
        // to wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->Txtbarcode);  // ready for a scanned code
        w->Opta[1]->click();  // 書名
        w->Txtbarcode->setText(QStringLiteral("海港"));
        QTest::keyClick(w->Txtbarcode, Qt::Key_Return);
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("總計:2本"));
        QCOMPARE(w->Txtbarcode->text(), QStringLiteral("海港"));  // kept for a title search
        // Every found text read whole: dates and codes were cut short.
        QCOMPARE(w->HFGrid->TextMatrix(1, 1), QStringLiteral("2020-01-02"));
        const FlexGrid *g = w->HFGrid;
        for (int c = 0; c < g->columnCount(); ++c)
            for (int r = 0; r < g->rowCount(); ++r) {
                // A cell without an item counts as empty text, which still needs 4 px. Text 70 px
                // wide needs a column of at least 74, and row 0 is measured like the others.
                const QString text = g->item(r, c) ? g->item(r, c)->text() : QString();
                QVERIFY2(g->fontMetrics().horizontalAdvance(text) + 4 <= g->columnWidth(c),
                         qPrintable(QStringLiteral("column %1 \"%2\" in %3 px").arg(c).arg(text).arg(g->columnWidth(c))));
            }
        // The shelf is entered before staging, because Command2_Click puts it on the staged rows.
        // It is followed from the list's column 4 to the 櫃位 column and then to the book editor.
        w->TxtArks->setText(QStringLiteral("B-3"));
        w->Command1_Click();  // 全選
        w->Command2_Click();
        QCOMPARE(w->Label1[2]->text(), QStringLiteral("暫存:2本"));
        QCOMPARE(w->LView->topLevelItem(1)->text(4), QStringLiteral("B-3"));
        w->Check1->setChecked(true);
        w->Command6_Click();
        QCOMPARE(Msg::history().last().text, QStringLiteral("計  轉入:2本 , 重複:0本"));
        QCOMPARE(w->Label1[2]->text(), QStringLiteral("暫存:0本"));
        QCOMPARE(w->LView->topLevelItemCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 櫃位 = 'B-3'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 2);

        // Looks up the second volume, so that the 2 expected in text(10) shows the right volume
        // was fetched and not merely the right title.
        auto *books = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        books->setText(1, QStringLiteral("9789570000002"));
        books->Cmdfind_Click(0);
        QCOMPARE(books->text(5), QStringLiteral("海港物語"));
        QCOMPARE(books->text(3), QStringLiteral("B-3"));
        QCOMPARE(books->text(10), QStringLiteral("2"));

        // A code scanned brings up its series and empties the box; a bad date is refused.
        w->Opta[0]->click();
        w->Txtbarcode->setText(QStringLiteral("9789570000001"));
        QTest::keyClick(w->Txtbarcode, Qt::Key_Return);
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("總計:2本"));
        QCOMPARE(w->Txtbarcode->text(), QString());
        w->Opta[2]->click();
        // Month 13 and day 40 make this no date at all. The total still reads 2 afterwards, so the
        // refused search left the earlier result alone.
        w->Txtbarcode->setText(QStringLiteral("2020/13/40"));
        QTest::keyClick(w->Txtbarcode, Qt::Key_Return);
        QCOMPARE(Msg::history().last().text, QStringLiteral("日期格式錯誤,正確格式:2011/1/1"));
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("總計:2本"));
        // The transfer above emptied the staging list, so this click can only answer with the
        // message.
        w->Command5_Click();
        QCOMPARE(Msg::history().last().text, QStringLiteral("暫存區無資料!!"));
    }

    // 停止 in the transfer's progress window, clicked while the first book
    // goes in: that book is in whole, the summary counts it, and the rows not
    // reached stay staged for the next transfer.
    void transferStoppedKeepsTheRowsNotReached()
    {
        auto *w = WindowRegistry::window<Frm_booksall>(QStringLiteral("Frm_booksall"));
        QVERIFY(w);
        w->show();
        w->Opta[1]->click();
        w->Txtbarcode->setText(QStringLiteral("海港"));
        QTest::keyClick(w->Txtbarcode, Qt::Key_Return);
        w->Command1_Click();
        w->Command2_Click();
        QCOMPARE(w->Label1[2]->text(), QStringLiteral("暫存:2本"));
        w->Check1->setChecked(true);
        {
            // The block limits the stop to the first transfer; stop is gone before Command6 is
            // clicked again. clicked() proves that the button was really pressed, as the counts
            // below depend on it.
            StopAtStatement stop(w, QStringLiteral("店內書籍"));
            w->Command6_Click();
            QVERIFY(stop.clicked());
        }
        QCOMPARE(Msg::history().last().text, QStringLiteral("計  轉入:1本 , 重複:0本"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 進書")), 1);
        QCOMPARE(w->Label1[2]->text(), QStringLiteral("暫存:1本"));
        QCOMPARE(w->LView->topLevelItemCount(), 1);
        // Rows go in from the top of the list: 9789570000001 was transferred and 9789570000002 is
        // left.
        QCOMPARE(w->LView->topLevelItem(0)->text(2), QStringLiteral("9789570000002"));
        QVERIFY(w->Command6->isEnabled());
        // The rest goes in with the next transfer.
        w->Command6_Click();
        // Again 1 in and 0 duplicates: the book already transferred was not tried a second time,
        // and the table reaches 1 + 1 = 2.
        QCOMPARE(Msg::history().last().text, QStringLiteral("計  轉入:1本 , 重複:0本"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")), 2);
        QCOMPARE(w->LView->topLevelItemCount(), 0);
    }

    void correctionWindow()
    {
        // Must come before the window is fetched, since its opening counts of 1 shop book and 3
        // library records are checked straight away. The code belongs to 別的書 in the library, so
        // the title 錯名 is the one to be corrected.
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 書名) VALUES ('2019-01-01', '9789570000003', '錯名')"));
        auto *w = WindowRegistry::window<Frm_bkcheckname>(QStringLiteral("Frm_bkcheckname"));
        QVERIFY(w);
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[1]->text(), QStringLiteral("3"));
        w->show();
        // While the walk runs (off the screen's thread, whose timers fire):
        // its bar and no 停止, and the window refuses to close.
        bool shown = false, offeredStop = true, closed = true;
        // Queued before the click, to fire while the walk is under way. The three flags start at
        // their failing values and are captured by reference, so a timer that never ran would fail
        // the checks.
        QTimer::singleShot(0, w, [&] {
            auto *box = w->findChild<QDialog *>(JobProgress::kObjectName);
            shown = box && box->isVisible() && box->findChild<QProgressBar *>();
            offeredStop = false;
            for (QPushButton *b : box ? box->findChildren<QPushButton *>() : QList<QPushButton *>())
                offeredStop = offeredStop || b->text() == JobProgress::kStopCaption;
            closed = w->close();
        });
        w->CaBut_Click(1);
        QVERIFY(shown);
        QVERIFY(!offeredStop);
        QVERIFY(!closed);
        QVERIFY(w->isVisible());
        QCOMPARE(Msg::history().last().text, QStringLiteral("書庫已校正完成!!"));
        QCOMPARE(w->Txt[2]->text(), QStringLiteral("1"));
        QCOMPARE(w->Txt[3]->text(), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("別的書"));
    }

    void barcodeImportWaitsTheEditor()
    {
        auto *books = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        books->show();
        QVERIFY(!books->CmdStartE->isEnabled());
        books->Command11_Click();
        QVERIFY(!books->isEnabled());
        // Uses find, so the window has to be the one Command11_Click opened.
        auto *w = WindowRegistry::find<Frm_xlsbartobks>(QStringLiteral("Frm_xlsbartobks"));
        QVERIFY(w && w->isVisible());
        // Clicked with no workbook given yet, which must end in the message and start no run.
        w->Command1_Click();
        QCOMPARE(Msg::history().last().text, QStringLiteral("必須指定正確的 Excel 檔"));

        // A run: its bar and no 停止 (it may not stop), the window refusing
        // to close; the counts and lists as the run left them.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("codes.xlsx"));
        // One heading and four codes, one for each outcome but the first: two are in the library,
        // 97895700 is too short, and 9789570000088 is well formed but unknown. The heading is not
        // counted, so the total is 4 = 2 entered + 1 invalid + 1 not found.
        QVERIFY(XlsxFixture::write(path, {qMakePair(QStringLiteral("條碼"),
                                                    XlsxFixture::Rows{{QStringLiteral("書碼")},
                                                                      {QStringLiteral("9789570000001")},
                                                                      {QStringLiteral("9789570000002")},
                                                                      {QStringLiteral("97895700")},
                                                                      {QStringLiteral("9789570000088")}})}));
        w->Txt[0]->setText(path);
        w->Txt[1]->setText(QStringLiteral("條碼"));
        w->Txt[2]->setText(QStringLiteral("漫畫"));
        SeenDuringRun seen;
        watchRun(w, &seen);
        w->Command1_Click();
        QVERIFY(seen.box);
        QVERIFY(!seen.stopOffered);
        QVERIFY(!seen.closed);
        QVERIFY(seen.windowShown);
        QVERIFY(w->isVisible());
        QCOMPARE(Msg::history().last().text, QStringLiteral("已建檔完成!!"));
        QCOMPARE(w->Txta[0]->text(), QStringLiteral("4"));
        QCOMPARE(w->Txta[1]->text(), QStringLiteral("2"));
        QCOMPARE(w->Txta[3]->text(), QStringLiteral("1"));
        // Each list numbers its own lines from 1 and ends them with a newline, so both begin with
        // "1." although the codes stood third and fourth in the sheet.
        QCOMPARE(w->TxtMsg->toPlainText(), QStringLiteral("1.無效書碼<97895700>\n"));
        QCOMPARE(w->TxtLost->toPlainText(), QStringLiteral("1.條碼<9789570000088>總書庫未找到,請手動建檔\n"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 類別 = '漫畫'")), 2);
        QVERIFY(w->CaBut->isEnabled());
        w->CaBut_Click();
        // Lets any closing work left to the event loop finish before the editor and the registry
        // are checked.
        processEvents();
        QVERIFY(books->isEnabled());
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_xlsbartobks")));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestFrmLibraryCatalogue)
#include "tstdb_frm_librarycatalogue.moc"
