// The view of a long text file: every line found (at a mark's edges too,
// and a last line without its end), each read back as written in UTF-8 (as
// the program writes its files, a character Big5 lacks included) and in Big5
// (a file an older installation left);
// the scroll reaching the last lines; a file put in the view's place after
// it opened leaves the shown text whole; lines chosen and copied; a few
// lines held without a file.
#include "io/TextFiles.h"
#include "ui/TextFileView.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(TextFiles::Encoding)

namespace {

QString lineText(int i)
{
    return QStringLiteral("%1　員工：小美　日期：2024-02-29　卡號：A%1　書名：海賊王第%1集　租金：15元").arg(i, 6, 10, QLatin1Char('0'));
}

bool writeLines(const QString &path, int count, const QString &tail = {},
                TextFiles::Encoding encoding = TextFiles::Encoding::Big5)
{
    TextFiles::Writer w(path, encoding);
    if (!w.open())
        return false;
    for (int i = 0; i < count; ++i)
        w.legacyLine(lineText(i));
    if (!tail.isEmpty())
        w.add(tail);
    return w.commit();
}

void waitIndexed(TextFileView &view)
{
    if (view.indexing()) {
        QSignalSpy done(&view, &TextFileView::indexed);
        QVERIFY(done.wait(20000));
    }
    QVERIFY(!view.indexing());
}

}  // namespace

class TestTextFileView : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void everyLineReadsBackAsWritten_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("tail");  // a last line without its line end
        QTest::addColumn<TextFiles::Encoding>("encoding");
        const auto big5 = TextFiles::Encoding::Big5, utf8 = TextFiles::Encoding::Utf8;
        QTest::newRow("empty") << 0 << QString() << big5;
        QTest::newRow("one mark") << int(TextFileView::kLinesPerMark) << QString() << big5;
        QTest::newRow("one past a mark") << int(TextFileView::kLinesPerMark) + 1 << QString() << big5;
        QTest::newRow("a last line without its end") << 130 << QStringLiteral("★　合計：15元") << big5;
        // Larger than one piece looked through at a time.
        QTest::newRow("many pieces") << 90000 << QString() << big5;
        QTest::newRow("UTF-8: one past a mark") << int(TextFileView::kLinesPerMark) + 1 << QString() << utf8;
        QTest::newRow("UTF-8: what Big5 lacks") << 130 << QStringLiteral("𠮷野家　😀　合計：15元") << utf8;
        QTest::newRow("UTF-8: many pieces") << 90000 << QString() << utf8;
    }
    void everyLineReadsBackAsWritten()
    {
        QFETCH(int, count);
        QFETCH(QString, tail);
        QFETCH(TextFiles::Encoding, encoding);
        const QString path = dir.filePath(QStringLiteral("text.txt"));
        QVERIFY(writeLines(path, count, tail, encoding));
        TextFileView view;
        view.resize(600, 300);
        view.show();
        QVERIFY(view.open(path));
        waitIndexed(view);
        const qint64 total = count + (tail.isEmpty() ? 0 : 1);
        QCOMPARE(view.lineCount(), total);
        for (qint64 i : {qint64(0), qint64(1), TextFileView::kLinesPerMark - 1, TextFileView::kLinesPerMark,
                         TextFileView::kLinesPerMark + 1, qint64(count / 2), qint64(count) - 1}) {
            if (i >= 0 && i < count)
                QCOMPARE(view.line(i), lineText(int(i)));
        }
        if (!tail.isEmpty())
            QCOMPARE(view.line(total - 1), tail);
        QCOMPARE(view.line(total), QString());
        // The end: the last line is in sight at the top's furthest place.
        view.scrollToLine(total);
        QVERIFY(view.topLine() <= std::max<qint64>(0, total - 1));
        QVERIFY(view.topLine() >= std::max<qint64>(0, total - 40));
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    }

    // A run puts a new file in the old one's place: the view reads on in
    // the text it opened until it is told to open the new one.
    void aFileReplacedKeepsTheShownText()
    {
        const QString path = dir.filePath(QStringLiteral("replaced.txt"));
        QVERIFY(writeLines(path, 500));
        TextFileView view;
        view.resize(600, 300);
        QVERIFY(view.open(path));
        waitIndexed(view);
        {
            TextFiles::Writer w(path, TextFiles::Encoding::Big5);
            QVERIFY(w.open());
            w.legacyLine(QStringLiteral("新的報表"));
            QVERIFY(w.commit());
        }
        QCOMPARE(view.lineCount(), 500);
        QCOMPARE(view.line(499), lineText(499));
        QCOMPARE(view.line(200), lineText(200));
        QVERIFY(view.open(path));
        waitIndexed(view);
        QCOMPARE(view.toPlainText(), QStringLiteral("新的報表"));
        QVERIFY(!view.open(dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(view.lineCount(), 0);
    }

    // A click chooses a line, Shift+click widens to another, Ctrl+C copies them.
    void chosenLinesAreCopied()
    {
        TextFileView view;
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Latin lines: each as high as the view's font says.
        view.setLines({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
        QCOMPARE(view.lineCount(), 3);
        const int step = view.fontMetrics().lineSpacing();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 3 + step / 2));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 3 + step * 2 + step / 2));
        QCOMPARE(view.selection(), (std::pair<qint64, qint64>{0, 2}));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond\nthird"));
        view.clear();
        QCOMPARE(view.lineCount(), 0);
        QCOMPARE(view.selection().first, -1);
    }
};

QTEST_MAIN(TestTextFileView)
#include "tst_textfileview.moc"
