#include "load/LoadCheck.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"

#include <QJsonArray>
#include <QSet>

namespace LoadCheck {

namespace {
const QString kPoints = QStringLiteral("點數");
const QString kZeroRent = QStringLiteral("零租");
const QString kWalkInCard = QStringLiteral("NOVIPCARD");

// The balances a checkout or a return changes, with their 客戶資料 / 點數會員 column.
const QStringList kBalances{QStringLiteral("租欠金額"), QStringLiteral("逾期次數"), QStringLiteral("消費金額"),
                            QStringLiteral("租書次數"), QStringLiteral("點數")};

// Money balances are whole 元 (or points), counted in hundredths here so a
// fraction that slipped in shows.
qint64 hundredths(const Recordset &rs, const QString &column) { return rs.money(column).hundredths(); }
}  // namespace

Figures measure(QString *error)
{
    Figures f;
    Recordset books = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT b.國際書碼, b.庫存, (SELECT COUNT(*) FROM 外租內閱 l WHERE l.國際書碼 = b.國際書碼 AND l.租況 = '已租') "
        "+ (SELECT COUNT(*) FROM 外租內閱歷史 h WHERE h.國際書碼 = b.國際書碼 AND h.租況 = '已租') AS out_lines "
        "FROM 店內書籍 b ORDER BY b.國際書碼"));
    Recordset members = MSSQLMod::OpenSqlRs(QStringLiteral(
        "SELECT c.卡號, c.類別, c.租欠金額, c.逾期次數, c.消費金額, c.租書次數, p.點數 "
        "FROM 客戶資料 c LEFT JOIN 點數會員 p ON p.卡號 = c.卡號 ORDER BY c.卡號"));
    // Both rental tables; a copy left open in both by a history move is not
    // expected during a run.
    const QString lineColumns = QStringLiteral("卡號, 會員類別, 員工, 日期, 租書時間, 租況, 租金, 扣金, 動作");
    Recordset lines = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 FROM 外租內閱 UNION ALL SELECT %1 FROM 外租內閱歷史")
                                              .arg(lineColumns));
    Recordset serial = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT PRINTDAY, PRINTOUTX FROM 店內參數設定 WHERE rid = (SELECT MIN(rid) FROM 店內參數設定)"));
    for (const Recordset *rs : {&books, &members, &lines, &serial})
        if (!rs->ok()) {
            *error = rs->error();
            return f;
        }

    for (; !books.isEOF(); books.MoveNext()) {
        const QString code = books.text(QStringLiteral("國際書碼"));
        const qint64 stock = books.integer(QStringLiteral("庫存"));
        if (stock < 0)
            f.faults << QStringLiteral("book %1: stock %2 below zero").arg(code).arg(stock);
        f.stockPlusOpen[code] += stock + books.integer(QStringLiteral("out_lines"));
    }

    // What the lines record per card, in the balances' units (hundredths for money).
    QMap<QString, QMap<QString, qint64>> recorded;
    QMap<QString, QSet<QString>> checkouts;   // card: its checkouts (staff, day, time)
    QMap<QString, QSet<QString>> perDay;      // day: its checkouts
    for (; !lines.isEOF(); lines.MoveNext()) {
        const QString card = lines.text(QStringLiteral("卡號"));
        const bool points = lines.text(QStringLiteral("會員類別")) == kPoints;
        const QString day = Clock::dateText(StoredDate::day(lines.value(QStringLiteral("日期"))));
        const QString id = lines.text(QStringLiteral("員工")) + QLatin1Char('|') + day + QLatin1Char('|')
                           + lines.text(QStringLiteral("租書時間"));
        checkouts[card].insert(id);
        perDay[day].insert(card + QLatin1Char('|') + id);
        QMap<QString, qint64> &r = recorded[card];
        const qint64 rent = hundredths(lines, QStringLiteral("租金"));
        // The return books the fee whole; the line keeps it exact.
        const qint64 fee = lines.money(QStringLiteral("扣金")).roundedToWhole() * 100;
        if (points)
            r[QStringLiteral("點數")] -= rent;
        else if (lines.text(QStringLiteral("會員類別")) == kZeroRent)
            r[QStringLiteral("消費金額")] += rent;
        if (lines.text(QStringLiteral("租況")) == QStringLiteral("已還") && fee > 0 && card != kWalkInCard) {
            r[QStringLiteral("逾期次數")] += 1;
            r[points ? QStringLiteral("點數") : QStringLiteral("租欠金額")] += points ? -fee : fee;
        }
    }
    for (auto it = checkouts.cbegin(); it != checkouts.cend(); ++it)
        recorded[it.key()][QStringLiteral("租書次數")] = it.value().size();
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        f.checkoutsPerDay[it.key()] = it.value().size();

    for (; !members.isEOF(); members.MoveNext()) {
        const QString card = members.text(QStringLiteral("卡號"));
        const QMap<QString, qint64> &r = recorded[card];
        QMap<QString, qint64> &d = f.drift[card];
        d[QStringLiteral("租欠金額")] = members.integer(QStringLiteral("租欠金額")) * 100
                                        - r.value(QStringLiteral("租欠金額"));
        d[QStringLiteral("逾期次數")] = members.integer(QStringLiteral("逾期次數")) - r.value(QStringLiteral("逾期次數"));
        d[QStringLiteral("消費金額")] = members.integer(QStringLiteral("消費金額")) * 100 - r.value(QStringLiteral("消費金額"));
        d[QStringLiteral("租書次數")] = members.integer(QStringLiteral("租書次數")) - r.value(QStringLiteral("租書次數"));
        if (!members.isNull(QStringLiteral("點數")))
            d[QStringLiteral("點數")] = members.integer(QStringLiteral("點數")) * 100 - r.value(QStringLiteral("點數"));
    }
    if (!serial.isEOF()) {
        f.serialDay = serial.date(QStringLiteral("PRINTDAY"));
        f.serial = serial.integer(QStringLiteral("PRINTOUTX"));
    }
    return f;
}

QJsonObject toJson(const Figures &f)
{
    QJsonObject books, members, days;
    for (auto it = f.stockPlusOpen.cbegin(); it != f.stockPlusOpen.cend(); ++it)
        books[it.key()] = it.value();
    for (auto it = f.drift.cbegin(); it != f.drift.cend(); ++it) {
        QJsonObject m;
        for (auto b = it.value().cbegin(); b != it.value().cend(); ++b)
            m[b.key()] = b.value();
        members[it.key()] = m;
    }
    for (auto it = f.checkoutsPerDay.cbegin(); it != f.checkoutsPerDay.cend(); ++it)
        days[it.key()] = it.value();
    return {{QStringLiteral("books"), books},
            {QStringLiteral("members"), members},
            {QStringLiteral("checkoutsPerDay"), days},
            {QStringLiteral("serialDay"), Clock::dateText(f.serialDay)},
            {QStringLiteral("serial"), f.serial}};
}

Figures fromJson(const QJsonObject &o)
{
    Figures f;
    const QJsonObject books = o.value(QStringLiteral("books")).toObject();
    for (auto it = books.begin(); it != books.end(); ++it)
        f.stockPlusOpen[it.key()] = it.value().toInteger();
    const QJsonObject members = o.value(QStringLiteral("members")).toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const QJsonObject m = it.value().toObject();
        for (auto b = m.begin(); b != m.end(); ++b)
            f.drift[it.key()][b.key()] = b.value().toInteger();
    }
    const QJsonObject days = o.value(QStringLiteral("checkoutsPerDay")).toObject();
    for (auto it = days.begin(); it != days.end(); ++it)
        f.checkoutsPerDay[it.key()] = it.value().toInteger();
    f.serialDay = StoredDate::date(o.value(QStringLiteral("serialDay")).toString());
    f.serial = o.value(QStringLiteral("serial")).toInteger();
    return f;
}

QString Report::summary() const
{
    return QStringLiteral("%1 books, %2 members, %3 checkouts, %4 receipt serials, %5 returns journalled: %6")
        .arg(books).arg(members).arg(checkouts).arg(serials).arg(returnsJournalled)
        .arg(faults.isEmpty() ? QStringLiteral("all invariants hold")
                              : QStringLiteral("%1 faults").arg(faults.size()));
}

Report check(const Figures &baseline, const QStringList &journal)
{
    Report report;
    QString error;
    const Figures now = measure(&error);
    if (!error.isEmpty()) {
        report.faults << QStringLiteral("the shop could not be read: ") + error;
        return report;
    }
    report.faults += now.faults;

    for (auto it = now.stockPlusOpen.cbegin(); it != now.stockPlusOpen.cend(); ++it) {
        ++report.books;
        const qint64 start = baseline.stockPlusOpen.value(it.key());
        if (it.value() != start)
            report.faults << QStringLiteral("book %1: stock + open lines %2, at the start %3")
                                 .arg(it.key()).arg(it.value()).arg(start);
    }
    for (auto it = now.drift.cbegin(); it != now.drift.cend(); ++it) {
        ++report.members;
        const QMap<QString, qint64> start = baseline.drift.value(it.key());
        for (const QString &balance : kBalances) {
            if (!it.value().contains(balance))
                continue;
            const qint64 moved = it.value().value(balance) - start.value(balance);
            if (moved != 0)
                report.faults << QStringLiteral("member %1: %2 moved %3 %4 more than its rental lines record")
                                     .arg(it.key(), balance)
                                     .arg(moved)
                                     .arg(balance == QStringLiteral("逾期次數") || balance == QStringLiteral("租書次數")
                                              ? QString()
                                              : QStringLiteral("hundredths"));
        }
    }

    // One serial per checkout of the serial's day, every checkout with one.
    const QString day = Clock::dateText(now.serialDay);
    const qint64 checkouts = now.checkoutsPerDay.value(day);
    const qint64 drawn = now.serialDay == baseline.serialDay
                             ? now.serial - baseline.serial + baseline.checkoutsPerDay.value(day)
                             : now.serial;
    if (now.serialDay.isValid() && drawn != checkouts)
        report.faults << QStringLiteral("receipt serial of %1 is %2: %3 checkouts were posted that day")
                             .arg(day).arg(now.serial).arg(checkouts - (drawn - now.serial));
    for (auto it = now.checkoutsPerDay.cbegin(); it != now.checkoutsPerDay.cend(); ++it)
        report.checkouts += it.value() - baseline.checkoutsPerDay.value(it.key());

    QSet<QString> serials, returned;
    for (const QString &line : journal) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() >= 3 && w.at(0) == QStringLiteral("C")) {
            ++report.serials;
            const QString key = w.at(1) + QLatin1Char(' ') + w.at(2);
            if (serials.contains(key))
                report.faults << QStringLiteral("receipt serial %1 of %2 given twice").arg(w.at(2), w.at(1));
            serials.insert(key);
        } else if (w.size() >= 3 && w.at(0) == QStringLiteral("R")) {
            ++report.returnsJournalled;
            const QString key = w.at(1) + QLatin1Char(' ') + w.at(2);
            if (returned.contains(key))
                report.faults << QStringLiteral("rental line %1 %2 returned twice").arg(w.at(1), w.at(2));
            returned.insert(key);
        }
    }
    return report;
}

}  // namespace LoadCheck
