// A process that also holds QuaZip (whose own copy of minizip exports the
// functions libxlsxwriter packs workbooks with) gets a refusal from the
// workbook export, not a crash.
#include "members/MemberExports.h"

#include <QTemporaryDir>
#include <QtTest>
#include <quazip.h>

class TestMemberWorkbookGuard : public QObject {
    Q_OBJECT
private slots:
    void refusedWhileQuaZipIsLoaded()
    {
        QTemporaryDir dir;
        QuaZip holdsQuaZip(dir.filePath(QStringLiteral("unused.zip")));  // links QuaZip into this test
        QString error;
        const QString path = dir.filePath(QStringLiteral("members.xlsx"));
        QVERIFY(!MemberExports::writeWorkbook(path, &error));
        QVERIFY(error.contains(QStringLiteral("壓縮程式庫衝突")));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestMemberWorkbookGuard)
#include "tst_memberworkbookguard.moc"
