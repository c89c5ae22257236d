#pragma once
// A batch of books being stocked in (進書) or returned to suppliers (退書):
// the window-free engine of Frm_books_in and Frm_book_out, built like the
// counter's session. The engine owns the station's staged lines and their
// totals and answers every call with a PostingResult; the window forwards
// the scan box, the discount box and its buttons and shows what it is told.
//
// Each station stages into its own table (進書暫存 / 退書暫存 + the station
// suffix), so an open, a clear or a save at one station never touches the
// batch of another. A save is one transaction: each book's earlier record is
// replaced by the new one, and a return lowers the book's stock and stamps
// its remark in the same transaction. A stock-in leaves 店內書籍 unchanged,
// its stock 庫存 included.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace StockPricing {

// The unit price of a staged book: the whole part of |discount% × base|,
// computed exactly. The discount is in hundredths of a percent (75 % is
// 7500, 72.5 % is 7250), so 199 at 75 % is 149, 29 % of 100 is 29 and 70 %
// of 90 is 63. Nothing when the price is beyond a whole number's range.
std::optional<qint64> unitPrice(Money base, qint64 discountHundredths);

}  // namespace StockPricing

class StockBatch {
public:
    enum class Kind { StockIn, Return };
    enum Refusal { NotInCatalogue = 1, NoStockIn, NoCopiesIn, NegativeDiscount, OutOfRange, Empty };

    struct Line {
        qint64 rowId = -1;
        QString supplier;   // 書商代碼
        QString code;       // 國際書碼
        QString shopCode;   // 店內書碼
        QString title;      // 書名
        Money volume;       // 集數
        Money base;         // 定價: the price the unit price was taken from
        qint64 copies = 0;  // 數量
        Money discount;     // 折數, in percent (hundredths kept)
        qint64 unitPrice = 0;  // 單價
        qint64 total = 0;      // 合計
        QString remark;     // 備註
    };

    // A book of the stock-in's pick list (店內書籍 of a category and period).
    struct PickBook {
        qint64 rowId = -1;
        QDate created;    // 建檔日期
        QString category; // 類別
        QString title;    // 書名
        Money volume;     // 集數
        Money listPrice;  // 定價
        qint64 purchasePrice = 0;  // 進價金額
        QString code;     // 國際書碼
    };

    StockBatch(Kind kind, QString stationSuffix);

    Kind kind() const { return m_kind; }
    QString stagingTable() const;
    QString recordTable() const;

    // The staged lines (newest first) and their totals, as last read.
    QList<Line> Lines;
    qint64 Copies = 0;
    qint64 Amount = 0;

    // The window opens: this station's earlier batch is dropped.
    PostingResult open();
    // Stages one copy of a scanned code: a first scan prices the book at the
    // discount typed (its leading number; letters read 0) of the list price
    // 定價, or of the purchase price 進價金額 when byPurchasePrice (stock-in),
    // or of the stock-in's unit price (return); a further scan adds a copy at
    // the first scan's price. A refusal stages nothing.
    PostingResult scan(const QString &code, const QString &discountText, bool byPurchasePrice = false);
    // Drops this station's batch without writing a record.
    PostingResult clear();
    // Writes the batch into the records (and, for a return, the books' stock
    // and remarks) in one transaction, then empties the batch. The message
    // counts books, not copies. A failure keeps the batch as it was.
    PostingResult save(const QString &staff);
    // Reads the staged lines and totals afresh.
    PostingResult reload();

    // The stock-in's pick list: the books of a category created from first
    // to last (both included), and the categories to choose from.
    static std::optional<QList<PickBook>> categoryBooks(const QString &category, const QDate &first,
                                                         const QDate &last, QString *error = nullptr);
    static QStringList categories();

    // The labels above the list: "進書數量：7", "進書總計金額：1043".
    QString copiesLabel() const;
    QString amountLabel() const;

private:
    Kind m_kind;
    QString m_suffix;
    QString word() const;  // 進書 or 退書
};
