#include "sales/Frm_shop_set.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "db/RowIdTable.h"
#include "sales/SalesListsUi.h"
#include "ui/PostingWait.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_shop_set, 8, "商品設定");

namespace {
QString shownNumber(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QString();
}

const QString kCatalogueReading = QStringLiteral("商品資料讀取");
const QString kCatalogueSaving = QStringLiteral("商品資料存檔");
const QString kCatalogueDeleting = QStringLiteral("商品資料刪除");

QGridLayout *settingsPanelGrid(GradPanel *panel)
{
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(10, panel->HeaderVisible() ? panel->HeaderHeight() + 8 : 10, 10, 10);
    return grid;
}
}  // namespace

Frm_shop_set::Frm_shop_set() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("商品項目設定"));
    auto *outer = new QHBoxLayout(this);

    GradPanel1 = new GradPanel(QStringLiteral("商品類別"), this);
    auto *left = settingsPanelGrid(GradPanel1);
    left->addWidget(new QLabel(QStringLiteral("商品類別"), GradPanel1), 0, 0);
    Txt[0] = new QLineEdit(GradPanel1);
    left->addWidget(Txt[0], 0, 1);
    LView1 = SalesListsUi::makeList(GradPanel1, {{QStringLiteral("編號"), 700}, {QStringLiteral("類別"), 3000}});
    left->addWidget(LView1, 1, 0, 1, 2);
    CMDBut = MaintenanceBar::makeButtons(GradPanel1);
    auto *leftButtons = new QHBoxLayout;
    for (size_t i : {4, 5, 0, 1, 2}) {
        CMDBut[i]->setMinimumSize(70, 32);
        leftButtons->addWidget(CMDBut[i]);
    }
    left->addLayout(leftButtons, 2, 0, 1, 2);

    GradPanel2 = new GradPanel(QStringLiteral("商品類別"), this);
    auto *right = settingsPanelGrid(GradPanel2);
    const char *labels[] = {"商品類別", "項目", "單價", "庫存量"};
    for (int i = 1; i <= 4; ++i) {
        right->addWidget(new QLabel(QString::fromUtf8(labels[i - 1]), GradPanel2), i - 1, 0);
        Txt[size_t(i)] = new QLineEdit(GradPanel2);
        right->addWidget(Txt[size_t(i)], i - 1, 1);
    }
    Txt[1]->setReadOnly(true);
    Txt[1]->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 192); color: blue; }"));
    Txt[1]->setFocusPolicy(Qt::NoFocus);
    LView = SalesListsUi::makeList(GradPanel2, {{QStringLiteral("編號"), 700},
                                  {QStringLiteral("商品項目"), 3000},
                                  {QStringLiteral("單價"), 900},
                                  {QStringLiteral("庫存"), 900}});
    right->addWidget(LView, 4, 0, 1, 2);
    const char *captions[] = {"新增", "修改", "刪除", "儲存", "取消"};
    auto *rightButtons = new QHBoxLayout;
    for (size_t i = 0; i < CMDButa.size(); ++i)
        CMDButa[i] = new GlossButton(QString::fromUtf8(captions[i]), GradPanel2);
    for (size_t i : {3, 4, 0, 1, 2}) {
        CMDButa[i]->setMinimumSize(70, 32);
        rightButtons->addWidget(CMDButa[i]);
    }
    rightButtons->addStretch();
    CMDBut[3]->setMinimumSize(100, 32);
    rightButtons->addWidget(CMDBut[3]);
    right->addLayout(rightButtons, 5, 0, 1, 2);

    outer->addWidget(GradPanel1, 2);
    outer->addWidget(GradPanel2, 3);

    MaintenanceBar::Handlers categoryHandlers;
    categoryHandlers.add = [this] { AddCategory(); };
    categoryHandlers.modify = [this] { ChangeCategory(); };
    categoryHandlers.remove = [this] { DeleteCategory(); };
    categoryHandlers.after = [this](MaintenanceBar::Button) { lockLists(); };
    CategoryBar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), categoryHandlers);
    // 離開 stays shown while either panel adds or modifies.
    for (MaintenanceBar::Button b : {MaintenanceBar::Add, MaintenanceBar::Modify, MaintenanceBar::Delete,
                                     MaintenanceBar::Save, MaintenanceBar::Cancel})
        CategoryBar->setButton(b, CMDBut[size_t(b)]);
    CategoryBar->setEditing(false);
    connect(CMDBut[3], &GlossButton::Click, this, [this] { CategoryBar->click(MaintenanceBar::Leave); });

    MaintenanceBar::Handlers itemHandlers;
    itemHandlers.add = [this] { AddItem(); };
    itemHandlers.modify = [this] { ChangeItem(); };
    itemHandlers.remove = [this] { DeleteItem(); };
    itemHandlers.after = [this](MaintenanceBar::Button) { lockLists(); };
    itemHandlers.escapeLeaves = false;
    ItemBar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), itemHandlers);
    ItemBar->setButton(MaintenanceBar::Add, CMDButa[0]);
    ItemBar->setButton(MaintenanceBar::Modify, CMDButa[1]);
    ItemBar->setButton(MaintenanceBar::Delete, CMDButa[2]);
    ItemBar->setButton(MaintenanceBar::Save, CMDButa[3]);
    ItemBar->setButton(MaintenanceBar::Cancel, CMDButa[4]);
    ItemBar->setEditing(false);

    connect(LView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LView1_ItemClick(LView1->indexOfTopLevelItem(item) + 1); });
    connect(LView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LView_ItemClick(LView->indexOfTopLevelItem(item) + 1); });
    publicMod::setTabOrder({Txt[0], LView1, Txt[2], Txt[3], Txt[4], LView});

    resizeWithinScreen(QSize(900, 560));
    publicMod::CenterForm(this, 0, -700);
    ListCategories();
    ClearCategoryField();
}

void Frm_shop_set::CMDBut_Click(int Index)
{
    if (Index >= 0 && Index < int(CMDBut.size()))
        CategoryBar->click(MaintenanceBar::Button(Index));
}

void Frm_shop_set::CMDButa_Click(int Index)
{
    static const MaintenanceBar::Button buttons[] = {MaintenanceBar::Add, MaintenanceBar::Modify,
                                                     MaintenanceBar::Delete, MaintenanceBar::Save,
                                                     MaintenanceBar::Cancel};
    if (Index >= 0 && Index < int(std::size(buttons)))
        ItemBar->click(buttons[Index]);
}

void Frm_shop_set::offScreen(const QString &what, const std::function<void()> &work)
{
    PostingWait::readHeld(this, what, work);
}

bool Frm_shop_set::shown(const PostingResult &r)
{
    if (r)
        return true;
    Msg::show(r.message, r.failed() ? Msg::Critical : Msg::NoIcon, QString(), Msg::Ok, this);
    return false;
}

void Frm_shop_set::ListCategories()
{
    CategoryBar->dropPick();
    LView1->clear();
    GoodsCatalogue::Categories found;
    offScreen(kCatalogueReading, [&] { found = GoodsCatalogue::categories(); });
    shown(found.result);
    for (int i = 0; i < found.rows.size(); ++i) {
        auto *row = new QTreeWidgetItem(LView1, {QString::number(i + 1), found.rows[i].name});
        row->setData(0, Qt::UserRole, found.rows[i].rowId);
    }
    LView->clear();
    ItemBar->dropPick();
}

void Frm_shop_set::ClearCategoryField()
{
    CategoryBar->dropPick();
    Txt[0]->clear();
}

void Frm_shop_set::LView1_ItemClick(int row)
{
    QTreeWidgetItem *item = LView1->topLevelItem(row - 1);
    if (!item || !LView1->isEnabled())
        return;
    CategoryBar->pick(row, item->data(0, Qt::UserRole).toLongLong());
    Txt[0]->setText(item->text(1));
    Txt[1]->setText(item->text(1));
    ListCategoryItems();
    ClearItemFields();
}

void Frm_shop_set::ListCategoryItems()
{
    ItemBar->dropPick();
    const QString category = Txt[1]->text();
    GoodsCatalogue::Items found;
    offScreen(kCatalogueReading, [&] { found = GoodsCatalogue::items(category); });
    shown(found.result);
    SalesListsUi::fillItems(LView, found.rows);
}

void Frm_shop_set::ClearItemFields()
{
    ItemBar->dropPick();
    for (size_t i : {2, 3, 4})
        Txt[i]->clear();
}

void Frm_shop_set::LView_ItemClick(int row)
{
    QTreeWidgetItem *listed = LView->topLevelItem(row - 1);
    if (!listed || !LView->isEnabled())
        return;
    const qint64 rowId = listed->data(0, Qt::UserRole).toLongLong();
    GoodsCatalogue::ItemRead read;
    offScreen(kCatalogueReading, [&] { read = GoodsCatalogue::item(rowId); });
    if (!shown(read.result))
        return;
    if (!read.item) {
        Msg::show(RuleTables::goneMessage(), Msg::NoIcon, QString(), Msg::Ok, this);
        ListCategoryItems();
        return;
    }
    ItemBar->pick(row, rowId);
    ShownItem = *read.item;
    Txt[2]->setText(read.item->name);
    Txt[3]->setText(shownNumber(read.item->price));
    Txt[4]->setText(shownNumber(read.item->stock));
}

void Frm_shop_set::lockLists()
{
    LView1->setEnabled(!CategoryBar->editing() && !ItemBar->editing());
    LView->setEnabled(!ItemBar->editing());
}

void Frm_shop_set::AddCategory()
{
    const QString name = Txt[0]->text();
    PostingResult r;
    offScreen(kCatalogueSaving, [&] { r = GoodsCatalogue::addCategory(name); });
    if (!shown(r))
        return;
    ListCategories();
    ClearCategoryField();
}

void Frm_shop_set::ChangeCategory()
{
    const qint64 rowId = CategoryBar->pickedRowId();
    const QString name = Txt[0]->text();
    PostingResult r;
    offScreen(kCatalogueSaving, [&] { r = GoodsCatalogue::renameCategory(rowId, name); });
    shown(r);
    if (r || r.message == RuleTables::goneMessage()) {
        ListCategories();
        ClearCategoryField();
    }
}

void Frm_shop_set::DeleteCategory()
{
    const qint64 rowId = CategoryBar->pickedRowId();
    PostingResult r;
    offScreen(kCatalogueDeleting, [&] { r = GoodsCatalogue::removeCategory(rowId); });
    shown(r);
    ListCategories();
    ClearCategoryField();
}

GoodsCatalogue::ItemForm Frm_shop_set::itemForm() const
{
    return {Txt[1]->text(), Txt[2]->text(), Txt[3]->text(), Txt[4]->text()};
}

void Frm_shop_set::AddItem()
{
    const GoodsCatalogue::ItemForm form = itemForm();
    PostingResult r;
    offScreen(kCatalogueSaving, [&] { r = GoodsCatalogue::addItem(form); });
    if (!shown(r))
        return;
    ListCategoryItems();
    ClearItemFields();
}

void Frm_shop_set::ChangeItem()
{
    const qint64 rowId = ItemBar->pickedRowId();
    const GoodsCatalogue::ItemForm form = itemForm();
    const GoodsCatalogue::Item before = ShownItem;
    // The change, and the stock read afresh when another station changed it
    // meanwhile, in one run.
    PostingResult r;
    GoodsCatalogue::ItemRead read;
    offScreen(kCatalogueSaving, [&] {
        r = GoodsCatalogue::changeItem(rowId, form, before);
        if (r.reason == GoodsCatalogue::StockChanged)
            read = GoodsCatalogue::item(rowId);
    });
    shown(r);
    if (r.reason == GoodsCatalogue::StockChanged)
        if (read.item) {
            // The stock shown afresh; the other boxes keep what was typed.
            ShownItem = *read.item;
            Txt[4]->setText(shownNumber(read.item->stock));
        }
    if (r || r.message == RuleTables::goneMessage()) {
        ListCategoryItems();
        ClearItemFields();
    }
}

void Frm_shop_set::DeleteItem()
{
    const qint64 rowId = ItemBar->pickedRowId();
    PostingResult r;
    offScreen(kCatalogueDeleting, [&] { r = GoodsCatalogue::removeItem(rowId); });
    shown(r);
    ListCategoryItems();
    ClearItemFields();
}
