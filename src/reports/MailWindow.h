#pragma once
// The base of the two mail windows (逾期EM催書, 新書EM推薦): the member list
// with its ticks, the recipient and message boxes, the send feedback (status
// list, progress and time labels) and the send run, one message per member
// through io/MailSender. While a run goes on, 開始傳送, Esc 離開 and the
// window's close wait for it; each member's result is listed and the
// members whose message did not go are named at the end. A member the server
// accepted is unticked and marked 已傳送 in the list's last column (in the
// window only), so pressing 開始傳送 again sends to those still ticked;
// 名單全選 ticks the others only, and a marked member ticked by hand is sent
// to again only when the operator says so.

#include "reports/MailRuns.h"
#include "ui/MenuChildWindow.h"

#include <array>
#include <functional>
#include <optional>

class GlossButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

class MailWindow : public MenuChildWindow {
    Q_OBJECT
public:
    QTreeWidget *LView = nullptr;
    std::array<QPushButton *, 2> Cmda{};     // 名單全選, 名單全否
    std::array<GlossButton *, 2> CMDBut{};   // Esc 離開, 開始傳送
    std::array<QLineEdit *, 3> TxtTo{};      // 收件者姓名, 收件者信箱, 標題
    QPlainTextEdit *TxtBody = nullptr;       // TxtTo(3) 內容
    QListWidget *lstStatus = nullptr;
    QLabel *lblProgress = nullptr, *lblTime = nullptr;
    QLabel *LblRight = nullptr;  // shown when the staff member lacks the right

    void Cmda_Click(int Index);
    void CMDBut_Click(int Index);
    void Form_KeyPress(int KeyAscii);
    bool busy() const { return m_busy; }
    // An HTML message as the 內容 box shows it: its text, line by line, a
    // table a row a line (the reminder went out as HTML and the box showed
    // its markup).
    static QString bodyAsText(const QString &html);
    bool refused() const { return m_refused; }

protected:
    MailWindow(const QString &title, int right, const QString &rightCaption, const QString &listCaption = {});
    // The window's controls around the shared ones: the list goes on top,
    // then what layOut adds, then the recipient boxes and the feedback.
    QVBoxLayout *content() const { return m_content; }
    void finishLayout(const QStringList &recipientLabels);

    // The members shown, by the index each list line carries.
    QList<MailRuns::Member> m_members;
    QList<MailRuns::Member> tickedMembers() const;
    // A list line; the list's last column (傳送) is left for the mark.
    void addLine(const QStringList &cells, int member);
    // The list emptied and given its columns (caption, width in twips), then
    // the listing's members kept; false, with failedText and the reason
    // shown, when the listing could not be read.
    bool takeListing(const QList<std::pair<QString, int>> &columns, const MailRuns::Listing &listing,
                     const QString &failedText);
    // The ticked members to send to, once the list has members (emptyText is
    // shown otherwise), the shop's mail settings are complete, the window's
    // own check (if any) says nothing and every ticked address is sound;
    // empty when a check stopped the run (it has been shown) or nobody is ticked.
    QList<MailRuns::Member> readyRecipients(const QString &emptyText, const std::function<QString()> &windowCheck = {});
    static inline const QString kSentMark = QStringLiteral("已傳送");

    virtual void startSending() = 0;
    virtual void loadList() = 0;
    // Sends to each recipient the message compose makes (after setting the
    // recipient boxes); the outcome is listed and failures named. A message
    // compose cannot make (no value, the reason in why) fails that member.
    using Compose = std::function<std::optional<MailSender::Message>(const MailRuns::Member &, QString *why)>;
    MailRuns::Outcome sendRun(const QList<MailRuns::Member> &recipients, const Compose &compose);

    void markSent(int line);
    bool sentBefore(int line) const;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QVBoxLayout *m_content = nullptr;
    int m_right = 0;
    bool m_busy = false;
    bool m_opened = false;
    bool m_refused = false;
};
