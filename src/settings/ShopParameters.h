#pragma once
// The shop parameters editor's decisions: how the one row of 店內參數設定 is
// shown in the editor's boxes (odd stored values included), the checks before
// a save, the save itself and the refresh of this station's ShopSettings, the
// test receipt and the probe of the serial ports. The window (Frm_mybk) only
// moves these values in and out of its controls.

#include "core/Records.h"
#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace ShopParameters {

// The most copies of a receipt 列印收據份數 may ask for.
inline constexpr qint64 kMaxReceiptCopies = 9;
// 列印卡號隱藏碼數: at most the longest card number.
inline constexpr qint64 kMaxHiddenCardDigits = 20;

// One station's receipt printer line, as typed.
struct StationBoxes {
    QString kind;      // 0 system printer (LPT), 1 serial printer (RS232)
    QString position;  // LPT位置: the system printer's place, from 0
    QString port;      // RS232位置: the COM number
    QString prints;    // 是否列印: 1 prints the ticked receipt kinds
    bool operator==(const StationBoxes &) const = default;
};

// The editor's boxes. A choice is the position of the chosen option or entry,
// -1 when none is chosen. The defaults are the boxes of a window that found no
// row.
struct ShopParameterForm {
    // 基本資料
    QString shopName, shopTel, shopAddr;  // Txt(0) 店名, Txt(1) 電話, Txt(2) 地址
    QString bookPrefix;                   // Cmba's text: 書碼代碼
    int bookPrefixChoice = -1;            // Cmba's chosen letter (0 = "A"), -1 typed or none
    QString bookDigits;                   // TxtB 書籍長度
    QString memberPrefix;                 // TxtV(0) 會員代碼
    QString memberDigits;                 // TxtV(1) 會員長度
    QString smtp, mail, mailId;           // Txt(3), Txt(4), Txt(11)
    // Txt(12) as typed. The stored password is never shown again; an empty box
    // keeps it.
    QString mailPassword;
    bool mailPasswordStored = false;      // the row holds a password (shown as a hint only)
    int mailSsl = -1;                     // Optd: 0 非 SSL, 1 SSL

    // 促銷和參數設定
    int sales = -1;                       // Optb: 0 不啟用, 1 啟用 - 折扣促銷
    int hourMode = -1;                    // Optc: 0 扣元模式, 1 扣點模式
    bool askAllReturns = false;           // Check1 BKASKHOME
    bool depositPromptAll = false;        // Check2 bkco
    bool depositPromptAtConfirm = false;  // Check3 bkcoinfb
    QString absenceDays = QStringLiteral("0");  // Txt(13) viplkbk
    bool couponOn = false;                // Check4 startvol
    int couponPeriod = 0;                 // Cmbb volumepk: 0 day, 1 month, 2 year
    QString couponId;                     // Txtvol(0) volumeid
    QString couponNewRent = QStringLiteral("0");  // Txtvol(1) volumeco
    QString couponOldRent = QStringLiteral("0");  // Txtvol(2) volumecop
    QString couponMembers = QStringLiteral("0");  // Txtvol(3) volvip
    QList<int> couponCategories;          // List1's selected entries (positions)
    bool maskRemarks = false;             // Check5 vipmask
    QString depositRate = QStringLiteral("100");  // Txtdsc 押金折數

    // 背景設定
    int background = -1;                  // Opta: 0 使用背景圖, 1 使用RGBHVC
    QString picture = QStringLiteral("back.gif");  // Txt(5) filegif
    std::array<QString, 6> rgb{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};  // TxtRGB
    std::array<int, 6> bars{};            // HSc(0) to HSc(5)

    // 列印和參數設定
    std::array<StationBoxes, 5> stations{
        StationBoxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        StationBoxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        StationBoxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        StationBoxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        StationBoxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    QString copies = QStringLiteral("0");     // Txt(8) PRINTCT
    QString serial = QStringLiteral("0");     // Txt(9) PRINTOUTX, shown only
    QString serialDay;                        // Txt(10) PRINTDAY, shown only
    std::array<bool, 7> receipts{};           // ChkP(0) to ChkP(6): PRINTA to PRINTG
    int askBeforeRentalReceipt = 0;           // Cmbprinta_yn printa_yn: 0 print, 1 ask
    int titleWrap = 0;                        // Cmb_yn 書名斷行: 0 "Y", 1 "N"
    QString hiddenCardDigits = QStringLiteral("0");  // Txt(34) vipcardlen
    QString mealCategories = QStringLiteral("商品類");  // Txtsp 品餐類別

    bool operator==(const ShopParameterForm &) const = default;
};

// The letters of Cmba, "A" to "Z".
QStringList codeLetters();

// The boxes for the current row of rs; categories is List1's list, in which
// the coupon's stored categories are picked.
ShopParameterForm formFromRow(const Recordset &rs, const QStringList &categories);
// List1's entries a stored volbk selects: each part between "," picks the
// first entry equal to it (case and blanks count); other parts pick nothing.
QList<int> categoryPicks(const QString &volbk, const QStringList &categories);
// The stored volbk for the picked entries: their names in list order joined by ",".
QString joinCategories(const QList<int> &picks, const QStringList &categories);

// The row as the editor opens it: the boxes of the stored row, or the defaults
// when there is none (or it cannot be read, *error then says why).
ShopParameterForm load(const QStringList &categories, QString *error = nullptr);

// The number a box holds: the number its text begins with (0 when none),
// rounded to a whole number, a half to the even neighbour.
qint64 boxNumber(const QString &text);

// The box a check refused, as a refusal's reason: the window brings its tab
// forward. A station's boxes follow kStationBoxes, four a station (interface,
// LPT position, RS232 position, prints).
enum RefusedBox : int {
    kNoBox = 0,
    kBookPrefixBox,
    kMemberPrefixBox,
    kMemberDigitsBox,
    kBookDigitsBox,
    kAbsenceDaysBox,
    kCouponIdBox,
    kCouponNewRentBox,
    kCouponOldRentBox,
    kCouponMembersBox,
    kDepositRateBox,
    kCopiesBox,
    kHiddenCardDigitsBox,
    kStationBoxes,
};

// The checks of a save, in order; the member code prefix is trimmed in the
// form first, and stays trimmed when a later check refuses. Done when all pass;
// a refusal's reason is the RefusedBox.
PostingResult check(ShopParameterForm &form);

// The statement's SET list of a save and its values, in order.
struct Update {
    QStringList sets;
    QVariantList values;
};
// The checks, then the columns the editor owns (all but PRINTDAY, PRINTOUTX
// and SPP) as update's SET list: done, or the refusal. Nothing goes to the
// database (the mail password is sealed with this station's key).
PostingResult prepare(ShopParameterForm &form, const QStringList &categories, Update *update);

// The refusal's reason when another station stored the settings after the
// window read them (no box of the form is at fault).
inline constexpr int kChangedElsewhereReason = -1;
// Whether two forms show the same settings (the receipt serial and its day,
// which move with every receipt, and the write-only password box aside).
bool sameSettings(ShopParameterForm a, ShopParameterForm b);

// Writes a prepared update to the row in one transaction, without touching
// this station's ShopSettings (the caller refreshes it on the screen's
// thread): the row is read first and kept from other writers, and when shown
// is given and the row no longer shows as shown (another station stored its
// settings meanwhile), nothing is written and the result is a refusal of
// reason kChangedElsewhereReason; the window reads the row again. written,
// when given, receives the row as stored. No row, or a failed write, is a
// failure. On success the message is the notice to restart.
PostingResult write(const Update &update, const QStringList &categories, const ShopParameterForm *shown,
                    ShopParameterForm *written);

// prepare, write (unguarded) and, once that has landed, refresh of this
// station's ShopSettings. No row, or a failed write, is a failure and
// ShopSettings stays as it was. On success the message is the notice to restart.
PostingResult save(ShopParameterForm &form, const QStringList &categories);

// ShopSettings from the saved boxes, for the station cashId ("01" to "05").
// The mail account stays until the next login.
void refresh(const ShopParameterForm &form, const QStringList &categories, const QString &cashId);

// The eight lines of the test receipt from what this station holds in memory.
QStringList testReceiptLines(const ShopSettingsRecord &settings, const QString &staffName, const QDateTime &now);

// The serial printers the station can reach: COM 1 to 12 (station.ini's
// device for each, or its default) that could be opened and closed again; and
// the system's serial ports that no COM number reaches, for the hint to map
// them in station.ini.
struct SerialProbe {
    QList<int> ports;
    QStringList unmappedDevices;
};
SerialProbe probeSerialPorts();

}  // namespace ShopParameters
