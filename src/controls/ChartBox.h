#pragma once
// The bar chart control (ChartBox) over Qt Charts: series, categories and
// items (clsChartItem, one bar each) added by the window that holds it, a
// title and subtitle, a value scale that ends on a nice number (NiceMax)
// with shaded bands between its lines, category labels turned by
// TextDegree, the bar colours of its palette, hot tracking with a tooltip
// naming the bar, bars below the zero line for negative values, the growth
// of the bars when it is first shown (Qt Charts' own animation: the window
// stays live), copy and save. Its properties are saved and loaded as named
// values (saveProperties/loadProperties).

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <vector>

class ChartBox;
class QBarSet;
class QChart;
class QChartView;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QTimer;

// One bar: its category and series by text, its value and the tip's text.
class clsChartItem {
public:
    QString ItemID;       // the running number; with one series it picks the bar's colour
    QString Description;  // the tip's text
    QString Category;
    QString Series;

    double Value() const { return m_value; }
    // Keeps the value before as OldValue and tells the chart that last drew it.
    void setValue(double value);

    // The chart's own: where the last draw put the bar and the animation's values.
    int ColumnIndex = -1;
    ChartBox *Chart = nullptr;
    double OldValue = 0;
    double TargetValue = 0;
    void SetShownValue(double value) { m_value = value; }
    void CommitValue() { m_value = OldValue = TargetValue; }

private:
    double m_value = 0;
};

class ChartBox : public QWidget {
    Q_OBJECT
public:
    explicit ChartBox(QWidget *parent = nullptr);
    ~ChartBox() override;

    // The nice top of a value scale: the first two digits rounded up to the
    // next 5 or 10, the rest zeros (11 → 15, 96 → 100, 159 → 150, 210 → 250);
    // 10 for anything up to 10.
    static qint64 NiceMax(qint64 value);
    // The ten bar colours, light and dark ends.
    static const QList<std::pair<QColor, QColor>> &BarPalette();

    // ---- the data ----
    clsChartItem *AddItem(std::unique_ptr<clsChartItem> item);  // raises MaxY to its value
    const std::vector<std::unique_ptr<clsChartItem>> &Items() const { return m_items; }
    void AddSeries(const QString &key, const QString &text = {});
    QString Series(const QString &key) const;
    void AddCategory(const QString &key, const QString &text = {});
    QString Category(const QString &key) const;
    QStringList categoryTexts() const { return m_categoryTexts; }
    void Clear();    // drops the items; series and categories stay
    void Refresh();  // moves every item to its new value (animated when Animate) and draws

    // ---- the properties (margins in pixels) ----
    double MarginTop() const { return m_margin[0]; }
    double MarginBottom() const { return m_margin[1]; }
    double MarginLeft() const { return m_margin[2]; }
    double MarginRight() const { return m_margin[3]; }
    void setMarginTop(double px);
    void setMarginBottom(double px);
    void setMarginLeft(double px);
    void setMarginRight(double px);
    bool ContentBorder() const { return m_contentBorder; }
    void setContentBorder(bool on);
    bool Selectable() const { return m_selectable; }
    void setSelectable(bool on);
    bool HotTracking() const { return m_hotTracking; }
    void setHotTracking(bool on);
    int SelectedColumn() const { return m_selectedColumn; }
    // Selects a bar by its column; a valid one raises ItemClick.
    void setSelectedColumn(int column);
    QString ChartTitle() const { return m_title; }
    void setChartTitle(const QString &title);
    QString ChartSubTitle() const { return m_subTitle; }
    void setChartSubTitle(const QString &subTitle);
    double IntersectMajor() const { return m_intersectMajor; }
    void setIntersectMajor(double v);
    double IntersectMinor() const { return m_intersectMinor; }
    void setIntersectMinor(double v);
    bool DisplayXAxis() const { return m_displayX; }
    void setDisplayXAxis(bool on);
    bool DisplayYAxis() const { return m_displayY; }
    void setDisplayYAxis(bool on);
    double MaxY() const { return m_maxY; }
    void setMaxY(double v);
    bool SelectionInformation() const { return m_selectionInformation; }
    void setSelectionInformation(bool on);
    QString AxisLabelX() const { return m_axisLabelX; }
    void setAxisLabelX(const QString &text);
    QString AxisLabelY() const { return m_axisLabelY; }
    void setAxisLabelY(const QString &text);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &c);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &c);
    bool ColorBars() const { return m_colorBars; }
    void setColorBars(bool on);
    int ActiveTheme() const { return m_theme; }
    void setActiveTheme(int theme);
    bool Animate() const { return m_animate; }
    void setAnimate(bool on) { m_animate = on; }
    int TextDegree() const { return m_textDegree; }
    void setTextDegree(int degrees);  // 0 to 360; anything else is ignored
    bool RefreshOnChangeValue() const { return m_refreshOnChange; }
    void setRefreshOnChangeValue(bool on) { m_refreshOnChange = on; }

    // The saved design: every property under its name ("uTopMargin", ...).
    QVariantMap saveProperties() const;
    // Names compare without regard to case; a missing value takes its default
    // or keeps the field, as each property has it.
    void loadProperties(const QVariantMap &saved);

    QPixmap Picture() const;
    void EditCopy() const;                       // the picture on the clipboard
    bool SaveChart(const QString &fileName) const;  // the picture as a bitmap file

    // What the last draw showed: the bars (one per item drawn), where each
    // stands in the widget, and the tip of a bar.
    int barCount() const { return int(m_drawn.size()); }
    QRect barRect(int column) const;
    QString tipText(const clsChartItem &item) const;
    bool barsGrown() const { return m_barsGrown; }
    // The tip shown over the chart for the hot bar; empty when none shows.
    QString shownTip() const;

    // Draws again from the data and properties (Qt Charts lays it out).
    void DrawChart();
    // The item's value changed (clsChartItem::setValue).
    void ItemValueChanged(clsChartItem *item, int oldValue);

signals:
    void ItemClick(clsChartItem *item);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Drawn {
        clsChartItem *item;
        QBarSet *set;
        int index;  // in the set: the category's position
    };
    void rebuild(bool animated);
    void applyTheme();
    // Hot tracking: the column under the pointer becomes the selected one.
    void trackPointer(const QPoint &at);
    void showTip(int column, const QPointF &near);
    void highlight(int column);
    void startTimerFired();
    QColor themeColor() const;
    int colourIndex(const clsChartItem &item) const;

    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QTimer *m_start = nullptr;
    QGraphicsRectItem *m_tipBox = nullptr;  // the tip is drawn on the chart itself,
    QGraphicsSimpleTextItem *m_tipText = nullptr;  // so it shows wherever the chart does

    std::vector<std::unique_ptr<clsChartItem>> m_items;
    QStringList m_seriesKeys, m_seriesTexts, m_categoryKeys, m_categoryTexts;
    std::vector<Drawn> m_drawn;

    double m_margin[4] = {50, 55, 55, 55};  // top, bottom, left, right (pixels)
    bool m_contentBorder = true;
    bool m_selectable = false;
    bool m_hotTracking = false;
    int m_selectedColumn = -1;
    QString m_title = QStringLiteral("ChartBox");
    QString m_subTitle = QStringLiteral("Chart Box");
    double m_intersectMajor = 10, m_intersectMinor = 2;
    bool m_displayX = true, m_displayY = true;
    double m_maxY = 100;
    bool m_selectionInformation = false;
    QString m_axisLabelX, m_axisLabelY;
    QColor m_backColor = Qt::white, m_foreColor = Qt::black;
    bool m_colorBars = false;
    int m_theme = 0;
    bool m_animate = false;
    int m_textDegree = 0;
    bool m_refreshOnChange = false;

    bool m_started = false;    // shown, and its start delay passed
    bool m_barsGrown = false;
    bool m_drawing = false;
};
