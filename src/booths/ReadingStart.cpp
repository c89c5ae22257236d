/*
 * Holds the state of a reading about to start and posts it. load() sets the modes and reads the
 * packages; chooseKind(), clickToken(), choosePackage() and takeMember() then change the fields in
 * response to clicks, and post() gathers them into one Start. The caller passes in the current
 * time, so the fields set by one step share the same moment.
 */
#include "booths/ReadingStart.h"

#include "core/Records.h"
#include "db/QueryFacade.h"

using namespace TimedReading;

PostingResult ReadingStart::load(const QDateTime &now)
{
    takeSettings(now);
    return readPackages();
}

void ReadingStart::takeSettings(const QDateTime &now)
{
    promotions = ShopSettings.SALES == 1;
    mode = ShopSettings.hourMod == 0 ? PayMode::Money : PayMode::Points;
    chooseKind(Kind::Timed, now);
}

// The list is emptied first, so after a failed read it holds no old prices, and choosePackage()
// finds no index it accepts.
PostingResult ReadingStart::readPackages()
{
    packages.clear();
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 時, 元 FROM 包時收費設定 ORDER BY 時, rid"));
    if (!rs.ok())
        return PostingResult::failure(QStringLiteral("讀取〔包時設定〕失敗：") + rs.error());
    for (; !rs.isEOF(); rs.MoveNext())
        packages << Package{rs.integer(QStringLiteral("時")), rs.integer(QStringLiteral("元")),
                            !rs.isNull(QStringLiteral("元"))};
    return PostingResult::success();
}

// kind must be set before clear(), which looks at it to decide whether the start is now or left
// open.
void ReadingStart::chooseKind(Kind k, const QDateTime &now)
{
    kind = k;
    card.clear();
    memberClass.clear();
    points.clear();
    clear(now);
}

// Leaves the kind, the mode and the member as they are; callers that want the member gone empty it
// themselves.
void ReadingStart::clear(const QDateTime &now)
{
    package.reset();
    token = 0;
    remark = QStringLiteral("無");
    end = QDateTime();
    start = kind == Kind::Package ? QDateTime() : now;
}

void ReadingStart::clickToken(int number, const QDateTime &now)
{
    token = number;
    start = now;
}

// Another kind or an index outside the list changes nothing and counts as success.
PostingResult ReadingStart::choosePackage(int index, const QDateTime &now)
{
    if (kind != Kind::Package || index < 0 || index >= packages.size())
        return PostingResult::success();
    // A package without its price is never sold for 0.
    if (!packages.at(index).priced) {
        package.reset();
        return PostingResult::refusal(QStringLiteral("在〔包時設定〕中,〔時 =%1〕的〔元〕未設定(空白),無法計算金額.")
                                          .arg(packages.at(index).hours));
    }
    package = packages.at(index);
    start = now;
    // Three hours chosen at 14:00 end at 17:00.
    end = now.addSecs(package->hours * 3600);
    if (!promotions)
        return PostingResult::success();
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 折扣 FROM 折扣設定 WHERE 項目 = ? AND 滿分 = ? ORDER BY rid"),
        {storedName(Kind::Package), package->hours});
    if (!rs.ok())
        return PostingResult::failure(QStringLiteral("讀取〔促銷活動設定〕失敗：") + rs.error());
    if (rs.isEOF() || rs.isNull(QStringLiteral("折扣")))
        return PostingResult::success();
    // Changes the chosen copy, not the list. A price of 100 at rate 85 becomes 85, with the remark
    // 原:100 , 促銷 0.85%:85.
    const TimeCharge::PackagePrice p = TimeCharge::promotePackage(package->price, rs.integer(QStringLiteral("折扣")));
    package->price = p.price;
    remark = p.note;
    return PostingResult::success();
}

void ReadingStart::takeMember(const QString &c, const QString &cls, const QString &pts)
{
    card = c;
    memberClass = cls;
    points = pts;
}

Posted ReadingStart::post(const QString &pledge, const QString &typedRemark, bool printReceipt, const QDateTime &now)
{
    Start s;
    s.kind = kind;
    s.mode = mode;
    s.token = token;
    s.start = start;
    // Without a package, end, hours and price keep the defaults of Start.
    if (package) {
        s.end = end;
        s.hours = package->hours;
        s.price = package->price;
    }
    s.pledge = pledge;
    s.remark = promotions ? remark : typedRemark;
    s.card = card;
    s.shownPoints = Money::parse(points.trimmed());
    const Posted out = postStart(s, printReceipt, now);
    if (out.result) {
        // Only a posting that landed resets the fields; after a refusal or failure the entries
        // stay for another try. The kind is kept for the next start.
        clear(now);
        takeMember({}, {}, {});
    } else if (out.result.reason == PointsChanged && out.balanceBefore) {
        points = out.balanceBefore->text();  // shown as stored, for the next try
    }
    return out;
}
