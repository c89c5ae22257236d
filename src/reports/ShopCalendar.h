#pragma once
// 行事曆 without its screen: a month's list (one row per day, a further row
// for each further note of a day, the notes numbered through the month), the
// label above it, a new note and the delete of a note. A note is found by
// its row id, never by its place in a list another station may have
// changed since it was shown.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ShopCalendar {

struct Note {
    qint64 rowId = -1;
    QString staff;     // 員工
    QDate day;         // 日期
    QString time;      // 時間 "HH:mm:ss"
    QString symbol;    // 符號
    qint64 colour = 0; // 顏色, red + 256 × green + 65536 × blue
    bool hasColour = false;
    QString content;   // 內容
};

// One row of the month list.
struct Row {
    QString number;    // 編號: the row's number, "●" after it on the notes of the entry day
    QDate day;         // null on the further rows of a day
    QString weekday;   // 星期: 一 … 六, 日; empty on further rows
    int position = 0;  // 則數: the note's place in the month, 0 on a day without notes
    std::optional<Note> note;
};

struct Month {
    PostingResult result;
    QDate first, last;
    QString label;     // Labday
    QList<Row> rows;
    int notes = 0;
};

// The month of `month` (any day of it), read in one query; the notes of
// entryDay are marked; today goes into the label. Failed: the error, and the
// day rows without notes.
Month load(const QDate &month, const QDate &entryDay, const QDate &today);

// "2017年4月,本月共30天 【今日：04-24-2017】 總計『3』則"
QString label(const QDate &first, const QDate &today, int notes);
// 一 … 六 for Monday to Saturday, 日 for Sunday.
QString weekdayCharacter(const QDate &day);

// The symbols of the option buttons and the colour swatches (tooltip, value).
const QStringList &symbols();
struct Swatch {
    QString tooltip;
    qint64 value;
};
const QList<Swatch> &swatches();
// A stored colour value as red, green and blue.
int red(qint64 colour);
int green(qint64 colour);
int blue(qint64 colour);
// The colour box's text as a value: its leading number, 0 for none.
qint64 colourValue(const QString &text);

inline const QString kNoContent = QStringLiteral("尚未填寫內容,無法{新增}");
inline const QString kNothingPicked = QStringLiteral("請先指定(選取)要刪除的資料項!!");
inline const QString kAlreadyGone = QStringLiteral("這則行事曆已不存在(可能已由其他電腦刪除),無法{刪除}");

// Writes a note on day at the time of now, by staff.
PostingResult add(const QString &staff, const QDate &day, const QDateTime &now, const QString &symbol,
                  const QString &colourText, const QString &content);

// The question before a delete, naming the note.
QString deleteQuestion(const Note &note);
// Deletes the note shown, by its row id; refused when nothing is picked or
// the note is no longer there.
PostingResult remove(const std::optional<Note> &shown);

}  // namespace ShopCalendar
