/*
 * Turns a rule table into comma-separated text lines and back, driven by a SettingsFileDef that
 * names the columns, their kinds and their bounds. On the way out, rows are read in the
 * definition's field order, each value becomes text by its kind, and the joined lines are written
 * to the shop folder. On the way in, the lines pass through parse, which stops at the first fault,
 * and only a fully parsed set reaches replaceRows and the database. The field position is the
 * thread between both directions: SELECT, file line, parsed row and INSERT all count columns the
 * same way.
 */
#include "settings/SettingsTextFile.h"

#include "db/QueryFacade.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <limits>

// Maps the file's kind onto the schema's column type, so text from a file is converted by the same
// columnValueFromText as other column text. Text stands after the switch, which also gives a
// return for a value outside the enum.
QVariant fieldValue(FieldKind kind, const QString &text, bool *ok)
{
    switch (kind) {
    case FieldKind::Whole: return columnValueFromText(ColType::Int, text, ok);
    case FieldKind::Money: return columnValueFromText(ColType::Money, text, ok);
    case FieldKind::Date: return columnValueFromText(ColType::Date, text, ok);
    case FieldKind::Time: return columnValueFromText(ColType::Time, text, ok);
    case FieldKind::Text: break;
    }
    return columnValueFromText(ColType::Text, text, ok);
}

// Not a strict inverse of fieldValue: an identity column counts as a whole number, and a DateTime
// has no kind of its own, so it is handled as text.
FieldKind fieldKindOf(ColType type)
{
    switch (type) {
    case ColType::Int:
    case ColType::Identity: return FieldKind::Whole;
    case ColType::Money: return FieldKind::Money;
    case ColType::Date: return FieldKind::Date;
    case ColType::Time: return FieldKind::Time;
    case ColType::Text:
    case ColType::DateTime: break;
    }
    return FieldKind::Text;
}

QString fieldText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // QVariant's own conversion may write a floating number with an exponent (1000000.0 as
    // "1e+06"), so these go through NumberText instead.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberText::plainNumber(value.toDouble());
    return value.toString();
}

// A money column holds whole hundredths, so the plain overload would show 1250 where "12.5" is
// meant. Null skips the conversion and comes out empty, not as a zero amount.
QString fieldText(FieldKind kind, const QVariant &value)
{
    if (kind == FieldKind::Money && !value.isNull())
        return Money::fromColumn(value).text();
    return fieldText(value);
}

namespace SettingsTextFile {

namespace {

// The words a fault message uses for what was expected, with the format spelled out for dates and
// times.
QString kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Whole: return QStringLiteral("整數");
    case FieldKind::Money: return QStringLiteral("數字");
    case FieldKind::Date: return QStringLiteral("日期(yyyy-MM-dd)");
    case FieldKind::Time: return QStringLiteral("時間(hh:mm:ss)");
    case FieldKind::Text: break;
    }
    return QStringLiteral("文字");
}

// A field quoted in a message: a long one cut, control characters shown as "?".
QString shortened(const QString &piece)
{
    // The cut comes first and each control character is swapped one for one, so a size below the
    // original's can only mean that text was cut; that is what decides the "...".
    QString out = FieldReader::leftCharacters(piece, 40);
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return out.size() < piece.size() ? out + QStringLiteral("...") : out;
}

// The most characters a text field takes: its column's width, or the file's
// limit where the column declares none.
int textWidthOf(const SettingsFileDef &def, const SettingsField &field)
{
    const int width = Schema::textWidth(def.table, field.column);
    return width > 0 ? width : kMaxTextLength;
}

// What is wrong with a value of the right kind, or nothing.
QString rangeFault(const SettingsFileDef &def, const SettingsField &field, const QVariant &v)
{
    // Null carries no number or text to measure. Whether an empty field was allowed at all is
    // settled in parse before this is called.
    if (v.isNull())
        return {};
    const FieldKind kind = field.kind;
    // Bounds are kept in whole units while the value may be in hundredths, so they are scaled for
    // the comparison but shown unscaled. With most = 12 and unit = 100, an amount of 12.5 arrives
    // as 1250, exceeds 1200 and is reported as outside 0 to 12.
    auto outside = [&](qint64 value, qint64 unit, qint64 limit) {
        const qint64 least = field.least.value_or(0), most = field.most.value_or(limit);
        if (value < least * unit || value > most * unit)
            return QStringLiteral("應在%1至%2之間").arg(least).arg(most);
        return QString();
    };
    switch (kind) {
    case FieldKind::Whole: return outside(v.toLongLong(), 1, kMaxWhole);
    case FieldKind::Money: return outside(v.toLongLong(), 100, kMaxAmountWhole);
    case FieldKind::Text: {
        const QString text = v.toString();
        if (!field.choices.isEmpty() && !field.choices.contains(text))
            return QStringLiteral("應為%1之一").arg(field.choices.join(QLatin1Char(',')));
        // Characters, as the editors count them: an Extension-B ideograph is one.
        if (const int most = textWidthOf(def, field); FieldReader::characters(text) > most)
            return QStringLiteral("最多 %1 個字").arg(most);
        for (QChar c : text)
            if (c.category() == QChar::Other_Control)
                return QStringLiteral("含有控制字元");
        break;
    }
    case FieldKind::Date:
    case FieldKind::Time: break;
    }
    return {};
}

// The one source of column order for both the SELECT and the INSERT; taking it from anywhere else
// could shift values into neighbouring columns.
QStringList columnsOf(const SettingsFileDef &def)
{
    QStringList cols;
    for (const SettingsField &f : def.fields)
        cols << f.column;
    return cols;
}

}  // namespace

QStringList headerLines(const SettingsFileDef &def)
{
    QStringList descriptions;
    for (const SettingsField &f : def.fields)
        descriptions << f.description;
    const qsizetype announced = def.announcedFields > 0 ? def.announcedFields : def.fields.size();
    return {QStringLiteral("//<--表示備註 欄位計:%1個").arg(announced),
            QStringLiteral("//") + descriptions.join(QLatin1Char(',')),
            QStringLiteral("//") + QString(def.dashes, QLatin1Char('-'))};
}

// Fills lines only after the whole table was read and formatted; on a failed query the caller's
// list is untouched and error is set.
bool fileLines(const SettingsFileDef &def, QStringList *lines, QString *error)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnsOf(def).join(QStringLiteral(", ")), def.table);
    if (!def.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + def.orderBy;
    const Recordset rs = MSSQLMod::OpenSqlRs(sql);
    if (!rs.ok()) {
        *error = rs.error();
        return false;
    }
    QStringList out = headerLines(def);
    for (const QVariantList &row : rs.rows()) {
        QStringList pieces;
        for (int i = 0; i < def.fields.size(); ++i) {
            const SettingsField &f = def.fields.at(i);
            const QVariant v = row.value(i);
            // A required text field is left out of this: its null is written as nullText, since
            // "0" would be read back as real text.
            const bool zeroForNull = f.required && f.kind != FieldKind::Text;
            QString text = v.isNull() ? (zeroForNull ? QStringLiteral("0") : f.nullText) : fieldText(f.kind, v);
            // The rewrite sees only real values. A null has already become nullText or "0", and
            // must stay in that form for parse to recognise it.
            if (f.toFile && !v.isNull())
                text = f.toFile(text);
            pieces << text;
        }
        out << pieces.join(QLatin1Char(','));
    }
    *lines = out;
    return true;
}

bool exportTable(const SettingsFileDef &def, QString *path, QString *error)
{
    QStringList lines;
    if (!fileLines(def, &lines, error))
        return false;
    *path = ShopFolder::file(def.fileName);
    // CR LF after every line, the last one included, as the shop's editors expect.
    return TextFiles::write(*path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), error);
}

namespace {
// Any amount the column holds, for its places alone; the field's bounds come after.
const FieldReader::Field &anyAmount()
{
    // Built once, on first use, since parse asks for it for each money field. The limit is the
    // largest qint64 so that size can never be the reason for a refusal here.
    static const FieldReader::Field f =
        FieldReader::signedAmount(QString(), Money::fromHundredths(std::numeric_limits<qint64>::max()));
    return f;
}
}  // namespace

// Each line goes through the same order of checks: field count, skipRow, each field's kind,
// decimals and bounds, then the key. The first fault ends the run with no rows, so a caller never
// sees a partly read file.
Parsed parse(const SettingsFileDef &def, const QStringList &lines)
{
    Parsed p;
    const int n = int(def.fields.size());
    QHash<QString, int> keyLines;  // a key's values -> the line that had them first
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("//")) || trimmed.isEmpty())
            continue;
        // The untrimmed line is split, so spaces around a text field survive. Quotes have no
        // special meaning: a comma always separates, and a value holding commas needs toFile and
        // fromFile to rewrite it.
        const QStringList pieces = line.split(QLatin1Char(','));
        // Line numbers are counted over all lines, comments and blanks included, so they match
        // what a text editor shows. Clearing the rows drops the good lines read before the fault.
        auto fault = [&](const QString &what) {
            p.badLine = i + 1;
            p.error = QStringLiteral("第%1行:%2").arg(i + 1).arg(what);
            p.rows.clear();
            return p;
        };
        if (pieces.size() < n)
            return fault(QStringLiteral("欄位數不足,應有%1個欄位,只有%2個").arg(n).arg(pieces.size()));
        // A field past the last would be dropped unseen: refused unless it is empty.
        for (qsizetype extra = n; def.exactFields && extra < pieces.size(); ++extra)
            if (!pieces.at(extra).trimmed().isEmpty())
                return fault(QStringLiteral("欄位數過多,應有%1個欄位,卻有%2個").arg(n).arg(pieces.size()));
        // Runs after the count checks, so the callback can rely on exactly n pieces, but before
        // any value is checked: a skipped row may hold values that would otherwise be refused.
        if (def.skipRow && def.skipRow(pieces.mid(0, n)))
            continue;
        QVariantList row;
        for (int f = 0; f < n; ++f) {
            const SettingsField &field = def.fields.at(f);
            QString piece = pieces.at(f);
            // Compared with the raw piece, before fromFile, because the export writes nullText
            // without passing it through toFile. The match is exact, spaces included, and it
            // bypasses the required check.
            if (!field.nullText.isEmpty() && piece == field.nullText) {
                row << QVariant();
                continue;
            }
            if (field.fromFile)
                piece = field.fromFile(piece);
            // Text is never empty in this sense: a blank text field is a value of its own and goes
            // on to the ordinary checks.
            const bool empty = field.kind != FieldKind::Text && piece.trimmed().isEmpty();
            if (empty && !field.required && !field.emptyValue.isNull()) {
                row << field.emptyValue;
                continue;
            }
            bool ok = false;
            const QVariant v = fieldValue(field.kind, piece, &ok);
            // The conversion accepts an empty number as null, so a required field has to be turned
            // down here by hand.
            if (empty && field.required)
                ok = false;
            if (!ok)
                return fault(QStringLiteral("第%1個欄位〔%2〕應為%3,卻是「%4」")
                                 .arg(f + 1)
                                 .arg(field.description, kindName(field.kind), shortened(pieces.at(f))));
            // An amount is taken to the hundredth; a third decimal is refused, never cut.
            if (field.kind == FieldKind::Money && !empty && !FieldReader::read(anyAmount(), piece))
                return fault(QStringLiteral("第%1個欄位〔%2〕最多 2 位小數,卻是「%3」")
                                 .arg(f + 1)
                                 .arg(field.description, shortened(pieces.at(f))));
            // Only reached with a value of the right kind, which lets rangeFault convert it
            // without checking again.
            const QString outOfRange = rangeFault(def, field, v);
            if (!outOfRange.isEmpty())
                return fault(QStringLiteral("第%1個欄位〔%2〕%3,卻是「%4」")
                                 .arg(f + 1)
                                 .arg(field.description, outOfRange, shortened(pieces.at(f))));
            row << v;
        }
        // The key is built from the converted values, not the raw pieces, so different spellings
        // of one number still count as the same key.
        if (!def.keyFields.isEmpty()) {
            QStringList key, names;
            for (int f : def.keyFields) {
                key << fieldText(def.fields.at(f).kind, row.value(f));
                names << def.fields.at(f).description;
            }
            const QString joined = key.join(QLatin1Char(','));
            // Lines are stored counting from 1, so the 0 that QHash gives for an absent key means
            // it has not been seen.
            if (const int first = keyLines.value(joined); first > 0)
                return fault(QStringLiteral("與第%1行的〔%2〕相同(%3),同一〔%2〕只能有一行")
                                 .arg(first)
                                 .arg(names.join(QLatin1Char(',')), joined));
            keyLines.insert(joined, i + 1);
        }
        p.rows << row;
    }
    // badLine stays 0 here, as no single line is at fault.
    if (p.rows.isEmpty()) {
        p.error = QStringLiteral("檔案中沒有任何設定資料(只有備註行或空白行).");
        return p;
    }
    p.ok = true;
    return p;
}

// Directories are dropped first, then only the ending counts: "old-bksetco.txt" passes for
// BKSETCO.TXT, "BKSETCO.TXT.bak" does not.
bool nameMatches(const SettingsFileDef &def, const QString &path)
{
    return QFileInfo(path).fileName().toUpper().endsWith(def.fileName.toUpper());
}

// An empty list would simply clear the table; it is parse that keeps such a list from getting here
// during an import.
SqlResult replaceRows(const SettingsFileDef &def, const QList<QVariantList> &rows)
{
    const QStringList cols = columnsOf(def);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(def.table, cols.join(QStringLiteral(", ")),
                                    QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // Opened before the DELETE so that the removal and the inserts stand or fall together. The
    // early returns below leave without a commit.
    Transaction tx;
    SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM ") + def.table);
    if (!r)
        return r;
    for (const QVariantList &row : rows) {
        r = MSSQLMod::ExecSql(insert, row);
        if (!r)
            return r;
    }
    if (!tx.commit())
        return SqlResult{false, shopDb().lastError(), 0, {}};
    // The count is that of the rows inserted, not of those deleted; importFile hands it on to its
    // caller.
    return SqlResult{true, {}, rows.size(), {}};
}

// error must point to a string, while rows may be null when the count isn't wanted; rows is
// written only on success.
bool importFile(const SettingsFileDef &def, const QString &path, qint64 *rows, QString *error)
{
    QStringList lines;
    if (!TextFiles::readCheckedLines(path, kMaxFileBytes, &lines, error))
        return false;
    const Parsed parsed = parse(def, lines);
    if (!parsed.ok) {
        *error = parsed.error;
        return false;
    }
    const SqlResult r = replaceRows(def, parsed.rows);
    if (!r) {
        *error = r.error;
        return false;
    }
    if (rows)
        *rows = r.rowsAffected;
    return true;
}

PostingResult exportFile(const SettingsFileDef &def, QString *path)
{
    QString error;
    if (!exportTable(def, path, &error))
        return PostingResult::failure(def.fileName + QStringLiteral(" 匯出失敗:") + error);
    return PostingResult::success();
}

// A failure here concerns the editor alone. The file is already written, and the message says so
// and gives its path.
PostingResult openExported(const QString &path)
{
    if (!Shell::openInTextEditor(path))
        return PostingResult::failure(QStringLiteral("已匯出 ") + path + QStringLiteral(",但無法開啟文字編輯器."));
    return PostingResult::success();
}

PostingResult exportAndOpen(const SettingsFileDef &def)
{
    QString path;
    const PostingResult written = exportFile(def, &path);
    return written ? openExported(path) : written;
}

// The name is checked before the file is opened, so a wrong choice is a refusal and costs no
// reading. Later trouble, from reading, parsing or the database, is a failure that carries its own
// reason.
PostingResult importChosen(const SettingsFileDef &def, const QString &path)
{
    const QString chosen = QDir::toNativeSeparators(path);
    if (!nameMatches(def, path))
        return PostingResult::refusal(def.wrongFileMessage + QLatin1Char('\n') + chosen);
    qint64 rows = 0;
    QString error;
    if (!importFile(def, path, &rows, &error))
        return PostingResult::failure(chosen + QStringLiteral(" 無法匯入,原本設定未變更.\n") + error);
    return PostingResult::success(def.successMessage + QLatin1Char('\n') + chosen, rows);
}

}  // namespace SettingsTextFile
