#include "books/CatalogueExport.h"

#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/SqliteRows.h"
#include "io/DatabaseFolder.h"
#include "io/FileFailure.h"
#include "io/XlsxStream.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace CatalogueExport {

namespace {

// A read of the shop database past the driver that failed: told as the
// connection's failures are, SQLite's words on the 詳細 line.
QString shopReadFailure(sqlite3 *handle)
{
    const QString words = QString::fromUtf8(sqlite3_errmsg(handle));
    const QString told = ShopDb::sqliteFailureText(QString::number(sqlite3_extended_errcode(handle)), words);
    return told.isEmpty() ? shopDb().failureText(words) : told;
}

const QString kBooks = QStringLiteral("店內書籍");

const Column *columnOf(const QString &name)
{
    const TableDef *t = Schema::table(kBooks);
    return t ? t->find(name) : nullptr;
}

// A text's width in the workbook's character units: wide (CJK, full-width)
// characters take two.
int textWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 && !c.isLowSurrogate() ? 2 : 1;
    return width;
}

// The width of a number's cell text (CatalogueSearch::cellText): a whole
// number's digits, or an amount's with its hundredths (2.5, -12.34), and a
// sign; counted without making the text when the value is a whole number.
int numberWidth(ColType type, const QVariant &v)
{
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
        return textWidth(CatalogueSearch::cellText(type, v));
    const qint64 value = v.toLongLong();
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    int width = value < 0 ? 1 : 0;
    if (type == ColType::Money) {
        if (const quint64 cents = magnitude % 100; cents != 0)
            width += cents % 10 == 0 ? 2 : 3;
        magnitude /= 100;
    }
    do {
        ++width;
        magnitude /= 10;
    } while (magnitude);
    return width;
}

// textWidth of a text given as well-formed UTF-8: a character from U+2E80
// takes two, one past the 16-bit plane three (its two halves in a QString).
int utf8Width(const char *data, qsizetype size)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    int width = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = b[i];
        if (lead < 0xE0) {
            ++width;
            i += lead < 0x80 ? 1 : 2;
        } else if (lead < 0xF0) {
            const char32_t c = char32_t(lead & 0x0F) << 12 | char32_t(b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F);
            width += c >= 0x2E80 ? 2 : 1;
            i += 3;
        } else {
            width += 3;
            i += 4;
        }
    }
    return width;
}

bool isNumberValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return true;
    default: return false;
    }
}

struct SheetOptions {
    QString sheetName;      // empty: the workbook's own
    bool formatted = false; // heading bold, columns fitted
    int textColumn = -1;    // written as text whatever it holds
};

// A query's values SQLite is handed as the SQLite driver hands them: texts,
// whole numbers, doubles and nulls (any other kind goes through the driver).
bool bindsDirectly(const QVariantList &params)
{
    for (const QVariant &p : params)
        switch (p.typeId()) {
        case QMetaType::QString:
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double: break;
        default:
            if (!p.isNull())
                return false;
        }
    return true;
}

// Binds a value as the SQLite driver binds it: a null (a null text too) as
// null, whole numbers and doubles as numbers, the rest as text. The value
// must outlive the statement's next step.
int bindValue(sqlite3_stmt *s, int at, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(s, at);
    switch (v.typeId()) {
    case QMetaType::Int: return sqlite3_bind_int(s, at, v.toInt());
    case QMetaType::LongLong: return sqlite3_bind_int64(s, at, v.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(s, at, v.toDouble());
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(v.constData());
        if (text.isNull())
            return sqlite3_bind_null(s, at);
        return sqlite3_bind_text16(s, at, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(s, at, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// Streams the rows of a query into a new workbook at path, heading row first.
PostingResult writeQuery(const QString &path, const QString &sql, const QVariantList &params, const SheetOptions &opt,
                         BackgroundJob *job)
{
    if (DatabaseFolder::touchesDatabase(path))
        return PostingResult::refusal(DatabaseFolder::refusal(path));
    // On a SQLite shop the rows are read through SQLite's own calls, a text
    // going from the database's UTF-8 into the sheet without a QString
    // between; the values are those the driver gives, cell for cell.
    sqlite3 *handle = bindsDirectly(params) ? sqliteHandle(shopDb().connection()) : nullptr;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> direct(nullptr, sqlite3_finalize);
    QSqlQuery q(shopDb().connection());
    QStringList names;
    if (handle) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &stmt, nullptr) != SQLITE_OK)
            return PostingResult::failure(shopReadFailure(handle));
        direct.reset(stmt);
        for (qsizetype i = 0; i < params.size(); ++i)
            if (bindValue(stmt, int(i) + 1, params.at(i)) != SQLITE_OK)
                return PostingResult::failure(shopReadFailure(handle));
        // Named as the driver names them, double quotes dropped.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            names << QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(stmt, c)))
                         .remove(QLatin1Char('"'));
    } else {
        q.setForwardOnly(true);
        if (!runQuery(q, sql, params))
            return PostingResult::failure(shopDb().failureText(q));
        const QSqlRecord record = q.record();
        for (int c = 0; c < record.count(); ++c)
            names << record.fieldName(c);
    }
    const int n = int(names.size());
    // Each column's type looked up once, not for every cell.
    QList<ColType> types;
    QList<bool> declared;  // a catalogue column (else a number is told by its value)
    for (int c = 0; c < n; ++c) {
        const Column *col = columnOf(names.at(c));
        types << (col ? col->type : ColType::Text);
        declared << (col != nullptr);
    }

    // Written beside the target and put in its place only when complete.
    const QString part = path + QStringLiteral(".part");
    XlsxStream book(part, opt.sheetName);
    if (!book.ok())
        return PostingResult::failure(book.error());

    QList<int> widths;
    book.startRow();
    for (int c = 0; c < n; ++c) {
        book.text(c, names.at(c), opt.formatted ? XlsxStream::Bold : XlsxStream::Plain);
        widths << textWidth(names.at(c));
    }
    book.endRow();
    qint64 count = 0;
    const auto stopped = [&] { return PostingResult::refusal(BackgroundJob::kStopped); };
    // A number as the double Excel holds: a whole one below 15 digits as its
    // digits, any other as the double's text.
    const auto numberCell = [&book](int c, const QVariant &v) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            book.integer(c, qint64(d));
        else
            book.number(c, d);
    };
    const auto cell = [&](int c, const QVariant &v) {
        const ColType type = types.at(c);
        const bool number = c != opt.textColumn
            && (type == ColType::Int || type == ColType::Money || (!declared.at(c) && isNumberValue(v)));
        if (!number) {
            // A text as the driver gave it, read in place.
            const QString text = v.typeId() == QMetaType::QString && type != ColType::Money
                ? *static_cast<const QString *>(v.constData())
                : CatalogueSearch::cellText(type, v);
            book.text(c, text);
            widths[c] = qMax(widths.at(c), textWidth(text));
            return;
        }
        if (type == ColType::Money)
            book.hundredths(c, Money::fromColumn(v).hundredths());
        else
            numberCell(c, v);
        if (opt.formatted)
            widths[c] = qMax(widths.at(c), numberWidth(type, v));
    };
    // The columns whose texts go as they are (cell() writes any other text
    // as cellText makes it).
    QList<bool> plainText;
    for (int c = 0; c < n; ++c)
        plainText << (types.at(c) != ColType::Money && (c == opt.textColumn || types.at(c) != ColType::Int));
    const auto next = [&]() -> bool {
        if (job) {
            if (job->stopAsked())
                return false;
            if (count % 50 == 0)
                job->progress(count);
        }
        return true;
    };
    if (handle) {
        sqlite3_stmt *stmt = direct.get();
        for (;;) {
            if (!next())
                return stopped();
            const int stepped = sqlite3_step(stmt);
            if (stepped == SQLITE_DONE)
                break;
            if (stepped != SQLITE_ROW) {
                if (job && job->stopAsked())
                    return stopped();
                return PostingResult::failure(shopReadFailure(handle));
            }
            book.startRow();
            for (int c = 0; c < n; ++c) {
                // As the SQLite driver makes each value.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: break;
                case SQLITE_INTEGER: cell(c, QVariant(qlonglong(sqlite3_column_int64(stmt, c)))); break;
                case SQLITE_FLOAT: cell(c, QVariant(sqlite3_column_double(stmt, c))); break;
                case SQLITE_BLOB:
                    cell(c, QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                                sqlite3_column_bytes(stmt, c))));
                    break;
                default:
                    if (plainText.at(c)) {
                        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                        const int size = sqlite3_column_bytes(stmt, c);
                        if (book.utf8Text(c, text, size)) {
                            widths[c] = qMax(widths.at(c), utf8Width(text, size));
                            break;
                        }
                    }
                    cell(c, QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(stmt, c)),
                                    sqlite3_column_bytes16(stmt, c) / qsizetype(sizeof(QChar))));
                }
            }
            book.endRow();
            ++count;
        }
        direct.reset();
    } else {
        while (q.next()) {
            if (!next())
                return stopped();
            book.startRow();
            for (int c = 0; c < n; ++c)
                if (const QVariant v = q.value(c); !v.isNull())
                    cell(c, v);
            book.endRow();
            ++count;
        }
    }
    if (q.lastError().isValid())
        return PostingResult::failure(shopDb().failureText(q));
    if (opt.formatted)
        for (int c = 0; c < n; ++c)
            book.setColumnWidth(c, qMin(255, widths.at(c) + 2));

    // The workbook takes the target's place whole, or not at all.
    if (job && !job->finishing())
        return stopped();
    if (QString why; !book.close(&why)) {
        QFile::remove(part);
        return PostingResult::failure(why);
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        return PostingResult::failure(QStringLiteral("無法取代檔案: ") + path);
    }
    if (QFile renamed(part); !renamed.rename(path)) {
        const QString why = FileFailure::text(path, FileFailure::Doing::Writing, renamed.error(), renamed.errorString());
        QFile::remove(part);
        return PostingResult::failure(why);
    }
    // A text longer than a cell holds went in cut: the confirmation names it.
    return PostingResult::success(book.cutCount() > 0 ? XlsxText::cutMessage(book.cutCount(), book.cutCells()) : QString(),
                                  count);
}

// The type code of a catalogue column, as the ADO field type of its kind.
int adoTypeOf(const Column *c)
{
    if (!c)
        return 202;
    switch (c->type) {
    case ColType::Text: return c->width > 0 ? 202 : 203;
    case ColType::Int:
    case ColType::Identity: return 20;
    case ColType::Money: return 6;  // amounts with decimals (集數 2.5)
    case ColType::Date:
    case ColType::DateTime: return 135;
    case ColType::Time: return 134;
    }
    return 202;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The file's value of a catalogue value: amounts as numbers, a null text as
// the empty text, other nulls as nulls.
QVariant fileValue(const Column *c, const QVariant &v)
{
    const ColType type = c ? c->type : ColType::Text;
    if (v.isNull())
        return type == ColType::Text ? QVariant(QStringLiteral("")) : QVariant();  // bound as a text, not as a null
    if (type == ColType::Money)
        return double(Money::fromColumn(v).hundredths()) / 100;
    if (type == ColType::Int || type == ColType::Identity)
        return v.toLongLong();
    return v.toString();
}

// fileValue's conversion written in SQLite's SQL, for the file filled by
// SQLite itself.
QString fileExpression(const Column *c, const QString &name)
{
    const QString x = quoted(name);
    switch (c ? c->type : ColType::Text) {
    case ColType::Text: return QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(x);
    case ColType::Money: return QStringLiteral("CAST(%1 AS INTEGER) / 100.0").arg(x);
    case ColType::Int:
    case ColType::Identity: return QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
    default: return QStringLiteral("CAST(%1 AS TEXT)").arg(x);
    }
}


enum class Filled { Done, Stopped, Failed, NotTried };

// On a SQLite shop the file is attached to the shop's connection and SQLite
// copies the rows itself, 50 at a time by row id (so progress and a stop come
// between them) in one transaction that reads the shop as of its start and
// writes only the file. NotTried when the file cannot be attached or a
// transaction is open already: the rows are then copied one by one.
Filled fillAttached(const QString &part, const QList<FileColumn> &columns, const FileLayout &layout,
                    const std::function<void(qint64)> &progress, BackgroundJob *job, qint64 *count, QString *error)
{
    if (shopDb().backend() != Backend::SQLite || shopDb().transactionDepth() > 0)
        return Filled::NotTried;
    QSqlQuery q(shopDb().connection());
    const QString schema = QStringLiteral("catalogue_file");
    if (!runQuery(q, QStringLiteral("ATTACH DATABASE ? AS catalogue_file"), {part}))
        return Filled::NotTried;
    QStringList defs, names, values;
    for (const FileColumn &c : columns) {
        defs << quoted(c.name) + QLatin1Char(' ') + c.declaredType;
        names << quoted(c.name);
        values << fileExpression(columnOf(c.name), c.name);
    }
    const auto failed = [&](QSqlQuery &on) {
        *error = shopDb().failureText(on);
        return Filled::Failed;
    };
    Filled outcome = Filled::Done;
    if (!runQuery(q, QStringLiteral("BEGIN"), {})) {
        outcome = failed(q);
    } else {
        const QString insert = QStringLiteral("INSERT INTO catalogue_file.書庫 (%1) SELECT %2 FROM main.店內書籍 "
                                              "WHERE rid > ? AND rid <= ? ORDER BY rid")
                                   .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        const QString batchEnd = QStringLiteral(
            "SELECT MAX(rid), COUNT(*) FROM (SELECT rid FROM main.店內書籍 WHERE rid > ? ORDER BY rid LIMIT 50)");
        if (!runQuery(q, QStringLiteral("CREATE TABLE catalogue_file.書庫 (%1)").arg(defs.join(QStringLiteral(", "))), {}))
            outcome = failed(q);
        qint64 after = std::numeric_limits<qint64>::min();
        while (outcome == Filled::Done) {
            if (job && job->stopAsked()) {
                outcome = Filled::Stopped;
                break;
            }
            if (!runQuery(q, batchEnd, {after}) || !q.next()) {
                outcome = job && job->stopAsked() ? Filled::Stopped : failed(q);
                break;
            }
            const qint64 rows = q.value(1).toLongLong();
            if (rows == 0)
                break;
            const qint64 last = q.value(0).toLongLong();
            if (!runQuery(q, insert, {after, last})) {
                outcome = failed(q);
                break;
            }
            after = last;
            *count += rows;
            if (rows == 50) {
                if (progress)
                    progress(*count);
                if (job)
                    job->progress(*count, layout.rows);
            }
        }
        if (outcome == Filled::Done && job && !job->finishing())
            outcome = Filled::Stopped;
        if (outcome == Filled::Done && !runQuery(q, QStringLiteral("COMMIT"), {}))
            outcome = failed(q);
        if (outcome != Filled::Done)
            runQuery(q, QStringLiteral("ROLLBACK"), {});
    }
    q.finish();
    QSqlQuery detach(shopDb().connection());
    if (!runQuery(detach, QStringLiteral("DETACH DATABASE ") + schema, {}))
        qWarning().noquote() << "catalogue file export: the file stays attached:" << shopDb().failureText(detach);
    return outcome;
}

}  // namespace

const QStringList &workbookColumns()
{
    static const QStringList columns = QStringLiteral(
        "建檔日期,國際書碼,類別,櫃位,店內書碼,書商代碼,書名,系列,作者,出版社,集數,定價,庫存,借出,時間,年禁,書況,備註,完篇,"
        "套書,進價折數,進價金額,單位,租金,折扣,內租金,對象,系列代碼").split(QLatin1Char(','));
    return columns;
}

QString workbookFileName(const QDate &today) { return sheetName(today) + QStringLiteral(".xlsx"); }

QString sheetName(const QDate &today)
{
    return today.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral(" 書籍資料");
}

PostingResult writeCatalogue(const QString &path, BackgroundJob *job)
{
    return writeQuery(path,
                      QStringLiteral("SELECT %1 FROM 店內書籍 ORDER BY 類別 ASC").arg(workbookColumns().join(QLatin1Char(','))),
                      {}, SheetOptions{{}, true, -1}, job);
}

PostingResult writeSearch(const QString &path, const CatalogueSearch::Statement &search, const QDate &today,
                          BackgroundJob *job)
{
    return writeQuery(path, search.sql, search.params, SheetOptions{sheetName(today), false, 1}, job);
}

QString declaredType(const QString &typeCode)
{
    bool ok = false;
    const int code = typeCode.toInt(&ok);
    if (!ok)
        return QString();
    switch (code) {
    case 2: case 3: case 11: case 16: case 17: case 18: case 19: case 20: case 21:
        return QStringLiteral("INTEGER");
    case 4: case 5: case 6: case 14: case 131: case 139:
        return QStringLiteral("REAL");
    case 128: case 204: case 205:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");  // texts, and dates and times as ISO text
    }
}

FileLayout readLayout()
{
    FileLayout layout;
    QSqlQuery q(shopDb().connection());
    q.setForwardOnly(true);
    if (!runQuery(q, QStringLiteral("SELECT * FROM 店內書籍 WHERE 1 = 0"), {})) {
        layout.error = shopDb().failureText(q);
        return layout;
    }
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (name.compare(kRowId, Qt::CaseInsensitive) == 0)
            continue;
        const Column *c = columnOf(name);
        FileColumn f;
        f.name = name;
        f.typeCode = accessMod::MapAdoType(adoTypeOf(c));
        f.size = c && c->type == ColType::Text ? (c->width > 0 ? c->width : 0) : 8;
        f.declaredType = declaredType(f.typeCode);
        layout.columns << f;
    }
    QString error;
    layout.rows = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍"), {}, &error).toLongLong();
    if (!error.isEmpty())
        layout.error = error;
    return layout;
}

QString fileFilter() { return QStringLiteral("SQLite 資料庫 (*.sqlite *.db)"); }

QString withSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".sqlite") : path;
}

namespace {
// A failure of the export file's own SQLite connection, told for the file:
// its disk full, unwritable or failing as a file's cause, any other code
// with its number; SQLite's words on the 詳細 line.
QString exportFileFailure(const QString &path, int code, const QString &detail)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return FileFailure::text(path, FileFailure::Doing::Writing, QFileDevice::ResourceError, detail);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return FileFailure::text(path, FileFailure::Doing::Writing, QFileDevice::OpenError, detail);
    case SQLITE_IOERR:
        return FileFailure::text(path, FileFailure::Doing::Writing, QFileDevice::WriteError, detail);
    default:
        return QStringLiteral("轉出檔案 %1 寫入時發生錯誤(錯誤代碼 %2),檔案沒有寫好.").arg(path).arg(code)
               + ShopDb::detailLine(detail);
    }
}
QString exportFileFailure(const QString &path, const QSqlError &e)
{
    return exportFileFailure(path, e.nativeErrorCode().toInt(), e.text());
}
}  // namespace

PostingResult writeDatabaseFile(const QString &path, const FileLayout &layout,
                                const std::function<void(qint64)> &progress, BackgroundJob *job)
{
    // Deleting or writing the live shop database (a name chosen in its folder,
    // or a link to it) would destroy the shop.
    const QString part = path + QStringLiteral(".part");
    if (DatabaseFolder::touchesDatabase(path))
        return PostingResult::refusal(DatabaseFolder::refusal(path));
    if (DatabaseFolder::touchesDatabase(part))
        return PostingResult::refusal(DatabaseFolder::refusal(part));

    QList<FileColumn> columns;
    for (const FileColumn &c : layout.columns)
        if (!c.declaredType.isEmpty())
            columns << c;
    if (columns.isEmpty())
        return PostingResult::failure(QStringLiteral("店內書籍沒有可轉出的欄位"));
    // Written beside the target and put in its place only when complete.
    if (QFile::exists(part) && !QFile::remove(part))
        return PostingResult::failure(QStringLiteral("無法刪除已有的檔案: ") + part);

    static std::atomic<int> serial{0};
    const QString connection = QStringLiteral("catalogue-file-%1").arg(++serial);
    QString error;
    bool stopped = false;
    qint64 count = 0;
    if (const Filled filled = fillAttached(part, columns, layout, progress, job, &count, &error);
        filled != Filled::NotTried) {
        stopped = filled == Filled::Stopped;
        if (filled != Filled::Done)
            QFile::remove(part);
    } else {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        file.setDatabaseName(part);
        auto write = [&]() -> bool {
            if (!file.open()) {
                error = exportFileFailure(path, file.lastError());
                return false;
            }
            QStringList defs, names, marks;
            for (const FileColumn &c : columns) {
                defs << quoted(c.name) + QLatin1Char(' ') + c.declaredType;
                names << quoted(c.name);
                marks << QStringLiteral("?");
            }
            QSqlQuery ddl(file);
            if (!ddl.exec(QStringLiteral("CREATE TABLE 書庫 (%1)").arg(defs.join(QStringLiteral(", "))))) {
                error = exportFileFailure(path, ddl.lastError());
                return false;
            }
            QSqlQuery source(shopDb().connection());
            source.setForwardOnly(true);
            if (!runQuery(source, QStringLiteral("SELECT * FROM 店內書籍"), {})) {
                error = shopDb().failureText(source);
                return false;
            }
            QList<int> from;
            QList<const Column *> defsOf;
            for (const FileColumn &c : columns) {
                from << source.record().indexOf(c.name);
                defsOf << columnOf(c.name);
            }
            if (!file.transaction()) {
                error = exportFileFailure(path, file.lastError());
                return false;
            }
            // The rows go into the file through SQLite's own calls on the
            // file's connection, bound as the SQLite driver binds them: one
            // prepared statement, the values of a row bound in place.
            sqlite3 *handle = sqliteHandle(file);
            if (!handle) {
                error = FileFailure::text(path, FileFailure::Doing::Writing, QFileDevice::OpenError, QString());
                return false;
            }
            const QByteArray sql = QStringLiteral("INSERT INTO 書庫 (%1) VALUES (%2)")
                                       .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                       .toUtf8();
            sqlite3_stmt *insert = nullptr;
            if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &insert, nullptr) != SQLITE_OK) {
                error = exportFileFailure(path, sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
                return false;
            }
            const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finalizing(insert, sqlite3_finalize);
            QList<QVariant> values(columns.size());
            while (source.next()) {
                if (job && job->stopAsked()) {
                    stopped = true;
                    return false;
                }
                for (int i = 0; i < columns.size(); ++i) {
                    values[i] = from.at(i) < 0 ? QVariant() : fileValue(defsOf.at(i), source.value(from.at(i)));
                    if (bindValue(insert, i + 1, values.at(i)) != SQLITE_OK) {
                        error = exportFileFailure(path, sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
                        return false;
                    }
                }
                const int stepped = sqlite3_step(insert);
                sqlite3_reset(insert);
                if (stepped != SQLITE_DONE) {
                    error = exportFileFailure(path, sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
                    return false;
                }
                if (++count % 50 == 0) {
                    if (progress)
                        progress(count);
                    if (job)
                        job->progress(count, layout.rows);
                }
            }
            if (source.lastError().isValid()) {
                // A stop may have cut the read short.
                stopped = job && job->stopAsked();
                error = shopDb().failureText(source);
                return false;
            }
            if (job && !job->finishing()) {
                stopped = true;
                return false;
            }
            if (!file.commit()) {
                error = exportFileFailure(path, file.lastError());
                return false;
            }
            return true;
        };
        const bool written = write();
        file.close();
        if (!written)
            QFile::remove(part);
    }
    QSqlDatabase::removeDatabase(connection);
    if (stopped)
        return PostingResult::refusal(BackgroundJob::kStopped);
    if (!error.isEmpty())
        return PostingResult::failure(error);
    // The file takes the target's place whole, or not at all.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        return PostingResult::failure(QStringLiteral("無法刪除已有的檔案: ") + path);
    }
    if (QFile renamed(part); !renamed.rename(path)) {
        const QString why = FileFailure::text(path, FileFailure::Doing::Writing, renamed.error(), renamed.errorString());
        QFile::remove(part);
        return PostingResult::failure(why);
    }
    return PostingResult::success({}, count);
}

}  // namespace CatalogueExport
