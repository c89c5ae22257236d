// The grid of the windows: cells as the flex grids count them, the page scroll
// on the wheel and its signal, and the column fitting and date formats.
#include "ui/ShopWindow.h"
#include "ui/FlexGrid.h"
#include "ui/ProportionalResizer.h"
#include "ui/publicMod.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QWheelEvent>
#include <QtTest>

using namespace MSHFGIRDMod;

namespace {
// Sends one wheel event straight to the widget, at a fixed point 10 pixels in from its top left
// corner. sendEvent returns after the event was handled, so a test can check the result at once. A
// rotation of -120 is one notch towards the user, which scrolls down.
void turnWheel(QWidget *over, int rotation, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF local(10, 10);
    const QPointF global = over->mapToGlobal(local.toPoint());
    QWheelEvent e(local, global, QPoint(), QPoint(0, rotation), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(over, &e);
}

// Row r holds the text B1, B2, ... and the same number as an integer. The grid counts its header
// as a row, so 50 rows here make Rows() 51.
void fill(FlexGrid *grid, int rows)
{
    QList<QVariantList> data;
    for (int r = 0; r < rows; ++r)
        data << QVariantList{QStringLiteral("B%1").arg(r + 1), r + 1};
    grid->setData({QStringLiteral("國際書碼"), QStringLiteral("集數")}, data);
}

qint64 twipsOf(const FlexGrid *grid, const QString &text)
{
    // Measures with the parent's font, not the grid's own, so the grid must have a parent. The
    // expected widths in the tests rest on this, while showsWhole uses the grid's font because
    // that is what paints the cells.
    return pixelsToTwips(QFontMetrics(grid->parentWidget()->font()).horizontalAdvance(text), grid);
}

// The column's width as the helpers set it from a width in twips.
int px(const FlexGrid *grid, qint64 twips) { return qMax(1, twipsToPixels(twips, grid)); }

// Whether a column that wide shows the text whole: Qt elides what does not
// fit between a cell's margins.
bool showsWhole(const FlexGrid *grid, int width, const QString &text)
{
    // The margin applies on both sides: with a margin of 3, a text 50 pixels wide needs a column
    // of 56.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return QFontMetrics(grid->font()).horizontalAdvance(text) + 2 * margin <= width;
}
}  // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for the one it is named after. The tests build their own widgets, so none depends on what
// another left behind.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // Row 0 and column 0 are the headers in the flex grid's count, so two data rows and two data
    // columns give 3 by 3, and TextMatrix(1, 2) is Qt's cell (0, 1). The last argument of setData
    // gives the data rows their ids: row 2 has 42, and the header row answers -1.
    void cellsCountLikeAFlexGrid()
    {
        QWidget w;
        auto *grid = new FlexGrid(&w);
        grid->setData({QStringLiteral("卡號"), QStringLiteral("姓名")},
                      {{QStringLiteral("V001"), QStringLiteral("王小明")}, {QStringLiteral("V002"), QVariant()}},
                      {41, 42});
        QCOMPARE(grid->Rows(), 3);
        QCOMPARE(grid->Cols(), 3);
        QCOMPARE(grid->TextMatrix(0, 1), QStringLiteral("卡號"));
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("王小明"));
        QCOMPARE(grid->TextMatrix(2, 2), QString());  // null shows empty
        QCOMPARE(grid->TextMatrix(1, 0), QString());  // no automatic row numbers
        QCOMPARE(grid->RowId(2), 42);
        QCOMPARE(grid->RowId(0), -1);
        grid->setTextMatrix(2, 0, QStringLiteral("2"));
        QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("2"));
        // Column 0 is Qt's vertical header, where flex row 2 is item 1.
        QCOMPARE(grid->verticalHeaderItem(1)->text(), QStringLiteral("2"));

        // Width 0 hides the column and a later width must show it again. Column 2 here is Qt's
        // column 1; 1440 twips are one inch.
        grid->setColWidth(2, 0);
        QCOMPARE(grid->ColWidth(2), 0);
        QVERIFY(grid->isColumnHidden(1));
        grid->setColWidth(2, 1440);
        QVERIFY(!grid->isColumnHidden(1));
        QCOMPARE(grid->columnWidth(1), twipsToPixels(1440, grid));
    }

    void wheelOverAGridTellsTheWindow()
    {
        ShopWindow w;
        w.resize(300, 200);
        auto *grid = new FlexGrid(&w);
        grid->setGeometry(0, 0, 300, 200);
        fill(grid, 50);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The spy keeps collecting through both halves of the test, which is why the second one
        // expects 2 calls and not 1.
        QSignalSpy calls(grid, &FlexGrid::MouseWheel);
        grid->setPagesOnWheel(false);  // a window with its own wheel rule
        grid->setTopRow(1);
        turnWheel(grid->viewport(), -120, Qt::ShiftModifier);
        QCOMPARE(calls.size(), 1);
        // The signal carries the key state, the rotation and the pointer's place. The wheel was
        // turned with Shift held, for which the first argument is 0x4.
        QCOMPARE(calls[0][0].toInt(), 0x4);
        QCOMPARE(calls[0][1].toInt(), -120);
        // The place is in screen coordinates, and (10, 10) has to match the point turnWheel uses.
        const QPoint at = grid->viewport()->mapToGlobal(QPoint(10, 10));
        QCOMPARE(calls[0][2].toInt(), at.x());
        QCOMPARE(calls[0][3].toInt(), at.y());
        QCOMPARE(grid->TopRow(), 1);  // the window decides; the grid did not scroll itself

        // With paging switched on the signal still comes, and the grid scrolls as well.
        grid->setPagesOnWheel(true);
        turnWheel(grid->viewport(), -120);
        QCOMPARE(calls.size(), 2);
        QVERIFY(grid->TopRow() > 1);
    }

    void wheelPagesTheGridUnderThePointer()
    {
        ShopWindow w;  // no hook: the grid pages itself
        w.resize(300, 200);
        auto *grid = new FlexGrid(&w);
        grid->setGeometry(0, 0, 300, 200);
        fill(grid, 60);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QCOMPARE(grid->TopRow(), 1);
        // How many rows fit depends on font and style, so the page is measured from the grid
        // before the wheel turns. If rows 1 to 7 are in view, one notch down puts row 7 on top and
        // one notch up brings back row 1.
        int lastInView = 1;
        while (grid->RowIsVisible(lastInView + 1))
            ++lastInView;
        // Makes sure a page moves by at least 3 rows; with a single row in view, the check below
        // would hold without any scrolling.
        QVERIFY(lastInView > 3);
        turnWheel(grid->viewport(), -120);
        QCOMPARE(grid->TopRow(), lastInView);  // the last whole row comes to the top
        turnWheel(grid->viewport(), 120);
        QCOMPARE(grid->TopRow(), 1);
        turnWheel(grid->viewport(), 120);
        QCOMPARE(grid->TopRow(), 1);  // not above the first row

        // 30 notches are more than enough: at 3 rows or more each they would cover 90 rows, and
        // the grid has 60.
        for (int i = 0; i < 30; ++i)
            turnWheel(grid->viewport(), -120);
        QVERIFY(grid->RowIsVisible(grid->Rows() - 1));  // down to the last row, no further
        QVERIFY(grid->TopRow() <= grid->Rows() - 1);

        // All rows fit: nothing moves.
        fill(grid, 3);
        turnWheel(grid->viewport(), -120);
        QCOMPARE(grid->TopRow(), 1);
    }

    void autoFitGridFitsTheLongestText()
    {
        QWidget w;
        auto *grid = new FlexGrid(&w);
        grid->setData({QStringLiteral("書名"), QStringLiteral("n")},
                      {{QStringLiteral("短"), 1}, {QStringLiteral("很長的書名在這裡"), 22}});
        // Gives the row header a text to measure. It has to be set before fitColumns, as the last
        // check expects that column to be fitted too.
        grid->setTextMatrix(1, 0, QStringLiteral("1"));
        // Without options a column gets the width of its longest text plus 320 twips.
        fitColumns(grid);
        QCOMPARE(grid->columnWidth(0), px(grid, twipsOf(grid, QStringLiteral("很長的書名在這裡")) + 320));
        QCOMPARE(grid->columnWidth(1), px(grid, twipsOf(grid, QStringLiteral("22")) + 320));
        QCOMPARE(grid->verticalHeader()->width(), px(grid, twipsOf(grid, QStringLiteral("1")) + 320));
    }

    void autoFitGridDatesShowsMidnightAsADay()
    {
        QWidget w;
        auto *grid = new FlexGrid(&w);
        grid->setData({QStringLiteral("租書日期"), QStringLiteral("還書時間"), QStringLiteral("碼")},
                      {{QStringLiteral("2026-03-14 00:00:00"), QStringLiteral("2026-03-14 10:30:00"), QStringLiteral("20260314")},
                       {QStringLiteral("2026-03-15 00:00:00"), QStringLiteral("無"), QStringLiteral("9")}});
        // Only a time of exactly midnight is dropped. The second column mixes a real time with a
        // plain word, and its time must survive.
        fitColumns(grid, kMidnightAsDay);
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("2026-03-14"));
        QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("2026-03-15"));
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("2026-03-14 10:30:00"));
        QCOMPARE(grid->TextMatrix(1, 3), QStringLiteral("20260314"));  // a number, not a date
        // Widths from the texts as read: a date column narrower by 430, others + 100.
        QCOMPARE(grid->columnWidth(0), px(grid, twipsOf(grid, QStringLiteral("2026-03-14 00:00:00")) - 430));
        // ... or wider where Qt needs a pixel more to paint the text whole.
        const int timeRule = px(grid, twipsOf(grid, QStringLiteral("2026-03-14 10:30:00")) + 100);
        QVERIFY(grid->columnWidth(1) >= timeRule);
        QVERIFY(showsWhole(grid, grid->columnWidth(1), QStringLiteral("2026-03-14 10:30:00")));
        const int codeRule = px(grid, twipsOf(grid, QStringLiteral("20260314")) + 100);
        QVERIFY(grid->columnWidth(2) >= codeRule);
        QVERIFY(showsWhole(grid, grid->columnWidth(2), QStringLiteral("20260314")));
    }

    void autoFitGridScaledScalesToTheScreen()
    {
        QWidget w;
        auto *grid = new FlexGrid(&w);
        grid->setData({QStringLiteral("限還日期"), QStringLiteral("書名")},
                      {{QStringLiteral("2026-03-14 00:00:00"), QStringLiteral("漫畫")}});
        // The date column is to take the minus 900 and the title column the plus 100, so one call
        // covers both additions.
        fitColumns(grid, {.dates = DateCells::EndingMidnightAsDay,
                          .scaleToScreen = true,
                          .plus = 100,
                          .plusLastDay = -900,
                          .plusLastDate = -900});
        // Both scale factors multiply the text's width, and the addition comes after, unscaled: a
        // text of 2000 twips at factors 0.5 and 1 gives 1000 - 900 = 100.
        const ScreenScale s = screenScale(grid);
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("2026-03-14"));
        // The rule's minus 900 would cut the day short: the column shows it whole.
        const int rule = px(grid, qRound64(double(twipsOf(grid, QStringLiteral("2026-03-14 00:00:00"))) * s.x * s.y) - 900);
        // Confirms that the rule's width really is too narrow here; otherwise the next two checks
        // would not exercise the widening.
        QVERIFY(!showsWhole(grid, rule, QStringLiteral("2026-03-14")));
        QVERIFY(grid->columnWidth(0) > rule);
        QVERIFY(showsWhole(grid, grid->columnWidth(0), QStringLiteral("2026-03-14")));
        // Two characters at the rule's plus 100 would be cut too.
        const int titleRule = px(grid, qRound64(double(twipsOf(grid, QStringLiteral("書名"))) * s.x * s.y) + 100);
        QVERIFY(grid->columnWidth(1) >= titleRule);
        QVERIFY(showsWhole(grid, grid->columnWidth(1), QStringLiteral("書名")));
        QVERIFY(showsWhole(grid, grid->columnWidth(1), QStringLiteral("漫畫")));
    }

    void formatGridDates_data()
    {
        // The three additions follow what the cell is read as: -430 for a day, midnight included,
        // 320 where a time of day remains, and 100 for anything that is no date. Each row names
        // the one it expects.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("extra");  // the width's addition in twips, last cell being this one
        QTest::newRow("day") << "2026-03-14" << "2026-03-14" << -430;
        QTest::newRow("midnight") << "2026-03-14 00:00:00" << "2026-03-14" << -430;
        QTest::newRow("time of day alone") << "10:30:00" << "10:30:00" << 320;
        QTest::newRow("date and time kept") << "2026-03-14 10:30:00" << "2026-03-14 10:30:00" << 320;
        QTest::newRow("day before 2000 stays a day") << "1985-03-02" << "1985-03-02" << -430;
        QTest::newRow("number") << "120" << "120" << 100;
        QTest::newRow("text") << "已還" << "已還" << 100;
    }
    void formatGridDates()
    {
        QFETCH(QString, cell);
        QFETCH(int, extra);
        QWidget w;
        auto *grid = new FlexGrid(&w);
        grid->setData({QStringLiteral("欄")}, {{cell}});
        fitColumns(grid, {.dates = DateCells::DayOrTime, .plus = 100, .plusLastDay = -430, .plusLastDate = 320});
        QTEST(grid->TextMatrix(1, 1), "shown");
        // The caption has one character, so the cell is the longest text in each of the rows
        // above. It is the text as stored: the midnight row is measured with its 00:00:00 although
        // just the day is shown.
        const QString longest = cell.size() > 1 ? cell : QStringLiteral("欄");
        // The rule's width, unless that would cut the text short (a day
        // stored as a day, minus 430): then the text's own width.
        const int rule = px(grid, twipsOf(grid, longest) + extra);
        const QString shown = grid->TextMatrix(1, 1);
        // Which branch applies depends on the font. Where the rule's width is enough it must be
        // kept exactly, so widening every column would fail here.
        if (showsWhole(grid, rule, shown))
            QCOMPARE(grid->columnWidth(0), rule);
        else
            QVERIFY(grid->columnWidth(0) > rule);
        QVERIFY(showsWhole(grid, grid->columnWidth(0), shown));
    }

    void formatGridDateTimes()
    {
        QWidget w;
        auto *grid = new FlexGrid(&w);
        grid->setData({QStringLiteral("日期")}, {{QStringLiteral("2026-03-14 00:00:00")},
                                                {QStringLiteral("2026-3-4 9:05:00")},
                                                {QStringLiteral("2026/03/05")},
                                                {QStringLiteral("09:05:00")}});
        fitColumns(grid, {.dates = DateCells::DayOrDateTime, .measureShown = true});
        QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("2026-03-14"));
        // Only the stored shapes are dates (the one date reader): other texts stay as they are.
        QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("2026-3-4 9:05:00"));
        QCOMPARE(grid->TextMatrix(3, 1), QStringLiteral("2026/03/05"));
        QCOMPARE(grid->TextMatrix(4, 1), QStringLiteral("09:05:00"));
        // With measureShown the midnight cell counts as its 10 shown characters, so the 16 of
        // 2026-3-4 9:05:00 are the longest. Measured as stored, the first cell would win with 19.
        QCOMPARE(grid->columnWidth(0), px(grid, twipsOf(grid, QStringLiteral("2026-3-4 9:05:00")) + 320));
    }

    void onlyStoredShapesReadAsDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");  // as yyyy-MM-dd HH:mm:ss, empty when no date
        QTest::newRow("date") << "2026-03-14" << "2026-03-14 00:00:00";
        QTest::newRow("date-time") << "2026-03-14 10:30:05" << "2026-03-14 10:30:05";
        // A time without a date falls on 1899-12-30, day zero of the date serials.
        QTest::newRow("time") << "10:30:05" << "1899-12-30 10:30:05";
        QTest::newRow("slashes") << "2026/03/14" << "";
        QTest::newRow("one-digit month") << "2026-3-14" << "";
        // The shape is right but the calendar has no such day, so the shape alone is not enough.
        QTest::newRow("no such day") << "2024-02-30" << "";
        QTest::newRow("minutes only") << "2026-03-14 10:30" << "";
        QTest::newRow("ISO T") << "2026-03-14T10:30:05" << "";
    }
    void onlyStoredShapesReadAsDates()
    {
        QFETCH(QString, text);
        QDateTime when;
        const bool read = MSHFGIRDMod::readsAsDate(text, &when);
        // The date is looked at only when the reader accepted the text; a refused one compares as
        // an empty string.
        QTEST(read ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(), "read");
    }

    void dataGridColumnsKeepTheirCaptionsWhenEmpty()
    {
        // The view does not own its model. Declared first, the model is destroyed last and
        // outlives the view.
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("會員類別")});
        QTableView view;
        view.setModel(&model);
        view.resize(300, 200);
        AutoFitDataGrid(&view);
        const QFontMetrics fm(view.font());
        auto width = [&](const QString &t) {
            // The rule adds 12 twips per character and a fixed 220: four characters get 48 + 220 =
            // 268 twips on top of the text's width. Going through twips and back repeats the
            // rounding the real width goes through.
            return twipsToPixels(pixelsToTwips(fm.horizontalAdvance(t), &view) + 12 * t.size() + 220, &view);
        };
        // With no rows, the caption alone sets the width.
        QCOMPARE(view.columnWidth(1), width(QStringLiteral("會員類別")));

        // Now the first column is led by its cell, six characters against a caption of two, while
        // in the second the caption is still longer than the cell.
        model.appendRow({new QStandardItem(QStringLiteral("歐陽小明同學")), new QStandardItem(QStringLiteral("點數"))});
        AutoFitDataGrid(&view);
        QCOMPARE(view.columnWidth(0), width(QStringLiteral("歐陽小明同學")));
        QCOMPARE(view.columnWidth(1), width(QStringLiteral("會員類別")));
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
