/*
 * Selects a line edit's whole text on focus, with a second, deferred pass for mouse clicks.
 */
#include "ui/SelectOnFocus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace SelectOnFocus {

void selectWhole(QLineEdit *box, QEvent *focusIn)
{
    box->selectAll();
    if (focusIn->type() != QEvent::FocusIn || static_cast<QFocusEvent *>(focusIn)->reason() != Qt::MouseFocusReason)
        return;
    const QString shown = box->text();
    // With box as the context, the call is dropped if the box is deleted first.
    QTimer::singleShot(0, box, [box, shown] {
        if (box->hasFocus() && box->text() == shown)
            box->selectAll();
    });
}

}  // namespace SelectOnFocus
