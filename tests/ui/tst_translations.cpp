// Qt's own dialogs and the calendar speak Traditional Chinese.

#include "ui/Translations.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// Installs the Traditional Chinese texts, then builds Qt's own widgets and reads back what they
// show. Each test installs them itself before creating a widget, so it can also run alone. The
// file has its own main because the C locale must be in the environment before the application
// object exists.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void dialogsAndCalendarInChinese()
    {
        QVERIFY(Translations::installTraditionalChinese(*QCoreApplication::instance()));

        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                             QDialogButtonBox::Cancel);
        // The mark & for a button's shortcut letter is taken out first, or "&Yes" would slip past
        // the comparison with "Yes".
        for (QAbstractButton *b : box.buttons()) {
            const QString text = b->text().remove(QLatin1Char('&'));
            QVERIFY2(text != QLatin1String("Yes") && text != QLatin1String("No") && text != QLatin1String("OK") &&
                         text != QLatin1String("Cancel"),
                     qPrintable(text));
        }
        // A QLocale made without arguments is the program's default, so this shows that installing
        // changed the default too; the calendar below takes its names from it.
        QCOMPARE(QLocale().name(), QStringLiteral("zh_TW"));
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().monthName(1), QStringLiteral("1月"));
        // Qt counts weekdays from Monday as 1.
        QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("週一"));
    }

    void fileDialogInChineseUnderACLocale()
    {
        // The test runs with LC_ALL=C (main below): the station's locale does not matter.
        QVERIFY(Translations::installTraditionalChinese(*QCoreApplication::instance()));
        QFileDialog dialog(nullptr, QStringLiteral("選取檔案"));
        // The options rule out the system's own dialog, whose labels would not be Qt widgets; the
        // searches below would then find nothing and pass for the wrong reason.
        dialog.setOptions(Translations::fileDialogOptions());
        QStringList english;
        for (const QLabel *l : dialog.findChildren<QLabel *>()) {
            const QString text = l->text().remove(QLatin1Char('&'));
            if (text == QLatin1String("Look in:") || text == QLatin1String("File name:")
                || text == QLatin1String("Files of type:"))
                english << text;
        }
        for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) {
            const QString text = b->text().remove(QLatin1Char('&'));
            if (text == QLatin1String("Open") || text == QLatin1String("Cancel"))
                english << text;
        }
        // The leftovers are gathered first so that a failure names all of them at once.
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(','))));
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    }

    // The dialog's list of files: a folder's kind and a file's date in the
    // shop's language, whatever the station's locale (they read "Folder" and
    // an English date under C).
    void fileListInChineseUnderACLocale()
    {
        QVERIFY(Translations::installTraditionalChinese(*QCoreApplication::instance()));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("receipts")));
        QFileDialog dialog(nullptr, QStringLiteral("選取檔案"), dir.path());
        dialog.setOptions(Translations::fileDialogOptions());
        dialog.setViewMode(QFileDialog::Detail);
        Translations::localise(dialog);
        // The name Qt gives the detail list inside its own file dialog.
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        QAbstractItemModel *model = list->model();
        QModelIndex folder;
        // Qt reads the folder in the background, so the first row may come late; the macro asks
        // again while events run.
        QTRY_VERIFY((folder = model->index(0, 0, list->rootIndex())).isValid());
        QCOMPARE(folder.data().toString(), QStringLiteral("receipts"));
        // Columns of the file list: 0 name, 1 size, 2 kind, 3 date.
        const QString kind = model->index(0, 2, list->rootIndex()).data().toString();
        QVERIFY2(!kind.isEmpty() && kind != QLatin1String("Folder"), qPrintable(kind));
        const QString date = model->index(0, 3, list->rootIndex()).data().toString();
        const QDateTime modified = QFileInfo(QDir(dir.path()).filePath(QStringLiteral("receipts"))).lastModified();
        // The expected date is written with zh_TW named outright, so the check does not lean on
        // the default locale.
        QCOMPARE(date, QLocale(QStringLiteral("zh_TW")).toString(modified, QLocale::ShortFormat));
    }
};

int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qputenv("LANGUAGE", "");
    QApplication app(argc, argv);
    TestTranslations t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_translations.moc"
