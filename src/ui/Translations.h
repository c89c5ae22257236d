#pragma once
// Qt's own dialogs (file dialogs, Yes/No/OK, the calendar's months and
// weekdays) speak the shop's language: Traditional Chinese of Taiwan.

#include <QAbstractProxyModel>
#include <QFileDialog>

class QCoreApplication;

namespace Translations {

// Sets the zh_TW locale as the default and loads Qt's Traditional Chinese
// translations. False when the translations are not installed (the program
// still runs, with Qt's English texts).
// The desktop's own file dialog speaks the desktop's language (English
// under a C locale): the program uses Qt's, translated like the rest, on
// every station whatever its locale.
bool installTraditionalChinese(QCoreApplication &app);

// The options of every file dialog the program opens.
QFileDialog::Options fileDialogOptions();
// A file dialog's list in the shop's language: the dates of the files in
// the zh_TW format (Qt writes them in the station's locale, English under C),
// the kinds ("Folder", "%1 File") from Qt's translations.
void localise(QFileDialog &dialog);
// What a file dialog's proxy shows in a cell of its file list: the date in
// the zh_TW format, anything else as the file model has it.
QVariant fileListData(const QAbstractProxyModel &proxy, const QModelIndex &index, int role);

}  // namespace Translations
