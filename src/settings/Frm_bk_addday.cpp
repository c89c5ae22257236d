/*
 * Edits the rules that give a rental more due days as its book count grows. A picked rule reaches
 * the boxes through showRule, and both adding and saving go back through writeBoxes, which checks
 * the input and hands a column-to-text map to the base class's writeRule. Two small tables at the
 * top tie boxes and check boxes to their columns, so loading and saving use the same pairs. The
 * constructor must make all buttons before it sizes them and passes them to the bar.
 */
#include "settings/Frm_bk_addday.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "settings/RuleEditorParts.h"
#include "ui/MaintenanceBar.h"
#include "ui/NumberBoxes.h"
#include "core/Msg.h"
#include "core/NumberText.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "settings/CumulativeRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_addday, 32, "累加設定");

namespace {

// Ties one number box to its table column and its name in messages. showRule, the number check and
// the map in writeBoxes all loop over these entries, so a box left out of the table is neither
// loaded, checked nor saved.
struct WholeBox {
    size_t index;
    const char *column;
    const char *label;  // named in the message when the box holds no whole number
};
// In the order the boxes stand on the window.
const WholeBox kNumberBoxes[] = {{0, "書數", "累加書數"}, {5, "書止", "書數止"},  {1, "限還", "限還天數"},
                                  {2, "書箱", "限還書箱"}, {3, "次數", "續租次數"}, {4, "停租", "逾期超過天數"}};
// Position matters: entry i belongs to Chk[i], both in showRule and in writeBoxes. Reordering one
// without the other would store a tick under the wrong column.
const char *const kFlagColumns[3] = {"新書", "舊書", "續租"};

using RuleEditorParts::label;
using RuleEditorParts::row;

void sayPlain(const QString &text, QWidget *parent) { Msg::show(text, Msg::NoIcon, {}, Msg::Ok, parent); }

}  // namespace

QString Frm_bk_addday::helpText()
{
    return QStringList{QStringLiteral("{天數設定}<-功能鍵內的天數"),
                       QStringLiteral("{累加設定}<-功能鍵內的天數"),
                       QString(),
                       QStringLiteral("正確設法:"),
                       QStringLiteral("例:零租.雜誌類"),
                       QStringLiteral("{天數設定N1-N2,1-2:限3天}"),
                       QStringLiteral("{累加設定N1-N2,1-5:限5天}"),
                       QString(),
                       QStringLiteral("錯誤(失效)設法:"),
                       QStringLiteral("例:零租.雜誌類"),
                       QStringLiteral("{天數設定N1-N2,1-2:限3天}"),
                       QStringLiteral("{累加設定N1-N2,1-1:限5天}"),
                       QStringLiteral("此設法,當刷入第2本雜誌;即不在{累"),
                       QStringLiteral("加設定}範圍,而是依{天數設定}範圍")}
        .join(QLatin1Char('\n'));
}

Frm_bk_addday::Frm_bk_addday()
    : RuleEditorWindow(QStringLiteral("書數累加設定天數"), CumulativeRules::table(), CumulativeRules::file())
{
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    outer->addLayout(top);
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    top->addWidget(GradPanel1, 3);
    auto *form = new QVBoxLayout(GradPanel1);
    form->setContentsMargins(10, 10, 10, 10);

    Cmba = new QComboBox(GradPanel1);
    form->addLayout(row({label("會員類別", GradPanel1), Cmba}));

    List1 = new QListWidget(GradPanel1);
    // Each click toggles one category without dropping the others. 全選 depends on this mode too,
    // since selectAll does nothing on a single-selection list.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->setMinimumHeight(72);
    auto *pickButtons = new QVBoxLayout;
    pickButtons->addWidget(label("書籍類別", GradPanel1));
    // Buttons 5 and 6 belong to the category list and are made here; 0 to 4 follow with the bottom
    // bar.
    CaBut[6] = new GlossButton(QStringLiteral("全選"), GradPanel1);
    CaBut[5] = new GlossButton(QStringLiteral("全否"), GradPanel1);
    pickButtons->addWidget(CaBut[6]);
    pickButtons->addWidget(CaBut[5]);
    pickButtons->addStretch();
    auto *categories = new QHBoxLayout;
    categories->addLayout(pickButtons);
    categories->addWidget(List1, 1);
    form->addLayout(categories);

    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(QStringLiteral("0"), GradPanel1);
        Txt[i]->setMaximumWidth(60);
    }
    Chk[0] = new QCheckBox(QStringLiteral("新書是否累加"), GradPanel1);
    Chk[1] = new QCheckBox(QStringLiteral("舊書是否累加"), GradPanel1);
    Chk[2] = new QCheckBox(QStringLiteral("逾期是否自動續租,"), GradPanel1);
    // The upper end of the book range is Txt[5], not Txt[1], so the index does not follow the
    // place on the window. Go by kNumberBoxes when a box is needed for a column.
    form->addLayout(row({label("累加書數", GradPanel1), Txt[0], label("本起至", GradPanel1), Txt[5],
                         label("止", GradPanel1)}));
    form->addLayout(row({Chk[0], Chk[1]}));
    form->addLayout(row({label("限還天數", GradPanel1), Txt[1], label("天,限還書箱", GradPanel1), Txt[2],
                         label("天", GradPanel1)}));
    form->addLayout(row({Chk[2], label("續租次數", GradPanel1), Txt[3], label("次", GradPanel1)}));
    form->addLayout(row({label("逾期超過", GradPanel1), Txt[4], label("天,自動停租", GradPanel1)}));
    Label1[1] = label("注意:累加天數的書數範圍N1~N2,必須大於{天數設定},若小於則會依據{天數設定}為主!!", GradPanel1);
    Label1[1]->setWordWrap(true);
    form->addWidget(Label1[1]);
    // The panel folds to its header, so it tells the layout what its rows
    // need: squeezed, the category list lay over 累加書數 and 全選 under 全否.
    GradPanel1->setMinimumHeight(form->minimumSize().height());

    // Tab follows the rows (the boxes were made by number).
    publicMod::setTabOrder({Cmba, List1, Txt[0], Txt[5], Chk[0], Chk[1], Txt[1], Txt[2], Chk[2], Txt[3], Txt[4]});

    Text1 = new QPlainTextEdit(helpText(), this);
    Text1->setReadOnly(true);
    top->addWidget(Text1, 2);

    // The whole window fits a 1024 x 768 screen above the menu and the
    // reading-profile strip's band.
    outer->addWidget(makeRuleList(130), 1);

    auto *bar = new QHBoxLayout;
    const char *captions[] = {"Esc 離開", "新增", "儲存", "刪除", "清欄位"};
    for (size_t i = 0; i < 5; ++i)
        CaBut[i] = new GlossButton(QString::fromUtf8(captions[i]), this);
    makeFileButtons(this, QStringLiteral(" 匯出"), QStringLiteral(" 匯入"));
    for (size_t i : {1, 2, 3, 4})
        bar->addWidget(CaBut[i]);
    bar->addSpacing(20);
    bar->addWidget(CBut[0]);
    bar->addWidget(CBut[1]);
    bar->addStretch();
    bar->addWidget(CaBut[0]);
    outer->addLayout(bar);
    // Runs over all seven buttons, so it has to come after both places that create them; an entry
    // still null would crash here.
    for (GlossButton *b : CaBut)
        b->setMinimumSize(80, 30);
    for (GlossButton *b : CBut)
        b->setMinimumSize(80, 30);
    // 新增 adds at once, 儲存 changes the picked rule at once.
    makeBar({CaBut[1], CaBut[2], CaBut[3], CaBut[0], nullptr, nullptr}, [this] { AddRule(); }, [this] { SaveRule(); },
            false);
    // Buttons 0 to 3 were handed to makeBar above, so only 清欄位, 全否 and 全選 are wired to CaBut_Click
    // here.
    for (int i = 4; i < int(CaBut.size()); ++i)
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });

    ClearFields();
    LoadRuleList();
    LoadPickLists();

    resize(960, 640);
    publicMod::CenterForm(this, 0, -500);
}

// Fills the member classes and the categories afresh. Clearing List1 also drops what was picked in
// it, and the member class goes back to the first entry, so a rule shown before this call has to
// be shown again.
void Frm_bk_addday::LoadPickLists()
{
    Cmba->clear();
    Cmba->addItems(CumulativeRules::memberClasses());
    Cmba->setCurrentIndex(0);
    List1->clear();
    List1->addItems(readCategories());
}

// Captions and widths for the rule list. listColumns takes its names from
// CumulativeRules::table(), so the order here has to follow that table, or values would stand
// under the wrong heading.
QList<QPair<QString, int>> Frm_bk_addday::listHeaders() const
{
    return {{QStringLiteral("會員類別"), 1200},
            {QStringLiteral("書籍類別"), 5000},
            {QStringLiteral("書數起"), 1100},
            {QStringLiteral("書數止"), 1100},
            {QStringLiteral("新書"), 700},
            {QStringLiteral("舊書"), 700},
            {QStringLiteral("限還"), 700},
            {QStringLiteral("書箱"), 700},
            {QStringLiteral("續租"), 700},
            {QStringLiteral("次數"), 700},
            {QStringLiteral("停租"), 700}};
}

QStringList Frm_bk_addday::listColumns() const
{
    return CumulativeRules::table().columnNames();
}

// Collects the picks from top to bottom of the list, not in the order they were clicked: picking
// the third category and then the first gives first, third. With nothing picked the list passed on
// is empty, which writeBoxes turns away.
QString Frm_bk_addday::categoryText() const
{
    QStringList picked;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected())
            picked << List1->item(i)->text();
    return CumulativeRules::joinCategories(picked);
}

void Frm_bk_addday::showRule(const Recordset &rs)
{
    Cmba->setCurrentText(rs.text(QStringLiteral("會員類別")));
    for (const WholeBox &b : kNumberBoxes)
        Txt[b.index]->setText(fieldText(rs.value(QString::fromUtf8(b.column))));
    for (size_t i = 0; i < Chk.size(); ++i) {
        // A stored 1 ticks the box and any other number unticks it; a null leaves the box as it
        // stands.
        const QVariant v = rs.value(QString::fromUtf8(kFlagColumns[i]));
        if (!v.isNull())
            Chk[i]->setChecked(v.toLongLong() == 1);
    }
    List1->clearSelection();
    // A category no longer in the word list is passed over, so saving the rule
    // drops it.
    for (const QString &part : CumulativeRules::splitCategories(rs.text(QStringLiteral("書籍類別")))) {
        // The whole name must match, upper and lower case included, so a category whose name
        // merely contains this part is not picked by mistake.
        const QList<QListWidgetItem *> found = List1->findItems(part, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            found.first()->setSelected(true);
    }
}

// Shared by AddRule and SaveRule: a rowId of -1 means a new rule, otherwise it is the row to
// change. The categories are checked first, then the numbers, and nothing is written until both
// pass. The result is false when a check stops it, otherwise whatever writeRule returns.
bool Frm_bk_addday::writeBoxes(qint64 rowId)
{
    const QString categories = categoryText();
    if (categories.isEmpty()) {
        sayPlain(QStringLiteral("請先指定(選取)要累加的書籍類別"), this);
        return false;
    }
    QList<NumberBoxes::Field> numbers;
    for (const WholeBox &b : kNumberBoxes)
        numbers << NumberBoxes::Field{Txt[b.index], QString::fromUtf8(b.label), NumberBox::Kind::Whole, false};
    if (!NumberBoxes::hold(numbers, this))
        return false;
    // Keyed by column name, so the order of the inserts has no effect. The number texts are
    // trimmed, so blanks typed around a number are not passed on.
    QHash<QString, QString> texts;
    for (const WholeBox &b : kNumberBoxes)
        texts.insert(QString::fromUtf8(b.column), Txt[b.index]->text().trimmed());
    texts.insert(QStringLiteral("會員類別"), Cmba->currentText());
    texts.insert(QStringLiteral("書籍類別"), categories);
    // Every flag is written as 1 or 0, never left out: with only 舊書 ticked, 新書 and 續租 go in as 0.
    // A flag that was null in an old row therefore gets a value on the first save.
    for (size_t i = 0; i < Chk.size(); ++i)
        texts.insert(QString::fromUtf8(kFlagColumns[i]), Chk[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return writeRule(rowId, texts);
}

void Frm_bk_addday::AddRule()
{
    writeBoxes(-1);
}

void Frm_bk_addday::SaveRule()
{
    // The row is named by the id the bar holds for the picked rule, not by its place in the list.
    writeBoxes(Bar->pickedRowId());
}

// Also serves as the base class's clearInputs(), so a change here affects every place where the
// base clears the inputs, not just the 清欄位 button.
void Frm_bk_addday::ClearFields()
{
    for (size_t i = 0; i <= 4; ++i)
        Txt[i]->setText(QStringLiteral("0"));
    for (QCheckBox *c : Chk)
        c->setChecked(false);
    List1->clearSelection();
}

// Numbers the buttons for callers. 0 to 3 go through the bar, so they take the same path as a
// click there; 4 to 6 touch only the inputs and store nothing.
void Frm_bk_addday::CaBut_Click(int index)
{
    switch (index) {
    case 0: Bar->click(MaintenanceBar::Leave); break;
    case 1: Bar->click(MaintenanceBar::Add); break;
    case 2: Bar->click(MaintenanceBar::Modify); break;
    case 3: Bar->click(MaintenanceBar::Delete); break;
    case 4: ClearFields(); break;
    case 5: List1->clearSelection(); break;
    case 6: List1->selectAll(); break;
    default: break;
    }
}
