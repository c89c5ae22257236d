/*
 * Answers the word panel: the entries it offers and the words behind a picked one. An entry is
 * checked against the offered list and stripped of its number, and the name left decides the
 * source: computed days or hours, a fixed set, or the first column of the table with that name.
 * Nothing is kept between calls, so table words are read afresh each time.
 */
#include "settings/TableEditorWords.h"

#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "settings/TableEditor.h"

namespace TableEditorWords {

const QStringList &lists()
{
    // The text after the dot is matched in words() and, for the lists read from tables, is the
    // table's name. A renamed entry therefore has to follow the database, while the number is for
    // display.
    static const QStringList all{
        QStringLiteral("01.抵押物品"), QStringLiteral("02.備註"),     QStringLiteral("03.櫃位"),
        QStringLiteral("04.類別"),     QStringLiteral("05.出版社"),   QStringLiteral("06.作者"),
        QStringLiteral("07.系列"),     QStringLiteral("08.日期"),     QStringLiteral("09.時間"),
        QStringLiteral("10.商品類別"), QStringLiteral("11.會員類別"), QStringLiteral("12.計時項目"),
        QStringLiteral("13.促銷項目"), QStringLiteral("14.租況")};
    return all;
}

PostingResult words(const QString &entry, const QDate &today, QStringList *out)
{
    out->clear();
    // An unknown entry succeeds with no words. Since only the entries above get past this test,
    // the name put into the SQL text below is one of theirs.
    if (!lists().contains(entry))
        return PostingResult::success();
    const QString name = entry.section(QLatin1Char('.'), 1);
    if (name == QStringLiteral("日期")) {
        // The days up to the first of the next month are the length of this month, leap years
        // included: February 2024 gives 29. The words carry no leading zeros, as in 2024/2/1.
        const QDate first(today.year(), today.month(), 1);
        for (int day = 1; day <= first.daysTo(first.addMonths(1)); ++day)
            *out << QStringLiteral("%1/%2/%3").arg(today.year()).arg(today.month()).arg(day);
        return PostingResult::success();
    }
    if (name == QStringLiteral("時間")) {
        // The hours are built as text because 24:00:00, the last one, is not a time QTime can
        // hold.
        for (int hour = 1; hour <= 24; ++hour)
            *out << QStringLiteral("%1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
        return PostingResult::success();
    }
    const QHash<QString, QStringList> fixed{
        {QStringLiteral("會員類別"),
         {QStringLiteral("零租"), QStringLiteral("點數"), QStringLiteral("包月"), QStringLiteral("內閱")}},
        {QStringLiteral("計時項目"), {QStringLiteral("計時"), QStringLiteral("包廂")}},
        {QStringLiteral("促銷項目"), {QStringLiteral("包時"), QStringLiteral("計時"), QStringLiteral("包廂")}},
        {QStringLiteral("租況"), {QStringLiteral("普通"), QStringLiteral("停租")}}};
    if (fixed.contains(name)) {
        *out = fixed.value(name);
        return PostingResult::success();
    }
    // Goes ahead of the words read from the table. 商品類別 doesn't get it, as the whole name is
    // compared. When the read below fails, this word is already in out.
    if (name == QStringLiteral("類別"))
        *out << QStringLiteral("全部");
    // The table named like the list; its words are its first column, in row-id order.
    const TableDef *def = Schema::table(name);
    // Also guards columns.first() below, which needs a list that isn't empty.
    if (!def || def->columns.isEmpty())
        return PostingResult::failure(TableEditor::errorText(-1, QStringLiteral("〔%1〕無此資料表").arg(name), false));
    const Recordset rs =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(def->columns.first().name, name, kRowId));
    if (!rs.ok())
        return PostingResult::failure(TableEditor::errorText(-1, rs.error(), false));
    for (const QVariantList &row : rs.rows())
        *out << row.value(0).toString().trimmed();
    return PostingResult::success();
}

}  // namespace TableEditorWords
