// The shop calendar's notes (行事曆), shared by every station.
#include "db/Schema.h"

namespace {

const SchemaRegistration calendarTablesRegistration([] {
    // 時間 orders the notes of one day, newest first; 顏色 is red + 256 ×
    // green + 65536 × blue, 0 black.
    TableDef notes{QStringLiteral("行事曆")};
    notes.text(QStringLiteral("員工")).date(QStringLiteral("日期")).time(QStringLiteral("時間"))
        .text(QStringLiteral("符號")).integer(QStringLiteral("顏色"), 0).text(QStringLiteral("內容"));
    // A month is read by its days in one query.
    notes.index({QStringLiteral("日期")});
    Schema::add(notes);
});

}  // namespace
