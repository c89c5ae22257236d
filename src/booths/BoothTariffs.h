#pragma once
// The booth list and the weekday tariffs of 包廂設定 (Frm_chs_baseset): the
// booths in use with their number and name, each booth's tariff rows (one per
// weekday), the checks of the tariff boxes in their order, and the tariff
// file BOXCHS.TXT. Booths and tariff rows are addressed by row id; a second
// tariff row for one booth and weekday is refused, on save and on import.

#include "booths/BoothBill.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"
#include "db/RowIdTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct SettingsFileDef;

namespace BoothTariffs {

struct Booth {
    qint64 rowId = -1;
    qint64 serial = 0;  // 序號
    QString number;     // 號碼
    QString name;       // 名稱
};
// The booths in use (序號 below boothCount) by 序號: rid, 序號, 號碼, 名稱.
Recordset boothList(int boothCount);
// One booth by its row id (none: rowId -1).
Booth booth(qint64 rowId);

inline constexpr int kNumberLength = 3;
inline constexpr int kNameLength = 30;
// "號碼必須是數值" for a number that is not 1 to 3 digits, a name too long.
QString boothRefusal(const QString &number, const QString &name);
// Writes 號碼 (as typed, leading zeros kept) and 名稱 of the booth.
PostingResult saveBooth(qint64 rowId, const QString &number, const QString &name);

// 星期 as the drop-down offers it: 一 to 六, then 日.
const QStringList &weekdays();
// The weekday letter of a day: 日 Sunday, 一 to 六 Monday to Saturday.
QString weekdayOf(const QDate &day);

const RowIdTable &tariffTable();
// A 包廂計費設定 row (SELECT *) as the bill prices with it; a price column
// left null is listed in `unset`.
BoothBill::Tariff billTariff(const Recordset &row);
// "在〔table〕中,〔row〕的〔column〕未設定(空白)," + what cannot go on.
QString unsetPriceText(const QString &table, const QString &row, const QString &column, const QString &consequence);
// The thirteen value columns in box order (Txt(4) to Txt(16)).
const std::array<QString, 13> &valueColumns();
// What 清欄位 puts into the thirteen boxes.
const std::array<QString, 13> &clearedValues();

// The tariff boxes as the window shows them.
struct TariffForm {
    QString serial;       // Txt(3)
    QString weekday;      // Cmba
    bool timed = false;   // Opta(1) 計費 selected
    std::array<QString, 13> values;  // Txt(4) .. Txt(16)
};
// The first failing check of the thirteen boxes, in box order, enabled or
// not: "最低消費時,必須是數值" ... "提醒,必須是數值" (",必須是整數" for a
// fraction in a whole-number box, a range for a number past the file's).
QString valueRefusal(const TariffForm &form);
// Another row for the same booth and weekday than rowId (-1 for a new row):
// the refusal naming both, or nothing.
QString clash(const TariffForm &form, qint64 rowId);

// The picked booth's rows in the list's order: by weekday (一 .. 日), then row id.
Recordset tariffs(qint64 serial);
// One row's list cells after "編號": the sixteen columns as text.
QStringList tariffCells(const Recordset &row);
// The form of a stored row (計費方式 "0" is minimum spend, anything else timed).
TariffForm formOf(const Recordset &row);

// Adds a row, or changes the picked one (rowId, -1 none picked) by its row
// id: the checks in order (values, the pick for a change, the clash), then
// one write.
PostingResult saveTariff(bool change, qint64 rowId, const TariffForm &form, qint64 *savedRowId = nullptr);
PostingResult deleteTariff(qint64 rowId);

// BOXCHS.TXT: the sixteen columns, booths -1 to 65, weekday and 計費方式 as
// the window writes them, one line per booth and weekday.
const SettingsFileDef &file();

}  // namespace BoothTariffs
