#pragma once
// The one reader of member birthdays (客戶資料.生日, 會員副卡.生日). A birthday
// is stored as ROC digits: the ROC year (AD year - 1911, 1 or more) and then
// month and day of two digits each, so five to seven digits in all ("40102" for
// ROC year 4, "650312", "0650312" as the health card holds it, "1001122"). The
// IC-card read stores the AD form instead, year first with "/" ("1976/03/12");
// "-" and one-digit months and days read too ("1989-8-5"). Nothing else is a
// birthday: not eight bare digits ("19890815" reads both ways), not an AD year
// before ROC year 1, not an impossible day.

#include <QDate>
#include <QString>
#include <optional>

namespace RocDate {

inline constexpr int kShortestDigits = 5;
inline constexpr int kLongestDigits = 7;

// ROC digits as a date; a null date when they are none. Blanks around are ignored.
QDate fromRoc(const QString &digits);
// The AD form as a date; a null date when it is none. Blanks around are ignored.
QDate fromAd(const QString &text);
// A stored birthday in either form.
QDate birthday(const QString &stored);

// A typed birthday that is in neither form, refused naming the box (caption)
// and the forms to type ("1990/01", an AD date cut short, was stored as typed
// and read as no birthday); empty for a birthday or an empty box.
QString typedRefusal(const QString &caption, const QString &typed);

// The ROC year of a stored birthday: the year of one that reads as a date;
// else, for six or seven characters, the year digits alone (the first two or
// three, dots dropped), so "750000", "750230" and "75.101" give 75. None
// when neither gives a year of 1 or more.
std::optional<int> rocYear(const QString &stored);

// A date as ROC digits, at least six ("780815", "040102", "1001122").
QString rocText(const QDate &d);
// A date in the AD form the IC-card read stores: "yyyy/MM/dd".
QString adText(const QDate &d);

}  // namespace RocDate
