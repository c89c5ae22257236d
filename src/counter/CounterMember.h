#pragma once
// The member signed in at the counter, read once at the sign-in into typed
// fields: the card exactly as 客戶資料 stores it (inner blanks included), the
// class parsed once, the balances as Money. Every statement of the visit, the
// rental rows and the balance updates alike, takes the card from here; the
// panel's boxes only show it.

#include "core/Money.h"

#include <QString>
#include <array>

enum class MemberClass { None, ZeroRent, Points, Monthly, WalkIn };

// 類別 as stored: 零租, 點數, 包月; 內閱 is the walk-in reader. Anything else is None.
MemberClass memberClassOf(const QString &stored);
QString memberClassName(MemberClass c);

// A points member's rates and prepaid amount (點數會員), 0 for any other member.
struct MemberPointsRates {
    int NewRate = 0, NextRate = 0, OldRate = 0;  // points per new, next-new and old book
    qint64 PrepaidAmt = 0;                       // 預繳金額
};

struct CounterMember {
    MemberClass cls = MemberClass::None;
    QString card;               // 卡號 as stored
    qint64 number = 0;          // 編號, the secondary cards hang on it
    QString name, birthday;     // 姓名, 生日 (ROC digits or the IC card's form)
    Money debt;                 // 租欠金額 at sign-in
    QString pledge;             // 抵押
    Money depositHeld;          // 押金 at sign-in
    Money points;               // a points member's balance at sign-in
    Money rebate;               // 回饋金 at sign-in
    qint64 monthBooks = 0;      // a monthly member's books left
    QString monthEnd;           // and the end of its term as stored
    QString ratePct = QStringLiteral("100");  // 折扣 (a points member's 折數): percent of the rent paid
    bool depositPayer = false;  // 零租 with 租扣押 1: rents come out of the deposit
    Money depositBalance;       // what a deposit payer has to pay rents from
    std::array<QString, 9> plan;  // the joined fee plan (方案, ..., the panel's Txtv 0..8)
    QString secondarySerial, secondaryCard;  // the secondary card in use
    MemberPointsRates vip;   // a points member's rates

    bool signedIn() const { return cls != MemberClass::None; }
    QString className() const { return memberClassName(cls); }
    bool is(MemberClass c) const { return cls == c; }
};
