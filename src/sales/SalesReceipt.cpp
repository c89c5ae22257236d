/*
 * Lays out a sales receipt as plain text lines, built from the values passed in without reading or
 * changing any session state.
 */
#include "sales/SalesReceipt.h"

namespace SalesReceipt {

namespace {
const QString kRule = QString(20, QChar(0xFF3F));
const QString kIdeographicSpace = QString(QChar(0x3000));
}  // namespace

// Returns exactly width characters for a width of 0 or more: "7" in 3 gives "7" and two blanks,
// "abcd" in 3 gives "abc".
QString field(const QString &text, int width)
{
    // Counted in characters: a character outside the basic plane is one place too.
    const QList<uint> chars = text.toUcs4();
    QString out = QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()),
                                    std::min<qsizetype>(chars.size(), width));
    if (chars.size() < width)
        out += QString(width - chars.size(), QLatin1Char(' '));
    return out;
}

// Number 1, name "Tea", price 30, quantity 2 and amount 60 give "01.", "Tea" with 17 blanks, a
// blank, then "30 x2 =60" and two blanks.
QString itemLine(int number, const SalesLine &line)
{
    return QStringLiteral("%1.").arg(number, 2, 10, QLatin1Char('0')) + field(line.name.trimmed(), 20)
        + QLatin1Char(' ') + field(QString::number(line.unitPrice), 3) + QLatin1Char('x')
        + field(QString::number(line.quantity), 2) + QLatin1Char('=') + field(QString::number(line.amount), 4);
}

// The total is printed as handed in, not added up from items, so the caller must pass the one that
// belongs to them.
QStringList lines(const QDateTime &at, const Shop &shop, const QString &card, const QList<SalesLine> &items,
                  qint64 total)
{
    QStringList out{QStringLiteral("日期：") + at.toString(QStringLiteral("MM-dd-yyyy")) + kIdeographicSpace
                        + at.toString(QStringLiteral("HH:mm:ss")),
                    QStringLiteral("店名：") + shop.name, QStringLiteral("電話：") + shop.tel,
                    QStringLiteral("地址：") + shop.addr, QStringLiteral("開單：") + shop.staff, kRule};
    if (!card.isEmpty())
        out << QStringLiteral("會員卡號：") + card;
    for (int i = 0; i < items.size(); ++i)
        out << itemLine(i + 1, items.at(i));
    out << kRule << QStringLiteral("合計：") + QString::number(total) << kIdeographicSpace;
    return out;
}

}  // namespace SalesReceipt
