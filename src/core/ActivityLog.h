#pragma once
// The activity log (the menu's 動作訊息 list): engines and windows below the
// menu write their lines through ActivityLog::write; the menu installs the
// writer that shows them (Frm_menu::WriteLviewMsg). Without one (an
// engine-only program) a line goes to the debug log.

#include <QString>

namespace ActivityLog {

// Colours the menu knows: 0 white, 1 cyan, 2 light cyan, 255 red.
void write(const QString &text, int colour = 0);

using Writer = void (*)(const QString &text, int colour);
// nullptr takes the writer away again.
void setWriter(Writer writer);

}  // namespace ActivityLog
