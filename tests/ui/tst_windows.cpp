// The window conventions: the background gradient and picture, no close box,
// always on top, the proportional resizer.
#include "TestShop.h"
#include "Typing.h"

#include "core/InputBox.h"
#include "core/Msg.h"
#include "ui/DisableClose.h"
#include "ui/MessageDialog.h"
#include "ui/ShopWindow.h"
#include "ui/ProportionalResizer.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "ui/TopMost.h"

#include <QCloseEvent>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
class Frm_closeless : public QWidget {};
REGISTER_WINDOW(Frm_closeless);
}  // namespace

class TestWindows : public QObject {
    Q_OBJECT

    // Watches for the real message box the next call shows, lets look at it,
    // then answers it with OK.
    void answerBoxWithOk(QTimer &poll, std::function<void(MessageDialog *)> look)
    {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&poll, look] {
            auto *box = qobject_cast<MessageDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            look(box);
            box->answerButton(Msg::AnsOk)->click();
        });
        poll.start();
    }

private slots:
    void cleanup() { WindowBackground::set(WindowBackground()); }

    // A message with a long line (a path or a reason without spaces) is broken
    // to fit its box, which stays within the screen; nothing of it is lost.
    void longMessageIsWrapped()
    {
        Msg::clearScript();  // the real box
        const QString longLine = QStringLiteral("無法寫入檔案:") + QString(150, QLatin1Char('x')) + QStringLiteral("/") +
                                 QString(30, QChar(0x5B57)) + QStringLiteral(" 請檢查資料夾的權限") + QString(60, QLatin1Char('y'));
        QRect frame;
        QString shown;
        QTimer poll;
        answerBoxWithOk(poll, [&](MessageDialog *box) {
            frame = box->frameGeometry();
            shown = box->text();
        });
        QCOMPARE(Msg::show(longLine, Msg::Critical, QStringLiteral("錯誤")), int(Msg::AnsOk));
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.count(QLatin1Char('\n')) >= 1, qPrintable(shown));
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')), QString(longLine).remove(QLatin1Char(' ')));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(frame.width() <= screen.width(), qPrintable(QStringLiteral("%1 px").arg(frame.width())));
        for (const QString &line : shown.split(QLatin1Char('\n')))
            QVERIFY2(QFontMetrics(QApplication::font()).horizontalAdvance(line) <= 700, qPrintable(line));
    }

    // A short message under a longer title: the box is wide enough for the
    // title beside the window manager's buttons.
    void shortMessageShowsItsTitle()
    {
        Msg::clearScript();
        int width = 0;
        QTimer poll;
        answerBoxWithOk(poll, [&](MessageDialog *box) { width = box->width(); });
        const QString title = QStringLiteral("讀取記錄");
        QCOMPARE(Msg::show(QStringLiteral("已讀取完成!!"), Msg::Information, title), int(Msg::AnsOk));
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int need = QFontMetrics(bold).horizontalAdvance(title) + 120;
        QVERIFY2(width >= need, qPrintable(QStringLiteral("%1 px for %2").arg(width).arg(need)));
    }

    // Keys typed before the box could be seen (a scanner's burst behind a
    // card) do not answer it; a key pressed once it is up does.
    void keysTypedAheadDoNotAnswerTheBox()
    {
        Msg::clearScript();
        bool stayedUp = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<MessageDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Space);
            QTest::keyClick(box, Qt::Key_Escape);
            stayedUp = box->isVisible();
            QTest::qWait(700);
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        QCOMPARE(Msg::show(QStringLiteral("無法連接商店資料庫"), Msg::Critical, QStringLiteral("錯誤")), int(Msg::AnsOk));
        QVERIFY(stayedUp);
        // The keys typed ahead go back where they were typed (no box here).
        QTest::qWait(100);
    }

    // A scanner's code (13 digits and Enter, 5 ms a key) that reaches a box
    // before it could be seen, or while it is up, never answers it: the box
    // stays until a person's Enter, then the code goes back, whole and with its
    // Enter, to the box it was typed into.
    void scanReachingABoxGoesBackToTheScanBox_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("typed ahead of the box") << 0;
        QTest::newRow("while it is up") << 800;
        QTest::newRow("long after it came up") << 3000;
    }
    void scanReachingABoxGoesBackToTheScanBox()
    {
        QFETCH(int, afterMs);
        Msg::clearScript();
        QWidget window;
        auto *scanBox = new QLineEdit(&window);
        QStringList scanned;
        connect(scanBox, &QLineEdit::returnPressed, this, [&] {
            scanned << scanBox->text();
            scanBox->clear();
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        scanBox->setFocus();
        const QString code = QStringLiteral("9789861234567");
        bool upAfterScan = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            if (afterMs > 0)
                QTest::qWait(afterMs);
            QWidget *inBox = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            Typing::scan(inBox, code);
            QTest::qWait(50);
            upAfterScan = box->isVisible();
            Typing::person(box, Qt::Key_Return, afterMs > 0 ? 300 : 700);
        });
        poll.start();
        QCOMPARE(Msg::show(QStringLiteral("查無書碼"), Msg::Information, QStringLiteral("刷入國際書碼")), int(Msg::AnsOk));
        QVERIFY(upAfterScan);
        QVERIFY(scanned.isEmpty());  // given back after the box's caller is done
        QTRY_COMPARE(scanned, QStringList{code});
    }

    // A box over a window that closes as soon as the box is answered (the
    // status window after its last question): the scan kept behind the box
    // waits for the scan box to have the focus again, and never goes to a
    // button of the window going away.
    void scanBehindABoxOfAClosingWindowReachesTheScanBox()
    {
        Msg::clearScript();
        QWidget counter;
        auto *scanBox = new QLineEdit(&counter);
        QStringList scanned;
        connect(scanBox, &QLineEdit::returnPressed, this, [&] {
            scanned << scanBox->text();
            scanBox->clear();
        });
        counter.show();
        counter.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&counter));
        scanBox->setFocus();
        QWidget status;
        auto *leave = new QPushButton(QStringLiteral("離開"), &status);
        int clicks = 0;
        connect(leave, &QPushButton::clicked, this, [&] { ++clicks; });
        status.show();
        status.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&status));
        leave->setFocus();
        const QString code = QStringLiteral("9789861234567");
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            QTest::qWait(700);
            Typing::scan(QApplication::focusWidget() ? QApplication::focusWidget() : box, code);
            Typing::person(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return, 300);
        });
        poll.start();
        Msg::show(QStringLiteral("已寫入"), Msg::Information, QStringLiteral("租欠"), Msg::Ok, &status);
        // The window goes away; the counter takes the focus back a moment later.
        status.hide();
        QTimer::singleShot(150, this, [&] {
            counter.activateWindow();
            scanBox->setFocus();
        });
        QTRY_COMPARE(scanned, QStringList{code});
        QCOMPARE(clicks, 0);
    }

    // A button's letter answers the box when a person presses it alone; a
    // scanner's code that begins with that letter does not.
    void buttonLetterAnswersOnlyAlone()
    {
        Msg::clearScript();
        bool upAfterScan = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            QTest::qWait(700);
            QWidget *in = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            Typing::scan(in, QStringLiteral("N12345678901"));
            QTest::qWait(150);
            upAfterScan = box->isVisible();
            Typing::person(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_N, 200);
        });
        poll.start();
        QCOMPARE(Msg::show(QStringLiteral("是否列印租書收據?"), Msg::Question, QStringLiteral("列印收據"), Msg::YesNo),
                 int(Msg::AnsNo));
        QVERIFY(upAfterScan);
        QTest::qWait(100);  // the code goes back where it was typed (no box here)
    }

    // An input box takes whatever is typed at it: a person's keys at any
    // speed, and a scan, which is the answer to a box that asks for a code.
    void inputBoxTakesWhatIsTypedAtIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("a scan") << "9789861234567" << 5;
        QTest::newRow("a person") << "12" << 120;
        QTest::newRow("a fast typist") << "1250" << 26;
    }
    void inputBoxTakesWhatIsTypedAtIt()
    {
        QFETCH(QString, typed);
        QFETCH(int, gapMs);
        Msg::clearScript();
        InputBox::clearScript();
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            QTest::qWait(100);
            QWidget *in = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            if (gapMs < 10) {
                Typing::scan(in, typed, gapMs);
                return;
            }
            for (const QChar c : typed)
                Typing::person(in, Qt::Key(c.unicode()), gapMs);
            Typing::person(in, Qt::Key_Return, gapMs);
        });
        poll.start();
        const std::optional<QString> answer = InputBox::ask(QStringLiteral("請刷入要更換的國際書碼"), QStringLiteral("換書"));
        QCOMPARE(answer, std::optional<QString>(typed));
    }

    // A person's keys answer the box as the desktop's boxes did: Enter its
    // first button, Esc a question's last (No, Cancel) or a notice's OK, and a
    // button's letter alone (是(Y), 否(N)).
    void keysAnswerTheBox_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter, yes or no") << int(Msg::YesNo) << int(Qt::Key_Return) << int(Msg::AnsYes);
        QTest::newRow("Esc, yes or no") << int(Msg::YesNo) << int(Qt::Key_Escape) << int(Msg::AnsNo);
        QTest::newRow("N") << int(Msg::YesNo) << int(Qt::Key_N) << int(Msg::AnsNo);
        QTest::newRow("Y") << int(Msg::YesNoCancel) << int(Qt::Key_Y) << int(Msg::AnsYes);
        QTest::newRow("Esc, three buttons") << int(Msg::YesNoCancel) << int(Qt::Key_Escape) << int(Msg::AnsCancel);
        QTest::newRow("Esc, OK or cancel") << int(Msg::OkCancel) << int(Qt::Key_Escape) << int(Msg::AnsCancel);
        QTest::newRow("Esc, a notice") << int(Msg::Ok) << int(Qt::Key_Escape) << int(Msg::AnsOk);
    }
    void keysAnswerTheBox()
    {
        QFETCH(int, buttons);
        QFETCH(int, key);
        Msg::clearScript();
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<MessageDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            QTest::qWait(600);  // past the keys typed ahead
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key(key));
        });
        poll.start();
        QTEST(Msg::show(QStringLiteral("確定要刪除?"), Msg::Question, QStringLiteral("刪除"), Msg::Buttons(buttons)),
              "answer");
    }

    // A text taller than the screen scrolls inside the box, Page Down moving it;
    // the box and its button stay on the screen.
    void aLongListScrollsInsideTheBox()
    {
        Msg::clearScript();
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("第 %1 列:內租金不是整數").arg(i);
        int scrolledTo = -1;
        QRect frame, button;
        QTimer poll;
        answerBoxWithOk(poll, [&](MessageDialog *box) {
            frame = box->frameGeometry();
            button = QRect(box->answerButton(Msg::AnsOk)->mapTo(box, QPoint()), box->answerButton(Msg::AnsOk)->size());
            QTest::qWait(600);
            QTest::keyClick(box, Qt::Key_PageDown);
            scrolledTo = box->textArea()->verticalScrollBar()->value();
            QCOMPARE(box->text(), lines.join(QLatin1Char('\n')));
            QVERIFY(box->textArea()->isVisible());
        });
        QCOMPARE(Msg::show(lines.join(QLatin1Char('\n')), Msg::Warning, QStringLiteral("匯入")), int(Msg::AnsOk));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(QRect(QPoint(), frame.size()).contains(button));
        QVERIFY(scrolledTo > 0);
    }

    void gradientRows_data()
    {
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        QTest::addColumn<QColor>("expected");
        const QColor black(0, 0, 0), white(255, 255, 255);
        QTest::newRow("first row is the top colour") << black << white << 100 << 0 << black;
        QTest::newRow("last row is the bottom colour") << black << white << 100 << 99 << white;
        QTest::newRow("downward channels") << QColor(200, 100, 50) << QColor(0, 0, 0) << 5 << 4 << QColor(0, 0, 0);
        QTest::newRow("middle row") << QColor(0, 100, 200) << QColor(100, 200, 0) << 3 << 1 << QColor(50, 150, 100);
        QTest::newRow("half rounds to even down") << QColor(0, 0, 0) << QColor(1, 1, 1) << 3 << 1 << QColor(0, 0, 0);
        QTest::newRow("half rounds to even up") << QColor(1, 1, 1) << QColor(2, 2, 2) << 3 << 1 << QColor(2, 2, 2);
        QTest::newRow("one row high is the top colour") << QColor(10, 20, 30) << white << 1 << 0 << QColor(10, 20, 30);
    }
    void gradientRows()
    {
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(int, height);
        QFETCH(int, y);
        QTEST(FormRGBMod::gradientRow(top, bottom, y, height), "expected");
    }

    void windowPaintsTheShopBackground()
    {
        ShopWindow w;
        w.resize(60, 40);
        WindowBackground b;
        b.SysColor = 2;
        b.SysR = 255, b.SysG = 0, b.SysB = 0;
        b.SysH = 0, b.SysV = 0, b.SysC = 255;
        WindowBackground::set(b);
        QImage shot = w.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(59, 0), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(30, 39), QColor(0, 0, 255));

        // Any other value paints no background of its own.
        b.SysColor = 0;
        WindowBackground::set(b);
        shot = w.grab().toImage();
        QVERIFY(shot.pixelColor(0, 0) != QColor(255, 0, 0));
        QVERIFY(shot.pixelColor(30, 39) != QColor(0, 0, 255));
    }

    void windowTilesThePictureFromTheBackFolder()
    {
        TestShop shop;
        QVERIFY(QDir(ShopFolder::path()).mkpath(QStringLiteral("back")));
        QImage tile(4, 4, QImage::Format_RGB32);
        tile.fill(QColor(0, 128, 0));
        tile.setPixelColor(0, 0, QColor(255, 255, 0));
        const QString file = WindowBackground::pictureFile(QStringLiteral("wood.png"));
        QVERIFY(tile.save(file));
        ShopWindow w;
        w.resize(10, 10);
        WindowBackground b;
        b.SysColor = 1;
        b.filegif = file;
        WindowBackground::set(b);
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(255, 255, 0));
        QCOMPARE(shot.pixelColor(4, 4), QColor(255, 255, 0));
        QCOMPARE(shot.pixelColor(8, 0), QColor(255, 255, 0));
        QCOMPARE(shot.pixelColor(1, 1), QColor(0, 128, 0));

        // A picture that is not there paints nothing and does not fail.
        b.filegif = WindowBackground::pictureFile(QStringLiteral("missing.png"));
        WindowBackground::set(b);
        QVERIFY(!w.grab().isNull());
    }

    void pictureBoxGetsTheGradient()
    {
        QLabel picture;
        picture.resize(8, 20);
        FormRGBMod::PaintPicGradient(&picture, 0, 0, 0, 250, 250, 250);
        const QImage img = picture.pixmap().toImage();
        QCOMPARE(img.size(), QSize(8, 20));
        QCOMPARE(img.pixelColor(7, 0), QColor(0, 0, 0));
        QCOMPARE(img.pixelColor(0, 19), QColor(250, 250, 250));
    }

    void closeBoxRemovedAndCloseRefused()
    {
        QWidget *w = WindowRegistry::window(QStringLiteral("Frm_closeless"));
        int refusals = 0;
        DisableClose::RemoveCloseMenu(w, [&] { ++refusals; });
        w->show();
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCloseEvent close;
        QCoreApplication::sendEvent(w, &close);
        QVERIFY(!close.isAccepted());
        QCOMPARE(refusals, 1);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(refusals, 2);

        DisableClose::allowClose(w);
        QVERIFY(w->close());
        QCOMPARE(refusals, 2);

        // The program's own unload still removes it.
        DisableClose::allowClose(w, false);
        WindowRegistry::unload(QStringLiteral("Frm_closeless"));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_closeless")));
    }

    void topMostKeepsThePlace()
    {
        QWidget w;
        w.setGeometry(50, 60, 200, 100);
        w.show();
        hourMod::SetTopMost(&w, true);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), QRect(50, 60, 200, 100));
        hourMod::SetTopMost(&w, false);
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), QRect(50, 60, 200, 100));
    }

    void resizerScalesPlacedControls()
    {
        QWidget w;
        w.resize(400, 300);
        auto *button = new QPushButton(QStringLiteral("確定"), &w);
        button->setGeometry(40, 30, 100, 20);
        QFont f = button->font();
        f.setPointSize(10);
        button->setFont(f);
        ProportionalResizer resizer(&w);
        QCOMPARE(resizer.designSize(), QSize(400, 300));

        w.show();
        w.resize(800, 450);
        QCOMPARE(button->geometry(), QRect(80, 45, 200, 30));
        QCOMPARE(button->font().pointSizeF(), 15.0);  // the smaller factor
        w.resize(400, 300);
        QCOMPARE(button->geometry(), QRect(40, 30, 100, 20));
        QCOMPARE(button->font().pointSizeF(), 10.0);
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
