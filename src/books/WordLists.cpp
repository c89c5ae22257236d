#include "books/WordLists.h"

#include "data/MSSQLMod.h"
#include "data/Messages.h"
#include "data/Records.h"
#include "data/WindowRegistry.h"

#include <QPointer>
#include <QWidget>

namespace WordLists {

namespace {
QPointer<QWidget> &opener()
{
    static QPointer<QWidget> w;
    return w;
}
}  // namespace

bool addFieldText(const QString &table, const QString &prefix, const QString &text, QWidget *parent)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM %1 WHERE %1 = ?").arg(table), {text});
    if (!rs.ok())
        return false;
    if (!rs.isEOF()) {
        Msg::show(QStringLiteral("〔") + prefix + text + QStringLiteral("〕在辭庫已存在,不需再加入."),
                  Msg::NoIcon, QString(), Msg::Ok, parent);
        return false;
    }
    rs.AddNew();
    rs.setValue(table, text);
    return rs.Update().ok;
}

void openPicker(QWidget *from, int code)
{
    WordPickTarget = code;
    opener() = from;
    QWidget *picker = WindowRegistry::window(QStringLiteral("Frm_toolse"));
    if (!picker) {
        Msg::show(QStringLiteral("Frm_toolse: 此功能尚未提供 (not available yet)"), Msg::Information,
                  QStringLiteral("訊息"), Msg::Ok, from);
        return;
    }
    if (from)
        from->setEnabled(false);
    picker->show();
    picker->raise();
    picker->activateWindow();
}

QWidget *pickerOpener() { return opener(); }

}  // namespace WordLists
