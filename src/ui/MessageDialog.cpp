#include "ui/MessageDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/WindowPlacement.h"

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

const QScreen *screenOf(const QWidget *parent)
{
    if (parent && parent->screen())
        return parent->screen();
    return QGuiApplication::primaryScreen();
}

// The widest a message's lines may be: two thirds of the screen, and never
// more than 640 px.
int textWidth(const QWidget *parent)
{
    const QScreen *screen = screenOf(parent);
    return std::min(640, screen ? screen->availableGeometry().width() * 2 / 3 : 640);
}

// The height the window manager's frame adds, as the window the box opens
// over (or the one in front) has it.
int frameHeight(const QWidget *parent)
{
    const QWidget *w = parent ? parent->window() : QApplication::activeWindow();
    const int measured = w && w->isVisible() ? w->frameGeometry().height() - w->geometry().height() : 0;
    return std::max(measured, kLeastFrameHeight);
}

QStyle::StandardPixmap pixmapOf(Msg::Icon icon)
{
    switch (icon) {
    case Msg::Information: return QStyle::SP_MessageBoxInformation;
    case Msg::Warning: return QStyle::SP_MessageBoxWarning;
    case Msg::Critical: return QStyle::SP_MessageBoxCritical;
    case Msg::Question: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_CustomBase;
    }
}

QDialogButtonBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case Msg::AnsOk: return QDialogButtonBox::Ok;
    case Msg::AnsCancel: return QDialogButtonBox::Cancel;
    case Msg::AnsRetry: return QDialogButtonBox::Retry;
    case Msg::AnsYes: return QDialogButtonBox::Yes;
    case Msg::AnsNo: return QDialogButtonBox::No;
    default: return QDialogButtonBox::NoButton;
    }
}

// The buttons of a message, each with the answer it gives.
QList<int> buttonsOf(Msg::Buttons buttons)
{
    using namespace Msg;
    switch (buttons) {
    case Ok: return {AnsOk};
    case OkCancel: return {AnsOk, AnsCancel};
    case YesNo: return {AnsYes, AnsNo};
    case YesNoCancel: return {AnsYes, AnsNo, AnsCancel};
    case RetryCancel: return {AnsRetry, AnsCancel};
    }
    return {AnsOk};
}

}  // namespace

MessageDialog::MessageDialog(const Msg::Shown &shown, QWidget *parent) : QDialog(parent)
{
    build(shown.title, shown.text, shown.icon, buttonsOf(shown.buttons));
}

MessageDialog::MessageDialog(const InputBox::Asked &asked, QWidget *parent) : QDialog(parent)
{
    m_input = new QLineEdit(this);
    m_input->setEchoMode(asked.secret ? QLineEdit::Password : QLineEdit::Normal);
    m_input->setText(asked.defaultText);
    m_input->selectAll();
    build(asked.title, asked.prompt, Msg::NoIcon, buttonsOf(Msg::OkCancel));
    m_input->setFocus();
}

void MessageDialog::build(const QString &title, const QString &text, Msg::Icon icon, QList<int> buttons)
{
    setWindowTitle(titleOr(title));
    setModal(true);
    const int width = textWidth(parentWidget());

    m_text = new QLabel;
    m_text->setTextFormat(Qt::PlainText);  // a name or a reason is never read as markup
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setText(wrapped(text, m_text->fontMetrics(), width));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_text);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_text->setAutoFillBackground(false);

    auto *top = new QHBoxLayout;
    top->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
    if (const QStyle::StandardPixmap p = pixmapOf(icon); p != QStyle::SP_CustomBase) {
        auto *iconLabel = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(p, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        top->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    top->addWidget(m_scroll, 1);

    m_buttons = new QDialogButtonBox(this);
    for (const int answer : buttons) {
        QPushButton *button = m_buttons->addButton(standardButton(answer));
        m_byAnswer.insert(answer, button);
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
    }
    // Esc answers as a question's last button (No, Cancel) or a notice's OK.
    m_escape = buttons.size() > 1 ? buttons.last() : Msg::AnsOk;
    if (auto *first = qobject_cast<QPushButton *>(m_byAnswer.value(buttons.first()))) {
        first->setDefault(true);
        first->setFocus();
    }

    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    if (m_input)
        v->addWidget(m_input);
    v->addWidget(m_buttons);
    fitScreen();
}

QString MessageDialog::text() const { return m_text->text(); }

QAbstractButton *MessageDialog::button(int answer) const { return m_byAnswer.value(answer); }

void MessageDialog::fitScreen()
{
    const QScreen *screen = screenOf(parentWidget());
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int room = area.height() - frameHeight(parentWidget());
    const QSize text = m_text->sizeHint();
    // The whole text first; then, when the box would be taller than the
    // room, the text's part shrinks by the excess and scrolls.
    m_scroll->setFixedSize(text);
    layout()->activate();
    int height = sizeHint().height();
    if (height > room) {
        const int least = m_text->fontMetrics().lineSpacing() * kLeastLines;
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroll->setFixedSize(text.width() + m_scroll->verticalScrollBar()->sizeHint().width(),
                               std::max(least, text.height() - (height - room)));
    } else {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Wide enough for its title beside the window manager's icon and buttons
    // (a short message left "讀取記錄" cut to "讀…錄").
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleRoom =
        std::min(textWidth(parentWidget()), QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 5 / 4 + kTitleBarButtons);
    layout()->activate();
    const QSize wanted = sizeHint().expandedTo(QSize(std::min(titleRoom, area.width()), 0));
    setFixedSize(wanted.boundedTo(QSize(area.width(), room)));
}

void MessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred in the screen with its frame on it: centred over a window at
    // the screen's foot (the menu strip) a tall box reached below the edge.
    const QScreen *screen = screenOf(parentWidget());
    WindowPlacement::place(this, screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    // The text's own keys: its pages scroll from wherever the focus is, and
    // Ctrl+C copies the whole message, as the desktop's message boxes do.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    default: break;
    }
    if (event->matches(QKeySequence::Copy) && !(m_input && m_input->hasFocus())) {
        QGuiApplication::clipboard()->setText(m_text->text());
        return;
    }
    QDialog::keyPressEvent(event);
}

int MessageDialog::answer()
{
    const int clicked = exec();
    return m_byAnswer.contains(clicked) ? clicked : m_escape;
}
