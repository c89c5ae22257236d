#pragma once
// The staff accounts of 員工權限 as the rights window lists, adds, changes and
// deletes them. An account is addressed by its row id (two staff may share a
// name); a login name (ID) belongs to one account only; the password is
// stored as a hash (StaffPassword) and never read back; and the shop always
// keeps at least one account holding right U21, the right to this editor.
// An account with a login name has a password: a new one is refused without
// it, and a change that leaves the box empty keeps the stored one only when
// there is one (an old account without one gets it at its next login). A
// password typed is refused when StaffLogin::passwordRefusal refuses it
// (blanks alone, fewer than 8 characters).

#include "db/PostingResult.h"
#include "staff/StaffRights.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace StaffAccounts {

// The editor's boxes and ticks: Txt(0) 班次, Txt(1) 姓名, Txt(2) 帳號 (ID),
// Txt(3) 密碼, and the 46 ticks (ticks[n] for right n).
struct StaffForm {
    QString shift;
    QString name;
    QString id;
    QString password;  // as typed; empty on a change keeps the stored one
    std::array<bool, StaffRights::kEdited + 1> ticks{};
};

struct Entry {
    qint64 rowId = -1;
    QString name;
};

// Refusals callers tell apart.
enum Refusal { NoName = 1, NotPicked, IdTaken, LastEditor, Gone, NoPassword, TextRefused, WeakPassword };

// Every account by 姓名 (then row id); nullopt when the query failed.
std::optional<QList<Entry>> list(QString *error = nullptr);
// An account's boxes and ticks (the password box empty); nullopt when the row
// is gone or the query failed (error tells which: empty when gone).
std::optional<StaffForm> load(qint64 rowId, QString *error = nullptr);

// A new account: U1..U46 from the ticks, U47..U50 0; rowId receives its row id.
PostingResult add(const StaffForm &form, qint64 *rowId = nullptr);
// The picked account: its texts and U1..U46; U47..U50 stay.
PostingResult update(qint64 rowId, const StaffForm &form);
PostingResult remove(qint64 rowId);

// The statement update and remove run first, with the key "U21": one change
// of the editors at a time, on every station.
QString editorsLock();

}  // namespace StaffAccounts
