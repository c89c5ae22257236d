#pragma once
// The card every walk-in in-shop reader (內閱 without a member record) is
// served and recorded under: the counter's F2 reading, its returns and
// status window, the reports that pick these readers out.

#include <QString>

inline const QString kWalkInCard = QStringLiteral("NOVIPCARD");
