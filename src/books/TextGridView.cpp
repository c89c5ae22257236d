/*
 * Passes a list's headers and rows on to the numbered-row display.
 */
#include "books/TextGridView.h"

#include "ui/FlexGrid.h"

void showTextGrid(FlexGrid *grid, const BookCondition::TextGrid &g)
{
    MSHFGIRDMod::showNumberedRows(grid, g.headers, g.rows);
}
