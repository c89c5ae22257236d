#pragma once
// The card every walk-in in-shop reader (內閱 without a member record) is
// served and recorded under: the counter's F2 reading, its returns and
// status window, the reports that pick these readers out.

#include <QString>

inline const QString kWalkInCard = QStringLiteral("NOVIPCARD");

// Whether a card is the walk-in card, in whatever letter case it was typed or
// stored ("novipcard" in an old line is the walk-in card too). Every check
// asks here.
inline bool isWalkInCard(const QString &card)
{
    return card.compare(kWalkInCard, Qt::CaseInsensitive) == 0;
}

// One card's rows picked by a column, bound as one value: the walk-in card's
// in whatever case they were stored (UPPER folds ASCII letters on both
// databases), any other card's exactly, so the column's index serves it.
struct CardMatch {
    QString sql;    // "卡號 = ?" or "UPPER(卡號) = ?"
    QString value;  // what to bind
};
inline CardMatch cardMatch(const QString &column, const QString &card)
{
    if (isWalkInCard(card))
        return {QStringLiteral("UPPER(%1) = ?").arg(column), kWalkInCard};
    return {QStringLiteral("%1 = ?").arg(column), card};
}
