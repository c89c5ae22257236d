/*
 * Builds and runs the queries behind the rented-out lists and shapes their rows for display.
 * lines() joins 外租內閱歷史 and 外租內閱 with UNION ALL, using the same filter and values for each half,
 * and reads the result through RentalLine. runs() then numbers neighbouring lines of one card, and
 * Row::cells lays them out to match headers() and widths(). The order of the query result matters,
 * since runs() compares each line only with the one before it.
 */
#include "counter/RentedOutTracking.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "counter/RentalLine.h"
#include "db/QueryFacade.h"

namespace RentedOutTracking {

namespace {
const QString kOut = QStringLiteral("已租");

// The order is fixed: the ORDER BY clauses in lines() count positions, with 卡號 as 1 and 限還日期 as 9.
// Putting a column in between would change the sorting without an error.
QString columnsOf(const QString &t)
{
    return QStringLiteral("%1.卡號, %1.會員類別, %1.動作, %1.書名, %1.集數, %1.書籍類別, %1.排放櫃位, %1.日期, %1.限還日期, "
                          "%1.國際書碼, 客戶資料.姓名")
        .arg(t);
}

// The filter of kinds 0 to 7 on one rental table (alias t), with its values.
bool filterOf(int kind, const QDate &today, QString *where, QVariantList *params)
{
    *where = QStringLiteral("t.租況 = ?");
    *params = {kOut};
    switch (kind) {
    case All: break;
    case NewBooks:
        *where += QStringLiteral(" AND t.新書 = ?");
        *params << 1;
        break;
    // Strictly before today, so a line due today is not overdue yet.
    case Overdue:
        *where += QStringLiteral(" AND t.限還日期 < ?");
        *params << Clock::dateText(today);
        break;
    // The parentheses matter: AND binds tighter than OR, so without them lines with 動作 內閱 would
    // match whatever their 租況.
    case InShop:
        *where += QStringLiteral(" AND (t.會員類別 = ? OR t.動作 = ?)");
        *params << QStringLiteral("內閱") << QStringLiteral("內閱");
        break;
    // SQL's <> is not true for NULL, so a line without a 會員類別 is left out here, as in MembersOut
    // and DueOn.
    case MembersInShop:
        *where += QStringLiteral(" AND t.會員類別 <> ? AND t.動作 = ?");
        *params << QStringLiteral("內閱") << QStringLiteral("內閱");
        break;
    case MembersOut:
        *where += QStringLiteral(" AND t.會員類別 <> ? AND t.動作 = ?");
        *params << QStringLiteral("內閱") << QStringLiteral("外租");
        break;
    default: return false;
    }
    return true;
}

QString half(const QString &table, const QString &extraColumns, const QString &where)
{
    // The LEFT JOIN keeps lines whose card has no 客戶資料 row; their 姓名 is NULL.
    return QStringLiteral("SELECT ") + columnsOf(QStringLiteral("t")) + extraColumns + QStringLiteral(" FROM ") + table
        + QStringLiteral(" t LEFT JOIN 客戶資料 ON t.卡號 = 客戶資料.卡號 WHERE ") + where;
}
}  // namespace

bool isKind(int index)
{
    return index == All || index == NewBooks || index == Overdue || index == InShop || index == MembersInShop
        || index == MembersOut || index == DueOn;
}

std::optional<QList<Line>> lines(int kind, const QDate &today, const QDate &day, QString *error)
{
    QString sql;
    QVariantList params;
    // The counting subqueries depend only on the card: with 1 line out in the history and 2 in the
    // current table, each of the card's rows carries 3, and two identical rows merge into one
    // showing 6. The outer filter does not test 租況, so lines in other states are listed too.
    if (kind == DueOn) {
        // Each line with the card's lines still out in both tables; identical
        // lines fall into one row whose count adds up.
        const QString counts = QStringLiteral(
            ", t.租況, (SELECT COUNT(*) FROM 外租內閱歷史 x WHERE x.卡號 = t.卡號 AND x.租況 = ?) AS c1"
            ", (SELECT COUNT(*) FROM 外租內閱 y WHERE y.卡號 = t.卡號 AND y.租況 = ?) AS c2");
        const QString where = QStringLiteral("t.限還日期 = ? AND t.會員類別 <> ? AND t.動作 = ?");
        const QString keys = QStringLiteral("卡號, 會員類別, 動作, 書名, 集數, 書籍類別, 排放櫃位, 日期, 限還日期, 國際書碼, 姓名, 租況");
        sql = QStringLiteral("SELECT ") + keys + QStringLiteral(", SUM(c1 + c2) AS 租數 FROM (")
            + half(QStringLiteral("外租內閱歷史"), counts, where) + QStringLiteral(" UNION ALL ")
            + half(QStringLiteral("外租內閱"), counts, where) + QStringLiteral(") u GROUP BY ") + keys
            + QStringLiteral(" ORDER BY 1, 9");  // 卡號, 限還日期
        // The values follow the placeholders in the SQL text: the two subqueries stand in the
        // select list, so their 租況 values come before those of the WHERE. The list is bound twice,
        // once per half.
        const QVariantList one{kOut, kOut, Clock::dateText(day), QStringLiteral("內閱"), QStringLiteral("外租")};
        params = one + one;
    } else {
        QString where;
        QVariantList one;
        // A number that is no kind, such as 1 or 5, gives an empty list, not the nullopt that
        // signals a failed query.
        if (!filterOf(kind, today, &where, &one))
            return QList<Line>();
        sql = half(QStringLiteral("外租內閱歷史"), {}, where) + QStringLiteral(" UNION ALL ")
            + half(QStringLiteral("外租內閱"), {}, where) + QStringLiteral(" ORDER BY 9, 1");  // 限還日期, 卡號
        params = one + one;
    }
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Line> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const RentalLine r = RentalLine::read(rs);
        Line l;
        l.card = r.card;
        l.memberClass = r.memberClass;
        l.action = r.action;
        l.title = r.title;
        // A NULL volume shows as blank; r.volume alone could not tell it from a stored 0.
        l.volume = rs.isNull(QStringLiteral("集數")) ? QString() : r.volume.text();
        l.category = r.category;
        l.shelf = r.shelf;
        // The days as stored: the list shows what the line holds.
        l.rentedOn = rs.text(QStringLiteral("日期"));
        l.due = rs.text(QStringLiteral("限還日期"));
        l.code = r.code;
        l.name = rs.text(QStringLiteral("姓名"));
        if (kind == DueOn) {
            l.state = r.state;
            l.outCount = QString::number(rs.integer(QStringLiteral("租數")));
        }
        out << l;
    }
    return out;
}

QList<Row> runs(const QList<Line> &lines)
{
    QList<Row> rows;
    QString runCard;
    int place = 0;
    for (int i = 0; i < lines.size(); ++i) {
        Row row;
        row.line = lines.at(i);
        // A run ends whenever the card changes, even if that card returns later: cards A, A, B, A
        // get the places 1, 2, 1, 1.
        if (i == 0 || row.line.card != runCard) {
            runCard = row.line.card;
            place = 1;
        } else {
            ++place;
        }
        row.place = place;
        row.firstOfRun = place == 1;
        rows << row;
    }
    return rows;
}

QStringList Row::cells(bool dueOn) const
{
    const Line &l = line;
    // The running number is not included, so cell 0 belongs to header 1, 卡號. A change of order
    // here has to be made in headers() and widths() as well.
    QStringList c{firstOfRun ? l.card : QString(), firstOfRun ? l.name : QString(),
                  firstOfRun ? l.memberClass : QString(), l.action, l.title, l.volume, l.category, l.shelf,
                  l.rentedOn, l.due, QString::number(place), l.code};
    if (dueOn)
        c << l.state << l.outCount;
    return c;
}

QStringList headers(bool dueOn)
{
    QStringList h{QStringLiteral("編號"),   QStringLiteral("卡號"),     QStringLiteral("姓名"),     QStringLiteral("類別"),
                  QStringLiteral("動作"),   QStringLiteral("中文書名"), QStringLiteral("集數"),     QStringLiteral("書籍類別"),
                  QStringLiteral("櫃位"),   QStringLiteral("租書日期"), QStringLiteral("限還日期"), QStringLiteral("本數"),
                  QStringLiteral("國際書碼")};
    if (dueOn)
        h << QStringLiteral("租況") << QStringLiteral("租數");
    return h;
}

QList<int> widths(bool dueOn)
{
    // The width 0 belongs to 國際書碼: the column takes no room, though its cells still carry the
    // code.
    QList<int> w{700, 1200, 1000, 700, 700, 2500, 700, 1200, 700, 1200, 1200, 700, 0};
    if (dueOn)
        w << 700 << 700;
    return w;
}

// Returns the topmost match in any column. Fed with Row::cells, a search for a card stops at the
// first line of a run, because later lines have that cell empty; an empty text matches the first
// empty cell.
int findRow(const QList<QStringList> &rowCells, const QString &text)
{
    for (int r = 0; r < rowCells.size(); ++r)
        for (const QString &cell : rowCells.at(r))
            if (cell.compare(text, Qt::CaseInsensitive) == 0)
                return r;
    return -1;
}

QString notFoundMessage(const QString &field, const QString &text)
{
    return QStringLiteral("未找到指定[") + field + QStringLiteral("]:") + text + QStringLiteral(",請輸入完整內容後再嘗試!!");
}

QString emptyListMessage()
{
    return QStringLiteral("列表記錄為 0 , 系統無法找尋指定卡號.");
}

}  // namespace RentedOutTracking
