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
