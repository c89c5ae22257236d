#pragma once
// The counter's own state (the fields of the window Frm_user_bk): what the
// mode buttons, the sign-in, the scans and the checkout hand each other. It
// lives as long as the counter window and starts afresh at each load; flags
// hold -1 and 0 like the records in memory. The window's pieces (member
// panel, cart, side panels) share this one object.

#include "core/CounterModeFlags.h"
#include "core/Money.h"

#include <optional>

#include <QString>
#include <array>

struct CounterState {
    // What Enter in the scan box does: 0 idle, 1 renting (rent-out or in-shop
    // reading), 2 direct return, 3 book-box return, 4 temporary return.
    int ScanMode = 0;
    CounterModeFlags Modes;   // the rental kind and the mode flags of the buttons and hot keys
    int ReadInReturnNow = 0;  // in-shop lines of this cart are entered as returned at once
    int ReadInAskOff = 0;     // the return-at-once question is not asked again (until logout)
    int BookingLookup = 0;    // -1 after the reservations page was chosen, 0 after page 0
    qint64 DepositPct = 0;    // percent of the list price behind the deposit estimate
    int VoucherScanned = 0;   // the coupon number was scanned into this cart
    int SetRentOn = 0;        // the set-rental switch Chkonebk
    double ScaleX = 1.0, ScaleY = 1.0;  // screen against the 1024 x 768 design
    std::array<bool, 13> HotKeyOk{};

    // The signed-in member, set by the sign-in, read by the scan and the checkout.
    qint64 BkLimit = 0, NewBkLimit = 0;  // most books / new books out at once; 0 no limit
    qint64 BksOut = 0, NewBksOut = 0;
    qint64 AgeBarred = 0;                // 年禁
    QString RepeatWarn = QStringLiteral("N"), DepositWarn = QStringLiteral("N");
    QString FreeCats;                    // a points member's free-book category
    qint64 FreeBksLeft = 0;
    QString UseFreeBks = QStringLiteral("N");
    int PlanJoined = 0, PlanExpired = 0;
    int CouponAToday = 0, VoucherUsed = 0, AddRulesOn = 0;  // CouponAToday: a birthday rental of today is confirmed
    int DiscountNoticeShown = 0;         // the discount-day notice was shown since the sign-in
    int TopUpAsked = 0;                  // the points top-up was offered (or is not to be) this visit
    int DupPending = 0;                  // a look-up waits on the duplicate chooser
    QString SearchField, SearchValue;    // the key column and the key text of the last look-up
    QString StoredCard;                  // 卡號 as 客戶資料 stores it: the visit's statements key on it
    qint64 MemberNumber = 0;             // 編號, the secondary cards hang on it

    // The cart's answers, kept by the scan and read by the checkout.
    int PointsOnCredit = 0;
    Money RentBeforeDisc;
    // The adjuster's discount confirmed on this cart: the rent it was taken
    // from (what the member's own rate left) and that rate.
    std::optional<Money> AdjustedFrom;
    qint64 RateBeforeAdjust = 100;
    int DepositToCash = 0, DepositToDebt = 0;  // never both -1
    int RepeatAllowAll = 0;  // -1: the rented-before question is not asked again this visit

    // The member fields the cancel puts back (the rest wait for the next sign-in).
    void clearMemberFields()
    {
        StoredCard.clear();
        MemberNumber = 0;
        FreeCats.clear();
        FreeBksLeft = 0;
        UseFreeBks = RepeatWarn = DepositWarn = QStringLiteral("N");
    }

    // ---- the checkout's ----------------------------------------------------
    // One cart's answers: the counter's reset and every new rental clear
    // them, so no later member's checkout reads them.
    void clearCartAnswers()
    {
        PointsOnCredit = 0;
        RentBeforeDisc = Money();
        AdjustedFrom.reset();
        RateBeforeAdjust = 100;
        DepositToCash = DepositToDebt = 0;
    }
};
