/*
 * Holds codes in scan order in one list that add() fills and clear() or answer() empties. offer()
 * builds its question from the list and changes nothing, so the caller must hand the user's reply
 * to answer() to get the codes out. Log lines go back through a SessionAnswer.
 */
#include "counter/WaitingScans.h"

#include "core/Msg.h"

#include <utility>

namespace {
const QString kSeparator = QStringLiteral("、");

QString roadText(WaitingScans::Road road, const QString &memberName, const QString &card)
{
    switch (road) {
    case WaitingScans::Road::Rent: {
        // A blank name leaves the card alone in the brackets, without the wide space that parts
        // the two.
        const QString who = memberName.trimmed().isEmpty() ? card : memberName.trimmed() + QStringLiteral("　") + card;
        return QStringLiteral("租給〔%1〕").arg(who);
    }
    case WaitingScans::Road::Return: return QStringLiteral("作〔還書〕");
    case WaitingScans::Road::BoxReturn: return QStringLiteral("作〔書箱還書〕");
    case WaitingScans::Road::TakeBack: return QStringLiteral("作〔臨時退書〕");
    }
    return {};
}
}  // namespace

void WaitingScans::add(const QString &code)
{
    const QString c = code.trimmed();
    if (!c.isEmpty())
        m_codes << c;
}

QString WaitingScans::label() const
{
    if (m_codes.isEmpty())
        return {};
    // The count covers the hidden codes too: A, B and C give 待刷3本：A、B….
    QString shown = m_codes.mid(0, 2).join(kSeparator);
    if (m_codes.size() > 2)
        shown += QStringLiteral("…");
    return QStringLiteral("待刷%1本：%2").arg(m_codes.size()).arg(shown);
}

QString WaitingScans::tip() const
{
    if (m_codes.isEmpty())
        return {};
    return QStringLiteral("結帳後刷入,待下一位客戶確認後才刷入(Shift+Esc 或按一下清除)：\n")
         + m_codes.join(QLatin1Char('\n'));
}

SessionAnswer WaitingScans::clear()
{
    SessionAnswer out;
    if (m_codes.isEmpty())
        return out;
    out.note({QStringLiteral("待刷清除：") + m_codes.join(kSeparator)});
    m_codes.clear();
    return out;
}

SessionAnswer WaitingScans::offer(Road road, const QString &memberName, const QString &card) const
{
    SessionAnswer out;
    if (m_codes.isEmpty())
        return out;
    // Codes and road text are filled in by one arg() call, so a "%3" inside a code is not taken
    // for a placeholder.
    out.question = {QStringLiteral("結帳後刷入的 %1 本書正在等待：\n%2\n\n要%3嗎?\n〔否〕清除待刷,不刷入.")
                        .arg(m_codes.size())
                        .arg(m_codes.join(QLatin1Char('\n')), roadText(road, memberName, card)),
                    Msg::Question, kTitle};
    out.buttons = Msg::YesNo;
    return out;
}

QStringList WaitingScans::answer(bool yes, SessionAnswer *log)
{
    // The list is emptied before the reply is looked at, so a second call finds nothing and cannot
    // hand out the same codes twice.
    QStringList codes = std::exchange(m_codes, {});
    if (codes.isEmpty())
        return {};
    if (log)
        log->note({(yes ? QStringLiteral("待刷刷入：") : QStringLiteral("待刷清除：")) + codes.join(kSeparator)});
    return yes ? codes : QStringList{};
}
