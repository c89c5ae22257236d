#pragma once
// Button and shift codes the controls' mouse signals carry.

#include <Qt>

// 1 left, 2 right, 4 middle, added up when several are held.
inline int mouseButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

// 1 Shift, 2 Ctrl, 4 Alt, added up.
inline int shiftKeyCode(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0)
        | (mods & Qt::AltModifier ? 4 : 0);
}
