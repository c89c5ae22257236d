#pragma once
// The foot of the counter's small account dialogs (the pledge taken, the
// overdue-fee cut): a confirm and a cancel button side by side, each click
// handed over with its index (0 confirm, 1 cancel), and Esc anywhere in the
// window handed over as the key 27. The prompts that answer with Enter (the
// staff code, the rebate payment) put cancel first and take Enter too.

#include <QString>
#include <array>
#include <functional>

class GlossButton;
class QVBoxLayout;
class QWidget;

namespace CounterDialogBar {

std::array<GlossButton *, 2> add(QWidget *window, QVBoxLayout *outer, const QString &confirm, const QString &cancel,
                                 std::function<void(int index)> clicked, std::function<void(int key)> keyPress);

// "<cancel>" and "Enter 確定" side by side, 100 x 30, each click handed over
// with its index (0 cancel, 1 confirm); Esc anywhere in the window clicks 0
// and Enter clicks 1.
std::array<GlossButton *, 2> addCancelEnter(QWidget *window, QVBoxLayout *outer, const QString &cancel,
                                            std::function<void(int index)> clicked);

}  // namespace CounterDialogBar
