/*
 * Reads, checks and saves the booths' names and their tariffs per weekday, and describes the text
 * file those tariffs travel in. valueColumns() is the backbone: the form's values, the cleared
 * values, the checks and the save all go by its positions. A save passes through valueRefusal(),
 * the booth and weekday check and clash() before RuleTables writes the row. billTariff() turns the
 * same row into the prices a bill works with, and notes which of them were never set. The column
 * list and types come from tariffTable(), so form, list and file follow the table's definition.
 */
#include "booths/BoothTariffs.h"

#include "core/FieldReader.h"
#include "core/NumberBox.h"
#include "core/NumberText.h"
#include "db/QueryFacade.h"
#include "settings/RuleControlMap.h"
#include "settings/SettingsTextFile.h"

#include <QDate>
#include <QRegularExpression>

namespace BoothTariffs {

namespace {

// Held as UTF-8 bytes, so it must go through QString::fromUtf8() wherever it is shown.
const char *const kPickFirst = "請先指定(選取)要修改的資料項!!";

// The weekdays in the list's order, Monday first, as one sort key.
QString weekdayOrder()
{
    // The characters themselves do not sort in the order of the week. Anything that is no weekday
    // gets 8 and comes last.
    return QStringLiteral("CASE 星期 WHEN '一' THEN 1 WHEN '二' THEN 2 WHEN '三' THEN 3 WHEN '四' THEN 4 "
                          "WHEN '五' THEN 5 WHEN '六' THEN 6 WHEN '日' THEN 7 ELSE 8 END");
}

bool wholeColumn(const QString &column)
{
    // A column the table does not have counts as not whole, so its text would be checked as an
    // amount.
    const Column *c = tariffTable().column(column);
    return c && c->type == ColType::Int;
}

// The record set must stand on a row and its query must have selected rid, 序號, 號碼 and 名稱.
Booth boothOf(const Recordset &rs)
{
    return {rs.rowId(), rs.integer(QStringLiteral("序號")), rs.text(QStringLiteral("號碼")),
            rs.text(QStringLiteral("名稱"))};
}

}  // namespace

Recordset boothList(int boothCount)
{
    // Serials count from 0, so with 12 booths the last one listed is 11.
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid, 序號, 號碼, 名稱 FROM 包廂設定 WHERE 序號 < ? ORDER BY 序號, rid"), {boothCount});
}

Booth booth(qint64 rowId)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 序號, 號碼, 名稱 FROM 包廂設定 WHERE rid = ?"), {rowId});
    return rs.isEOF() ? Booth{} : boothOf(rs);
}

QString boothRefusal(const QString &number, const QString &name)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    // One to three digits: "7" and "012" pass, while an empty number, "A1" and "1234" do not.
    if (!digits.match(number).hasMatch())
        return QStringLiteral("號碼必須是數值") + (number.size() > kNumberLength ? QStringLiteral("(最多 3 碼)") : QString());
    if (name.size() > kNameLength)
        return QStringLiteral("名稱最多 %1 個字").arg(kNameLength);
    return FieldReader::controlRefusal(QStringLiteral("名稱"), name);
}

PostingResult saveBooth(qint64 rowId, const QString &number, const QString &name)
{
    if (const QString refusal = boothRefusal(number, name); !refusal.isEmpty())
        return PostingResult::refusal(refusal);
    if (rowId < 0)
        return PostingResult::refusal(QString::fromUtf8(kPickFirst));
    const SqlResult r =
        MSSQLMod::ExecSql(QStringLiteral("UPDATE 包廂設定 SET 號碼 = ?, 名稱 = ? WHERE rid = ?"), {number, name, rowId});
    // An update that ran but touched no row means the booth row no longer exists. A failed
    // statement skips this test and is reported with its own error.
    if (r && r.rowsAffected == 0)
        return PostingResult::refusal(RuleTables::goneMessage());
    return PostingResult::of(r);
}

const QStringList &weekdays()
{
    static const QStringList days{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                                  QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
    return days;
}

QString weekdayOf(const QDate &day)
{
    // Qt counts Monday as 1 and Sunday as 7, so Sunday reads index 6, "日". An invalid date has day
    // 0, which would give index -1, hence the test first.
    return day.isValid() ? weekdays().at(day.dayOfWeek() - 1) : QString();
}

BoothBill::Tariff billTariff(const Recordset &rs)
{
    BoothBill::Tariff t;
    // Tested for null first, so a way never set stays empty and is not taken for the minimum spend
    // "0".
    t.way = rs.isNull(QStringLiteral("計費方式")) ? QString() : rs.text(QStringLiteral("計費方式")).trimmed();
    t.minimumHours = rs.integer(QStringLiteral("最低消費時"));
    t.minimumPrice = rs.money(QStringLiteral("最低消費元"));
    t.tier1Minutes = rs.integer(QStringLiteral("第1層每超過分鐘"));
    t.tier1Price = rs.money(QStringLiteral("第1層加收"));
    t.tier2Minutes = rs.integer(QStringLiteral("第2層每超過分鐘"));
    t.tier2Price = rs.money(QStringLiteral("第2層加收"));
    t.unitMinutes = rs.integer(QStringLiteral("計時分鐘"));
    t.unitPrice = rs.money(QStringLiteral("計時元"));
    // A rate never set gives no discount.
    t.memberRate = rs.isNull(QStringLiteral("會員折扣")) ? 100 : rs.integer(QStringLiteral("會員折扣"));
    t.graceMinutes = rs.integer(QStringLiteral("分內不計費"));
    t.packageHours = rs.integer(QStringLiteral("每包小時"));
    t.packagePrice = rs.money(QStringLiteral("小時元"));
    // The price fields alone cannot tell an empty price from a price of 0. The names collected
    // here let the start of a session refuse the empty one.
    for (const char *column : {"最低消費元", "第1層加收", "第2層加收", "計時元", "小時元"})
        if (rs.isNull(QString::fromUtf8(column)))
            t.unset << QString::fromUtf8(column);
    return t;
}

QString unsetPriceText(const QString &table, const QString &row, const QString &column, const QString &consequence)
{
    // Named by the window the owner sets the tariff in (包廂設定), not by
    // its table; the overnight tariff's window is titled by its table.
    const QString window = table == QStringLiteral("包廂計費設定") ? QStringLiteral("包廂設定") : table;
    // The three names are filled in with one call, so a "%1" inside a name is not replaced again;
    // the consequence is simply appended.
    return QStringLiteral("在〔%1〕中,〔%2〕的〔%3〕未設定(空白),").arg(window, row, column) + consequence;
}

const RowIdTable &tariffTable()
{
    // Built once and shared. Its sort order also serves the tariff file.
    static const RowIdTable t{QStringLiteral("包廂計費設定"), QStringLiteral("序號, ") + weekdayOrder()};
    return t;
}

const std::array<QString, 13> &valueColumns()
{
    // The order is a contract: form.values and clearedValues() use the same positions, so a column
    // added or moved here must be added or moved there too.
    static const std::array<QString, 13> columns{
        QStringLiteral("最低消費時"), QStringLiteral("最低消費元"), QStringLiteral("第1層每超過分鐘"),
        QStringLiteral("第1層加收"),  QStringLiteral("第2層每超過分鐘"), QStringLiteral("第2層加收"),
        QStringLiteral("計時分鐘"),   QStringLiteral("計時元"),     QStringLiteral("會員折扣"),
        QStringLiteral("分內不計費"), QStringLiteral("每包小時"),   QStringLiteral("小時元"),
        QStringLiteral("提醒")};
    return columns;
}

const std::array<QString, 13> &clearedValues()
{
    // By position: the first value is one hour of 最低消費時, the ninth is 會員折扣 at 100, which is no
    // discount, and the last is a reminder of 30 minutes.
    static const std::array<QString, 13> values{
        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),   QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),   QStringLiteral("100"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("30")};
    return values;
}

namespace {
std::optional<FieldReader::Field> valueField(const QString &column)
{
    // Must come before the type test: this is a whole-number column too and would otherwise be
    // checked as a plain count.
    if (column == QStringLiteral("會員折扣"))
        return FieldReader::rate(column);
    const Column *c = tariffTable().column(column);
    if (!c)
        return std::nullopt;
    // No value below 0 (a charge, a count of minutes); within what the tariff
    // file carries, so every tariff saved here loads again. Decimals stay.
    if (c->type == ColType::Int)
        return SettingsTextFile::countField(column);
    return SettingsTextFile::feeField(column);
}
}  // namespace

// Each value passes two checks, first that it is a number of the right kind, then that it lies in
// the column's range. The first fault in column order is returned, so the operator sees one at a
// time.
QString valueRefusal(const TariffForm &form)
{
    for (size_t i = 0; i < valueColumns().size(); ++i) {
        const QString &column = valueColumns()[i];
        const bool whole = wholeColumn(column);
        const QString text = form.values[i].trimmed();
        if (QString fault = RuleControlMap::numberRefusal(whole ? NumberBox::Kind::Whole : NumberBox::Kind::Amount,
                                                          text, column);
            !fault.isEmpty())
            return fault;
        if (const QString fault = valueField(column).has_value() ? FieldReader::read(*valueField(column), text).refusal
                                                                   : QString();
            !fault.isEmpty())
            return fault;
    }
    return {};
}

Recordset tariffs(qint64 serial)
{
    // Only the fixed sort text is put into the statement; the serial is bound. clash() counts its
    // positions in this order.
    return MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT * FROM 包廂計費設定 WHERE 序號 = ? ORDER BY %1, rid").arg(weekdayOrder()), {serial});
}

QStringList tariffCells(const Recordset &row)
{
    QStringList cells;
    // One cell per table column, in the table's order, so a list's headings must follow the same
    // columns.
    for (const Column &c : tariffTable().columns())
        cells << fieldText(fieldKindOf(c.type), row.value(c.name));
    return cells;
}

TariffForm formOf(const Recordset &row)
{
    TariffForm form;
    form.serial = row.text(QStringLiteral("序號"));
    form.weekday = row.text(QStringLiteral("星期"));
    // Only "0" is the minimum spend. An empty way opens as timed, and saving the form then stores
    // it as "1".
    form.timed = row.text(QStringLiteral("計費方式")).trimmed() != QStringLiteral("0");
    for (size_t i = 0; i < valueColumns().size(); ++i) {
        // Every name in valueColumns() must be a column of the table, since the result is used
        // without a test.
        const Column *c = tariffTable().column(valueColumns()[i]);
        form.values[i] = fieldText(fieldKindOf(c->type), row.value(c->name));
    }
    return form;
}

QString clash(const TariffForm &form, qint64 rowId)
{
    // The serial is only converted here; saveTariff() has checked it as a number before calling.
    const qint64 serial = form.serial.trimmed().toLongLong();
    Recordset rs = tariffs(serial);
    // Positions start at 1: with rows for 一, 三 and 五, a second 三 names number 2. The row with the
    // given rowId is passed over, so a changed row does not clash with itself.
    for (int position = 1; !rs.isEOF(); rs.MoveNext(), ++position)
        if (rs.text(QStringLiteral("星期")) == form.weekday && rs.rowId() != rowId)
            return QStringLiteral("序號 %1 星期%2 已有計費設定(編號 %3),同一包廂同一星期只能有一筆計費設定!!")
                .arg(serial)
                .arg(form.weekday)
                .arg(position);
    return {};
}

PostingResult saveTariff(bool change, qint64 rowId, const TariffForm &form, qint64 *savedRowId)
{
    if (const QString refusal = valueRefusal(form); !refusal.isEmpty())
        return PostingResult::refusal(refusal);
    if (change && rowId < 0)
        return PostingResult::refusal(QString::fromUtf8(kPickFirst));
    // The booth rows' serials, as the tariff file carries them.
    if (!FieldReader::read(FieldReader::count(QStringLiteral("序號"), -1, 65), form.serial) || !weekdays().contains(form.weekday))
        return PostingResult::refusal(QStringLiteral("請先指定(選取)包廂及星期!!"));
    // Asked before the write so the operator learns which row is in the way; the unique index on
    // booth and weekday would only make the write fail.
    if (const QString refusal = clash(form, rowId); !refusal.isEmpty())
        return PostingResult::refusal(refusal);
    QHash<QString, QString> texts{{QStringLiteral("序號"), form.serial.trimmed()},
                                  {QStringLiteral("星期"), form.weekday},
                                  {QStringLiteral("計費方式"), form.timed ? QStringLiteral("1") : QStringLiteral("0")}};
    for (size_t i = 0; i < valueColumns().size(); ++i)
        texts.insert(valueColumns()[i], form.values[i].trimmed());
    // A row id of -1 stands for a new row; a change passes the id of the row picked.
    return RuleTables::save(tariffTable(), change ? rowId : -1, texts, savedRowId);
}

PostingResult deleteTariff(qint64 rowId)
{
    return RuleTables::remove(tariffTable(), rowId);
}

const SettingsFileDef &file()
{
    static const SettingsFileDef def = [] {
        SettingsFileDef d;
        d.fileName = QStringLiteral("BOXCHS.TXT");
        d.table = tariffTable().table;
        // The fields follow the table's columns, so a column added to the table joins the file as
        // a required field without a change here.
        for (const Column &c : tariffTable().columns()) {
            SettingsField f;
            f.column = c.name;
            f.description = c.name;
            f.kind = fieldKindOf(c.type);
            f.required = true;
            if (c.name == QStringLiteral("序號")) {
                // Every booth row's tariff travels, the booths beyond those run included.
                f.least = -1;
                // The same range of -1 to 65 is used in saveTariff(). Change both together, or a
                // tariff saved there could be outside what the file takes.
                f.most = 65;
            } else if (c.name == QStringLiteral("星期")) {
                f.choices = weekdays();
            } else if (c.name == QStringLiteral("計費方式")) {
                // The two values saveTariff() writes: "0" for the minimum spend and "1" for timed.
                f.choices = {QStringLiteral("0"), QStringLiteral("1")};
            } else if (c.name == QStringLiteral("會員折扣")) {
                f.most = 100;  // a member pays at most the full charge
            }
            d.fields << f;
        }
        d.orderBy = tariffTable().orderBy + QStringLiteral(", rid");
        d.dashes = 155;
        // 序號 and 星期 are declared first in the table and are the pair its unique index is on.
        // Moving them there means changing these positions.
        d.keyFields = {0, 1};
        d.questionTitle = QStringLiteral("將包廂計費設定匯入系統資料庫");
        d.questionLines = {QStringLiteral("將{包廂計費設定:BOXCHS.TXT}匯入系統資料庫"),
                           QStringLiteral("如此做,原本設定將不保留;將採用匯入的{包廂計費設定}")};
        d.dialogFilter = QStringLiteral("'BOXCHS.TXT' Files (*.TXT)");
        d.wrongFileMessage = QStringLiteral("包廂計費設定檔指定錯誤.");
        d.successMessage = QStringLiteral("系統已成功匯入{包廂計費設定}");
        return d;
    }();
    return def;
}

}  // namespace BoothTariffs
