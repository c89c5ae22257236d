/*
 * Builds a two-button row for a dialog and funnels clicks and key presses into the caller's
 * callbacks. Both functions create the buttons as children of the window, append the row to the
 * outer layout, and install a key preview that returns true for the keys it handles and false for
 * the rest. They differ in the keyboard path: one reports Esc through a callback of its own, the
 * other turns Esc and Enter into button indexes.
 */
#include "counter/CounterDialogBar.h"

#include "controls/GlossButton.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace CounterDialogBar {

std::array<GlossButton *, 2> add(QWidget *window, QVBoxLayout *outer, const QString &confirm, const QString &cancel,
                                 std::function<void(int index)> clicked, std::function<void(int key)> keyPress)
{
    std::array<GlossButton *, 2> bar{new GlossButton(confirm, window), new GlossButton(cancel, window)};
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        bar[size_t(i)]->setMinimumSize(110, 32);
        buttons->addWidget(bar[size_t(i)]);
        // The lambda holds its own copies of the callback and the index, because both go out of
        // scope when this function returns.
        QObject::connect(bar[size_t(i)], &GlossButton::Click, window, [clicked, i] { clicked(i); });
    }
    outer->addLayout(buttons);
    KeyPreview::install(window, [keyPress](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 27) {
            keyPress(27);
            return true;
        }
        return false;
    });
    return bar;
}

std::array<GlossButton *, 2> addCancelEnter(QWidget *window, QVBoxLayout *outer, const QString &cancel,
                                            std::function<void(int index)> clicked)
{
    std::array<GlossButton *, 2> bar{new GlossButton(cancel, window),
                                     new GlossButton(QStringLiteral("Enter 確定"), window)};
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        bar[size_t(i)]->setMinimumSize(100, 30);
        buttons->addWidget(bar[size_t(i)]);
        QObject::connect(bar[size_t(i)], &GlossButton::Click, window, [clicked, i] { clicked(i); });
    }
    outer->addLayout(buttons);
    KeyPreview::install(window, [clicked](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27 || code == 13) {
            // Enter (13) gives 1 and Esc (27) gives 0, matching the button order in the array.
            clicked(code == 13 ? 1 : 0);
            return true;
        }
        return false;
    });
    return bar;
}

}  // namespace CounterDialogBar
