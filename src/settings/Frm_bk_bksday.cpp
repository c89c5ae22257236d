/*
 * Moves the due dates of all rentals due on one chosen day by a number of days, earlier or later.
 * Txt_Change keeps at most one of the two day boxes above zero, and ShiftDueDates turns the pair
 * into one signed number, asks for confirmation and passes it to DueDateShift::shift. After a
 * success the window closes through the same path as the leave button; after a failure it stays
 * open.
 */
#include "settings/Frm_bk_bksday.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "settings/RuleEditorParts.h"
#include "ui/DisableClose.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "settings/DueDateShift.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_bksday);

namespace {
using RuleEditorParts::label;
}  // namespace

Frm_bk_bksday::Frm_bk_bksday()
{
    setWindowTitle(QStringLiteral("外借書籍 [限還日期(含書箱日期)] 統一調整"));
    // These flags ask for a title bar without a close button, so the ways out are Esc, 離開 and a
    // finished shift.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *day = new QHBoxLayout;
    day->addWidget(label("限還日期", this));
    day->addWidget(DTPicker1);
    day->addStretch();
    outer->addLayout(day);

    auto *grid = new QGridLayout;
    grid->addWidget(label("調整", this), 0, 0);
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(QStringLiteral("0"), this);
        Txt[i]->setMaximumWidth(70);
    }
    grid->addWidget(label("減少", this), 1, 0);
    grid->addWidget(Txt[0], 1, 1);
    grid->addWidget(label("天(正數)", this), 1, 2);
    grid->addWidget(label("增加", this), 2, 0);
    grid->addWidget(Txt[1], 2, 1);
    grid->addWidget(label("天(正數)", this), 2, 2);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);

    CaBut[0] = new GlossButton(QStringLiteral("Esc 離開"), this);
    CaBut[1] = new GlossButton(QStringLiteral("調整"), this);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(CaBut[1]);
    bar->addWidget(CaBut[0]);
    outer->addLayout(bar);
    for (int i = 0; i < 2; ++i) {
        CaBut[size_t(i)]->setMinimumSize(90, 30);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
        // Connected only after the boxes were given their first "0", so building the window does
        // not run Txt_Change.
        connect(Txt[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Txt_Change(i); });
    }

    DTPicker1->setDate(Clock::today());
    resize(420, 220);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_bk_bksday::Txt_Change(int index)
{
    // Rewriting the boxes changes them again; those changes are ours.
    if (m_rewriting || index < 0 || index > 1)
        return;
    // Without the flag the boxes would wipe each other: with 5 in 增加, typing 3 in 減少 sets 增加 to 0,
    // and that change would in turn set 減少 back to 0.
    m_rewriting = true;
    const QString days = QString::number(DueDateShift::boxDays(Txt[size_t(index)]->text()));
    // Setting the text moves the cursor to the end, so a box that already reads as its plain
    // number is left alone and can be edited in the middle.
    if (Txt[size_t(index)]->text() != days)
        Txt[size_t(index)]->setText(days);
    Txt[size_t(1 - index)]->setText(QStringLiteral("0"));
    m_rewriting = false;
}

void Frm_bk_bksday::ShiftDueDates()
{
    const qint64 back = DueDateShift::boxDays(Txt[0]->text());
    const qint64 forward = DueDateShift::boxDays(Txt[1]->text());
    if (back == 0 && forward == 0) {
        Msg::show(QStringLiteral("請輸入要調整的天數(是調加或調減)"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // The direction becomes the sign: 3 in 減少 gives -3, 2 in 增加 gives 2. The question shows the
    // number unsigned, because its wording already names the direction.
    const bool earlier = back > 0;
    const qint64 days = earlier ? -back : forward;
    const QDate day = DTPicker1->date();
    const QString question = QStringLiteral("確定限還日期=") + Clock::dateText(day)
        + (earlier ? QStringLiteral(" 要調減 ") : QStringLiteral(" 要調加 "))
        + QString::number(earlier ? back : forward) + QStringLiteral(" 天 ?");
    // Anything but a clear yes, including closing the question, leaves the dates as they are and
    // the window open.
    if (Msg::show(question, Msg::Question, QStringLiteral("調整限還日期(含書箱日期)"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    const PostingResult r = DueDateShift::shift(day, days);
    if (!r) {
        // Nothing moved: the window stays open for another try.
        Msg::show(QStringLiteral("限還日期調整失敗,所有外借書籍的限還日期均未變更:\n") + r.message, Msg::Critical, {},
                  Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("{限還日期(含書箱日期)}已調整完成!!"), Msg::NoIcon, {}, Msg::Ok, this);
    CaBut_Click(0);
}

void Frm_bk_bksday::CaBut_Click(int index)
{
    if (index == 1) {
        ShiftDueDates();
        return;
    }
    // Closing brings the main menu back, even though the window was opened from the rest-day
    // window.
    if (index == 0)
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

void Frm_bk_bksday::keyPressEvent(QKeyEvent *event)
{
    // Esc is used up here and acts like the leave button; all other keys go on to ShopWindow.
    if (event->key() == Qt::Key_Escape) {
        CaBut_Click(0);
        return;
    }
    ShopWindow::keyPressEvent(event);
}
