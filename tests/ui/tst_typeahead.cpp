// Keys kept while the screen was busy, given back after the hold: to the box
// they were typed into, whole, wherever the focus wanders meanwhile; only a
// kept key of their own takes the rest elsewhere.
#include "ui/TypeAhead.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    Window()
    {
        auto *layout = new QVBoxLayout(window.get());
        first = new QLineEdit(window.get());
        second = new QLineEdit(window.get());
        layout->addWidget(first);
        layout->addWidget(second);
    }
    // As the window system gives the focus: now, without waiting.
    void takeFocus(QLineEdit *box)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        box->setFocus();
    }
    bool bringForward(QLineEdit *box)
    {
        takeFocus(box);
        return QTest::qWaitForWindowActive(window.get());
    }
};

// Typed while a hold is up: kept.
void typeKept(QWidget *at, const QString &keys)
{
    for (const QChar c : keys) {
        const int key = c == QLatin1Char('\t') ? int(Qt::Key_Tab) : int(c.toUpper().unicode());
        const QString text = c == QLatin1Char('\t') ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(at, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(at, &release);
    }
}
}  // namespace

class TestTypeAhead : public QObject {
    Q_OBJECT

private slots:
    // Another window shown during the hold gets the focus only after the
    // first key was given back (the member's status window, as X gives it
    // the focus a moment later): the code stays whole in its box.
    void aWindowTakingTheFocusMidReplayDoesNotSplitTheCode()
    {
        Window counter, status;
        QVERIFY(counter.bringForward(counter.first));
        {
            TypeAhead::Hold busy(counter.first);
            typeKept(counter.first, QStringLiteral("9789867654321"));
            status.window->show();
        }
        // Between the first given-back key and the next.
        QObject::connect(counter.first, &QLineEdit::textChanged, status.window.get(), [&] {
            QTimer::singleShot(0, status.window.get(), [&] {
                if (!status.first->hasFocus())
                    status.takeFocus(status.first);
            });
        });
        QTRY_COMPARE(counter.first->text(), QStringLiteral("9789867654321"));
        QCOMPARE(status.first->text(), QString());
    }

    // A kept Tab moves the focus: what follows it lands in the next box.
    void aKeptKeyThatMovesTheFocusTakesTheRest()
    {
        Window counter;
        QVERIFY(counter.bringForward(counter.first));
        {
            TypeAhead::Hold busy(counter.first);
            typeKept(counter.first, QStringLiteral("12\t34"));
        }
        QTRY_COMPARE(counter.second->text(), QStringLiteral("34"));
        QCOMPARE(counter.first->text(), QStringLiteral("12"));
    }

    // A kept key that opens a window, whose focus the window system gives a
    // moment later: the keys after it are that window's.
    void aKeptKeyThatOpensAWindowTakesTheRestThere()
    {
        Window counter, desk;
        QVERIFY(counter.bringForward(counter.first));
        counter.first->installEventFilter(this);
        m_open = &desk;
        {
            TypeAhead::Hold busy(counter.first);
            typeKept(counter.first, QStringLiteral("a+bc"));
        }
        QTRY_COMPARE(desk.first->text(), QStringLiteral("bc"));
        QCOMPARE(counter.first->text(), QStringLiteral("a"));
        m_open = nullptr;
    }

protected:
    // '+' opens the desk; its focus comes 30 ms later.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_open || static_cast<QKeyEvent *>(event)->text() != QLatin1String("+"))
            return false;
        Window *desk = m_open;
        desk->window->show();
        QTimer::singleShot(30, desk->window.get(), [desk] { desk->takeFocus(desk->first); });
        return true;
    }

private:
    Window *m_open = nullptr;
};

QTEST_MAIN(TestTypeAhead)
#include "tst_typeahead.moc"
