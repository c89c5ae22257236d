// The book editor driven through its window, offscreen: the opening state,
// the button states of add, find, change, delete and cancel, the grid, the
// keys, the transfer page, the word-list buttons and the hand-over to the
// counter's scan box.
#include "TestShop.h"

#include "books/BookFields.h"
#include "books/Frm_books.h"
#include "books/Frm_toolse.h"
#include "controls/GlossButton.h"
#include "core/BookCode.h"
#include "ui/CounterScanBox.h"
#include "core/Clock.h"
#include "ui/FlexGrid.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/MaintenanceBar.h"
#include "ui/MemoBox.h"
#include "ui/TextBoxGuard.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {
// The counter as the book editor sees it.
class CounterStandIn : public QWidget, public CounterScanBox {
public:
    // The code waiting in the scan box. It is filled by setTxtBarText and moves to scanned only
    // when Enter arrives.
    QString TxtBar;
    QStringList scanned;
    void setTxtBarText(const QString &code) override { TxtBar = code; }
    // Takes a code on Enter (13) alone and then empties the box, so scanned records hand-overs
    // that were completed. A text set without the key leaves no trace there.
    void TxtBar_KeyDown(int KeyCode, int) override
    {
        if (KeyCode != 13)
            return;
        scanned << TxtBar;
        TxtBar.clear();
    }
};
}  // namespace

// Drives the editor by its numbered boxes and buttons and checks the result in the shop database.
// In CMDBut, 0 adds, 1 changes, 2 deletes, 4 saves, 5 cancels and 6 clears the boxes. Tests reach
// a handler either through the control's signal, which also checks the connection, or by calling
// it directly.
class TestFrmBooks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    // Borrowed: WindowRegistry creates and unloads the window. It is set in openEditor and must
    // not be used after the window has closed.
    Frm_books *w = nullptr;

    static QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return shopDb().scalar(sql, params);
    }
    // An empty string when no message was shown, so a comparison fails with a readable difference
    // instead of reading from an empty list.
    static QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }
    static void answerAll(int answer)
    {
        Msg::setScript([answer](const Msg::Shown &) { return answer; });
    }
    static void processEvents()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Asks isHidden and not isVisible: many tests never show the window, and a child of a window
    // that is not shown counts as invisible whatever its own state.
    bool shown(int button) const { return !w->CMDBut[size_t(button)]->isHidden(); }
    // The numbers of the buttons not hidden, joined by commas. 0,1,2,3,6 is the resting state and
    // 4,5,6 the state while a book is being added.
    QString visibleButtons() const
    {
        QStringList out;
        for (int i = 0; i < 7; ++i)
            if (shown(i))
                out << QString::number(i);
        return out.join(QLatin1Char(','));
    }
    // Called after the test has put its rows and rights in place, because opening the editor
    // already reads and tidies the book table. The QVERIFY leaves only this helper, not the test
    // that called it.
    void openEditor()
    {
        w = WindowRegistry::window<Frm_books>(QStringLiteral("Frm_books"));
        QVERIFY(w);
    }
    // Writes a book past the editor, so a test starts from a row that the editor has not shaped.
    // The volume is 1 (stored as 100) and the purchase price is 50, held in whole 元 and not in
    // hundredths. The time lacks its leading zero on purpose: the editor shows 09:05:00.
    static void addBook(const QString &code, const QString &title, const QString &category = QStringLiteral("漫畫"))
    {
        QVERIFY(MSSQLMod::ExecSql(
            QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 國際書碼, 類別, 書名, 集數, 庫存, 進價金額, 年禁, 時間) "
                           "VALUES ('2025-01-01', ?, ?, ?, 100, 1, 50, 1, '9:05:00')"),
            {code, category, title}));
    }

private slots:
    // The fixed date appears in the expected texts. Prefix AB and length 9 make in-shop codes of
    // AB followed by nine digits, such as AB000000042.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2025, 5, 6), QTime(9, 0)));
        StaffSession.StaffName = QStringLiteral("店員甲");
        ShopSettings.BkCodePrefix = QStringLiteral("AB");
        ShopSettings.BkCodeLen = 9;
    }
    void cleanup()
    {
        // The windows are unloaded while the database is still open. Session and settings are
        // global, so they are put back as well; a right or a code prefix set by one test would
        // otherwise carry over to the next.
        WindowRegistry::unload(QStringLiteral("Frm_toolse"));
        WindowRegistry::unload(QStringLiteral("Frm_books"));
        WindowRegistry::unload(QStringLiteral("Frm_user_bk"));
        w = nullptr;
        shop.reset();
        resetRecords();
        StaffSession.clear();
        ShopSettings = ShopSettingsRecord();
    }

    void opening()
    {
        // Rows whose 國際書碼 is null or blank are removed when the editor opens, which leaves one of
        // three. They have to be inserted first for that. The remaining in-shop code ends in 41,
        // so the editor proposes 42.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼) VALUES (NULL, 'x'), ('  ', 'y'), "
                                                 "('978', 'AB000000041')")));
        openEditor();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("新增書籍"));
        QCOMPARE(w->text(0), QStringLiteral("2025-05-06"));
        QCOMPARE(w->text(4), QStringLiteral("AB000000042"));
        QCOMPARE(w->text(12), QStringLiteral("1"));
        QCOMPARE(w->text(13), QStringLiteral("-1"));
        QCOMPARE(w->text(14), QStringLiteral("22:00:00"));
        QCOMPARE(w->text(18), QStringLiteral("100"));
        QCOMPARE(w->text(19), QStringLiteral("0"));
        QCOMPARE(w->text(20), QStringLiteral("新臺幣"));
        QVERIFY(w->Check1->isChecked());
        QVERIFY(w->Chktoinbks->isChecked());
        QCOMPARE(w->HFGrid->Rows(), 1);
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Browse);
        QCOMPARE(w->Label1[41]->text(), QStringLiteral("動作"));
        QCOMPARE(visibleButtons(), QStringLiteral("0,1,2,3,6"));
        QVERIFY(w->Command1->isHidden());  // no right U34
        QCOMPARE(w->sckText(1), QStringLiteral("0"));
        // The transfer note is a template in which the clerk replaces xx with the shop's name. Its
        // date is written month first, unlike the 2025-05-06 of the entry date box.
        QCOMPARE(w->sckText(2), QStringLiteral("調出至:xx店\r\n調出日期:05-06-2025\r\n識別碼:0"));
        QCOMPARE(w->Cmbc->count(), 26);
        QCOMPARE(w->Cmbd->count(), 18);
    }

    void rightU34ShowsTheDateButton()
    {
        // Set before the editor opens; opening() checks the same button without it. The cleanup
        // clears the session again.
        StaffSession.U[34] = -1;
        openEditor();
        QVERIFY(!w->Command1->isHidden());
    }

    void addSaveAndRepeat()
    {
        openEditor();
        emit w->CMDBut[0]->Click();
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Add);
        QCOMPARE(w->Label1[41]->text(), QStringLiteral("新增"));
        QCOMPARE(visibleButtons(), QStringLiteral("4,5,6"));
        w->setText(1, QStringLiteral("9789570001"));
        w->setText(2, QStringLiteral("漫畫"));
        w->setText(5, QStringLiteral("海賊"));
        // Price 130 at a rate of 75 is 97.5, rounded to 98. The price has to be entered before the
        // rate, since it is the change of the rate that triggers the computation.
        w->setText(10, QStringLiteral("7"));
        w->setText(11, QStringLiteral("130"));
        w->setText(18, QStringLiteral("75"));
        QCOMPARE(w->text(19), QStringLiteral("98"));  // a change of the rate computes the price
        emit w->CMDBut[4]->Click();
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = '9789570001'")).toString(),
                 QStringLiteral("海賊"));
        // Saving a new book also writes a stock-in record, at the price the editor computed.
        QCOMPARE(value(QStringLiteral("SELECT 單價 FROM 進書")).toLongLong(), 98);
        QCOMPARE(w->Label2->text(), QStringLiteral("海賊 第7集〔新增-儲存〕成功!!"));
        // A successful save reports in the label and shows no box, so an empty history is part of
        // the result.
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(visibleButtons(), QStringLiteral("4,5,6"));  // still in add mode

        // Add mode stays on after a save, so a second press tries to add the same code again. It
        // must be refused without a second row.
        emit w->CMDBut[4]->Click();
        QCOMPARE(lastMessage(),
                 QStringLiteral("〔國際書碼〕 已重複,無法〔新增〕!!\n若要增加〔書籍庫存量〕請使用〔修改〕功能"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);

        // The next volume of the set: same fields, next volume, new code, empty 國際書碼.
        emit w->CBKBut->Click();
        QCOMPARE(w->text(10), QStringLiteral("8"));
        QCOMPARE(w->text(1), QString());
        QCOMPARE(w->text(4), QStringLiteral("AB000000002"));  // the first volume took 001
        QCOMPARE(w->text(5), QStringLiteral("海賊"));
        w->setText(1, QStringLiteral("9789570002"));
        // An empty category only brings a reminder and the book is stored all the same. The volume
        // proves it: 8 is stored as 800.
        w->setText(2, QString());
        emit w->CMDBut[4]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("提示:書類=空值,請調整!!"));
        QCOMPARE(value(QStringLiteral("SELECT 集數 FROM 店內書籍 WHERE 國際書碼 = '9789570002'")).toLongLong(), 800);

        // A code of spaces counts as empty, and this one does stop the save.
        w->setText(1, QStringLiteral("   "));
        emit w->CMDBut[4]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("國際書碼不可空白!!"));
    }

    // What a clerk puts into the editor's boxes reaches the row as it went
    // in: a no-break space of the 備註 box (a space once), an Extension-B
    // ideograph pasted across 店內書碼's limit of 13 (taken whole or not at
    // all, never half of one).
    void typedTextsReachTheRowWhole()
    {
        openEditor();
        // Shown and exposed, because the test works with focus and real key events.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        emit w->CMDBut[0]->Click();
        w->setText(1, QStringLiteral("9789570001"));
        w->setText(2, QStringLiteral("漫畫"));
        w->setText(5, QStringLiteral("海賊"));
        // One character that takes two UTF-16 units. A limit counted in units would drop it or
        // split it, which is what these tests look for.
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        auto *shopCode = static_cast<QLineEdit *>(w->Txt[4]);
        shopCode->clear();
        // Eleven characters of code, C as the twelfth and the ideograph as the thirteenth fill the
        // box exactly, so only the D is left out. Counted in UTF-16 units the kept text is 14
        // long.
        QGuiApplication::clipboard()->setText(QStringLiteral("AB000000001") + QStringLiteral("C") + extB + QStringLiteral("D"));
        shopCode->paste();
        QCOMPARE(shopCode->text(), QStringLiteral("AB000000001C") + extB);
        auto *note = static_cast<MemoBox *>(w->Txt[16]);
        note->setFocus();
        // Each character as a key that gives it (an input method's or a
        // keyboard's no-break space), then a line break.
        for (const QChar c : QStringLiteral("甲") + QChar(0x00A0) + QStringLiteral("乙")) {
            // The events are built by hand because these characters have no key of their own; the
            // text carried by the event is what the box must take.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(note, &press);
            QApplication::sendEvent(note, &release);
        }
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClick(note, Qt::Key_A);
        emit w->CMDBut[4]->Click();
        // The line break arrives in the row as a carriage return and a line feed, and the letter
        // stays small. The 國際書碼 box, in contrast, turns letters into capitals.
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 店內書籍")).toString(),
                 QStringLiteral("甲") + QChar(0x00A0) + QStringLiteral("乙\r\na"));
        QCOMPARE(value(QStringLiteral("SELECT 店內書碼 FROM 店內書籍")).toString(), QStringLiteral("AB000000001C") + extB);
    }

    // Each line of a limited column holds as many whole characters as the
    // column takes. A 國際書碼 is never cut to fit (a cut code is another
    // book's): one pasted across its 40 is kept whole and refused by name at
    // the save, and 40 whole characters are stored so. A title stored longer
    // than its column takes (an earlier build's) is shown whole and refused
    // by name at a save, not cut.
    void eachBoxHoldsItsColumnsWidth_data()
    {
        // The box number and the number of characters its column takes. 國際書碼 is not in the list
        // because its box is not cut at the limit; the next test covers it.
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("most");
        QTest::newRow("書籍類別") << 2 << 20;
        QTest::newRow("店內書碼") << 4 << 13;
        QTest::newRow("中文書名") << 5 << 255;
        QTest::newRow("系列") << 6 << 100;
        QTest::newRow("作者") << 7 << 100;
        QTest::newRow("出版社") << 8 << 50;
        QTest::newRow("單位") << 20 << 10;
    }
    void eachBoxHoldsItsColumnsWidth()
    {
        QFETCH(int, box);
        QFETCH(int, most);
        openEditor();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *line = static_cast<QLineEdit *>(w->Txt[size_t(box)]);
        // The limit on the box and the width in the schema are set in different places and must
        // agree. If a column is widened in one of them only, this pair of checks fails.
        QCOMPARE(TextBoxGuard::maxCharacters(line), most);
        QCOMPARE(Schema::textWidth(QStringLiteral("店內書籍"), BookColumns::forBox()[size_t(box)]), most);
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        line->clear();
        line->setFocus();
        // One ordinary character less than the limit, then the ideograph, then one too many. For a
        // box of 13 that is twelve nines and the ideograph kept, and the last nine dropped.
        QGuiApplication::clipboard()->setText(QStringLiteral("9").repeated(most - 1) + extB + QStringLiteral("9"));
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("9").repeated(most - 1) + extB);
    }
    void aLongCodeIsStoredWhole()
    {
        openEditor();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        emit w->CMDBut[0]->Click();
        const QString extB = QString::fromUtf8("\xF0\xA0\x80\x8B");
        const QString code = QStringLiteral("978").repeated(13) + extB;  // 40 characters, 41 UTF-16 units
        auto *line = static_cast<QLineEdit *>(w->Txt[1]);
        line->setFocus();
        // One character over the 40. The box keeps all 41, so that the save can refuse the code
        // instead of storing the code of some other book.
        QGuiApplication::clipboard()->setText(code + QStringLiteral("0"));
        line->paste();
        QCOMPARE(line->text(), code + QStringLiteral("0"));
        w->setText(2, QStringLiteral("漫畫"));
        w->setText(5, QStringLiteral("海賊"));
        Msg::history().clear();
        emit w->CMDBut[4]->Click();
        QVERIFY2(lastMessage().contains(QStringLiteral("〔國際書碼〕最多 40 個字")), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), qint64(0));
        // Shortened to 40 characters, the same entry is stored without starting over, since a
        // refused save stays in add mode.
        line->setText(code);
        emit w->CMDBut[4]->Click();
        QCOMPARE(value(QStringLiteral("SELECT 國際書碼 FROM 店內書籍")).toString(), code);

        // Leaves add mode first, so that the next book is shown for a change and not taken as a
        // new entry.
        emit w->CMDBut[5]->Click();
        // Shown whole, then refused by name at the save, never cut to fit.
        const QString title(300, QChar(0x66F8));
        addBook(QStringLiteral("B2"), title);
        w->ShowBkByIsbn(QStringLiteral("B2"));
        QCOMPARE(w->text(5), title);
        emit w->CMDBut[1]->Click();
        // Only the price is changed, yet the save is refused because of the title. A stored text
        // over its limit has to be shortened before the book can be saved again.
        w->setText(11, QStringLiteral("120"));
        Msg::history().clear();
        emit w->CMDBut[4]->Click();
        QVERIFY2(lastMessage().contains(QStringLiteral("最多 255 個字")), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'B2'")).toString(), title);
        // The next book shown puts the box back at its column's limit.
        w->ShowBkByIsbn(code);
        QCOMPARE(TextBoxGuard::maxCharacters(static_cast<QLineEdit *>(w->Txt[5])), 255);
    }

    void numberBoxesWithoutANumberAreRefused_data()
    {
        // The box, the text typed into it and the message expected. Digits with letters before or
        // after them do not count as a number, and the stock must be whole.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("定價 letters around digits") << 11 << "abc12x" << "定價必須是數字!!";
        QTest::newRow("定價 trailing letters") << 11 << "12x" << "定價必須是數字!!";
        QTest::newRow("集數 empty") << 10 << "" << "集數不可空白!!";
        QTest::newRow("庫存量 fraction") << 12 << "1.5" << "庫存量必須是整數!!";
        QTest::newRow("內閱租金 letters") << 22 << "五元" << "內閱租金必須是數字!!";
    }
    void numberBoxesWithoutANumberAreRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        addBook(QStringLiteral("9789570009"), QStringLiteral("航海"));
        openEditor();
        // Adding and changing must refuse the same input alike. Both rounds start with the one
        // stored book and must end with it unchanged.
        for (const bool adding : {true, false}) {
            Msg::history().clear();
            if (adding) {
                emit w->CMDBut[0]->Click();
                w->setText(1, QStringLiteral("9789570001"));
                w->setText(2, QStringLiteral("漫畫"));
                w->setText(5, QStringLiteral("海賊"));
            } else {
                w->setText(1, QStringLiteral("9789570009"));
                emit w->Cmdfind[0]->clicked();
                QCOMPARE(w->SelBkIsbn, QStringLiteral("9789570009"));
                emit w->CMDBut[1]->Click();
                // A new title is typed here as well, so that a save which slipped through would
                // show in the title check below.
                w->setText(5, QStringLiteral("海賊"));
            }
            w->setText(box, typed);
            emit w->CMDBut[4]->Click();
            QTEST(lastMessage(), "message");
            // Just one message: the save stops at the first bad box and does not go on to further
            // questions.
            QCOMPARE(Msg::history().size(), 1);
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);
            QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍")).toString(), QStringLiteral("航海"));
            // No stock-in record either, so the number is checked before the first table is
            // written.
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 進書")).toLongLong(), 0);
            QCOMPARE(w->text(box), typed);  // kept for the correction
            // Cancels so that the second round does not begin in add mode.
            emit w->CMDBut[5]->Click();
        }
    }

    void findChangeAndCancel()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        emit w->Cmdfind[0]->clicked();
        QCOMPARE(w->SelBkIsbn, QStringLiteral("A1"));
        QCOMPARE(w->text(5), QStringLiteral("甲"));
        // The row holds 9:05:00; the box shows it with two digits for the hour.
        QCOMPARE(w->text(14), QStringLiteral("09:05:00"));
        QCOMPARE(w->text(19), QStringLiteral("50"));
        QVERIFY(w->Chky->isChecked());

        emit w->CMDBut[1]->Click();
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Modify);
        QCOMPARE(w->Label1[41]->text(), QStringLiteral("修改"));
        w->setText(5, QStringLiteral("甲改"));
        // Volume 3 goes in so that the status text can be told from the volume 1 the book had.
        w->setText(10, QStringLiteral("3"));
        emit w->CMDBut[4]->Click();
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("甲改"));
        QCOMPARE(w->Label2->text(), QStringLiteral("甲改 第3集〔修改-儲存〕成功!!"));

        emit w->CMDBut[5]->Click();
        QCOMPARE(visibleButtons(), QStringLiteral("0,1,2,3,6"));
        QCOMPARE(w->Bar->mode(), MaintenanceBar::Mode::Modify);  // 取消 leaves the mode
        QCOMPARE(w->Label1[41]->text(), QStringLiteral("動作"));
        QCOMPARE(w->SelBkIsbn, QStringLiteral("A1"));

        // Finds by in-shop code and by title; a null column shows empty.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 店內書碼, 書名) VALUES ('B2', 'K7', '乙')")));
        // The argument of the find names the box searched: 0 the 國際書碼, 1 the in-shop code, 2 the
        // title.
        w->setText(4, QStringLiteral("K7"));
        w->Cmdfind_Click(1);
        QCOMPARE(w->SelBkIsbn, QStringLiteral("B2"));
        QCOMPARE(w->text(0), QString());
        QCOMPARE(w->text(14), QString());
        QVERIFY(!w->Chky->isChecked());
        // The boxes show the other book by now, so the title has to be typed again. It is the
        // changed title, which also shows that the find reads the stored row.
        w->setText(5, QStringLiteral("甲改"));
        w->Cmdfind_Click(2);
        QCOMPARE(w->SelBkIsbn, QStringLiteral("A1"));
    }

    void aFailedFindLeavesNothingToSave()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        w->Cmdfind_Click(0);
        QCOMPARE(w->SelBkIsbn, QStringLiteral("A1"));
        // A book is on show when the search fails. The selection must be dropped, while the typed
        // code stays in its box for correction.
        w->setText(1, QStringLiteral("NOPE"));
        w->Cmdfind_Click(0);
        QCOMPARE(lastMessage(), QStringLiteral("系統未找到〔國際書碼：NOPE〕詳細資料."));
        QCOMPARE(w->SelBkIsbn, QString());
        QCOMPARE(w->text(1), QStringLiteral("NOPE"));

        // The save no longer rewrites the book shown before under the typed code.
        w->CMDBut_Click(1);
        w->setText(5, QStringLiteral("亂改"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("系統未找到〔國際書碼：NOPE〕詳細資料."));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("甲"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);
        QVERIFY(w->Label2->text().isEmpty());
        // Nor does a delete remove it.
        w->CMDBut_Click(2);
        QCOMPARE(lastMessage(), QStringLiteral("請先指定(選取)要刪除的資料項!!"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);
    }

    void aCodeTakenByAnotherBookIsRefused()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        addBook(QStringLiteral("B1"), QStringLiteral("乙"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        w->Cmdfind_Click(0);
        w->CMDBut_Click(1);
        // Changing the 國際書碼 of a selected book means renaming it. The name B1 is taken, so both
        // rows must stay as they were.
        w->setText(1, QStringLiteral("B1"));
        w->CMDBut_Click(4);
        QCOMPARE(lastMessage(), QStringLiteral("〔國際書碼〕 B1 已重複,無法〔修改〕!!"));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toString(), QStringLiteral("乙"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toLongLong(), 1);

        // A free code moves the book, which goes by its new code from then on.
        w->setText(1, QStringLiteral("C1"));
        w->CMDBut_Click(4);
        QCOMPARE(w->SelBkIsbn, QStringLiteral("C1"));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'C1'")).toString(), QStringLiteral("甲"));
    }

    void deleteAskedAndAnswered()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        w->Cmdfind_Click(0);
        // Typed and not saved: the row still holds a stock of 1 and a price of 50. The return
        // record is computed from the boxes, 4 x 75 = 300, not from the row.
        w->setText(12, QStringLiteral("4"));
        w->setText(19, QStringLiteral("75"));

        // With No, neither the book nor the return table changes. The question names the volume as
        // 1, not as the stored 100.
        answerAll(Msg::AnsNo);
        emit w->CMDBut[2]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("確定要刪除國際書碼:A1 , 書名:甲 , 集數:1"));
        QCOMPARE(Msg::history().last().title, QStringLiteral("提示"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 退書")).toLongLong(), 0);

        answerAll(Msg::AnsYes);
        emit w->CMDBut[2]->Click();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 0);
        QCOMPARE(value(QStringLiteral("SELECT 合計 FROM 退書 WHERE 國際書碼 = 'A1'")).toLongLong(), 300);
        // After the delete the boxes are those of a fresh start: stock 1 and the next free in-shop
        // code. That is 001 again, as the deleted book had none.
        QCOMPARE(w->text(1), QString());
        QCOMPARE(w->text(5), QString());
        QCOMPARE(w->text(12), QStringLiteral("1"));
        QCOMPARE(w->text(4), QStringLiteral("AB000000001"));
        QCOMPARE(w->SelBkIsbn, QString());
        QCOMPARE(visibleButtons(), QStringLiteral("0,1,2,3,6"));
    }

    // Station B changes the book while station A has it open: A's save writes
    // only the boxes A changed, so B's change stays.
    void aSaveKeepsAnotherStationsChange()
    {
        // The editor must have loaded the book before the other station writes to it, or there
        // would be nothing outdated in its boxes to put at risk.
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        w->Cmdfind_Click(0);
        w->CMDBut_Click(1);
        w->Chktoinbks->setChecked(false);
        {
            QSqlDatabase other = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QSqlQuery q(other);
            QVERIFY(q.prepare(QStringLiteral("UPDATE 店內書籍 SET 作者 = ?, 櫃位 = ? WHERE 國際書碼 = ?")));
            q.addBindValue(QStringLiteral("乙作者"));
            q.addBindValue(QStringLiteral("B9"));
            q.addBindValue(QStringLiteral("A1"));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        // Only the title is touched. The boxes for author and shelf still show the old contents,
        // and a save that wrote all of them would undo the other station's change.
        w->setText(5, QStringLiteral("甲改"));
        w->CMDBut_Click(4);
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("甲改"));
        QCOMPARE(value(QStringLiteral("SELECT 作者 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("乙作者"));
        QCOMPARE(value(QStringLiteral("SELECT 櫃位 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("B9"));
        // The row is also marked with the name of the staff member logged in.
        QCOMPARE(value(QStringLiteral("SELECT 異動 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("店員甲"));
        // The editor shows the book as stored, and a second save keeps both changes.
        QCOMPARE(w->text(7), QStringLiteral("乙作者"));
        // Changes the shelf that the other station had set. Since the editor now shows the stored
        // row, this is a change made knowingly, and it replaces B9.
        w->setText(3, QStringLiteral("C3"));
        w->CMDBut_Click(4);
        QCOMPARE(value(QStringLiteral("SELECT 櫃位 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("C3"));
        QCOMPARE(value(QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toString(), QStringLiteral("甲改"));
    }

    // The purchase price the editor shows after a save with a stock-in record
    // is the one the book row holds, and a reload shows it again.
    void theShownPurchasePriceIsStored()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        w->Cmdfind_Click(0);
        w->CMDBut_Click(1);
        // Price 200 at a rate of 60 is 120. The save must bring this figure back into the box and
        // write it both to the book and to the stock-in record.
        w->setText(11, QStringLiteral("200"));
        w->setText(18, QStringLiteral("100"));
        w->setText(18, QStringLiteral("60"));
        w->setText(19, QStringLiteral("0"));  // typed over: the save computes it again
        w->CMDBut_Click(4);
        QCOMPARE(w->text(19), QStringLiteral("120"));
        QCOMPARE(value(QStringLiteral("SELECT 進價金額 FROM 店內書籍 WHERE 國際書碼 = 'A1'")).toLongLong(), 120);
        QCOMPARE(value(QStringLiteral("SELECT 單價 FROM 進書 WHERE 國際書碼 = 'A1'")).toLongLong(), 120);
        // Emptied first, so that the 120 below can only come from the row.
        w->setText(19, QString());
        w->Cmdfind_Click(0);
        QCOMPARE(w->text(19), QStringLiteral("120"));
    }

    // 集數 2.5 and 定價 99.5 are stored with their fractions and shown again.
    void fractionsAreKept()
    {
        openEditor();
        w->CMDBut_Click(0);
        w->setText(1, QStringLiteral("978"));
        w->setText(5, QStringLiteral("外傳"));
        w->setText(10, QStringLiteral("2.5"));
        w->setText(11, QStringLiteral("99.5"));
        w->setText(18, QStringLiteral("80"));
        w->CMDBut_Click(4);
        QCOMPARE(w->Label2->text(), QStringLiteral("外傳 第2.5集〔新增-儲存〕成功!!"));
        // Read back as money to see the stored fractions: volume and price keep theirs in both
        // tables, while the purchase price is a whole number.
        Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內書籍 WHERE 國際書碼 = '978'"));
        QCOMPARE(rs.money(QStringLiteral("集數")).text(), QStringLiteral("2.5"));
        QCOMPARE(rs.money(QStringLiteral("定價")).text(), QStringLiteral("99.5"));
        QCOMPARE(rs.integer(QStringLiteral("進價金額")), 80);  // 79.6 to the nearest
        Recordset in = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 進書 WHERE 國際書碼 = '978'"));
        QCOMPARE(in.money(QStringLiteral("集數")).text(), QStringLiteral("2.5"));
        QCOMPARE(in.money(QStringLiteral("定價")).text(), QStringLiteral("99.5"));

        // The boxes are cleared before the find, so a fraction seen afterwards was read from the
        // database.
        w->setText(10, QString());
        w->setText(11, QString());
        w->Cmdfind_Click(0);
        QCOMPARE(w->text(10), QStringLiteral("2.5"));
        QCOMPARE(w->text(11), QStringLiteral("99.5"));
        w->ListBksByClass();
        QCOMPARE(w->HFGrid->TextMatrix(1, 3), QStringLiteral("2.5"));
        // 加1集 goes on from the fraction.
        emit w->CBKBut->Click();
        QCOMPARE(w->text(10), QStringLiteral("3.5"));
    }

    // After a delete the list on show loses the book and the status says so.
    void aDeleteRefreshesTheListAndStatus()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        addBook(QStringLiteral("B1"), QStringLiteral("乙"));
        openEditor();
        // The list has to be on show before the delete, since the test is about the grid following
        // it. Three rows are the heading and two books.
        w->ListBksByClass();
        QCOMPARE(w->HFGrid->Rows(), 3);
        w->setText(1, QStringLiteral("B1"));
        w->Cmdfind_Click(0);
        w->CMDBut_Click(1);
        // A save without a change still reports success. It leaves a status text in the label that
        // the delete then has to replace.
        w->CMDBut_Click(4);
        QCOMPARE(w->Label2->text(), QStringLiteral("乙 第1集〔修改-儲存〕成功!!"));
        w->CMDBut_Click(5);
        answerAll(Msg::AnsYes);
        w->CMDBut_Click(2);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), 1);
        QCOMPARE(w->Label2->text(), QStringLiteral("乙 第1集〔刪除〕成功!!"));
        // The grid is refreshed by the delete itself; the test does not ask for the list again.
        // The remaining line must be the other book.
        QCOMPARE(w->HFGrid->Rows(), 2);
        QCOMPARE(w->HFGrid->TextMatrix(1, 4), QStringLiteral("A1"));
    }

    void clearFieldsKeepsTheLendingFields()
    {
        openEditor();
        w->setText(1, QStringLiteral("978"));
        w->setText(5, QStringLiteral("書"));
        w->setText(13, QStringLiteral("2"));
        w->setText(14, QStringLiteral("10:00:00"));
        w->setText(18, QStringLiteral("80"));
        w->setText(20, QStringLiteral("本"));
        w->setText(21, QStringLiteral("15"));
        w->Chky->setChecked(true);
        w->ChkDisc->setChecked(true);
        // Clearing splits the boxes in two groups. What belongs to a single book is emptied or put
        // back to its default, such as stock 1 and 0 for box 21; lending time, rate, unit and the
        // Chky box stay, ready for the next book of the same kind.
        emit w->CMDBut[6]->Click();
        QCOMPARE(w->text(1), QString());
        QCOMPARE(w->text(5), QString());
        QCOMPARE(w->text(12), QStringLiteral("1"));
        QCOMPARE(w->text(21), QStringLiteral("0"));
        QCOMPARE(w->text(13), QStringLiteral("2"));
        QCOMPARE(w->text(14), QStringLiteral("10:00:00"));
        QCOMPARE(w->text(18), QStringLiteral("80"));
        QCOMPARE(w->text(20), QStringLiteral("本"));
        QVERIFY(w->Chky->isChecked());
        QVERIFY(!w->ChkDisc->isChecked());
    }

    void gridPicksByTheCodeColumn()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"), QStringLiteral("小說"));
        addBook(QStringLiteral("B1"), QStringLiteral("乙"), QStringLiteral("漫畫"));
        openEditor();
        w->ListBksByClass();
        QCOMPARE(w->HFGrid->Rows(), 3);
        QCOMPARE(w->HFGrid->TextMatrix(0, 4), QStringLiteral("國際書碼"));
        QCOMPARE(w->HFGrid->TextMatrix(2, 0), QStringLiteral("2"));
        // Read from the grid and not assumed, because the order of the two categories depends on
        // how the database sorts them.
        const QString second = w->HFGrid->TextMatrix(2, 4);
        w->HFGrid->setRow(2);
        // The handler is called directly, so no key moves the row. It takes the book of the row
        // set above, by the code in column 4.
        w->HFGrid_KeyDown(40);
        QCOMPARE(w->SelBkIsbn, second);
        QCOMPARE(w->text(1), second);

        // A book deleted meanwhile at another station.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內書籍 WHERE 國際書碼 = ?"), {second}));
        // The grid still lists the deleted book. Picking it must end in a message and an empty
        // selection, so that no later save or delete works on a book that is gone.
        w->HFGrid_MouseUp();
        QCOMPARE(lastMessage(), QStringLiteral("系統未找到〔國際書碼：") + second + QStringLiteral("〕詳細資料."));
        QCOMPARE(w->SelBkIsbn, QString());
    }

    void keys()
    {
        addBook(QStringLiteral("A1"), QStringLiteral("甲"));
        openEditor();
        w->setText(1, QStringLiteral("A1"));
        QTest::keyClick(w->Txt[1], Qt::Key_Return);
        QCOMPARE(w->SelBkIsbn, QStringLiteral("A1"));  // 自動找尋
        QTest::keyClick(w->Txt[1], Qt::Key_A);
        QCOMPARE(w->text(1), QStringLiteral("A1A"));  // letters become capitals

        // Enter in the content box of the catalogue search runs its button.
        Msg::history().clear();
        // Enter in the first of these boxes runs nothing. In the fourth it starts the search,
        // which is seen here by the one message it brings.
        QTest::keyClick(w->TxtU[0], Qt::Key_Return);
        QVERIFY(Msg::history().isEmpty());
        QTest::keyClick(w->TxtU[3], Qt::Key_Return);
        QCOMPARE(Msg::history().size(), 1);

        // Esc anywhere closes the window, also in add mode, without saving.
        w->CMDBut_Click(0);
        // A QPointer turns null when the window is destroyed, so the test can see that it was
        // deleted and not only hidden. The plain pointer is dangling by then and is cleared below.
        QPointer<Frm_books> editor(w);
        QTest::keyClick(w->Txt[3], Qt::Key_Escape);
        processEvents();
        QVERIFY(!editor);
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_books")));
        w = nullptr;
    }

    void focusMoves()
    {
        openEditor();
        w->show();
        w->activateWindow();
        // Without an active window Qt reports no focus widget, and the checks below would fail for
        // a reason that has nothing to do with the editor.
        if (!QTest::qWaitForWindowActive(w))
            QSKIP("no active window on this platform");
        w->Txt[16]->setFocus();
        // The memo is empty and the editor is not in add mode here, and Enter moves on to the
        // first box. In the test of typed texts above, with text in the memo and in add mode, it
        // breaks the line.
        QTest::keyClick(w->Txt[16], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->Txt[0]);
        QTest::keyClick(w->Txt[0], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w->Txt[16]);
        w->Txt[20]->setFocus();
        QTest::keyClick(w->Txt[20], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w->Txt[0]);
        // Enter in an empty 國際書碼 only moves on.
        w->Txt[1]->setFocus();
        QTest::keyClick(w->Txt[1], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->Txt[2]);
        QVERIFY(Msg::history().isEmpty());
    }

    void transferPage()
    {
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('978', '甲', 1)")));
        openEditor();
        // Choosing the direction fills in both the stock to set and the note: 1 and the text for
        // coming in, 0 and the text for going out.
        w->Opta_Click(1);
        QCOMPARE(w->sckText(1), QStringLiteral("1"));
        QCOMPARE(w->sckText(2), QStringLiteral("從:xx店調入\r\n調入日期:05-06-2025\r\n識別碼:1"));
        w->Opta_Click(0);
        w->setSckText(2, QStringLiteral("調出至:台中店\r\n調出日期:05-06-2025\r\n識別碼:0"));
        w->setSckText(0, QStringLiteral("978"));
        // Enter does the whole transfer. The stock goes from 1 to 0, the note replaces the 備註, the
        // scan box is emptied for the next book and the editor shows the book just moved.
        QTest::keyClick(w->Txtsck[0], Qt::Key_Return);
        QCOMPARE(value(QStringLiteral("SELECT 庫存 FROM 店內書籍")).toLongLong(), 0);
        QCOMPARE(value(QStringLiteral("SELECT 備註 FROM 店內書籍")).toString(),
                 QStringLiteral("調出至:台中店\r\n調出日期:05-06-2025\r\n識別碼:0"));
        QCOMPARE(w->sckText(0), QString());
        QCOMPARE(w->text(1), QStringLiteral("978"));
        QCOMPARE(w->SelBkIsbn, QStringLiteral("978"));
        QCOMPARE(w->text(16), QStringLiteral("調出至:台中店\r\n調出日期:05-06-2025\r\n識別碼:0"));

        // Out again: the stock is 0 now.
        w->setSckText(0, QStringLiteral("978"));
        w->Txtsck_KeyDown(0, 13);
        QVERIFY(lastMessage().startsWith(QStringLiteral("書籍 {調出} 庫存量必須 > 0")));
        QCOMPARE(w->sckText(0), QString());
        // A stock that is no 0 or 1 keeps the scan box.
        w->setSckText(0, QStringLiteral("978"));
        // Here the fault lies in the stock box and not in the code, so the code stays and the
        // clerk need not scan again.
        w->setSckText(1, QStringLiteral("2"));
        w->Txtsck_KeyDown(0, 13);
        QCOMPARE(lastMessage(), QStringLiteral("庫存量必須是 1 或 0"));
        QCOMPARE(w->sckText(0), QStringLiteral("978"));
    }

    // The library frames' 書碼 boxes take a scan whole: a code as wide as a
    // book code is looked up as it is (this shop's library copy lacks it,
    // and says so naming it whole), one wider is refused naming the box;
    // neither is cut, and no book is added.
    void aLibraryCodeIsTakenWhole_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("wider");
        // Thirteen digits filled up with fives to exactly the width of a book code. Built from the
        // constant, the case follows when the width changes.
        const QString wide = QStringLiteral("9789570000701") + QString(BookCode::kWidth - 13, QLatin1Char('5'));
        QTest::newRow("as wide as a book code") << wide << false;
        QTest::newRow("one character wider") << wide + QLatin1Char('3') << true;
    }
    void aLibraryCodeIsTakenWhole()
    {
        QFETCH(QString, code);
        QFETCH(bool, wider);
        openEditor();
        w->show();
        // Typed as keys, so a length limit on the box would show as a shortened text in the next
        // check.
        QTest::keyClicks(w->GMTxt, code);
        QCOMPARE(w->GMTxt->text(), code);
        Msg::history().clear();
        QTest::keyClick(w->GMTxt, Qt::Key_Return);
        QVERIFY2(!Msg::history().isEmpty(), "no word");
        // Too wide is refused before the lookup with a message naming the box. At the full width
        // the lookup runs and its message must contain the code uncut.
        if (wider)
            QCOMPARE(lastMessage(), BookCode::tooWideMessage(QStringLiteral("書碼"), code));
        else
            QVERIFY2(lastMessage().contains(code), qPrintable(lastMessage()));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 店內書籍")).toLongLong(), qint64(0));
    }

    void handOverToTheCounter()
    {
        openEditor();
        // No counter open: nothing to hand to, and no harm.
        w->setText(1, QStringLiteral("978"));
        w->CBKSBut_Click();

        WindowRegistry::replace(QStringLiteral("Frm_user_bk"), [] { return static_cast<QWidget *>(new CounterStandIn); });
        auto *counter = dynamic_cast<CounterStandIn *>(WindowRegistry::window(QStringLiteral("Frm_user_bk")));
        QVERIFY(counter);
        w->setText(1, QString());
        emit w->CBKSBut->Click();
        // An empty code is stopped in the editor; the counter must not receive an empty scan.
        QCOMPARE(lastMessage(), QStringLiteral("無書碼,無法帶入"));
        QCOMPARE(Msg::history().last().title, QStringLiteral("帶入書碼取代刷書"));
        QVERIFY(counter->scanned.isEmpty());

        w->setText(1, QStringLiteral("978"));
        emit w->CBKSBut->Click();
        // The editor sets the code and then sends Enter, as a scanner would. One entry means that
        // it was handed over once, and the editor keeps its own code.
        QCOMPARE(counter->scanned, QStringList{QStringLiteral("978")});
        QCOMPARE(w->text(1), QStringLiteral("978"));
    }

    void wordListButtons()
    {
        openEditor();
        w->setText(2, QStringLiteral("漫畫"));
        emit w->Cmdtools[0]->clicked();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 類別 WHERE 類別 = '漫畫'")).toLongLong(), 1);
        // Adding a new word works silently; only a word already present brings a message. The
        // table has to stay at one row after the second press.
        QVERIFY(Msg::history().isEmpty());
        w->Cmdtools_Click(0);
        QCOMPARE(lastMessage(), QStringLiteral("〔類別：漫畫〕在辭庫已存在,不需再加入."));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM 類別")).toLongLong(), 1);
        QCOMPARE(w->text(2), QStringLiteral("漫畫"));
    }

    void pickerHandsBack_data()
    {
        // The picker button and the box it fills. The boxes do not follow on from each other: 4
        // and 5, the in-shop code and the title, have no word list, so the third button goes to
        // box 6.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("box");
        QTest::newRow("類別") << 0 << 2;
        QTest::newRow("櫃位") << 1 << 3;
        QTest::newRow("系列") << 2 << 6;
        QTest::newRow("作者") << 3 << 7;
        QTest::newRow("出版社") << 4 << 8;
        QTest::newRow("書商代碼") << 5 << 9;
    }
    void pickerHandsBack()
    {
        QFETCH(int, button);
        QFETCH(int, box);
        // The last case picks a supplier code, which comes from a table of its own.
        QVERIFY(MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 書商 (書商代碼, 書商名稱) VALUES ('S01', '東立')")));
        openEditor();
        w->setText(box, QStringLiteral("舊"));
        emit w->Cmdshared[size_t(button)]->clicked();
        QVERIFY(!w->isEnabled());
        auto *picker = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        QVERIFY(picker);
        // The picker counts its targets from 1 and the buttons count from 0.
        QCOMPARE(picker->target(), button + 1);

        // Cancel leaves the field and enables the editor.
        picker->CMDBut_Click(1);
        // The editor is disabled while the picker is open, so both ways out have to enable it
        // again. Cancelling must also leave the old text in place.
        QVERIFY(w->isEnabled());
        QCOMPARE(w->text(box), QStringLiteral("舊"));
        // The picker leaves the registry only once the pending events have run.
        processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_toolse")));

        w->Cmdshared_Click(button);
        // The first picker has been unloaded, so its pointer is stale and a new one is fetched
        // before going on.
        picker = WindowRegistry::find<Frm_toolse>(QStringLiteral("Frm_toolse"));
        QVERIFY(picker);
        picker->SetPickText(QStringLiteral("新值"));
        emit picker->CMDBut[0]->Click();
        QCOMPARE(w->text(box), QStringLiteral("新值"));
        QVERIFY(w->isEnabled());
        processEvents();
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_toolse")));
    }
};

// Supplies the main with a QApplication, needed here for the widgets and the clipboard. As in the
// other test file, the moc output follows because the class is declared in a .cpp file.
QTEST_MAIN(TestFrmBooks)
#include "tstdb_frm_books.moc"
