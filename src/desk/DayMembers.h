#pragma once
// The day member desk's reading of the members served today (租還會員記錄),
// the picked member's record and summary, and where its bring-in goes. No
// widgets: the desk window (Frm_user_viptemp) shows what these return.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace DayMembers {

// Rows for a grid: the column names and the cells as shown.
struct Rows {
    QStringList headers;
    QList<QVariantList> rows;
    QString error;  // why the query failed; empty when it ran
};

// Today's members, latest visit first: the eight columns of 租還會員記錄, then
// 刷書本數 (held books of the card), 不折扣書類 and 免費書類 of its points row.
Rows todaysMembers();
// 免類 ":" 免本 right-aligned in ten, "本"; empty without a kind or a number.
QString freeBooksText(const QVariant &kind, const QVariant &count);

// The leading whole number of a box's text; anything else counts as 0.
qint64 leadingNumber(const QString &text);

// The member record beside the key fields.
struct MemberRecord {
    bool found = false;
    QString remark, pledge, deposit;
    bool hasPassCode = false;  // only whether one is set: the code is never shown
    QString error;
};
MemberRecord memberRecord(const QString &card);
// The remark as typed, apostrophes removed, into 客戶資料.備註 of the card.
PostingResult saveRemark(const QString &card, const QString &remark);
QString remarkQuestion(const QString &name);
// What the pass code box shows.
QString passCodeShown(bool set);

// The member's figures. A count whose query failed stays 0 and its error is noted.
struct Summary {
    qint64 out = 0, returned = 0, overdue = 0, bookings = 0, rebates = 0, discounts = 0;
    Money debt;
    QString memberClass;        // empty: no member record
    bool hasPoints = false;
    Money points;
    qint64 pointsRowId = -1;    // the 點數會員 row shown (the first by row id); renewals charge it
    QString fixedRent = QStringLiteral("固定租金：");
    qint64 monthBooks = 0;
    QString monthEnd;           // "yyyy-MM-dd" or empty
    bool renewAllowed = false;  // class 點數 or 零租
    QStringList errors;
};
Summary summary(const QString &card, const QDate &today);
bool renewAllowedFor(const QString &memberClass);

// What the desk reads for the member picked in today's list: the record
// beside the key fields and, with figures asked for, the summary and then the
// member's matured rebates credited (RebateCrediting: a transaction of its
// own). Run on the station link's worker at each member picked; the desk
// shows it only while that member is still the one picked.
struct Picked {
    QString card;
    bool figures = false;
    MemberRecord record;
    Summary summary;
    QStringList rebateErrors;
    bool failed() const;
    // What the desk tells of a failed read: the reads' failures, then the crediting's.
    QString failureText() const;
};
Picked readPicked(const QString &card, bool figures, const QDate &today);

// The banner naming the front window by its code (ui/MainWindowLink); nothing for an unknown code.
std::optional<QString> banner(int activeWinCode);
// The key field chosen on the desk (0 姓名 ... 5 身份證).
QString keyFieldName(int option);
QString keyFieldCaption(int option);  // "引用:卡號"

// ---- the bring-in ------------------------------------------------------------
struct BringInTarget {
    enum Kind { Counter, Window, Nothing, Unknown } kind = Unknown;
    QString window;  // Window: the window's name
};
BringInTarget bringInTarget(int activeWinCode);
// The counter's member box for each of the desk's key fields 0..5.
int counterKeyBox(int deskField);
bool isWalkInReader(const QString &memberClass, const QString &card);
QString walkInRefusal();
QString unknownWindowMessage();

// The lines in this station's cart not yet confirmed, and whose they are.
struct CartInUse {
    qint64 lines = 0;
    QString card;
    QString error;
};
CartInUse cartInUse();
// Asked before a bring-in empties a cart that holds lines of another member.
QString replaceCartQuestion(const CartInUse &cart, const QString &newCard);
bool cartBelongsToAnother(const CartInUse &cart, const QString &newCard);

}  // namespace DayMembers
