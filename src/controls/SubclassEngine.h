#pragma once
// Lets a control see the events of a widget before the widget handles them,
// after it, or both, through one callback of an owner object. Each control
// owns one engine: its own register of watched widgets, each with a before
// table and an after table of event types. Only the listed types reach the
// owner; everything else goes to the widget untouched.
//
// Event types (QEvent::Type values) play the part of message numbers. An
// event filter per widget carries the hooks of every engine that watches it,
// newest first, as a chain of window procedures would.

#include <QList>
#include <QString>
#include <array>
#include <functional>

class QEvent;
class QWidget;

// Phase argument of hk_WatchMsg and hk_UnwatchMsg, tested bit by bit.
enum WatchWhen { WHEN_BEFORE = 1, WHEN_AFTER = 2, WHEN_BOTH = 3 };

// Given as the message, it stands for every event type.
inline constexpr int ALL_MESSAGES = -1;
// Entries of each message table.
inline constexpr int MSG_ENTRIES = 32;

class SubclassOwner {
public:
    virtual ~SubclassOwner() = default;

    // before: true in the before phase, false in the after phase.
    // handled: false on entry; set in the before phase to consume the event
    //   (the widget never sees it and no after phase follows).
    // result: whether the event counts as accepted. Before: as the event
    //   arrived. After: whether the widget recognised and accepted it. What it
    //   holds on return goes back into the event, so a mouse or key event left
    //   unaccepted travels on to the parent.
    // message: the event; its type() is the message number.
    // userValue: kept with the widget's hook; a change made here stays.
    virtual void HandleMessage(bool before, bool &handled, bool &result, QWidget *window,
                               QEvent *message, int &userValue) = 0;
};

struct MessageTable {
    int count = 0;  // 0 none, ALL_MESSAGES every event, 1..MSG_ENTRIES entries in use
    std::array<int, MSG_ENTRIES> entries{};  // 0 in an entry in use marks a deleted one

    bool matches(int message) const;
};

struct HookBlock;

class SubclassEngine {
public:
    // className names the control in reports; control is the owner when
    // hk_Attach names none.
    explicit SubclassEngine(QString className, SubclassOwner *control = nullptr);
    ~SubclassEngine();
    SubclassEngine(const SubclassEngine &) = delete;
    SubclassEngine &operator=(const SubclassEngine &) = delete;

    // Hooks the widget with empty tables; false (and a report) when the widget
    // is missing, lives on another thread, has no owner to call, or is already
    // hooked by this engine.
    bool hk_Attach(QWidget *window, int userValue = 0, SubclassOwner *owner = nullptr);
    void hk_WatchMsg(QWidget *window, int message, int when);
    void hk_UnwatchMsg(QWidget *window, int message, int when);
    // Empties the widget's tables and drops it from the register; the hook
    // leaves the widget once no event of it is being handled any more.
    void hk_Detach(QWidget *window);
    void hk_DetachAll();
    // Lets the widget (and hooks older than this one) handle the event now;
    // true when it was accepted. False, without handling, when not hooked.
    bool hk_CallPrevProc(QWidget *window, QEvent *message);
    int hk_UserValue(QWidget *window);
    void hk_UserValue(QWidget *window, int value);

    // The register exists from the first successful attach to hk_DetachAll.
    bool isStarted() const { return m_started; }
    // The hooked widgets in the order they were attached.
    QList<QWidget *> subclassedWindows() const;

    // Where failures go: by default a warning in the log and a warning box.
    // Returns the reporter it replaces.
    using Reporter = std::function<void(const QString &className, const QString &routine,
                                        const QString &text)>;
    static Reporter setReporter(Reporter reporter);

private:
    friend class HookDispatcher;

    HookBlock *hkMapWindow(QWidget *window);
    void hkAddMsg(MessageTable &table, int message);
    void hkDelMsg(MessageTable &table, int message);
    void hkReport(const QString &routine, const QString &text) const;
    void forgetBlock(HookBlock *block);

    QString m_className;
    SubclassOwner *m_control;
    bool m_started = false;
    QList<HookBlock *> m_blocks;  // the register, in attach order
};
