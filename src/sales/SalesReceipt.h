#pragma once
// The sales receipt's lines: date and time, shop, staff, the member's card
// when there is one, one line per shopping-list line and the total. It
// carries no receipt serial. Fields are padded or cut by characters, not bytes.

#include "sales/SalesLine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace SalesReceipt {

struct Shop {
    QString name, tel, addr, staff;
};

inline const QString kEmptyList = QStringLiteral("購物清單列表為 0 件,無法〔列印收據〕!!");

// text left-aligned in width characters: padded with blanks or cut.
QString field(const QString &text, int width);
// "01." + name (trimmed) in 20 + " " + unit price in 3 + "x" + quantity in 2 + "=" + amount in 4.
QString itemLine(int number, const SalesLine &line);
QStringList lines(const QDateTime &at, const Shop &shop, const QString &card, const QList<SalesLine> &lines,
                  qint64 total);

}  // namespace SalesReceipt
