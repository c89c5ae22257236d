/*
 * Turns a right's number into its caption and its column name, and a stored value into a tick,
 * without reading the database itself. The order of the caption list is the numbering: caption n
 * stands at index n - 1, so an entry inserted or moved would put later captions on other rights'
 * columns.
 */
#include "staff/StaffRights.h"

namespace StaffRights {

const QStringList &captions()
{
    static const QStringList all{
        QStringLiteral("須打上下班卡"),     QStringLiteral("新增書籍"),
        QStringLiteral("新增客戶"),         QStringLiteral("租書設定"),
        QStringLiteral("天數設定"),         QStringLiteral("預繳設定"),
        QStringLiteral("包月設定"),         QStringLiteral("商品設定"),
        QStringLiteral("包時設定"),         QStringLiteral("計時設定"),
        QStringLiteral("進書建立"),         QStringLiteral("退書建立"),
        QStringLiteral("進退統計"),         QStringLiteral("書商資料建立"),
        QStringLiteral("參數設定"),         QStringLiteral("備份設定"),
        QStringLiteral("資料庫管理"),       QStringLiteral("新書Mail推薦"),
        QStringLiteral("逾期Mail催書"),     QStringLiteral("逾期名單製作"),
        QStringLiteral("員工權限設定"),     QStringLiteral("員工打卡記錄"),
        QStringLiteral("促銷活動設定"),     QStringLiteral("折數設定"),
        QStringLiteral("進階編輯-新增"),    QStringLiteral("進階編輯-儲存"),
        QStringLiteral("進階編輯-刪除"),    QStringLiteral("方案設定"),
        QStringLiteral("編輯{購點記錄}"),   QStringLiteral("編輯{購包記錄}"),
        QStringLiteral("優惠日設定"),       QStringLiteral("累加設定"),
        QStringLiteral("回饋設定"),         QStringLiteral("店內統一全部書籍日期"),
        QStringLiteral("租滿額折扣"),       QStringLiteral("應付帳款"),
        QStringLiteral("包廂設定"),         QStringLiteral("包廂過夜設定"),
        QStringLiteral("交班統計鎖定個人"), QStringLiteral("允許異動點數"),
        QStringLiteral("允許異動租欠"),     QStringLiteral("允許異動包月"),
        QStringLiteral("進階編輯"),         QStringLiteral("書庫校正"),
        QStringLiteral("總庫建書"),         QStringLiteral("點數續點可調金.點.折"),
    };
    return all;
}

QString caption(int n)
{
    // kEdited has to match the length of the list: 46 reads index 45, its last entry, while 0 and
    // 47 give an empty string.
    return n >= 1 && n <= kEdited ? captions().at(n - 1) : QString();
}

QString column(int n)
{
    // n goes in unchecked; 47..50 get a column here though caption() has nothing for them.
    return QStringLiteral("U%1").arg(n);
}

bool ticked(const QVariant &stored)
{
    // ok turns false for text that is no number. A stored 1 or "1" is ticked; 0, 2, -1 and null
    // are not.
    bool ok = false;
    const double v = stored.toDouble(&ok);
    return !stored.isNull() && ok && v == 1.0;
}

}  // namespace StaffRights
