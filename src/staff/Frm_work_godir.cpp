/*
 * Lists one staff member's clock records for a chosen month and saves the same lines as an HTML
 * page. InitLists fills the name box once at opening; 確定 runs BuildReport, which checks the name,
 * reads the lines, fills the list and writes the page. 列印報表 does not build anything: it opens the
 * file saved under ClockReport::kFileName, and takes a filled list as the sign that there is a
 * report. So 確定 has to come before 列印報表.
 */
#include "staff/Frm_work_godir.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/ShopFolder.h"
#include "io/objectMod.h"
#include "ui/DisableClose.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "staff/ClockReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_work_godir, 22, "員工打卡表");

Frm_work_godir::Frm_work_godir()
{
    setWindowTitle(QStringLiteral("員工  上-下班打卡記錄"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    outer->addLayout(top);

    Label1[0] = new QLabel(QStringLiteral("選擇年月"), this);
    DTPa = new QDateEdit(this);
    DTPa->setDisplayFormat(QStringLiteral("yyyy-MM"));
    Label1[1] = new QLabel(QStringLiteral("選取員工"), this);
    Cmba = new QComboBox(this);
    // Editable, so the text may be something that is not in the list; BuildReport checks for that.
    Cmba->setEditable(true);
    Cmba->setMinimumWidth(160);
    top->addWidget(Label1[0], 0, 0);
    top->addWidget(DTPa, 0, 1);
    top->addWidget(Label1[1], 1, 0);
    top->addWidget(Cmba, 1, 1);
    top->setColumnStretch(2, 1);
    const char *captions[] = {"Esc 離開", "確定", "列印報表"};
    // The index is the case in CMDBut_Click; the layout below places the buttons in another order,
    // with 離開 last.
    for (int i = 0; i < 3; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CMDBut[size_t(i)]->setMinimumSize(100, 36);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    top->addWidget(CMDBut[1], 0, 3, 2, 1);
    top->addWidget(CMDBut[2], 0, 4, 2, 1);
    top->addWidget(CMDBut[0], 0, 5, 2, 1);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    outer->addWidget(LView, 1);

    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        // Escape takes the same road as the 離開 button; returning true marks the key as handled,
        // while other keys return false.
        CMDBut_Click(0);
        return true;
    });
    publicMod::setTabOrder({DTPa, Cmba});

    resize(620, 480);
    publicMod::CenterForm(this, 0, -500);
    DTPa->setDate(Clock::today());
    InitLists();
}

void Frm_work_godir::InitLists()
{
    LView->clear();
    LView->setColumnCount(5);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("上班"), QStringLiteral("下班"),
                            QStringLiteral("分鐘"), QStringLiteral("計")});
    const int widths[] = {700, 2600, 2600, 800, 1600};
    for (int i = 0; i < 5; ++i)
        LView->header()->resizeSection(i, twipsToPixels(widths[i], this));
    Cmba->clear();
    QString error;
    const std::optional<QStringList> names = ClockReport::staffNames(&error);
    if (!names)
        Msg::show(QStringLiteral("員工名單無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
    Cmba->addItems(names.value_or(QStringList{}));
    // Preselects the first name. With no names, or after a failed read, the index is -1 and
    // BuildReport turns down whatever is typed.
    Cmba->setCurrentIndex(Cmba->count() > 0 ? 0 : -1);
}

void Frm_work_godir::BuildReport()
{
    const QString name = Cmba->currentText();
    // The typed text must equal a listed name in full: a part of a name or an extra blank is
    // turned down.
    if (Cmba->count() == 0 || Cmba->findText(name, Qt::MatchExactly) < 0) {
        Msg::show(QStringLiteral("姓名選項請勿輸入其它文字"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Cleared only after the name check, so a wrong name leaves the previous report on show, while
    // a failed read leaves the list empty.
    LView->clear();
    QString error;
    const std::optional<QList<ClockReport::Line>> lines = ClockReport::lines(name, DTPa->date(), &error);
    if (!lines) {
        Msg::show(QStringLiteral("打卡記錄無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // No records is not an error: no page is written, and the empty list makes 列印報表 answer that
    // there is nothing to print.
    if (lines->isEmpty())
        return;
    for (const ClockReport::Line &l : *lines)
        new QTreeWidgetItem(LView, {QString::number(l.number), l.in, l.out, QString::number(l.minutes),
                                    ClockReport::hoursAndMinutes(l.minutes)});
    // Built from the lines just listed, not from a second read, so page and list show the same
    // records. The last argument is the logged-in user, not the staff member reported on.
    HtmlReport page = ClockReport::page(name, DTPa->date(), *lines, StaffSession.StaffName);
    if (!page.save(ClockReport::kFileName, &error))
        Msg::show(QStringLiteral("報表檔無法寫入:") + error, Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_work_godir::CMDBut_Click(int index)
{
    switch (index) {
    case 0:
        hide();
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        return;
    case 1:
        BuildReport();
        return;
    case 2:
        // The list stands for the report: it has rows only after BuildReport has found records.
        if (LView->topLevelItemCount() == 0) {
            Msg::show(QStringLiteral("尚無員工上下班記錄,不需〔列印報表〕"), Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        objectMod::ShellOpenFile(ShopFolder::file(ClockReport::kFileName));
        return;
    default:
        return;
    }
}
