#pragma once
// A line of the sales window's shopping list and the line being prepared in
// its entry boxes. Amounts are whole 元 (points for a sale paid in points).

#include <QString>
#include <QtGlobal>

struct SalesLine {
    qint64 id = 0;  // the line's own number in the session, steady across deletes
    QString category, name;  // 類別; 項目 with any drink tags
    qint64 unitPrice = 0, quantity = 1, amount = 0;
    QString bookCode;  // 書碼: a book line's 國際書碼; empty for goods
    qint64 percent = 100, listPrice = 0, discount = 0, cost = 0;  // 折數, 原價, 折扣, 進價
    qint64 itemRowId = -1;  // the goods item whose 庫存 the sale lowers; -1 for a book
    bool ticked = false;
};
