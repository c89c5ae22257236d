/*
 * Shows how many books the shop and the library copy hold, and runs the correction of the one
 * against the other. The constructor builds the form and loads totals and categories; a start
 * recounts the books in the chosen scope, locks the controls and hands the walk to a worker.
 * Interim counts come back as queued calls and the final ones from the walk's own result.
 * m_running ties this together: it is set before the walk, cleared after it, and tested by both
 * starting and leaving.
 */
#include "library/Frm_bkcheckname.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "db/QueryFacade.h"
#include "library/CatalogueCorrection.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bkcheckname, 44, "書庫校正");

Frm_bkcheckname::Frm_bkcheckname() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("書庫校正"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    const char *const captions[] = {"店書庫總數", "總書庫總數", "店書庫校正", "標準書碼", "非標準書碼"};
    for (int i = 0; i < 5; ++i) {
        Txt[size_t(i)] = new QLineEdit(QStringLiteral("0"), this);
        Txt[size_t(i)]->setReadOnly(true);
        Txt[size_t(i)]->setAlignment(Qt::AlignRight);
        g->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i, 0);
        g->addWidget(Txt[size_t(i)], i, 1);
    }
    v->addLayout(g);
    v->addWidget(new QLabel(QStringLiteral("校正依據:標準國際書碼"), this));
    v->addWidget(new QLabel(QStringLiteral("校正項目:建檔日期,書名,集數,作者,出版社,系列,定價"), this));
    Check1 = new QCheckBox(QStringLiteral("校正{書類},選擇要核對的書類"), this);
    Cmbb = new QComboBox(this);
    v->addWidget(Check1);
    v->addWidget(Cmbb);
    v->addWidget(new QLabel(QStringLiteral("書類勾選校正項目:書類,建檔日期,書名,集數,作者,出版社,系列,定價"), this));
    auto *warning = new QLabel(QStringLiteral("當開始進行校正,須一些時間;務必要等候完成!!"), this);
    warning->setStyleSheet(QStringLiteral("color: #C00000"));
    v->addWidget(warning);
    auto *buttons = new QHBoxLayout;
    CaBut[1] = new GlossButton(QStringLiteral("開始校正"), this);
    CaBut[0] = new GlossButton(QStringLiteral("Esc 離開"), this);
    // The start button is placed first and the leaving one second, while each keeps its own index
    // for CaBut_Click.
    for (int i : {1, 0}) {
        CaBut[size_t(i)]->setMinimumSize(100, 30);
        buttons->addWidget(CaBut[size_t(i)]);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    v->addLayout(buttons);
    // Escape takes the same way as the leaving button, so the test for a running walk applies to
    // it too.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CaBut_Click(0);
        return true;
    });
    publicMod::CenterForm(this, 0, -500);
    ShowTotals();
}

void Frm_bkcheckname::ShowTotals()
{
    // An empty category with the flag off counts without a category filter, whatever the form has
    // chosen.
    Txt[0]->setText(QString::number(CatalogueCorrection::booksInScope({}, false)));
    Txt[1]->setText(QString::number(CatalogueCorrection::libraryRecords()));
    Cmbb->clear();
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 WHERE 類別 <> '' ORDER BY 類別 ASC"));
    // A failed query skips the loop and leaves the category list empty, and the test below then
    // selects nothing.
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext())
        Cmbb->addItem(rs.text(QStringLiteral("類別")));
    if (Cmbb->count() > 0)
        Cmbb->setCurrentIndex(0);
}

// Replaces the overall total with the count for the present choice. The category text is passed in
// either case; the check box tells whether it applies.
void Frm_bkcheckname::CountShopBooks()
{
    Txt[0]->setText(QString::number(CatalogueCorrection::booksInScope(Cmbb->currentText(), Check1->isChecked())));
}

void Frm_bkcheckname::CaBut_Click(int Index)
{
    if (Index == 1) {
        CorrectFromLibrary();
        return;
    }
    // A walk runs to its end: the window stays until then.
    if (m_running)
        return;
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

void Frm_bkcheckname::CorrectFromLibrary()
{
    if (m_running)
        return;
    // Must come before the walk: the number written to Txt[0] is read back below as the total of
    // the progress bar.
    CountShopBooks();
    // The flag is needed besides the disabled buttons, because Escape calls CaBut_Click without
    // going through a button.
    m_running = true;
    CaBut[1]->setEnabled(false);
    CaBut[0]->setEnabled(false);
    Check1->setEnabled(false);
    Cmbb->setEnabled(false);
    for (int i = 2; i < 5; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    const auto show = [this](const CatalogueCorrection::Counts &c) {
        Txt[2]->setText(QString::number(c.corrected));
        Txt[3]->setText(QString::number(c.standard));
        Txt[4]->setText(QString::number(c.notStandard));
    };
    // The walk runs off the screen's thread and may not stop (a walk left
    // half way would leave the catalogue half corrected): a bar, no 停止,
    // and the window stays until the walk is over.
    const qint64 total = Txt[0]->text().toLongLong();
    // Category and check box are read now, since the walk runs on a thread that may not touch
    // widgets.
    const QString category = Cmbb->currentText();
    const bool byCategory = Check1->isChecked();
    CatalogueCorrection::Counts c;
    JobProgress::run(
        this, windowTitle(),
        [&](BackgroundJob &job) {
            c = CatalogueCorrection::correct(category, byCategory, [&](const CatalogueCorrection::Counts &k) {
                // Each queued call carries its own copy of the counts and of show, so it depends
                // neither on k outliving the callback nor on c, which gets its value when
                // correct() returns.
                QMetaObject::invokeMethod(this, [show, k] { show(k); }, Qt::QueuedConnection);
                job.progress(k.walked, total);
            });
        },
        JobProgress::Stop::NotOffered);
    // Sets the boxes from the walk's returned result, so the closing figures don't depend on the
    // last interim report.
    show(c);
    // Flag and controls are restored before the message appears, so the window is ready for use as
    // soon as the message is closed.
    m_running = false;
    for (QWidget *w : std::initializer_list<QWidget *>{CaBut[0], CaBut[1], Check1, Cmbb})
        w->setEnabled(true);
    // One failed write is enough for the error message, which gives the number of failures and the
    // reported text; the other books' corrections still show in the counts.
    if (c.failed > 0)
        Msg::show(QStringLiteral("書庫校正未完成:") + QString::number(c.failed) + QStringLiteral("本書寫入失敗\n")
                      + c.failure,
                  Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    else
        Msg::show(QStringLiteral("書庫已校正完成!!"), Msg::NoIcon, {}, Msg::Ok, this);
}
