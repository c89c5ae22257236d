#pragma once
// The frame every booth dialog a tile opens shares: its controls in the
// gradient panel GradP1 (captioned by the tile with the booth), the confirm
// button Cmdstart and the cancel button Cmdend "Esc 取消"; Esc anywhere
// cancels. Cancelling leaves BoothDlg.Result 0 and writes nothing; a dialog
// hands -1 to the tile only once its posting has landed, and shows a refusal
// or a failure in a box titled "提示" instead.

#include "db/PostingResult.h"
#include "ui/ShopWindow.h"

class GlossButton;
class GradPanel;
class QBoxLayout;
class QVBoxLayout;

class BoothDialog : public ShopWindow {
    Q_OBJECT
public:
    GradPanel *GradP1 = nullptr;
    GlossButton *Cmdstart = nullptr;  // the confirm button
    GlossButton *Cmdend = nullptr;    // "Esc 取消"

    virtual void Cmdstart_Click() = 0;
    virtual void Cmdend_Click();

protected:
    BoothDialog(const QString &caption, const QString &confirmCaption);
    // The layout of the controls inside GradP1, above the buttons.
    QVBoxLayout *body() const { return m_body; }
    // The button row, for a dialog that puts more buttons in it.
    QBoxLayout *buttonRow() const { return m_buttons; }
    // Shows a refusal (information icon unless given) or a failure (critical
    // icon); true when the posting landed.
    bool landed(const PostingResult &r, int refusalIcon = -1);
    void showNotice(const QString &text, int icon);
    // BoothDlg.Result -1 and closed.
    void confirmed();
    // Sizes and centres the window once its controls are in place.
    void place(const QSize &size);

private:
    QVBoxLayout *m_body = nullptr;
    QBoxLayout *m_buttons = nullptr;
};
