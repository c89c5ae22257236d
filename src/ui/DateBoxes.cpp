#include "ui/DateBoxes.h"

#include "ui/TypeAhead.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace DateBoxes {

namespace {
// Set while the cursor stands where a click or a key other than a digit left
// it: the next digit starts the part under it afresh.
const char *const kPlaced = "tamrelCursorPlaced";

bool isDigitKey(const QKeyEvent *key)
{
    return key->text().size() == 1 && key->text().at(0).isDigit() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
}  // namespace

bool prepareForDigit(QDateTimeEdit *box, const QKeyEvent *key)
{
    if (!box || box->isReadOnly() || !isDigitKey(key))
        return false;
    const bool placed = box->property(kPlaced).toBool();
    box->setProperty(kPlaced, false);
    const QLineEdit *line = box->findChild<QLineEdit *>();
    // Digits typed one after another build the part; a selection is replaced as it is.
    if (!placed || !line || line->hasSelectedText())
        return true;
    const QDateTimeEdit::Section section = box->currentSection();
    if (section != QDateTimeEdit::NoSection)
        box->setSelectedSection(section);
    return true;
}

namespace {

class TypedDigits : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::MouseButtonRelease)
            return false;
        // The box, or the line inside it that has the focus or the click.
        auto *box = qobject_cast<QDateTimeEdit *>(watched);
        if (!box && qobject_cast<QLineEdit *>(watched))
            box = qobject_cast<QDateTimeEdit *>(watched->parent());
        if (!box)
            return false;
        if (type != QEvent::KeyPress) {
            box->setProperty(kPlaced, true);
            // A scan typed into the box is no date: the counter's.
            if (type == QEvent::FocusIn)
                TypeAhead::scansNotDates(box);
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        // The box and its line may both see a key: the first look at a digit
        // takes the placed cursor, the second finds none.
        if (isDigitKey(key))
            prepareForDigit(box, key);
        else if (key->key() != Qt::Key_Shift)
            box->setProperty(kPlaced, true);
        return false;
    }
};

bool &isInstalled()
{
    static bool on = false;
    return on;
}

void install()
{
    QCoreApplication::instance()->installEventFilter(new TypedDigits(QCoreApplication::instance()));
    isInstalled() = true;
}

Q_COREAPP_STARTUP_FUNCTION(install)

}  // namespace

bool installed() { return isInstalled(); }

}  // namespace DateBoxes
