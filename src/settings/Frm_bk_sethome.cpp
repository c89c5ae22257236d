/*
 * Builds the editor of the due-day rules and translates between its boxes and the columns of a
 * rule. The constructor lays out the list, the edit area and the tools, then loads the combos, the
 * categories, the list and the default inputs. A stored rule comes in through showRule; adding and
 * modifying both end in saveRule, which checks the numbers, gathers one text per column and hands
 * them to writeRule with a row id. The bulk change takes a separate path through CButa_Click. Txt
 * and kHomeBoxColumns share one index, so a change to one needs the same change to the other.
 */
#include "settings/Frm_bk_sethome.h"

#include "controls/GlossButton.h"
#include "settings/RuleEditorParts.h"
#include "ui/MaintenanceBar.h"
#include "ui/NumberBoxes.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "settings/DueDayRules.h"
#include "settings/RuleBulkChange.h"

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
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_sethome, 5, "天數設定");

namespace {

// Txt[i] holds column kHomeBoxColumns[i].
const char *const kHomeBoxColumns[7] = {"會員類別", "書數N1", "書數N2", "限天", "書箱", "停租", "次數"};

using RuleEditorParts::label;
using RuleEditorParts::row;

}  // namespace

QString Frm_bk_sethome::explanation()
{
    // The third line names the nine fields in the order in which the generated examples below list
    // them.
    QStringList lines{QStringLiteral("累加設定說明:"),
                      QStringLiteral("一般設定是依各書籍類別分別計算借書本數,例如點數會員的小說設定如下:"),
                      QStringLiteral("//會員類別,書籍類別,書數N1,書數N2,限N天還書,限還至書箱可延N天,若是點數則續租,點數自動續租次數,超過N天未還停租")};
    // Each band is N1, N2 and the day limit. Up to 7 books the limit is twice the count (3 books,
    // 6 days); from 8 to 30 books it stays at 15.
    const int bands[][3] = {{1, 1, 2}, {2, 2, 4}, {3, 3, 6}, {4, 4, 8}, {5, 5, 10}, {6, 6, 12}, {7, 7, 14}, {8, 30, 15}};
    // Four categories times eight bands give 32 lines. The first, 言情小說 with {1, 1, 2}, becomes
    // 點數,言情小說,1,1,2,0,0,0,30.
    for (const char *category : {"言情小說", "武俠小說", "奇幻小說", "推理小說"})
        for (const auto &b : bands)
            lines << QStringLiteral("點數,%1,%2,%3,%4,0,0,0,30")
                         .arg(QString::fromUtf8(category))
                         .arg(b[0])
                         .arg(b[1])
                         .arg(b[2]);
    // The readings below quote the {8, 30, 15} band as fixed text, so a change to that band must
    // be repeated here by hand.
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
    : RuleEditorWindow(QStringLiteral("天數設定"), DueDayRules::table(), DueDayRules::file())
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(180), 1);  // the whole window fits a 1024 x 768 screen

    // Txt gets its boxes in this call and Opta comes from its result, so it has to run before the
    // rows below place them.
    const ClassEditArea area = makeClassEditArea(outer, Txt, 60);
    QHBoxLayout *middle = area.row;
    QWidget *edit = area.column;
    QVBoxLayout *form = area.form;
    Opta = area.options;
    Chkb = new QCheckBox(QStringLiteral("是否次新書"), edit);
    form->addLayout(row({label("會員類別", edit), Txt[0], Opta[0], Opta[1], Opta[2], Opta[3], Chkb}));

    Cmbb = new QComboBox(edit);
    // Editable for showRule as well as for typing: setEditText has no effect on a combo that
    // cannot be edited.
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
    makeBar(CMDBut, [this] { AddRule(); }, [this] { ModifyRule(); });
    form->addLayout(MaintenanceBar::buttonRow(CMDBut));
    form->addStretch();

    SSTab1 = new QTabWidget(this);
    auto *tools = new QWidget;
    auto *help = new QWidget;
    SSTab1->addTab(tools, QStringLiteral("輔助1天數設定"));
    SSTab1->addTab(help, QStringLiteral("累加設定說明"));
    middle->addWidget(SSTab1, 2);

    auto *v = new QVBoxLayout(tools);
    v->addWidget(makeFilter(tools, false));

    auto *bulk = new QGroupBox(QStringLiteral("條件式變更內容"), tools);
    auto *g = new QGridLayout(bulk);
    Cmba = new QComboBox(bulk);
    Txta[0] = new QLineEdit(bulk);
    Txta[1] = new QLineEdit(bulk);
    CButa = new GlossButton(QStringLiteral("確定變更"), bulk);
    CButa->setMinimumSize(90, 28);
    RuleEditorParts::addBulkCondition(g, 0, Cmba, Txta[0], Txta[1], CButa);
    v->addWidget(bulk);
    connect(CButa, &GlossButton::Click, this, &Frm_bk_sethome::CButa_Click);

    addFileButtonRow(v, tools, QStringLiteral("匯出天數設定"), QStringLiteral("匯入天數設定"));

    auto *h = new QVBoxLayout(help);
    Text1 = new QPlainTextEdit(explanation(), help);
    Text1->setReadOnly(true);
    h->addWidget(Text1);

    // Tab follows the rule's rows, then the tools beside them.
    publicMod::setTabOrder({Txt[0], Opta[0], Opta[1], Opta[2], Opta[3], Chkb, Cmbb, Txt[1], Txt[2], Txt[3], Txt[4],
                            Txt[5], Chka, Txt[6], Check1, Cmbc, Cmbd, Cmba, Txta[0], Txta[1]});
    // The load: the bulk change's columns, the filter's classes, the first
    // tab, then categories, the list and the cleared inputs.
    for (const RuleBulkChange::Entry &e : RuleBulkChange::dueDayEntries())
        Cmba->addItem(e.caption);
    // Picks the second entry, so the order of dueDayEntries decides which column the bulk change
    // starts on.
    Cmba->setCurrentIndex(1);
    SSTab1->setCurrentIndex(0);
    LoadCategoryLists();
    LoadRuleList();
    // Comes last, so the defaults stand whatever the two loads before it left in the boxes.
    ClearRuleInputs();

    resize(1000, 640);
    publicMod::CenterForm(this, 0, -1400);
}

void Frm_bk_sethome::LoadCategoryLists()
{
    // click() also emits clicked, which setChecked does not, so whatever listens to the option
    // runs as if the user had chosen it.
    Opta[0]->click();
    const QStringList categories = readCategories();
    // Emptied first, so calling this again does not list the categories twice.
    Cmbb->clear();
    // The two special choices go ahead of the categories, which makes allCategories() the one that
    // index 0 selects below.
    Cmbb->addItems({DueDayRules::allCategories(), DueDayRules::cumulative()});
    Cmbb->addItems(categories);
    Cmbb->setCurrentIndex(0);
    fillFilterLists(categories);
    // Runs after the filter's lists are filled, so it works on the new choices and not on the old
    // ones.
    Filter_Click();
}

QList<QPair<QString, int>> Frm_bk_sethome::listHeaders() const
{
    // These are captions, not column names: 限天 is shown as 限還天數 and 書箱 as 書箱延天. The order also
    // differs from Txt, with 次數 before 停租.
    return {{QStringLiteral("會員類別"), 1200},
            {QStringLiteral("書籍類別"), 1200},
            {QStringLiteral("書數N1"), 1000},
            {QStringLiteral("書數N2"), 1000},
            {QStringLiteral("限還天數"), 1200},
            {QStringLiteral("書箱延天"), 1200},
            {QStringLiteral("續租"), 700},
            {QStringLiteral("次數"), 700},
            {QStringLiteral("停租"), 700},
            {QStringLiteral("次新"), 700}};
}

QStringList Frm_bk_sethome::listColumns() const
{
    // Taken from the table's definition, while listHeaders is written by hand; a column added or
    // moved there needs its heading changed too.
    return DueDayRules::table().columnNames();
}

void Frm_bk_sethome::showRule(const Recordset &rs)
{
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i]->setText(fieldText(rs.value(QString::fromUtf8(kHomeBoxColumns[i]))));
    // Shows the category as text, so a rule for one that the combo does not list is still
    // displayed.
    Cmbb->setEditText(rs.text(QStringLiteral("書籍類別")));
    for (auto [box, column] : {std::pair{Chka, "續租"}, std::pair{Chkb, "次新"}}) {
        const QVariant v = rs.value(QString::fromUtf8(column));
        // A null column leaves its box as it stands. A stored 1 ticks it and any other number
        // unticks it.
        if (!v.isNull())
            box->setChecked(v.toLongLong() == 1);
    }
}

void Frm_bk_sethome::ClearRuleInputs()
{
    // Starts at 1 because Txt[0] is the member class. The class, the category and Chkb keep their
    // state, so several rules for the same choice can be entered in a row.
    for (int i = 1; i <= 4; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    // By its label a 0 here means no stop of renting, so a fresh rule starts at 30 days, the
    // figure the explanation's examples end in.
    Txt[5]->setText(QStringLiteral("30"));
    Txt[6]->setText(QStringLiteral("0"));
    Chka->setChecked(false);
}

bool Frm_bk_sethome::saveRule(qint64 rowId)
{
    QList<NumberBoxes::Field> numbers;
    // Txt[0] is skipped here because it holds a class name and not a number.
    for (size_t i = 1; i < Txt.size(); ++i)
        numbers << NumberBoxes::Field{Txt[i], QString::fromUtf8(kHomeBoxColumns[i]), NumberBox::Kind::Whole, false};
    // A number that does not hold ends the save here, before any text is gathered or written.
    if (!NumberBoxes::hold(numbers, this))
        return false;
    QHash<QString, QString> texts;
    // All seven boxes go in this time, the class included. The category and the two ticks have no
    // text box and are added after.
    for (size_t i = 0; i < Txt.size(); ++i)
        texts.insert(QString::fromUtf8(kHomeBoxColumns[i]), Txt[i]->text());
    texts.insert(QStringLiteral("書籍類別"), Cmbb->currentText());
    // Stored as 1 or 0, the form showRule reads back.
    texts.insert(QStringLiteral("續租"), Chka->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    texts.insert(QStringLiteral("次新"), Chkb->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return writeRule(rowId, texts);
}

void Frm_bk_sethome::AddRule()
{
    // The row id -1 stands for a new rule; ModifyRule passes the picked row's id instead.
    saveRule(-1);
}

void Frm_bk_sethome::ModifyRule()
{
    saveRule(Bar->pickedRowId());
}

void Frm_bk_sethome::CMDBut_Click(int index)
{
    Bar->click(MaintenanceBar::Button(index));
}

void Frm_bk_sethome::CButa_Click()
{
    // Cmba was filled with the captions of these same entries, so its current text is enough to
    // find the chosen column again.
    bulkChange(RuleBulkChange::find(RuleBulkChange::dueDayEntries(), Cmba->currentText()), Txta[0]->text(),
               Txta[1]->text());
}
