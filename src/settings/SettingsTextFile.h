#pragma once
// The settings text file: a rule table written out as text for the shop to
// keep, read and edit, and loaded back. One component for every settings
// window (BKSETCO.TXT, BKSETHOME.TXT, BKDAYADD.TXT, FAVORABLE.TXT,
// FEEDBACK.TXT, BOXCHS.TXT); each window describes its file with a
// SettingsFileDef.
//
// Layout: three comment lines ("//<--表示備註 欄位計:N個", "//" + the field
// descriptions, "//" + dashes), then one line per row with the fields joined
// by ",". A line that starts with "//" is a comment; a "//" further on is
// part of a field. A null is written as the field's nullText (the empty text
// unless the field says otherwise); a null in a required number field (a rule
// from before the editors refused an empty fee) is written "0", what the
// counter charges for it, so the program's own export always loads again.
// Written in UTF-8 with CR LF; read in UTF-8 or Big5, CR LF or LF, one
// encoding for the whole file.
//
// The import reads and checks the whole file first and reports the first bad
// line with its number; only then are all rows replaced in one transaction,
// so a bad file leaves the table as it was. A file without a single rule line
// is refused: an empty table is never what the shop meant to load. Limits:
// the file at most kMaxFileBytes, numbers from 0 to kMaxWhole, amounts from 0
// to kMaxAmount (unless a field sets its own bounds), texts at most their
// column's width in characters (kMaxTextLength where the column declares
// none, FieldReader::characters) without control characters (a NUL);
// anything past them is refused with its line and field.
//
// The engine half here shows nothing; the window's buttons run
// SettingsTextFileUi.

#include "core/FieldReader.h"
#include "db/PostingResult.h"
#include "db/Schema.h"
#include "db/ShopDb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What a column holds, and so how its text is read.
enum class FieldKind {
    Text,    // as written
    Whole,   // a whole number
    Money,   // an amount with up to two decimals, whole hundredths in its column
    Date,    // "yyyy-MM-dd"
    Time,    // "hh:mm:ss"
};

// A column value from its text. An empty text (or nullText) of a number, date
// or time gives null; a text field keeps the empty text. ok is false when the
// text is not of the kind.
QVariant fieldValue(FieldKind kind, const QString &text, bool *ok);
// A column value as the file and the lists show it: numbers plainly, null empty.
QString fieldText(const QVariant &value);
// The kind of a column of this schema type.
FieldKind fieldKindOf(ColType type);
// The same for a column of this kind: a money column's hundredths as an amount ("12.5").
QString fieldText(FieldKind kind, const QVariant &value);

struct SettingsField {
    QString column;        // the table column the field fills
    QString description;   // its label in the second comment line
    FieldKind kind = FieldKind::Text;
    QString nullText;      // how a null is written (and read back)
    // Rewrites the value on the way out and back (a list that holds commas).
    std::function<QString(const QString &)> toFile;
    std::function<QString(const QString &)> fromFile;
    // An empty number field: refused like any other text that is no number
    // (a fee), or read as emptyValue (null unless set).
    bool required = false;
    QVariant emptyValue;
    // The bounds of a number field (whole units of an amount), when not 0 to
    // the file's limit: a code (0 to 5), a flag (0 or 1), or a number its
    // editor takes with a sign.
    std::optional<qint64> least, most;
    // A text field that must be one of these (none: any text).
    QStringList choices;
};

struct SettingsFileDef {
    QString fileName;      // the fixed upper-case name, e.g. "BKSETCO.TXT"
    QString table;
    QList<SettingsField> fields;
    QString orderBy;       // the export's row order (the window's list order)
    int dashes = 137;      // hyphens of the third comment line
    // The count the first comment line announces, when the shops' files say
    // another than the fields (0: the number of fields).
    int announcedFields = 0;
    // Whether a line's fields past the last are refused (naming the line)
    // rather than left out; the shops' files of some formats carry one more.
    bool exactFields = false;
    // Rows the import leaves out besides comment and blank lines.
    std::function<bool(const QStringList &pieces)> skipRow;
    // The fields (by position) that together pick a row for its readers: two
    // lines with the same values there are refused, naming both lines.
    QList<int> keyFields;

    // The window's texts.
    QString questionTitle;
    QStringList questionLines;
    QString dialogFilter;  // for the open-file dialog, e.g. "'BKSETCO.TXT' Files (*.TXT)"
    QString wrongFileMessage;
    QString successMessage;
};

namespace SettingsTextFile {

constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;
constexpr qint64 kMaxWhole = 1000000;
constexpr qint64 kMaxAmountWhole = 1000000;  // 元 (or points)
constexpr int kMaxTextLength = 500;

// A rule editor's box for a column its file carries: within the file's
// bounds, so every rule saved there loads again. A count from least (1 where
// 0 means nothing) to kMaxWhole; a fee from 0 to kMaxAmountWhole.
inline FieldReader::Field countField(const QString &caption, qint64 least = 0)
{
    return FieldReader::count(caption, least, kMaxWhole);
}
inline FieldReader::Field feeField(const QString &caption)
{
    return FieldReader::amount(caption, Money::whole(kMaxAmountWhole));
}

// The three comment lines.
QStringList headerLines(const SettingsFileDef &def);
// The whole file for the table's rows as they stand.
bool fileLines(const SettingsFileDef &def, QStringList *lines, QString *error);

// Writes the file into the shop folder (replacing it); path is its full path.
bool exportTable(const SettingsFileDef &def, QString *path, QString *error);

struct Parsed {
    bool ok = false;
    QList<QVariantList> rows;  // column values in field order
    int badLine = 0;           // 1-based line of the first fault
    QString error;             // what is wrong there
};
Parsed parse(const SettingsFileDef &def, const QStringList &lines);

// Whether a chosen file may be imported: its name ends with the fixed name,
// in any case.
bool nameMatches(const SettingsFileDef &def, const QString &path);

// Reads, checks and loads a file: the rows replace the table in one
// transaction, or nothing changes. error tells the line and the fault, or
// that the file holds no rule line.
bool importFile(const SettingsFileDef &def, const QString &path, qint64 *rows, QString *error);
// Replaces every row of the table by these (values in field order), in one transaction.
SqlResult replaceRows(const SettingsFileDef &def, const QList<QVariantList> &rows);

// The two buttons' work. Export writes the file and opens it in the text
// editor: done, or failed with the message to show. Import loads a chosen
// file: refused with the window's wrongFileMessage when its name is not the
// file's, failed with the line and fault, done with the window's
// successMessage; every message names the chosen file.
PostingResult exportAndOpen(const SettingsFileDef &def);
PostingResult importChosen(const SettingsFileDef &def, const QString &path);
// The export's two halves: the file written (the table read: off the screen's
// thread in the window, SettingsTextFileUi), then opened in the text editor.
PostingResult exportFile(const SettingsFileDef &def, QString *path);
PostingResult openExported(const QString &path);

}  // namespace SettingsTextFile
