#pragma once
// What the window tests share: the clerk signed in on the shop's test day, the
// windows unloaded between cases, a control named and a rectangle written as
// a failure shows them, and a test program run on the offscreen platform with
// a screen list of its own (e.g. the shop's smallest screen, 1024 x 768).

#include "controls/CMDButton.h"
#include "controls/DrawnCheck.h"
#include "controls/GlossButton.h"
#include "controls/flatbutton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace WindowTesting {

// The offscreen platform's one screen of 1024 x 768, with window frames.
inline constexpr char kSmallScreen[] = R"({"windowFrameMargins": true, "screens": [
    {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})";

// Station 01, the clerk 店員 (S1) of a staff-table login, on 10 June 2024 at 10:00.
inline void signInClerk()
{
    resetRecords();
    ServerSettings.CASHID = QStringLiteral("01");
    StaffSession.clear();
    StaffSession.account = StaffSessionRecord::Account::Table;
    StaffSession.StaffName = QStringLiteral("店員");
    StaffSession.ID = QStringLiteral("S1");
    Clock::set(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
}

// Unloads every loaded window but those named.
inline void unloadWindowsBut(const QStringList &kept = {})
{
    for (const QString &name : WindowRegistry::loaded())
        if (!kept.contains(name))
            WindowRegistry::unload(name);
}

inline QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a control shows as its caption or text.
inline QString shownText(const QWidget *c)
{
    if (auto *g = qobject_cast<const GlossButton *>(c))
        return g->Caption();
    if (auto *f = qobject_cast<const flatbutton *>(c))
        return f->Caption();
    if (auto *m = qobject_cast<const CMDButton *>(c))
        return m->Caption();
    if (auto *d = qobject_cast<const DrawnCheck *>(c))
        return d->Caption();
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(c))
        return e->text();
    return {};
}

// Runs the test object on the offscreen platform with the screens given (as
// the platform's JSON configuration).
template <typename Test>
int runOnScreens(const char *screens, int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly) || f.write(screens) < 0)
        return 2;
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace WindowTesting

// main() of a window test on the offscreen screens given.
#define TAMREL_WINDOW_TEST_MAIN(Test, screens)                                                                         \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return WindowTesting::runOnScreens<Test>(screens, argc, argv);                                                 \
    }
