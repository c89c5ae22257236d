/*
 * Takes an Excel file, a sheet, a category and a column from the boxes and has BarcodeImport
 * create book records from the codes found there. Command1_Click checks the input, locks the
 * window, runs the import as a background job and shows its counts as they arrive, then unlocks
 * the window and reports. m_running is the shared guard: while it is set, neither a second start
 * nor 離開 does anything. Leaving enables the book editor again before this window is unloaded.
 */
#include "library/Frm_xlsbartobks.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "library/BarcodeImport.h"
#include "ui/JobProgress.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_xlsbartobks);

Frm_xlsbartobks::Frm_xlsbartobks() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("匯入Excel 書碼 - 建立書籍資料"));
    auto *v = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("使用Excel匯入書碼-自動取書籍資料建檔"), this);
    auto *g = new QGridLayout(frame);
    for (int i = 0; i < 4; ++i)
        Txt[size_t(i)] = new QLineEdit(frame);
    // Column A is the preset; the user can overwrite it with another letter or a number.
    Txt[3]->setText(QStringLiteral("A"));
    Txt[3]->setMaximumWidth(50);
    Cmdbut = new QPushButton(QStringLiteral("..."), frame);
    Cmdbut->setAutoDefault(false);
    g->addWidget(new QLabel(QStringLiteral("Excel檔"), frame), 0, 0);
    g->addWidget(Txt[0], 0, 1, 1, 3);
    g->addWidget(Cmdbut, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("工作表"), frame), 1, 0);
    g->addWidget(Txt[1], 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Excel 工作表名稱(必須是繁體或英文)"), frame), 1, 2, 1, 3);
    Cmba = new QComboBox(frame);
    Command3 = new QPushButton(QStringLiteral("套用"), frame);
    Command3->setAutoDefault(false);
    g->addWidget(new QLabel(QStringLiteral("系統書類"), frame), 2, 0);
    g->addWidget(Cmba, 2, 1);
    g->addWidget(Command3, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("此批條碼 - 寫入{書籍類別}"), frame), 3, 0);
    g->addWidget(Txt[2], 3, 1);
    auto *column = new QHBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("此批條碼 - 在Excel位置是第"), frame));
    column->addWidget(Txt[3]);
    column->addWidget(new QLabel(QStringLiteral("欄(A、B…或 1、2…;條碼必須是國際書碼,13碼)"), frame));
    column->addStretch();
    g->addLayout(column, 4, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("條碼是依據{總書庫}來建檔,若不在{總書庫}之書碼;請手動建檔!!"), frame), 5, 0, 1, 5);
    v->addWidget(frame);

    auto *counts = new QHBoxLayout;
    const char *const captions[] = {"條碼數", "建檔數", "重複數", "無效數"};
    for (int i = 0; i < 4; ++i) {
        Txta[size_t(i)] = new QLineEdit(QStringLiteral("0"), this);
        Txta[size_t(i)]->setReadOnly(true);
        Txta[size_t(i)]->setAlignment(Qt::AlignRight);
        Txta[size_t(i)]->setMaximumWidth(80);
        counts->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        counts->addWidget(Txta[size_t(i)]);
    }
    Command1 = new GlossButton(QStringLiteral("開始書碼"), this);
    CaBut = new GlossButton(QStringLiteral("離開"), this);
    for (GlossButton *b : {Command1, CaBut}) {
        b->setMinimumSize(90, 30);
        counts->addWidget(b);
    }
    v->addLayout(counts);
    auto *lists = new QHBoxLayout;
    TxtLost = new QPlainTextEdit(this);
    TxtMsg = new QPlainTextEdit(this);
    for (QPlainTextEdit *t : {TxtLost, TxtMsg}) {
        t->setReadOnly(true);
        lists->addWidget(t);
    }
    v->addLayout(lists, 1);

    connect(Cmdbut, &QPushButton::clicked, this, &Frm_xlsbartobks::Cmdbut_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_xlsbartobks::Command3_Click);
    connect(Command1, &GlossButton::Click, this, &Frm_xlsbartobks::Command1_Click);
    connect(CaBut, &GlossButton::Click, this, &Frm_xlsbartobks::CaBut_Click);
    // The boxes in the order they read: file, sheet, category, batch category, column.
    publicMod::setTabOrder({Txt[0], Cmdbut, Txt[1], Cmba, Command3, Txt[2], Txt[3], Command1, CaBut});
    resize(640, 520);
    publicMod::CenterForm(this, 0, -800);
    // Comes after the layout because it fills Cmba, which has to exist by then.
    LoadCategoryList();
}

void Frm_xlsbartobks::LoadCategoryList()
{
    // Emptied first, so that loading again does not list the categories twice.
    Cmba->clear();
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 ORDER BY 類別 ASC"));
    // A failed query ends the loop at once and leaves the list empty, without a message; the batch
    // category can still be typed into Txt[2].
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext())
        Cmba->addItem(rs.text(QStringLiteral("類別")));
    if (Cmba->count() > 0)
        Cmba->setCurrentIndex(0);
}

void Frm_xlsbartobks::Cmdbut_Click()
{
    const QString file = Shell::getOpenFileName(this, QString(), ShopFolder::path(),
                                                QStringLiteral("Excel (*.xls *.XLS *.xlsx *.XLSX)"));
    // Cancelling the dialog returns an empty name, and the path already in the box stays.
    if (!file.isEmpty())
        Txt[0]->setText(file);
}

void Frm_xlsbartobks::Command3_Click()
{
    // The import reads Txt[2], not the combo box, so choosing a category has no effect until it is
    // copied here. With an empty list this blanks the box.
    Txt[2]->setText(Cmba->currentText());
}

void Frm_xlsbartobks::Command1_Click()
{
    if (m_running)
        return;
    // The texts are copied once, in the order file, sheet, category, column, so edits to the boxes
    // during the run do not reach it.
    const BarcodeImport::Input in{Txt[0]->text(), Txt[1]->text(), Txt[2]->text(), Txt[3]->text()};
    // check answers with the reason for a refusal, or an empty text when the input will do. It
    // comes before anything is reset, so a refused start leaves the last run's counts and lists on
    // screen.
    if (const QString refused = BarcodeImport::check(in); !refused.isEmpty()) {
        Msg::show(refused, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Set before the job starts, because the screen goes on handling events during the run and a
    // click could otherwise start a second import or close the window.
    m_running = true;
    CaBut->setEnabled(false);
    Command1->setEnabled(false);
    TxtLost->clear();
    TxtMsg->clear();
    for (QLineEdit *t : Txta)
        t->setText(QStringLiteral("0"));
    // Each Counts holds running totals, so the boxes and lists are replaced, not added to: rows of
    // 10 and then 20 shows 20. Carriage returns are dropped from the lists, leaving the line feed
    // as the line break.
    const auto show = [this](const BarcodeImport::Counts &c) {
        Txta[0]->setText(QString::number(c.rows));
        Txta[1]->setText(QString::number(c.created));
        Txta[2]->setText(QString::number(c.present));
        Txta[3]->setText(QString::number(c.invalid));
        TxtLost->setPlainText(QString(c.lostList).remove(QLatin1Char('\r')));
        TxtMsg->setPlainText(QString(c.invalidList).remove(QLatin1Char('\r')));
    };
    // The run goes off the screen's thread and may not stop once started: a
    // bar, no 停止, and the window stays until the run is over. The counters
    // and the lists show the counts as the run hands them over.
    BarcodeImport::Counts c;
    // The job fills c, error and read by reference; they live on this method's stack, so run must
    // not return before the job is over.
    QString error;
    bool read = false;
    JobProgress::run(
        this, windowTitle(),
        [&](BackgroundJob &job) {
            read = BarcodeImport::run(in, &c, &error, [this, show](const BarcodeImport::Counts &k) {
                // Called on the job's thread, so the display is queued to the screen's thread with
                // its own copy k; the job goes on changing its counts meanwhile.
                QMetaObject::invokeMethod(this, [show, k] { show(k); }, Qt::QueuedConnection);
            }, &job);
        },
        JobProgress::Stop::NotOffered);
    // Shows the final counts straight from c, also when the import failed.
    show(c);
    // The window is unlocked before the messages, so each way out below leaves it usable.
    m_running = false;
    CaBut->setEnabled(true);
    Command1->setEnabled(true);
    // When the import reports failure as a whole, its error is the only message; the closing
    // message is not shown.
    if (!read) {
        Msg::show(error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    // Failed writes have no counter box, so this message is where they are told. With failed at 2
    // it reads "2本書寫入失敗:" and the list, and the closing message still follows.
    if (c.failed > 0)
        Msg::show(QString::number(c.failed) + QStringLiteral("本書寫入失敗:\n") + c.failedList, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
    Msg::show(BarcodeImport::kDone, Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_xlsbartobks::CaBut_Click()
{
    if (m_running)
        return;
    // The editor may be closed already, in which case find gives null and there is nothing to
    // enable.
    if (QWidget *books = WindowRegistry::find(QStringLiteral("Frm_books")))
        books->setEnabled(true);
    // Put off to the next turn of the event loop, so that the click handler of CaBut, a child of
    // this window, has returned before the window is unloaded. With this as context, the call is
    // dropped if the window goes first.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
