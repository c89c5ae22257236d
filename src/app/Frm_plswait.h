#pragma once
// The wait window shown while the main window starts up. It does not stay
// on top, so the start-up's messages are never hidden behind it.

#include "ui/ShopWindow.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

class Frm_plswait : public ShopWindow {
    Q_OBJECT
public:
    Frm_plswait();

    QLabel *Label1 = nullptr;
    QProgressBar *PBar = nullptr;
    QTimer *Timer1 = nullptr;  // 50 ms: moves the bar
};
