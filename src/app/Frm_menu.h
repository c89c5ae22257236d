#pragma once
// The main menu: the strip below the counter with two pages of buttons that
// open the back-office windows (each shown only to staff holding its right),
// the developer buttons, the shortcut images, the 隱私 and 詢全還書 boxes
// (one of each per page, kept in step) and the activity log. Its load runs
// the start-of-day jobs; its 10 s timer raises the reading-package alert.

#include <QList>
#include <QString>
#include "ui/MenuBoxes.h"
#include "ui/ShopWindow.h"

#include <QWidget>
#include <array>

class GlossButton;
class QCheckBox;
class QScreen;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

class Frm_menu : public ShopWindow, public MenuBoxes {
    Q_OBJECT
public:
    // How a button opens its window.
    enum class Opens {
        Child,     // pseudo-modal: menu and counter wait (publicMod::ShowChildForm)
        Modeless,  // beside the menu and the counter, nothing disabled
        Logout,
    };
    struct ButtonSpec {
        int index;
        QString caption;
        int right;        // U1..U50; 0 when no right hides it
        QString window;   // the window it opens by name
        Opens opens;
        int page;         // 0 or 1
    };
    // Every menu button (indices 22 and 24 have no button).
    static const QList<ButtonSpec> &buttonSpecs();

    Frm_menu();
    ~Frm_menu() override;

    std::array<GlossButton *, 46> CMDBut{};
    std::array<GlossButton *, 5> CmdsysTs{};  // developer buttons, shown to ZELMO only
    std::array<QCheckBox *, 2> Chksfvip{};    // 隱私
    std::array<QCheckBox *, 2> Chkbkhomeall{};  // 詢全還書
    std::array<QToolButton *, 2> Imgoffday{};
    std::array<QToolButton *, 2> Imgvip{};
    QToolButton *Imgmonth = nullptr;
    QToolButton *ImgRSS = nullptr;
    QToolButton *Imgbkfastdir = nullptr;
    QTabWidget *Pages = nullptr;
    QTreeWidget *LView = nullptr;  // the activity log
    QTimer *Timer1 = nullptr;      // 10 s: reading-package alert, log clearing

    // The load: status panel, buttons per right, the check boxes, the alert
    // mode, the clean-up statements, the booth rows, matured rebates, the
    // overdue run and the reading-profile strip. Runs at every creation.
    void load();

    // Adds a line to the log of the open menu, newest first: 0 white, 1 cyan,
    // 2 light cyan, 255 red. An empty message adds nothing.
    static void WriteLviewMsg(const QString &msg, int colour);
    // Credits matured rebates: mode "Y" every card, otherwise the one card.
    // A failure is written into the activity log.
    static void BalkWriteFeed(const QString &mode, const QString &card);
    static void ResetBookingNotices();

    // The start of day (app/StartOfDay) as a job over window, which keeps
    // painting meanwhile: the login runs it once the staff member is known,
    // and the menu's load that follows writes its lines into the log (a
    // menu opened again without a login runs it over itself).
    static void runStartOfDayOver(QWidget *window);
    static inline const QString kStartOfDayCaption =
        QStringLiteral("每日開機整理中(清理資料、包廂、回饋金、逾期續租與停租),請稍候…");

    // The log is cleared once it holds this many lines.
    static constexpr int kLogLimit = 30001;

    // What the counter reads of the two boxes (index 0).
    bool privacyOn() const override;
    bool askAllReturns() const override;

    // One tick of the 10 s timer.
    void tick();
    // The reading alert's answer: packages past their end (the reminder or its sound).
    void alertExpiredPackages();
    // Plays time.wav from the shop folder; false (and silent) without the file.
    bool playTimeWav();

    // A button's click: the right is checked again (a refusal says which), then its window opens.
    void clickButton(int index);
    void clickDeveloper(int index);

    // The strip across the bottom of the screen's available area (the
    // primary screen when none is given); other windows open above it.
    void placeOnScreen(QScreen *screen = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool mayOpen(const ButtonSpec &def);
    void buildPages();
    void applyRights();
    void writeLog(const QString &msg, int colour);
    void runStartOfDay();
};
