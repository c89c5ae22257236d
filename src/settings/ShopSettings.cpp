/*
 * Reads one row of 店內參數設定 into the global ShopSettings and hands parts of it on to the window
 * painters and the receipt printer. loadShopSettings opens the row, wraps it in a RowReader and
 * copies it column by column. Where certain columns are null it also writes a default back to the
 * same row. StationSuffix() decides which printer columns belong to this station.
 * applyWindowBackground and currentReceiptStation read ShopSettings, not the database, so they
 * reflect the last load or whatever has been put there since.
 */
#include "settings/ShopSettings.h"

#include "io/WindowBackground.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "core/Records.h"
#include "db/Schema.h"
#include "io/ShopFolder.h"
#include "settings/MailPassword.h"

#include <QDir>

QString stationColumn(const QString &base, const QString &suffix)
{
    return base + suffix;
}

namespace {

// One pass over the first row: reads fields and writes the null defaults.
class RowReader {
public:
    RowReader(Recordset &rs) : m_rs(rs) {}

    void text(const char *column, QString &field) const
    {
        // A null empties the field here, while number() leaves its field alone, so text fields
        // need no preset before a reload.
        const QVariant v = m_rs.value(QString::fromUtf8(column));
        field = v.isNull() ? QString() : v.toString();
    }
    template <class T> void number(const char *column, T &field) const { number(QString::fromUtf8(column), field); }
    template <class T> void number(const QString &column, T &field) const
    {
        const QVariant v = m_rs.value(column);
        // Null or unreadable text keeps the field's present value. Callers that need a fixed
        // fallback must therefore set it first, as the load does with 9 for 書籍長度.
        if (v.isNull())
            return;
        bool ok = false;
        // Goes through text, so a number held in a text column is read too: " 12 " gives 12, while
        // "12.5" or "abc" fails and changes nothing.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            field = T(n);
    }
    // A null column gets its default in the row and in memory.
    template <class T> void numberOrDefault(const QString &column, T &field, qint64 def)
    {
        // A column the table lacks does not count as null here; it falls through to number() and
        // nothing is written for it.
        if (m_rs.fieldIndex(column) >= 0 && m_rs.value(column).isNull()) {
            writeDefault(column, def);
            field = T(def);
            return;
        }
        number(column, field);
    }
    void writeDefault(const QString &column, const QVariant &value)
    {
        // Without this test a table lacking the column would be sent an UPDATE naming an unknown
        // column. The result of the UPDATE is dropped, so a failed write does not stop the load.
        if (m_rs.fieldIndex(column) < 0)
            return;
        // The column name comes from the program, never from input.
        (void)MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內參數設定 SET %1 = ? WHERE %2 = ?").arg(column, kRowId),
                                {value, m_rs.rowId()});
    }
    bool isNull(const QString &column) const { return m_rs.value(column).isNull(); }

private:
    Recordset &m_rs;
};

}  // namespace

bool loadShopSettings(ShopSettingsLoad which)
{
    // A password an older version stored in the clear is sealed at the first
    // login; if that fails it is still read, and sealed at the next save.
    if (which == ShopSettingsLoad::Login)
        (void)MailPassword::sealStoredClearText();
    // Ordering by row id makes the first row the same one at each load if the table holds several;
    // writeDefault aims at that row through rowId().
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內參數設定 ORDER BY %1").arg(kRowId));
    if (!rs.ok() || rs.isEOF())
        return false;
    RowReader row(rs);
    ShopSettingsRecord &s = ShopSettings;
    const QString suffix = StationSuffix();

    row.text("店名", s.ShopName);
    row.text("電話", s.ShopTel);
    row.text("地址", s.ShopAddr);
    row.text("書碼代碼", s.BkCodePrefix);
    row.text("會員代碼", s.VipCodePrefix);
    s.VipNetPassword = QStringLiteral("9517");
    if (!row.isNull(QStringLiteral("網碼預設")))
        row.text("網碼預設", s.VipNetPassword);
    // A login load leaves VipCodeLen as it was. For the main window the 9 is set first because
    // number() passes over a null.
    if (which == ShopSettingsLoad::MainWindow) {
        if (row.isNull(QStringLiteral("會員長度")))
            s.VipCodeLen = 9;
        row.number("會員長度", s.VipCodeLen);
    }
    row.text("smtp", s.smtp);
    row.text("MAIL", s.MAIL);
    if (which == ShopSettingsLoad::Login) {
        row.text("MAILID", s.MAILID);
        QString stored;
        row.text("MAILPW", stored);
        // Kept sealed in the row; a seal this station cannot open sends no mail.
        s.MAILPW = MailPassword::open(stored).value_or(QString());
        row.text("MAILSSL", s.MAILSSL);
    }
    row.number("SysColor", s.SysColor);
    QString picture;
    row.text("filegif", picture);
    // The column holds a file name, looked up in back/ under the shop folder: "a.jpg" becomes
    // <shop folder>/back/a.jpg. An empty name stays empty instead of turning into the path of the
    // folder itself.
    s.filegif = picture.isEmpty() ? QString() : QDir(ShopFolder::path()).filePath(QStringLiteral("back/") + picture);
    row.number("SysR", s.SysR);
    row.number("SysG", s.SysG);
    row.number("SysB", s.SysB);
    row.number("SysH", s.SysH);
    row.number("SysV", s.SysV);
    row.number("SysC", s.SysC);

    // Every station's printer columns get their defaults; this station's go into memory.
    const QStringList printerBases{QStringLiteral("PRINTYN"), QStringLiteral("printnum"), QStringLiteral("PRINTCOM")};
    for (const QString &st : Schema::stationSuffixes()) {
        for (const QString &base : printerBases) {
            const QString column = stationColumn(base, st);
            if (rs.fieldIndex(column) >= 0 && row.isNull(column))
                row.writeDefault(column, 0);
        }
    }
    // Zeroed first because number() skips a null. The recordset was also opened before the
    // defaults above were written, so without this a reload could keep the values of an earlier
    // load.
    s.PrintYN = 0;
    s.PrintNum = 0;
    s.PrintCom = 0;
    row.number(stationColumn(QStringLiteral("PRINTYN"), suffix), s.PrintYN);
    row.number(stationColumn(QStringLiteral("printnum"), suffix), s.PrintNum);
    row.number(stationColumn(QStringLiteral("PRINTCOM"), suffix), s.PrintCom);

    row.numberOrDefault(QStringLiteral("SALES"), s.SALES, 0);
    row.numberOrDefault(QStringLiteral("PRINTCT"), s.PRINTCT, 1);

    // The receipt kinds count only on a station whose PRINTOK column is 1.
    int printOk = 0;
    // A null or unreadable PRINTOK leaves printOk at 0, which switches the receipt kinds off for
    // this station.
    row.number(stationColumn(QStringLiteral("PRINTOK"), suffix), printOk);
    int *kinds[] = {&s.PRINTA, &s.PRINTB, &s.PRINTC, &s.PRINTD, &s.PRINTE, &s.PRINTF, &s.PRINTG};
    const char *kindColumns[] = {"PRINTA", "PRINTB", "PRINTC", "PRINTD", "PRINTE", "PRINTF", "PRINTG"};
    for (int i = 0; i < 7; ++i) {
        int value = 0;
        // Read through a local so that a null still gets its 0 in the row when this station prints
        // no kinds. With PRINTA = 1 and PRINTOK = 0, memory gets 0 and the row keeps its 1. The
        // two arrays must stay in the same order.
        row.numberOrDefault(QString::fromLatin1(kindColumns[i]), value, 0);
        *kinds[i] = printOk == 1 ? value : 0;
    }

    row.numberOrDefault(QStringLiteral("PRINTOUTX"), s.PRINTOUTX, 0);
    // A null day becomes today in both row and memory; a value that is no valid date leaves
    // s.PRINTDAY as it was.
    if (row.isNull(QStringLiteral("PRINTDAY"))) {
        row.writeDefault(QStringLiteral("PRINTDAY"), Clock::todayText());
        s.PRINTDAY = Clock::today();
    } else {
        const QDate day = rs.date(QStringLiteral("PRINTDAY"));
        if (day.isValid())
            s.PRINTDAY = day;
    }
    row.numberOrDefault(QStringLiteral("hourMod"), s.hourMod, 1);

    row.text("BKASKHOME", s.BKASKHOME);
    row.number("bkco", s.bkco);
    row.number("bkcoinfb", s.bkcoinfb);
    row.number("viplkbk", s.viplkbk);
    row.number("printa_yn", s.printa_yn);
    row.number("startvol", s.startvol);
    row.number("volumepk", s.volumepk);
    row.text("volumeid", s.volumeid);
    row.number("volumeco", s.volumeco);
    row.number("volumecop", s.volumecop);
    row.number("volvip", s.volvip);
    row.text("volbk", s.volbk);
    row.number("vipmask", s.vipmask);
    row.number("vipcardlen", s.vipcardlen);
    row.text("品餐類別", s.MealBkTypes);
    row.number("押金折數", s.DepositRate);
    if (row.isNull(QStringLiteral("書籍長度")))
        s.BkCodeLen = 9;
    row.number("書籍長度", s.BkCodeLen);
    row.text("書名斷行", s.BkNameWrap);
    // Comes after the Sys fields and filegif are filled, since it copies them from ShopSettings.
    applyWindowBackground();
    return true;
}

void applyWindowBackground()
{
    WindowBackground b;
    b.SysColor = ShopSettings.SysColor;
    b.filegif = ShopSettings.filegif;
    b.SysR = ShopSettings.SysR;
    b.SysG = ShopSettings.SysG;
    b.SysB = ShopSettings.SysB;
    b.SysH = ShopSettings.SysH;
    b.SysV = ShopSettings.SysV;
    b.SysC = ShopSettings.SysC;
    WindowBackground::set(b);
}

ReceiptStation currentReceiptStation()
{
    // A copy made at the time of the call: a later load does not alter a ReceiptStation already
    // handed out.
    ReceiptStation station;
    station.PrintYN = ShopSettings.PrintYN;
    station.PrintNum = ShopSettings.PrintNum;
    station.PrintCom = ShopSettings.PrintCom;
    station.PRINTCT = ShopSettings.PRINTCT;
    return station;
}
