#include "ui/NumberBoxes.h"

#include "core/FieldReader.h"
#include "core/Msg.h"

#include <QLineEdit>

namespace NumberBoxes {

bool hold(const QList<Field> &fields, QWidget *window)
{
    for (const Field &f : fields) {
        if (NumberBox::holds(f.kind, f.box->text()) || (f.mayBeEmpty && f.box->text().trimmed().isEmpty()))
            continue;
        // An empty box is told as empty, not as a box holding no number.
        const QString why = f.box->text().trimmed().isEmpty() ? f.caption + QStringLiteral("不可空白!!")
                                                              : NumberBox::refusal(f.kind, f.caption, f.box->text());
        Msg::show(why, Msg::NoIcon, {}, Msg::Ok, window);
        f.box->setFocus();
        f.box->selectAll();
        return false;
    }
    // An amount is then read as money: a third decimal or an amount past the
    // money range is refused naming the field, never cut when it is stored.
    for (const Field &f : fields) {
        if (f.kind != NumberBox::Kind::Amount || f.box->text().trimmed().isEmpty())
            continue;
        const FieldReader::Reading r = FieldReader::read(FieldReader::signedAmount(f.caption), f.box->text());
        if (r)
            continue;
        Msg::show(r.refusal, Msg::NoIcon, {}, Msg::Ok, window);
        f.box->setFocus();
        f.box->selectAll();
        return false;
    }
    return true;
}

}  // namespace NumberBoxes
