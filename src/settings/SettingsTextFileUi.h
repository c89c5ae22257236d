#pragma once
// The export and import buttons of a settings window over SettingsTextFile:
// the question, the file choice and the messages.

#include "settings/SettingsTextFile.h"

#include <functional>

class ShopWindow;

namespace SettingsTextFile {

// Export writes the file and opens it in the text editor; a failure is shown
// instead. Import asks the question, lets the user choose the file and loads
// it; reload runs after a successful import. Both return true when they did
// their work.
bool runExport(const SettingsFileDef &def, ShopWindow *window = nullptr);
bool runImport(const SettingsFileDef &def, ShopWindow *window = nullptr, const std::function<void()> &reload = {});

}  // namespace SettingsTextFile
