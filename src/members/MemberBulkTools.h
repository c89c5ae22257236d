#pragma once
// The member editor's tools beside the single member: a setting written into
// every member at once, 年禁 by a birthday condition, the two birthday
// rewrites, the points total, the state of the selected member and the
// expiry of its limited pure-fee plan. The window asks the questions and
// shows the messages; these functions do the work and say how it went.

#include "db/ShopDb.h"
#include "members/MemberRecords.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class BackgroundJob;

namespace MemberBulkTools {

// One setting for every member: the question (with its title), one statement
// without condition, whether the list is read again, the done message.
struct AllMembersSetting {
    QString question;
    QString title;
    QString column;
    QVariant value;
    bool reload = false;
    QString done;
};

AllMembersSetting repeatPrompt(bool yes);   // 全要提 / 全不提 of 重複提示
AllMembersSetting depositPrompt(bool yes);  // 全要提 / 全不提 of 押金提示
// 全體設定租權: the renting right of list position 0..2 with its entry text;
// nullopt for any other position.
std::optional<AllMembersSetting> rentRight(int position, const QString &entryText);
// 全體設定書數: which 1 (限本 from limitBox) or 2 (新限本 from newLimitBox),
// as answered; nullopt for any other answer (Cancel and empty count as 0).
QString bookLimitPrompt();
std::optional<AllMembersSetting> bookLimit(const std::optional<QString> &answer, const QString &limitBox,
                                           const QString &newLimitBox);
AllMembersSetting allNormal();  // 全體不停租

// Run as a job (the window's progress and 停止), each of the writes below
// over the member file commits only once the job agreed to finish: a stop
// leaves every member as it was and answers BackgroundJob::kStopped.
SqlResult apply(const AllMembersSetting &setting, BackgroundJob *job = nullptr);

// 18禁 by birthday: the refusal of the typed birthday ("" when it serves),
// the question, and the setting of 年禁 (1 or 0) for every member whose
// birthday compares with the typed one by op (> < = <>), as dates.
QString adultConditionRefusal(const QString &typedBirthday);
QString adultConditionQuestion(const QString &op, const QString &typedBirthday);
SqlResult setAdultByBirthday(const QString &op, const QString &typedBirthday, bool unlocked,
                             BackgroundJob *job = nullptr);

// The two rewrites of every member's 生日 (格式化 with the symbol to remove;
// 西轉民), in one transaction: all rows or none. rowsAffected counts the
// birthdays that changed.
SqlResult formatAllBirthdays(const QString &symbol, const QDate &today, BackgroundJob *job = nullptr);
SqlResult convertAllBirthdays(const QDate &today, BackgroundJob *job = nullptr);

// 全部點數加總: the sum of 點數 over every 點數會員 row (0 without rows);
// nullopt when it could not be read.
std::optional<qint64> pointsTotal(QString *error = nullptr);

// 普通 / 停租 of one member; Done also when the card is no longer on file.
PostingResult setMemberState(const QString &card, const QString &state);

// 儲存 of the plan's 期限: written into the card's first limited pure-fee
// plan (方案 0, 模式 0). Refused with the editor's message when there is no
// such plan or the text is no date; Done carries "有效期限已異動成功!!".
// The term lands only while the plan still holds the one the editor showed
// (shownExpiry; a renewal at another station meanwhile is refused with
// PlanChanged, naming the member, and nothing is written).
enum PlanRefusal { PlanChanged = 1 };
// That plan's 期限 as stored, "yyyy-MM-dd" (empty with no plan or no date).
QString planExpiry(const QString &card);
PostingResult savePlanExpiry(const QString &card, const QString &expiryText, const QString &shownExpiry);

}  // namespace MemberBulkTools
