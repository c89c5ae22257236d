#include "maintenance/Frm_db_clear.h"

#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "maintenance/RentalHistory.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_db_clear);

Frm_db_clear::Frm_db_clear()
{
    setWindowTitle(QStringLiteral("租書記錄轉歷史記錄"));
    // No close box: 離開 is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *outer = new QVBoxLayout(this);
    GradPanel1 = new QWidget(this);
    outer->addWidget(GradPanel1);
    auto *grid = new QGridLayout(GradPanel1);

    const char *captions[] = {"租書已還總筆數", "租書已租總筆數", "歷史已還總筆數", "歷史已租總筆數"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), GradPanel1);
        Txt[size_t(i)] = new QLineEdit(QStringLiteral("0"), GradPanel1);
        Txt[size_t(i)]->setReadOnly(true);
        Txt[size_t(i)]->setAlignment(Qt::AlignRight);
        Txt[size_t(i)]->setStyleSheet(i < 2 ? QStringLiteral("background: #FFFFC0") : QStringLiteral("background: #C0FFC0"));
        // Live table on the left, history on the right.
        const int row = i % 2, col = (i / 2) * 2;
        grid->addWidget(Label1[size_t(i)], row, col);
        grid->addWidget(Txt[size_t(i)], row, col + 1);
    }
    Label2 = new QLabel(QStringLiteral("第一次轉入歷史會花較久時間,請務必耐心等候!!"), GradPanel1);
    grid->addWidget(Label2, 2, 0, 1, 4);
    CMDBut[0] = new QPushButton(QStringLiteral("轉入歷史"), GradPanel1);
    Textw = new QLineEdit(GradPanel1);
    Textw->setReadOnly(true);
    Textw->setAlignment(Qt::AlignCenter);
    Textw->setStyleSheet(QStringLiteral("color: #800000; background: #C0C0C0"));
    CMDBut[1] = new QPushButton(QStringLiteral("離開"), GradPanel1);
    grid->addWidget(CMDBut[0], 3, 0);
    grid->addWidget(Textw, 3, 1, 1, 2);
    grid->addWidget(CMDBut[1], 3, 3);
    PBar = new QProgressBar(this);
    PBar->setTextVisible(false);
    PBar->setRange(0, 1);
    PBar->setValue(0);
    outer->addWidget(PBar);

    connect(CMDBut[0], &QPushButton::clicked, this, &Frm_db_clear::MoveToHistory);
    connect(CMDBut[1], &QPushButton::clicked, this, [this] {
        // Unloaded after the click has finished.
        QTimer::singleShot(0, this, &Frm_db_clear::leave);
    });

    adjustSize();
    publicMod::CenterForm(this, 0, -500);
    ShowCounts();
}

void Frm_db_clear::ShowCounts()
{
    const RentalHistory::Counts c = RentalHistory::counts();
    // A count that could not be read shows empty, with the reason, not as a number.
    auto shown = [](qint64 n) { return n < 0 ? QString() : QString::number(n); };
    Txt[0]->setText(shown(c.liveSettled));
    Txt[1]->setText(shown(c.liveOut));
    Txt[2]->setText(shown(c.historyBack));
    Txt[3]->setText(shown(c.historyOut));
    if (!c.error.isEmpty())
        Msg::show(c.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_db_clear::MoveToHistory()
{
    auto enableButtons = [this](bool on) {
        CMDBut[0]->setEnabled(on);
        CMDBut[1]->setEnabled(on);
    };
    enableButtons(false);
    const qint64 n = Txt[0]->text().toLongLong();
    if (n == 0) {
        Msg::show(QStringLiteral("租書已還總筆數=0 , 不需轉入歷史租書記錄!!"), Msg::NoIcon, {}, Msg::Ok, this);
        enableButtons(true);
        return;
    }
    if (!Msg::ask(QStringLiteral("確定要將{租書已還總筆數=") + Txt[0]->text() + QStringLiteral("}轉入{歷史租書記錄}?"),
                  QStringLiteral("租書記錄轉歷史記錄"), this)) {
        enableButtons(true);
        return;
    }
    m_moving = true;
    QElapsedTimer took;
    took.start();
    const int steps = int(qMin<qint64>(n, 1000000000));
    PBar->setRange(0, steps);
    PBar->setValue(steps / 3);
    Textw->setText(QStringLiteral("轉入歷史筆數:0"));
    QCoreApplication::processEvents();

    const PostingResult moved = RentalHistory::moveSettledRentalsToHistory();
    PBar->setValue(steps / 2);
    QCoreApplication::processEvents();
    ShowCounts();
    m_moving = false;
    if (!moved.done()) {
        PBar->setValue(0);
        Textw->setText(QStringLiteral("轉入歷史筆數:0"));
        Msg::show(QStringLiteral("租書記錄轉歷史記錄未完成,租書記錄維持原狀!!\n") + moved.message, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
        enableButtons(true);
        return;
    }
    Textw->setText(QStringLiteral("轉入歷史筆數:") + QString::number(moved.count));
    PBar->setValue(steps);
    Msg::show(QStringLiteral("系統已完成{租書記錄轉歷史記錄}\n總計花費時間:") + RentalHistory::minutesText(took.elapsed())
                  + QStringLiteral("分\n如果是第一次轉入歷史記錄,請一定要結束租書軟體後;重新啟動並執行{資料庫壓縮修復}"),
              Msg::NoIcon, {}, Msg::Ok, this);
    enableButtons(true);
}

void Frm_db_clear::leave()
{
    if (QWidget *login = WindowRegistry::find(QStringLiteral("Frm_login")))
        login->setEnabled(true);
    WindowRegistry::unload(this);
}

void Frm_db_clear::closeEvent(QCloseEvent *event)
{
    // Nothing closes the window while a move runs; a close from the window
    // system otherwise does what 離開 does.
    if (m_moving) {
        event->ignore();
        return;
    }
    if (event->spontaneous()) {
        event->ignore();
        QTimer::singleShot(0, this, &Frm_db_clear::leave);
        return;
    }
    if (QWidget *login = WindowRegistry::find(QStringLiteral("Frm_login")))
        login->setEnabled(true);
    event->accept();
}
