#pragma once
// The goods catalogue: categories (商品類別) and, per category, the items
// (商品項目) with their unit price and stock. The tables carry no key of their
// own, so every list comes in row-id order and a picked row is changed or
// deleted by its row id: a row added or removed at another station meanwhile
// never shifts the change onto another row, and a row gone meanwhile is
// refused. Renaming or deleting a category leaves its items as they are
// (they keep the category's name as text).

#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <optional>

namespace GoodsCatalogue {

struct Category {
    qint64 rowId = -1;
    QString name;
};

struct Item {
    qint64 rowId = -1;
    QString category, name;
    std::optional<qint64> price, stock;  // null shows empty
};

struct Categories {
    PostingResult result;
    QList<Category> rows;
};
struct Items {
    PostingResult result;
    QList<Item> rows;
};

// Every category, in row-id order.
Categories categories();
// The items whose 類別 is category, in row-id order.
Items items(const QString &category);
// One item by its row id; nullopt when it is gone (or the read failed: result).
struct ItemRead {
    PostingResult result;
    std::optional<Item> item;
};
ItemRead item(qint64 rowId);

// The item panel's boxes as typed: 類別 (the category picked), 項目, 單價, 庫存.
struct ItemForm {
    QString category, name, price, stock;
};

inline const QString kNoCategory = QStringLiteral("請先設定商品類別.");
inline const QString kNoCategoryName = QStringLiteral("商品類別名稱不可空白");
inline const QString kNoItemName = QStringLiteral("商品項目名稱不可空白");

// An empty name is refused; so is a price or stock that is no whole number
// (the refusal names the box: "單價", "庫存量"). An empty price or stock box
// stores nothing there (null on a new item, the stored value on a change).
PostingResult addCategory(const QString &name, qint64 *rowId = nullptr);
PostingResult renameCategory(qint64 rowId, const QString &name);
PostingResult removeCategory(qint64 rowId);
PostingResult addItem(const ItemForm &form, qint64 *rowId = nullptr);
// A change carries the item as the panel showed it: the stock moves with
// every sale at the counter, so a stock box left as shown writes nothing to
// the stock, and a stock typed over the one shown lands only while the item
// still holds that stock (StockChanged otherwise, naming the item, nothing
// written).
enum Refusal { StockChanged = 1 };
PostingResult changeItem(qint64 rowId, const ItemForm &form, const Item &shown);
PostingResult removeItem(qint64 rowId);

}  // namespace GoodsCatalogue
