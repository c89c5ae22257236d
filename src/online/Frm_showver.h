#pragma once
// 最新消息: the maker's news page, fetched by online/NewsPage into
// whatver.html in the shop folder and shown from there without script. The
// page is read and parsed off the screen's thread, from at most its first
// kMaxPageChars characters of HTML, so a huge answer neither freezes the
// station nor takes long to lay out. The window stays above the others, a little
// transparent, until 離開.

#include "ui/ShopWindow.h"

class QPushButton;
class QTextBrowser;

class Frm_showver : public ShopWindow {
    Q_OBJECT
public:
    Frm_showver();

    static constexpr qsizetype kMaxPageChars = 256 * 1024;
    // The line that ends a page cut at kMaxPageChars.
    static QString cutLine();

    QTextBrowser *WebB = nullptr;
    QPushButton *CMDButton1 = nullptr;  // 離開

    // Fetches the page again and shows it (an open window shows the new copy).
    void GetWhatVer();
    void CMDButton1_Click();

private:
    bool m_fetching = false;
};
