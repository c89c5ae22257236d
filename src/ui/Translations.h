#pragma once
// Qt's own dialogs (file dialogs, Yes/No/OK, the calendar's months and
// weekdays) speak the shop's language: Traditional Chinese of Taiwan.

class QCoreApplication;

namespace Translations {

// Sets the zh_TW locale as the default and loads Qt's Traditional Chinese
// translations. False when the translations are not installed (the program
// still runs, with Qt's English texts).
bool installTraditionalChinese(QCoreApplication &app);

}  // namespace Translations
