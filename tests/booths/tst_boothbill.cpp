// The booth bill's time lines in the three modes, as tables of sessions and
// the exact lines they give (number, 消費項, 小計): the timed mode's day
// segments with the minimum spend and its tiers, the timed charge, grace and
// member discount; the package and the overnight walks with early checkout,
// grace and overtime day by day; and the frame's elapsed time and change.
#include "booths/BoothBill.h"

#include <QHash>
#include <QtTest>

using namespace BoothBill;

namespace {

// Days of April 2017 (24 a Monday, 29 a Saturday; 31 is May 1st).
QDateTime at(int day, int h, int m, int s = 0) { return QDateTime(QDate(2017, 4, 1).addDays(day - 1), QTime(h, m, s)); }
// The session carries its times as text, in two layouts: the start is month first, the deadline
// year first. Swapping them would hand timeLines a date in the wrong order.
QString startText(const QDateTime &t) { return t.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")); }
// An invalid date becomes an empty text, which is how a Case without a deadline reaches timeLines;
// bookedWithoutDeadlineIsTimed rests on this.
QString deadlineText(const QDateTime &t) { return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

// Way "1" charges by the minute in proportion, not by started units: 45 minutes at 20 per 30
// minutes give 30. The rate is set for every tariff but shows up only in sessions whose card is
// "V".
Tariff timed(qint64 unitMinutes, qint64 unitPrice, qint64 rate = 90, qint64 grace = 10)
{
    Tariff t;
    t.way = QStringLiteral("1");
    t.unitMinutes = unitMinutes;
    t.unitPrice = Money::whole(unitPrice);
    t.memberRate = rate;
    t.graceMinutes = grace;
    return t;
}

// Way "0" charges a flat price up to the minimum hours. No tiers are set here, so time beyond the
// minimum costs nothing more: 1019 minutes at minimum(2, 150) still give 150. The member rate is
// needed because package() builds on this tariff and a package is discounted.
Tariff minimum(qint64 hours, qint64 price, qint64 grace = 10)
{
    Tariff t;
    t.way = QStringLiteral("0");
    t.minimumHours = hours;
    t.minimumPrice = Money::whole(price);
    t.graceMinutes = grace;
    t.memberRate = 90;
    return t;
}

// The worked example of the tiers: 2 hours for 100, 50 a full hour over, 20 a half hour.
Tariff tiers()
{
    // Only full tier units over the minimum are charged, the larger tier first. 215 minutes are 95
    // over the 120: one full hour adds 50, the 35 left hold one half hour for 20, and the last 5
    // are free, which makes 170.
    Tariff t = minimum(2, 100);
    t.tier2Minutes = 60;
    t.tier2Price = Money::whole(50);
    t.tier1Minutes = 30;
    t.tier1Price = Money::whole(20);
    return t;
}

// The package cases' tariff: packages of 2 hours for 150, grace 10, 90 %.
Tariff package(bool minimumSpend)
{
    // The base tariff prices only the overtime after the deadline; the package fields price the
    // booked time. One row therefore holds both, and the flag chooses whether overtime is charged
    // by minimum spend or by time.
    Tariff t = minimumSpend ? minimum(1, 100) : timed(30, 40);
    t.packageHours = 2;
    t.packagePrice = Money::whole(150);
    return t;
}

using Week = QHash<QString, Tariff>;
// Keys are the one-character weekday names that timeLines passes to the lookup in run(); a key in
// another form would read as a day without a tariff.
Week everyDay(const Tariff &t)
{
    Week w;
    for (const char *d : {"日", "一", "二", "三", "四", "五", "六"})
        w.insert(QString::fromUtf8(d), t);
    return w;
}
// The week is taken by value, so the caller's own week stays as it was and one row's change does
// not reach another.
Week without(Week w, const char *day)
{
    w.remove(QString::fromUtf8(day));
    return w;
}
Week with(Week w, const char *day, const Tariff &t)
{
    // Inserting under an existing key replaces its tariff, so this works on a full week as well as
    // on one that lacks the day.
    w.insert(QString::fromUtf8(day), t);
    return w;
}

// One table row's input. The defaults are a timed session of two people without a card, and an
// overnight row of 12 hours for 500; cases set only what differs.
struct Case {
    QString mode = QStringLiteral("0");
    QString card;
    QString people = QStringLiteral("2");
    QDateTime start, deadline, end;
    Week week;
    Overnight overnight{12, 500};
};

// Prices a case through timeLines and flattens each line to "number|item|amount", so that a whole
// bill compares as one string list. The end time is no part of the session; it is passed beside
// it.
QStringList run(const Case &c)
{
    const Session s{c.card, c.mode, c.people, startText(c.start), deadlineText(c.deadline)};
    const QList<Line> lines = timeLines(s, c.end, [&c](const QString &w) -> std::optional<Tariff> {
        // A missing day must come back as nullopt, which gives the 未設定計費 line. value() alone would
        // return a default Tariff and hide the gap.
        if (!c.week.contains(w))
            return std::nullopt;
        return c.week.value(w);
    }, c.overnight);
    QStringList out;
    // The item goes in before the amount's marker is replaced, so a percent sign in an item must
    // not be followed directly by a digit, or arg() would take it for a marker. The expected texts
    // have a comma there.
    for (const Line &l : lines)
        out << QStringLiteral("%1|%2|%3").arg(l.number).arg(l.item).arg(l.amount);
    return out;
}

}  // namespace

// Lets a Case be a column of a test table and be read back by QFETCH. The macro has to stand at
// global scope, after the type is complete.
Q_DECLARE_METATYPE(Case)

class TestBoothBill : public QObject {
    Q_OBJECT
private slots:
    // ---- 計時 ----
    void timedMode_data()
    {
        QTest::addColumn<Case>("session");
        QTest::addColumn<QStringList>("lines");
        const QString V = QStringLiteral("V");
        // Streaming a Case into a row stores a copy. That is why the tables below can change one
        // variable between rows without altering the rows already added.
        Case c;
        c.card = V;
        c.start = at(24, 20, 15, 40);
        c.end = at(25, 0, 30, 5);
        c.week = everyDay(timed(30, 20));
        // The start day counts 20:15 to 23:59, 224 minutes: 224 × 20 / 30 is 149.33, rounded to
        // 149, at 90 % 134, times two people 268. Rounding comes before the discount and again
        // before the multiplication, so changing that order can shift totals.
        QTest::newRow("member over midnight") << c << QStringList{"1|一:計,起日,224分,149元(V)90%,134元,2人|268",
                                                                  "2|二:計,迄日,30分,20元(V)90%,18元,2人|36"};
        // The tiers of the worked example, one person, within one day.
        Case t;
        t.people = QStringLiteral("1");
        t.week = everyDay(tiers());
        t.start = at(24, 10, 0);
        for (const auto &[minutes, text] : {std::pair{90, "1|一:低,日內,不足30分,計一單位:100元,1人|100"},
                                            std::pair{120, "1|一:低,日內,120分,100元,1人|100"},
                                            std::pair{150, "1|一:低,日內,150分,120元,1人|120"},
                                            std::pair{215, "1|一:低,日內,215分,170元,1人|170"}}) {
            t.end = t.start.addSecs(minutes * 60);
            QTest::newRow(qPrintable(QStringLiteral("tiers %1 minutes").arg(minutes))) << t << QStringList{text};
        }
        // Member discount halves to even: 25 → 22, 35 → 32 (a tariff of 1 元 a minute).
        Case d;
        d.card = V;
        d.people = QStringLiteral("1");
        d.week = everyDay(timed(1, 1));
        d.start = at(24, 10, 0);
        d.end = at(24, 10, 25);
        // 25 × 0.9 is 22.5 and goes down to the even 22; in the next row 31.5 goes up to the even
        // 32. Rounding halves up would pass the second row and break only this one.
        QTest::newRow("25 at 90 %") << d << QStringList{"1|一:計,日內,25分,25元(V):90%,22元,1人|22"};
        d.end = at(24, 10, 35);
        QTest::newRow("35 at 90 %") << d << QStringList{"1|一:計,日內,35分,35元(V):90%,32元,1人|32"};
        d.week = everyDay(timed(1, 1, 100));
        QTest::newRow("100 % still writes the discount") << d << QStringList{"1|一:計,日內,35分,35元(V):100%,35元,1人|35"};
        // Grace: one minute less than 分內不計費 is free, the minute itself charged.
        Case g;
        g.people = QStringLiteral("1");
        g.week = everyDay(timed(30, 20));
        // The 30 seconds matter: minutes are the difference of the clock's minutes with seconds
        // dropped. From 10:00:30 to 10:10:00 only 9.5 minutes pass, yet they count as 10 and are
        // charged, 10 × 20 / 30 rounded to 7.
        g.start = at(24, 10, 0, 30);
        g.end = at(24, 10, 9, 59);
        QTest::newRow("timed grace") << g << QStringList{"1|一:計,日內,未滿10不計費,1人|0"};
        g.end = at(24, 10, 10, 0);
        QTest::newRow("timed at the grace") << g << QStringList{"1|一:計,日內,10分,7元,1人|7"};
        g.week = everyDay(tiers());
        g.end = at(24, 10, 9, 59);
        QTest::newRow("minimum spend grace") << g << QStringList{"1|一:低,日內,未滿10分,不計費,1人|0"};
        // People 0: the texts keep their amounts, every 小計 is 0.
        Case p;
        p.people = QString();
        p.week = everyDay(timed(30, 20));
        p.start = at(24, 10, 0);
        p.end = at(24, 10, 45);
        QTest::newRow("people 0") << p << QStringList{"1|一:計,日內,45分,30元,0人|0"};
        // An end before the start on the same day: negative minutes, free.
        Case n;
        n.week = everyDay(timed(30, 20));
        n.start = at(24, 10, 0, 0);
        n.end = at(24, 9, 58, 30);
        QTest::newRow("negative elapsed") << n << QStringList{"1|一:計,日內,未滿10不計費,2人|0"};
        // With the end's date before the start's there is no day to walk, so the bill is empty,
        // unlike the free line that a negative time within one day gives.
        n.end = at(23, 23, 0);
        QTest::newRow("end on an earlier day") << n << QStringList{};
        // Three days under a minimum spend: 起日 short, 跨日 over the minimum without the comparison, 迄日 short.
        Case m;
        m.people = QStringLiteral("1");
        m.week = everyDay(tiers());
        // 22:00 to 23:59 is 119 minutes, one short of the 120, hence 不足1分. The full middle day has
        // 1320 minutes over the minimum, 22 hours at 50, plus 100: 1200. The last day's 30 minutes
        // are 90 short.
        m.start = at(24, 22, 0);
        m.end = at(26, 0, 30);
        QTest::newRow("three days, minimum spend")
            << m << QStringList{"1|一:低,起日,不足1分,計一單位:100元,1人|100", "2|二:低,跨日,1440分,1200元,1人|1200",
                                "3|三:低,迄日,不足90分,計一單位:100元,1人|100"};
        m.week = without(m.week, "二");
        QTest::newRow("a day without tariff between two priced")
            << m << QStringList{"1|一:低,起日,不足1分,計一單位:100元,1人|100", "2|二:未設定計費,無法計算!,1人|0",
                                "3|三:低,迄日,不足90分,計一單位:100元,1人|100"};
        // The minute from 23:59 to midnight is no one's; the first minute after it counts 0.
        Case e;
        e.people = QStringLiteral("1");
        e.week = with(everyDay(timed(30, 20)), "二", tiers());
        e.start = at(24, 23, 30);
        // The end day has 0 minutes, below the grace of 10, and still costs the full minimum: the
        // grace does not free a single day's part of a longer session.
        e.end = at(25, 0, 0, 40);
        QTest::newRow("起日 from 23:30, 迄日 of 0 minutes")
            << e << QStringList{"1|一:計,起日,29分,19元,1人|19", "2|二:低,迄日,不足120分,計一單位:100元,1人|100"};
        // Charges past 32767 stay whole (64-bit).
        Case b;
        b.people = QStringLiteral("3");
        b.week = everyDay(timed(1, 1000));
        b.start = at(24, 10, 0);
        b.end = at(24, 11, 40);
        QTest::newRow("past 16 bits") << b << QStringList{"1|一:計,日內,100分,100000元,3人|300000"};
    }
    void timedMode()
    {
        QFETCH(Case, session);
        QFETCH(QStringList, lines);
        QCOMPARE(run(session), lines);
    }

    // ---- 包時: the Part's cases, one tariff every day, two people, from a Tuesday ----
    void packageMode_data()
    {
        QTest::addColumn<Case>("session");
        QTest::addColumn<QStringList>("lines");
        Case c;
        c.mode = QStringLiteral("1");
        // Overtime costs 40 per 30 minutes in these cases unless a row changes the week.
        c.week = everyDay(package(false));
        Case m = c;
        m.card = QStringLiteral("V");
        m.start = at(25, 14, 0);
        m.deadline = at(25, 16, 0);
        m.end = at(25, 16, 45);
        // The figure before 時 counts packages, not hours: two booked hours at 2 hours a package
        // read 1時. The overtime runs from the deadline, 45 × 40 / 30 = 60, and is discounted on
        // its own line.
        QTest::newRow("member, overtime") << m << QStringList{"1|二:包,日內,1時,150元(V)90%,135元,2人|270",
                                                              "2|二:超時,轉計,45分,60元(V):90%,54元,2人|108"};
        Case e = c;
        e.start = at(25, 14, 0);
        e.deadline = at(25, 16, 0);
        // Leaving an hour early does not lower the price; the whole booked package is charged.
        e.end = at(25, 15, 0);
        QTest::newRow("early, one day") << e << QStringList{"1|二:包,日內,提前結帳,1時,150元,2人|300"};
        m.end = at(25, 14, 8);
        QTest::newRow("grace") << m << QStringList{"1|二:包,日內,未滿10分,不計費,2人|0"};
        Case z = c;
        z.week = everyDay(package(true));
        z.start = at(25, 14, 0);
        z.deadline = at(25, 16, 0);
        // Thirty seconds past the deadline are 0 minutes of overtime but already open an overtime
        // line, and under a minimum spend that line costs the full 100 a person.
        z.end = at(25, 16, 0, 30);
        QTest::newRow("the deadline's own minute") << z << QStringList{"1|二:包,日內,1時,150元,2人|300",
                                                                      "2|二:超時,轉低,不足60分,計一單位:100元,2人|200"};
        Case n = c;
        n.start = at(25, 22, 0);
        n.deadline = at(26, 2, 0);
        n.end = at(26, 1, 0);
        QTest::newRow("early, several days") << n << QStringList{"1|二:包,提前結帳,包:2小時,共:300元,2人|600"};
        // Overtime from 02:00 to 03:10 is 70 minutes, 93.33 rounded to 93, and falls on Wednesday
        // because the deadline does.
        n.end = at(26, 3, 10);
        QTest::newRow("overtime priced by the next day")
            << n << QStringList{"1|二:包,2時,300元,2人|600", "2|三:超時,轉計,70分,93元,2人|186"};
        // Doubling only Wednesday's price to 60 per 30 minutes tells the two lookups apart: the
        // package stays at 300 from Tuesday's row while the overtime rises to 140.
        n.week = with(n.week, "三", timed(30, 60));
        QTest::newRow("the package by the start day's row")
            << n << QStringList{"1|二:包,2時,300元,2人|600", "2|三:超時,轉計,70分,140元,2人|280"};
        Case d = c;
        d.start = at(25, 20, 0);
        d.deadline = at(25, 22, 0);
        d.end = at(26, 0, 30);
        QTest::newRow("deadline within the start day")
            << d << QStringList{"1|二:包,1時,150元,2人|300", "2|二:超時,轉計,119分,159元,2人|318",
                                "3|三:超時,轉計,30分,40元,2人|80"};
        Case s = c;
        s.week = everyDay(package(true));
        s.start = at(25, 20, 0);
        // 210 booked minutes are 1.75 packages. The price uses the fraction, 262.5 rounded to the
        // even 262, while the count shown is rounded to 2, so the count times 150 is not the
        // price.
        s.deadline = at(25, 23, 30);
        s.end = at(26, 0, 30);
        QTest::newRow("minimum spend, short on both days")
            << s << QStringList{"1|二:包,2時,262元,2人|524", "2|二:超時,轉低,不足31分,計一單位:100元,2人|200",
                                "3|三:超時,轉低,不足30分,計一單位:100元,2人|200"};
        s.card = QStringLiteral("V");
        QTest::newRow("member, minimum-spend overtime undiscounted")
            << s << QStringList{"1|二:包,2時,262元(V):90%,236元,2人|472", "2|二:超時,轉低,不足31分,計一單位:100元,2人|200",
                                "3|三:超時,轉低,不足30分,計一單位:100元,2人|200"};
        // 90 booked minutes: N 1 from 0.75, C 112 from 112.5.
        Case h = c;
        h.start = at(25, 14, 0);
        h.deadline = at(25, 15, 30);
        h.end = at(25, 15, 0);
        QTest::newRow("a part of a package") << h << QStringList{"1|二:包,日內,提前結帳,1時,112元,2人|224"};
        // No tariff on the start day: the early checkout moves to the next day with a row.
        n.week = without(everyDay(package(false)), "二");
        // The end is back before the 02:00 deadline, since the rows above had moved it into
        // overtime.
        n.end = at(26, 1, 0);
        QTest::newRow("start day without tariff")
            << n << QStringList{"1|二:未設定計費,無法計算!,2人|0", "2|三:包,提前結帳,包:2小時,共:300元,2人|600"};
        // 每包小時 0: the line keeps its head, a member's discount part with 0.
        Case o = m;
        Tariff noPackage = package(false);
        noPackage.packageHours = 0;
        o.week = everyDay(noPackage);
        o.end = at(25, 15, 0);
        QTest::newRow("no package length") << o << QStringList{"1|二:包,日內,(V)90%,0元,2人|0"};
        // A deadline two days on: the package once, on the start day; a
        // covered day after it adds nothing.
        Case l = c;
        l.start = at(25, 22, 0);
        // From 22:00 on the 25th to 02:00 on the 27th are 28 hours, 14 packages at 150. Wednesday
        // lies wholly before the deadline and gets no line; Thursday's overtime is 60 minutes.
        l.deadline = at(27, 2, 0);
        l.end = at(27, 3, 0);
        QTest::newRow("deadline past the next day")
            << l << QStringList{"1|二:包,14時,2100元,2人|4200", "2|四:超時,轉計,60分,80元,2人|160"};
        // A deadline at 23:59:59 of the start day: the package on it, the next day overtime from midnight.
        Case x = c;
        x.start = at(25, 20, 0);
        // Seconds are dropped here too: 239 minutes give 298.75, rounded to 299, not the 300 of
        // four full hours.
        x.deadline = at(25, 23, 59, 59);
        x.end = at(26, 0, 30);
        QTest::newRow("deadline at 23:59:59")
            << x << QStringList{"1|二:包,2時,299元,2人|598", "2|三:超時,轉計,30分,40元,2人|80"};
    }
    void packageMode()
    {
        QFETCH(Case, session);
        QFETCH(QStringList, lines);
        QCOMPARE(run(session), lines);
    }

    // ---- 過夜: two people and the row 12 hours for 500 unless said ----
    void overnightMode_data()
    {
        QTest::addColumn<Case>("session");
        QTest::addColumn<QStringList>("lines");
        Case c;
        c.mode = QStringLiteral("2");
        // Sunday has its own price, so a row shows by its amount which day's tariff the overtime
        // took: 120 minutes cost 200 on Sunday and would cost 160 on another day.
        c.week = with(everyDay(timed(30, 40)), "日", timed(30, 50));
        c.start = at(29, 20, 0);  // Saturday
        c.deadline = at(30, 8, 0);
        c.end = at(30, 10, 0);
        // The fee is for the whole group: 500 stays 500 for two people, whereas the overtime is
        // multiplied by them. 過:1時 is the 12 hours to the deadline divided by the row's 12.
        QTest::newRow("overtime on Sunday") << c << QStringList{"1|六:過,過:1時,500元,2人|500",
                                                                "2|日:超時,轉計,120分,200元,2人|400"};
        Case m = c;
        m.card = QStringLiteral("V");
        QTest::newRow("member: the overtime discounted, never the fee")
            << m << QStringList{"1|六:過,過:1時,500元,2人|500", "2|日:超時,轉計,120分,200元(V):90%,180元,2人|360"};
        c.end = at(30, 7, 0);
        QTest::newRow("early, several days") << c << QStringList{"1|六:過,提前結帳,過:1時,500元,2人|500"};
        c.end = at(29, 23, 0);
        QTest::newRow("early, one day") << c << QStringList{"1|六:過,日內,提前結帳,過:1時,500元,2人|500"};
        // Later copies of this case inherit an end inside the grace, so each must set its own end
        // to be charged at all.
        c.end = at(29, 20, 9, 59);
        QTest::newRow("grace") << c << QStringList{"1|六:過,日內,未滿10分,不計費,2人|0"};
        Case s = c;
        s.overnight = {6, 300};
        s.week = everyDay(minimum(2, 150));
        s.start = at(29, 1, 0);
        s.deadline = at(29, 7, 0);
        s.end = at(29, 8, 0);
        QTest::newRow("minimum spend, one day")
            << s << QStringList{"1|六:過,日內,過:1時,300元,2人|300", "2|六:超時,轉低,不足60分,計一單位:150元,2人|300"};
        // Saturday's overtime runs from 07:00 to 23:59, 1019 minutes. On the following day the
        // text shows the unit already multiplied by the people, 300, and the amount is the same
        // 300, not doubled again.
        s.end = at(30, 1, 0);
        QTest::newRow("minimum spend, next day: the group's unit")
            << s << QStringList{"1|六:過,過:1時,300元,2人|300", "2|六:超時,轉低,1019分,150元,2人|300",
                                "3|日:超時,轉低,不足60分,計一單位:300元,2人|300"};
        Case h = c;
        // The deadline stays 12 hours after the start, so a row of 6 hours makes the count 2. The
        // fee does not follow the count and remains 500.
        h.overnight = {6, 500};
        h.end = at(30, 10, 0);
        QTest::newRow("hours changed after the start")
            << h << QStringList{"1|六:過,過:2時,500元,2人|500", "2|日:超時,轉計,120分,200元,2人|400"};
        Case z = c;
        z.start = at(29, 1, 0);
        z.deadline = at(29, 13, 0);
        // Twenty seconds past the deadline make an overtime line of 0 minutes: nothing under a
        // timed tariff, but the full unit of 150 a person under the minimum spend that follows.
        z.end = at(29, 13, 0, 20);
        QTest::newRow("at the deadline, timed") << z << QStringList{"1|六:過,日內,過:1時,500元,2人|500",
                                                                    "2|六:超時,轉計,0分,0元,2人|0"};
        z.week = everyDay(minimum(2, 150));
        QTest::newRow("at the deadline, minimum spend")
            << z << QStringList{"1|六:過,日內,過:1時,500元,2人|500", "2|六:超時,轉低,不足120分,計一單位:150元,2人|300"};
        Case g = c;
        g.people = QStringLiteral("3");
        g.overnight = {12, 700};
        g.end = at(30, 10, 0);
        QTest::newRow("a group of three at 700")
            << g << QStringList{"1|六:過,過:1時,700元,3人|700", "2|日:超時,轉計,120分,200元,3人|600"};
        Case r = c;
        // Zero hours and price stand for a missing overnight setting: the line keeps its head with
        // amount 0, and the overtime is still charged.
        r.overnight = {0, 0};
        r.end = at(30, 10, 0);
        QTest::newRow("no overnight row") << r << QStringList{"1|六:過,|0", "2|日:超時,轉計,120分,200元,2人|400"};
        r.end = at(29, 23, 0);
        QTest::newRow("no overnight row, early") << r << QStringList{"1|六:過,日內,,2人|0"};
        Case l = c;
        // 36 hours over 12 read as 3, yet the fee is charged once, and Sunday, covered by the
        // deadline, adds no line.
        l.deadline = at(31, 8, 0);
        l.end = at(31, 9, 0);
        QTest::newRow("a deadline two days on: the fee once")
            << l << QStringList{"1|六:過,過:3時,500元,2人|500", "2|一:超時,轉計,60分,80元,2人|160"};
    }
    void overnightMode()
    {
        QFETCH(Case, session);
        QFETCH(QStringList, lines);
        QCOMPARE(run(session), lines);
    }

    // An unknown mode code is no error: it gives an empty bill and an empty name. An empty name
    // likewise gives an empty code.
    void noLinesForNoMode()
    {
        Case c;
        c.mode = QStringLiteral("7");
        c.week = everyDay(timed(30, 20));
        c.start = at(24, 10, 0);
        c.end = at(24, 12, 0);
        QVERIFY(run(c).isEmpty());
        QCOMPARE(modeName(QStringLiteral("7")), QString());
        QCOMPARE(modeCode(QString()), QString());
        QCOMPARE(modeCode(QStringLiteral("過夜")), QStringLiteral("2"));
    }

    // A booked session without a deadline is priced as a timed one.
    void bookedWithoutDeadlineIsTimed()
    {
        Case c;
        c.mode = QStringLiteral("1");
        c.week = everyDay(timed(30, 40));
        c.start = at(25, 14, 0);
        c.end = at(25, 15, 0);
        QCOMPARE(run(c), QStringList{"1|二:計,日內,60分,80元,2人|160"});
    }

    // The text and the day count differ by design of their rules: the text splits the elapsed
    // time, daysCrossed counts midnights. 4 hours over one midnight are 0天 but 1 day crossed.
    void elapsed_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("days");
        // The casts are needed because a row's value must have exactly its column's type; a plain
        // 1 would be an int.
        QTest::newRow("example") << at(24, 20, 15, 40) << at(25, 0, 30, 5) << "0天4時14分25秒" << qint64(1);
        // For −90 seconds the days, hours and minutes are each rounded down, −1, −1 and −2 from
        // −1.5, while the seconds are the plain remainder −30. The parts therefore do not add up
        // to the elapsed time.
        QTest::newRow("90 seconds early") << at(24, 10, 0, 0) << at(24, 9, 58, 30) << "-1天-1時-2分-30秒" << qint64(0);
        QTest::newRow("two days") << at(24, 23, 50) << at(26, 23, 51, 1) << "2天0時1分1秒" << qint64(2);
    }
    void elapsed()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QFETCH(qint64, days);
        QCOMPARE(elapsedText(start, end), text);
        QCOMPARE(daysCrossed(start, end), days);
    }

    // An empty or zero payment gives 0, not the sum due. Otherwise the text is the difference
    // without its sign, so 200 and 300 paid on 250 both read 50, and 50.5 rounds to the even 50.
    void change_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing paid") << "250" << "" << "0";
        QTest::newRow("0 paid") << "250" << "0" << "0";
        QTest::newRow("change") << "250" << "300" << "50";
        QTest::newRow("short shows the missing sum") << "250" << "200" << "50";
        QTest::newRow("exact") << "250" << "250" << "0";
        QTest::newRow("half to even") << "250" << "300.5" << "50";
    }
    void change()
    {
        QFETCH(QString, due);
        QFETCH(QString, paid);
        QFETCH(QString, change);
        QCOMPARE(changeText(due, paid), change);
    }
};

// The cases work on values and texts only, so the program runs without a GUI application or a
// screen.
QTEST_GUILESS_MAIN(TestBoothBill)
#include "tst_boothbill.moc"
