#pragma once
// 分析租書概況: the per-book rental totals the book window's two analyses
// write line by line (number, code, title, volume, rent, overdue fees,
// rentals), with a progress bar; a click on a line lists that book's rentals
// in the grid below. Closing it (its button or Esc) asks a running sweep to
// stop after the book in hand (its stop token) and gives the book window back.

#include "ui/ShopWindow.h"

#include <stop_token>

class FlexGrid;
class GlossButton;
class GradPanel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
namespace RentalIncome {
struct Row;
}

class Frm_books_sum : public ShopWindow {
    Q_OBJECT
public:
    Frm_books_sum();
    ~Frm_books_sum() override;

    GradPanel *GradPanel1 = nullptr;  // its caption is the analysis' heading
    QTreeWidget *LView = nullptr;
    FlexGrid *HFGrid = nullptr;
    GlossButton *CaBut = nullptr;     // Esc 離開
    QProgressBar *ProgressBar1 = nullptr;

    // What the analyses write.
    void setHeading(const QString &text);
    void clearLines();
    // A line with its number, the code and "-" in the five other columns.
    void addLine(int number, const QString &code);
    // The book's totals into line number's five columns.
    void fillLine(int number, const RentalIncome::Row &row);
    void setProgressMaximum(int max);
    void setProgress(int value);
    // The token a sweep writing into this window stops on: a stop is
    // requested when the window is closed.
    std::stop_token sweepStop() const { return m_sweepStop.get_token(); }

    void CaBut_Click();
    void LView_ItemClick(QTreeWidgetItem *item);

private:
    QTreeWidgetItem *line(int number) const;
    bool m_closing = false;
    std::stop_source m_sweepStop;
};
