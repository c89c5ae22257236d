#pragma once
// The maintenance windows' bar 新增, 修改, 刪除, Esc 離開, 儲存, 取消 and what
// it stands for: the mode (browse, add, modify), the row the operator picked
// (its list position and row id), the refusal of a change or delete with
// nothing picked, the edit state (儲存 and 取消 shown in the places of the other
// four) and the way out (Esc anywhere in the window, or 離開: the window hides
// and unloads once the event has finished, giving its opener back).
//
// A window that has only some of the buttons hands the bar those it has; one
// without an edit state (a 新增 that adds at once) calls save() itself. 儲存
// saves only in the edit state: once a save landed (saved()) the window
// browses, so a second click cannot add another row.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class GlossButton;
class QHBoxLayout;
class QWidget;

class MaintenanceBar : public QObject {
public:
    enum class Mode { Browse, Add, Modify };
    // The buttons, in the order of the windows' CMDBut arrays.
    enum Button { Add = 0, Modify = 1, Delete = 2, Leave = 3, Save = 4, Cancel = 5 };

    struct Handlers {
        std::function<void()> add;     // 儲存 in add mode
        std::function<void()> modify;  // 儲存 in modify mode, a row picked
        std::function<void()> remove;  // 刪除, a row picked
        std::function<void()> leave;   // the window's own last steps before it hides
        // After a button did the bar's part (not after 離開): labels, focus.
        std::function<void(Button)> after;
        // A window that picks by a key of its own (a book code, a card) tells
        // whether one is picked; otherwise the bar's row id counts.
        std::function<bool()> picked;
        // 新增 drops the pick (a word list keeps it for a later 修改).
        bool addDropsPick = true;
        // 修改 needs a pick (the book editor changes the typed code otherwise).
        bool modifyNeedsPick = true;
        // Without an edit state 新增 adds and 修改 changes at once (儲存 and 取消
        // are not used): a panel whose boxes are always open for typing.
        bool editState = true;
        // Esc anywhere in the window leaves through this bar; a second bar on
        // a page of a window leaves Esc to the window's own.
        bool escapeLeaves = true;
    };

    // openerName: the window given back on the way out ("" none).
    MaintenanceBar(QWidget *window, const QString &openerName, Handlers handlers);

    // Six new buttons with the captions, in Button order (no layout).
    static std::array<GlossButton *, 6> makeButtons(QWidget *parent);
    // The buttons in one row, 儲存 and 取消 where the other four stand while
    // editing, at least 90 x 32 each, then a stretch.
    static QHBoxLayout *buttonRow(const std::array<GlossButton *, 6> &buttons);
    // The buttons the bar drives and shows; nullptr for a button the window lacks.
    void setButtons(const std::array<GlossButton *, 6> &buttons);
    void setButton(Button which, GlossButton *button);
    // Whether this bar drives the button (a window's 新增/修改/刪除 always are).
    bool drives(const GlossButton *button) const;

    void click(Button which);
    // The save of a mode, with the pick check of Modify.
    void save(Mode mode);
    void close();

    Mode mode() const { return m_mode; }
    bool editing() const { return m_editing; }
    // 取消 leaves the edit state; the mode stays until the next 新增 or 修改.
    void setEditing(bool editing);

    // A save landed: the window browses again with the saved row picked
    // (position 0 when the window does not know it). A window calls it after
    // its add or modify step succeeded; a refused or failed save keeps the
    // edit state for the correction.
    void saved(int position, qint64 rowId);

    void pick(int position, qint64 rowId);
    void dropPick();
    int pickedPosition() const { return m_position; }  // 0 none
    qint64 pickedRowId() const { return m_rowId; }     // -1 none
    bool hasPick() const;
    // False, after the message "請先指定(選取)要修改的資料項!!" (Modify) or
    // "...要刪除的資料項!!" (Delete), when nothing is picked.
    bool requirePick(Button forWhat) const;

private:
    QWidget *m_window;
    QString m_opener;
    Handlers m_handlers;
    std::array<GlossButton *, 6> m_buttons{};
    Mode m_mode = Mode::Browse;
    bool m_editing = false;
    bool m_closing = false;
    int m_position = 0;
    qint64 m_rowId = -1;
};
