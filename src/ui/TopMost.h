#pragma once
// Keeps a window above all others (the notices and alerts), or lets it go back
// into the normal order. The window is neither moved nor resized.

class QWidget;

namespace hourMod {

void SetTopMost(QWidget *window, bool topMost, bool activate = false);

}  // namespace hourMod
