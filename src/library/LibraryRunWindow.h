#pragma once
// The frame the two library exchange windows share, 下載〔總書庫〕 and
// 【分享店內書籍資料】: a range of creation days, three buttons (the count or
// filter, the run, Esc 離開), three counters and the run's log with a hint
// under it. A run goes off the screen's thread (ui/JobProgress), the window
// painting its log and counters meanwhile; its 停止 (or Esc) asks the window's
// question, and a stop taken ends the run after the current book and then
// closes the window.

#include "db/BackgroundJob.h"
#include "library/LibraryServer.h"
#include "ui/ShopWindow.h"

#include <array>
#include <functional>

namespace Library {
class ServerStore;
}

class GlossButton;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

class LibraryRunWindow : public ShopWindow {
    Q_OBJECT
public:
    std::array<QDateEdit *, 2> DTPa{};
    std::array<GlossButton *, 3> CaBut{};
    std::array<QLineEdit *, 3> Txt{};
    std::array<QLabel *, 8> Label1{};  // 7 the hint under the log
    QPlainTextEdit *TxtMsg = nullptr;

    virtual void CaBut_Click(int Index) = 0;
    bool running() const { return m_running; }

protected:
    LibraryRunWindow();
    // The two date boxes (today) with `between` between them, on one row.
    QHBoxLayout *dateRange(QWidget *box, const QString &between);
    // The three buttons, each calling CaBut_Click with its index.
    void makeButtons(QWidget *box, const std::array<const char *, 3> &captions);
    // The three counters: read-only, right-aligned, at 0.
    void makeCounters(QWidget *box);
    // The log box and the hint (Label1(7)) under it, at the foot of the window.
    void addLog(QVBoxLayout *v, int stretch, const QString &hint);
    // The run's log, a line at a time, kept scrolled to its end.
    void log(const QString &line);
    void setRunning(bool on);
    // The question a stop during a run asks (Yes stops and closes), and its title.
    void setStopQuestion(const QString &question, const QString &title);
    // Esc 離開: closes the window; during a run asks first.
    void stopOrClose();
    // A click of CaBut(index): 0 first, 1 second, 2 Esc 離開 (stopOrClose).
    void clickButton(int index, const std::function<void()> &first, const std::function<void()> &second);
    // The window at its size, centred, without the window system's close box
    // (a run is stopped through Esc 離開).
    void place(int width, int height);
    // Runs work off the screen's thread, on a shop connection of its own,
    // with a bar and 停止 that asks the stop question first; the window is
    // running meanwhile and takes no input.
    void runJob(const QString &caption, const BackgroundJob::Work &work);
    // runJob with the library server's probe and login made on the run's
    // thread, work given the open server. A server out of reach or a refused
    // login ends the run and shows why; then false (the caller has nothing
    // to show).
    bool runOnServer(const LibraryServer::Login &login,
                     const std::function<void(Library::ServerStore &, BackgroundJob &)> &work);
    // A run's end: a stopped run closes the window, as the question said.
    void runEnded(bool stopped);

private:
    bool m_running = false;
    QString m_stopQuestion, m_stopTitle;
};
