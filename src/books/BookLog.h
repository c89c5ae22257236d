#pragma once
// The transaction history of one book or of a book category over a period
// (Frm_books_log): its rental lines of both rental tables, its sales and its
// condition records, each as a list, and six totals. Read-only.

#include "books/BookCondition.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace BookLog {

struct Period {
    QDate from, to;  // both days included
};

// The rental state filter of the category history.
enum class State { All, Returned, Rented };

inline const QString kAllCategories = QStringLiteral("全部書類");
// A book code (one book) or a category ("全部書類": every category).
struct Query {
    std::optional<QString> code{};    // one book's whole history, or of the period
    QString category = kAllCategories;  // when no code
    State state = State::All;
    std::optional<Period> period{};
};

// A running total kept whole: after each row's amount the total is taken to
// the nearest whole number, a half to the even neighbour.
class RunningTotal {
public:
    void add(Money amount);
    qint64 value() const { return m_total; }

private:
    qint64 m_total = 0;
};

struct History {
    BookCondition::TextGrid rentals, sales, conditions;
    // 合計租金, 合計扣金, 合計租點, 合計扣點, 銷售金額, 書況金額
    std::array<qint64, 6> totals{};
    // 書名, 書籍類別, 集數 of the newest rental line, when there is one.
    std::optional<std::array<QString, 3>> newest;
    QString error;  // the first query that failed
};
History read(const Query &q);

// The book scanned into the window: 國際書碼, 書名, 類別, 集數.
std::optional<std::array<QString, 4>> book(const QString &code, QString *error = nullptr);
QString notFound(const QString &code);
inline const QString kScanHint = QStringLiteral("請刷入國際書碼(或輸入完後,按Enter)");
inline const QString kEmptyCodeHint =
    QStringLiteral("提示:國際書碼可刷入條碼(或點選書籍列表),即可閱覽所指定書籍的歷史交易記錄!!");
inline const QString kEmptyCodeTitle = QStringLiteral("書籍所有歷史交易記錄");
QString categoryQuestion(const QString &category);
QString categoryDone(const QString &category);
inline const QString kCategoryTitle = QStringLiteral("統計查詢");

}  // namespace BookLog
