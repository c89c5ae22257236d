#pragma once
// The booth tile: one booth of the counter's booth page with its name,
// number, state, people, start, deadline, elapsed time, mode and reminder, and
// the eight buttons that open the booth dialogs. It never touches the
// database: the counter loads it through its properties, and its own dialogs
// answer in the exchange it hands them. What it shows and decides is a BoothTileState;
// Timer1 runs the session clock and reminder, Timer2 the state keeper.
//
// A button opens its dialog by name, hands it the booth in the tile's
// exchange (a BoothTileDialog; modal, its panel GradP1 captioned with the
// booth) and waits for it to close; only a confirmed dialog (Result -1 in the
// exchange) changes the tile. A
// dialog not in this build answers with the notice named by the button.

#include "core/BoothTileState.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

class UserCHS : public QWidget {
    Q_OBJECT
public:
    explicit UserCHS(QWidget *parent = nullptr);

    static constexpr int kWidth = 321;
    static constexpr int kHeight = 153;

    QLabel *LabTitle = nullptr, *LabId = nullptr, *LabFlag = nullptr, *Label1 = nullptr, *LabPepo = nullptr;
    QLabel *Label2 = nullptr, *LabStart = nullptr, *LabMode = nullptr, *Label3 = nullptr, *LabEnd = nullptr;
    QLabel *Label4 = nullptr, *LabHave = nullptr, *LabRemind = nullptr;
    QPushButton *Cmdaddpepo = nullptr, *Cmdaddhour = nullptr, *Cmdstart = nullptr, *Cmdstat = nullptr;
    QPushButton *Cmdconvert = nullptr, *Cmdshop = nullptr, *Cmdtrans = nullptr, *Cmdend = nullptr;
    QTimer *Timer1 = nullptr;  // the session clock, on while a session runs
    QTimer *Timer2 = nullptr;  // the state keeper, always on

    // The properties the host sets, in the order the counter's load sets them.
    QString osysid() const { return m_state.sysId; }
    void setOsysid(const QString &v) { m_state.sysId = v; }
    QString oid() const { return m_state.id; }
    void setOid(const QString &v);
    QString Otitle() const { return m_state.title; }
    void setOtitle(const QString &v);
    QString opepo() const { return m_state.people; }
    void setOpepo(const QString &v);
    QString Ostarthms() const { return m_state.start; }
    void setOstarthms(const QString &v);
    QString Oendhms() const { return m_state.end; }
    void setOendhms(const QString &v);
    QString Ostartflag() const { return m_state.startFlag; }
    void setOstartflag(const QString &v) { m_state.startFlag = v; }
    QString Oremind() const { return m_state.remind; }
    void setOremind(const QString &v) { m_state.remind = v; }
    QString Omode() const { return m_state.mode; }
    void setOmode(const QString &v) { m_state.mode = v; }
    QString Oflag() const { return m_state.flag; }
    void setOflag(const QString &v);
    void Refresh() {}

    const BoothTileState &state() const { return m_state; }
    // "#" + serial + " 編號：" + number + " 名稱：" + name: the dialog panel's caption.
    QString panelCaption() const;

    void Timer1_Timer();
    void Timer2_Timer();

    void Cmdstart_Click() { openDialog(BoothTileState::Button::Start); }
    void Cmdaddhour_Click() { openDialog(BoothTileState::Button::AddHour); }
    void Cmdaddpepo_Click() { openDialog(BoothTileState::Button::AddPeople); }
    void Cmdstat_Click() { openDialog(BoothTileState::Button::State); }
    void Cmdconvert_Click() { openDialog(BoothTileState::Button::Convert); }
    void Cmdshop_Click() { openDialog(BoothTileState::Button::Shop); }
    void Cmdtrans_Click() { openDialog(BoothTileState::Button::Trans); }
    void Cmdend_Click() { openDialog(BoothTileState::Button::End); }

    // The dialog each button opens.
    static QString dialogOf(BoothTileState::Button b);
    QPushButton *button(BoothTileState::Button b) const;

signals:
    // A dialog of the tile was confirmed (a booth started, moved, closed, ...):
    // the host reads the board again.
    void confirmed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog(BoothTileState::Button b);
    // Labels, colours and buttons as the state stands.
    void render();

    BoothTileState m_state;
    BoothDlgRecord m_exchange;  // the open dialog's booth and answer
};
