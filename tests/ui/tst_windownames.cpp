// Every window name written in the code is on the list of the program's
// windows, and so is every registered window; the program's own registrations
// do not clash.
#include "app/Registrations.h"
#include "ui/WindowNames.h"
#include "ui/WindowRegistry.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Holds the list in WindowNames against its two sources: the names found by searching the source
// tree and those the registry knows at run time. It also checks that the list has no doubles and
// that the program's registrations report no conflicts.
class TestWindowNames : public QObject {
    Q_OBJECT
private slots:
    void everyNameInTheCodeIsListed()
    {
        const QDir src(QStringLiteral(TAMREL_SOURCE_DIR));
        QVERIFY2(src.exists(), TAMREL_SOURCE_DIR);
        // Only a whole name between quotes counts; one put together at run time is not seen here.
        static const QRegularExpression quoted(QStringLiteral("\"(Frm_[A-Za-z0-9_]*)\""));
        QSet<QString> written;
        QStringList missing;
        QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            const QString text = QString::fromUtf8(f.readAll());
            for (const QRegularExpressionMatch &m : quoted.globalMatch(text)) {
                written << m.captured(1);
                // Collected with its file instead of failing at once, so one run reports every
                // place.
                if (!WindowNames::all().contains(m.captured(1)))
                    missing << src.relativeFilePath(f.fileName()) + QStringLiteral(": ") + m.captured(1);
            }
        }
        // Without this a wrong folder would give no names, none missing, and a pass.
        QVERIFY(written.size() > 50);  // the tree was read
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void everyRegisteredWindowIsListed()
    {
        QVERIFY(WindowRegistry::names().size() > 10);
        for (const QString &name : WindowRegistry::names())
            QVERIFY2(WindowNames::all().contains(name), qPrintable(name));
    }

    void theListNamesEachWindowOnce()
    {
        const QStringList &all = WindowNames::all();
        // A set drops doubles, so the sizes agree only if each name occurs once.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
    }

    void theProgramsRegistrationsDoNotClash()
    {
        QCOMPARE(Registrations::conflicts(), QStringList());
    }
};

QTEST_MAIN(TestWindowNames)
#include "tst_windownames.moc"
