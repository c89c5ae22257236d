/*
 * Runs the lost-book job from one button: checks the login, asks for a workbook, passes it to
 * LostBooks::writeBack and shows the outcome. The job runs on the window's own thread, so
 * showProgress, registered just for that time, feeds the row count to Txt[1] and lets the window
 * repaint. Txt[1] thus counts rows read during the run and books changed after it.
 */
#include "maintenance/Frm_systs_c.h"

#include "core/Msg.h"
#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "maintenance/LostBooks.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

REGISTER_WINDOW(Frm_systs_c);

namespace {
Frm_systs_c *g_running = nullptr;

void showProgress(qint64 rowsRead)
{
    if (g_running)
        g_running->Txt[1]->setText(QString::number(rowsRead));
    // Clicks and keys stay queued here, so the operator cannot start other work in the middle of
    // the open transaction.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

Frm_systs_c::Frm_systs_c() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("工具區"));
    auto *grid = new QGridLayout(this);
    Label1[0] = new QLabel(QStringLiteral("1.書籍遺失回寫 (書況=遺失)"), this);
    Command1 = new QPushButton(QStringLiteral("開始"), this);
    Label1[1] = new QLabel(QStringLiteral("回寫筆數"), this);
    Txt[1] = new QLineEdit(QStringLiteral("0"), this);
    Txt[1]->setReadOnly(true);
    Txt[1]->setAlignment(Qt::AlignRight);
    grid->addWidget(Label1[0], 0, 0, 1, 3);
    grid->addWidget(Command1, 1, 0);
    grid->addWidget(Label1[1], 1, 1);
    grid->addWidget(Txt[1], 1, 2);
    grid->setColumnStretch(2, 1);
    connect(Command1, &QPushButton::clicked, this, &Frm_systs_c::Command1_Click);
    resize(420, 130);
}

void Frm_systs_c::Command1_Click()
{
    if (!StaffSession.isDeveloper()) {
        Msg::show(QStringLiteral("〔書籍遺失回寫〕只在開發人員登入時使用."), Msg::Warning, {}, Msg::Ok, this);
        return;
    }
    const QString path = Shell::getOpenFileName(this, QStringLiteral("書籍遺失回寫"), ShopFolder::path(),
                                                QStringLiteral("'XLS' Files (*.XLS *.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    // The disabled button and m_running cover the time in which showProgress lets events back into
    // this window.
    Command1->setEnabled(false);
    m_running = true;
    Txt[1]->setText(QStringLiteral("0"));
    g_running = this;
    LostBooks::setProgress(&showProgress);
    const LostBooks::Outcome o = LostBooks::writeBack(path);
    LostBooks::setProgress(nullptr);
    g_running = nullptr;
    m_running = false;
    Command1->setEnabled(true);
    if (!o.result.done()) {
        // A failed run changed no book, so the last progress figure must not stay on show.
        Txt[1]->setText(QStringLiteral("0"));
        Msg::show(o.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    Txt[1]->setText(QString::number(o.result.count));
    Msg::show(LostBooks::doneText(o), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_systs_c::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    ShopWindow::closeEvent(event);
    // Unloading waits for the next turn of the event loop, when this handler has returned.
    if (event->isAccepted() && WindowRegistry::find(QStringLiteral("Frm_systs_c")) == this)
        QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
