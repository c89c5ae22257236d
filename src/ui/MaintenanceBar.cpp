#include "ui/MaintenanceBar.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include "ui/publicMod.h"

#include <QKeyEvent>
#include <algorithm>
#include <QWidget>

MaintenanceBar::MaintenanceBar(QWidget *window, const QString &openerName, Handlers handlers)
    : QObject(window), m_window(window), m_opener(openerName), m_handlers(std::move(handlers))
{
    if (!m_handlers.escapeLeaves)
        return;
    KeyPreview::install(window, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        click(Leave);
        return true;
    });
}

bool MaintenanceBar::drives(const GlossButton *button) const
{
    return button && std::find(m_buttons.begin(), m_buttons.end(), button) != m_buttons.end();
}

std::array<GlossButton *, 6> MaintenanceBar::makeButtons(QWidget *parent)
{
    const char *const captions[] = {"新增", "修改", "刪除", "Esc 離開", "儲存", "取消"};
    std::array<GlossButton *, 6> buttons{};
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = new GlossButton(QString::fromUtf8(captions[i]), parent);
    return buttons;
}

QHBoxLayout *MaintenanceBar::buttonRow(const std::array<GlossButton *, 6> &buttons)
{
    auto *row = new QHBoxLayout;
    for (size_t i : {4, 5, 0, 1, 2, 3}) {
        buttons[i]->setMinimumSize(90, 32);
        row->addWidget(buttons[i]);
    }
    row->addStretch();
    return row;
}

void MaintenanceBar::setButtons(const std::array<GlossButton *, 6> &buttons)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        setButton(Button(i), buttons[i]);
    setEditing(m_editing);
}

void MaintenanceBar::setButton(Button which, GlossButton *button)
{
    m_buttons[size_t(which)] = button;
    if (button)
        connect(button, &GlossButton::Click, this, [this, which] { click(which); });
}

void MaintenanceBar::setEditing(bool editing)
{
    m_editing = editing;
    // The buttons going away are hidden before the others show: for a moment
    // all six in the row made the window's least width that of six buttons,
    // and the window widened to it (and stayed so, its close box off a small
    // screen).
    const std::initializer_list<Button> browsing{Add, Modify, Delete, Leave}, saving{Save, Cancel};
    for (const bool show : {false, true})
        for (Button b : (editing == show ? saving : browsing))
            if (m_buttons[size_t(b)])
                m_buttons[size_t(b)]->setVisible(show);
}

void MaintenanceBar::click(Button which)
{
    if (!m_handlers.editState && (which == Add || which == Modify)) {
        save(which == Add ? Mode::Add : Mode::Modify);
        if (m_handlers.after)
            m_handlers.after(which);
        return;
    }
    switch (which) {
    case Add:
        setEditing(true);
        if (m_handlers.addDropsPick)
            dropPick();
        m_mode = Mode::Add;
        break;
    case Modify:
        setEditing(true);
        m_mode = Mode::Modify;
        break;
    case Delete:
        if (requirePick(Delete) && m_handlers.remove)
            m_handlers.remove();
        break;
    case Leave:
        close();
        return;
    case Save:
        if (m_editing)
            save(m_mode);
        break;
    case Cancel:
        setEditing(false);
        break;
    }
    if (m_handlers.after)
        m_handlers.after(which);
}

void MaintenanceBar::save(Mode mode)
{
    if (mode == Mode::Add) {
        if (m_handlers.add)
            m_handlers.add();
    } else if (mode == Mode::Modify) {
        if ((!m_handlers.modifyNeedsPick || requirePick(Modify)) && m_handlers.modify)
            m_handlers.modify();
    }
}

void MaintenanceBar::close()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_handlers.leave)
        m_handlers.leave();
    m_window->hide();
    publicMod::CloseChildFormLater(m_opener, m_window);
}

void MaintenanceBar::saved(int position, qint64 rowId)
{
    setEditing(false);
    m_mode = Mode::Browse;
    pick(position, rowId);
}

void MaintenanceBar::pick(int position, qint64 rowId)
{
    m_position = position;
    m_rowId = rowId;
}

void MaintenanceBar::dropPick()
{
    m_position = 0;
    m_rowId = -1;
}

bool MaintenanceBar::hasPick() const
{
    return m_handlers.picked ? m_handlers.picked() : m_rowId >= 0;
}

bool MaintenanceBar::requirePick(Button forWhat) const
{
    if (hasPick())
        return true;
    Msg::show(forWhat == Delete ? QStringLiteral("請先指定(選取)要刪除的資料項!!")
                                : QStringLiteral("請先指定(選取)要修改的資料項!!"),
              Msg::NoIcon, QString(), Msg::Ok, m_window);
    return false;
}
