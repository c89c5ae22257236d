/*
 * Shows, checks, stores and bulk-changes the rental fee rules, one rule at a time in the edit
 * area. The text boxes are tied to database columns by position: kFeeBoxColumns names the column
 * of each Txt box, and showing, checking and saving a rule walk that same table. Adding and
 * modifying run three checks in a fixed order and then saveRule, which gathers the texts and
 * passes them to writeRule. The calculator fills boxes without storing anything, so its fees reach
 * the table when the rule is saved.
 */
#include "settings/Frm_bk_setco.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "settings/RuleEditorParts.h"
#include "ui/MaintenanceBar.h"
#include "ui/NumberBoxes.h"
#include "ui/PostingWait.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "core/NumberText.h"
#include "ui/publicMod.h"
#include "settings/FeeCalculator.h"
#include "settings/FeeRules.h"
#include "settings/RuleBulkChange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_setco, 4, "租費設定");

namespace {

// The list's columns after "編號": header, width in twips, column.
struct ListColumn {
    // The header is what the user reads and the column is the name used to fetch the value. They
    // differ in two rows: 新轉舊 stands for column 新舊, and 採書價 for column 書價.
    const char *header;
    int twips;
    const char *column;
};
// The order here is the order of the list on screen. listHeaders and listColumns both walk this
// table, so a row added or moved here changes the two together.
const ListColumn kListColumns[] = {
    {"會員類別", 1200, "會員類別"}, {"書籍類別", 1200, "書籍類別"}, {"內閱", 700, "內閱"},
    {"外租", 700, "外租"},         {"本數", 700, "本數"},         {"月份", 700, "月份"},
    {"逾期", 700, "逾期"},         {"損毀", 700, "損毀"},         {"新轉舊", 900, "新舊"},
    {"新限還", 900, "新限還"},     {"新數還", 900, "新數還"},     {"舊內閱", 900, "舊內閱"},
    {"舊外租", 900, "舊外租"},     {"舊逾期", 900, "舊逾期"},     {"舊損毀", 900, "舊損毀"},
    {"採書價", 900, "書價"},       {"書低價", 900, "書低價"},     {"書高價", 900, "書高價"},
    {"次新N1", 900, "次新N1"},     {"次新N2", 900, "次新N2"},     {"次限還", 900, "次限還"},
    {"次內閱", 900, "次內閱"},     {"次外租", 900, "次外租"},     {"次逾期", 900, "次逾期"},
    {"次損毀", 900, "次損毀"},     {"預繳金額", 1200, "預繳金額"}};

// Txt[i] holds column kFeeBoxColumns[i] (Txt[0] the member class).
const char *const kFeeBoxColumns[24] = {"會員類別", "內閱",   "外租",   "本數",   "月份",   "逾期",
                                        "損毀",     "新舊",   "舊內閱", "舊外租", "舊逾期", "舊損毀",
                                        "書低價",   "書高價", "新限還", "新數還", "次新N1", "次新N2",
                                        "次內閱",   "次外租", "次逾期", "次損毀", "次限還", "預繳金額"};

using RuleEditorParts::label;
using RuleEditorParts::row;

}  // namespace

// Searches kFeeBoxColumns by name, so 逾期 gives 5. A column without a text box, such as 書籍類別 or 書價,
// gives -1, which must not be used as an index into Txt.
int Frm_bk_setco::boxOf(const QString &column)
{
    for (int i = 0; i < 24; ++i)
        if (column == QString::fromUtf8(kFeeBoxColumns[i]))
            return i;
    return -1;
}

// Builds all widgets first, then sets the tab order, and loads data last, because the load steps
// write into boxes and lists that both tab builders must already have made.
Frm_bk_setco::Frm_bk_setco() : RuleEditorWindow(QStringLiteral("租費設定"), FeeRules::table(), FeeRules::file())
{
    // Taller than the free area of a 1024 x 768 screen: the window scrolls there.
    auto *outer = new QVBoxLayout(scrollingContent());
    outer->addWidget(makeRuleList(200), 1);

    // Txt and the class buttons have to be in place from here on: the rows below take their boxes
    // out of Txt by number.
    const ClassEditArea area = makeClassEditArea(outer, Txt, 70);
    QHBoxLayout *middle = area.row;
    QWidget *edit = area.column;
    QVBoxLayout *form = area.form;
    Txt[23]->setMaximumWidth(90);
    Opta = area.options;
    Command1 = new GlossButton(QStringLiteral("匯出新.次新轉舊記錄"), edit);
    Command1->setMinimumSize(160, 28);
    form->addLayout(row({label("會員類別", edit), Txt[0], Opta[0], Opta[1], Opta[2], Opta[3], Command1}));

    Cmbb = new QComboBox(edit);
    // Editable, so a category can be typed that is not in the list; saveRule stores the text as it
    // stands, not the index of an entry.
    Cmbb->setEditable(true);
    Cmbb->setMinimumWidth(120);
    form->addLayout(row({label("書籍類別", edit), Cmbb, label("(包月-請設定〔全部〕,當設〔全部〕其它類別均無效)", edit)}));

    Chk = new QCheckBox(QStringLiteral("採用書價租金"), edit);
    form->addLayout(row({Chk, label("區間價", edit), Txt[12], label("至", edit), Txt[13], label("間", edit)}));
    form->addLayout(row({label("新書限", edit), Txt[14], label("天還書,設0依還書天數", edit),
                         label("新書租數大於等於2", edit), label("本,限", edit), Txt[15],
                         label("天還書,設0不執行", edit)}));
    form->addLayout(row({label("次新限", edit), Txt[22], label("天還書,設0依還書天數", edit)}));
    form->addLayout(row({label("預繳金額", edit), Txt[23],
                         label("(說明:0=全部,當指定3000,表示入3000的租費設定;本項會優先點數固定金)", edit)}));
    form->addLayout(row({label("新書轉舊", edit), Txt[7], label("次新轉舊", edit), Txt[16], label("至", edit), Txt[17],
                         label("天(依書籍建檔日期為主),次新0到0不判斷", edit)}));

    auto *fees = new QGridLayout;
    const char *feeRows[4][3] = {{"書籍內閱", "次新內閱", "舊內閱"},
                                 {"書籍外租", "次新外租", "舊外租"},
                                 {"單本逾期", "次新逾期", "舊逾期"},
                                 {"單本損毀", "次新損毀", "舊損毀"}};
    // Box numbers by fee and by age of the book: new, next-new, old. Row 1 is 外租, 次外租, 舊外租 in
    // boxes 2, 19 and 9. ApplyPrice has its own copy of this table, and the two must agree.
    const int feeBoxes[4][3] = {{1, 18, 8}, {2, 19, 9}, {5, 20, 10}, {6, 21, 11}};
    // gridRow runs one ahead of r once the monthly row is in: the fee rows land on grid rows 0, 1,
    // 3 and 4, and the monthly row on 2.
    for (int r = 0, gridRow = 0; r < 4; ++r, ++gridRow) {
        if (r == 2) {  // the monthly row between take-out rent and overdue
            fees->addLayout(row({label("包月可借", edit), Txt[3], label("本,期限", edit), Txt[4],
                                 label("個月(本項--月份必須與包月收費設定相對應)", edit)}),
                            gridRow++, 0, 1, 9);
        }
        // Each fee takes three grid columns, for caption, box and unit. The third fee therefore
        // fills columns 6 to 8, and the monthly row above spans all 9.
        for (int c = 0; c < 3; ++c) {
            fees->addWidget(label(feeRows[r][c], edit), gridRow, c * 3);
            fees->addWidget(Txt[size_t(feeBoxes[r][c])], gridRow, c * 3 + 1);
            fees->addWidget(label("元/點", edit), gridRow, c * 3 + 2);
        }
    }
    form->addLayout(fees);
    form->addWidget(label("元/點(單位:天）例:逾3天,扣3元/點", edit));
    form->addWidget(label("次新天數計算說明：", edit));
    form->addWidget(label("當有設定次新,則新書轉舊天數失效", edit));
    form->addWidget(label("當次新31至60天時,新書1-30天,舊書61天起", edit));

    CMDBut = MaintenanceBar::makeButtons(edit);
    // The bar is handed the two callbacks that store a rule, so its add and modify buttons pass
    // through the checks in AddRule and ModifyRule.
    makeBar(CMDBut, [this] { AddRule(); }, [this] { ModifyRule(); });
    pinnedFoot()->addLayout(MaintenanceBar::buttonRow(CMDBut), 1);  // in sight under the scrolling form

    SSTab1 = new QTabWidget(this);
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    SSTab1->addTab(page1, QStringLiteral("輔助1租價設定"));
    SSTab1->addTab(page2, QStringLiteral("輔助2租費設定"));
    // These two calls create Optb, Cmba and Cmbe, which the load further down uses without a null
    // check. Command1 must exist before buildRuleTools, which connects it.
    buildCalculator(page1);
    buildRuleTools(page2);
    middle->addWidget(SSTab1, 2);

    // Tab follows the rule's rows, the fee table row by row (the boxes were
    // made by number), then the tools beside them.
    publicMod::setTabOrder({Txt[0], Opta[0], Opta[1], Opta[2], Opta[3], Command1, Cmbb, Chk, Txt[12], Txt[13],
                            Txt[14], Txt[15], Txt[22], Txt[23], Txt[7], Txt[16], Txt[17], Txt[1], Txt[18], Txt[8],
                            Txt[2], Txt[19], Txt[9], Txt[3], Txt[4], Txt[5], Txt[20], Txt[10], Txt[6], Txt[21],
                            Txt[11], CMDBut[4], CMDBut[5], CMDBut[0], CMDBut[1], CMDBut[2], CMDBut[3], SSTab1});
    // The load: the calculator's rounding, the bulk change's lists, the filter's
    // classes, the first tab, then categories, list and cleared fields.
    Optb[0]->setChecked(true);
    // The captions are also the key: CButa_Click looks the entry up again by the text shown, so a
    // caption has to stay the one that RuleBulkChange gives.
    for (const RuleBulkChange::Entry &e : RuleBulkChange::feeRuleEntries())
        Cmba->addItem(e.caption);
    Cmba->setCurrentIndex(1);
    Cmbe->addItem(QStringLiteral("新書轉舊"));
    Cmbe->setCurrentIndex(0);
    SSTab1->setCurrentIndex(0);
    LoadCategoryLists();
    LoadRuleList();
    // Comes last so that the number boxes start from 0, whatever the steps before have put into
    // them.
    ClearRuleFields();

    resizeWithinScreen(QSize(1000, 720));
    publicMod::CenterForm(this, 0, -1200);
}

// Lays out the price range, the twelve percentages and the rounding choice. Nothing is computed
// until one of the two apply buttons calls ApplyPrice.
void Frm_bk_setco::buildCalculator(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    GradPanel1 = new GradPanel(QStringLiteral("輔助設定租金點 (依書價套用)"), page);
    v->addWidget(GradPanel1);
    v->addStretch();
    auto *grid = new QGridLayout(GradPanel1);
    // The top margin leaves out the panel's own header, so the first row does not cover the
    // caption.
    grid->setContentsMargins(8, GradPanel1->HeaderHeight() + 6, 8, 8);

    auto priceBox = [&] {
        auto *box = new QLineEdit(QStringLiteral("100"), GradPanel1);
        box->setStyleSheet(QStringLiteral("background: rgb(192, 255, 192)"));
        box->setMaximumWidth(70);
        return box;
    };
    LowPrice = priceBox();
    HighPrice = priceBox();
    grid->addLayout(row({label("書價在", GradPanel1), LowPrice, label("元至", GradPanel1), HighPrice,
                         label("間", GradPanel1)}),
                    0, 0, 1, 7);
    GlossButton1 = new GlossButton(QStringLiteral("套用低價"), GradPanel1);
    GlossButton2 = new GlossButton(QStringLiteral("套用高價"), GradPanel1);
    for (GlossButton *b : {GlossButton1, GlossButton2})
        b->setMinimumSize(90, 28);
    grid->addLayout(row({GlossButton1, GlossButton2}), 1, 0, 1, 7);
    // Both buttons do the same work and differ just in the price the fees are based on.
    connect(GlossButton1, &GlossButton::Click, this, [this] { ApplyPrice(LowPrice); });
    connect(GlossButton2, &GlossButton::Click, this, [this] { ApplyPrice(HighPrice); });

    const char *rows[] = {"書籍內閱", "書籍外租", "單本逾期", "單本損毀"};
    const char *between[] = {"％,次", "％,舊", "％"};
    const char *defaults[] = {"10", "5", "5"};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(label(rows[r], GradPanel1), r + 2, 0);
        for (int c = 0; c < 3; ++c) {
            auto *box = new QLineEdit(QString::fromUtf8(defaults[c]), GradPanel1);
            box->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192)"));
            box->setMaximumWidth(50);
            Percent[size_t(r)][size_t(c)] = box;
            // Percentage boxes go to the odd grid columns 1, 3 and 5, with the text after each in
            // 2, 4 and 6. With the row caption in column 0 that makes the 7 columns the other rows
            // span.
            grid->addWidget(box, r + 2, 1 + c * 2);
            grid->addWidget(label(between[c], GradPanel1), r + 2, 2 + c * 2);
        }
    }
    auto *modes = new QButtonGroup(this);
    const char *captions[] = {"四捨五入", "無條件捨去", "小數2位"};
    auto *modeRow = new QHBoxLayout;
    // ApplyPrice turns the index of the checked button straight into a FeeCalculator::Rounding, so
    // the captions must stay in the order of that enumeration.
    for (int i = 0; i < 3; ++i) {
        Optb[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), GradPanel1);
        modes->addButton(Optb[size_t(i)], i);
        modeRow->addWidget(Optb[size_t(i)]);
    }
    modeRow->addStretch();
    grid->addLayout(modeRow, 6, 0, 1, 7);
}

// Puts together the filter, the two bulk changes and the file buttons. Condition A uses Txta 0 and
// 1, condition B Txta 2 and 3; the click handlers rely on these numbers.
void Frm_bk_setco::buildRuleTools(QWidget *page)
{
    auto *v = new QVBoxLayout(page);

    v->addWidget(makeFilter(page, true));

    auto *bulk = new QGroupBox(QStringLiteral("條件式變更內容"), page);
    auto *g = new QGridLayout(bulk);
    Cmba = new QComboBox(bulk);
    Cmbe = new QComboBox(bulk);
    for (size_t i = 0; i < Txta.size(); ++i)
        Txta[i] = new QLineEdit(bulk);
    CButa = new GlossButton(QStringLiteral("A.變更"), bulk);
    CButb = new GlossButton(QStringLiteral("B.變更"), bulk);
    for (GlossButton *b : {CButa, CButb})
        b->setMinimumSize(80, 28);
    RuleEditorParts::addBulkCondition(g, 0, Cmba, Txta[0], Txta[1], CButa);
    RuleEditorParts::addBulkCondition(g, 3, Cmbe, Txta[2], Txta[3], CButb);
    v->addWidget(bulk);
    connect(CButa, &GlossButton::Click, this, &Frm_bk_setco::CButa_Click);
    connect(CButb, &GlossButton::Click, this, &Frm_bk_setco::CButb_Click);

    addFileButtonRow(v, page, QStringLiteral("匯出租費設定"), QStringLiteral("匯入租費設定"));

    connect(Command1, &GlossButton::Click, this, &Frm_bk_setco::Command1_Click);
}

// Fills the category box and the filter from one reading of the categories, so both offer the same
// ones.
void Frm_bk_setco::LoadCategoryLists()
{
    // click() emits the clicked signal as well as checking the button, which setChecked would not
    // do, so anything connected to that click runs too.
    Opta[0]->click();
    const QStringList categories = readCategories();
    Cmbb->clear();
    Cmbb->addItem(QStringLiteral("全部"));
    Cmbb->addItems(categories);
    fillFilterLists(categories);
    // With no category on file the box still offers 全部, but the user is told to create categories
    // first and the filter is not run.
    if (categories.isEmpty()) {
        Msg::show(QStringLiteral("請先建立[類別]資料,才能設定資料"), Msg::Information, QStringLiteral("提示"), Msg::Ok,
                  this);
        return;
    }
    Cmbb->setCurrentIndex(0);
    Filter_Click();
}

QList<QPair<QString, int>> Frm_bk_setco::listHeaders() const
{
    QList<QPair<QString, int>> headers;
    for (const ListColumn &c : kListColumns)
        headers << qMakePair(QString::fromUtf8(c.header), c.twips);
    return headers;
}

QStringList Frm_bk_setco::listColumns() const
{
    QStringList columns;
    for (const ListColumn &c : kListColumns)
        columns << QString::fromUtf8(c.column);
    return columns;
}

void Frm_bk_setco::showRule(const Recordset &rs)
{
    Txt[0]->setText(rs.text(QStringLiteral("會員類別")));
    Cmbb->setEditText(rs.text(QStringLiteral("書籍類別")));
    // Starts at 1 because the member class was set above as plain text. The column lookup is
    // dereferenced unchecked, so each name in kFeeBoxColumns must exist in FeeRules::table();
    // numberBoxesHold depends on this as well.
    for (int i = 1; i < 24; ++i) {
        const QString column = QString::fromUtf8(kFeeBoxColumns[i]);
        Txt[size_t(i)]->setText(fieldText(fieldKindOf(FeeRules::table().column(column)->type), rs.value(column)));
    }
    const QVariant usesPrice = rs.value(QStringLiteral("書價"));
    if (!usesPrice.isNull())
        Chk->setChecked(usesPrice.toLongLong() == 1);
}

// Writes 0 rather than an empty text, since numberBoxesHold accepts an empty box for 預繳金額 alone.
// With the price tick on and a band of 0 to 0, priceBandValid refuses the rule until a high price
// is entered or the tick is removed.
void Frm_bk_setco::ClearRuleFields()
{
    for (int i = 1; i <= 22; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    Chk->setChecked(true);
}

// Has to run before the other checks: priceBandValid dereferences the parsed amounts without
// testing them and counts on this one having refused bad text.
bool Frm_bk_setco::numberBoxesHold()
{
    // Each box captioned by its list header; a money column takes an amount.
    QList<NumberBoxes::Field> fields;
    for (int i = 1; i < 24; ++i) {
        const QString column = QString::fromUtf8(kFeeBoxColumns[i]);
        QString caption = column;
        // Messages should name a box as the list does, so Txt[7], column 新舊, is reported as 新轉舊. A
        // column not in the list would keep its own name.
        for (const ListColumn &c : kListColumns)
            if (column == QString::fromUtf8(c.column))
                caption = QString::fromUtf8(c.header);
        const bool money = FeeRules::table().column(column)->type == ColType::Money;
        // 預繳金額 stays empty for a rule of no prepaid amount.
        fields << NumberBoxes::Field{Txt[size_t(i)], caption, money ? NumberBox::Kind::Amount : NumberBox::Kind::Whole,
                                     i == 23};
    }
    return NumberBoxes::hold(fields, this);
}

// 0 to 0 passes and means that next-new is not judged; 31 to 60 passes; 0 to 30 is refused, as is
// a text that is no whole number.
bool Frm_bk_setco::nextNewDaysValid()
{
    const auto from = NumberText::wholeNumber(Txt[16]->text());
    const auto to = NumberText::wholeNumber(Txt[17]->text());
    if (!from || !to || (*from == 0 && *to > 0)) {
        Msg::show(QStringLiteral("次新天數設定錯誤!! 起值=0,迄值不可大於零(>0)"), Msg::NoIcon, {}, Msg::Ok, this);
        return false;
    }
    return true;
}

// AddRule passes -1 for rowId, ModifyRule the id of the picked row. Returns false when the user
// declines the question below, otherwise whatever writeRule reports.
bool Frm_bk_setco::saveRule(qint64 rowId)
{
    QHash<QString, QString> texts;
    for (int i = 0; i < 24; ++i)
        texts.insert(QString::fromUtf8(kFeeBoxColumns[i]), Txt[size_t(i)]->text());
    // An empty question means there is nothing to ask. Any answer but yes stops the save and puts
    // the cursor in Txt[9], 舊外租, so the fee can be corrected.
    if (const QString question = FeeRules::freeOldBooksQuestion(texts); !question.isEmpty()
        && Msg::show(question, Msg::Question, QStringLiteral("租書設定"), Msg::YesNo, this) != Msg::AnsYes) {
        Txt[9]->setFocus();
        return false;
    }
    // These two columns have no text box, so they are added by hand. 書價 is stored as 1 or 0, and
    // showRule ticks the box for 1.
    texts.insert(QStringLiteral("書籍類別"), Cmbb->currentText());
    texts.insert(QStringLiteral("書價"), Chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return writeRule(rowId, texts);
}

bool Frm_bk_setco::priceBandValid()
{
    // Without the tick the band is not looked at, so 0 to 0 is accepted for such a rule.
    if (!Chk->isChecked())
        return true;
    // The counter applies a rule by book price only to a price within the band.
    const Money low = *Money::parse(Txt[12]->text());
    const Money high = *Money::parse(Txt[13]->text());
    // 100 to 100 holds exactly one price and passes; 200 to 100 and 0 to 0 are refused.
    if (high.isZero() || high < low) {
        Msg::show(QStringLiteral("採用書價租金:區間價〔%1 至 %2〕沒有任何書價落在其間,"
                                 "請設定區間價的高價(大於0且不小於低價),或取消〔採用書價租金〕!!")
                      .arg(low.text(), high.text()),
                  Msg::NoIcon, {}, Msg::Ok, this);
        Txt[13]->setFocus();
        return false;
    }
    return true;
}

// The checks stop at the first failure, so the user sees one message at a time and nothing is
// written.
void Frm_bk_setco::AddRule()
{
    if (!numberBoxesHold() || !nextNewDaysValid() || !priceBandValid())
        return;
    saveRule(-1);
}

void Frm_bk_setco::ModifyRule()
{
    if (!numberBoxesHold() || !nextNewDaysValid() || !priceBandValid())
        return;
    saveRule(Bar->pickedRowId());
}

void Frm_bk_setco::CMDBut_Click(int index)
{
    Bar->click(MaintenanceBar::Button(index));
}

// Fills the twelve fee boxes from one price and the percentages, overwriting what was typed there.
void Frm_bk_setco::ApplyPrice(QLineEdit *priceBox)
{
    const Money price = FeeCalculator::price(priceBox->text());
    // Both prices go into the rule's band whichever button was pressed, so the band matches the
    // range entered in the calculator.
    Txt[12]->setText(LowPrice->text());
    Txt[13]->setText(HighPrice->text());
    auto mode = FeeCalculator::Rounding::HalfEven;
    for (int i = 0; i < 3; ++i)
        if (Optb[size_t(i)]->isChecked())
            mode = FeeCalculator::Rounding(i);
    // The boxes of the new, next-new and old fees of the rows 內閱, 外租, 逾期, 損毀.
    const int boxes[4][3] = {{1, 18, 8}, {2, 19, 9}, {5, 20, 10}, {6, 21, 11}};
    // Percent[r][c] feeds box boxes[r][c]: the percentage for old books taken out, Percent[1][2],
    // sets Txt[9].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            // A fee too large to be one leaves its box as it was.
            if (const auto fee = FeeCalculator::fee(price, Percent[size_t(r)][size_t(c)]->text(), mode))
                Txt[size_t(boxes[r][c])]->setText(fee->text());
}

void Frm_bk_setco::CButa_Click()
{
    bulkChange(RuleBulkChange::find(RuleBulkChange::feeRuleEntries(), Cmba->currentText()), Txta[0]->text(),
               Txta[1]->text());
}

// Changes the new-to-old days of one category. B has no category box of its own and borrows A's,
// hence the demand below that A is set to 書籍類別.
void Frm_bk_setco::CButb_Click()
{
    if (Txta[2]->text().isEmpty()) {
        Msg::show(QStringLiteral("B項:欄位內容 , 必須有值!"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Txta[3]->text().isEmpty()) {
        Msg::show(QStringLiteral("B項:變更內容 , 必須有值!"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Cmbe->currentText() != QStringLiteral("新書轉舊"))
        return;
    if (Cmba->currentText() != QStringLiteral("書籍類別")) {
        Msg::show(QStringLiteral("B項:新書轉舊,A項必須指定是[書籍類別]"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    const QString category = Txta[0]->text();
    if (Msg::show(RuleBulkChange::newToOldQuestion(category, Txta[2]->text(), Txta[3]->text()), Msg::NoIcon,
                  QStringLiteral("變更內容值"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    // The texts are copied before the held run, so the work inside it reads no widgets. r is
    // filled by reference and is read after the run has returned.
    const QString from = Txta[2]->text(), to = Txta[3]->text();
    SqlResult r;
    PostingWait::runHeld(this, QStringLiteral("變更內容值"),
                         [&] { r = RuleBulkChange::changeNewToOld(category, from, to); });
    bulkChangeDone(r);
}

// The window is opened by name, and when left it names Frm_bk_setco in turn to come back here.
void Frm_bk_setco::Command1_Click()
{
    publicMod::ShowChildForm(this, QStringLiteral("Frm_bk_setcoday"));
}
