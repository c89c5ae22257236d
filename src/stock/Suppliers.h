#pragma once
// The suppliers' record 書商 (the engine of Frm_sabkmy): thirteen text
// columns, listed by 書商代碼 and changed or deleted by row id, so a supplier
// added or removed at another station never shifts a change onto another
// row. A code another supplier holds is refused on add and on change.

#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Suppliers {

enum Refusal { CodeTaken = 1, Gone, CodeEmpty };

// The columns in the order of the boxes Txt(0) to Txt(12).
const QStringList &columns();

struct Supplier {
    qint64 rowId = -1;
    std::array<QString, 13> fields;  // 書商代碼, 書商名稱, ... 備註D
    const QString &code() const { return fields[0]; }
    const QString &name() const { return fields[1]; }
};

// Every supplier, by code (row id within a code); nullopt when the query failed.
std::optional<QList<Supplier>> list(QString *error = nullptr);
std::optional<Supplier> byRowId(qint64 rowId, QString *error = nullptr);

// rowId < 0 adds a supplier; savedRowId receives the row written.
PostingResult save(qint64 rowId, const std::array<QString, 13> &fields, qint64 *savedRowId = nullptr);
PostingResult remove(qint64 rowId);

// The supplier choice of the payables: "code name" (the name trimmed), by code.
struct Entry {
    QString code;
    QString text;
};
std::optional<QList<Entry>> entries(QString *error = nullptr);
// The code of an entry's text: what stands before its first blank.
QString codeOf(const QString &entryText);

}  // namespace Suppliers
