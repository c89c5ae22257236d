#pragma once
// What the two member look-up prompts (會員卡號: Frm_user_input for top-ups,
// Frm_user_inputa for timed reading) share on screen: the key field list, the
// value box (letters upper-cased as typed; F12 takes the counter member's value
// of the chosen field and searches), Esc and Enter wherever the focus is, the
// key handed in by another window, and the duplicate chooser when a key finds
// several members. What each search decides is MemberLookup.

#include "ui/CounterDeskLink.h"
#include "counter/CounterPrompts.h"
#include "counter/MemberLookup.h"
#include "members/MemberEditorChild.h"
#include "ui/ShopWindow.h"

#include <array>
#include <functional>

class GlossButton;
class QComboBox;
class QLineEdit;

class MemberLookupPrompt : public ShopWindow,
                           public MemberEditorChild,
                           public DeskMemberTarget,
                           public MemberKeyPrompt {
    Q_OBJECT
public:
    ~MemberLookupPrompt() override;

    QComboBox *Cmba = nullptr;  // the key field: 姓名, 卡號, 電話, 手機, 生日, 身份證
    QLineEdit *Txt = nullptr;   // the value
    std::array<GlossButton *, 2> CMDBut{};  // 0 cancel, 1 search

    void CMDBut_Click(int Index);
    void Form_KeyPress(int KeyAscii) override;  // 13 search, 27 cancel
    void Form_KeyDown(int KeyCode);             // F12 (Qt::Key_F12)
    void setBoxText(int index, const QString &text) override;
    void takeMemberKey(const QString &key) override;
    // The position of the chosen field in MemberLookup::keyFields(); -1 when
    // the list holds typed text instead.
    int selectedField() const;

protected:
    // activeWinCode: the main window's front window code while the prompt is loaded.
    explicit MemberLookupPrompt(int activeWinCode);
    virtual void search() = 0;
    virtual void cancel() = 0;
    // One member is served at once; several go to the chooser first, the prompt
    // disabled meanwhile. Cancelling the chooser serves no one and the prompt
    // stays with its input.
    void choose(const QList<MemberLookup::Member> &members, std::function<void(const MemberLookup::Member &)> serve);
    // A refusal or notice, with no icon; a failure (the database could not
    // be read or written) with the critical icon, after failurePrefix.
    void showMessage(const QString &text);
    void showResult(const PostingResult &result, const QString &failurePrefix = {});
    bool choosing() const { return m_choosing; }
    // Unloads the prompt once the current event has finished, leaving every
    // other window's enabled state to the caller.
    void unloadLater();

    void showEvent(QShowEvent *event) override;

private:
    bool m_choosing = false;
};
