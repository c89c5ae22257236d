#include "sales/GoodsCatalogue.h"

#include "core/ChangedElsewhere.h"
#include "core/NumberBox.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/RowIdTable.h"
#include "db/Schema.h"
#include "db/Transaction.h"

namespace GoodsCatalogue {

namespace {
const RowIdTable kCategories{QStringLiteral("商品類別"), {}};
const RowIdTable kItems{QStringLiteral("商品項目"), {}};

std::optional<qint64> wholeOrNull(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

Item itemOf(const Recordset &rs)
{
    return {rs.rowId(), rs.text(QStringLiteral("類別")), rs.text(QStringLiteral("項目")),
            wholeOrNull(rs.value(QStringLiteral("單價"))), wholeOrNull(rs.value(QStringLiteral("庫存")))};
}

// The item boxes' refusals, before anything is written.
std::optional<PostingResult> refuseItem(const ItemForm &form)
{
    if (form.category.isEmpty())
        return PostingResult::refusal(kNoCategory);
    if (form.name.trimmed().isEmpty())
        return PostingResult::refusal(kNoItemName);
    const std::pair<const QString *, QString> numbers[] = {{&form.price, QStringLiteral("單價")},
                                                           {&form.stock, QStringLiteral("庫存量")}};
    for (const auto &[text, caption] : numbers)
        if (!text->trimmed().isEmpty() && !NumberBox::holds(NumberBox::Kind::Whole, *text))
            return PostingResult::refusal(NumberBox::refusal(NumberBox::Kind::Whole, caption, *text));
    return std::nullopt;
}

QHash<QString, QString> itemTexts(const ItemForm &form)
{
    return {{QStringLiteral("類別"), form.category},
            {QStringLiteral("項目"), form.name},
            {QStringLiteral("單價"), form.price.trimmed()},
            {QStringLiteral("庫存"), form.stock.trimmed()}};
}
}  // namespace

Categories categories()
{
    Categories out;
    Recordset rs = RuleTables::list(kCategories);
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        out.rows << Category{rs.rowId(), rs.text(QStringLiteral("類別"))};
    return out;
}

Items items(const QString &category)
{
    Items out;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 商品項目 WHERE 類別 = ? ORDER BY %1").arg(kRowId), {category});
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        out.rows << itemOf(rs);
    return out;
}

ItemRead item(qint64 rowId)
{
    ItemRead out;
    const Recordset rs = RuleTables::byRowId(kItems, rowId);
    if (!rs.ok())
        out.result = PostingResult::failure(rs.error());
    else if (!rs.isEOF())
        out.item = itemOf(rs);
    return out;
}

PostingResult addCategory(const QString &name, qint64 *rowId)
{
    if (name.trimmed().isEmpty())
        return PostingResult::refusal(kNoCategoryName);
    return RuleTables::save(kCategories, -1, {{QStringLiteral("類別"), name}}, rowId);
}

PostingResult renameCategory(qint64 rowId, const QString &name)
{
    if (name.trimmed().isEmpty())
        return PostingResult::refusal(kNoCategoryName);
    return RuleTables::save(kCategories, rowId, {{QStringLiteral("類別"), name}});
}

PostingResult removeCategory(qint64 rowId)
{
    return RuleTables::remove(kCategories, rowId);
}

PostingResult addItem(const ItemForm &form, qint64 *rowId)
{
    if (const auto refused = refuseItem(form))
        return *refused;
    return RuleTables::save(kItems, -1, itemTexts(form), rowId);
}

PostingResult changeItem(qint64 rowId, const ItemForm &form, const Item &shown)
{
    if (const auto refused = refuseItem(form))
        return *refused;
    QHash<QString, QString> texts = itemTexts(form);
    bool ok = false;
    const QVariant typed = columnValueFromText(ColType::Int, form.stock.trimmed(), &ok);
    if (typed.isNull() || (shown.stock && typed.toLongLong() == *shown.stock)) {
        texts.remove(QStringLiteral("庫存"));  // the stock as stored, whatever sold meanwhile
        return RuleTables::save(kItems, rowId, texts);
    }
    const Dialect &d = shopDb().dialect();
    Transaction tx;
    const Recordset held = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 庫存 FROM 商品項目 WHERE %1 = ?").arg(kRowId) + d.forUpdate(), {rowId});
    if (!held.ok())
        return PostingResult::failure(held.error());
    if (held.isEOF())
        return PostingResult::refusal(RuleTables::goneMessage());
    if (wholeOrNull(held.value(QStringLiteral("庫存"))) != shown.stock)
        return PostingResult::refusal(
            changedElsewhereMessage(QStringLiteral("商品 ") + shown.category.trimmed() + QLatin1Char(' ') + shown.name.trimmed()),
            StockChanged);
    const PostingResult saved = RuleTables::save(kItems, rowId, texts);
    if (!saved)
        return saved;
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return saved;
}

PostingResult removeItem(qint64 rowId)
{
    return RuleTables::remove(kItems, rowId);
}

}  // namespace GoodsCatalogue
