#pragma once
// Shows a list an engine of the book tools read (BookCondition::TextGrid) in a
// grid: its headers, its rows from row 1 and their running numbers in the
// fixed column, columns fitted to their texts.

#include "books/BookCondition.h"

class FlexGrid;

void showTextGrid(FlexGrid *grid, const BookCondition::TextGrid &g);
