/*
 * Maintains the supplier records with a list, thirteen text boxes and a maintenance bar whose
 * buttons call back into saving and deleting. A clicked row hands its row id to the bar, and
 * saving a change or deleting takes the id from there, not from the list's selection. Reloading
 * the list drops that pick, so a save has to find its supplier again afterwards. Captions, boxes
 * and the supplier's fields share one index, 0 to 12, and must keep the same order.
 */
#include "stock/Frm_sabkmy.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "stock/Suppliers.h"
#include "ui/DisableClose.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_sabkmy, 14, "商家建立");

namespace {
// The row id rides along in column 0, because the number shown there is just the place in the list
// and can change with a reload.
constexpr int kSupplierRowIdRole = Qt::UserRole;

void showSupplierNotSaved(const PostingResult &r, QWidget *parent)
{
    // A refusal's message is shown as it stands; the text of any other failure gets a lead-in
    // saying that the supplier was not saved.
    Msg::show(r.refused() ? r.message : QStringLiteral("商家資料未能儲存:") + r.message, Msg::NoIcon, {}, Msg::Ok, parent);
}
}  // namespace

Frm_sabkmy::Frm_sabkmy()
{
    setWindowTitle(QStringLiteral("商家資料建立"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QHBoxLayout(this);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setColumnCount(3);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("商家代碼"), QStringLiteral("商家名稱")});
    const int widths[] = {700, 1500, 2500};
    for (int i = 0; i < 3; ++i)
        LView->header()->resizeSection(i, twipsToPixels(widths[i], this));
    LView->setMinimumWidth(twipsToPixels(4900, this));
    outer->addWidget(LView, 2);

    auto *right = new QVBoxLayout;
    outer->addLayout(right, 3);
    auto *form = new QGridLayout;
    right->addLayout(form);
    const char *captions[] = {"商家代碼", "商家名稱", "統一編號", "負責人", "電話", "傳真", "手機",
                              "地址",     "備註一",   "備註二",   "備註三", "備註四", "備註五"};
    for (int i = 0; i < 13; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
        Txt[size_t(i)] = new QLineEdit(this);
        form->addWidget(Label1[size_t(i)], i, 0);
        form->addWidget(Txt[size_t(i)], i, 1);
    }
    Txt[0]->setMaximumWidth(twipsToPixels(2000, this));
    publicMod::MakeUpperCaseBox(Txt[0]);  // letters upper-cased, the input method left on
    Cmdshared = new QPushButton(QStringLiteral("選取"), this);
    Cmdtools = new QPushButton(QStringLiteral("加入"), this);
    auto *remarkButtons = new QHBoxLayout;
    remarkButtons->addWidget(Cmdshared);
    remarkButtons->addWidget(Cmdtools);
    form->addLayout(remarkButtons, 8, 2);
    form->setColumnStretch(1, 1);

    CMDBut = MaintenanceBar::makeButtons(this);
    right->addLayout(MaintenanceBar::buttonRow(CMDBut));
    right->addStretch();
    // Adding and changing share SaveSupplier, told apart by the flag.
    MaintenanceBar::Handlers h{[this] { SaveSupplier(true); }, [this] { SaveSupplier(false); },
                               [this] { DeleteSupplier(); }, {}, {}, {}};
    // 新增 starts from empty boxes: the supplier picked before is no part of
    // the new one (its code and name would run on into what is typed).
    h.after = [this](MaintenanceBar::Button b) {
        if (b == MaintenanceBar::Add) {
            ClearFields();
            LView->clearSelection();
            Txt[0]->setFocus();
        }
        // The list is locked while the bar is editing, so a click on another supplier cannot
        // overwrite half-typed boxes. Bar is read when the handler runs, which is why the handler
        // can be written before Bar is made.
        LView->setEnabled(!Bar->editing());
    };
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    Bar->setButtons(CMDBut);

    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // Both buttons serve the first remark, Txt[8], beside which they stand. The 7 given to the
    // picker is the code that receivePickedWord checks when the chosen text comes back.
    connect(Cmdshared, &QPushButton::clicked, this, [this] { WordLists::openPicker(this, 7); });
    connect(Cmdtools, &QPushButton::clicked, this,
            [this] { WordLists::addFieldText(QStringLiteral("備註"), QStringLiteral("備註："), Txt[8]->text(), this); });
    publicMod::setTabOrder({Txt[0], Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], Txt[9], Txt[10],
                            Txt[11], Txt[12]});

    resize(twipsToPixels(11500, this), twipsToPixels(6600, this));
    publicMod::CenterForm(this, 0, -1000);
    // Needs Bar to exist, because ListSuppliers() drops the pick held there.
    ListSuppliers();
    ClearFields();
}

// Gives the texts exactly as typed, in box order; nothing is trimmed or checked on the way to
// Suppliers::save.
std::array<QString, 13> Frm_sabkmy::fields() const
{
    std::array<QString, 13> f;
    for (size_t i = 0; i < 13; ++i)
        f[i] = Txt[i]->text();
    return f;
}

void Frm_sabkmy::ListSuppliers()
{
    LView->clear();
    // The pick goes together with the rows, before the read, so that after a failed read the list
    // is empty and no supplier stays picked.
    Bar->dropPick();
    QString error;
    const auto all = Suppliers::list(&error);
    if (!all) {
        Msg::show(QStringLiteral("商家資料無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    int n = 0;
    for (const Suppliers::Supplier &s : *all) {
        auto *item = new QTreeWidgetItem(LView, {QString::number(++n), s.code(), s.name()});
        item->setData(0, kSupplierRowIdRole, s.rowId);
    }
}

void Frm_sabkmy::ClearFields()
{
    for (QLineEdit *t : Txt)
        t->clear();
}

void Frm_sabkmy::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const qint64 rowId = item->data(0, kSupplierRowIdRole).toLongLong();
    Bar->pick(item->text(0).toInt(), rowId);
    QString error;
    const auto s = Suppliers::byRowId(rowId, &error);
    // An empty error means that the read worked but found no such record, for example when another
    // station deleted the supplier after this list was read.
    if (!s) {
        Msg::show(error.isEmpty() ? QStringLiteral("系統未找到〔書商代碼：") + item->text(1) + QStringLiteral("〕詳細資料.")
                                  : QStringLiteral("商家資料無法讀取:") + error,
                  Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    for (size_t i = 0; i < 13; ++i)
        Txt[i]->setText(s->fields[i]);
}

void Frm_sabkmy::SaveSupplier(bool adding)
{
    qint64 savedRowId = -1;
    // -1 asks for a new record, while a change passes the picked id. savedRowId receives the id by
    // which the row is found again below.
    const PostingResult r = Suppliers::save(adding ? -1 : Bar->pickedRowId(), fields(), &savedRowId);
    if (!r.done()) {
        showSupplierNotSaved(r, this);
        // When the supplier no longer exists, the list is read again and the boxes are emptied.
        // After any other failure the boxes keep what was typed, so the operator can correct it
        // and save again.
        if (r.reason == Suppliers::Gone) {
            ListSuppliers();
            ClearFields();
        }
        return;
    }
    // Browse again with the saved supplier picked and shown, so a second
    // 儲存 cannot add it twice.
    ListSuppliers();
    // The reload has made new items and dropped the pick, so the saved supplier is looked for by
    // its row id; its place may have changed.
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->data(0, kSupplierRowIdRole).toLongLong() != savedRowId)
            continue;
        LView->setCurrentItem(item);
        // i counts from 0 and the list's numbers from 1: the third row, i = 2, is picked as number
        // 3, just as a click on it would do.
        Bar->saved(i + 1, savedRowId);
        // Called directly because setCurrentItem does not send itemClicked. It fills the boxes
        // from the stored record, not from what was typed.
        LView_ItemClick(item);
        break;
    }
    LView->setEnabled(!Bar->editing());
}

void Frm_sabkmy::DeleteSupplier()
{
    const PostingResult r = Suppliers::remove(Bar->pickedRowId());
    if (!r.done())
        showSupplierNotSaved(r, this);
    // Runs after a failure too, so a supplier that is already gone leaves the list, and the boxes
    // do not go on showing a record that is no longer picked.
    ListSuppliers();
    ClearFields();
}

void Frm_sabkmy::receivePickedWord(int code, const QString &text)
{
    // Other codes are ignored. The chosen text replaces what the first remark held and is not
    // added to it; it is stored when the supplier is saved.
    if (code == 7)
        Txt[8]->setText(text);
}
