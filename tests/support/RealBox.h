#pragma once
// The real message box a test's next step shows, met as a person meets it:
// once it is up, `meet` runs (typing into it, waiting, answering). The keys a
// scanner types go to the widget that has the focus in the box, 5 ms a key,
// stamped as typed (see Typing.h).
#include "Typing.h"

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
        Typing::scan(QApplication::focusWidget() ? QApplication::focusWidget() : box, code);
    }
    // A person's Enter, a moment after whatever came before.
    static void answer(QMessageBox *box, Qt::Key key = Qt::Key_Return)
    {
        QTest::qWait(200);
        if (box->isVisible())
            Typing::deliver(QApplication::focusWidget() ? QApplication::focusWidget() : box, key, Qt::NoModifier,
                            Typing::nextStamp(200, true));
    }

private:
    std::function<void(QMessageBox *)> m_meet;
    QTimer m_poll;
    QList<QMessageBox *> m_met;
};
