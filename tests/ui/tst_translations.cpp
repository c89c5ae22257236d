// Qt's own dialogs and the calendar speak Traditional Chinese.

#include "ui/Translations.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void dialogsAndCalendarInChinese()
    {
        QVERIFY(Translations::installTraditionalChinese(*QCoreApplication::instance()));

        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                             QDialogButtonBox::Cancel);
        for (QAbstractButton *b : box.buttons()) {
            const QString text = b->text().remove(QLatin1Char('&'));
            QVERIFY2(text != QLatin1String("Yes") && text != QLatin1String("No") && text != QLatin1String("OK") &&
                         text != QLatin1String("Cancel"),
                     qPrintable(text));
        }
        QCOMPARE(QLocale().name(), QStringLiteral("zh_TW"));
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().monthName(1), QStringLiteral("1月"));
        QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("週一"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
