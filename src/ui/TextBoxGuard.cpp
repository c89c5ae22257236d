#include "ui/TextBoxGuard.h"

#include "core/FieldReader.h"
#include "core/Msg.h"
#include "core/ScreenTurn.h"
#include "db/Schema.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>

namespace TextBoxGuard {

namespace {

const char *const kLastText = "tamrelGuardLastText";
const char *const kPending = "tamrelGuardPending";
const char *const kColumn = "tamrelGuardColumn";
const char *const kGuarded = "tamrelGuarded";
// The characters a line holds (the maxLength its window gave), and the
// maxLength in UTF-16 units the guard gave it in their place.
const char *const kCharacters = "tamrelGuardCharacters";
const char *const kUnits = "tamrelGuardUnits";
// QLineEdit's own maxLength: no limit given.
constexpr int kNoLimit = 32767;

bool holdsControl(const QString &text)
{
    return !FieldReader::controlRefusal(QString(), text).isEmpty();
}

QString cleanedCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.simplified();
    while (!text.isEmpty() && (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':'))))
        text.chop(1);
    return text.trimmed();
}

QString labelText(const QWidget *w)
{
    // A check box or a radio button names the box it stands beside too, and
    // a list that picks what a search box looks for (姓名, 卡號) names it so.
    if (auto *picker = qobject_cast<const QComboBox *>(w); picker && !picker->isEditable())
        return cleanedCaption(picker->currentText());
    if (auto *check = qobject_cast<const QCheckBox *>(w))
        return cleanedCaption(check->text());
    if (auto *radio = qobject_cast<const QRadioButton *>(w))
        return cleanedCaption(radio->text());
    auto *label = qobject_cast<const QLabel *>(w);
    if (!label)
        return {};
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return cleanedCaption(rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text);
}

// The widget the caption is looked for around: a combo for its line.
const QWidget *subjectOf(const QWidget *box)
{
    if (auto *combo = qobject_cast<const QComboBox *>(box->parentWidget()))
        return combo;
    return box;
}

// Where the box stands in a layout of its parent (searched through nested layouts).
bool findInLayout(QLayout *layout, const QWidget *w, QLayout **holder, int *index)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *holder = layout;
            *index = i;
            return true;
        }
        if (item->layout() && findInLayout(item->layout(), w, holder, index))
            return true;
    }
    return false;
}

QString fromLayout(const QWidget *w)
{
    if (!w->parentWidget())
        return {};
    QLayout *holder = nullptr;
    int index = -1;
    if (!findInLayout(w->parentWidget()->layout(), w, &holder, &index))
        return {};
    if (auto *form = qobject_cast<QFormLayout *>(holder)) {
        if (QWidget *label = form->labelForField(const_cast<QWidget *>(w)))
            return labelText(label);
        return {};
    }
    if (auto *grid = qobject_cast<QGridLayout *>(holder)) {
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(index, &row, &col, &rows, &cols);
        for (int c = col - 1; c >= 0; --c)
            if (QLayoutItem *item = grid->itemAtPosition(row, c); item && item->widget()) {
                if (const QString t = labelText(item->widget()); !t.isEmpty())
                    return t;
                break;
            }
        for (int r = row - 1; r >= 0; --r)
            if (QLayoutItem *item = grid->itemAtPosition(r, col); item && item->widget()) {
                if (const QString t = labelText(item->widget()); !t.isEmpty())
                    return t;
                break;
            }
        return {};
    }
    for (int i = index - 1; i >= 0; --i)
        if (QWidget *before = holder->itemAt(i)->widget())
            return labelText(before);
    return {};
}

// The nearest label on the box's row to its left, else the nearest above it
// overlapping its columns: among the labels of the same parent, or (within)
// any shown label of the window, in the window's coordinates.
QString fromPlace(const QWidget *w, bool wholeWindow)
{
    const QWidget *parent = wholeWindow ? w->window() : w->parentWidget();
    if (!parent)
        return {};
    const QWidget *window = w->window();
    const auto placeOf = [&](const QWidget *c) {
        return wholeWindow ? QRect(c->mapTo(window, QPoint(0, 0)), c->size()) : c->geometry();
    };
    const QRect box = placeOf(w);
    const QWidget *left = nullptr, *above = nullptr;
    int leftGap = INT_MAX, aboveGap = INT_MAX;
    const auto labels = parent->findChildren<QWidget *>(wholeWindow ? Qt::FindChildrenRecursively
                                                                    : Qt::FindDirectChildrenOnly);
    for (const QWidget *label : labels) {
        if ((wholeWindow ? !label->isVisibleTo(window) : label->isHidden()) || labelText(label).isEmpty())
            continue;
        const QRect g = placeOf(label);
        const int middle = g.center().y();
        if (middle >= box.top() && middle <= box.bottom() && g.right() <= box.left() + 4) {
            if (const int gap = box.left() - g.right(); gap < leftGap) {
                leftGap = gap;
                left = label;
            }
        } else if (g.bottom() <= box.top() + 4 && g.right() > box.left() && g.left() < box.right()) {
            if (const int gap = box.top() - g.bottom(); gap < aboveGap) {
                aboveGap = gap;
                above = label;
            }
        }
    }
    if (left)
        return labelText(left);
    if (above && aboveGap < 3 * qMax(box.height(), 20))
        return labelText(above);
    return {};
}

// A grid's cell editor: the column's heading.
QString fromItemView(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *view = qobject_cast<const QAbstractItemView *>(p)) {
            if (!view->model())
                return {};
            const QPoint at = w->mapTo(view->viewport(), w->rect().center());
            const QModelIndex index = view->indexAt(at);
            if (!index.isValid())
                return {};
            return cleanedCaption(view->model()->headerData(index.column(), Qt::Horizontal).toString());
        }
    return {};
}
}  // namespace

QString captionOf(const QWidget *box)
{
    const QWidget *w = subjectOf(box);
    if (const QString name = cleanedCaption(w->accessibleName()); !name.isEmpty())
        return name;
    if (const QString heading = fromItemView(w); !heading.isEmpty())
        return heading;
    if (const QWidget *window = w->window())
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() == w)
                if (const QString t = labelText(label); !t.isEmpty())
                    return t;
    if (const QString t = fromLayout(w); !t.isEmpty())
        return t;
    if (const QString t = fromPlace(w, false); !t.isEmpty())
        return t;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *group = qobject_cast<const QGroupBox *>(p))
            if (const QString t = cleanedCaption(group->title()); !t.isEmpty())
                return t;
        if (p->isWindow())
            break;
    }
    QString placeholder;
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        placeholder = line->placeholderText();
    else if (auto *text = qobject_cast<const QPlainTextEdit *>(box))
        placeholder = text->placeholderText();
    else if (auto *rich = qobject_cast<const QTextEdit *>(box))
        placeholder = rich->placeholderText();
    if (const QString t = cleanedCaption(placeholder); !t.isEmpty())
        return t;
    if (const QString t = cleanedCaption(w->toolTip()); !t.isEmpty())
        return t;
    if (const QString t = fromPlace(w, true); !t.isEmpty())
        return t;
    return QStringLiteral("文字");
}

namespace {

// Shows the refusal once the box's own edit is over (never inside it).
void refuseLater(QWidget *box)
{
    if (box->property(kPending).toBool())
        return;
    box->setProperty(kPending, true);
    ScreenTurn::soon(box, [box] {
        box->setProperty(kPending, false);
        Msg::show(FieldReader::controlRefusal(captionOf(box), QStringLiteral("\x07")), Msg::Warning, {}, Msg::Ok,
                  box->window());
    });
}

// Drops the characters past the line's limit: those just before the cursor
// (the end of what was put in, as the line itself cuts a paste), whole.
void cutToLimit(QString &input, int &pos, int most)
{
    if (most <= 0)
        return;
    int excess = FieldReader::characters(input) - most;
    if (excess <= 0)
        return;
    qsizetype at = qBound(qsizetype(0), qsizetype(pos), input.size());
    while (excess > 0 && at > 0) {
        qsizetype from = at - 1;
        if (input[from].isLowSurrogate() && from > 0 && input[from - 1].isHighSurrogate())
            --from;
        input.remove(from, at - from);
        at = from;
        --excess;
    }
    if (excess > 0)
        input = FieldReader::leftCharacters(input, most);
    pos = int(qMin(at, input.size()));
}

// A line's rule, in front of the validator the window gave it (if any): a
// put-in text with a control character is invalid, so the line keeps its text.
class ControlValidator : public QValidator {
public:
    ControlValidator(QLineEdit *box, const QValidator *inner) : QValidator(box), m_box(box), m_inner(inner) {}
    const QValidator *inner() const { return m_inner; }

    State validate(QString &input, int &pos) const override
    {
        // An edit the line can undo is a put-in text; a text the program set
        // (which clears the line's undo steps) is shown as it is.
        if (m_box && m_box->isUndoAvailable() && holdsControl(input)) {
            refuseLater(m_box);
            return Invalid;
        }
        if (m_box) {
            // A limit the window gave after the guard widened it holds (in
            // UTF-16 units) until the line is shown again: the half of a
            // character that one cut off at the cursor is dropped.
            if (m_box->maxLength() == m_box->property(kUnits).toInt())
                cutToLimit(input, pos, m_box->property(kCharacters).toInt());
            else if (pos > 0 && pos <= input.size() && input[pos - 1].isHighSurrogate()
                     && (pos == input.size() || !input[pos].isLowSurrogate()))
                input.remove(--pos, 1);
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<QLineEdit> m_box;
    QPointer<const QValidator> m_inner;
};

bool isSpinLine(const QLineEdit *line) { return qobject_cast<const QAbstractSpinBox *>(line->parentWidget()); }

// The window's maxLength is the line's limit in characters; the line itself
// is let hold twice as many UTF-16 units (a character takes at most two), so
// it never cuts one in half, and the validator keeps the limit.
void widenLimit(QLineEdit *line)
{
    const int units = line->maxLength();
    if (units == line->property(kUnits).toInt() || !line->inputMask().isEmpty())
        return;
    const int characters = units >= kNoLimit ? 0 : units;
    const int widened = characters > 0 ? qMin(kNoLimit, 2 * characters) : units;
    line->setProperty(kCharacters, characters);
    line->setProperty(kUnits, widened);
    if (widened != units)
        line->setMaxLength(widened);
}

void guardLine(QLineEdit *line)
{
    if (isSpinLine(line))
        return;
    widenLimit(line);
    const QValidator *now = line->validator();
    if (dynamic_cast<const ControlValidator *>(now))
        return;
    line->setValidator(new ControlValidator(line, now));
}

// A multi-line box has no validator: a put-in text (an edit the box can undo)
// holding a control character is undone as soon as the edit is over.
template <class Box>
void guardTextBox(Box *box)
{
    if (box->property(kGuarded).toBool())
        return;
    box->setProperty(kGuarded, true);
    box->setProperty(kLastText, textOf(box));
    QObject::connect(box, &Box::textChanged, box, [box] {
        const QString text = textOf(box);
        const QString last = box->property(kLastText).toString();
        if (!holdsControl(text) || holdsControl(last) || box->isReadOnly() || !box->document()->isUndoAvailable()) {
            box->setProperty(kLastText, text);
            return;
        }
        if (box->property(kPending).toBool())
            return;
        box->setProperty(kPending, true);
        ScreenTurn::soon(box, [box] {
            const QString good = box->property(kLastText).toString();
            if (holdsControl(textOf(box)) && box->document()->isUndoAvailable())
                box->undo();
            if (holdsControl(textOf(box)))
                box->setPlainText(good);
            box->setProperty(kPending, false);
            Msg::show(FieldReader::controlRefusal(captionOf(box), QStringLiteral("\x07")), Msg::Warning, {},
                      Msg::Ok, box->window());
        });
    });
}

class Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::Show)
            return false;
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            guardLine(line);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(watched))
            guardTextBox(text);
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            guardTextBox(rich);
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
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QCoreApplication::instance()->installEventFilter(new Filter(QCoreApplication::instance()));
    isInstalled() = true;
}

Q_COREAPP_STARTUP_FUNCTION(install)

}  // namespace

bool installed() { return isInstalled(); }

void limitToColumn(QLineEdit *line, const QString &table, const QString &column)
{
    line->setProperty(kColumn, table + QLatin1Char('.') + column);
    if (const int width = Schema::textWidth(table, column); width > 0)
        line->setMaxLength(width);
}

QString columnOf(const QLineEdit *line) { return line->property(kColumn).toString(); }

void setStoredText(QLineEdit *line, const QString &text)
{
    const QString column = columnOf(line);
    const int width =
        column.isEmpty() ? 0 : Schema::textWidth(column.section(QLatin1Char('.'), 0, 0), column.section(QLatin1Char('.'), 1));
    if (width > 0 && line->inputMask().isEmpty()) {
        // The limit in characters and the line's own in UTF-16 units, as the
        // guard keeps them once the line was shown.
        const int characters = qMax(width, FieldReader::characters(text));
        const int units = qMin(kNoLimit, 2 * characters);
        line->setProperty(kCharacters, characters);
        line->setProperty(kUnits, units);
        line->setMaxLength(units);
    }
    line->setText(text);
}

int maxCharacters(const QLineEdit *line)
{
    if (line->property(kUnits).toInt() == line->maxLength()) {
        const int characters = line->property(kCharacters).toInt();
        return characters > 0 ? characters : line->maxLength();
    }
    return line->maxLength();
}

namespace {
// The document's characters as stored: paragraphs and line breaks (and a
// frame's bounds) become "\n", as toPlainText() gives them, but a no-break
// space stays one.
QString rawText(const QTextDocument *document)
{
    QString text = document->toRawText();
    for (QChar &c : text)
        switch (c.unicode()) {
        case 0xfdd0:  // the start of a frame
        case 0xfdd1:  // its end
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator: c = QLatin1Char('\n'); break;
        default: break;
        }
    return text;
}
}  // namespace

QString textOf(const QPlainTextEdit *box) { return rawText(box->document()); }
QString textOf(const QTextEdit *box) { return rawText(box->document()); }

bool guards(const QWidget *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return isSpinLine(line) || dynamic_cast<const ControlValidator *>(line->validator());
    return box->property(kGuarded).toBool();
}

}  // namespace TextBoxGuard
