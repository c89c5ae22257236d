#pragma once
// RSS閱讀器: the maker's two feeds (官網公告, 官網留言) shown as one page each,
// and the message page that posts to the maker's message board. The feed
// pages are built by online/FeedReader, the post by online/MessagePost; the
// window forwards the buttons and shows. While a feed or a post is on its
// way the window stays live but takes no other button and does not close;
// 停止 ends a feed's download or the building of its page (the page shown stays).

#include "ui/MenuChildWindow.h"

#include <array>
#include <atomic>

class GlossButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;

class Frm_rss : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_rss();

    std::array<QWidget *, 2> PicTab{};         // 0 the browser page, 1 the message page
    QTextBrowser *wb = nullptr;
    std::array<GlossButton *, 4> CBut{};       // 0 離開, 1 官網公告, 2 官網留言, 3 寫封留言
    QLabel *LblOff = nullptr;                  // why the maker's pages are off
    QPushButton *CmdStop = nullptr;            // 停止, shown while a feed is on its way
    // The message page.
    std::array<QLineEdit *, 2> Txt{};          // 0 author, 1 title
    QPlainTextEdit *TxtContent = nullptr;      // Txt(2), the content
    std::array<QRadioButton *, 2> Opt{};       // 0 公開, 1 給站長
    QPushButton *Cmdkey = nullptr;             // 換行\n
    std::array<GlossButton *, 2> CButasp{};    // 0 確定送出, 1 重填

    void CBut_Click(int Index);
    void CmdStop_Click();
    void CButasp_Click(int Index);
    void Cmdkey_Click();
    // Shows a page of the shop folder (rss.htm) in the browser.
    void showPage(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void showBrowserPage(bool browser);
    void setBusy(bool busy);
    void sendMessage();
    QString m_base;  // the maker's web site; empty: feeds and the board are off
    bool m_busy = false;
    std::atomic<bool> m_stop{false};
};
