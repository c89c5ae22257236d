/*
 * Draws a report chart as a plain table in a dialog, one row per category with its name, amount
 * and a bar. The constructor builds it all from the request and does not keep the request; the
 * initialiser at the end gives ReportChart a presenter that opens the dialog.
 */
#include "reports/Frm_ReportChart.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

Frm_ReportChart::Frm_ReportChart(const ReportChart::Request &request, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(request.title);
    auto *v = new QVBoxLayout(this);
    auto *title = new QLabel(request.title, this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignHCenter);
    auto *subtitle = new QLabel(request.subtitle, this);
    subtitle->setAlignment(Qt::AlignHCenter);
    v->addWidget(title);
    v->addWidget(subtitle);

    Bars = new QTableWidget(int(request.categories.size()), 3, this);
    Bars->setHorizontalHeaderLabels({request.categories.isEmpty() ? QString() : QStringLiteral("項目"), request.series,
                                     QString()});
    Bars->verticalHeader()->setVisible(false);
    Bars->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Bars->setSelectionMode(QAbstractItemView::NoSelection);
    Bars->setFocusPolicy(Qt::NoFocus);
    // Starting at 1 keeps the divisor below above zero when there are no values or none is
    // positive.
    qint64 top = 1;
    for (const Money &m : request.values)
        top = std::max(top, m.roundedToWhole());
    for (int i = 0; i < request.categories.size(); ++i) {
        // Yields a default Money instead of reading past the end if there are fewer values than
        // categories.
        const Money value = request.values.value(i);
        Bars->setItem(i, 0, new QTableWidgetItem(request.categories.at(i)));
        auto *number = new QTableWidgetItem(value.text());
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Bars->setItem(i, 1, number);
        // A bar as long as the value against the largest; below zero none.
        auto *bar = new QProgressBar(Bars);
        bar->setRange(0, 1000);
        // Multiplying before the integer division keeps the fraction: 1 against a top of 3 gives
        // 333, while dividing first would give 0. A value of -40 is clamped to 0.
        bar->setValue(int(std::clamp<qint64>(value.roundedToWhole() * 1000 / top, 0, 1000)));
        bar->setTextVisible(false);
        Bars->setCellWidget(i, 2, bar);
    }
    Bars->resizeColumnToContents(0);
    Bars->resizeColumnToContents(1);
    Bars->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(Bars, 1);

    auto *close = new QPushButton(QStringLiteral("關閉"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(close, 0, Qt::AlignRight);
    resize(640, 480);
}

namespace {

const bool installed = [] {
    ReportChart::setPresenter([](const ReportChart::Request &request) {
        auto *chart = new Frm_ReportChart(request, QApplication::activeWindow());
        // The dialog frees itself on closing, also through reject, so no pointer to it may be
        // kept.
        chart->setAttribute(Qt::WA_DeleteOnClose);
        // The counter and the menu wait for it, without the page waiting.
        chart->setWindowModality(Qt::ApplicationModal);
        chart->show();
    });
    return true;
}();

}  // namespace
