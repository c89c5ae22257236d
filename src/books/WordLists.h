#pragma once
// The word lists (類別, 櫃位, 系列, 作者, 出版社, 備註, 抵押物品: one text
// column each, named like the table) as the editors' fields use them: 加入
// adds a field's text to its list, 選取 opens the picker Frm_toolse, which
// hands the chosen text back to the opener through WordPickReceiver.

#include <QString>

class QWidget;

// A window whose fields take texts from the picker.
class WordPickReceiver {
public:
    virtual ~WordPickReceiver() = default;
    // code: the WordPickTarget the picker was opened for.
    virtual void receivePickedWord(int code, const QString &text) = 0;
};

namespace WordLists {

// 加入: adds text (exactly as typed) to the list unless it is there already, in
// which case "〔" + prefix + text + "〕在辭庫已存在,不需再加入." is shown.
// False when nothing was added (present, or a failed statement).
bool addFieldText(const QString &table, const QString &prefix, const QString &text,
                  QWidget *parent = nullptr);

// 選取: sets WordPickTarget to code, disables the opener and shows the picker;
// the picker enables the opener again when it hands back or closes.
void openPicker(QWidget *opener, int code);
// The window that opened the picker last (nullptr when it has gone).
QWidget *pickerOpener();

}  // namespace WordLists
