// The real X screen the key tests stand on: what each typist types reaches a
// text box whole and in order, stamped by the X server with the gaps it was
// typed at, also while two busy loops share the program's processors; a click
// lands where it was aimed.
#include "XScreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// The stamps of the key presses a box received, as X delivered them.
class StampLog : public QObject {
public:
    QList<quint64> presses;
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() != Qt::Key_Shift) {
                presses << k->timestamp();
                keys << k->key();
            }
        }
        return false;
    }
};

}  // namespace

class TestXScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(screen.size(), QSize(1024, 768));
    }

    void typists_data()
    {
        QTest::addColumn<QString>("typist");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minGap");
        QTest::addColumn<int>("maxGap");
        for (const bool busy : {false, true}) {
            const char *b = busy ? " busy cores" : "";
            // The server stamps a key when it gets round to it: on a loaded
            // machine a gap may come out a little shorter or longer.
            QTest::addRow("scanner%s", b) << "scanner" << busy << "9789861234567" << 0 << 30;
            QTest::addRow("person%s", b) << "person" << busy << "Shop 2027" << 40 << 400;
            QTest::addRow("fast typist%s", b) << "fast" << busy << "shopkeep2027" << 15 << 120;
            QTest::addRow("rolling typist%s", b) << "rolling" << busy << "ShopKeep2027" << 5 << 90;
        }
    }
    // The box ends with exactly what was typed; the server's stamps keep the
    // typist's gaps (allowing for a loaded machine's scheduling).
    void typists()
    {
        QFETCH(QString, typist);
        QFETCH(bool, busy);
        QFETCH(QString, text);
        QFETCH(int, minGap);
        QFETCH(int, maxGap);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        layout->addWidget(box);
        window.resize(400, 100);
        QVERIFY(XScreen::activate(&window));
        box->setFocus();
        StampLog log;
        box->installEventFilter(&log);

        std::unique_ptr<XScreen::BusyCores> cores;
        if (busy)
            cores = std::make_unique<XScreen::BusyCores>();
        XScreen::Keys keys;
        if (typist == QLatin1String("scanner"))
            keys.scan(text);
        else if (typist == QLatin1String("person"))
            keys.person(text + QLatin1Char('\r'));
        else if (typist == QLatin1String("fast"))
            keys.fast(text + QLatin1Char('\r'));
        else
            keys.rolling(text + QLatin1Char('\r'));
        XScreen::Typist typing;
        typing.play(keys);
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(log.presses.size(), int(text.size()) + 1);
        cores.reset();
        QCOMPARE(box->text(), text);
        QCOMPARE(log.keys.last(), int(Qt::Key_Return));
        for (int i = 1; i < log.presses.size(); ++i) {
            const qint64 gap = qint64(log.presses.at(i)) - qint64(log.presses.at(i - 1));
            QVERIFY2(gap >= minGap && gap <= maxGap,
                     qPrintable(QStringLiteral("gap %1 ms before key %2 (sent %3 ms late at worst)")
                                    .arg(gap).arg(i).arg(typing.lateMs())));
        }
    }

    // A click presses the button under it; Space, Tab and a held Shift reach
    // the window as the keyboard sends them.
    void clickAndKeys()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        auto *button = new QPushButton(QStringLiteral("按我"), &window);
        layout->addWidget(box);
        layout->addWidget(button);
        window.resize(300, 120);
        QVERIFY(XScreen::activate(&window));
        box->setFocus();
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        XScreen::Typist typing;
        typing.play(XScreen::Keys().click(button).key(Qt::Key_Space, 150).key(Qt::Key_Tab, 150)
                        .key(Qt::Key_A, 150, Qt::ShiftModifier));
        QVERIFY(typing.waitDone());
        QTRY_COMPARE(clicks, 2);  // the click, then Space on the button it focused
        QTRY_COMPARE(box->text(), QStringLiteral("A"));
        XScreen::shot(QStringLiteral("xscreen-click"));
    }
};

XSCREEN_TEST_MAIN(TestXScreen)
#include "tst_xscreen.moc"
