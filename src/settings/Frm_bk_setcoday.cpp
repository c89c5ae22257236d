/*
 * Exports the two new-to-old reports for a date range and then opens the files. The range is read
 * from the date boxes, both reports are written in one held run, and messages and the editor wait
 * until that run is over. Leaving by button or Esc takes the same path back to the fee-rule
 * editor.
 */
#include "settings/Frm_bk_setcoday.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "ui/DisableClose.h"
#include "ui/PostingWait.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "settings/NewToOldReport.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_setcoday);

Frm_bk_setcoday::Frm_bk_setcoday()
{
    setWindowTitle(QStringLiteral("匯出新.次新轉舊記錄"));
    // CustomizeWindowHint with a title alone leaves out the close button, so the user leaves
    // through GlossButb_Click, which leads back to the editor.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);

    Label1[1] = new QLabel(QStringLiteral("轉舊日期範圍"), this);
    Label1[0] = new QLabel(QStringLiteral("至"), this);
    Label1[2] = new QLabel(QStringLiteral("開始匯出記錄中...........請稍後!!"), this);
    Label1[2]->hide();
    // The loop variable is a reference to the pointer, so the new boxes are stored in DTPd itself.
    for (QDateEdit *&d : DTPd) {
        d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto *range = new QHBoxLayout;
    range->addWidget(Label1[1]);
    range->addWidget(DTPd[0]);
    range->addWidget(Label1[0]);
    range->addWidget(DTPd[1]);
    range->addStretch();
    outer->addLayout(range);
    outer->addWidget(Label1[2]);

    GlossButa = new GlossButton(QStringLiteral("匯出記錄"), this);
    GlossButb = new GlossButton(QStringLiteral(" Esc 離開"), this);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    for (GlossButton *b : {GlossButa, GlossButb}) {
        b->setMinimumSize(100, 30);
        bar->addWidget(b);
    }
    outer->addLayout(bar);
    connect(GlossButa, &GlossButton::Click, this, [this] { GlossButa_Click(); });
    connect(GlossButb, &GlossButton::Click, this, &Frm_bk_setcoday::GlossButb_Click);

    // The range starts as this month.
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    DTPd[0]->setDate(first);
    // One month on and one day back gives the last day for any month length: from 2024-02-01 to
    // 2024-03-01 to 2024-02-29.
    DTPd[1]->setDate(first.addMonths(1).addDays(-1));

    resize(460, 160);
    publicMod::CenterForm(this, 0, -1200);
}

bool Frm_bk_setcoday::GlossButa_Click()
{
    Label1[2]->show();
    // Paints the notice at once, before the export begins.
    repaint();
    QStringList paths;
    QString failure;
    const QDate from = DTPd[0]->date(), to = DTPd[1]->date();
    // The rules and the catalogue are read off the screen's thread; the
    // editor opens on it once both files are written.
    PostingWait::runHeld(this, QStringLiteral("轉舊記錄匯出"), [&] {
        // The first failure ends the loop, so the second report is not tried after the first has
        // failed.
        for (const auto kind : {NewToOldReport::Kind::New, NewToOldReport::Kind::NextNew}) {
            QString path, error;
            if (!NewToOldReport::write(kind, from, to, &path, &error)) {
                failure = NewToOldReport::fileName(kind) + QStringLiteral(" 匯出失敗:") + error;
                break;
            }
            paths << path;
        }
    });
    Label1[2]->hide();
    repaint();
    // On failure no file is opened, not even a first report that was written before the second one
    // failed.
    if (!failure.isEmpty()) {
        Msg::show(failure, Msg::Critical, {}, Msg::Ok, this);
        return false;
    }
    // The reports exist by now, so an editor that does not start is reported with the path, and
    // the result is still true.
    for (const QString &path : paths)
        if (!Shell::openInTextEditor(path))
            Msg::show(QStringLiteral("已匯出 ") + path + QStringLiteral(",但無法開啟文字編輯器."), Msg::NoIcon, {},
                      Msg::Ok, this);
    return true;
}

void Frm_bk_setcoday::GlossButb_Click()
{
    publicMod::CloseChildFormLater(QStringLiteral("Frm_bk_setco"), this);
}

// Esc is handled here and not passed on; other keys go to ShopWindow.
void Frm_bk_setcoday::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        GlossButb_Click();
        return;
    }
    ShopWindow::keyPressEvent(event);
}
