// The opening of the account windows, in the UI library.

#include "members/MemberAccountButtons.h"

#include "core/Msg.h"
#include "members/MemberEditorChild.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QPointer>
#include <QWidget>

namespace MemberAccountButtons {

// Finds or creates the button's window, locks the editor, hands over the values and only then
// shows the window, so it appears with its boxes filled. It makes no checks of its own; click()
// runs them first.
QWidget *open(QWidget *editor, Button button, const EditorView &view)
{
    const QString name = windowName(button);
    // Both early returns come before the editor is disabled, as no window would be there to enable
    // it again.
    if (!WindowRegistry::has(name)) {
        publicMod::notAvailable(caption(button), editor);
        return nullptr;
    }
    QWidget *child = WindowRegistry::window(name);
    if (!child)
        return nullptr;
    if (editor) {
        editor->setEnabled(false);
        // The window enables the editor when it closes; one that goes another
        // way (a logout unloading it) must not leave the editor disabled.
        QPointer<QWidget> back(editor);
        // With editor as the context object, Qt drops the connection if the editor is destroyed
        // first.
        QObject::connect(child, &QObject::destroyed, editor, [back] {
            if (back)
                back->setEnabled(true);
        });
    }
    // A window that isn't a MemberEditorChild gets no values but is still shown.
    if (auto *boxes = dynamic_cast<MemberEditorChild *>(child)) {
        switch (button) {
        case Button::ArrearsEdit:
            // Tag "1" keeps Frm_vipcoedit from taking its counter branch when it enables its
            // opener.
            boxes->setOpenerTag(QStringLiteral("1"));
            boxes->setBoxText(0, view.selCard);
            break;
        case Button::PointsEdit:
        case Button::MonthEdit:
        case Button::RebateEdit:
        case Button::DueDates: boxes->setBoxText(0, view.selCard); break;
        case Button::CardMove:
            // The selected card goes into box 1, leaving box 0 focused for typing.
            boxes->setBoxText(1, view.selCard);
            boxes->focusBox(0);
            break;
        case Button::OpenPoints:
        case Button::OpenMonth:
        case Button::OpenDiscount:
            boxes->setTopUp(button == Button::OpenPoints  ? TopUpKind::Points
                            : button == Button::OpenMonth ? TopUpKind::Month
                                                          : TopUpKind::Disc,
                            1);
            boxes->setBoxText(0, view.cardBox);
            break;
        case Button::Plan:
            boxes->setBoxText(0, view.cardBox);
            boxes->setBoxText(13, view.classBox);
            break;
        case Button::PointsLog:
        case Button::MonthLog:
        case Button::Address: break;
        }
    }
    child->show();
    child->raise();
    child->activateWindow();
    return child;
}

QWidget *click(QWidget *editor, Button button, EditorView &view)
{
    // Must run before open(), since it can update view.selCard.
    const QString why = refusal(button, view);
    if (!why.isEmpty()) {
        Msg::show(why, Msg::NoIcon, QString(), Msg::Ok, editor);
        return nullptr;
    }
    return open(editor, button, view);
}

}  // namespace MemberAccountButtons
