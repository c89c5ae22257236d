#include "counter/Frm_user_viptellme.h"

#include "controls/GlossButton.h"
#include "core/Money.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_viptellme);

Frm_user_viptellme::Frm_user_viptellme()
{
    setWindowTitle(QStringLiteral("會員租書後狀態訊息"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    static const std::array<const char *, 9> captions{"本次書數：0", "本次金點：0", "本次押金：0", "上結押金：0",
                                                     "應收金額：0", "實收金額", "找零金額：0", "租欠金額：0",
                                                     "租滿折金：0"};
    for (size_t i = 0; i < Labbks.size(); ++i)
        Labbks[i] = new QLabel(QString::fromUtf8(captions[i]), this);
    for (QLineEdit *&box : Tco)
        box = new QLineEdit(this);
    Tco[0]->setReadOnly(true);
    int row = 0;
    for (int i : {0, 1, 2, 3, 8, 7})
        grid->addWidget(Labbks[size_t(i)], row++, 0, 1, 2);
    grid->addWidget(Labbks[4], row, 0);
    grid->addWidget(Tco[0], row++, 1);
    grid->addWidget(Labbks[5], row, 0);
    grid->addWidget(Tco[1], row++, 1);
    grid->addWidget(Labbks[6], row++, 0, 1, 2);
    outer->addLayout(grid);
    for (QLineEdit *&box : Txtaco) {
        box = new QLineEdit(this);
        box->hide();
    }
    Txtvip = new QLineEdit(this);
    Txtvip->hide();
    CloseBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    CloseBut->setMinimumSize(100, 30);
    outer->addWidget(CloseBut, 0, Qt::AlignRight);
    connect(CloseBut, &GlossButton::Click, this, &Frm_user_viptellme::CloseBut_Click);
    connect(Tco[1], &QLineEdit::textChanged, this, [this] { Tco_Change(1); });
    publicMod::setTabOrder({Tco[1], CloseBut});
    resize(360, 320);
}

void Frm_user_viptellme::showRentalStatus(const Checkout::StatusFigures &f)
{
    for (size_t i = 0; i < Labbks.size(); ++i)
        if (i != 6 && !f.Labbks[i].isEmpty())
            Labbks[i]->setText(f.Labbks[i]);
    Tco[0]->setText(f.due);
    Tco[1]->clear();
    for (size_t i = 0; i < Txtaco.size(); ++i)
        Txtaco[i]->setText(f.Txtaco[i]);
    Txtvip->setText(f.card);
    show();
    raise();
    Tco[1]->setFocus();
}

void Frm_user_viptellme::Tco_Change(int Index)
{
    if (Index != 1)
        return;
    Labbks[6]->setText(QStringLiteral("找零金額：") + (Money::leading(Tco[1]->text()) - Money::leading(Tco[0]->text())).text());
}

void Frm_user_viptellme::CloseBut_Click()
{
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

void Frm_user_viptellme::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseBut_Click();
        return;
    }
    ShopWindow::keyPressEvent(event);
}
