#include "ui/NumberBoxes.h"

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
    return true;
}

}  // namespace NumberBoxes
