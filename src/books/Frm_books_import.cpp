// The book editor's workbook import (Excel 匯入到〔店內書籍〕: 指定 tests a
// workbook's headings, 匯入 adds the rows the catalogue lacks) and its
// 條碼建書庫 button, which opens the bar-code workbook import while the
// editor waits. What they decide is books/BookWorkbook's and
// library/BarcodeImport's.

#include "books/Frm_books.h"

#include "books/BookWorkbook.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/JobProgress.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// CmdStartE is only placed and connected here, not created, so it must exist before this is
// called. The frame's other widgets are made here.
QWidget *Frm_books::buildImportFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Excel 匯入到〔店內書籍〕"), this);
    auto *g = new QGridLayout(frame);
    g->setContentsMargins(4, 2, 4, 2);
    ExcelTxt = new QLineEdit(frame);
    ExcelTxt->setReadOnly(true);
    List1 = new QListWidget(frame);
    List1->setMaximumHeight(70);
    Label1[18] = new QLabel(QStringLiteral("筆數:0"), frame);
    Label1[19] = new QLabel(QStringLiteral("欄位:0"), frame);
    Cmdfile = new QPushButton(QStringLiteral("指定"), frame);
    // Turns off Qt's auto-default, through which Enter in a dialog can press a button.
    Cmdfile->setAutoDefault(false);
    Command11 = new QPushButton(QStringLiteral("條碼建書庫"), frame);
    Command11->setAutoDefault(false);
    g->addWidget(new QLabel(QStringLiteral("檔案"), frame), 0, 0);
    g->addWidget(ExcelTxt, 0, 1, 1, 3);
    g->addWidget(Cmdfile, 0, 4);
    g->addWidget(CmdStartE, 0, 5);  // 匯入, enabled by a workbook that passes 指定
    g->addWidget(List1, 1, 0, 2, 4);
    g->addWidget(Label1[18], 1, 4);
    g->addWidget(Label1[19], 2, 4);
    g->addWidget(Command11, 1, 5);
    connect(Cmdfile, &QPushButton::clicked, this, &Frm_books::Cmdfile_Click);
    connect(CmdStartE, &QPushButton::clicked, this, &Frm_books::CmdStartE_Click);
    connect(Command11, &QPushButton::clicked, this, &Frm_books::Command11_Click);
    return frame;
}

void Frm_books::Cmdfile_Click()
{
    const QString file = Shell::getOpenFileName(this, QString(), ShopFolder::path(),
                                                QStringLiteral("Excel (*.xls *.XLS *.xlsx *.XLSX)"));
    // A cancelled dialog returns an empty name; the workbook chosen before and the state of 匯入
    // then stay as they were.
    if (file.isEmpty())
        return;
    ExcelTxt->setText(file);
    List1->clear();
    const BookWorkbook::Heading h = BookWorkbook::test(file);
    List1->addItems(h.names);
    Label1[18]->setText(QStringLiteral("筆數:") + QString::number(h.rows));
    Label1[19]->setText(QStringLiteral("欄位:") + QString::number(h.width));
    // A workbook can be read without error and still fail on its headings; its names and counts
    // are on show by then, beside the message.
    const bool passes = h.error.isEmpty() && h.matches;
    if (!passes)
        Msg::show(BookWorkbook::changedMessage(file, h), Msg::NoIcon, {}, Msg::Ok, this);
    // Also switches 匯入 off again when an earlier workbook passed and this one does not.
    CmdStartE->setEnabled(passes);
}

void Frm_books::CmdStartE_Click()
{
    // Only the stopped branch below enables the button again; after a failed or completed import a
    // workbook has to pass 指定 first.
    CmdStartE->setEnabled(false);
    const QString file = ExcelTxt->text();
    const BookWorkbook::Heading h = BookWorkbook::test(file);
    Msg::show(QStringLiteral("欲匯入書籍筆數：") + QString::number(h.rows)
                  + QStringLiteral("提示：單一Excel檔,若超過65535之後筆數無法匯入!!"),
              Msg::NoIcon, {}, Msg::Ok, this);
    BookWorkbook::Imported done;
    QString error;
    bool read = false;
    // The job fills done, error and read by reference and they are used straight afterwards, which
    // relies on run returning only when the job has ended.
    JobProgress::run(this, QStringLiteral("匯入"),
                     [&](BackgroundJob &job) { read = BookWorkbook::import(file, &done, &error, {}, &job); });
    if (!read) {
        Msg::show(QStringLiteral("匯入失敗,未寫入任何書籍:\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    // Must return before the clearing below, since the next press takes the file name from
    // ExcelTxt.
    if (done.stopped) {
        // The books before the stop are in; 匯入 again adds the rest (those
        // in pass as repeats).
        Msg::show(QStringLiteral("已停止匯入,") + BookWorkbook::importedMessage(done), Msg::Warning, {}, Msg::Ok, this);
        CmdStartE->setEnabled(true);
        return;
    }
    // One failed book is enough to turn the closing message into a warning.
    Msg::show(BookWorkbook::importedMessage(done), done.failed > 0 ? Msg::Warning : Msg::NoIcon, {}, Msg::Ok, this);
    ExcelTxt->clear();
    List1->clear();
    Label1[18]->setText(QStringLiteral("筆數:0"));
    Label1[19]->setText(QStringLiteral("欄位:0"));
}

void Frm_books::Command11_Click()
{
    // The editor waits, disabled, until the import's 離開 gives it back.
    QWidget *w = WindowRegistry::window(QStringLiteral("Frm_xlsbartobks"));
    // Tested before the editor is disabled; otherwise it would stay disabled with no import window
    // to give it back.
    if (!w) {
        publicMod::notAvailable(Command11->text(), this);
        return;
    }
    setEnabled(false);
    w->show();
    // show() alone need not bring forward a window that is already open behind others, hence the
    // raise and the activation.
    w->raise();
    w->activateWindow();
}
