#pragma once
// The engine of the timed-reading checkout (Frm_user_hourend): the token
// list and its counts, the tariffs, the pick of a token with its charge and
// member, the checkout posting and the package close. What is posted is the
// pick's (minutes, end, amount, note) and the member as stored at the
// posting; nothing is read back from the window's boxes.

#include "booths/TimedReading.h"

#include <array>

// The per-time tariffs of 計時, 包廂 and 計點 while the checkout is open: the
// rows of 計時收費設定 in 分 order, each item's last row filling its slot; a
// null column keeps what the slot held, and an item without a row keeps
// what an earlier load gave it.
struct CheckoutTariffs {
    std::array<TimeCharge::Tariff, 3> items{};
    // The refusal of a slot whose row leaves 元 null; empty when priced.
    std::array<QString, 3> unset{};
    // The slot of 計時, 包廂 or 計點; nullptr for another kind.
    const TimeCharge::Tariff *of(TimedReading::Kind kind) const;
    PostingResult load();
};

class ReadingCheckout {
public:
    // The tokens (by 牌號) and their counts, and the tariffs.
    PostingResult load();
    TimedReading::Board board;
    CheckoutTariffs tariffs;
    bool promotions = false;  // SALES 1 when the window opened
    TimedReading::PayMode mode = TimedReading::PayMode::Money;
    // The opening's modes from the shop's settings.
    void takeSettings();

    static QStringList memberCaptions();  // 姓名： ... 備註：

    // The panel of the picked token.
    struct Panel {
        bool filled = false;
        TimedReading::Token token;
        QDateTime end;                   // the package's end, or the moment of the pick
        std::optional<qint64> minutes, amount;
        QString note;
        QString card, memberClass, points;
        QStringList member;              // the captions with the member's values
        bool canCheckout = false, canClose = false;
    };
    Panel panel;

    // A click on a token line: messages to show (a kind without tariff
    // ends the pick with its message; a 計點 member not found or without
    // points row is said, the charge still shown).
    struct Picked {
        QStringList messages;
        bool pointsMode = false;  // a 計點 token chose points mode
    };
    Picked pick(int number, const QDateTime &now);
    // The member the look-up prompt found for a points payment.
    void takeMember(const QString &card, const QString &memberClass, const QString &points);
    void clear();

    // 計時結帳: nothing when no charge is shown (result success, no receipt,
    // count 0); else the posting, after which the panel is cleared.
    TimedReading::Posted checkout(bool printReceipt, const QDateTime &now);
    // 包時關閉.
    PostingResult releasePackage();

private:
    void fillMember(Picked *answer);
};
