#pragma once
// Keys as a keyboard or a scanner types them, each stamped with the moment it
// was typed. The program tells a scanner's run from a person's typing by the
// gaps between those stamps, not by when a busy machine gets round to
// handling the keys, so a test gives exact gaps and holds on a loaded machine.
//
// A scanner's run is handed over in one go, as a busy program finds it queued;
// a person's key comes after the test waited the gap (the program's own
// timers run meanwhile) and is stamped at least that much after the last key.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace Typing {

// The keyboard's clock: the stamp of the last key and the real time since.
struct Clock {
    quint64 stamp = 1'000'000;
    QElapsedTimer since;
};
inline Clock &clock()
{
    static Clock c;
    return c;
}

// The next stamp, gapMs after the last key's; `atLeastReal` also counts the
// real time that passed since it (a person's key after a wait).
inline quint64 nextStamp(qint64 gapMs, bool atLeastReal)
{
    Clock &c = clock();
    qint64 gap = gapMs;
    if (atLeastReal && c.since.isValid())
        gap = std::max(gap, c.since.elapsed());
    if (!c.since.isValid())
        gap = std::max<qint64>(gap, 10'000);  // the first key: long after anything
    c.stamp += quint64(std::max<qint64>(gap, 0));
    c.since.start();
    return c.stamp;
}

inline QString textOf(Qt::Key key, Qt::KeyboardModifiers m)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(m & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c(key);
        return QString((m & Qt::ShiftModifier) ? c.toUpper() : c.toLower());
    }
    return {};
}

// One key (press and release) into `to`, stamped `stamp`, as QTest delivers it.
inline void deliver(QWidget *to, Qt::Key key, Qt::KeyboardModifiers m, quint64 stamp)
{
    const QPointer<QWidget> box = to;
    const QString text = textOf(key, m);
    if (qt_sendShortcutOverrideEvent(box, ulong(stamp), key, m, text))
        return;
    QKeyEvent press(QEvent::KeyPress, key, m, text);
    press.setTimestamp(stamp);
    QSpontaneKeyEvent::setSpontaneous(&press);
    qApp->notify(box, &press);
    if (!box)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, m, text);
    release.setTimestamp(stamp);
    QSpontaneKeyEvent::setSpontaneous(&release);
    qApp->notify(box, &release);
}

// A person's key, afterMs after the last one: the test waits that long first.
inline void person(QWidget *to, Qt::Key key, qint64 afterMs = 200, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    const QPointer<QWidget> box = to;
    QTest::qWait(int(afterMs));
    if (box)
        deliver(box, key, m, nextStamp(afterMs, true));
}

// A scanner's run: code and its Enter, gapMs a key, into `to`.
inline void scan(QWidget *to, const QString &code, qint64 gapMs = 5)
{
    const QPointer<QWidget> box = to;
    bool first = true;
    for (const QChar c : code) {
        if (!box)
            return;
        deliver(box, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, nextStamp(gapMs, first));
        first = false;
    }
    if (box)
        deliver(box, Qt::Key_Return, Qt::NoModifier, nextStamp(gapMs, first));
}

}  // namespace Typing
