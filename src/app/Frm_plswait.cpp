/*
 * Lays out a frameless, centred wait window whose bar is driven by its own repeating timer, so it
 * moves only while events are processed.
 */
#include "app/Frm_plswait.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_plswait);

Frm_plswait::Frm_plswait()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("系統載入中,請稍候..."), this);
    Label1->setAlignment(Qt::AlignCenter);
    PBar = new QProgressBar(this);
    PBar->setRange(0, 100);
    PBar->setTextVisible(false);
    layout->addWidget(Label1);
    layout->addWidget(PBar);
    resize(320, 90);
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The bar wraps rather than stops: 98 goes to 100, then 102 % 101 gives 1.
        PBar->setValue((PBar->value() + 2) % (PBar->maximum() + 1));
    });
    Timer1->start();
    publicMod::CenterForm(this);
}
