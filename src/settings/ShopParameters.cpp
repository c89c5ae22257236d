/*
 * Turns the shop's one settings row into editor boxes and back, and copies saved values into the
 * ShopSettings held in memory. Reading goes from load to formFromRow. Saving goes from check to
 * prepare, which builds a list of columns and values, then to write, which locks the row, compares
 * it and updates it in one transaction, and last to refresh. A form must pass through prepare
 * before write, and refresh belongs after a successful write, since it changes shared memory
 * without touching the database. The test receipt and the serial port probe stand apart from that
 * path.
 */
#include "settings/ShopParameters.h"

#include "core/FieldReader.h"

#include "core/NumberBox.h"
#include "core/NumberText.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "settings/MailPassword.h"
#include "settings/ShopSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ShopParameters {

namespace {

// The position here is the position in the form's receipts and in the kinds array of refresh, so
// the three must keep the same order.
const char *const kReceiptColumns[7] = {"PRINTA", "PRINTB", "PRINTC", "PRINTD", "PRINTE", "PRINTF", "PRINTG"};
// Same order as the form's rgb and bars and as the colours array in refresh; moving one entry
// alone would swap colours between the screen and the row.
const char *const kColourColumns[6] = {"SysR", "SysG", "SysB", "SysH", "SysV", "SysC"};
// Position 0 is station "01", and the same position indexes the form's stations and the column
// suffixes.
const QString kStationIds[5] = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                QStringLiteral("04"), QStringLiteral("05")};

// The column names hold Chinese characters in narrow literals, so they are decoded as UTF-8 here.
QString column(const char *name) { return QString::fromUtf8(name); }

// The station counts from 0. The suffix is appended to a base name such as PRINTYN to name that
// station's own column.
QString stationSuffix(int station) { return Schema::stationSuffixes().value(station); }

// Values are compared as the stored number: 0 and "0" alike, null like any
// other value.
std::optional<double> storedNumber(const QVariant &v)
{
    // Null is no number, so storedIs answers false for it whatever it is compared with; callers
    // rely on that for their fallback choice.
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    // Going through text lets numeric and text columns be read alike: 1, "1" and " 1 " all give 1.
    // Text such as "5x" gives none, unlike boxNumber, which takes its leading 5.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
bool storedIs(const QVariant &v, double n)
{
    const auto d = storedNumber(v);
    return d && *d == n;
}
// A whole number stored in the column, or none.
std::optional<qint64> storedWhole(const QVariant &v)
{
    const auto d = storedNumber(v);
    // The bound of 1e15 keeps the value where a double still holds whole numbers exactly and the
    // cast to qint64 cannot overflow. 2.5 gives none rather than 2.
    if (!d || std::floor(*d) != *d || std::fabs(*d) > 1e15)
        return std::nullopt;
    return qint64(*d);
}
// A null and an empty text look the same in a box, and so also count as equal when forms are
// compared.
QString shown(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// A list's entry at the stored position; -1 unchooses; anything else keeps
// the first entry the opening chose.
int listPosition(const QVariant &v, int count)
{
    // With count 3, a stored 2 gives 2 and -1 gives -1, while 5, 1.5 or null give 0.
    const auto n = storedWhole(v);
    if (n && *n == -1)
        return -1;
    if (n && *n >= 0 && *n < count)
        return int(*n);
    return 0;
}

// A ShopSettings field takes the box's number when it fits its width.
template <class T> void assign(T &field, const QString &box)
{
    const qint64 n = boxNumber(box);
    // A number outside the field's range leaves the old value in place instead of wrapping:
    // 3000000000 for a 32-bit int changes nothing. Text without a number arrives as 0 and is
    // assigned.
    if (n >= qint64(std::numeric_limits<T>::min()) && n <= qint64(std::numeric_limits<T>::max()))
        field = T(n);
}

const QString kSaved = QStringLiteral("〔店內基本設定〕儲存OK\r\n當有異動參數值,請結束並重新啟動{租書軟體}!!");
// Ends in a colon and a line break because the cause is appended to it at each failure.
const QString kNotSaved = QStringLiteral("〔店內基本設定〕儲存失敗,設定未變更:\r\n");
const QString kChangedElsewhere = QStringLiteral(
    "〔店內基本設定〕未儲存:開啟本視窗後,其他工作站已變更了設定。\r\n"
    "已重新讀取目前的設定,請確認後再修改並儲存!!");

}  // namespace

QStringList codeLetters()
{
    // The position in this list is what bookPrefixChoice holds, so the order must stay
    // alphabetical with "A" at 0.
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QLatin1Char(c));
    return out;
}

QList<int> categoryPicks(const QString &volbk, const QStringList &categories)
{
    QList<int> picks;
    // Returning early keeps an empty text from being split into one empty part, which could match
    // an empty list entry.
    if (volbk.isEmpty() || categories.isEmpty())
        return picks;
    for (const QString &part : volbk.split(QLatin1Char(','))) {
        const int at = int(categories.indexOf(part));
        // For "B,X,A,B" in the list A, B, C the parts give 1, none, 0 and a repeated 1, so the
        // picks are 1 and 0 before sorting.
        if (at >= 0 && !picks.contains(at))
            picks << at;
    }
    // Ascending order makes "B,A" and "A,B" give equal forms, so a different stored order does not
    // look like a changed setting.
    std::sort(picks.begin(), picks.end());
    return picks;
}

QString joinCategories(const QList<int> &picks, const QStringList &categories)
{
    // Sorts a copy, as the caller's picks are const. Picks 2 and 0 in the list A, B, C give "A,C",
    // and a position outside the list is skipped.
    QList<int> sorted = picks;
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int i : sorted)
        if (i >= 0 && i < categories.size())
            names << categories.at(i);
    return names.join(QLatin1Char(','));
}

ShopParameterForm formFromRow(const Recordset &rs, const QStringList &categories)
{
    // Starts from the form's defaults, then overwrites them from the row. The same conversion
    // serves the opening, the comparison and the reading back in write, so a change here affects
    // all three.
    ShopParameterForm f;
    auto v = [&rs](const char *name) { return rs.value(column(name)); };
    f.shopName = shown(v("店名"));
    f.shopTel = shown(v("電話"));
    f.shopAddr = shown(v("地址"));
    f.bookPrefix = shown(v("書碼代碼"));
    // The search is exact, so a stored "a", "AB" or empty text gives -1, and check then refuses
    // the save until a letter is chosen.
    f.bookPrefixChoice = int(codeLetters().indexOf(f.bookPrefix));
    f.memberPrefix = shown(v("會員代碼"));
    f.memberDigits = shown(v("會員長度"));
    f.smtp = shown(v("smtp"));
    f.mail = shown(v("MAIL"));
    f.mailId = shown(v("MAILID"));
    // Tells that a password exists without carrying its text into the form.
    f.mailPasswordStored = !shown(v("MAILPW")).isEmpty();
    // Anything but a stored 0, null included, shows as SSL.
    f.mailSsl = storedIs(v("MAILSSL"), 0) ? 0 : 1;
    // The row counts from 1 and the option from 0: a stored 2 is option 1, and any other value
    // falls to option 0. prepare maps it back.
    f.background = storedIs(v("SysColor"), 2) ? 1 : 0;
    f.picture = shown(v("filegif"));
    for (int i = 0; i < 6; ++i) {
        const QVariant c = v(kColourColumns[i]);
        const auto n = storedWhole(c);
        // A colour the bar cannot take shows in the box only; the bar stays.
        if (n && *n >= 0 && *n <= 255) {
            f.bars[size_t(i)] = int(*n);
            // The number is written out afresh, so a stored "007" shows as "7". A stored 300 takes
            // the other branch: the box shows "300" and the bar stays at 0.
            f.rgb[size_t(i)] = QString::number(*n);
        } else {
            f.rgb[size_t(i)] = shown(c);
        }
    }
    // Three outcomes: an odd or null value chooses neither option, and prepare then leaves the
    // column alone.
    f.sales = storedIs(v("SALES"), 0) ? 0 : storedIs(v("SALES"), 1) ? 1 : -1;
    for (int s = 0; s < 5; ++s) {
        const QString suffix = stationSuffix(s);
        StationBoxes &b = f.stations[size_t(s)];
        b.kind = shown(rs.value(QStringLiteral("PRINTYN") + suffix));
        b.position = shown(rs.value(QStringLiteral("printnum") + suffix));
        b.port = shown(rs.value(QStringLiteral("PRINTCOM") + suffix));
        b.prints = shown(rs.value(QStringLiteral("PRINTOK") + suffix));
    }
    f.copies = shown(v("PRINTCT"));
    f.serial = shown(v("PRINTOUTX"));
    const QDate day = rs.date(QStringLiteral("PRINTDAY"));
    // A value that cannot be read as a date is shown as the raw text instead of an empty box.
    f.serialDay = day.isValid() ? day.toString(QStringLiteral("MM-dd-yyyy")) : shown(v("PRINTDAY"));
    for (int i = 0; i < 7; ++i)
        f.receipts[size_t(i)] = storedIs(v(kReceiptColumns[i]), 1);
    f.hourMode = storedIs(v("hourMod"), 0) ? 0 : 1;
    f.askAllReturns = storedIs(v("BKASKHOME"), 1);
    f.depositPromptAll = storedIs(v("bkco"), 1);
    f.depositPromptAtConfirm = storedIs(v("bkcoinfb"), 1);
    f.absenceDays = shown(v("viplkbk"));
    f.askBeforeRentalReceipt = listPosition(v("printa_yn"), 2);
    f.couponOn = storedIs(v("startvol"), 1);
    f.couponPeriod = listPosition(v("volumepk"), 3);
    f.couponId = shown(v("volumeid"));
    f.couponNewRent = shown(v("volumeco"));
    f.couponOldRent = shown(v("volumecop"));
    f.couponMembers = shown(v("volvip"));
    f.couponCategories = categoryPicks(shown(v("volbk")), categories);
    f.maskRemarks = storedIs(v("vipmask"), 1);
    f.hiddenCardDigits = shown(v("vipcardlen"));
    f.mealCategories = shown(v("品餐類別"));
    f.depositRate = shown(v("押金折數"));
    f.bookDigits = shown(v("書籍長度"));
    // Only an exact "N" chooses the second entry; "n", null or any other text chooses the first.
    f.titleWrap = shown(v("書名斷行")) == QLatin1String("N") ? 1 : 0;
    return f;
}

ShopParameterForm load(const QStringList &categories, QString *error)
{
    // Sorted by row id so that the first row read here is the one write locks and updates, which
    // sorts the same way.
    const Recordset rs =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 店內參數設定 ORDER BY %1").arg(kRowId));
    if (!rs.ok()) {
        // error is set on a failed read and left untouched when the table is empty. Both return
        // the defaults, so the caller tells them apart by the text.
        if (error)
            *error = rs.error();
        return {};
    }
    if (rs.isEOF())
        return {};
    return formFromRow(rs, categories);
}

qint64 boxNumber(const QString &text)
{
    const double d = NumberText::Val(text);
    // Too large or non-finite numbers become 0, which keeps the cast below defined.
    if (!std::isfinite(d) || std::fabs(d) > 1e15)
        return 0;
    // So "2.5" gives 2, "3.5" gives 4 and "5x" gives 5. check has to refuse such a trailing letter
    // beforehand where it matters.
    return qint64(std::nearbyint(d));  // the default rounding: a half to the even neighbour
}

PostingResult check(ShopParameterForm &form)
{
    // The test is on the chosen letter, not the text, so typed text that matches no entry is
    // refused.
    if (form.bookPrefixChoice < 0)
        return PostingResult::refusal(QStringLiteral("書籍代碼選項請勿輸入其它文字或1碼以上"), kBookPrefixBox);
    // Trimmed in the form itself, so prepare stores and refresh copies the trimmed prefix.
    form.memberPrefix = form.memberPrefix.trimmed();
    if (form.memberPrefix.isEmpty())
        return PostingResult::refusal(QStringLiteral("會員代碼須1碼以上(不可含空白)"), kMemberPrefixBox);
    for (QChar c : form.memberPrefix)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return PostingResult::refusal(QStringLiteral("會員代碼不可包含 0~9 "), kMemberPrefixBox);
    // Val reads "6x" as 6 and lets it pass here; the whole-number test in the loop further down
    // refuses it. An empty box reads as 0 and is refused at once.
    if (NumberText::Val(form.memberDigits) < 4)
        return PostingResult::refusal(QStringLiteral("會員流水長度至少須4碼(含)以上 "), kMemberDigitsBox);
    if (NumberText::Val(form.bookDigits) < 4)
        return PostingResult::refusal(QStringLiteral("書籍流水長度至少須4碼(含)以上 "), kBookDigitsBox);
    bool numeric = false;
    // Empty text does not convert, so this box, unlike those in the list below, may not be left
    // blank. A fraction passes and is rounded when stored: "3.5" becomes 4.
    form.absenceDays.trimmed().toDouble(&numeric);
    if (!numeric)
        return PostingResult::refusal(QStringLiteral("租書日期超過N天提示的天數,必須是數值!!"), kAbsenceDaysBox);
    if (form.couponOn && form.couponId.trimmed().isEmpty())
        return PostingResult::refusal(QStringLiteral("啟動{憑卷租書},必須設定{憑卷號碼}"), kCouponIdBox);
    // Every other box the operator types a number into: one that holds none
    // ("5x", letters) is refused naming its field, never read as the number it
    // begins with. An empty box stands for 0, as a station's unused printer line.
    struct Box {
        QString text;
        QString caption;
        NumberBox::Kind kind;
        int refused;
    };
    // Whole and Amount choose the rule NumberBox applies. The order decides which field is named
    // when several are wrong, since the first refusal ends the check.
    QList<Box> boxes{{form.memberDigits, QStringLiteral("會員流水號碼數"), NumberBox::Kind::Whole, kMemberDigitsBox},
                     {form.bookDigits, QStringLiteral("書籍流水號碼數"), NumberBox::Kind::Whole, kBookDigitsBox},
                     {form.couponNewRent, QStringLiteral("憑卷新書租金"), NumberBox::Kind::Amount, kCouponNewRentBox},
                     {form.couponOldRent, QStringLiteral("憑卷舊書租金"), NumberBox::Kind::Amount, kCouponOldRentBox},
                     {form.couponMembers, QStringLiteral("憑卷對象"), NumberBox::Kind::Whole, kCouponMembersBox},
                     {form.depositRate, QStringLiteral("預算押金折數"), NumberBox::Kind::Amount, kDepositRateBox},
                     {form.copies, QStringLiteral("列印收據份數"), NumberBox::Kind::Whole, kCopiesBox},
                     {form.hiddenCardDigits, QStringLiteral("列印卡號隱藏碼數"), NumberBox::Kind::Whole,
                      kHiddenCardDigitsBox}};
    for (int s = 0; s < int(form.stations.size()); ++s) {
        const StationBoxes &b = form.stations[size_t(s)];
        const QString station = QStringLiteral("機台%1").arg(s + 1, 2, 10, QLatin1Char('0'));
        // Station 03 has s = 2, so its boxes start 8 past kStationBoxes and its RS232 box is at 10
        // past it. These reasons run beyond the enum's last name, so kStationBoxes must stay last
        // there.
        const int first = kStationBoxes + 4 * s;
        boxes << Box{b.kind, station + QStringLiteral("印表機介面"), NumberBox::Kind::Whole, first}
              << Box{b.position, station + QStringLiteral("LPT位置"), NumberBox::Kind::Whole, first + 1}
              << Box{b.port, station + QStringLiteral("RS232位置"), NumberBox::Kind::Whole, first + 2}
              << Box{b.prints, station + QStringLiteral("是否列印"), NumberBox::Kind::Whole, first + 3};
    }
    for (const Box &b : boxes)
        if (!b.text.trimmed().isEmpty() && !NumberBox::holds(b.kind, b.text))
            return PostingResult::refusal(NumberBox::refusal(b.kind, b.caption, b.text), b.refused);
    // A receipt is printed up to nine times; -1 copies is no count.
    if (!form.copies.trimmed().isEmpty())
        if (const FieldReader::Reading r =
                FieldReader::read(FieldReader::count(QStringLiteral("列印收據份數"), 0, kMaxReceiptCopies), form.copies);
            !r)
            return PostingResult::refusal(r.refusal, kCopiesBox);
    // No more digits hidden than a card has; -1 hides nothing and is no count.
    if (!form.hiddenCardDigits.trimmed().isEmpty())
        if (const FieldReader::Reading r = FieldReader::read(
                FieldReader::count(QStringLiteral("列印卡號隱藏碼數"), 0, kMaxHiddenCardDigits), form.hiddenCardDigits);
            !r)
            return PostingResult::refusal(r.refusal, kHiddenCardDigitsBox);
    return PostingResult::success();
}

PostingResult prepare(ShopParameterForm &form, const QStringList &categories, Update *update)
{
    // A refusal here returns before update is touched.
    if (PostingResult checked = check(form); !checked)
        return checked;

    QStringList &sets = update->sets;
    QVariantList &values = update->values;
    // Cleared so that a reused update does not carry old columns. A later refusal can leave it
    // partly filled, so it is fit for write only after success.
    sets.clear();
    values.clear();
    // Name and value are added together because the placeholders are bound by position; adding one
    // without the other would shift the values that follow.
    auto put = [&](const QString &name, const QVariant &value) {
        sets << name + QStringLiteral(" = ?");
        values << value;
    };
    QList<QPair<QString, QVariant>> texts;
    // Text columns are also remembered in texts, so that one test at the end can check their
    // content and length against the table.
    auto text = [&](const char *name, const QString &value) {
        put(column(name), value);
        texts.append({column(name), value});
    };
    auto number = [&](const QString &name, const QString &box) { put(name, boxNumber(box)); };
    auto flag = [&](const char *name, bool on) { put(column(name), on ? 1 : 0); };

    text("店名", form.shopName);
    text("電話", form.shopTel);
    text("地址", form.shopAddr);
    text("書碼代碼", form.bookPrefix);
    text("會員代碼", form.memberPrefix);
    number(QStringLiteral("會員長度"), form.memberDigits);
    text("smtp", form.smtp);
    text("MAIL", form.mail);
    text("MAILID", form.mailId);
    // With an empty box MAILPW stays out of the SET list, which is how the stored password
    // survives a save.
    if (!form.mailPassword.isEmpty()) {
        const std::optional<QString> sealed = MailPassword::seal(form.mailPassword);
        // A password that cannot be sealed stops the whole save, so neither the plain text nor the
        // other settings are written.
        if (!sealed)
            return PostingResult::failure(kNotSaved + QStringLiteral("郵件密碼無法加密保存 (station.ini 無法寫入)."));
        text("MAILPW", *sealed);
    }
    text("MAILSSL", form.mailSsl == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    put(QStringLiteral("SysColor"), form.background == 0 ? 1 : 2);
    text("filegif", form.picture);
    // The box text is stored, not the bar, as the bar does not follow a value outside 0 to 255.
    for (int i = 0; i < 6; ++i)
        number(column(kColourColumns[i]), form.rgb[size_t(i)]);
    // With -1 the column is left out, so an odd stored value is kept rather than replaced by a
    // guess.
    if (form.sales == 0 || form.sales == 1)
        put(QStringLiteral("SALES"), form.sales);
    for (int s = 0; s < 5; ++s) {
        const QString suffix = stationSuffix(s);
        const StationBoxes &b = form.stations[size_t(s)];
        number(QStringLiteral("PRINTYN") + suffix, b.kind);
        number(QStringLiteral("printnum") + suffix, b.position);
        number(QStringLiteral("PRINTCOM") + suffix, b.port);
        number(QStringLiteral("PRINTOK") + suffix, b.prints);
    }
    // When no whole number can be read, PRINTCT is left out and the stored count stays.
    if (const auto copies = NumberText::wholeNumber(form.copies))  // checked above
        put(QStringLiteral("PRINTCT"), *copies);
    for (int i = 0; i < 7; ++i)
        flag(kReceiptColumns[i], form.receipts[size_t(i)]);
    if (form.hourMode == 0 || form.hourMode == 1)
        put(QStringLiteral("hourMod"), form.hourMode);
    flag("BKASKHOME", form.askAllReturns);
    flag("bkco", form.depositPromptAll);
    flag("bkcoinfb", form.depositPromptAtConfirm);
    number(QStringLiteral("viplkbk"), form.absenceDays);
    put(QStringLiteral("printa_yn"), form.askBeforeRentalReceipt);
    flag("startvol", form.couponOn);
    put(QStringLiteral("volumepk"), form.couponPeriod);
    text("volumeid", form.couponId);
    number(QStringLiteral("volumeco"), form.couponNewRent);
    number(QStringLiteral("volumecop"), form.couponOldRent);
    number(QStringLiteral("volvip"), form.couponMembers);
    // Stores names rather than positions, so the text keeps its meaning when the category list
    // changes order.
    text("volbk", joinCategories(form.couponCategories, categories));
    flag("vipmask", form.maskRemarks);
    number(QStringLiteral("vipcardlen"), form.hiddenCardDigits);
    text("品餐類別", form.mealCategories);
    number(QStringLiteral("押金折數"), form.depositRate);
    number(QStringLiteral("書籍長度"), form.bookDigits);
    text("書名斷行", form.titleWrap == 1 ? QStringLiteral("N") : QStringLiteral("Y"));

    // A text holding a control character or past its column is refused by name.
    if (const QString why = textValuesRefusal(QStringLiteral("店內參數設定"), texts); !why.isEmpty())
        return PostingResult::refusal(why);

    return PostingResult::success();
}

// Both forms are taken by value, so clearing fields below does not touch the callers' forms.
bool sameSettings(ShopParameterForm a, ShopParameterForm b)
{
    // The receipt serial and its day move with every receipt a station
    // prints, and the password box is write-only: none is a setting shown.
    for (ShopParameterForm *f : {&a, &b}) {
        f->serial.clear();
        f->serialDay.clear();
        f->mailPassword.clear();
    }
    // The comparison is the form's defaulted one: a field added to the form takes part at once,
    // and one that changes by itself must be cleared above.
    return a == b;
}

PostingResult write(const Update &update, const QStringList &categories, const ShopParameterForm *shown,
                    ShopParameterForm *written)
{
    const Dialect &d = shopDb().dialect();
    // The same text serves the locked read and the reading back, so both look at the first row by
    // id.
    const QString firstRow =
        QStringLiteral("SELECT * FROM 店內參數設定 ORDER BY %1").arg(kRowId) + d.limit(1);
    Transaction tx;
    // The row kept from other writers until the commit, and compared with
    // what the window showed: a setting another station stored meanwhile is
    // never overwritten unseen.
    const Recordset before = MSSQLMod::OpenSqlRs(firstRow + d.forUpdate());
    if (!before.ok())
        return PostingResult::failure(kNotSaved + before.error());
    if (before.isEOF())
        return PostingResult::failure(kNotSaved + QStringLiteral("資料庫中沒有店內參數設定的資料列."));
    // The row is turned into a form first, so the comparison is of what the window would show, not
    // of raw values. A null shown falls through and skips the guard.
    if (shown && !sameSettings(formFromRow(before, categories), *shown))
        return PostingResult::refusal(kChangedElsewhere, kChangedElsewhereReason);
    // The column names come from the program, never from input.
    QVariantList values = update.values;
    // The row id goes last because its placeholder stands in the WHERE, after those of the SET
    // list: two columns make three values.
    values << before.rowId();
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內參數設定 SET %1 WHERE %2 = ?").arg(update.sets.join(QStringLiteral(", ")), kRowId),
        values);
    if (!r)
        return PostingResult::failure(kNotSaved + r.error);
    // A statement that ran but matched no row has stored nothing, so it is reported as a failure
    // too.
    if (r.rowsAffected == 0)
        return PostingResult::failure(kNotSaved + QStringLiteral("資料庫中沒有店內參數設定的資料列."));
    if (written) {
        // Read inside the transaction, after the update, so it shows the row as stored, with any
        // change the database made to the values.
        const Recordset after = MSSQLMod::OpenSqlRs(firstRow);
        if (!after.ok())
            return PostingResult::failure(kNotSaved + after.error());
        if (!after.isEOF())
            *written = formFromRow(after, categories);
    }
    // written may already be filled when the commit fails, so the caller should use it only with a
    // successful result.
    if (!tx.commit())
        return PostingResult::failure(kNotSaved + shopDb().lastError());
    return PostingResult::success(kSaved);
}

PostingResult save(ShopParameterForm &form, const QStringList &categories)
{
    Update update;
    if (PostingResult prepared = prepare(form, categories, &update); !prepared)
        return prepared;
    // The first null skips the comparison with the window, so settings stored meanwhile by another
    // station are overwritten; the second asks for no reading back.
    const PostingResult r = write(update, categories, nullptr, nullptr);
    // Runs after the commit, so memory never holds settings the database did not accept.
    if (r)
        refresh(form, categories, ServerSettings.CASHID);
    return r;
}

void refresh(const ShopParameterForm &form, const QStringList &categories, const QString &cashId)
{
    ShopSettingsRecord &s = ShopSettings;
    s.ShopName = form.shopName;
    s.ShopTel = form.shopTel;
    s.ShopAddr = form.shopAddr;
    // Memory holds the prefixes in capitals, while prepare stores them as typed.
    s.BkCodePrefix = form.bookPrefix.toUpper();
    s.VipCodePrefix = form.memberPrefix.toUpper();
    assign(s.VipCodeLen, form.memberDigits);
    s.smtp = form.smtp;
    s.MAIL = form.mail;
    s.SysColor = form.background == 0 ? 1 : 2;
    // The row holds a bare file name and memory the full path under back/. An empty name stays
    // empty, as joining it would give the folder itself.
    s.filegif = form.picture.isEmpty() ? QString() : QDir(ShopFolder::path()).filePath(QStringLiteral("back/") + form.picture);
    int *colours[6] = {&s.SysR, &s.SysG, &s.SysB, &s.SysH, &s.SysV, &s.SysC};
    for (int i = 0; i < 6; ++i)
        assign(*colours[i], form.rgb[size_t(i)]);
    if (form.sales == 0 || form.sales == 1)
        s.SALES = form.sales;
    // Stays 0 when cashId matches no station: the printer fields then keep their old values and
    // the receipt kinds below are all switched off.
    int printOk = 0;
    for (int st = 0; st < 5; ++st) {
        if (cashId != kStationIds[st])
            continue;
        const StationBoxes &b = form.stations[size_t(st)];
        assign(s.PrintYN, b.kind);
        assign(s.PrintNum, b.position);
        assign(s.PrintCom, b.port);
        // Kept aside because the kinds can be set only once the station's line is known.
        printOk = int(boxNumber(b.prints));
    }
    assign(s.PRINTCT, form.copies);
    // The receipt kinds count only where this station's 是否列印 is 1.
    int *kinds[7] = {&s.PRINTA, &s.PRINTB, &s.PRINTC, &s.PRINTD, &s.PRINTE, &s.PRINTF, &s.PRINTG};
    // With PRINTA ticked, a station whose box holds "1" gets 1, and one holding "0" or "2" gets 0.
    // The row itself keeps the ticks for the whole shop.
    for (int i = 0; i < 7; ++i)
        *kinds[i] = printOk == 1 && form.receipts[size_t(i)] ? 1 : 0;
    if (form.hourMode == 0 || form.hourMode == 1)
        s.hourMod = form.hourMode;
    s.BKASKHOME = form.askAllReturns ? QStringLiteral("1") : QStringLiteral("0");
    s.bkco = form.depositPromptAll ? 1 : 0;
    s.bkcoinfb = form.depositPromptAtConfirm ? 1 : 0;
    assign(s.viplkbk, form.absenceDays);
    s.printa_yn = form.askBeforeRentalReceipt;
    s.startvol = form.couponOn ? 1 : 0;
    s.volumepk = form.couponPeriod;
    s.volumeid = form.couponId;
    assign(s.volumeco, form.couponNewRent);
    assign(s.volumecop, form.couponOldRent);
    assign(s.volvip, form.couponMembers);
    s.volbk = joinCategories(form.couponCategories, categories);
    s.vipmask = form.maskRemarks ? 1 : 0;
    assign(s.vipcardlen, form.hiddenCardDigits);
    s.MealBkTypes = form.mealCategories;
    assign(s.DepositRate, form.depositRate);
    assign(s.BkCodeLen, form.bookDigits);
    s.BkNameWrap = form.titleWrap == 1 ? QStringLiteral("N") : QStringLiteral("Y");
    // Comes last, when SysColor, the picture path and the six colours already hold their new
    // values.
    applyWindowBackground();
}

// Works from the record passed in, not from the form, so unsaved edits in the window do not
// appear. With PRINTCT at 2 the first line ends in 00002.
QStringList testReceiptLines(const ShopSettingsRecord &settings, const QString &staffName, const QDateTime &now)
{
    // The first line shows the copies setting in the serial's place: the
    // operator sees on paper how many copies each receipt gets.
    return {QStringLiteral("流水：%1").arg(settings.PRINTCT, 5, 10, QLatin1Char('0')),
            QStringLiteral("日期：") + now.date().toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("　") +
                now.time().toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("店名：") + settings.ShopName,
            QStringLiteral("電話：") + settings.ShopTel,
            QStringLiteral("地址：") + settings.ShopAddr,
            QStringLiteral("試印：") + staffName,
            QString(20, QChar(0xFF3F)),
            QString()};
}

SerialProbe probeSerialPorts()
{
    SerialProbe probe;
    QStringList reached;
    for (int com = 1; com <= 12; ++com) {
        const QString device = PrinterMod::comDevicePath(com);
        // Both the resolved path and the path as given are kept, since a COM number may be mapped
        // to a link while the system lists the real device. They are noted before the open, so a
        // port that is busy still counts as reached.
        reached << QFileInfo(device).canonicalFilePath() << device;
        QSerialPort port;
        port.setPortName(device);
        // Opening for both reading and writing is the whole test; nothing is sent. A port held by
        // another program may fail to open and is then absent from ports.
        if (port.open(QIODevice::ReadWrite)) {
            probe.ports << com;
            port.close();
        }
    }
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString device = info.systemLocation();
        // Compared under both names again, so a device known by a link on either side is not
        // reported as unmapped.
        if (!reached.contains(device) && !reached.contains(QFileInfo(device).canonicalFilePath()))
            probe.unmappedDevices << device;
    }
    return probe;
}

}  // namespace ShopParameters
