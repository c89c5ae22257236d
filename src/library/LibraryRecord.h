#pragma once
// One record of the shared book library (a row of STOREBKS): one book by its
// international book code with the catalogue fields of a 店內書籍 row. The
// library server and this shop's copy hold the same columns.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

struct LibraryRecord {
    QDate CRDATE;         // creation day; invalid when the record has none (or no date)
    QString INTERBKBAR;   // 國際書碼
    QString CLASSES;      // 類別
    QString ARKS;         // 櫃位
    QString STOREBKBAR;   // 店內書碼
    QString SHANGCODE;    // 書商代碼
    QString BKName;       // 書名
    QString ASERIES;      // 系列
    QString PENSTER;      // 作者
    QString BKCONCERN;    // 出版社
    QString PORGY;        // 集數 as text ("3", "2.5"), "" when null
    QString MARKSPRICE;   // 定價 as text, "" when null
    QString REPERTORY;    // 庫存 as text, "" when null
    QString BKCREATE;     // the sharing shop's name; filled by the library server

    // The columns in the order an upload fills them (BKCREATE last).
    static const QStringList &columns();
    // CRDATE as "yyyy-MM-dd", "" when none.
    QString dateText() const;
    // From values named by column (any letter case); a null reads empty.
    // hundredths: PORGY and MARKSPRICE are money columns (the shop's copy);
    // else decimals (the server).
    static LibraryRecord fromValues(const QStringList &names, const QVariantList &values, bool hundredths);
};

// A 店內書籍 row of the shop as the upload lists it.
struct ShopBookRow {
    QVariant created;  // 建檔日期 as stored
    QString code, category, title, series, author, publisher;
    QVariant volume, price;  // money columns as stored
};

namespace LibraryRecords {
// The record an upload adds for a book: the code trimmed and without "'",
// category, title, series, author and publisher without "'", CRDATE the day
// alone, shelf, in-shop code and supplier empty, stock 1; BKCREATE is left
// to the library server.
LibraryRecord forUpload(const ShopBookRow &book);
// The text without any "'".
QString withoutApostrophes(const QString &text);
}  // namespace LibraryRecords
