#pragma once
// The engine of the timed-reading start (Frm_user_hour): the kind, the
// payment mode, the token clicked, the package chosen with its promotion, the
// member the look-up prompt found, and the start posting. The window only
// forwards clicks and shows what this holds; the hours, price, start and end
// it posts are this engine's, never read back from a box.

#include "booths/TimedReading.h"

class ReadingStart {
public:
    struct Package {
        qint64 hours = 0, price = 0;  // 時, 元 (元 or points)
        bool priced = true;           // 元 is stored (an old row may leave it null)
    };

    // The packages of 包時收費設定 by 時; the modes from the shop's settings
    // (promotions when SALES is 1, points mode unless hourMod is 0).
    PostingResult load(const QDateTime &now);
    // The two halves of load: the settings and the kind 外場 (no statement),
    // then the packages alone (statements only: the window's opening runs it
    // off the screen's thread).
    void takeSettings(const QDateTime &now);
    PostingResult readPackages();
    QList<Package> packages;
    bool promotions = false;
    TimedReading::PayMode mode = TimedReading::PayMode::Money;

    TimedReading::Kind kind = TimedReading::Kind::Timed;
    int token = 0;
    QDateTime start, end;
    std::optional<Package> package;   // the package chosen, its price after a promotion
    QString remark = QStringLiteral("無");  // the promotion note while promotions run
    QString card, memberClass, points;  // from the look-up prompt only

    // A kind chosen: the member emptied and the fields reset.
    void chooseKind(TimedReading::Kind k, const QDateTime &now);
    // The reset after a start: no package, no token, "無" remark, the start
    // now except for a package.
    void clear(const QDateTime &now);
    void clickToken(int number, const QDateTime &now);
    // A package of the list: start now, end after its hours; under a
    // promotion the price of the 折扣設定 row for exactly these hours (each
    // pick starts again from the listed price). A failed read is reported
    // and leaves the listed price.
    PostingResult choosePackage(int index, const QDateTime &now);
    void takeMember(const QString &card, const QString &memberClass, const QString &points);

    // The start with the pledge and remark typed (the remark is the
    // engine's while promotions run); after it lands the fields and the
    // member are reset.
    TimedReading::Posted post(const QString &pledge, const QString &typedRemark, bool printReceipt,
                              const QDateTime &now);
};
