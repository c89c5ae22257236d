#pragma once
// The editors' check of their number boxes before a save: the first box that
// holds no number of its kind is refused with a message naming its field and
// takes the focus; then an amount with a third decimal or past the money
// range (FieldReader) the same way; nothing is written.

#include "core/NumberBox.h"

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace NumberBoxes {

struct Field {
    QLineEdit *box = nullptr;
    QString caption;  // the field's name as the window labels it
    NumberBox::Kind kind = NumberBox::Kind::Whole;
    bool mayBeEmpty = false;  // an empty box stands for "none" (stored as null)
};

// True when every box holds a number; otherwise shows the refusal of the
// first that does not (over window) and puts the focus there.
bool hold(const QList<Field> &fields, QWidget *window);

}  // namespace NumberBoxes
