#pragma once
// The few text pieces every section of the detailed shift report builds its
// lines from; shared by the two halves' section tables.

#include "core/Money.h"

#include <QString>
#include <QStringList>

namespace ShiftReport::text {

inline const QString kSpace = QStringLiteral("　");  // U+3000, the report's blank
inline QString num(int n) { return QString::number(n); }
inline QString t(Money m) { return m.text(); }
inline QStringList one(const QString &line) { return {line}; }

}  // namespace ShiftReport::text
