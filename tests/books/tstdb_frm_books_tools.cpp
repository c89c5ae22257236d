// The book window's catalogue tools driven through the window, offscreen, as
// the shop uses them: search one category, change the shelf of those books at
// once, export the search and open it; the duplicate removal's question; the
// password before every book is re-dated; the single-book date mode; the
// database file export; and the rental sweep stopped by closing its window.
#include "JobStop.h"
#include "TestShop.h"

#include "books/CatalogueExport.h"
#include "books/Frm_books.h"
#include "books/Frm_books_sum.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/StaffPassword.h"
#include "db/QueryFacade.h"
#include "io/Shell.h"
#include "io/XlsRecordset.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// Qt Test runs init before each test row and cleanup after it, on this one object, so a test must
// leave nothing behind in the members. Many expected numbers rest on the three books init adds:
// another book there would change the counts in the date, database file and analysis tests.
class TestFrmBooksTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Borrowed from WindowRegistry and never deleted here. It is valid from init until the window
    // is unloaded; a test that unloads the window itself has to set it to null.
    Frm_books *w = nullptr;
    // Texts of the messages in the order they came up, recorded by the script that answer
    // installs. A test that compares the whole list clears it first; the others look at last(),
    // which needs at least one entry.
    QStringList shown;

    // Asks the database directly, so a check on it proves what was stored and not merely what the
    // window displays.
    static QVariant value(const QString &sql, const QVariantList &params = {}) { return shopDb().scalar(sql, params); }
    // 集數 is stored as a hundredfold: the 100 written here appears in the grid as 1. The bound
    // values follow the column order, with the title last, not the order of the parameters.
    static void addBook(const QString &code, const QString &title, const QString &category, const QString &shelf)
    {
        // QVERIFY returns only from this helper. After a failed insert the calling test still runs
        // on, although it is already marked as failed.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 櫃位, 書名, 集數, 庫存) "
                                                 "VALUES ('2025-01-01', ?, ?, ?, ?, 100, 1)"),
                                  {code, category, shelf, title}));
    }
    // Replaces the whole message script, so the same reply goes to questions and plain notices
    // alike until answer is called again. The reply is captured by value because the script
    // outlives this call.
    void answer(int reply)
    {
        Msg::setScript([this, reply](const Msg::Shown &m) {
            shown << m.text;
            return reply;
        });
    }
    static void processEvents()
    {
        // Handling one event can post another, so several rounds are run to let such follow-ups
        // arrive before the test looks at the window.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The fixed day shows up in results: the exported sheet is named 05-06-2025 書籍資料, and the
        // creation date analysis offers 05-06-2025 as its default range.
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
        StaffSession.account = StaffSessionRecord::Account::Table;
        // The session holds the hash, not the word. everyDateNeedsThePassword types the same word,
        // so the two must be changed together.
        StaffSession.pW = StaffPassword::hash(QStringLiteral("secret"));
        shown.clear();
        // Yes is the default reply, so a test that doesn't set its own gets past the confirmation
        // questions.
        answer(Msg::AnsYes);
        // Two comics and one novel, so a search or change limited to 漫畫 must give 2 while one over
        // the whole catalogue gives 3.
        addBook(QStringLiteral("C1"), QStringLiteral("海賊王"), QStringLiteral("漫畫"), QStringLiteral("A1"));
        addBook(QStringLiteral("C2"), QStringLiteral("火影"), QStringLiteral("漫畫"), QStringLiteral("A2"));
        addBook(QStringLiteral("C3"), QStringLiteral("魔戒"), QStringLiteral("小說"), QStringLiteral("B1"));
        // Opened last, so that whatever the window reads on opening finds the clock, the staff
        // session and the books in place.
        w = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        QVERIFY(w);
    }
    void cleanup()
    {
        // Both windows are unloaded by name while the shop still exists, so neither outlives the
        // database it works on. The result window goes first because it was opened from the book
        // window.
        WindowRegistry::unload(QStringLiteral("Frm_books_sum"));
        WindowRegistry::unload(QStringLiteral("Frm_books"));
        w = nullptr;
        shop.reset();
        // The scripts are global, and some hold references to local variables of the test that has
        // just ended. They are dropped here so that the next test can't run into them.
        Msg::clearScript();
        InputBox::clearScript();
        Shell::clearScript();
        resetRecords();
    }

    // The other-tools page and the import page: the condition checks, the
    // date tools and the workbook import each keep a place of their own,
    // nothing drawn over another; 匯入 and 條碼建書庫 stand in the workbook
    // frame, on the import page.
    void theOtherToolsPageLaysEachToolApart_data()
    {
        QTest::addColumn<QString>("tab");
        // A lower bound on the visible widgets placed directly on the page. It keeps the overlap
        // check from passing merely because the page is empty.
        QTest::addColumn<int>("least");
        QTest::newRow("其他功能") << QStringLiteral("其他功能") << 8;
        QTest::newRow("匯入") << QStringLiteral("匯入") << 1;
    }
    void theOtherToolsPageLaysEachToolApart()
    {
        QFETCH(QString, tab);
        QFETCH(int, least);
        w->show();
        // The geometry compared below is only settled once the window has been shown and its
        // layouts have run.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget *page = nullptr;
        // The page is found by its caption, so reordering the tabs does no harm. If no caption
        // matches, page stays null and the check after the loop fails.
        for (int i = 0; i < w->SSTab1->count(); ++i)
            if (w->SSTab1->tabText(i) == tab) {
                w->SSTab1->setCurrentIndex(i);
                page = w->SSTab1->widget(i);
            }
        QVERIFY(page);
        processEvents();
        auto *frame = qobject_cast<QGroupBox *>(w->ExcelTxt->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Excel 匯入到〔店內書籍〕"));
        QCOMPARE(w->CmdStartE->parentWidget(), frame);
        QCOMPARE(w->Command11->parentWidget(), frame);
        // Works both ways: the frame must lie on the page in the 匯入 row and must not in the 其他功能
        // row.
        QCOMPARE(page->isAncestorOf(frame), tab == QStringLiteral("匯入"));
        QList<QWidget *> placed;
        // Only direct children share the page's coordinates and can be compared with one another.
        // A widget inside a group box naturally lies over its box and would be reported wrongly.
        for (QWidget *c : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(page))
                placed << c;
        QVERIFY(placed.size() >= least);
        QStringList overlaps;
        // Gives a failure message something readable: the caption where the widget has one,
        // otherwise its class name.
        const auto name = [](QWidget *c) {
            if (auto *b = qobject_cast<QAbstractButton *>(c))
                return b->text();
            if (auto *l = qobject_cast<QLabel *>(c))
                return l->text();
            if (auto *g = qobject_cast<QGroupBox *>(c))
                return g->title();
            return QString::fromLatin1(c->metaObject()->className());
        };
        for (qsizetype i = 0; i < placed.size(); ++i) {
            QVERIFY2(page->rect().contains(placed[i]->geometry()), qPrintable(name(placed[i])));
            // Starting at i + 1 compares each pair once; 8 widgets make 28 pairs. Rectangles that
            // merely touch don't count as intersecting. The pairs are collected, so that one
            // failure names them all.
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                if (placed[i]->geometry().intersects(placed[j]->geometry()))
                    overlaps << name(placed[i]) + QStringLiteral(" / ") + name(placed[j]);
        }
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
    }

    // 指定 tests the workbook's headings: a changed heading row is refused
    // and 匯入 stays off; a passing one enables it. 匯入 tells the count,
    // adds the rows and leaves the frame empty, 匯入 off again. A cancelled
    // dialog changes nothing.
    void workbookImportThroughTheFrame()
    {
        const QString swapped = QFINDTESTDATA("fixtures/swapped.xls");
        const QString books = QFINDTESTDATA("fixtures/books.xls");
        // QFINDTESTDATA gives an empty string for a file it can't find. Without this check that
        // would look like a cancelled dialog further down.
        QVERIFY(!swapped.isEmpty() && !books.isEmpty());
        QVERIFY(!w->CmdStartE->isEnabled());
        QString path = swapped;
        // The path is captured by reference, so each assignment to it below changes what the next
        // file dialog returns: first the refused workbook, then the good one, then nothing.
        Shell::setScript([&path](const QString &) { return path; });
        w->Cmdfile->click();
        // The 5 is the length of " <---". Only the start of the message is compared, so the
        // wording after the arrow may change.
        QCOMPARE(shown.last().left(swapped.size() + 5), swapped + QStringLiteral(" <---"));
        QVERIFY(!w->CmdStartE->isEnabled());
        // A refused workbook still shows its path and column count; the disabled 匯入 button is what
        // keeps it from being imported.
        QCOMPARE(w->ExcelTxt->text(), swapped);
        QCOMPARE(w->Label1[19]->text(), QStringLiteral("欄位:28"));
        QCOMPARE(w->List1->count(), 27);

        path = books;
        w->Cmdfile->click();
        QVERIFY(w->CmdStartE->isEnabled());
        QCOMPARE(w->Label1[18]->text(), QStringLiteral("筆數:5"));
        path.clear();  // cancelled: the frame keeps the workbook
        w->Cmdfile->click();
        QCOMPARE(w->ExcelTxt->text(), books);
        QVERIFY(w->CmdStartE->isEnabled());

        shown.clear();
        w->CmdStartE->click();
        // The whole list is compared, so there must be exactly one question and one result, in
        // that order. The 5 rows split into 4 added and 1 repeated code.
        QCOMPARE(shown, QStringList({QStringLiteral("欲匯入書籍筆數：5提示：單一Excel檔,若超過65535之後筆數無法匯入!!"),
                                     QStringLiteral("系統已成功匯入 〔4〕 筆資料 , 重覆書碼〔1〕筆")}));
        // The prefix belongs to the workbook's codes and leaves out C1 to C3 from init.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 LIKE '978957%'")).toLongLong(), 4);
        QVERIFY(!w->CmdStartE->isEnabled());
        QCOMPARE(w->ExcelTxt->text(), QString());
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(w->Label1[18]->text(), QStringLiteral("筆數:0"));
        QCOMPARE(w->Label1[19]->text(), QStringLiteral("欄位:0"));
    }

    // 停止 once the first book of the workbook is being added: that book is
    // added whole, no other; the operator is told so, the frame keeps the
    // workbook and 匯入 again adds the rest, the one in passing as a repeat.
    void stoppedWorkbookImportKeepsWholeBooks()
    {
        const QString books = QFINDTESTDATA("fixtures/books.xls");
        QVERIFY(!books.isEmpty());
        Shell::setScript([&books](const QString &) { return books; });
        w->Cmdfile->click();
        QVERIFY(w->CmdStartE->isEnabled());
        shown.clear();
        {
            // Lives only inside this block, so the second import below runs without it. clicked()
            // confirms that the stop really was pressed, and has to be asked before the block
            // ends.
            StopAtStatement stop(w, QStringLiteral("INSERT INTO 店內書籍"));
            w->CmdStartE->click();
            QVERIFY(stop.clicked());
        }
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.last().startsWith(QStringLiteral("已停止匯入,系統已成功匯入 〔1〕 筆資料")), qPrintable(shown.last()));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 LIKE '978957%'")).toLongLong(), 1);
        QVERIFY(!w->findChild<QDialog *>(JobProgress::kObjectName));
        QCOMPARE(w->ExcelTxt->text(), books);
        QVERIFY(w->CmdStartE->isEnabled());

        shown.clear();
        w->CmdStartE->click();
        // All 5 rows are gone through again: 3 are new, and the 2 repeats are the book added
        // before the stop and the workbook's own duplicate. With the earlier book that makes 4 in
        // the table.
        QCOMPARE(shown.last(), QStringLiteral("系統已成功匯入 〔3〕 筆資料 , 重覆書碼〔2〕筆"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 LIKE '978957%'")).toLongLong(), 4);
    }

    void opening()
    {
        // The other tests choose entries by index, such as 14 for the duplicate removal. An entry
        // inserted in the middle would shift those indexes, and these counts give an early sign of
        // it.
        QCOMPARE(w->Cmbc->count(), 26);
        QCOMPARE(w->Cmba->count(), 22);
        QCOMPARE(w->Cmbb->count(), 19);
        QCOMPARE(w->Cmbd->count(), 18);
        QCOMPARE(w->TxtU[0]->text(), QStringLiteral("0"));
        QCOMPARE(w->TxtU[1]->text(), QStringLiteral("-1"));
        QCOMPARE(w->Chkz->text(), QStringLiteral("模糊比對"));
        QVERIFY(w->LastFindSql.isEmpty());
        w->Chkz->setChecked(true);
        QCOMPARE(w->Chkz->text(), QStringLiteral("完全比對"));
        w->Cmba->setCurrentIndex(1);
        // setCurrentIndex doesn't emit activated, which Qt sends only for a user's choice, so the
        // test emits it to reach the window's handling of that signal.
        emit w->Cmba->activated(1);
        QCOMPARE(w->TxtU[0]->text(), QStringLiteral("00:00:00"));
        w->Cmba->setCurrentIndex(2);
        emit w->Cmba->activated(2);
        QVERIFY(w->TxtU[0]->text().isEmpty() && w->TxtU[1]->text().isEmpty());
        w->Cmbc->setCurrentIndex(14);
        QCOMPARE(w->Command5->text(), QStringLiteral("刪除重覆國際書碼"));
        w->Cmbc->setCurrentIndex(17);
        emit w->Cmbc->activated(17);
        QCOMPARE(w->TxtU[3]->text(), QStringLiteral("識別碼:0"));
    }

    // A new user's run: one category found, its shelf changed, the search exported and opened.
    void searchChangeShelfExportAndOpen()
    {
        w->Cmbc->setCurrentIndex(1);  // 類別
        w->TxtU[3]->setText(QStringLiteral("漫畫"));
        w->Chkz->setChecked(true);
        // Return in the search field starts the search. The grid's row 0 holds the headings, so
        // two books found make 3 rows.
        QTest::keyClick(w->TxtU[3], Qt::Key_Return);
        QCOMPARE(w->HFGrid->Rows(), 3);
        QCOMPARE(w->HFGrid->TextMatrix(0, 4), QStringLiteral("國際書碼"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w->HFGrid->TextMatrix(1, 3), QStringLiteral("1"));  // 集數 as its amount
        QVERIFY(!w->LastFindSql.isEmpty());

        w->Cmba->setCurrentIndex(2);  // 類別
        w->TxtU[0]->setText(QStringLiteral("漫畫"));
        w->Cmbb->setCurrentIndex(1);  // 櫃位
        w->TxtU[2]->setText(QStringLiteral("Z9"));
        w->Command4->click();
        QCOMPARE(shown.last(), QStringLiteral("系統已更動內容完成.\n共變更 2 本書籍."));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 櫃位 = 'Z9'")).toInt(), 2);

        // Given without an extension; the file that is opened afterwards shows that the export
        // adds .xlsx itself.
        const QString path = shop->folder() + QStringLiteral("/out");
        QString asked;
        Shell::setScript([&](const QString &caption) {
            asked = caption;
            return path;
        });
        w->CaButd->click();
        QCOMPARE(asked, QStringLiteral("匯出Excel"));
        QCOMPARE(Shell::opened(), QStringList({path + QStringLiteral(".xlsx")}));
        XlsRecordset rs = ExcelMod::OpenXlsRs(path + QStringLiteral(".xlsx"), QStringLiteral("SELECT 國際書碼, 櫃位 FROM [05-06-2025 書籍資料$]"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), 2);
        // The search ran before the shelf was changed, yet the workbook must hold the new shelf.
        QCOMPARE(rs.text(QStringLiteral("櫃位")), QStringLiteral("Z9"));
    }

    // A search over more books than the first batches hands the grid every
    // row once, in order, numbered, whatever batch it came in; one that finds
    // none shows the columns alone.
    void searchOverManyBooksListsEachOnce()
    {
        // The recursive query counts x from 1 to 2500 and pads it to five digits: 42 becomes
        // 0000042, its last five characters 00042, and the code M00042. Each code is therefore
        // different.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral(
            "INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 櫃位, 書名, 集數, 庫存) "
            "SELECT '2025-01-01', 'M' || substr('00000' || x, -5), '大量', 'M1', '書' || x, 100, 1 FROM "
            "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2500) SELECT x FROM n) q")));
        w->Cmbc->setCurrentIndex(1);  // 類別
        w->TxtU[3]->setText(QStringLiteral("大量"));
        w->Chkz->setChecked(true);
        QTest::keyClick(w->TxtU[3], Qt::Key_Return);
        QCOMPARE(w->HFGrid->Rows(), 2501);
        QSet<QString> codes;
        for (int r = 1; r <= 2500; ++r) {
            QCOMPARE(w->HFGrid->TextMatrix(r, 0), QString::number(r));
            codes.insert(w->HFGrid->TextMatrix(r, 4));
        }
        // The set drops repeats, so 2500 codes from 2500 rows prove that no book was listed twice
        // and none left out.
        QCOMPARE(codes.size(), 2500);
        QVERIFY(!w->LastFindSql.isEmpty());

        w->TxtU[3]->setText(QStringLiteral("沒有這類"));
        QTest::keyClick(w->TxtU[3], Qt::Key_Return);
        QCOMPARE(w->HFGrid->Rows(), 1);
        QCOMPARE(w->HFGrid->TextMatrix(0, 4), QStringLiteral("國際書碼"));
    }

    // The window unloaded while a long search lists (a logout, the window
    // closed): the search stops, and the window goes once its job has ended,
    // nothing of it touched after.
    void anUnloadDuringTheSearchStopsIt()
    {
        constexpr int kBooks = 100000;
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral(
            "INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 櫃位, 書名, 集數, 庫存) "
            "SELECT '2025-01-01', 'M' || substr('000000' || x, -6), '大量', 'M1', '書' || x, 100, 1 FROM "
            "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) SELECT x FROM n) q")
                                      .arg(kBooks)));
        // A QPointer turns null when the window is destroyed, so the test can watch it go without
        // touching freed memory.
        QPointer<Frm_books> books = w;
        w = nullptr;  // cleanup touches it no more
        books->Cmbc->setCurrentIndex(1);  // 類別
        books->TxtU[3]->setText(QStringLiteral("大量"));
        books->Chkz->setChecked(true);
        bool left = false;
        int listedAtLeave = 0;
        QTimer watch;
        watch.setInterval(5);
        // Fires from inside the running search whenever that lets events through. It waits for 100
        // grid rows, which is 99 books and the headings, so the unload falls in the middle of the
        // listing; left makes sure it happens once.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (left || !books || books->HFGrid->Rows() < 100)
                return;
            left = true;
            listedAtLeave = books->HFGrid->Rows() - 1;
            WindowRegistry::unload(QStringLiteral("Frm_books"));
        });
        watch.start();
        // Called directly and returns only when the search has ended, so the unload above takes
        // place while this call is still on the stack.
        books->Command5_Click();
        watch.stop();
        QVERIFY(left);
        // On a fast machine the list may be complete before the timer gets its turn. The test then
        // skips, since a finished search can't show that it was stopped.
        if (listedAtLeave >= kBooks)
            QSKIP("the whole list came before the window was left: nothing to stop");
        QVERIFY(books);  // it goes once the search has ended, not under it
        QVERIFY2(books->HFGrid->Rows() - 1 < kBooks, qPrintable(QString::number(books->HFGrid->Rows())));
        // The window goes later, from the event loop, so these checks keep handling events until
        // it is gone or the wait runs out.
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_books")));
        QTRY_VERIFY(!books);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('/'))));
    }

    void exportBeforeAnySearchAndCancelledDialog()
    {
        Shell::setScript([](const QString &) { return QString(); });
        w->CaButd->click();
        QCOMPARE(shown.last(), QStringLiteral("請先執行〔條件式找尋書籍〕"));
        shown.clear();
        w->Cmdstartout->click();  // the dialog cancelled: nothing written, nothing said
        QVERIFY(shown.isEmpty());
        QVERIFY(Shell::opened().isEmpty());
    }

    void aRefusedNumberChangesNothing()
    {
        w->Cmba->setCurrentIndex(8);  // 集數
        w->TxtU[0]->setText(QStringLiteral("abc"));
        w->TxtU[1]->setText(QStringLiteral("3"));
        w->Command3->click();
        // A refused value must give this one message and no confirmation question after it.
        QCOMPARE(shown, QStringList({QStringLiteral("A項當欄位內容〔集數〕必須是數字!!")}));
        answer(Msg::AnsNo);
        w->TxtU[0]->setText(QStringLiteral("1"));
        w->Command3->click();
        QCOMPARE(shown.last(), QStringLiteral("確定要將〔集數值=1〕調整為〔3〕?"));
        // The new value 3 would be stored as 300, and all books start at 100, so a single 300
        // would mean the change ran in spite of the No.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 集數 = 300")).toInt(), 0);
    }

    void duplicateRemovalAsks()
    {
        addBook(QStringLiteral("C1"), QStringLiteral("海賊王"), QStringLiteral("漫畫"), QStringLiteral("A1"));
        // This entry turns Command5 from the search button into the one that removes duplicates,
        // so the clicks below ask before deleting.
        w->Cmbc->setCurrentIndex(14);
        answer(Msg::AnsNo);
        w->Command5->click();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'C1'")).toInt(), 2);
        answer(Msg::AnsYes);
        w->Command5->click();
        QCOMPARE(shown.last(), QStringLiteral("〔刪除重覆的國際書碼〕已完成!!\n共刪除 1 筆重覆的書籍資料."));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'C1'")).toInt(), 1);
    }

    void everyDateNeedsThePassword()
    {
        StaffSession.U[34] = -1;
        w->DTPa->setDate(QDate(2024, 2, 3));
        InputBox::setScript([](const InputBox::Asked &) { return std::optional<QString>(QStringLiteral("wrong")); });
        w->Command1->click();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 建檔日期 = '2024-02-03'")).toInt(), 0);
        // The right word is typed only into a box that hides its input. If the window asked for
        // the password in plain sight it would get an empty answer, and no date would change.
        InputBox::setScript([](const InputBox::Asked &a) {
            return std::optional<QString>(a.secret ? QStringLiteral("secret") : QString());
        });
        w->Command1->click();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 建檔日期 = '2024-02-03'")).toInt(), 3);
        QCOMPARE(w->Label2->text(), QStringLiteral("全部書籍建檔日期已修正完成.(3本)"));
    }

    void singleBookDates()
    {
        w->DTPa->setDate(QDate(2024, 2, 3));
        w->Chkb->click();
        QVERIFY(w->Timer3->isActive());
        w->setText(1, QStringLiteral("C2"));
        // Runs the timer's handler at once instead of waiting for the interval. It takes the code
        // from the field, re-dates that book and empties the field for the next one.
        w->Timer3_Timer();
        QCOMPARE(value(QStringLiteral("SELECT 建檔日期 FROM 店內書籍 WHERE 國際書碼 = 'C2'")).toString(),
                 QStringLiteral("2024-02-03"));
        QCOMPARE(w->Label2->text(), QStringLiteral("異動書碼〔C2〕日期"));
        QVERIFY(w->text(1).isEmpty());
        w->Chkb->click();
        QVERIFY(!w->Timer3->isActive());
    }

    void databaseFile()
    {
        // Command13[0] chooses the file and Command13[1] writes it. Writing first must be refused
        // with a message, and a cancelled choice gets one of its own.
        w->Command13[1]->click();
        QCOMPARE(shown.last(), QStringLiteral("請指定儲存acess檔案後,再執行{轉出}"));
        Shell::setScript([](const QString &) { return QString(); });
        w->Command13[0]->click();
        QCOMPARE(shown.last(), QStringLiteral("請指定儲存acess檔案"));
        const QString path = shop->folder() + QStringLiteral("/books");
        Shell::setScript([&](const QString &) { return path; });
        w->Command13[0]->click();
        w->Command13[1]->click();
        QCOMPARE(shown.last(), QStringLiteral("轉出成功,共計:3筆資料!"));
        QCOMPARE(w->FrameAccess->title(), QStringLiteral("轉出 SQLite 資料庫檔 {3筆}"));
        QCOMPARE(w->TxtCount->text(), QStringLiteral("3"));
        QVERIFY(QFile::exists(path + QStringLiteral(".sqlite")));
        QCOMPARE(w->lstF->count(), w->lstT->count());
        QVERIFY(w->lstF->count() > 20);
    }

    // 停止 while the catalogue is read: the file chosen keeps what it held,
    // nothing is said to have been written, and the window goes on: the
    // next 轉出 writes the file whole.
    void stoppedDatabaseFileKeepsTheEarlierOne()
    {
        const QString path = shop->folder() + QStringLiteral("/books.sqlite");
        {
            // The inner block closes the file, so its text is on disk before the export begins.
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier export");
        }
        Shell::setScript([&](const QString &) { return path; });
        w->Command13[0]->click();
        shown.clear();
        {
            // The statement that reads the catalogue: on SQLite the copy of a
            // batch into the attached file, elsewhere the walk's read.
            StopAtStatement stop(w, TestShop::backend() == Backend::SQLite ? QStringLiteral("INSERT INTO catalogue_file.書庫")
                                                                        : QStringLiteral("SELECT * FROM 店內書籍"));
            w->Command13[1]->click();
            QVERIFY(stop.clicked());
        }
        QVERIFY(shown.isEmpty());
        QCOMPARE(w->TxtCount->text(), QStringLiteral("0"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("the earlier export"));
        // Closed before the second export, which has to replace this very file; some platforms
        // refuse that while it is open.
        earlier.close();
        // Neither a partial file nor the progress dialog may remain after the stop.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        QVERIFY(!w->findChild<QDialog *>(JobProgress::kObjectName));

        w->Command13[1]->click();
        QCOMPARE(shown.last(), QStringLiteral("轉出成功,共計:3筆資料!"));
        QCOMPARE(w->TxtCount->text(), QStringLiteral("3"));
    }

    void emptyListIsNotAnalysed()
    {
        w->CaButb->click();
        QCOMPARE(shown.last(), QStringLiteral("目前書籍列表數是空值,無法分析"));
        QVERIFY(!WindowRegistry::find(QStringLiteral("Frm_books_sum")));
    }

    void closingTheResultWindowStopsTheSweep()
    {
        // Money is stored as a hundredfold too: the rent of 1500 must appear as 15 in both the
        // summary and the rental list.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 外租內閱歷史 (國際書碼, 書名, 集數, 租金, 扣金, 數量, 租況, 日期) "
                                                 "VALUES ('C1', '海賊王', 100, 1500, 0, 1, '已還', '2025-01-02')")));
        w->ListBksByClass();
        QCOMPARE(w->HFGrid->Rows(), 4);
        // The window is closed while the first book runs.
        std::stop_token closedStop;
        // The click below doesn't return until the sweep ends, so this timer can only fire while
        // the sweep is handling events. The token is copied before the window closes; it shares
        // the stop state and can still be asked once the window is gone. If the window were never
        // found, the empty token would report no stop and the test would fail.
        QTimer::singleShot(0, this, [&closedStop] {
            if (auto *sum = qobject_cast<Frm_books_sum *>(WindowRegistry::find(QStringLiteral("Frm_books_sum")))) {
                closedStop = sum->sweepStop();
                sum->CaBut_Click();
            }
        });
        w->CaButb->click();
        QCOMPARE(shown.last(), QStringLiteral("目前書籍列表數:3 ,若過多書籍數分析租書將需要時間;是否開始分析?"));
        processEvents();
        QVERIFY(!WindowRegistry::find(QStringLiteral("Frm_books_sum")));
        QVERIFY(w->isEnabled());
        QVERIFY(closedStop.stop_requested());

        // A full sweep, then a click on a line lists that book's rentals.
        w->CaButb->click();
        // This sweep runs to its end, so the result window stays open and the book window stays
        // disabled until it is closed.
        auto *sum = qobject_cast<Frm_books_sum *>(WindowRegistry::find(QStringLiteral("Frm_books_sum")));
        QVERIFY(sum);
        QVERIFY(!w->isEnabled());
        QCOMPARE(sum->GradPanel1->Caption(), QStringLiteral("分析書籍數：3本(內閱顯示)"));
        QCOMPARE(sum->LView->topLevelItemCount(), 3);
        QTreeWidgetItem *rented = nullptr;
        for (int i = 0; i < 3; ++i)
            if (sum->LView->topLevelItem(i)->text(1) == QStringLiteral("C1"))
                rented = sum->LView->topLevelItem(i);
        QVERIFY(rented);
        QCOMPARE(rented->text(4), QStringLiteral("15"));
        QCOMPARE(sum->LView->topLevelItem(rented == sum->LView->topLevelItem(0) ? 1 : 0)->text(4), QStringLiteral("-"));
        sum->LView_ItemClick(rented);
        QCOMPARE(sum->HFGrid->Rows(), 2);
        QCOMPARE(sum->HFGrid->TextMatrix(1, 10), QStringLiteral("15"));
        const std::stop_token stop = sum->sweepStop();
        QVERIFY(!stop.stop_requested());
        QTest::keyClick(sum->LView, Qt::Key_Escape);
        processEvents();
        QVERIFY(w->isEnabled());
        QVERIFY(stop.stop_requested());  // the window's own token: the next sweep's window has another
    }

    void creationDateAnalysis()
    {
        // The range covering the books is given only if the box offers the fixed day twice as its
        // default. Any other default gets an answer that is no date range, and the checks below
        // fail.
        InputBox::setScript([](const InputBox::Asked &a) {
            return std::optional<QString>(a.defaultText == QStringLiteral("05-06-2025,05-06-2025") ? QStringLiteral("2025-01-01,2025-12-31")
                                                                                                   : QStringLiteral("x"));
        });
        w->CaBute->click();
        auto *sum = qobject_cast<Frm_books_sum *>(WindowRegistry::find(QStringLiteral("Frm_books_sum")));
        QVERIFY(sum);
        QCOMPARE(sum->LView->topLevelItemCount(), 3);
        QCOMPARE(sum->LView->topLevelItem(0)->text(6), QStringLiteral("0"));
        // The caption writes the dates without leading zeros, so 2025-01-01 becomes 2025/1/1.
        QVERIFY(sum->GradPanel1->Caption().startsWith(QStringLiteral("依據書籍建檔日期:2025/1/1～2025/12/31")));
    }
};

QTEST_MAIN(TestFrmBooksTools)
#include "tstdb_frm_books_tools.moc"
