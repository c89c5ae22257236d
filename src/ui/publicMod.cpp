#include "ui/publicMod.h"

#include "core/Msg.h"
#include "db/ShopDb.h"
#include "ui/WindowRegistry.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

namespace {
double logicalDpi(const QWidget *w)
{
    QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
}  // namespace

int twipsToPixels(qint64 twips, const QWidget *w)
{
    return int(qRound64(double(twips) * logicalDpi(w) / 1440.0));
}

qint64 pixelsToTwips(int pixels, const QWidget *w)
{
    return qRound64(double(pixels) * 1440.0 / logicalDpi(w));
}

namespace publicMod {

void CenterForm(QWidget *w, qint64 dx, qint64 dy)
{
    if (!w)
        return;
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = w->frameGeometry().size();
    const int left = area.x() + (area.width() - size.width()) / 2 + twipsToPixels(dx, w);
    const int top = area.y() + (area.height() - size.height()) / 2 + twipsToPixels(dy, w);
    w->move(left, top);
}

namespace {
const QString kCounter = QStringLiteral("Frm_user_bk");

void setCounterEnabled(bool on)
{
    if (QWidget *counter = WindowRegistry::find(kCounter))
        counter->setEnabled(on);
}
}  // namespace

void ShowChildForm(QWidget *opener, QWidget *child)
{
    setCounterEnabled(false);
    if (opener)
        opener->setEnabled(false);
    if (child) {
        child->show();
        child->raise();
        child->activateWindow();
    }
}

void CloseChildForm(QWidget *opener, QWidget *child)
{
    if (opener)
        opener->setEnabled(true);
    WindowRegistry::unload(child);
    setCounterEnabled(true);
}

void CloseChildFormLater(const QString &openerName, QWidget *child)
{
    if (!child)
        return;
    QTimer::singleShot(0, child, [openerName, child] {
        CloseChildForm(WindowRegistry::find(openerName), child);
    });
}

bool RequirePick(bool picked, PickFor action, QWidget *parent)
{
    if (picked)
        return true;
    Msg::show(action == PickFor::Modify ? QStringLiteral("請先指定(選取)要修改的資料項!!")
                                        : QStringLiteral("請先指定(選取)要刪除的資料項!!"),
              Msg::NoIcon, QString(), Msg::Ok, parent);
    return false;
}

QWidget *ShowChildForm(QWidget *opener, const QString &childName)
{
    if (!WindowRegistry::has(childName)) {
        Msg::show(childName + QStringLiteral(": 此功能尚未提供 (not available yet)"), Msg::Information,
                  QStringLiteral("訊息"));
        return nullptr;
    }
    QWidget *child = WindowRegistry::window(childName);
    ShowChildForm(opener, child);
    return child;
}

// ---- key filters ---------------------------------------------------------

void UpperKeyAscii(int &keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 32;
}

void ImeOff(QWidget *box)
{
    if (!box)
        return;
    // Only ever off: the attribute and the hints say "no composition here", and
    // a composition already running is committed and closed.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(box->inputMethodHints() | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    if (box->hasFocus()) {
        QInputMethod *im = QGuiApplication::inputMethod();
        im->commit();
        im->update(Qt::ImEnabled | Qt::ImHints);
        im->hide();
    }
}

namespace {
class CodeBoxFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QWidget *>(watched);
        if (!box)
            return false;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::Show) {
            ImeOff(box);  // a box may turn it on again when made editable
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().size() != 1)
            return false;
        int code = key->text().at(0).unicode();
        const int typed = code;
        UpperKeyAscii(code);
        if (code == typed)
            return false;
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(code)),
                        key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(box, &upper);
        return true;
    }
};
}  // namespace

void MakeCodeBox(QWidget *box)
{
    if (!box)
        return;
    box->installEventFilter(new CodeBoxFilter(box));
    ImeOff(box);
}

// ---- automatic codes -----------------------------------------------------

namespace {
// Adds one to a decimal text of any length.
QString plusOne(QString digits)
{
    if (digits.isEmpty())
        return QStringLiteral("1");
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// The leading number of a text, blanks ignored, as plain digits ("" for none).
QString leadingNumber(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') && digits.isEmpty())
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits += c;
    }
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits == QLatin1String("0") ? QString() : digits;
}

QString padded(const QString &number, int digits)
{
    return number.size() >= digits ? number : QString(digits - number.size(), QLatin1Char('0')) + number;
}

QString nextCode(const QString &last, const QString &prefix, int digits)
{
    if (digits > 0 && last.size() == prefix.size() + digits) {
        const QString head = last.left(prefix.size());
        return (head + padded(plusOne(leadingNumber(last.mid(prefix.size(), digits))), digits)).toUpper();
    }
    return (prefix + padded(QStringLiteral("1"), digits)).toUpper();
}
}  // namespace

QString NextBkCode(const QString &lastCode, const QString &prefix, int digits)
{
    return nextCode(lastCode, prefix, digits);
}

QString NextVipCode(const QString &lastCard, const QString &prefix, int digits)
{
    return nextCode(lastCard, prefix, digits);
}

QString nextFreeCode(const QString &lastCode, const QString &prefix, int digits,
                     const std::function<bool(const QString &)> &taken)
{
    QString code = nextCode(lastCode, prefix, digits);
    if (!taken)
        return code;
    // Past a stored code the running number goes on counting, also once it has
    // outgrown its digits, so the proposal never stays on a code in use.
    const QString head = code.left(prefix.size());
    QString number = code.mid(prefix.size());
    for (int guard = 0; taken(code) && guard < 1000000; ++guard) {
        number = padded(plusOne(leadingNumber(number)), digits);
        code = (head + number).toUpper();
    }
    return code;
}

QString nextFreeCode(const QString &table, const QString &column, const QString &prefix, int digits)
{
    // The greatest code of the series whose number part is all digits: with one
    // length, text order is number order. Codes typed by hand in another form
    // (letters in the number part) would otherwise restart the series at 1.
    const QString tail = QStringLiteral("SUBSTR(%1, %2)").arg(column).arg(prefix.size() + 1);
    const QString sql = QStringLiteral("SELECT MAX(UPPER(%1)) FROM %2 WHERE UPPER(SUBSTR(%1, 1, %3)) = ? "
                                       "AND LENGTH(%1) = ? AND %4")
                            .arg(column, table)
                            .arg(prefix.size())
                            .arg(shopDb().dialect().isNumeric(tail));
    const QString last = shopDb().scalar(sql, {prefix.toUpper(), prefix.size() + digits}).toString();
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(TRIM(%2)) = ?").arg(table, column);
    return nextFreeCode(last, prefix, digits, [&](const QString &code) {
        return shopDb().scalar(exists, {code}).toLongLong() > 0;
    });
}

// ---- text checks ---------------------------------------------------------

QString StripQuotes(QString &text)
{
    for (const QChar c : {QChar('"'), QChar('\''), QChar('`'), QChar(';'), QChar(':')})
        text.remove(c);
    return text;
}

QString StripAngles(QString &text)
{
    text.remove(QLatin1Char('>'));
    text.remove(QLatin1Char('<'));
    return text;
}

bool CheckIDNumber(const QString &text, QString &message)
{
    const QString id = text.toUpper();
    if (id.size() != 10) {
        message = QStringLiteral("身份證必須是十碼!");
        return false;
    }
    if (id[0] < QLatin1Char('A') || id[0] > QLatin1Char('Z')) {
        message = QStringLiteral("身份證第一碼必須是英文字母!");
        return false;
    }
    if (id[1] != QLatin1Char('1') && id[1] != QLatin1Char('2')) {
        message = QStringLiteral("身分證第二碼只能是數字 1(男) 或 2(女)!");
        return false;
    }
    for (int i = 2; i < 10; ++i)
        if (id[i] < QLatin1Char('0') || id[i] > QLatin1Char('9')) {
            message = QStringLiteral("身分證第三碼至第十碼不是全部為數字!");
            return false;
        }
    // The letter counts as two digits (A 10 .. O 35); of the eleven digits the
    // first and last weigh 1 and the nine between 9 down to 1.
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVXYWZIO");
    const int value = int(letters.indexOf(id[0])) + 10;
    int digits[11];
    digits[0] = value / 10;
    digits[1] = value % 10;
    for (int i = 1; i < 10; ++i)
        digits[i + 1] = id[i].unicode() - '0';
    int sum = digits[0] + digits[10];
    for (int i = 1; i <= 9; ++i)
        sum += digits[i] * (10 - i);
    if (sum % 10 != 0) {
        message = QStringLiteral("身分證輸入錯誤，請再檢查!");
        return false;
    }
    message = QStringLiteral("身分證正確!!");
    return true;
}

bool TestTcpConnect(const QString &host, const QString &port, int timeoutMs)
{
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (host.trimmed().isEmpty() || !ok || number == 0 || number > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host.trimmed(), quint16(number));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

}  // namespace publicMod
