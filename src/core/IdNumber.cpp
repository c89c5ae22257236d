/*
 * Tests the ID from its length through the letter, second digit and remaining digits to a weighted
 * checksum; the first failure sets its message and returns false.
 */
#include "core/IdNumber.h"

namespace IdNumber {

bool CheckIDNumber(const QString &text, QString &message)
{
    const QString id = text.toUpper();
    // Comes first because the tests below index id[0] to id[9] directly.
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
    // For A123456789 the letter gives 1 and 0, then follow 1 to 9. The two ends add up to 1 + 9 =
    // 10, the weighted nine to 120, and 130 divides by 10, so it passes.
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

}  // namespace IdNumber
