#pragma once
// The frame every booth dialog a tile opens shares: its controls in the
// gradient panel GradP1 (captioned by the tile with the booth), the confirm
// button Cmdstart and the cancel button Cmdend "Esc 取消"; Esc anywhere
// cancels. The tile that opens it hands it the booth in its exchange
// (openFor), where the dialog answers: cancelling leaves Result 0 and writes
// nothing; a dialog hands -1 to the tile only once its posting has landed, and
// shows a refusal or a failure in a box titled "提示" instead.

#include "core/BoothTileState.h"
#include "db/PostingResult.h"
#include "ui/ShopWindow.h"

#include <QDateTime>
#include <functional>

class GlossButton;
class GradPanel;
class QBoxLayout;
class QVBoxLayout;

class BoothDialog : public ShopWindow, public BoothTileDialog {
    Q_OBJECT
public:
    // The booth from the tile's exchange, read by readBooth(); the answer goes
    // back there.
    void openFor(BoothDlgRecord *exchange) override;

    GradPanel *GradP1 = nullptr;
    GlossButton *Cmdstart = nullptr;  // the confirm button
    GlossButton *Cmdend = nullptr;    // "Esc 取消"

    virtual void Cmdstart_Click() = 0;
    virtual void Cmdend_Click();

protected:
    BoothDialog(const QString &caption, const QString &confirmCaption);
    // The booth this dialog is for and its answer (an empty exchange of the
    // dialog's own until a tile hands one over).
    BoothDlgRecord &booth() const { return *m_booth; }
    // What the dialog reads as it opens (the booth, its tariff, the bill, the
    // stored order), once the tile has handed the booth over (or at its first
    // showing, of the empty exchange, when no tile did): its statements run
    // on the station link's worker in one run, before the dialog shows, in
    // the counting box over the window the tile is on ("包廂資料讀取中,請稍候…"),
    // keys and clicks held meanwhile. It keeps what it read in the dialog's
    // own members and touches no widget; `booth` and `now` are copies taken on
    // the screen's thread.
    virtual void readBooth(const BoothDlgRecord &booth, const QDateTime &now)
    {
        (void)booth;
        (void)now;
    }
    // Shows what readBooth read, on the screen's thread.
    virtual void loadBooth() {}
    void showEvent(QShowEvent *event) override;
    // The layout of the controls inside GradP1, above the buttons.
    QVBoxLayout *body() const { return m_body; }
    // The button row, for a dialog that puts more buttons in it.
    QBoxLayout *buttonRow() const { return m_buttons; }
    // Shows a refusal (information icon unless given) or a failure (critical
    // icon); true when the posting landed.
    bool landed(const PostingResult &r, int refusalIcon = -1);
    void showNotice(const QString &text, int icon);
    // Result -1 in the exchange, and closed.
    void confirmed();
    // A posting's statements (and the booth read again after it) off the
    // screen's thread on the station link's worker, in the counting box
    // ("<what>中,請稍候… N 秒"), keys and clicks on the dialog held meanwhile
    // (ui/PostingWait::runHeld). The questions around it stay here.
    void offScreen(const QString &what, const std::function<void()> &work);
    // Sizes and centres the window once its controls are in place.
    void place(const QSize &size);

private:
    QVBoxLayout *m_body = nullptr;
    QBoxLayout *m_buttons = nullptr;
    BoothDlgRecord m_own;
    BoothDlgRecord *m_booth = &m_own;
    bool m_loaded = false;
    void openNow();
};
