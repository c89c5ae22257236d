#pragma once
// The word lists of the advanced table editor's word panel (辭庫輔助區): the
// fourteen lists offered, and the words of one. Eight lists are read from
// their tables when picked, 08.日期 holds the days of the current month and
// 09.時間 the hours 01:00:00 to 24:00:00, the others are fixed codes.

#include "db/PostingResult.h"

#include <QDate>
#include <QStringList>

namespace TableEditorWords {

// "01.抵押物品" to "14.租況".
const QStringList &lists();
// The words of a list entry (as lists() gives it) on the day today. A table
// that cannot be read fails, with the words read before in words.
PostingResult words(const QString &entry, const QDate &today, QStringList *words);

}  // namespace TableEditorWords
