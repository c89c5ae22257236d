/*
 * Turns a report grid into a bar chart window and hands ReportChart a presenter that opens it. A
 * request goes through present, which replaces the registered window with a fresh one, sets the
 * titles, picks a loader and shows the window. The three loaders differ only in the enum value
 * they pass to load, which fills the chart from ReportChart::bars.
 */
#include "reports/Frm_ChartBox.h"

#include "controls/ChartBox.h"
#include "controls/GlossButton.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QResizeEvent>

REGISTER_WINDOW(Frm_ChartBox);

Frm_ChartBox::Frm_ChartBox() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("綜合圖表分析圖"));
    ChartBox1 = new ChartBox(this);
    // As the window is designed, before a loader runs.
    ChartBox1->setMarginTop(50);
    ChartBox1->setMarginBottom(85);
    ChartBox1->setMarginLeft(55);
    ChartBox1->setMarginRight(113);
    ChartBox1->setContentBorder(true);
    ChartBox1->setSelectable(true);
    ChartBox1->setHotTracking(true);
    ChartBox1->setSelectedColumn(-1);
    ChartBox1->setDisplayXAxis(true);
    ChartBox1->setDisplayYAxis(true);
    ChartBox1->setColorBars(true);
    ChartBox1->setSelectionInformation(true);
    ChartBox1->setIntersectMajor(10);
    ChartBox1->setIntersectMinor(2);
    ChartBox1->setMaxY(100);
    ChartBox1->setActiveTheme(0);
    ChartBox1->setRefreshOnChangeValue(false);
    ChartBox1->setTextDegree(90);

    CaBut1 = new GlossButton(QStringLiteral("Esc 離開"), this);
    CaBut2 = new GlossButton(QStringLiteral("放大"), this);
    CaBut1->setGeometry(3, 3, 75, 25);
    CaBut2->setGeometry(86, 3, 49, 25);
    // The chart covers the whole client area, so both buttons must stay above it in the stacking
    // order to be seen and clicked.
    CaBut1->raise();
    CaBut2->raise();
    connect(CaBut1, &GlossButton::Click, this, &Frm_ChartBox::CaBut1_Click);
    connect(CaBut2, &GlossButton::Click, this, &Frm_ChartBox::CaBut2_Click);
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 27) {
            CaBut1_Click();
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({CaBut1, CaBut2});
    resize(twipsToPixels(8940, this), twipsToPixels(6990, this));
    publicMod::CenterForm(this, 0, -500);
}

void Frm_ChartBox::resizeEvent(QResizeEvent *event)
{
    MenuChildWindow::resizeEvent(event);
    ChartBox1->setGeometry(rect());
}

void Frm_ChartBox::load(ReportChart::Loader loader, const QList<QStringList> &grid)
{
    // An empty grid leaves the chart with its titles and the constructor's settings; present still
    // shows the window.
    if (grid.isEmpty())
        return;
    const ReportChart::Bars bars = ReportChart::bars(loader, grid);
    ChartBox1->setAnimate(true);
    ChartBox1->setRefreshOnChangeValue(false);
    ChartBox1->setTextDegree(90);
    ChartBox1->setMaxY(double(bars.maxY));
    ChartBox1->AddSeries(bars.series);
    // One index reads categories, values and descriptions alike, so the last two must be at least
    // as long as the first.
    for (qsizetype r = 0; r < bars.categories.size(); ++r) {
        // The key comes from the position, not the caption, so two rows with the same caption stay
        // apart: r = 0 gives key C1 and item number 1.
        const QString key = QStringLiteral("C%1").arg(r + 1);
        ChartBox1->AddCategory(key, bars.categories.at(r));
        auto item = std::make_unique<clsChartItem>();
        item->ItemID = QString::number(r + 1);
        // Whole hundredths become a decimal amount here, so 12345 is drawn as 123.45.
        item->setValue(bars.values.at(r).hundredths() / 100.0);
        item->CommitValue();
        // Category and series are looked up in the chart, which is why AddSeries and AddCategory
        // come before this step.
        item->Category = ChartBox1->Category(key);
        item->Series = ChartBox1->Series(bars.series);
        item->Description = bars.descriptions.at(r);
        // Ownership passes to the chart, so the item must be complete by now; the local pointer is
        // null afterwards.
        ChartBox1->AddItem(std::move(item));
    }
}

void Frm_ChartBox::Load_NewChart(const QList<QStringList> &grid)
{
    load(ReportChart::Loader::Visitors, grid);
}

void Frm_ChartBox::Load_NewChart_A(const QList<QStringList> &grid)
{
    load(ReportChart::Loader::DailyTakings, grid);
}

void Frm_ChartBox::Load_NewChart_B(const QList<QStringList> &grid)
{
    load(ReportChart::Loader::MonthlyTakings, grid);
}

Frm_ChartBox *Frm_ChartBox::present(const ReportChart::Request &request)
{
    // Each chart starts from the design, with nothing of an earlier one.
    WindowRegistry::unload(QStringLiteral("Frm_ChartBox"));
    auto *w = WindowRegistry::window<Frm_ChartBox>(QStringLiteral("Frm_ChartBox"));
    if (!w)
        return nullptr;
    w->ChartBox1->setChartTitle(request.title);
    w->ChartBox1->setChartSubTitle(request.subtitle);
    switch (request.loader) {
    case ReportChart::Loader::Visitors: w->Load_NewChart(request.grid); break;
    case ReportChart::Loader::DailyTakings: w->Load_NewChart_A(request.grid); break;
    case ReportChart::Loader::MonthlyTakings: w->Load_NewChart_B(request.grid); break;
    }
    publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), w);
    return w;
}

void Frm_ChartBox::CaBut1_Click()
{
    closeWindow();
}

void Frm_ChartBox::CaBut2_Click()
{
    showMaximized();
}

namespace {

// The initialiser runs for its side effect during static initialisation; the constant itself is
// not read.
const bool installed = [] {
    ReportChart::setPresenter([](const ReportChart::Request &request) { Frm_ChartBox::present(request); });
    return true;
}();

}  // namespace
