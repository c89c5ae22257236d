#pragma once
// The staff login: the typed ID and password against 員工權限 first, then the
// two built-in accounts, each of which the station can switch off. A built-in
// account whose password is still the default every shop starts with opens
// nothing until the login has replaced it (asked through InputBox and Msg).

#include "io/StationSettings.h"

#include <QString>
#include <functional>

namespace StaffLogin {

inline const QString kDemoId = QStringLiteral("TRUVO");
inline const QString kDeveloperId = QStringLiteral("ZELMO");

// Every password, a staff account's and a built-in login's alike: at least
// this many characters, and not blanks alone.
constexpr int kMinPasswordLength = 8;

// Why a password cannot be kept (what names it: "密碼" or "新密碼"): blanks
// alone (any kind: spaces, tabs, the full-width blank) or fewer than
// kMinPasswordLength characters; empty when it may be kept.
QString passwordRefusal(const QString &password, const QString &what = QStringLiteral("密碼"));

// Why a login let nobody in.
enum class Refusal {
    None,
    WrongPair,           // no account has this ID and password
    DefaultPasswordKept, // a built-in default or an empty staff password, not replaced (the operator was told why)
    NotRead              // the staff accounts could not be read (a cut, a server away): nothing was checked
};

// Fills StaffSession from the first 員工權限 row with this ID whose password
// matches (any non-zero right is granted, a null one is not); when no row
// matches, from a built-in account (U1 not granted, U2..U50 granted). False
// when nothing matches; StaffSession is then left as it was. A row still
// holding its password as typed gets it replaced by the hash. A built-in
// account whose stored password is its default (StationSettings) asks for a
// new one first (askNewPassword) and stores its hash in station.ini. An
// account (either kind) whose password opens it but would be refused today
// (passwordRefusal: set before the rule, or typed into station.ini) is asked
// for a new one the same way before it opens. When 員工權限 could not be
// read (why NotRead), *failure holds the reason, the server's or the
// network's; a built-in account still opens then.
// offScreen runs what reads and writes 員工權限 (the window's: off the
// screen's thread, on the station link's worker); empty runs it in place. The
// questions and StaffSession stay on the caller's thread.
using OffScreen = std::function<void(const std::function<void()> &work)>;
bool login(const QString &id, const QString &password, const BuiltInAccounts &builtIn, Refusal *why = nullptr,
           QString *failure = nullptr, const OffScreen &offScreen = {});

// Whether a built-in account's stored password (hash or text) is the default.
bool isDefaultPassword(const QString &stored, const QString &defaultPassword);
// Whether it is either built-in account's published default.
bool isPublishedDefault(const QString &stored);

// Asks twice for a password to replace a default, an empty or a refused one:
// one passwordRefusal keeps, neither published default, letters
// upper-cased as the login's password box types them. A refusal says why and
// asks again, three times at most; empty when the operator gave up.
enum class Replacing { Default, Empty, Weak };
QString askNewPassword(Replacing replacing = Replacing::Default);

// Writes the password of an account as a hash; the staff editor calls it.
bool setPassword(qint64 rowId, const QString &password);

}  // namespace StaffLogin
