/*
 * Builds the maintenance window for booths and their weekday tariffs and moves data between its
 * boxes and the BoothTariffs functions. Picking a booth stores its row id in BoothRowId and its
 * serial in Txt(3); the tariff list is read by that serial, and picking a tariff hands its row id
 * to Bar. Saves address rows by these ids, never by list position. Relisting drops the pick of
 * that list, so a later change needs a new one. Reads and writes run inside PostingWait, with the
 * values they need copied out of the widgets first.
 */
#include "booths/Frm_chs_baseset.h"

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "settings/RuleEditorParts.h"
#include "settings/SettingsTextFile.h"
#include "settings/SettingsTextFileUi.h"
#include "ui/DisableClose.h"
#include "ui/MaintenanceBar.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_chs_baseset, 37, "包廂設定");

namespace {

using RuleEditorParts::label;

// The boxes enabled by each billing mode; 分內不計費 (Txt(13)) always.
constexpr int kMinimumSpendBoxes[] = {4, 5, 6, 7, 8, 9};
constexpr int kTimedBoxes[] = {10, 11, 12, 14, 15, 16};

// Builds the headers from the table's own columns, so the list follows the column order of
// tariffTable(). The leading 編號 is not a table column; a name such as 星期 gets 700, one that starts
// with 第 and ends with 分鐘 gets 2200.
QList<QPair<QString, int>> tariffHeaders()
{
    QList<QPair<QString, int>> headers{{QStringLiteral("編號"), 700}};
    for (const Column &c : BoothTariffs::tariffTable().columns()) {
        const bool wide = c.name.startsWith(QStringLiteral("第")) && c.name.endsWith(QStringLiteral("分鐘"));
        const bool narrow = c.name == QStringLiteral("序號") || c.name == QStringLiteral("星期")
            || c.name == QStringLiteral("提醒");
        headers << qMakePair(c.name, wide ? 2200 : narrow ? 700 : 1400);
    }
    return headers;
}

}  // namespace

Frm_chs_baseset::Frm_chs_baseset()
{
    setWindowTitle(QStringLiteral("包廂設定"));
    // CustomizeWindowHint with only the title hint leaves the title bar without its usual buttons;
    // the 離開 button leads out through Bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);

    // Taller than the free area of a 1024 x 768 screen: the window scrolls there.
    QWidget *content = scrollingContent();
    auto *outer = new QVBoxLayout(content);

    // The booth list and the booth's boxes.
    auto *top = new QHBoxLayout;
    outer->addLayout(top);
    auto *listSide = new QVBoxLayout;
    Label2 = label("包廂列表", content);
    LView = RuleEditorParts::makeRuleList(content);
    RuleEditorParts::setColumns(LView, {{QStringLiteral("編號"), 700},
                                        {QStringLiteral("序號"), 700},
                                        {QStringLiteral("號碼"), 700},
                                        {QStringLiteral("名稱"), 2200}});
    LView->setMinimumSize(330, 120);
    LView->setMaximumSize(360, 150);
    listSide->addWidget(Label2);
    listSide->addWidget(LView, 1);
    top->addLayout(listSide);

    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(content);
        Txt[i]->setMaximumWidth(80);
    }
    // Both serial boxes are filled by code from the picked row and can't be typed in. Txt(3) is
    // also the key that ListBoothTariffs() reads, so its start value of 0 counts as a serial
    // there.
    for (int i : {0, 3}) {
        Txt[size_t(i)]->setEnabled(false);
        Txt[size_t(i)]->setText(QStringLiteral("0"));
        Txt[size_t(i)]->setMaximumWidth(50);
    }
    // The length limits use the same constants that BoothTariffs declares for the booth fields, so
    // box and check don't drift apart.
    Txt[1]->setMaxLength(BoothTariffs::kNumberLength);
    Txt[1]->setMaximumWidth(50);
    Txt[2]->setMaxLength(BoothTariffs::kNameLength);
    Txt[2]->setMaximumWidth(260);
    Txt[2]->setMinimumWidth(200);
    const char *captions[] = {"Esc 離開", "儲存", "新增", "儲存", "刪除", "清欄位"};
    for (size_t i = 0; i < CaBut.size(); ++i) {
        CaBut[i] = new GlossButton(QString::fromUtf8(captions[i]), content);
        CaBut[i]->setMinimumSize(90, 32);
    }
    auto *boothBoxes = new QGridLayout;
    boothBoxes->addWidget(label("序號", content), 0, 0);
    boothBoxes->addWidget(Txt[0], 0, 1, Qt::AlignLeft);
    boothBoxes->addWidget(label("號碼", content), 1, 0);
    boothBoxes->addWidget(Txt[1], 1, 1, Qt::AlignLeft);
    boothBoxes->addWidget(label("(號碼請編設 3 碼,例:001 或 101 ..等)", content), 2, 1);
    boothBoxes->addWidget(label("名稱", content), 3, 0);
    boothBoxes->addWidget(Txt[2], 3, 1, Qt::AlignLeft);
    auto *boothButtons = new QHBoxLayout;
    boothButtons->addWidget(CaBut[1]);
    boothButtons->addStretch();
    boothButtons->addWidget(CaBut[0]);
    boothBoxes->addLayout(boothButtons, 4, 0, 1, 2);
    boothBoxes->setRowStretch(5, 1);
    top->addSpacing(12);
    top->addLayout(boothBoxes);
    top->addStretch(1);

    // The tariff panel.
    GradPanel1 = new GradPanel(QStringLiteral("包廂計費設定"), content);
    outer->addWidget(GradPanel1, 1);
    auto *panel = new QVBoxLayout(GradPanel1);
    panel->setContentsMargins(10, GradPanel1->HeaderHeight() + 6, 10, 8);
    LView1 = RuleEditorParts::makeRuleList(GradPanel1);
    RuleEditorParts::setColumns(LView1, tariffHeaders());
    LView1->setMinimumHeight(110);
    panel->addWidget(LView1, 1);

    // Txt(3) and up were created on the content widget together with the booth's own boxes; they
    // belong to the tariff panel and move there before being laid out.
    for (size_t i = 3; i < Txt.size(); ++i)
        Txt[i]->setParent(GradPanel1);
    Txt[13]->setStyleSheet(QStringLiteral("color: #ff0000"));
    Cmba = new QComboBox(GradPanel1);
    Cmba->addItems(BoothTariffs::weekdays());
    Cmba->setCurrentIndex(0);
    auto *modes = new QButtonGroup(this);
    Opta[0] = new QRadioButton(QStringLiteral("最低消費"), GradPanel1);
    Opta[1] = new QRadioButton(QStringLiteral("計費"), GradPanel1);
    // The button ids equal the indexes in Opta, and Opta_Click() receives them as its index: 0
    // minimum spend, 1 timed.
    for (int i = 0; i < 2; ++i)
        modes->addButton(Opta[size_t(i)], i);
    Opta[0]->setChecked(true);
    connect(modes, &QButtonGroup::idClicked, this, &Frm_chs_baseset::Opta_Click);

    auto *boxes = new QGridLayout;
    boxes->addWidget(label("序號", GradPanel1), 0, 0);
    boxes->addWidget(Txt[3], 0, 1);
    boxes->addWidget(label("星期", GradPanel1), 0, 2);
    boxes->addWidget(Cmba, 0, 3);
    boxes->addWidget(label("計費方式", GradPanel1), 0, 4);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(Opta[0]);
    modeRow->addWidget(Opta[1]);
    modeRow->addStretch();
    boxes->addLayout(modeRow, 0, 5, 1, 3);
    // The thirteen value boxes, four to a row, each after its label.
    const char *valueLabels[] = {"最低消費時", "最低消費元", "第1層每超過分鐘", "第1層加收", "第2層每超過分鐘",
                                 "第2層加收", "計時分鐘", "計時元", "會員折扣(折扣百分比%)", "分鐘內不計費",
                                 "每包小時", "小時元", "前N分提醒"};
    // Each label and its box take two grid columns. For i = 9 the row is 1 + 9 / 4 = 3 and the
    // column (9 % 4) * 2 = 2, so the red label stands there and Txt(13) in column 3. The order of
    // valueLabels must match valueColumns().
    for (int i = 0; i < 13; ++i) {
        const int r = 1 + i / 4, c = (i % 4) * 2;
        QLabel *l = label(valueLabels[i], GradPanel1);
        if (i == 9)
            l->setStyleSheet(QStringLiteral("color: #ff0000"));
        boxes->addWidget(l, r, c, Qt::AlignRight);
        boxes->addWidget(Txt[size_t(4 + i)], r, c + 1);
    }
    boxes->setColumnStretch(8, 1);
    panel->addLayout(boxes);

    CbBut[0] = new GlossButton(QStringLiteral("匯出"), GradPanel1);
    CbBut[1] = new GlossButton(QStringLiteral("匯入"), GradPanel1);
    auto *buttons = new QHBoxLayout;
    // These four were created on the content widget in the common button loop; 離開 and the booth's
    // 儲存 stay up there.
    for (int i : {2, 3, 4, 5}) {
        CaBut[size_t(i)]->setParent(GradPanel1);
        buttons->addWidget(CaBut[size_t(i)]);
    }
    buttons->addSpacing(20);
    for (GlossButton *b : CbBut) {
        b->setMinimumSize(90, 32);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    panel->addLayout(buttons);
    // The panel keeps a minimum of its own (its header): hold it to what its controls need.
    GradPanel1->setMinimumHeight(panel->totalMinimumSize().height());

    MaintenanceBar::Handlers h{[this] { AddTariff(); }, [this] { SaveTariff(); }, [this] { DeleteTariff(); }, {}, {}, {}};
    h.editState = false;
    h.modifyNeedsPick = false;  // the boxes are checked before the pick
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    // Add, change, delete and leave go through Bar. Buttons 1 and 5 are not handed to it and are
    // connected directly below.
    Bar->setButtons({CaBut[2], CaBut[3], CaBut[4], CaBut[0], nullptr, nullptr});
    connect(CaBut[1], &GlossButton::Click, this, [this] { CaBut_Click(1); });
    connect(CaBut[5], &GlossButton::Click, this, [this] { CaBut_Click(5); });
    for (int i = 0; i < 2; ++i)
        connect(CbBut[size_t(i)], &GlossButton::Click, this, [this, i] { CbBut_Click(i); });

    connect(LView, &QTreeWidget::itemClicked, this, &Frm_chs_baseset::LView_ItemClick);
    connect(LView1, &QTreeWidget::itemClicked, this, &Frm_chs_baseset::LView1_ItemClick);
    // An arrow key picks the line it moved to, as a click does.
    connect(LView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The item is null when the list loses its current line. Comparing row ids skips a line
        // that is already the picked booth, which saves a second read.
        if (item && RuleEditorParts::rowId(item) != BoothRowId)
            LView_ItemClick(item);
    });
    connect(LView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The same guard as for the booths, except that the tariff pick is kept in Bar and not in
        // a field of this window.
        if (item && RuleEditorParts::rowId(item) != Bar->pickedRowId())
            LView1_ItemClick(item);
    });

    publicMod::setTabOrder({LView, Txt[1], Txt[2], CaBut[1], CaBut[0], LView1, Cmba, Opta[0], Opta[1], Txt[4], Txt[5],
                            Txt[6], Txt[7], Txt[8], Txt[9], Txt[10], Txt[11], Txt[12], Txt[13], Txt[14], Txt[15],
                            Txt[16], CaBut[2], CaBut[3], CaBut[4], CaBut[5], CbBut[0], CbBut[1]});

    // Opening: the boxes as the window first shows them (提醒 0 until 清欄位),
    // minimum spend with its boxes enabled, the booths listed, no tariff yet.
    const std::array<QString, 13> &cleared = BoothTariffs::clearedValues();
    // Value i belongs to box 4 + i: the first goes to Txt(4), the thirteenth to Txt(16). The same
    // offset is used wherever a TariffForm is read or shown.
    for (size_t i = 0; i < cleared.size(); ++i)
        Txt[4 + i]->setText(cleared[i]);
    Txt[16]->setText(QStringLiteral("0"));
    // Checking a radio button from code doesn't emit idClicked, so the enabled boxes have to be
    // set by this direct call.
    Opta_Click(0);
    ListBooths();

    resizeWithinScreen(QSize(960, 640));
    publicMod::CenterForm(this, 0, -500);
}

void Frm_chs_baseset::CaBut_Click(int index)
{
    switch (index) {
    case 0: Bar->click(MaintenanceBar::Leave); break;
    case 1: SaveBooth(); break;
    case 2: Bar->click(MaintenanceBar::Add); break;
    case 3: Bar->click(MaintenanceBar::Modify); break;
    case 4: Bar->click(MaintenanceBar::Delete); break;
    case 5: ResetTariffFields(); break;
    default: break;
    }
}

void Frm_chs_baseset::CbBut_Click(int index)
{
    if (index == 0) {
        SettingsTextFile::runExport(BoothTariffs::file(), this);
    } else if (index == 1) {
        // The callback lists the booths afresh, which drops the booth pick, while Txt(3) keeps its
        // serial; the tariff list therefore stays on the booth shown before.
        SettingsTextFile::runImport(BoothTariffs::file(), this, [this] {
            ListBooths();
            ListBoothTariffs();
        });
    }
}

// A read of the window's lists and picks, off the screen's thread in the
// counting box: over this window once it shows, over the window it is opened
// from while it is being built (its keys and clicks wait meanwhile).
void Frm_chs_baseset::offScreen(const std::function<void()> &read)
{
    PostingWait::readHeld(this, QStringLiteral("包廂設定讀取"), read);
}

void Frm_chs_baseset::ListBooths()
{
    // Signals stay blocked until the method returns, so neither clearing nor filling the list can
    // pick a booth through currentItemChanged.
    const QSignalBlocker quiet(LView);
    LView->clear();
    // Reset before the read: if it fails, the list is empty and no booth counts as picked, so
    // SaveBooth() can't write to an old row.
    BoothRowId = -1;
    // Copied before the read, which runs off the screen's thread.
    const int boothCount = ServerSettings.BoothCount;
    Recordset rs;
    offScreen([&] { rs = BoothTariffs::boothList(boothCount); });
    if (!rs.ok()) {
        Msg::show(QStringLiteral("包廂資料無法讀取:") + rs.error(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Supplies three cells for a list of four columns; the leading 編號 is not among them.
    RuleEditorParts::fill(LView, rs, [](const Recordset &r) {
        return QStringList{r.text(QStringLiteral("序號")), r.text(QStringLiteral("號碼")), r.text(QStringLiteral("名稱"))};
    });
}

void Frm_chs_baseset::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Making the line current would emit currentItemChanged and enter this method a second time;
    // the blocker prevents that.
    if (LView->currentItem() != item) {
        const QSignalBlocker quiet(LView);
        LView->setCurrentItem(item);
    }
    const qint64 rowId = RuleEditorParts::rowId(item);
    BoothTariffs::Booth booth;
    offScreen([&] { booth = BoothTariffs::booth(rowId); });
    // The row was deleted after the list was read. ListBooths() clears the list and with it the
    // item, so nothing may use item after this call.
    if (booth.rowId < 0) {
        Msg::show(RuleTables::goneMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        ListBooths();
        return;
    }
    BoothRowId = booth.rowId;
    Txt[0]->setText(QString::number(booth.serial));
    // Must be set before ListBoothTariffs(), which takes the booth's serial from this box.
    Txt[3]->setText(QString::number(booth.serial));
    Txt[1]->setText(booth.number);
    Txt[2]->setText(booth.name);
    ListBoothTariffs();
}

void Frm_chs_baseset::ListBoothTariffs()
{
    const QSignalBlocker quiet(LView1);
    LView1->clear();
    // The pick goes before the read, so a failed read can't leave Bar pointing at a row that is no
    // longer listed.
    Bar->dropPick();
    const qint64 serial = Txt[3]->text().trimmed().toLongLong();
    Recordset rs;
    offScreen([&] { rs = BoothTariffs::tariffs(serial); });
    if (!rs.ok()) {
        Msg::show(QStringLiteral("包廂計費設定無法讀取:") + rs.error(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    RuleEditorParts::fill(LView1, rs, BoothTariffs::tariffCells);
}

void Frm_chs_baseset::LView1_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (LView1->currentItem() != item) {
        const QSignalBlocker quiet(LView1);
        LView1->setCurrentItem(item);
    }
    // Bar gets the pick first and the row is then read by that id. If it's gone,
    // ListBoothTariffs() drops the pick again.
    Bar->pick(RuleEditorParts::position(item), RuleEditorParts::rowId(item));
    const qint64 rowId = Bar->pickedRowId();
    Recordset rs;
    offScreen([&] { rs = RuleTables::byRowId(BoothTariffs::tariffTable(), rowId); });
    if (rs.isEOF()) {
        Msg::show(RuleTables::goneMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        ListBoothTariffs();
        return;
    }
    // The boxes are filled from the row as stored now, not from the list's cells, which may be
    // older.
    const BoothTariffs::TariffForm form = BoothTariffs::formOf(rs);
    Txt[3]->setText(form.serial);
    RuleEditorParts::showEntry(Cmba, form.weekday);
    Opta[form.timed ? 1 : 0]->setChecked(true);
    // setChecked() emits no idClicked, so the enabled boxes are switched here. A timed row enables
    // 10, 11, 12, 14, 15 and 16.
    Opta_Click(form.timed ? 1 : 0);
    // Disabled boxes are filled too, so the values of the other billing mode stay visible and are
    // written back unchanged by a save.
    for (size_t i = 0; i < form.values.size(); ++i)
        Txt[4 + i]->setText(form.values[i]);
}

void Frm_chs_baseset::Opta_Click(int index)
{
    // Disables the boxes of both modes first, then enables those of the chosen one. Txt(13) is in
    // neither list and is left alone.
    for (int i = 4; i <= 16; ++i)
        if (i != 13)
            Txt[size_t(i)]->setEnabled(false);
    // Both arrays hold six numbers and so share one type. With different lengths the conditional
    // would yield a pointer, and the loop below would not compile.
    const auto &enabled = index == 1 ? kTimedBoxes : kMinimumSpendBoxes;
    for (int i : enabled)
        Txt[size_t(i)]->setEnabled(true);
}

// Takes the text as typed, without checks, from enabled and disabled boxes alike; saveTariff()
// does the checking.
BoothTariffs::TariffForm Frm_chs_baseset::tariffForm() const
{
    BoothTariffs::TariffForm form;
    form.serial = Txt[3]->text();
    form.weekday = Cmba->currentText();
    form.timed = !Opta[0]->isChecked();
    for (size_t i = 0; i < form.values.size(); ++i)
        form.values[i] = Txt[4 + i]->text();
    return form;
}

// The text is checked before the pick, so a bad number is reported even when no booth is chosen.
void Frm_chs_baseset::SaveBooth()
{
    const QString refusal = BoothTariffs::boothRefusal(Txt[1]->text(), Txt[2]->text());
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
        // The box to correct is found from the start of the message: one that begins with 號碼 leads
        // to Txt(1), others to Txt(2). Rewording boothRefusal() can send the focus to the wrong
        // box.
        Txt[refusal.startsWith(QStringLiteral("號碼")) ? 1 : 2]->setFocus();
        return;
    }
    if (BoothRowId < 0) {
        Msg::show(QStringLiteral("請先指定(選取)要修改的資料項!!"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    PostingResult r;
    const qint64 rowId = BoothRowId;
    const QString number = Txt[1]->text(), name = Txt[2]->text();
    PostingWait::runHeld(this, QStringLiteral("包廂存檔"), [&] { r = BoothTariffs::saveBooth(rowId, number, name); });
    if (!r) {
        Msg::show((r.refused() ? QString() : QStringLiteral("儲存失敗:")) + r.message, Msg::NoIcon, {}, Msg::Ok, this);
        // A failed write keeps the list and the pick for another try; a refused one goes on and
        // lists the booths as they stand.
        if (!r.refused())
            return;
    }
    // This drops BoothRowId, so a further save needs a new pick although the boxes still show the
    // booth.
    ListBooths();
    // The counter's booth board shows the new name at once (its tile kept
    // the old one until 更新資訊).
    if (auto *counter = qobject_cast<Frm_user_bk *>(WindowRegistry::find(QStringLiteral("Frm_user_bk"))))
        counter->Cmdchs_Click(0);
}

// Shared by adding and changing. A new row goes out with id -1; a change sends Bar's pick, and
// saveTariff() answers for a missing pick after checking the values.
void Frm_chs_baseset::storeTariff(bool change)
{
    qint64 saved = -1;
    PostingResult r;
    const qint64 rowId = change ? Bar->pickedRowId() : -1;
    const BoothTariffs::TariffForm form = tariffForm();
    PostingWait::runHeld(this, QStringLiteral("計費設定存檔"),
                         [&] { r = BoothTariffs::saveTariff(change, rowId, form, &saved); });
    if (!r) {
        // The boxes keep what was typed, for the correction.
        Msg::show((r.refused() ? QString() : QStringLiteral("儲存失敗:")) + r.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Serial, weekday and billing mode survive the reset, so the next weekday of the same booth
    // can be entered straight away, and the list below is read for the same serial.
    ResetTariffFields();
    ListBoothTariffs();
}

void Frm_chs_baseset::AddTariff()
{
    storeTariff(false);
}

void Frm_chs_baseset::SaveTariff()
{
    storeTariff(true);
}

void Frm_chs_baseset::DeleteTariff()
{
    PostingResult r;
    const qint64 rowId = Bar->pickedRowId();
    PostingWait::runHeld(this, QStringLiteral("計費設定刪除"), [&] { r = BoothTariffs::deleteTariff(rowId); });
    if (!r)
        Msg::show((r.refused() ? QString() : QStringLiteral("刪除失敗:")) + r.message, Msg::NoIcon, {}, Msg::Ok, this);
    // Runs after a refusal or failure as well, so the list shows what is stored; the pick is
    // dropped either way.
    ListBoothTariffs();
    ResetTariffFields();
}

// Touches only the thirteen value boxes. The tariff pick in Bar stays, so after 清欄位 a change still
// goes to the picked row.
void Frm_chs_baseset::ResetTariffFields()
{
    const std::array<QString, 13> &cleared = BoothTariffs::clearedValues();
    for (size_t i = 0; i < cleared.size(); ++i)
        Txt[4 + i]->setText(cleared[i]);
}
