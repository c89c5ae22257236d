/*
 * Keeps one booth's order as two lists: new lines held in memory and the stored lines of the
 * session. load() must run first, as it sets the serial, session start and categories the other
 * steps rely on. scanIn() turns an entry into a quantity or a new line, scanOut() takes new lines
 * off again, and confirm() moves them to the stored list once the write succeeds.
 */
#include "booths/BoothFoodOrder.h"

#include "core/Money.h"
#include "db/QueryFacade.h"

// Entries are matched exactly later on, so "餐, 飲" gives "餐" and " 飲", and the second matches only
// a category that begins with that space.
QStringList BoothFoodOrder::mealTypes(const QString &setting)
{
    return setting.split(QLatin1Char(','));
}

QString BoothFoodOrder::totalText(qint64 total)
{
    return QStringLiteral("合計:") + QString::number(total) + QStringLiteral("元");
}

void BoothFoodOrder::load(qint64 serial, const QString &mealSetting)
{
    m_serial = serial;
    m_nextQty = 1;
    m_mealTypes = mealTypes(mealSetting);
    m_new.clear();
    // The start read here ties the order to the running session, so it must be set before the
    // stored lines are listed. A booth that cannot be read leaves it at the default of BoothShown.
    m_start = UserCHSMod::ReadBooth(serial).value_or(UserCHSMod::BoothShown{}).start;
    m_stored = UserCHSMod::ListFoodOrder(serial, m_start);
}

QString BoothFoodOrder::scanIn(const QString &text)
{
    // Length alone decides: "999" and "-99" are quantities, while "1000" is looked up as a code.
    if (text.size() >= 4) {
        const QString message = addItem(text);
        m_nextQty = 1;  // found or not, the quantity is used up
        return message;
    }
    const std::optional<Money> quantity = Money::parse(text);
    if (!quantity)
        return QStringLiteral("輸入錯誤,請重新輸入!");
    m_nextQty = quantity->roundedToWhole();
    return QStringLiteral("數量:") + quantity->text();
}

QString BoothFoodOrder::addItem(const QString &code)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 定價, 類別 FROM 店內書籍 WHERE 國際書碼 = ? ORDER BY rid"), {code});
    QString notAMeal;  // the code's item whose category is no meal category
    // Several records may share a code. The first one in a meal category is sold; the first that
    // is not is kept only for the message.
    for (; !rs.isEOF(); rs.MoveNext()) {
        if (!m_mealTypes.contains(rs.text(QStringLiteral("類別")))) {
            if (notAMeal.isEmpty())
                notAMeal = QStringLiteral("〔%1〕的類別〔%2〕").arg(rs.text(QStringLiteral("書名")), rs.text(QStringLiteral("類別")));
            continue;
        }
        UserCHSMod::FoodLine line;
        line.code = rs.text(QStringLiteral("國際書碼"));
        line.name = rs.text(QStringLiteral("書名"));
        line.quantity = m_nextQty;
        line.price = rs.money(QStringLiteral("定價"));  // an empty price sells at 0
        // Multiplied before dividing so no hundredths are lost: 12.50 x 4 is 1250 * 4 = 5000,
        // which gives 50.
        line.amount = Money::divide(line.price.hundredths() * line.quantity, 100);
        m_new << line;
        return line.name + QLatin1Char(' ') + QString::number(line.quantity) + QLatin1Char('x') + line.price.text()
            + QStringLiteral(" = ") + QString::number(line.amount) + QStringLiteral("元");
    }
    // The code is in the catalogue, but not as a meal: said as such (it read
    // "無此條碼" when the shop had set no meal category at all).
    if (!notAMeal.isEmpty()) {
        const QStringList set = mealCategoriesSet();
        return code + notAMeal +
               (set.isEmpty() ? QStringLiteral("不能點餐:品餐類別未設定;請在〔參數設定〕的〔書庫品餐使用類別〕填入可點餐的類別(以逗號分開).")
                              : QStringLiteral("不是品餐類別(%1),不能點餐;可在〔參數設定〕的〔書庫品餐使用類別〕加入.")
                                    .arg(set.join(QLatin1Char(','))));
    }
    return QStringLiteral("無此條碼:") + code + QStringLiteral(",請重新輸入!");
}

QStringList BoothFoodOrder::mealCategoriesSet() const
{
    QStringList set;
    for (const QString &t : m_mealTypes)
        if (!t.trimmed().isEmpty())
            set << t;
    return set;
}

QString BoothFoodOrder::scanOut(const QString &text)
{
    if (m_new.isEmpty())
        return {};
    // Searched from the end, so with the new lines A, B, A a scan of A takes off the third and
    // reports number 3.
    for (qsizetype i = m_new.size() - 1; i >= 0; --i) {
        if (m_new.at(i).code != text)
            continue;
        const QString message = QStringLiteral("刷退 #編號:") + QString::number(i + 1) + QStringLiteral("  商品:")
            + m_new.at(i).name + QLatin1Char(' ');
        m_new.removeAt(i);
        return message;
    }
    return QStringLiteral("無此條碼:") + text + QStringLiteral(",請重新輸入!");
}

QString BoothFoodOrder::nothingNewMessage()
{
    return QStringLiteral("沒有點餐,無法執行{確定點餐};請先刷入商品!");
}

QString BoothFoodOrder::nothingStoredMessage()
{
    return QStringLiteral("沒有點餐,無法執行{刪除點餐記錄};請先刷入商品!");
}

PostingResult BoothFoodOrder::confirm()
{
    if (m_new.isEmpty())
        return PostingResult::refusal(nothingNewMessage(), NothingNew);
    const PostingResult r = UserCHSMod::AddFoodOrderItem(m_serial, m_start, m_new);
    if (r) {
        // Both lists change only after a successful write; otherwise the new lines stay and can be
        // confirmed again.
        m_stored << m_new;
        m_new.clear();
    }
    return r;
}

PostingResult BoothFoodOrder::clearStored()
{
    if (m_stored.isEmpty())
        return PostingResult::refusal(nothingStoredMessage(), NothingStored);
    const PostingResult r = UserCHSMod::ClearFoodOrder(m_serial, m_start);
    if (r)
        m_stored.clear();
    return r;
}

QString BoothFoodOrder::storedCountText() const
{
    if (m_stored.isEmpty())
        return {};
    // Counts lines, not pieces: one line with quantity 3 is one item.
    return QStringLiteral("已點餐:") + QString::number(m_stored.size()) + QStringLiteral("項");
}

qint64 BoothFoodOrder::total(const QList<UserCHSMod::FoodLine> &lines)
{
    qint64 sum = 0;
    for (const UserCHSMod::FoodLine &line : lines)
        sum += line.amount;
    return sum;
}
