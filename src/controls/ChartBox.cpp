/*
 * Keeps the items, names and properties as plain fields and builds a fresh set of Qt Charts series
 * and axes from them at each draw. The one-line setters store their value and call DrawChart,
 * which does nothing until the first show has set m_started. From then on rebuild drops the old
 * series, works out the scale, numbers the bars and notes them in m_drawn. Highlighting, the tip,
 * barRect and pointer tracking find bars through m_drawn, so it has to match the series now in the
 * chart. Mouse events arrive through an event filter on the view's viewport.
 */
#include "controls/ChartBox.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLocale>
#include <QMouseEvent>
#include <QStackedBarSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Colour numbers wrap round at this count and the single-series stack has this many sets, so it
// must not exceed the pairs BarPalette holds.
constexpr int kPalettePairs = 10;
constexpr int kPlainPair = 2;  // every bar's pair while ColorBars is off
const QColor kSelectedDark(244, 192, 51);

// Windows colour values (red + 256 × green + 65536 × blue), as designs store them.
qint64 colourValue(const QColor &c)
{
    // Red is the low byte here, the reverse of QColor::rgb(). QColor(0, 129, 199) gives 0 + 33024
    // + 13041664 = 13074688. Alpha is not stored.
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

QColor colourOf(qint64 v)
{
    // Takes the three bytes apart in the same order; bits above the third byte are dropped and the
    // colour comes back opaque.
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255));
}

QString escaped(const QString &text)
{
    // The chart title is rich text, so a "<" or "&" in a title must be escaped to show as typed.
    return text.toHtmlEscaped();
}

}  // namespace

// ---- clsChartItem -----------------------------------------------------------

void clsChartItem::setValue(double value)
{
    // Must come before the next line overwrites m_value. Value() gives the new number from then
    // on, whether or not the chart is drawn again.
    OldValue = m_value;
    m_value = TargetValue = value;
    // Chart stays null until a draw places the item, so values set while the chart is being filled
    // are not reported.
    if (Chart)
        Chart->ItemValueChanged(this, int(std::lround(OldValue)));
}

// ---- ChartBox -----------------------------------------------------------------

qint64 ChartBox::NiceMax(qint64 value)
{
    // Also keeps negative and one-digit values away from the code below, which needs two digits.
    if (value <= 10)
        return 10;
    const QString digits = QString::number(value);
    const int d1 = digits.at(0).digitValue(), d2 = digits.at(1).digitValue();
    // Only the first two digits decide: 210 has 2 and 1, so the lead is 25 and the result 250; 96
    // has a second digit above 5 and gives 100. Later digits become zeros, so 159 gives 150, below
    // the value itself; rebuild therefore also compares the top with the items.
    const qint64 lead = d2 == 0 ? 10 * d1 : d2 <= 5 ? 10 * d1 + 5 : 10 * (d1 + 1);
    qint64 result = lead;
    for (qsizetype i = 2; i < digits.size(); ++i)
        result *= 10;
    return result;
}

const QList<std::pair<QColor, QColor>> &ChartBox::BarPalette()
{
    static const QList<std::pair<QColor, QColor>> palette{
        {QColor(185, 239, 255), QColor(30, 155, 230)}, {QColor(255, 125, 79), QColor(129, 0, 0)},
        {QColor(0, 254, 0), QColor(0, 122, 0)},        {QColor(233, 131, 255), QColor(214, 23, 255)},
        {QColor(95, 206, 255), QColor(0, 116, 210)},   {QColor(255, 193, 66), QColor(185, 0, 0)},
        {QColor(215, 255, 168), QColor(99, 163, 23)},  {QColor(201, 61, 154), QColor(153, 13, 106)},
        {QColor(0, 0, 254), QColor(0, 0, 122)},        {QColor(255, 255, 160), QColor(250, 197, 12)},
    };
    return palette;
}

ChartBox::ChartBox(QWidget *parent) : QWidget(parent)
{
    // The widget's palette takes the place of the field's initial white; the colour fills the
    // chart only when the theme is outside 0 to 2.
    m_backColor = palette().color(QPalette::Base);
    m_foreColor = Qt::white;
    m_chart = new QChart;
    m_chart->setBackgroundRoundness(0);
    m_chart->setAnimationDuration(700);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    // The mouse acts on the viewport, not on this widget, so its events are caught there. Without
    // mouse tracking, moves would come only while a button is held, and hot tracking would not
    // follow the pointer.
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // A child of the chart and not of a series, so it outlives the removal of the series in
    // rebuild; the high Z value set below keeps it above the bars.
    m_tipBox = new QGraphicsRectItem(m_chart);
    m_tipBox->setBrush(QColor(255, 255, 225));
    m_tipBox->setPen(QPen(Qt::black));
    m_tipBox->setZValue(100);
    m_tipBox->hide();
    m_tipText = new QGraphicsSimpleTextItem(m_tipBox);
    m_tipText->setBrush(Qt::black);
    m_start = new QTimer(this);
    m_start->setSingleShot(true);
    m_start->setInterval(100);
    connect(m_start, &QTimer::timeout, this, &ChartBox::startTimerFired);
}

ChartBox::~ChartBox() = default;

clsChartItem *ChartBox::AddItem(std::unique_ptr<clsChartItem> item)
{
    // The item must not be null. Adding raises the scale but draws nothing; the caller draws once
    // the data is in.
    if (item->Value() > m_maxY)
        m_maxY = item->Value();
    m_items.push_back(std::move(item));
    // The chart owns the item. The pointer stays good while the list grows, because the list holds
    // pointers, and ends with Clear or the chart.
    return m_items.back().get();
}

void ChartBox::AddSeries(const QString &key, const QString &text)
{
    // A key already present, in whatever case, leaves the first entry and its text as they are.
    for (const QString &k : m_seriesKeys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return;
    m_seriesKeys << key;
    // Keys and texts are parallel lists and must grow together. Items name their series by this
    // text, not by the key, and colourIndex compares it with regard to case.
    m_seriesTexts << (text.isEmpty() ? key : text);
}

QString ChartBox::Series(const QString &key) const
{
    for (qsizetype i = 0; i < m_seriesKeys.size(); ++i)
        if (m_seriesKeys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return m_seriesTexts.at(i);
    // An unknown key gives a null string, not an error.
    return {};
}

void ChartBox::AddCategory(const QString &key, const QString &text)
{
    for (const QString &k : m_categoryKeys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return;
    m_categoryKeys << key;
    // Again parallel to the keys. rebuild matches an item's Category against this text exactly, so
    // an item holding the key instead of a differing text is not drawn.
    m_categoryTexts << (text.isEmpty() ? key : text);
}

QString ChartBox::Category(const QString &key) const
{
    for (qsizetype i = 0; i < m_categoryKeys.size(); ++i)
        if (m_categoryKeys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return m_categoryTexts.at(i);
    return {};
}

void ChartBox::Clear()
{
    // m_drawn holds bare pointers to the items, so it is emptied before they are destroyed.
    m_drawn.clear();
    m_items.clear();
    m_selectedColumn = -1;
    DrawChart();
}

void ChartBox::Refresh()
{
    // CommitValue makes TargetValue the shown value and the old value of each item, so the draw
    // starts from settled numbers.
    for (const auto &item : m_items)
        item->CommitValue();
    if (m_started)
        rebuild(m_animate);
}

// ---- properties ---------------------------------------------------------------

void ChartBox::setMarginTop(double px) { m_margin[0] = px; DrawChart(); }
void ChartBox::setMarginBottom(double px) { m_margin[1] = px; DrawChart(); }
void ChartBox::setMarginLeft(double px) { m_margin[2] = px; DrawChart(); }
void ChartBox::setMarginRight(double px) { m_margin[3] = px; DrawChart(); }
void ChartBox::setContentBorder(bool on) { m_contentBorder = on; DrawChart(); }
void ChartBox::setSelectable(bool on) { m_selectable = on; DrawChart(); }
void ChartBox::setHotTracking(bool on) { m_hotTracking = on; DrawChart(); }
void ChartBox::setChartTitle(const QString &title) { m_title = title; DrawChart(); }
void ChartBox::setChartSubTitle(const QString &subTitle) { m_subTitle = subTitle; DrawChart(); }
void ChartBox::setIntersectMajor(double v) { m_intersectMajor = v; DrawChart(); }
void ChartBox::setIntersectMinor(double v) { m_intersectMinor = v; DrawChart(); }
void ChartBox::setDisplayXAxis(bool on) { m_displayX = on; DrawChart(); }
void ChartBox::setDisplayYAxis(bool on) { m_displayY = on; DrawChart(); }
void ChartBox::setMaxY(double v) { m_maxY = v; DrawChart(); }
void ChartBox::setSelectionInformation(bool on) { m_selectionInformation = on; DrawChart(); }
void ChartBox::setAxisLabelX(const QString &text) { m_axisLabelX = text; DrawChart(); }
void ChartBox::setAxisLabelY(const QString &text) { m_axisLabelY = text; DrawChart(); }
void ChartBox::setBackColor(const QColor &c) { m_backColor = c; DrawChart(); }
void ChartBox::setForeColor(const QColor &c) { m_foreColor = c; DrawChart(); }
void ChartBox::setColorBars(bool on) { m_colorBars = on; DrawChart(); }

void ChartBox::setActiveTheme(int theme)
{
    // applyTheme has to run before the draw, which takes its text colour from m_foreColor.
    m_theme = theme;
    applyTheme();
    DrawChart();
}

void ChartBox::setTextDegree(int degrees)
{
    // Stores only; the new angle appears at the next draw.
    if (degrees >= 0 && degrees <= 360)
        m_textDegree = degrees;
}

void ChartBox::setSelectedColumn(int column)
{
    m_selectedColumn = column;
    // Columns are numbered from 0 by the last draw, so before the first draw m_drawn is empty and
    // each column ends up as -1, with no ItemClick.
    if (column < 0 || column >= int(m_drawn.size())) {
        m_selectedColumn = -1;
        highlight(-1);
        return;
    }
    highlight(column);
    // The item at the column's place in the list, as the bars were numbered.
    if (size_t(column) < m_items.size())
        emit ItemClick(m_items.at(size_t(column)).get());
}

// ---- saved design ---------------------------------------------------------------

namespace {

// What a missing value takes when loading: its default, or the field as it is.
enum class Missing { Keep, Default };

}  // namespace

QVariantMap ChartBox::saveProperties() const
{
    // 1440 twips to the inch over 96 dots gives 15, so a margin of 50 pixels is stored as 750.
    // loadProperties divides by the same number.
    const double twips = 15;  // pixels to the design's twips at 96 dots per inch
    QVariantMap m;
    m[QStringLiteral("uTopMargin")] = m_margin[0] * twips;
    m[QStringLiteral("uBottomMargin")] = m_margin[1] * twips;
    m[QStringLiteral("uLeftMargin")] = m_margin[2] * twips;
    m[QStringLiteral("uRightMargin")] = m_margin[3] * twips;
    m[QStringLiteral("uContentBorder")] = m_contentBorder;
    m[QStringLiteral("uSelectable")] = m_selectable;
    m[QStringLiteral("uHotTracking")] = m_hotTracking;
    m[QStringLiteral("uSelectedColumn")] = double(m_selectedColumn);
    m[QStringLiteral("uChartTitle")] = m_title;
    m[QStringLiteral("uChartSubTitle")] = m_subTitle;
    m[QStringLiteral("uDisplayCategory")] = m_displayX;
    m[QStringLiteral("uDisplayYAxis")] = m_displayY;
    m[QStringLiteral("uColorBars")] = m_colorBars;
    m[QStringLiteral("uIntersectMajor")] = m_intersectMajor;
    m[QStringLiteral("uIntersectMinor")] = m_intersectMinor;
    m[QStringLiteral("uMaxYValue")] = m_maxY;
    m[QStringLiteral("uDisplayDescript")] = m_selectionInformation;
    m[QStringLiteral("uXAxisLabel")] = m_axisLabelX;
    m[QStringLiteral("uYAxislabel")] = m_axisLabelY;
    m[QStringLiteral("BackColor")] = colourValue(m_backColor);
    m[QStringLiteral("ForeColor")] = colourValue(m_foreColor);
    m[QStringLiteral("ActiveTheme")] = m_theme;
    // This value and the two after it are written only when they differ from what loadProperties
    // assumes for a missing name: true, true and 0. Changing a default there changes the meaning
    // of designs already saved.
    if (!m_animate)
        m[QStringLiteral("Animate")] = false;
    if (!m_refreshOnChange)
        m[QStringLiteral("RefreshOnChangeValue")] = false;
    if (m_textDegree != 0)
        m[QStringLiteral("TextDegree")] = m_textDegree;
    return m;
}

void ChartBox::loadProperties(const QVariantMap &saved)
{
    // Lower-casing both sides makes the names match without regard to case; "uYAxislabel" as saved
    // is found as "uYAxisLabel" only through this.
    QHash<QString, QVariant> byName;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        byName.insert(it.key().toLower(), it.value());
    // The second argument is what a missing name gives: the field itself keeps the present value,
    // a constant resets it. The constants are not always the field's initial value; a missing
    // "Animate" means true although m_animate starts as false. Nothing is drawn here.
    auto value = [&](const char *name, const QVariant &otherwise) {
        return byName.value(QString::fromLatin1(name).toLower(), otherwise);
    };
    const double twips = 15;
    m_margin[0] = value("uTopMargin", m_margin[0] * twips).toDouble() / twips;
    m_margin[1] = value("uBottomMargin", m_margin[1] * twips).toDouble() / twips;
    m_margin[2] = value("uLeftMargin", m_margin[2] * twips).toDouble() / twips;
    m_margin[3] = value("uRightMargin", m_margin[3] * twips).toDouble() / twips;
    m_contentBorder = value("uContentBorder", m_contentBorder).toBool();
    m_selectable = value("uSelectable", false).toBool();
    m_hotTracking = value("uHotTracking", false).toBool();
    m_selectedColumn = int(value("uSelectedColumn", -1).toDouble());
    m_title = value("uChartTitle", QStringLiteral("ChartBox")).toString();
    m_subTitle = value("uChartSubTitle", m_subTitle).toString();
    m_displayX = value("uDisplayCategory", m_displayX).toBool();
    m_displayY = value("uDisplayYAxis", m_displayY).toBool();
    m_colorBars = value("uColorBars", false).toBool();
    m_intersectMajor = value("uIntersectMajor", 10).toDouble();
    m_intersectMinor = value("uIntersectMinor", 2).toDouble();
    m_maxY = value("uMaxYValue", 100).toDouble();
    m_selectionInformation = value("uDisplayDescript", false).toBool();
    m_axisLabelX = value("uXAxisLabel", m_axisLabelX).toString();
    m_axisLabelY = value("uYAxisLabel", m_axisLabelY).toString();
    // The fallback goes through colourValue so that a missing name and a stored one are decoded
    // the same way.
    m_backColor = colourOf(value("BackColor", colourValue(m_backColor)).toLongLong());
    m_foreColor = colourOf(value("ForeColor", colourValue(m_foreColor)).toLongLong());
    m_theme = value("ActiveTheme", 0).toInt();
    m_animate = value("Animate", true).toBool();
    m_refreshOnChange = value("RefreshOnChangeValue", true).toBool();
    const int degrees = value("TextDegree", 0).toInt();
    // An angle out of range becomes 0 here, whereas setTextDegree keeps the angle it had.
    m_textDegree = degrees >= 0 && degrees <= 360 ? degrees : 0;
}

// ---- pictures -------------------------------------------------------------------

QPixmap ChartBox::Picture() const
{
    // Grabs the view as it looks now, so a tip showing over the chart is in the picture too.
    return m_view->grab();
}

void ChartBox::EditCopy() const
{
    QApplication::clipboard()->setPixmap(Picture());
}

bool ChartBox::SaveChart(const QString &fileName) const
{
    // The format is fixed, whatever the file name's extension; false means the file could not be
    // written.
    return Picture().save(fileName, "BMP");
}

// ---- drawing ----------------------------------------------------------------------

void ChartBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; the first draw is set going once, and not again while its
    // delay is running.
    if (m_started || m_start->isActive())
        return;
    applyTheme();
    // The bars grow once the window that holds the chart is on the screen.
    if (m_animate)
        m_start->start();
    else
        startTimerFired();
}

void ChartBox::startTimerFired()
{
    m_started = true;
    // While this is false, highlight only clears, so the draw leaves the selected bar unlit; it is
    // lit by the call at the end. The flag turns true as soon as rebuild returns, without waiting
    // for the animation to finish.
    m_barsGrown = false;
    rebuild(m_animate);
    m_barsGrown = true;
    highlight(m_selectedColumn);
}

void ChartBox::DrawChart()
{
    // Before the first show, changes are only stored, which lets a window set many properties
    // without a draw for each.
    if (m_started)
        rebuild(false);
}

QColor ChartBox::themeColor() const
{
    switch (m_theme) {
    case 0: return QColor(0, 129, 199);
    case 1: return QColor(141, 178, 227);
    case 2: return QColor(40, 40, 40);
    default: return Qt::black;
    }
}

void ChartBox::applyTheme()
{
    // Themes 0 to 2 dictate the text colour; with another number m_foreColor stays as set.
    if (m_theme == 0 || m_theme == 2)
        m_foreColor = Qt::white;
    else if (m_theme == 1)
        m_foreColor = Qt::black;
}

int ChartBox::colourIndex(const clsChartItem &item) const
{
    if (m_seriesTexts.size() == 1) {
        if (!m_colorBars)
            return kPlainPair;
        bool number = false;
        const double id = item.ItemID.toDouble(&number);
        // ItemIDs count from 1 and palette pairs from 0: "1" takes pair 0 and "12" gives 11 % 10 =
        // pair 1. Text that is no number, and numbers below 1, take pair 0.
        const long k = number ? std::lround(id) - 1 : 0;
        return k < 0 ? 0 : int(k % kPalettePairs);
    }
    const int at = int(m_seriesTexts.indexOf(item.Series));
    return at < 0 ? 0 : at % kPalettePairs;
}

void ChartBox::rebuild(bool animated)
{
    // Keeps a draw from starting inside another, which would delete the series being built.
    // trackPointer checks the same flag.
    if (m_drawing)
        return;
    m_drawing = true;
    m_tipBox->hide();
    m_chart->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);
    // This deletes the series with their bar sets, so the set pointers in m_drawn are dead until
    // it is cleared below; nothing may read it in between.
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        // removeAxis hands the axis back to the caller, so without the delete each draw would leak
        // both axes.
        delete axis;
    }
    m_drawn.clear();

    // The scale: its nice top from MaxY, raised to the largest value; a value
    // below zero takes the scale down in whole steps.
    const qint64 nice = NiceMax(std::llround(m_maxY));
    m_intersectMajor = double(nice) / 10;
    double top = double(nice), bottom = 0;
    for (const auto &item : m_items) {
        top = std::max(top, item->Value());
        bottom = std::min(bottom, item->Value());
    }
    // MaxY takes over the top, so 11 becomes 15 after a draw and stays there, since NiceMax(15) is
    // 15.
    if (m_maxY < top)
        m_maxY = top;
    // With a step of 10, a lowest value of -23 gives ceil(2.3) = 3 steps and a bottom of -30.
    if (bottom < 0)
        bottom = -std::ceil(-bottom / m_intersectMajor) * m_intersectMajor;

    // Background and texts by theme.
    const QColor fore = m_foreColor;
    if (m_theme >= 0 && m_theme <= 2) {
        static const QColor backs[3][2] = {{QColor(0, 3, 102), QColor(0, 100, 202)},
                                           {QColor(158, 190, 230), QColor(185, 210, 239)},
                                           {QColor(0, 0, 0), QColor(75, 75, 75)}};
        QLinearGradient g(0, 0, 0, 1);
        // The gradient runs from 0 to 1 over the object painted, so it fits whatever size the
        // chart has.
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, backs[m_theme][0]);
        g.setColorAt(1, backs[m_theme][1]);
        m_chart->setBackgroundBrush(g);
    } else {
        m_chart->setBackgroundBrush(m_backColor);
    }
    m_chart->setTitleBrush(fore);
    // Both texts go into one arg call, so a "%2" typed in the title is not taken for the
    // subtitle's place.
    m_chart->setTitle(QStringLiteral("<b>%1</b><br><small>%2</small>").arg(escaped(m_title), escaped(m_subTitle)));
    m_chart->legend()->setLabelColor(fore);

    // The bars: with one series a stack of the ten palette colours, each bar
    // in the colour of its number; with several, one set per series.
    const bool oneSeries = m_seriesTexts.size() <= 1;
    // Side by side, ten sets would split each category into ten thin slots; stacked, the empty
    // sets take no room and the bar has the full width.
    QAbstractBarSeries *series = oneSeries ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                           : static_cast<QAbstractBarSeries *>(new QBarSeries);
    QList<QBarSet *> sets;
    const int setCount = oneSeries ? kPalettePairs : int(m_seriesTexts.size());
    for (int k = 0; k < setCount; ++k) {
        const auto &[light, dark] = BarPalette().at(k % kPalettePairs);
        // With one series only the first set carries a name; the others have empty labels, by
        // which their legend markers are hidden further down.
        auto *set = new QBarSet(oneSeries ? (k == 0 ? m_seriesTexts.value(0) : QString()) : m_seriesTexts.at(k));
        QLinearGradient g;
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        // Theme 0 shades bars from light at the top to dark at the bottom; the others shade them
        // across, dark at both edges and brightest at two thirds.
        if (m_theme == 0) {
            g.setStart(0, 0);
            g.setFinalStop(0, 1);
            g.setColorAt(0, light);
            g.setColorAt(1, dark);
        } else {
            g.setStart(0, 0);
            g.setFinalStop(1, 0);
            g.setColorAt(0, dark);
            g.setColorAt(0.67, light);
            g.setColorAt(1, dark);
        }
        set->setBrush(g);
        set->setPen(Qt::NoPen);
        // The fill Qt Charts gives a bar that highlight selects.
        set->setSelectedColor(kSelectedDark);
        // Each set gets one value per category, which makes the replace below valid and keeps the
        // sets in line with the category axis.
        for (qsizetype c = 0; c < m_categoryTexts.size(); ++c)
            set->append(0);
        sets << set;
    }
    int column = 0;
    for (qsizetype c = 0; c < m_categoryTexts.size(); ++c) {
        for (const auto &item : m_items) {
            // An item whose text matches no category gets no bar.
            if (item->Category != m_categoryTexts.at(c))
                continue;
            QBarSet *set = sets.at(colourIndex(*item) % setCount);
            // Adds to what is there: two items of 5 and 7 with the same category and set make one
            // bar of 12.
            set->replace(int(c), set->at(int(c)) + item->Value());
            // Columns run category by category, in list order within each. For categories A, B and
            // items B, A, A the columns are 2, 0, 1.
            item->ColumnIndex = column++;
            item->Chart = this;
            m_drawn.push_back({item.get(), set, int(c)});
        }
    }
    series->append(sets);
    series->setBarWidth(0.8);
    m_chart->addSeries(series);

    auto *categories = new QBarCategoryAxis;
    QStringList labels;
    for (QString text : m_categoryTexts) {
        // A second "Jan" gets one zero-width space and a third gets two, so they look alike but
        // differ. The loop works on a copy, so items still match m_categoryTexts.
        while (labels.contains(text))
            text += QChar(0x200B);  // the axis takes each text once
        labels << text;
    }
    categories->append(labels);
    categories->setLabelsAngle(-m_textDegree);
    categories->setTruncateLabels(false);
    categories->setLabelsVisible(m_displayX);
    categories->setLabelsBrush(fore);
    categories->setGridLineVisible(false);
    categories->setLinePenColor(themeColor());
    categories->setTitleText(m_axisLabelX);
    categories->setTitleBrush(fore);
    auto *values = new QValueAxis;
    values->setRange(bottom, top);
    values->setTickType(QValueAxis::TicksDynamic);
    // Lines are counted from zero, so there is one at zero even with negative values. If the top
    // is 159 and the step 15, the last line is at 150.
    values->setTickAnchor(0);
    values->setTickInterval(m_intersectMajor);
    values->setLabelFormat(QStringLiteral("%.12g"));
    values->setLabelsBrush(fore);
    values->setGridLineColor(themeColor());
    values->setLineVisible(m_contentBorder);
    values->setLinePenColor(themeColor());
    values->setTitleText(m_axisLabelY);
    values->setTitleBrush(fore);
    static const QColor bands[3] = {QColor(0, 56, 146), QColor(201, 224, 255), QColor(52, 54, 58)};
    // The bands exist for three themes only; the test keeps the index within the array.
    if (m_theme >= 0 && m_theme <= 2) {
        values->setShadesVisible(true);
        values->setShadesPen(Qt::NoPen);
        values->setShadesBrush(bands[m_theme]);
    }
    values->setVisible(m_displayY);
    m_chart->addAxis(categories, Qt::AlignBottom);
    m_chart->addAxis(values, Qt::AlignLeft);
    // Both the series and the axes must already be in the chart for this to bind them.
    series->attachAxis(categories);
    series->attachAxis(values);

    const QList<QLegendMarker *> markers = m_chart->legend()->markers(series);
    for (int k = 0; k < markers.size() && k < sets.size(); ++k)
        markers.at(k)->setVisible(!sets.at(k)->label().isEmpty());
    m_chart->legend()->setVisible(!m_seriesTexts.isEmpty());

    m_drawing = false;
    // The new sets start with no bar selected, so the selection is put back after each draw.
    highlight(m_selectedColumn);
}

void ChartBox::ItemValueChanged(clsChartItem *item, int oldValue)
{
    Q_UNUSED(oldValue);
    // The item already holds its new value; without this property it shows at the next draw.
    if (!m_refreshOnChange)
        return;
    item->CommitValue();
    if (m_started)
        rebuild(m_animate);
}

QRect ChartBox::barRect(int column) const
{
    for (const Drawn &d : m_drawn) {
        if (d.item->ColumnIndex != column)
            continue;
        QAbstractSeries *series = m_chart->series().value(0);
        // Half of the 0.8 bar width set in rebuild. Categories are centred on whole numbers, so a
        // bar at category 2 spans 1.6 to 2.4.
        const double half = 0.4;
        const QPointF a = m_chart->mapToPosition(QPointF(d.index - half, 0), series);
        const QPointF b = m_chart->mapToPosition(QPointF(d.index + half, d.set->at(d.index)), series);
        // The second corner lies above the first for a positive value, as screen y grows
        // downwards; normalized turns the rectangle the right way round.
        const QRect inView = QRectF(m_view->mapFromScene(a), m_view->mapFromScene(b)).toRect().normalized();
        return inView.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
    }
    return {};
}

QString ChartBox::tipText(const clsChartItem &item) const
{
    // The value is rounded to a whole number with English digit grouping, so 1234.6 shows as
    // "1,235".
    return item.Category + QStringLiteral("  ") + item.Series + QStringLiteral(" : ")
           + QLocale(QLocale::English).toString(qint64(std::llround(item.Value()))) + QStringLiteral("\n")
           + item.Description;
}

void ChartBox::highlight(int column)
{
    // Clears first, so that at most one column is lit; -1 just clears. m_selectedColumn is not
    // touched here.
    for (const Drawn &d : m_drawn)
        d.set->deselectBar(d.index);
    if (column < 0 || !m_selectable || !m_barsGrown)
        return;
    for (const Drawn &d : m_drawn)
        if (d.item->ColumnIndex == column)
            d.set->selectBar(d.index);
}

void ChartBox::trackPointer(const QPoint &at)
{
    if (m_drawing || !m_hotTracking || m_drawn.empty() || m_chart->series().isEmpty())
        return;
    const QPointF inChart = m_chart->mapFromScene(m_view->mapToScene(at));
    const QRectF plot = m_chart->plotArea();
    int column = -1;
    // Below the plot, or when bars are not selectable, column stays -1 and the selection and tip
    // are cleared.
    if (m_selectable && inChart.y() <= plot.bottom()) {
        // The column under the pointer, its whole height: a bar of a small
        // value is as easy to point at as a tall one.
        const QPointF value = m_chart->mapToValue(inChart, m_chart->series().first());
        // The nearest whole number is the category: 2.3 is 0.3 from 2 and hits it, while 2.45 is
        // 0.45 away and falls in the gap.
        const long category = std::lround(value.x());
        if (inChart.x() < plot.left() || inChart.x() > plot.right() || std::abs(value.x() - double(category)) > 0.4)
            return;  // between the bars the hot column stays
        for (const Drawn &d : m_drawn)
            if (d.index == category) {
                column = d.item->ColumnIndex;
                break;
            }
        if (column < 0)
            return;
    }
    // Moves within the same column end here, so the tip stays where it first appeared. A change of
    // column by pointer raises no ItemClick.
    if (column == m_selectedColumn)
        return;
    m_selectedColumn = column;
    highlight(column);
    showTip(column, inChart);
}

void ChartBox::showTip(int column, const QPointF &near)
{
    m_tipBox->hide();
    if (column < 0 || !m_selectionInformation)
        return;
    for (const Drawn &d : m_drawn) {
        if (d.item->ColumnIndex != column)
            continue;
        m_tipText->setText(tipText(*d.item));
        const QRectF text = m_tipText->boundingRect();
        m_tipText->setPos(5, 3);
        // Room for the text's offset of 5 and 3 on both sides. The text is the box's child, so it
        // moves and hides with it.
        m_tipBox->setRect(0, 0, text.width() + 10, text.height() + 6);
        // Beside the pointer, kept within the chart.
        const QRectF area = m_chart->rect();
        // In a chart 400 wide with a text 100 wide, a pointer at 380 gives min(394, 288) = 288;
        // the box is 110 wide and ends at 398. The max below wins if the chart is smaller than the
        // tip, so its top left corner stays in view.
        const double x = std::min(near.x() + 14, area.right() - text.width() - 12);
        const double y = std::min(near.y() + 18, area.bottom() - text.height() - 8);
        m_tipBox->setPos(std::max(0.0, x), std::max(0.0, y));
        m_tipBox->show();
        return;
    }
}

QString ChartBox::shownTip() const
{
    return m_tipBox->isVisible() ? m_tipText->text() : QString();
}

bool ChartBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseMove)
        trackPointer(static_cast<QMouseEvent *>(event)->position().toPoint());
    if (watched == m_view->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 4;
        // A sum of bits: Shift 1, Control 2, Alt 4, so Shift with Alt is 5.
        int shift = 0;
        if (mouse->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (mouse->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (mouse->modifiers() & Qt::AltModifier)
            shift |= 4;
        // Uses the widget's own resolution, unlike the fixed 15 of the saved margins; at 96 dots a
        // press 10 pixels in is reported as 150.
        const double twipsX = 1440.0 / logicalDpiX(), twipsY = 1440.0 / logicalDpiY();
        const QPointF p = mouse->position();
        if (event->type() == QEvent::MouseButtonPress)
            emit MouseDown(button, shift, p.x() * twipsX, p.y() * twipsY);
        else
            emit MouseUp(button, shift, p.x() * twipsX, p.y() * twipsY);
    }
    // The events are watched, not consumed, so the chart view still gets them.
    return QWidget::eventFilter(watched, event);
}
