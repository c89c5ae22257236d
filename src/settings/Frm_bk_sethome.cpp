#include "settings/Frm_bk_sethome.h"

#include "controls/GlossButton.h"
#include "ui/DisableClose.h"
#include "ui/MaintenanceBar.h"
#include "ui/NumberBoxes.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "settings/DueDayRules.h"
#include "settings/RuleBulkChange.h"
#include "settings/RuleEditorParts.h"
#include "settings/SettingsTextFileUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_sethome);

namespace {

const char *const kClasses[] = {"零租", "點數", "包月", "內閱"};
// Txt[i] holds column kBoxColumns[i].
const char *const kBoxColumns[7] = {"會員類別", "書數N1", "書數N2", "限天", "書箱", "停租", "次數"};

QLabel *label(const char *text, QWidget *parent) { return new QLabel(QString::fromUtf8(text), parent); }

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return h;
}

}  // namespace

QString Frm_bk_sethome::explanation()
{
    QStringList lines{QStringLiteral("累加設定說明:"),
                      QStringLiteral("一般設定是依各書籍類別分別計算借書本數,例如點數會員的小說設定如下:"),
                      QStringLiteral("//會員類別,書籍類別,書數N1,書數N2,限N天還書,限還至書箱可延N天,若是點數則續租,點數自動續租次數,超過N天未還停租")};
    const int bands[][3] = {{1, 1, 2}, {2, 2, 4}, {3, 3, 6}, {4, 4, 8}, {5, 5, 10}, {6, 6, 12}, {7, 7, 14}, {8, 30, 15}};
    for (const char *category : {"言情小說", "武俠小說", "奇幻小說", "推理小說"})
        for (const auto &b : bands)
            lines << QStringLiteral("點數,%1,%2,%3,%4,0,0,0,30")
                         .arg(QString::fromUtf8(category))
                         .arg(b[0])
                         .arg(b[1])
                         .arg(b[2]);
    lines << QString()
          << QStringLiteral("讀法:點數,言情小說,8,30,15,0,0,0,30 表示點數會員借言情小說8本至30本時,限15天歸還.")
          << QString()
          << QStringLiteral("例:會員借言情小說舊書2本(限4天還)及武俠小說舊書6本(限12天還),各類別依各自天數歸還.")
          << QStringLiteral("若將以上四個類別的8至30本設定刪除,改設一筆:")
          << QStringLiteral("點數,累加,8,30,15,0,0,0,30")
          << QStringLiteral("則不分類別合計外租本數,借滿8本時,全部8本均限15天歸還.")
          << QString()
          << QStringLiteral("優先順序:[全部]>[累加]>[書類]");
    return lines.join(QLatin1Char('\n'));
}

Frm_bk_sethome::Frm_bk_sethome()
{
    setWindowTitle(QStringLiteral("天數設定"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);

    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(220);
    outer->addWidget(LView, 1);

    auto *middle = new QHBoxLayout;
    outer->addLayout(middle);
    auto *edit = new QWidget(this);
    auto *form = new QVBoxLayout(edit);
    form->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(edit, 3);

    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(edit);
        Txt[i]->setMaximumWidth(i == 0 ? 90 : 60);
    }
    Txt[0]->setReadOnly(true);
    Txt[0]->setStyleSheet(QStringLiteral("background: #FFFFC0"));

    auto *classes = new QButtonGroup(this);
    const char *options[] = {"零租", "點數", "包月", "內閱(非會員)"};
    for (int i = 0; i < 4; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(options[i]), edit);
        classes->addButton(Opta[size_t(i)], i);
    }
    connect(classes, &QButtonGroup::idClicked, this, &Frm_bk_sethome::Opta_Click);
    Chkb = new QCheckBox(QStringLiteral("是否次新書"), edit);
    form->addLayout(row({label("會員類別", edit), Txt[0], Opta[0], Opta[1], Opta[2], Opta[3], Chkb}));

    Cmbb = new QComboBox(edit);
    Cmbb->setEditable(true);
    Cmbb->setMinimumWidth(120);
    Cmbb->setStyleSheet(QStringLiteral("QComboBox { background: #FFFFC0 }"));
    form->addLayout(row({label("書籍類別", edit), Cmbb, label("(當設〔全部〕其它類別均無效)[全部]>[累加]>[書類]", edit)}));
    form->addLayout(row({label("條件(A)當借書籍", edit), Txt[1], label("本至", edit), Txt[2], label("本時,限", edit),
                         Txt[3], label("天歸還", edit), label("〔 0 = 當日歸還或不可多延〕", edit)}));
    form->addLayout(row({label("當〔還書箱〕歸還時,根據條件(A)限N天歸還;可多延", edit), Txt[4],
                         label("天,否則為逾期", edit)}));
    form->addLayout(row({label("當逾期超過", edit), Txt[5], label("天,轉停租狀態 (當設定 0 = 不執行停租)", edit)}));
    Chka = new QCheckBox(QStringLiteral("逾期時,自動轉續租 〔本項條件,只限　點數會員　成立〕→ 續租次數"), edit);
    form->addLayout(row({Chka, Txt[6]}));

    CMDBut = MaintenanceBar::makeButtons(edit);
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"),
                             {[this] { AddRule(); }, [this] { ModifyRule(); }, [this] { DeleteRule(); }, {}, {}, {}});
    Bar->setButtons(CMDBut);
    form->addLayout(MaintenanceBar::buttonRow(CMDBut));
    form->addStretch();

    SSTab1 = new QTabWidget(this);
    auto *tools = new QWidget;
    auto *help = new QWidget;
    SSTab1->addTab(tools, QStringLiteral("輔助1天數設定"));
    SSTab1->addTab(help, QStringLiteral("累加設定說明"));
    middle->addWidget(SSTab1, 2);

    auto *v = new QVBoxLayout(tools);
    auto *filter = new QGroupBox(QStringLiteral("條件指定顯示"), tools);
    Check1 = new QCheckBox(QStringLiteral("顯示"), filter);
    Cmbc = new QComboBox(filter);
    Cmbc->setMinimumWidth(120);
    Cmbd = new QComboBox(filter);
    auto *f = new QHBoxLayout(filter);
    f->addWidget(Check1);
    f->addWidget(Cmbc);
    f->addWidget(Cmbd);
    f->addStretch();
    v->addWidget(filter);

    auto *bulk = new QGroupBox(QStringLiteral("條件式變更內容"), tools);
    auto *g = new QGridLayout(bulk);
    Cmba = new QComboBox(bulk);
    Txta[0] = new QLineEdit(bulk);
    Txta[1] = new QLineEdit(bulk);
    CButa = new GlossButton(QStringLiteral("確定變更"), bulk);
    CButa->setMinimumSize(90, 28);
    g->addWidget(label("指定欄位是", bulk), 0, 0);
    g->addWidget(Cmba, 0, 1);
    g->addWidget(label("當欄位內容", bulk), 1, 0);
    g->addWidget(Txta[0], 1, 1);
    g->addWidget(label("變更內容為", bulk), 2, 0);
    g->addWidget(Txta[1], 2, 1);
    g->addWidget(CButa, 2, 2);
    v->addWidget(bulk);
    connect(CButa, &GlossButton::Click, this, &Frm_bk_sethome::CButa_Click);

    CBut[0] = new GlossButton(QStringLiteral("匯出天數設定"), tools);
    CBut[1] = new GlossButton(QStringLiteral("匯入天數設定"), tools);
    for (int i = 0; i < 2; ++i) {
        CBut[size_t(i)]->setMinimumSize(120, 30);
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    }
    v->addLayout(row({CBut[0], CBut[1]}));
    v->addStretch();

    auto *h = new QVBoxLayout(help);
    Text1 = new QPlainTextEdit(explanation(), help);
    Text1->setReadOnly(true);
    h->addWidget(Text1);

    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });

    // Tab follows the rule's rows, then the tools beside them.
    publicMod::setTabOrder({Txt[0], Opta[0], Opta[1], Opta[2], Opta[3], Chkb, Cmbb, Txt[1], Txt[2], Txt[3], Txt[4],
                            Txt[5], Chka, Txt[6], Check1, Cmbc, Cmbd, Cmba, Txta[0], Txta[1]});
    // The load: the bulk change's columns, the filter's classes, the first
    // tab, then categories, the list and the cleared inputs.
    for (const RuleBulkChange::Entry &e : RuleBulkChange::dueDayEntries())
        Cmba->addItem(e.caption);
    Cmba->setCurrentIndex(1);
    for (const char *c : kClasses)
        Cmbd->addItem(QString::fromUtf8(c));
    Cmbd->setCurrentIndex(0);
    SSTab1->setCurrentIndex(0);
    LoadCategoryLists();
    LoadRuleList();
    ClearRuleInputs();

    connect(Check1, &QCheckBox::clicked, this, &Frm_bk_sethome::Filter_Click);
    connect(Cmbc, &QComboBox::activated, this, &Frm_bk_sethome::Filter_Click);
    connect(Cmbd, &QComboBox::activated, this, &Frm_bk_sethome::Filter_Click);

    resize(1000, 640);
    publicMod::CenterForm(this, 0, -1400);
}

void Frm_bk_sethome::LoadCategoryLists()
{
    Opta[0]->setChecked(true);
    Opta_Click(0);
    const QStringList categories = RuleTables::categories();
    Cmbb->clear();
    Cmbb->addItems({DueDayRules::allCategories(), DueDayRules::cumulative()});
    Cmbb->addItems(categories);
    Cmbb->setCurrentIndex(0);
    Cmbc->clear();
    Cmbc->addItems(categories);
    if (!categories.isEmpty())
        Cmbc->setCurrentIndex(0);
    Filter_Click();
}

void Frm_bk_sethome::LoadRuleList()
{
    RuleEditorParts::setColumns(LView, {{QStringLiteral("編號"), 700},
                                        {QStringLiteral("會員類別"), 1200},
                                        {QStringLiteral("書籍類別"), 1200},
                                        {QStringLiteral("書數N1"), 1000},
                                        {QStringLiteral("書數N2"), 1000},
                                        {QStringLiteral("限還天數"), 1200},
                                        {QStringLiteral("書箱延天"), 1200},
                                        {QStringLiteral("續租"), 700},
                                        {QStringLiteral("次數"), 700},
                                        {QStringLiteral("停租"), 700},
                                        {QStringLiteral("次新"), 700}});
    Bar->dropPick();
    const QStringList columns = DueDayRules::table().columnNames();
    RuleEditorParts::fill(LView, RuleTables::list(DueDayRules::table(), ListFilter), columns);
}

void Frm_bk_sethome::Filter_Click()
{
    ListFilter.on = Check1->isChecked();
    ListFilter.memberClass = Cmbd->currentText();
    ListFilter.category = Cmbc->currentText();
    LoadRuleList();
}

void Frm_bk_sethome::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Bar->pick(RuleEditorParts::position(item), RuleEditorParts::rowId(item));
    const Recordset rs = RuleTables::byRowId(DueDayRules::table(), Bar->pickedRowId());
    if (rs.isEOF()) {
        Msg::show(RuleTables::goneMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        LoadRuleList();
        return;
    }
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i]->setText(fieldText(rs.value(QString::fromUtf8(kBoxColumns[i]))));
    Cmbb->setEditText(rs.text(QStringLiteral("書籍類別")));
    for (auto [box, column] : {std::pair{Chka, "續租"}, std::pair{Chkb, "次新"}}) {
        const QVariant v = rs.value(QString::fromUtf8(column));
        if (!v.isNull())
            box->setChecked(v.toLongLong() == 1);
    }
}

void Frm_bk_sethome::Opta_Click(int index)
{
    if (index >= 0 && index < 4)
        Txt[0]->setText(QString::fromUtf8(kClasses[index]));
}

void Frm_bk_sethome::ClearRuleInputs()
{
    for (int i = 1; i <= 4; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    Txt[5]->setText(QStringLiteral("30"));
    Txt[6]->setText(QStringLiteral("0"));
    Chka->setChecked(false);
}

bool Frm_bk_sethome::saveRule(qint64 rowId)
{
    QList<NumberBoxes::Field> numbers;
    for (size_t i = 1; i < Txt.size(); ++i)
        numbers << NumberBoxes::Field{Txt[i], QString::fromUtf8(kBoxColumns[i]), NumberBox::Kind::Whole, false};
    if (!NumberBoxes::hold(numbers, this))
        return false;
    QHash<QString, QString> texts;
    for (size_t i = 0; i < Txt.size(); ++i)
        texts.insert(QString::fromUtf8(kBoxColumns[i]), Txt[i]->text());
    texts.insert(QStringLiteral("書籍類別"), Cmbb->currentText());
    texts.insert(QStringLiteral("續租"), Chka->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    texts.insert(QStringLiteral("次新"), Chkb->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return RuleEditorParts::finishWrite(RuleTables::save(DueDayRules::table(), rowId, texts), false, this,
                                        [this] { LoadRuleList(); }, [this] { ClearRuleInputs(); });
}

void Frm_bk_sethome::AddRule()
{
    saveRule(-1);
}

void Frm_bk_sethome::ModifyRule()
{
    saveRule(Bar->pickedRowId());
}

void Frm_bk_sethome::DeleteRule()
{
    RuleEditorParts::finishWrite(RuleTables::remove(DueDayRules::table(), Bar->pickedRowId()), true, this,
                                 [this] { LoadRuleList(); }, [this] { ClearRuleInputs(); });
}

void Frm_bk_sethome::CMDBut_Click(int index)
{
    Bar->click(MaintenanceBar::Button(index));
}

void Frm_bk_sethome::CButa_Click()
{
    const RuleBulkChange::Entry *entry = RuleBulkChange::find(RuleBulkChange::dueDayEntries(), Cmba->currentText());
    if (!entry)
        return;
    if (Msg::show(RuleBulkChange::question(entry->caption, Txta[0]->text(), Txta[1]->text()), Msg::NoIcon,
                  QStringLiteral("變更內容值"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const SqlResult r = RuleBulkChange::change(DueDayRules::table().table, *entry, Txta[0]->text(), Txta[1]->text());
    if (!r) {
        Msg::show(QStringLiteral("變更未完成:") + r.error, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("系統已更動內容完成."), Msg::NoIcon, {}, Msg::Ok, this);
    LoadRuleList();
}

void Frm_bk_sethome::CBut_Click(int index)
{
    if (index == 0)
        SettingsTextFile::runExport(DueDayRules::file(), this);
    else if (index == 1)
        SettingsTextFile::runImport(DueDayRules::file(), this, [this] { LoadRuleList(); });
}
