#include "ui/NumberBoxes.h"

#include "core/Msg.h"

#include <QLineEdit>

namespace NumberBoxes {

bool hold(const QList<Field> &fields, QWidget *window)
{
    for (const Field &f : fields) {
        if (NumberBox::holds(f.kind, f.box->text()) || (f.mayBeEmpty && f.box->text().trimmed().isEmpty()))
            continue;
        Msg::show(NumberBox::refusal(f.kind, f.caption), Msg::NoIcon, {}, Msg::Ok, window);
        f.box->setFocus();
        f.box->selectAll();
        return false;
    }
    return true;
}

}  // namespace NumberBoxes
