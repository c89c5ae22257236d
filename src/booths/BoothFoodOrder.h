#pragma once
// A booth's food and goods order (Frm_chs_shop) without a screen: the new
// lines scanned in and out, the quantity for the next item, the stored order
// of the booth and the totals of both. Items are 店內書籍 records whose 類別
// is one of the shop's meal categories, sold at their 定價; the stock is not
// looked at (checkout lowers it). Lines are never merged, and a quantity of 0
// or below is taken as typed: a negative line is how a stored item is taken
// back, since a stored line cannot be deleted on its own.

#include "booths/UserCHSMod.h"
#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>

class BoothFoodOrder {
public:
    // The meal categories of the setting: split at every ",", each entry as
    // written (no trimming); an empty setting is one empty entry.
    static QStringList mealTypes(const QString &setting);
    // "合計:" + sum + "元".
    static QString totalText(qint64 total);

    // Opening on a booth: its stored order, the categories, quantity 1.
    void load(qint64 serial, const QString &mealSetting);

    // The operator's entry with 刷進 chosen: four or more characters are a
    // code, one to three a quantity. Returns the message line.
    QString scanIn(const QString &text);
    // With 刷退 chosen: removes the last new line of exactly this code.
    // Returns the message line, empty (nothing shown) when there are no new lines.
    QString scanOut(const QString &text);
    // 清空點餐: the new lines dropped, nothing stored or deleted.
    void clearNew() { m_new.clear(); }

    enum Refusal { NothingNew = 1, NothingStored };
    // 確定點餐: the new lines stored behind the booth's stored ones.
    PostingResult confirm();
    // 刪除點餐記錄: every stored line of the booth deleted (new lines stay).
    PostingResult clearStored();
    static QString nothingNewMessage();
    static QString nothingStoredMessage();

    // "已點餐:" + n + "項" for a stored order with lines; empty otherwise.
    QString storedCountText() const;

    const QList<UserCHSMod::FoodLine> &newLines() const { return m_new; }
    const QList<UserCHSMod::FoodLine> &storedLines() const { return m_stored; }
    qint64 newTotal() const { return total(m_new); }
    qint64 storedTotal() const { return total(m_stored); }
    qint64 nextQuantity() const { return m_nextQty; }
    const QStringList &categories() const { return m_mealTypes; }

private:
    static qint64 total(const QList<UserCHSMod::FoodLine> &lines);
    QString addItem(const QString &code);
    // The meal categories the shop set (none when 品餐類別 is empty).
    QStringList mealCategoriesSet() const;

    qint64 m_serial = -1;
    QString m_start;  // 開始 of the session the order is taken for
    qint64 m_nextQty = 1;
    QStringList m_mealTypes;
    QList<UserCHSMod::FoodLine> m_new, m_stored;
};
