#pragma once
// The real message box a test's next step shows, met as a person meets it:
// once it is up, `meet` runs (typing into it, waiting, answering). The keys a
// scanner types go to the widget that has the focus in the box, 5 ms a key.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <functional>

class RealBox : public QObject {
public:
    explicit RealBox(std::function<void(QMessageBox *)> meet) : m_meet(std::move(meet))
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || m_met.contains(box))
                return;
            m_met << box;
            ++boxes;
            const std::function<void(QMessageBox *)> meet = m_meet;
            meet(box);
        });
        m_poll.start();
    }
    int boxes = 0;

    // A scanner's code and its Enter into the box.
    static void scan(QMessageBox *box, const QString &code)
    {
        QWidget *in = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        for (const QChar c : code)
            QTest::keyClick(in, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, 5);
        QTest::keyClick(in, Qt::Key_Return, Qt::NoModifier, 5);
    }
    // A person's Enter, a moment after whatever came before.
    static void answer(QMessageBox *box, Qt::Key key = Qt::Key_Return)
    {
        QTest::qWait(200);
        if (box->isVisible())
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, key);
    }

private:
    std::function<void(QMessageBox *)> m_meet;
    QTimer m_poll;
    QList<QMessageBox *> m_met;
};
