#include "books/TextGridView.h"

#include "ui/FlexGrid.h"

void showTextGrid(FlexGrid *grid, const BookCondition::TextGrid &g)
{
    QList<QVariantList> rows;
    for (const QStringList &r : g.rows) {
        QVariantList row;
        for (const QString &t : r)
            row << t;
        rows << row;
    }
    grid->setData(g.headers, rows);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(grid);
}
