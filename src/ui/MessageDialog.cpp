#include "ui/MessageDialog.h"

#include "ui/TypeAhead.h"
#include "ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// What a window manager's title bar takes besides the title: the window's
// icon and its buttons.
constexpr int kTitleBarButtons = 120;
// The least height a window manager's title bar and borders take (openbox
// draws some 24 px); the box's frame must stay on the screen with them.
constexpr int kLeastFrameHeight = 40;
// A text that scrolls still shows this many lines at once.
constexpr int kLeastLines = 4;

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// A message's lines broken to fit the box: a line wider than `width` (a long
// code, path or reason without spaces) is cut into pieces that fit, so the
// box never grows past the screen and no word of it is lost.
QString wrapped(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString rest = line;
        while (fm.horizontalAdvance(rest) > width) {
            // The longest head that fits, ended at a space where there is one.
            int n = 1;
            while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= width)
                ++n;
            const int space = rest.lastIndexOf(QLatin1Char(' '), n - 1);
            if (space > n / 2)
                n = space + 1;
            out << rest.left(n).trimmed();
            rest = rest.mid(n);
        }
        out << rest;
    }
    return out.join(QLatin1Char('\n'));
}

const QScreen *screenOf(const QWidget *w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

QRect screenArea(const QWidget *w)
{
    const QScreen *screen = screenOf(w);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The widest a message's lines may be: two thirds of the screen, and never
// more than 640 px.
int textWidth(const QWidget *parent)
{
    return std::min(640, screenArea(parent).width() * 2 / 3);
}

// The height the window manager's frame adds, as the window the box opens
// over (or the one in front) has it.
int frameHeight(const QWidget *parent)
{
    const QWidget *w = parent ? parent->window() : QApplication::activeWindow();
    const int measured = w && w->isVisible() ? w->frameGeometry().height() - w->geometry().height() : 0;
    return std::max(measured, kLeastFrameHeight);
}

// The text as the box shows it: plain (a name or a reason is never read as
// markup), selectable, in a frameless area that scrolls up and down only.
QScrollArea *textInScroll(QWidget *box, const QString &text)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    auto *scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("tamrel_msgbox_text"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(label);
    scroll->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    return scroll;
}

// The text's part as high as the text, or, where the box would be taller
// than the screen leaves, shorter by the excess and scrolling.
void fitText(QWidget *box, QScrollArea *scroll)
{
    const QWidget *text = scroll->widget();
    const QSize whole = text->sizeHint();
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedSize(whole);
    box->layout()->activate();
    const int room = screenArea(box->parentWidget()).height() - frameHeight(box->parentWidget());
    const int height = std::max(box->layout()->totalMinimumSize().height(), box->layout()->totalSizeHint().height());
    if (height <= room)
        return;
    const int least = text->fontMetrics().lineSpacing() * kLeastLines;
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setFixedSize(whole.width() + scroll->verticalScrollBar()->sizeHint().width(),
                         std::max(least, whole.height() - (height - room)));
    box->layout()->activate();
}

// Centred in the screen with its frame on it: centred over a window at the
// screen's foot (the menu strip) a tall box reached below the edge.
void placeOnScreen(QWidget *box)
{
    WindowPlacement::place(box, screenArea(box->parentWidget()));
}

// The page keys scroll the text from wherever the focus is.
bool scrollsText(QScrollArea *scroll, QKeyEvent *event)
{
    if (!scroll || event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    QScrollBar *bar = scroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    default: return false;
    }
}

QMessageBox::Icon iconOf(Msg::Icon icon)
{
    switch (icon) {
    case Msg::Information: return QMessageBox::Information;
    case Msg::Warning: return QMessageBox::Warning;
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// The buttons of a message, each with the answer it gives.
QList<std::pair<QMessageBox::StandardButton, int>> answersOf(Msg::Buttons buttons)
{
    using namespace Msg;
    switch (buttons) {
    case Ok: return {{QMessageBox::Ok, AnsOk}};
    case OkCancel: return {{QMessageBox::Ok, AnsOk}, {QMessageBox::Cancel, AnsCancel}};
    case YesNo: return {{QMessageBox::Yes, AnsYes}, {QMessageBox::No, AnsNo}};
    case YesNoCancel: return {{QMessageBox::Yes, AnsYes}, {QMessageBox::No, AnsNo}, {QMessageBox::Cancel, AnsCancel}};
    case RetryCancel: return {{QMessageBox::Retry, AnsRetry}, {QMessageBox::Cancel, AnsCancel}};
    }
    return {{QMessageBox::Ok, AnsOk}};
}

}  // namespace

MessageDialog::MessageDialog(const Msg::Shown &shown, QWidget *parent) : QMessageBox(parent)
{
    setWindowTitle(titleOr(shown.title));
    setIcon(iconOf(shown.icon));
    const int width = textWidth(parent);
    const QString text = wrapped(shown.text, fontMetrics(), width);
    // The box's own text stays (Ctrl+C copies it, text() reads it) but is
    // shown in the scrolling part that takes its place.
    setTextFormat(Qt::PlainText);
    setText(text);
    m_answers = answersOf(shown.buttons);
    QMessageBox::StandardButtons all;
    for (const auto &a : std::as_const(m_answers))
        all |= a.first;
    setStandardButtons(all);
    setDefaultButton(m_answers.first().first);
    // Esc answers as a question's last button (No, Cancel) or a notice's OK.
    setEscapeButton(m_answers.last().first);
    m_escape = m_answers.size() > 1 ? m_answers.last().second : Msg::AnsOk;

    m_scroll = textInScroll(this, text);
    auto *grid = qobject_cast<QGridLayout *>(layout());
    auto *own = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    int row = 0, column = 1, rows = 1, columns = 1;
    if (grid && own && grid->indexOf(own) >= 0) {
        grid->getItemPosition(grid->indexOf(own), &row, &column, &rows, &columns);
        own->hide();
    }
    if (grid) {
        grid->addWidget(m_scroll, row, column, rows, columns);
        // Wide enough for its title beside the window manager's icon and
        // buttons (a short message left "讀取記錄" cut to "讀…錄").
        QFont titleFont = font();
        titleFont.setBold(true);
        const int titleRoom =
            std::min(width, QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 5 / 4 + kTitleBarButtons);
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    fitText(this, m_scroll);
}

QAbstractButton *MessageDialog::answerButton(int answer) const
{
    for (const auto &a : m_answers)
        if (a.second == answer)
            return button(a.first);
    return nullptr;
}

int MessageDialog::answer()
{
    const int clicked = exec();
    for (const auto &a : std::as_const(m_answers))
        if (clicked == a.first)
            return a.second;
    return m_escape;
}

void MessageDialog::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    placeOnScreen(this);
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    if (!scrollsText(m_scroll, event))
        QMessageBox::keyPressEvent(event);
}

InputDialog::InputDialog(const InputBox::Asked &asked, QWidget *parent) : QInputDialog(parent)
{
    setWindowTitle(titleOr(asked.title));
    const QString prompt = wrapped(asked.prompt, fontMetrics(), textWidth(parent));
    setLabelText(prompt);
    setTextEchoMode(asked.secret ? QLineEdit::Password : QLineEdit::Normal);
    setTextValue(asked.defaultText);
    // The prompt in the scrolling part, in the place of the box's own label
    // (the box lays itself out when its size is first asked for).
    (void)minimumSizeHint();
    m_scroll = textInScroll(this, prompt);
    auto *box = qobject_cast<QBoxLayout *>(layout());
    QLabel *own = nullptr;
    for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (box && box->indexOf(l) >= 0)
            own = l;
    if (box) {
        const int at = own ? box->indexOf(own) : 0;
        if (own)
            own->hide();
        box->insertWidget(at, m_scroll);
    }
    if (layout())
        fitText(this, m_scroll);
    m_prompt = asked.prompt;
    m_default = asked.defaultText;
    m_number = asked.number;
    // A number box takes no book: a scan typed into it is refused, naming the
    // code, over the prompt, and the box asks again as it first did.
    if (auto *line = findChild<QLineEdit *>())
        TypeAhead::scansElsewhere(line, [this, line](const QString &code) {
            if (!m_number)
                return false;
            showPrompt(InputBox::scanRefusal(code) + QLatin1Char('\n') + m_prompt);
            line->setText(m_default);
            line->selectAll();
            return true;
        });
}

void InputDialog::showPrompt(const QString &prompt)
{
    if (auto *label = qobject_cast<QLabel *>(m_scroll->widget()))
        label->setText(wrapped(prompt, fontMetrics(), textWidth(parentWidget())));
    fitText(this, m_scroll);
}

int InputDialog::ask()
{
    QEventLoop waiting;
    m_waiting = &waiting;
    const QMetaObject::Connection closed = connect(this, &QDialog::finished, &waiting, &QEventLoop::exit);
    setAttribute(Qt::WA_ShowModal, true);
    setResult(Rejected);
    if (!isVisible())
        show();
    const int result = isVisible() ? waiting.exec(QEventLoop::DialogExec) : Rejected;
    disconnect(closed);
    m_waiting = nullptr;
    return result;
}

void InputDialog::done(int result)
{
    if (result != Accepted || !m_waiting) {
        QInputDialog::done(result);
        return;
    }
    // Answered: the box stays up, emptied, so that what is typed from now on
    // (the answer to a question asked straight after in it) lands in it; a
    // box that closed while keys were on their way would lose to the window
    // manager those typed while the X focus passes to the next one.
    m_answer = textValue();
    setTextValue(QString());
    TypeAhead::boxAnswered(this);
    setResult(result);
    m_waiting->exit(result);
}

void InputDialog::askAgain(const InputBox::Asked &asked)
{
    setWindowTitle(titleOr(asked.title));
    setTextEchoMode(asked.secret ? QLineEdit::Password : QLineEdit::Normal);
    m_prompt = asked.prompt;
    m_default = asked.defaultText;
    m_number = asked.number;
    showPrompt(asked.prompt);
}

void InputDialog::showEvent(QShowEvent *event)
{
    QInputDialog::showEvent(event);
    const QRect area = screenArea(parentWidget());
    resize(size().boundedTo(QSize(area.width(), area.height() - frameHeight(parentWidget()))));
    placeOnScreen(this);
}
