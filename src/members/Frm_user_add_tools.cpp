// The member editor's buttons beside the single member: the list filters,
// the settings for all members, the birthday tools, the state and plan
// expiry of the selected member, the account windows, the rebate log and the
// exports. What they decide lives in the Member* files they call.
#include "members/Frm_user_add.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "ui/FlexGrid.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "ui/JobProgress.h"
#include "members/Frm_feedbacklog.h"
#include "members/MemberBulkTools.h"
#include "members/MemberExports.h"
#include "members/MemberFilters.h"
#include "members/MemberRebates.h"

#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using MemberAccountButtons::Button;

// The buttons have to exist before this runs, because connect needs valid sender objects.
void Frm_user_add::wireTools()
{
    connect(CButa, &GlossButton::Click, this, &Frm_user_add::CButa_Click);
    // The lambdas capture i by value, since the loop variable is gone by the time a button is
    // clicked.
    for (int i = 0; i < 2; ++i) {
        connect(Cmdbkayn[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdbkayn_Click(i); });
        connect(Cmdcoayn[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdcoayn_Click(i); });
        connect(Cmdbday[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdbday_Click(i); });
        connect(Cmda[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmda_Click(i); });
    }
    connect(Cmdbkpall, &QPushButton::clicked, this, &Frm_user_add::Cmdbkpall_Click);
    connect(Cmdbkuall, &QPushButton::clicked, this, &Frm_user_add::Cmdbkuall_Click);
    connect(Cmdbkzall, &QPushButton::clicked, this, &Frm_user_add::Cmdbkzall_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_user_add::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Frm_user_add::Command4_Click);
    connect(Command7, &QPushButton::clicked, this, &Frm_user_add::Command7_Click);
    connect(Cdmsave, &QPushButton::clicked, this, &Frm_user_add::Cdmsave_Click);
    connect(Cmdfeedlog, &QPushButton::clicked, this, &Frm_user_add::Cmdfeedlog_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_user_add::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &Frm_user_add::Command6_Click);

    // One helper serves both button classes. They announce a click by different signals, so the
    // pointer's type picks the connect branch while compiling, and the branch that does not fit is
    // never built.
    auto opens = [this](auto *button, Button which) {
        using Sender = std::remove_pointer_t<decltype(button)>;
        if constexpr (std::is_same_v<Sender, GlossButton>)
            connect(button, &GlossButton::Click, this, [this, which] { OpenAccountWindow(which); });
        else
            connect(button, &QPushButton::clicked, this, [this, which] { OpenAccountWindow(which); });
    };
    opens(CBut[1], Button::PointsEdit);
    opens(CBut[2], Button::MonthEdit);
    opens(CBut[3], Button::CardMove);
    opens(CBut[4], Button::ArrearsEdit);
    opens(CBut[5], Button::RebateEdit);
    opens(DBut[0], Button::PointsLog);
    opens(DBut[1], Button::MonthLog);
    opens(Cmdopen[0], Button::OpenPoints);
    opens(Cmdopen[1], Button::OpenMonth);
    opens(Cmdopen[2], Button::OpenDiscount);
    opens(Cmdpjt, Button::Plan);
    opens(Cmdb, Button::DueDates);
    opens(Command2, Button::Address);
}

// ---- filters -----------------------------------------------------------------

void Frm_user_add::CButa_Click()
{
    // A combo text that matches no filter ends the click quietly, with the grid left as it was.
    const std::optional<MemberFilters::Filter> filter = MemberFilters::find(Cmba->currentText());
    if (!filter)
        return;
    // The count labels and the selection stay as the last reload left them.
    Recordset rs = MemberFilters::run(*filter, Clock::today());
    // The read is checked before the grid is touched, so a failed filter keeps the rows shown so
    // far.
    if (!rs.ok()) {
        Msg::show(QStringLiteral("篩選資料無法讀取!!\n") + rs.error(), Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    fillMemberGrid(rs);
}

// ---- settings for all members -----------------------------------------------------

void Frm_user_add::applyToAllMembers(const MemberBulkTools::AllMembersSetting &setting)
{
    // Shared path of the buttons that set something for the whole membership: question, background
    // job, result. The texts and the reload flag come from the setting, so a new setting needs no
    // code here.
    if (Msg::show(setting.question, Msg::Question, setting.title, Msg::YesNo, this) == Msg::AnsNo)
        return;
    SqlResult r;
    // The job writes r through a reference and the code below reads it at once, so run must not
    // return before the job has ended. An outcome other than Done leaves without a further message
    // and without touching the form.
    if (JobProgress::run(this, setting.title, [&](BackgroundJob &job) { r = MemberBulkTools::apply(setting, &job); })
        != BackgroundJob::Outcome::Done)
        return;
    // Done says that the job ran to its end; whether the database took the change is in r.
    if (!r) {
        Msg::show(QStringLiteral("設定失敗,會員資料未變更!!\n") + r.error, Msg::Warning, setting.title, Msg::Ok, this);
        return;
    }
    // The grid is read again just for settings that ask for it, while the member boxes are cleared
    // in either case so that they do not show values from before the change.
    if (setting.reload)
        read_rs();
    ClearMemberFields();
    Msg::show(setting.done, Msg::NoIcon, QString(), Msg::Ok, this);
}

// The first button of the pair, index 0, passes true and the second passes false.
void Frm_user_add::Cmdbkayn_Click(int Index) { applyToAllMembers(MemberBulkTools::repeatPrompt(Index == 0)); }

void Frm_user_add::Cmdcoayn_Click(int Index) { applyToAllMembers(MemberBulkTools::depositPrompt(Index == 0)); }

void Frm_user_add::Cmdbkpall_Click()
{
    // An empty result means that there is nothing to apply for this choice, and the click ends
    // without a question.
    if (const auto setting = MemberBulkTools::rentRight(Cmbcp->currentIndex(), Cmbcp->currentText()))
        applyToAllMembers(*setting);
}

void Frm_user_add::Cmdbkuall_Click()
{
    // The answer goes on as an optional, so bookLimit is the one that deals with a missing number,
    // together with the texts of boxes 19 and 32.
    const std::optional<QString> answer =
        InputBox::askNumber(MemberBulkTools::bookLimitPrompt(), QStringLiteral("提示"), QStringLiteral("1"), this);
    if (const auto setting = MemberBulkTools::bookLimit(answer, text(19), text(32)))
        applyToAllMembers(*setting);
}

void Frm_user_add::Cmdbkzall_Click() { applyToAllMembers(MemberBulkTools::allNormal()); }

// ---- 年禁 by birthday and the birthday tools ----------------------------------------

void Frm_user_add::Cmdbday_Click(int Index)
{
    // The birthday is read once, so the check, the question and the update work with the same
    // text.
    const QString birthday = Txtbday->text();
    const QString refusal = MemberBulkTools::adultConditionRefusal(birthday);
    // An empty refusal means the condition is accepted. The check comes before the question so
    // that the operator is not asked to confirm a condition that cannot run.
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::Critical, QStringLiteral("生日格式"), Msg::Ok, this);
        return;
    }
    const QString op = Cmbday->currentText();
    if (Msg::show(MemberBulkTools::adultConditionQuestion(op, birthday), Msg::Question, QStringLiteral("條件式設定18禁"),
                  Msg::YesNo, this) == Msg::AnsNo)
        return;
    SqlResult r;
    // The operator and the birthday were copied from the widgets beforehand, so the job does not
    // read the form. Index 0 passes true for the adult setting and index 1 passes false.
    if (JobProgress::run(this, QStringLiteral("條件式設定18禁"), [&](BackgroundJob &job) {
            r = MemberBulkTools::setAdultByBirthday(op, birthday, Index == 0, &job);
        }) != BackgroundJob::Outcome::Done)
        return;
    if (!r) {
        Msg::show(QStringLiteral("設定失敗,會員資料未變更!!\n") + r.error, Msg::Warning, QStringLiteral("條件式設定18禁"),
                  Msg::Ok, this);
        return;
    }
    // The grid is not read again here; clearing the boxes is enough to stop them showing the old
    // setting.
    ClearMemberFields();
    Msg::show(QStringLiteral("系統已完成{租書-解除18禁}的條件式設定"), Msg::NoIcon, QString(), Msg::Ok, this);
}

void Frm_user_add::Command1_Click()
{
    const QString symbol = Text1->text();
    // An empty symbol is refused before any job starts.
    if (symbol.isEmpty()) {
        Msg::show(QStringLiteral("欲清除符號不可是空值."), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    SqlResult r;
    // The date is taken once before the job, so one run measures the birthdays against the same
    // day even if it passes midnight.
    const QDate today = Clock::today();
    if (JobProgress::run(this, QStringLiteral("生日格式化"), [&](BackgroundJob &job) {
            r = MemberBulkTools::formatAllBirthdays(symbol, today, &job);
        }) != BackgroundJob::Outcome::Done)
        return;
    if (!r) {
        Msg::show(QStringLiteral("生日格式化失敗,會員生日未變更!!\n") + r.error, Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("系統已將〔生日〕內含有　") + symbol + QStringLiteral("　清除,並格式化完成."), Msg::NoIcon,
              QString(), Msg::Ok, this);
    // The reload follows the message, so the grid shows the new birthdays once the operator has
    // closed it. A failed run returned earlier and leaves grid and boxes alone.
    read_rs();
    ClearMemberFields();
}

void Frm_user_add::Command4_Click()
{
    const QString symbol = Text1->text();
    if (symbol.isEmpty()) {
        Msg::show(QStringLiteral("欲清除符號不可是空值."), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // A 民國 year is the western year less 1911, so 1990 corresponds to 79. The conversion covers
    // the whole membership, which is why the operator has to confirm the starting form first.
    if (Msg::show(QStringLiteral("確定要將全部會員的西元生日轉民國生日？\n"
                                 "系統無法分辨目前生日是否全部是西元年,請先確定生日全部是西元年？"),
                  Msg::Question, QStringLiteral("西元轉民國"), Msg::YesNo, this) == Msg::AnsNo)
        return;
    SqlResult r;
    // As with the formatting job, a single date serves the whole run.
    const QDate today = Clock::today();
    if (JobProgress::run(this, QStringLiteral("西元轉民國"), [&](BackgroundJob &job) {
            r = MemberBulkTools::convertAllBirthdays(today, &job);
        }) != BackgroundJob::Outcome::Done)
        return;
    if (!r) {
        Msg::show(QStringLiteral("西元轉民國失敗,會員生日未變更!!\n") + r.error, Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("系統已將〔生日〕內含有　") + symbol + QStringLiteral("　清除,已將(西元年轉民國年)並格式化完成."),
              Msg::NoIcon, QString(), Msg::Ok, this);
    read_rs();
    ClearMemberFields();
}

void Frm_user_add::Command7_Click()
{
    QString error;
    // The optional keeps a failed read apart from a total of zero: the first shows the error, the
    // second is reported as 0 點.
    const std::optional<qint64> sum = MemberBulkTools::pointsTotal(&error);
    if (!sum) {
        Msg::show(QStringLiteral("點數無法加總!!\n") + error, Msg::Warning, QStringLiteral("提示"), Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("全部點數會員點數總計 : ") + QString::number(*sum) + QStringLiteral(" 點"), Msg::Information,
              QStringLiteral("提示"), Msg::Ok, this);
}

// ---- the selected member's state and plan expiry --------------------------------------

void Frm_user_add::Cmda_Click(int Index)
{
    // SelCard, not the card box, names the member to change. It is empty while no member is
    // selected.
    if (SelCard.isEmpty()) {
        Msg::show(QStringLiteral("請先指定(選取)要設定的會員!!"), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // Index 0 sets 普通 and the other button sets 停租.
    const PostingResult o =
        MemberBulkTools::setMemberState(SelCard, Index == 0 ? QStringLiteral("普通") : QStringLiteral("停租"));
    if (!o.done()) {
        Msg::show(o.message, Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    // Reload first, then clear: the grid picks up the new state and the boxes no longer hold the
    // member as read before.
    read_rs();
    ClearMemberFields();
}

void Frm_user_add::Cdmsave_Click()
{
    if (SelCard.isEmpty()) {
        Msg::show(QStringLiteral("請先指定(選取)要設定的會員!!"), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // The term last shown goes along with the new one, so the save can notice that the stored term
    // has changed in the meantime and answer PlanChanged instead of overwriting it.
    const PostingResult o = MemberBulkTools::savePlanExpiry(SelCard, Txtpjt[2]->text(), ShownPlanExpiry);
    // The message is shown for success as well as for refusal and failure; just a failure gets the
    // warning icon.
    Msg::show(o.message, o.failed() ? Msg::Warning : Msg::NoIcon, QString(), Msg::Ok,
              this);
    if (o.done()) {
        // The saved text becomes the new basis for comparison. Without this a second save in the
        // same session would still be compared with the term before the first one.
        ShownPlanExpiry = Txtpjt[2]->text();
    } else if (o.reason == MemberBulkTools::PlanChanged) {
        ShownPlanExpiry = MemberBulkTools::planExpiry(SelCard);  // the term as stored now, shown afresh
        // This replaces what the operator typed, so the new term has to be entered again on the
        // basis of the stored one. Other refusals leave the typed text in place.
        Txtpjt[2]->setText(ShownPlanExpiry);
    }
}

// ---- account windows, rebate log -------------------------------------------------

void Frm_user_add::OpenAccountWindow(Button button)
{
    // The account windows get a snapshot of the selection and of boxes 2, 5 and 1, not the form's
    // own boxes.
    MemberAccountButtons::EditorView view{SelCard, text(2), text(5), text(1)};
    MemberAccountButtons::click(this, button, view);
    // The selection held by the view after the click is taken back, so a change made to it there
    // reaches the editor.
    SelCard = view.selCard;
}

void Frm_user_add::Cmdfeedlog_Click()
{
    // The card box, whether or not the card is on file.
    const QString card = text(2);
    if (card.isEmpty()) {
        Msg::show(QStringLiteral("請先點選會員列表(或指定到會員),才能閱覽所指定會員的回饋金記錄!!"), Msg::NoIcon,
                  QStringLiteral("回饋金記錄"), Msg::Ok, this);
        return;
    }
    // Both lists are read before the window is opened, so a read error is reported while the
    // editor is still enabled.
    const Recordset rebates = MemberRebates::rebateRows(card);
    const Recordset uses = MemberRebates::useRows(card);
    // A list that could not be read stays empty, and the operator is told.
    for (const Recordset *rs : {&rebates, &uses})
        if (!rs->ok()) {
            Msg::show(QStringLiteral("回饋金記錄無法讀取!!\n") + rs->error(), Msg::Warning, QStringLiteral("回饋金記錄"),
                      Msg::Ok, this);
            // One message is enough even if both lists failed. The log still opens below and shows
            // what could be read.
            break;
        }
    auto *log = WindowRegistry::window<Frm_feedbacklog>(QStringLiteral("Frm_feedbacklog"));
    // This return has to stay ahead of setEnabled(false): without a log window nothing would
    // enable the editor again.
    if (!log)
        return;
    setEnabled(false);
    // The editor comes back when the log window is destroyed, which Qt signals on deletion and not
    // on hiding. The QPointer turns null if the editor goes first, so the lambda then does
    // nothing.
    QPointer<QWidget> back(this);
    connect(log, &QObject::destroyed, this, [back] {
        if (back)
            back->setEnabled(true);
    });
    log->fill(rebates, uses);
    log->show();
    log->raise();
    log->activateWindow();
}

// ---- exports -------------------------------------------------------------------

void Frm_user_add::Command3_Click()
{
    const QString path = ShopFolder::file(MemberExports::textFileName());
    QString error;
    // The text export is handed the grid itself, while the workbook export further down gets no
    // grid, just a path.
    if (!MemberExports::writeGridText(*HFGrid, path, &error)) {
        Msg::show(QStringLiteral("無法寫入 ") + path + QStringLiteral("\n") + error, Msg::Warning, QString(), Msg::Ok,
                  this);
        return;
    }
    // The editor is opened after a successful write, so it is not started on a file that could not
    // be written.
    Shell::openInTextEditor(path);
}

void Frm_user_add::Command6_Click()
{
    QString path = Shell::getSaveFileName(this, QStringLiteral("匯出 Excel"), ShopFolder::file(QStringLiteral("客戶資料.xlsx")),
                                          QStringLiteral("Excel 活頁簿 (*.xlsx)"));
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The name is completed if the ending is missing: "list" becomes "list.xlsx", while
    // "LIST.XLSX" stays as typed because case is ignored.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // error explains a failed export. A note belongs to a successful one: it is added to the
    // closing message and turns its icon into a warning.
    QString error, note;
    bool written = false;
    if (JobProgress::run(this, QStringLiteral("匯出 Excel"), [&](BackgroundJob &job) {
            written = MemberExports::writeWorkbook(path, &error, &job, &note);
        }) != BackgroundJob::Outcome::Done)
        return;
    // Two separate checks are needed: the outcome above covers a job that did not finish, and
    // written covers one that finished without producing the workbook.
    if (!written) {
        Msg::show(QStringLiteral("無法匯出 ") + path + QStringLiteral("\n") + error, Msg::Warning, QString(), Msg::Ok,
                  this);
        return;
    }
    // The operator is told where the workbook is, whether or not a program opens it.
    Msg::show(QStringLiteral("客戶資料已匯出至:\n") + QDir::toNativeSeparators(path) + (note.isEmpty() ? QString() : QStringLiteral("\n") + note),
              note.isEmpty() ? Msg::Information : Msg::Warning, QStringLiteral("匯出 Excel"), Msg::Ok, this);
    // Failing to open the workbook does not undo the export, so the message says that the file
    // exists.
    if (!Shell::openFile(path))
        Msg::show(QStringLiteral("已匯出,但無法開啟 ") + QDir::toNativeSeparators(path), Msg::Warning, QString(), Msg::Ok,
                  this);
}
