/*
 * Lets the user tick book categories, has StockCheck set their stock again, and shows the outcome
 * in two grids and a text box. The constructor builds the window and fills the category list; 開始執行
 * then goes through CaBut_Click, which gathers the ticks and hands over to RunStockCheck.
 * TickedCategories is the state these steps share: the plan, the question and the run all read it,
 * so the ticks must be collected first.
 */
#include "books/Frm_books_chk.h"

#include "books/CatalogueChecks.h"
#include "books/TextGridView.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_books_chk);


Frm_books_chk::Frm_books_chk() : BookToolWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("庫存量與出租數比對"));
    auto *outer = new QHBoxLayout(this);
    GradPanel1 = new GradPanel(QStringLiteral("庫存量核對"), this);
    auto *panel = new QVBoxLayout(GradPanel1);
    panel->setContentsMargins(8, GradPanel1->HeaderHeight() + 4, 8, 6);
    const char *notes[] = {"本功能說明：(系統內定所有庫存量=1,再比對)",
                           "當庫存量亂掉,與實際書籍量不同時;必須將書籍量全部恢復為：未租量",
                           "***** 類別勾選的書籍庫存量全部等於1 ; 類別為商品銷售類,請勿勾選(庫存量將會被自動內定等於1) ******",
                           "系統比對用法為：庫存量確定後,當書籍是被出租;則庫存量會自動 -1"};
    // The bound 4 has to agree with both the notes array and the size of Label1; a further note
    // needs all three changed.
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(notes[i]), GradPanel1);
        Label1[size_t(i)]->setWordWrap(true);
        panel->addWidget(Label1[size_t(i)]);
    }
    List1 = new QListWidget(GradPanel1);
    panel->addWidget(List1, 2);
    TxtMsg = new QPlainTextEdit(GradPanel1);
    TxtMsg->setReadOnly(true);
    panel->addWidget(TxtMsg, 2);
    auto *buttons = new QHBoxLayout;
    CaBut[1] = new GlossButton(QStringLiteral("開始執行"), GradPanel1);
    CaBut[0] = new GlossButton(QStringLiteral("Esc 離開"), GradPanel1);
    // The index in CaBut is the action (0 leaves, 1 runs), not the place in the row, where 開始執行
    // comes first.
    for (GlossButton *b : {CaBut[1], CaBut[0]}) {
        b->setMinimumSize(110, 32);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    panel->addLayout(buttons);
    outer->addWidget(GradPanel1, 2);

    auto *grids = new QVBoxLayout;
    HFGrid = new FlexGrid(this);
    HFGrida = new FlexGrid(this);
    for (FlexGrid *g : {HFGrid, HFGrida}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grids->addWidget(g, 1);
    }
    outer->addLayout(grids, 3);

    // i is captured by value: each button keeps its own index after the loop variable is gone.
    for (int i = 0; i < 2; ++i)
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        CaBut_Click(0);
        return true;
    });
    publicMod::setTabOrder({List1, CaBut[1], CaBut[0], TxtMsg, HFGrid, HFGrida});
    resize(980, 620);
    publicMod::CenterForm(this, 0, -800);
    // Comes last because it fills List1 and switches CaBut[1], which must both exist by then.
    LoadCategories();
}

// Every category starts unticked: a merchandise category ticked by mistake
// would have its goods' stock set to 1.
void Frm_books_chk::LoadCategories()
{
    List1->clear();
    QString error;
    const QStringList categories = StockCheck::categories(&error);
    for (const QString &c : categories) {
        // Passing List1 as parent appends the item and gives the list ownership, so clear() above
        // also deletes the old items.
        auto *item = new QListWidgetItem(c, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A failed read that yields no categories also ends here with 開始執行 disabled, before the error
    // is shown.
    CaBut[1]->setEnabled(!categories.isEmpty());
    if (!error.isEmpty())
        Msg::show(QStringLiteral("無法讀取書籍類別:\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_books_chk::CollectTickedCategories()
{
    // Without this clear, a second press would add the same categories again.
    TickedCategories.clear();
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            TickedCategories << List1->item(i)->text();
}

void Frm_books_chk::RunStockCheck()
{
    // The plan comes before the question because plan.books is part of its text; any answer but
    // Yes returns before run is called.
    const StockCheck::Plan plan = StockCheck::plan(TickedCategories);
    if (plan.result.failed()) {
        Msg::show(QStringLiteral("無法讀取書籍:\n") + plan.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok,
                  this);
        return;
    }
    if (Msg::show(StockCheck::question(TickedCategories, plan.books), Msg::Question, StockCheck::kTitle, Msg::YesNo,
                  this) != Msg::AnsYes)
        return;
    CaBut[1]->setEnabled(false);
    CaBut[0]->setEnabled(false);
    TxtMsg->clear();
    const StockCheck::Run run = StockCheck::run(TickedCategories);
    // Both buttons come back before the result is examined, so none of the returns below can leave
    // them disabled.
    CaBut[0]->setEnabled(true);
    CaBut[1]->setEnabled(true);
    // The rentals are shown whatever the outcome; the book grid and the progress text are filled
    // only after a run that was neither refused nor failed.
    showTextGrid(HFGrida, run.rentals);
    if (run.result.refused()) {
        Msg::show(run.result.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (run.result.failed()) {
        Msg::show(QStringLiteral("庫存量調整失敗,庫存量未變更!!\n") + run.result.message, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    showTextGrid(HFGrid, run.books);
    TxtMsg->setPlainText(run.progress.join(QStringLiteral("\n")));
    Msg::show(run.result.message, Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_books_chk::CaBut_Click(int Index)
{
    if (Index == 0) {
        closeWindow();
        return;
    }
    CollectTickedCategories();
    // Stops an empty selection here, so neither the plan nor the run is asked about no categories.
    if (TickedCategories.isEmpty()) {
        Msg::show(StockCheck::kNoneTicked, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    RunStockCheck();
}
