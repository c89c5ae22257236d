#include "members/Frm_user_add.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/CounterMemberPanel.h"
#include "ui/DisableClose.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/NumberBoxes.h"
#include "core/Msg.h"
#include "io/CardReader.h"
#include "core/Records.h"
#include "core/RocDate.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "core/IdNumber.h"
#include "members/MemberFilters.h"
#include "members/SecondaryCards.h"
#include "ui/MainWindowLink.h"
#include "ui/TextBoxGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QResizeEvent>
#include <QStyle>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

REGISTER_WINDOW(Frm_user_add);

using namespace MemberRecords;

namespace {

// Box colours of the member fields.
const QString kWhiteName = QStringLiteral("#FFFFFF");
const QString kLightYellowName = QStringLiteral("#FFFFC0");
const QString kGrey = QStringLiteral("#E0E0E0");
const QString kLightCyan = QStringLiteral("#C0FFFF");

const char *const kTypedLimit = "typedLimit";
const char *const kBoxIndex = "boxIndex";

// The detail labels the clear sets back to their bare titles.
const QList<QPair<int, QString>> &detailTitles()
{
    static const QList<QPair<int, QString>> t{
        {17, QStringLiteral("租書次數：")}, {18, QStringLiteral("消費金額：")}, {19, QStringLiteral("抵押物品：")},
        {20, QStringLiteral("租書狀況：")}, {21, QStringLiteral("租欠金額：")}, {22, QStringLiteral("逾期次數：")},
        {24, QStringLiteral("會員狀態：")}, {26, QStringLiteral("抵押金額：")}, {27, QStringLiteral("租書折數：")},
        {32, QStringLiteral("折數截止：")}, {41, QStringLiteral("已租書數：")}, {43, QStringLiteral("總逾期扣金：")},
        {44, QStringLiteral("總租欠還金：")}, {72, QStringLiteral("免費書類：")}, {73, QStringLiteral("免費本數：")},
        {76, QStringLiteral("固定租金：")}};
    return t;
}

void colour(QWidget *box, const QString &background, const QString &text = QString())
{
    QString css = QStringLiteral("background: %1;").arg(background);
    if (!text.isEmpty())
        css += QStringLiteral(" color: %1;").arg(text);
    box->setStyleSheet(css);
}

QPushButton *plainButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

GlossButton *formGlossButton(const QString &caption, QWidget *parent)
{
    auto *b = new GlossButton(caption, parent);
    b->setMinimumSize(72, 26);
    return b;
}

// A panel with room under its header band for the controls it groups.
QGridLayout *memberPanelGrid(GradPanel *panel)
{
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(8, panel->HeaderVisible() ? panel->HeaderHeight() + 6 : 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

}  // namespace

// ---- construction ------------------------------------------------------------

Frm_user_add::Frm_user_add() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("新增客戶"));
    buildControls();
    // A panel asks only for its header (it folds to it): in the narrow layout
    // the statistics and the search were cut to their headers and the status
    // panel's buttons to half a line. The panels keep what their controls need.
    for (GradPanel *p : findChildren<GradPanel *>())
        if (p->layout())
            p->setMinimumHeight(p->layout()->minimumSize().height());
    SSTab1->setMinimumHeight(std::max(SSTab1->minimumHeight(), SSTab1->minimumSizeHint().height()));
    wireTools();
    // F12 acts wherever the focus is within the window (Esc through the bar).
    KeyPreview::install(this, [this](QWidget *w, QKeyEvent *key) { return previewKey(w, key); });
    // The width the panes need side by side, a vertical scroll bar included.
    m_sideBySideWidth = m_panes->minimumSize().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    resizeWithinScreen(QSize(1280, 790));
    fitPanes();
    load();
}

void Frm_user_add::resizeEvent(QResizeEvent *event)
{
    ShopWindow::resizeEvent(event);
    fitPanes();
}

void Frm_user_add::fitPanes()
{
    if (m_panes)
        m_panes->setDirection(width() >= m_sideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

Frm_user_add::~Frm_user_add()
{
    // The unload.
    MainWindowLink::setFront(0);
}

void Frm_user_add::buildControls()
{
    // Laid out for 1280 x 800: on a smaller screen the window scrolls.
    auto *outer = new QHBoxLayout(scrollingContent());
    m_panes = outer;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left, 4);
    outer->addLayout(right, 5);

    auto label = [this](const QString &caption, QWidget *parent) { return new QLabel(caption, parent ? parent : this); };
    auto makeLabel1 = [this](int index, const QString &caption, QWidget *parent) {
        Label1[size_t(index)] = new QLabel(caption, parent);
        return Label1[size_t(index)];
    };

    // ---- left: counts, search, name search and filters, the member grid ----
    GradPanel1 = new GradPanel(QStringLiteral("會員統計"), this);
    {
        QGridLayout *g = memberPanelGrid(GradPanel1);
        // The three counts on one line, so the plan's 儲存 under the grid
        // stays in sight on a small screen.
        g->setHorizontalSpacing(18);
        g->addWidget(makeLabel1(16, QStringLiteral("會員類別統計"), GradPanel1), 0, 0);
        g->addWidget(makeLabel1(25, QStringLiteral("普通:0人　停租:0人"), GradPanel1), 0, 1);
        g->addWidget(makeLabel1(38, QStringLiteral("可停租:0人　不停租:0人　永停租:0人"), GradPanel1), 0, 2);
        g->setColumnStretch(3, 1);
    }
    left->addWidget(GradPanel1);

    GradPanel2 = new GradPanel(QStringLiteral("找尋"), this);
    {
        QGridLayout *g = memberPanelGrid(GradPanel2);
        g->addWidget(label(QStringLiteral("查尋項目"), GradPanel2), 0, 0);
        Cmbdir = new QComboBox(GradPanel2);
        Cmbdir->setEditable(true);
        g->addWidget(Cmbdir, 0, 1);
        g->addWidget(label(QStringLiteral("內容"), GradPanel2), 0, 2);
        Txtfind = new QLineEdit(GradPanel2);
        Txtfind->setToolTip(QStringLiteral("F12 - 引用記憶資料"));
        g->addWidget(Txtfind, 0, 3);
        CMDBut[6] = formGlossButton(QStringLiteral("找尋"), GradPanel2);
        g->addWidget(CMDBut[6], 0, 4);
    }
    left->addWidget(GradPanel2);

    {
        auto *row = new QHBoxLayout;
        row->addWidget(label(QStringLiteral("索引"), this));
        TxtSearch = new QLineEdit(this);
        row->addWidget(TxtSearch);
        row->addWidget(label(QStringLiteral("(姓名)"), this));
        row->addSpacing(12);
        row->addWidget(label(QStringLiteral("篩選"), this));
        Cmba = new QComboBox(this);
        row->addWidget(Cmba, 1);
        CButa = formGlossButton(QStringLiteral("確定"), this);
        row->addWidget(CButa);
        left->addLayout(row);
    }

    HFGrid = new FlexGrid(this);
    // The member list keeps a few rows in sight where the window scrolls.
    HFGrid->setMinimumHeight(HFGrid->horizontalHeader()->sizeHint().height() +
                             5 * HFGrid->verticalHeader()->defaultSectionSize() +
                             HFGrid->horizontalScrollBar()->sizeHint().height() + 2 * HFGrid->frameWidth());
    left->addWidget(HFGrid, 1);

    {
        auto *row = new QHBoxLayout;
        Cmbcp = new QComboBox(this);
        row->addWidget(Cmbcp);
        Cmdbkpall = plainButton(QStringLiteral("全體設定租權"), this);
        row->addWidget(Cmdbkpall);
        Cmdbkuall = plainButton(QStringLiteral("全體設定書數"), this);
        row->addWidget(Cmdbkuall);
        Cmdbkayn[0] = plainButton(QStringLiteral("全要提"), this);
        Cmdbkayn[1] = plainButton(QStringLiteral("全不提"), this);
        Cmdcoayn[0] = plainButton(QStringLiteral("全要提"), this);
        Cmdcoayn[1] = plainButton(QStringLiteral("全不提"), this);
        row->addStretch();
        left->addLayout(row);
        auto *prompts = new QHBoxLayout;
        prompts->addWidget(label(QStringLiteral("重複提示"), this));
        prompts->addWidget(Cmdbkayn[0]);
        prompts->addWidget(Cmdbkayn[1]);
        prompts->addSpacing(12);
        prompts->addWidget(label(QStringLiteral("押金提示"), this));
        prompts->addWidget(Cmdcoayn[0]);
        prompts->addWidget(Cmdcoayn[1]);
        prompts->addStretch();
        left->addLayout(prompts);
    }
    {
        auto *row = new QHBoxLayout;
        row->addWidget(label(QStringLiteral("生日"), this));
        Cmbday = new QComboBox(this);
        row->addWidget(Cmbday);
        Txtbday = new QLineEdit(QStringLiteral("921122"), this);
        Txtbday->setMaximumWidth(90);
        row->addWidget(Txtbday);
        Cmdbday[0] = plainButton(QStringLiteral("勾選"), this);
        Cmdbday[1] = plainButton(QStringLiteral("不勾選"), this);
        row->addWidget(Cmdbday[0]);
        row->addWidget(Cmdbday[1]);
        row->addWidget(label(QStringLiteral("租書-解除18禁"), this));
        row->addStretch();
        left->addLayout(row);
    }

    GradPanel5 = new GradPanel(QStringLiteral("生日格式化"), this);
    {
        QGridLayout *g = memberPanelGrid(GradPanel5);
        g->addWidget(label(QStringLiteral("生日內有帶"), GradPanel5), 0, 0);
        Text1 = new QLineEdit(QStringLiteral("."), GradPanel5);
        Text1->setMaximumWidth(40);
        g->addWidget(Text1, 0, 1);
        g->addWidget(label(QStringLiteral("符號清除"), GradPanel5), 0, 2);
        Command1 = plainButton(QStringLiteral("格式化"), GradPanel5);
        g->addWidget(Command1, 0, 3);
        Command4 = plainButton(QStringLiteral("西轉民"), GradPanel5);
        g->addWidget(Command4, 0, 4);
        g->addWidget(label(QStringLiteral("自動格式化780815,空值補0"), GradPanel5), 1, 0, 1, 3);
        g->addWidget(label(QStringLiteral("空值,系統自動填入滿18歲"), GradPanel5), 1, 3, 1, 2);
        Command3 = plainButton(QStringLiteral("匯出文字檔"), GradPanel5);
        g->addWidget(Command3, 0, 5);
        Command6 = plainButton(QStringLiteral("匯出 Excel"), GradPanel5);
        g->addWidget(Command6, 1, 5);
    }
    left->addWidget(GradPanel5);

    // ---- right: the member's fields ----
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(3);
    right->addLayout(fields);

    auto lineBox = [this](int index) {
        auto *box = new QLineEdit(this);
        box->setProperty(kBoxIndex, index);
        Txt[size_t(index)] = box;
        return box;
    };
    auto multiBox = [this](int index, QWidget *parent) {
        auto *box = new QPlainTextEdit(parent);
        box->setProperty(kBoxIndex, index);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setTabChangesFocus(true);
        Txt[size_t(index)] = box;
        return box;
    };
    for (int i = 0; i <= 32; ++i)
        if ((i != 13 && i < 20) || i > 26)
            lineBox(i);
    multiBox(13, this)->setMaximumHeight(46);
    // The lines of the member's columns hold as many whole characters as
    // their column takes (類別 and 卡號 20, what an index holds of 姓名,
    // 身份證, 電話 and 手機).
    for (const auto &[index, column] : {std::pair{1, "類別"}, {2, "卡號"}, {5, "姓名"}, {6, "性別"}, {7, "生日"},
                                        {8, "身份證"}, {9, "電話"}, {10, "手機"}, {11, "信箱"}, {12, "地址"},
                                        {14, "抵押"}, {29, "地址1"}, {31, "部門"}})
        TextBoxGuard::limitToColumn(static_cast<QLineEdit *>(Txt[size_t(index)]), QStringLiteral("客戶資料"),
                                    QString::fromUtf8(column));

    // Row by row; two fields to a row where they fit.
    int r = 0;
    auto place = [&](int row, int col, const QString &caption, int index, int span = 1) {
        fields->addWidget(label(caption, this), row, col);
        fields->addWidget(Txt[size_t(index)], row, col + 1, 1, span);
    };
    auto buttons = [&](std::initializer_list<QPushButton *> list, int row, int col, int span) {
        auto *box = new QHBoxLayout;
        box->setSpacing(2);
        for (QPushButton *b : list)
            box->addWidget(b);
        fields->addLayout(box, row, col, 1, span);
    };
    const char *vip[] = {"零租", "點數", "包月"};
    for (int i = 0; i < 3; ++i)
        Cmdvip[size_t(i)] = plainButton(QString::fromUtf8(vip[i]), this);
    Cmdpw[0] = plainButton(QStringLiteral("1:N"), this);
    Cmdpw[1] = plainButton(QStringLiteral("2:Y"), this);
    Cmdsex[0] = plainButton(QStringLiteral("1:男"), this);
    Cmdsex[1] = plainButton(QStringLiteral("2:女"), this);
    const char *bkp[] = {"1.可停租", "2.不停租", "3.永停租"};
    for (int i = 0; i < 3; ++i)
        Cmdbkp[size_t(i)] = plainButton(QString::fromUtf8(bkp[i]), this);
    for (auto *pair : {&Cmdbkyn, &Cmdcoyn}) {
        (*pair)[0] = plainButton(QStringLiteral("Y"), this);
        (*pair)[1] = plainButton(QStringLiteral("N"), this);
    }

    place(r, 0, QStringLiteral("建檔日期"), 0);
    place(r, 2, QStringLiteral("客戶類別"), 1);
    buttons({Cmdvip[0], Cmdvip[1], Cmdvip[2]}, r, 4, 2);
    ++r;
    place(r, 0, QStringLiteral("客戶卡號"), 2);
    place(r, 2, QStringLiteral("密碼保護"), 3);
    buttons({Cmdpw[0], Cmdpw[1]}, r, 4, 2);
    ++r;
    place(r, 0, QStringLiteral("租書密碼"), 4);
    place(r, 2, QStringLiteral("網路密碼"), 17);
    ++r;
    place(r, 0, QStringLiteral("姓名"), 5);
    place(r, 2, QStringLiteral("性別"), 6);
    buttons({Cmdsex[0], Cmdsex[1]}, r, 4, 2);
    ++r;
    place(r, 0, QStringLiteral("生日"), 7);
    place(r, 2, QStringLiteral("身份證號"), 8);
    Command5 = plainButton(QStringLiteral("驗證"), this);
    fields->addWidget(label(QStringLiteral("格:921122"), this), r, 4);
    fields->addWidget(Command5, r, 5);
    ++r;
    place(r, 0, QStringLiteral("電話"), 9);
    place(r, 2, QStringLiteral("手機"), 10);
    ++r;
    place(r, 0, QStringLiteral("信箱"), 11, 3);
    place(r, 4, QStringLiteral("部門單位"), 31);
    ++r;
    place(r, 0, QStringLiteral("地址1"), 12, 4);
    Command2 = plainButton(QStringLiteral("輔助"), this);
    fields->addWidget(Command2, r, 5);
    ++r;
    place(r, 0, QStringLiteral("地址2"), 29, 4);
    ++r;
    place(r, 0, QStringLiteral("備註"), 13, 3);
    Cmdtools[0] = plainButton(QStringLiteral("加入"), this);
    Cmdshared[0] = plainButton(QStringLiteral("選取"), this);
    buttons({Cmdtools[0], Cmdshared[0]}, r, 4, 2);
    ++r;
    place(r, 0, QStringLiteral("抵押物品"), 14, 3);
    Cmdtools[1] = plainButton(QStringLiteral("加入"), this);
    Cmdshared[1] = plainButton(QStringLiteral("選取"), this);
    buttons({Cmdtools[1], Cmdshared[1]}, r, 4, 2);
    ++r;
    place(r, 0, QStringLiteral("抵押金額"), 15);
    place(r, 2, QStringLiteral("租書折數"), 16);
    fields->addWidget(label(QStringLiteral("%,本項歸屬〔零租開通-續折〕"), this), r, 4, 1, 2);
    ++r;
    place(r, 0, QStringLiteral("租書權限"), 18);
    buttons({Cmdbkp[0], Cmdbkp[1], Cmdbkp[2]}, r, 2, 4);
    ++r;
    place(r, 0, QStringLiteral("限租本數"), 19);
    place(r, 2, QStringLiteral("新書限本"), 32);
    fields->addWidget(label(QStringLiteral("(0:不限)"), this), r, 4);
    ++r;
    Chk = new QCheckBox(QStringLiteral("租書自動由押金扣除(限零租)"), this);
    fields->addWidget(Chk, r, 0, 1, 3);
    Chk18 = new QCheckBox(QStringLiteral("租書-解除18禁"), this);
    fields->addWidget(Chk18, r, 3, 1, 2);
    ++r;
    place(r, 0, QStringLiteral("重複租書提示"), 28);
    buttons({Cmdbkyn[0], Cmdbkyn[1]}, r, 2, 1);
    place(r, 3, QStringLiteral("押金提示"), 30);
    buttons({Cmdcoyn[0], Cmdcoyn[1]}, r, 5, 1);
    ++r;
    place(r, 0, QStringLiteral("回饋累積金額"), 27);
    Cmdfeedlog = plainButton(QStringLiteral("記錄"), this);
    fields->addWidget(Cmdfeedlog, r, 2);
    CBut[3] = formGlossButton(QStringLiteral("舊卡轉換新卡"), this);
    CBut[3]->setToolTip(QStringLiteral("當會員有遺失會員卡,可直接輸入{新卡}轉換;立即使用"));
    fields->addWidget(CBut[3], r, 3, 1, 2);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);
    for (int i = 0; i <= 32; ++i)
        if (i < 20 || i > 26)
            Txt[size_t(i)]->setMinimumWidth(i == 0 || i == 2 ? 110 : 80);
    // Tab follows the rows, left box before right box (the boxes were made by number).
    publicMod::setTabOrder({Txt[0], Txt[1], Txt[2], Txt[3], Txt[4], Txt[17], Txt[5], Txt[6], Txt[7], Txt[8], Txt[9],
                            Txt[10], Txt[11], Txt[31], Txt[12], Txt[29], Txt[13], Txt[14], Txt[15], Txt[16], Txt[18],
                            Txt[19], Txt[32], Chk, Chk18, Txt[28], Txt[30], Txt[27]});
    for (QPushButton *b : {Cmdvip[0], Cmdvip[1], Cmdvip[2], Cmdpw[0], Cmdpw[1], Cmdsex[0], Cmdsex[1], Cmdbkp[0],
                           Cmdbkp[1], Cmdbkp[2], Cmdbkyn[0], Cmdbkyn[1], Cmdcoyn[0], Cmdcoyn[1], Cmdtools[0],
                           Cmdtools[1], Cmdshared[0], Cmdshared[1], Command2, Command5, Cmdfeedlog})
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    // ---- the record buttons, in sight under the scrolling panes ----
    {
        QHBoxLayout *row = pinnedFoot();
        Label3 = new QLabel(QStringLiteral("動作"), this);
        Label3->setMinimumWidth(40);
        row->addWidget(Label3);
        CMDBut[0] = formGlossButton(QStringLiteral("新增"), this);
        CMDBut[4] = formGlossButton(QStringLiteral("儲存"), this);
        CMDBut[1] = formGlossButton(QStringLiteral("修改"), this);
        CMDBut[5] = formGlossButton(QStringLiteral("取消"), this);
        CMDBut[2] = formGlossButton(QStringLiteral("刪除"), this);
        CBut[0] = formGlossButton(QStringLiteral("清空"), this);
        CMDBut[7] = formGlossButton(QStringLiteral("讀IC卡"), this);
        CMDBut[3] = formGlossButton(QStringLiteral("Esc 離開"), this);
        for (GlossButton *b : {CMDBut[0], CMDBut[4], CMDBut[1], CMDBut[5], CMDBut[2], CBut[0], CMDBut[7], CMDBut[3]})
            row->addWidget(b);
        row->addStretch();
    }

    // ---- the tab pages: status and memberships; secondary cards ----
    SSTab1 = new QTabWidget(this);
    right->addWidget(SSTab1, 1);
    SSTab1->setMinimumHeight(230);
    auto *page0 = new QWidget(SSTab1);
    auto *page0Layout = new QHBoxLayout(page0);
    GradPanel3 = new GradPanel(QStringLiteral("會員狀態"), page0);
    {
        QGridLayout *g = memberPanelGrid(GradPanel3);
        const QList<QPair<int, QString>> &titles = detailTitles();
        int row = 0, col = 0;
        for (const auto &t : titles) {
            g->addWidget(makeLabel1(t.first, t.second, GradPanel3), row, col);
            if (++col == 3) {
                col = 0;
                ++row;
            }
        }
        if (col)
            ++row;
        TxtMsg = new QPlainTextEdit(GradPanel3);
        TxtMsg->setReadOnly(true);
        TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        TxtMsg->setMaximumHeight(48);
        g->addWidget(TxtMsg, row++, 0, 1, 3);
        auto *buttons = new QHBoxLayout;
        Cmdb = plainButton(QStringLiteral("調整還書日期"), GradPanel3);
        Cmda[0] = plainButton(QStringLiteral("普通"), GradPanel3);
        Cmda[1] = plainButton(QStringLiteral(" 停租"), GradPanel3);
        Cmdbkzall = plainButton(QStringLiteral("全體不停租"), GradPanel3);
        Command7 = plainButton(QStringLiteral("全部點數加總"), GradPanel3);
        for (QPushButton *b : {Cmdb, Cmda[0], Cmda[1], Cmdbkzall, Command7})
            buttons->addWidget(b);
        g->addLayout(buttons, row, 0, 1, 3);
    }
    page0Layout->addWidget(GradPanel3, 3);
    GradPanel4 = new GradPanel(QStringLiteral("開通.續包點"), page0);
    {
        QGridLayout *g = memberPanelGrid(GradPanel4);
        const char *open[] = {"點數開卡續", "包月開卡續", "零折開卡續"};
        for (int i = 0; i < 3; ++i) {
            Cmdopen[size_t(i)] = plainButton(QString::fromUtf8(open[i]), GradPanel4);
            g->addWidget(Cmdopen[size_t(i)], i, 0);
        }
        DBut[0] = formGlossButton(QStringLiteral("購點記錄"), GradPanel4);
        DBut[1] = formGlossButton(QStringLiteral("購包記錄"), GradPanel4);
        CBut[1] = formGlossButton(QStringLiteral("異動點數"), GradPanel4);
        CBut[2] = formGlossButton(QStringLiteral("異動包月"), GradPanel4);
        CBut[4] = formGlossButton(QStringLiteral("異動租欠"), GradPanel4);
        CBut[5] = formGlossButton(QStringLiteral("異動回饋"), GradPanel4);
        g->addWidget(DBut[0], 3, 0);
        g->addWidget(DBut[1], 4, 0);
        g->addWidget(CBut[1], 0, 1);
        g->addWidget(CBut[2], 1, 1);
        g->addWidget(CBut[4], 2, 1);
        g->addWidget(CBut[5], 3, 1);
    }
    page0Layout->addWidget(GradPanel4, 2);
    SSTab1->addTab(page0, QStringLiteral("正卡資料"));

    auto *page1 = new QWidget(SSTab1);
    auto *page1Layout = new QHBoxLayout(page1);
    HFGrida = new FlexGrid(page1);
    page1Layout->addWidget(HFGrida, 3);
    GradPanel7 = new GradPanel(QStringLiteral("副卡資料"), page1);
    {
        QGridLayout *g = memberPanelGrid(GradPanel7);
        const char *captions[] = {"副卡號", "姓名", "性別", "生日", "正副關係", "備註", "系統序號"};
        for (int i = 20; i <= 26; ++i) {
            g->addWidget(label(QString::fromUtf8(captions[i - 20]), GradPanel7), i - 20, 0);
            if (i == 25) {
                g->addWidget(multiBox(25, GradPanel7), i - 20, 1, 1, 2);
                continue;
            }
            auto *box = new QLineEdit(GradPanel7);
            box->setProperty(kBoxIndex, i);
            Txt[size_t(i)] = box;
            g->addWidget(box, i - 20, 1, 1, i == 22 ? 1 : 2);
        }
        Cmdasex[0] = plainButton(QStringLiteral("男"), GradPanel7);
        Cmdasex[1] = plainButton(QStringLiteral("女"), GradPanel7);
        auto *sex = new QHBoxLayout;
        sex->addWidget(Cmdasex[0]);
        sex->addWidget(Cmdasex[1]);
        g->addLayout(sex, 2, 2);
        auto *buttons = new QHBoxLayout;
        const char *card[] = {"新增", "修改", "刪除", "清空"};
        for (int i = 0; i < 4; ++i) {
            CaBut[size_t(i)] = formGlossButton(QString::fromUtf8(card[i]), GradPanel7);
            buttons->addWidget(CaBut[size_t(i)]);
        }
        g->addLayout(buttons, 7, 0, 1, 3);
    }
    page1Layout->addWidget(GradPanel7, 2);
    SSTab1->addTab(page1, QStringLiteral("副卡資料"));

    GradPanel6 = new GradPanel(QStringLiteral("方案"), this);
    {
        QGridLayout *g = memberPanelGrid(GradPanel6);
        const char *captions[] = {"方案", "模式", "期限", "單折扣", "免書數", "內金點", "外金點", "內折扣", "外折扣"};
        for (int i = 0; i < 9; ++i) {
            g->addWidget(label(QString::fromUtf8(captions[i]), GradPanel6), (i / 5) * 2, i % 5);
            Txtpjt[size_t(i)] = new QLineEdit(GradPanel6);
            Txtpjt[size_t(i)]->setReadOnly(i != 2);  // 期限 is edited and saved by 儲存
            g->addWidget(Txtpjt[size_t(i)], (i / 5) * 2 + 1, i % 5);
        }
        // 儲存 at the end of the row that holds 期限, the plan button in the
        // free place of the second row.
        Cmdpjt = plainButton(QStringLiteral("零租.點數.包月-加續方案"), GradPanel6);
        Cdmsave = plainButton(QStringLiteral("儲存"), GradPanel6);
        g->addWidget(Cdmsave, 1, 5);
        g->addWidget(Cmdpjt, 3, 4, 1, 2);
    }
    // The plan of the shown member stands under the member grid.
    left->insertWidget(left->indexOf(HFGrid) + 1, GradPanel6);
    // Tab goes down the left side: the finds, the plan under the grid, the tools.
    publicMod::setTabOrder({Cmbdir, Txtfind, TxtSearch, Cmba, Txtpjt[2], Cdmsave, Cmbcp, Cmbday, Txtbday, Text1});

    // ---- box properties ----
    auto line = [this](int i) { return static_cast<QLineEdit *>(Txt[size_t(i)]); };
    for (int i : {0, 1, 3, 6, 18, 28, 30, 26, 22}) {
        line(i)->setReadOnly(true);
        colour(line(i), kLightYellowName);
    }
    for (int i : {14, 15, 27}) {
        line(i)->setReadOnly(true);
        colour(line(i), kGrey, i == 27 ? QStringLiteral("red") : QString());
    }
    colour(line(16), kLightCyan);
    for (int i : {15, 16, 19, 27, 32})
        line(i)->setAlignment(Qt::AlignRight);
    line(4)->setEchoMode(QLineEdit::Password);
    line(17)->setEchoMode(QLineEdit::Password);
    line(2)->setToolTip(QStringLiteral("最大13碼,請按[清空]才能建立卡號"));
    line(7)->setToolTip(QStringLiteral("民國年格式：921122(年月日)"));
    line(20)->setToolTip(QStringLiteral("最大13碼"));
    line(23)->setToolTip(QStringLiteral("最大7碼"));
    // Typing limits only: a stored or read value may be longer (a stored
    // card of 20 characters, an AD birthday from the IC card) and is kept whole.
    for (const auto &limit : QList<QPair<int, int>>{{2, 13}, {7, 7}, {17, 10}, {19, 10}, {32, 10},
                                                   {20, 13}, {21, 10}, {23, 7}, {24, 20}})
        line(limit.first)->setProperty(kTypedLimit, limit.second);
    for (int i = 0; i <= 32; ++i)
        Txt[size_t(i)]->installEventFilter(this);

    // Grid events: mouse-up and arrow keys show the row's member.
    HFGrid->viewport()->installEventFilter(this);
    HFGrid->installEventFilter(this);
    HFGrida->viewport()->installEventFilter(this);
    HFGrida->installEventFilter(this);

    // ---- wiring ----
    Bar = new MaintenanceBar(this, {},
                             {[this] { AddMember(); }, [this] { UpdateMember(); }, [this] { DeleteMember(); },
                              [this] { publicMod::ImeOff(Txt[2]); },
                              [this](MaintenanceBar::Button b) { afterBarClick(b); },
                              [this] { return !SelCard.isEmpty(); }});
    for (size_t i = 0; i < 6; ++i)
        Bar->setButton(MaintenanceBar::Button(i), CMDBut[i]);
    for (int i : {6, 7})
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CmdButClick(i); });
    connect(CBut[0], &GlossButton::Click, this, [this] {
        ClearMemberFields();
        Txt[2]->setFocus();
    });
    // The secondary cards' 新增, 修改 and 刪除 act at once on the panel's boxes
    // (the card is the 副卡號 typed there); Esc stays the editor's.
    MaintenanceBar::Handlers cards{[this] { CaButClick(0); }, [this] { CaButClick(1); }, [this] { CaButClick(2); },
                                   {}, {}, [] { return true; }};
    cards.editState = false;
    cards.escapeLeaves = false;
    CardBar = new MaintenanceBar(this, {}, cards);
    CardBar->setButton(MaintenanceBar::Add, CaBut[0]);
    CardBar->setButton(MaintenanceBar::Modify, CaBut[1]);
    CardBar->setButton(MaintenanceBar::Delete, CaBut[2]);
    connect(CaBut[3], &GlossButton::Click, this, [this] { CaButClick(3); });
    auto value = [this](QPushButton *b, int box, const QString &v) {
        connect(b, &QPushButton::clicked, this, [this, box, v] { setText(box, v); });
    };
    value(Cmdvip[0], 1, QStringLiteral("零租"));
    value(Cmdvip[1], 1, QStringLiteral("點數"));
    value(Cmdvip[2], 1, QStringLiteral("包月"));
    value(Cmdpw[0], 3, QStringLiteral("N"));
    value(Cmdpw[1], 3, QStringLiteral("Y"));
    value(Cmdsex[0], 6, QStringLiteral("男"));
    value(Cmdsex[1], 6, QStringLiteral("女"));
    value(Cmdbkp[0], 18, QStringLiteral("1"));
    value(Cmdbkp[1], 18, QStringLiteral("2"));
    value(Cmdbkp[2], 18, QStringLiteral("3"));
    value(Cmdbkyn[0], 28, QStringLiteral("Y"));
    value(Cmdbkyn[1], 28, QStringLiteral("N"));
    value(Cmdcoyn[0], 30, QStringLiteral("Y"));
    value(Cmdcoyn[1], 30, QStringLiteral("N"));
    value(Cmdasex[0], 22, QStringLiteral("男"));
    value(Cmdasex[1], 22, QStringLiteral("女"));
    connect(Command5, &QPushButton::clicked, this, &Frm_user_add::CheckIdNumber);
    // The word-list help of 備註 and 抵押物品 (抵押物品 is stored in 抵押).
    connect(Cmdtools[0], &QPushButton::clicked, this, [this] {
        WordLists::addFieldText(QStringLiteral("備註"), QStringLiteral("備註："), text(13), this);
    });
    connect(Cmdtools[1], &QPushButton::clicked, this, [this] {
        WordLists::addFieldText(QStringLiteral("抵押物品"), QStringLiteral("抵押物品："), text(14), this);
    });
    connect(Cmdshared[0], &QPushButton::clicked, this, [this] { WordLists::openPicker(this, 8); });
    connect(Cmdshared[1], &QPushButton::clicked, this, [this] { WordLists::openPicker(this, 11); });
    connect(TxtSearch, &QLineEdit::textChanged, this, &Frm_user_add::NameSearch);
    connect(Txtfind, &QLineEdit::returnPressed, this, &Frm_user_add::find_rs);
}

// ---- the load ----------------------------------------------------------------

void Frm_user_add::load()
{
    publicMod::CenterForm(this, 0, -300);
    DisableClose::RemoveCloseMenu(this);
    MainWindowLink::setFront(1);
    SSTab1->setCurrentIndex(0);
    for (int i : {2, 4, 7})
        publicMod::MakeCodeBox(Txt[size_t(i)]);  // letters upper-cased as typed, no input method
    for (int i : {8, 9, 10, 11, 15, 16, 17, 19})
        publicMod::ImeOff(Txt[size_t(i)]);

    const EditorGates gates = editorGates(StaffSession);
    DBut[0]->setEnabled(gates.pointsLog);
    DBut[1]->setEnabled(gates.monthLog);
    CBut[1]->setEnabled(gates.pointsEdit);
    CBut[4]->setEnabled(gates.arrearsEdit);
    CBut[2]->setEnabled(gates.monthEdit);

    Cmbdir->clear();
    Cmbdir->addItems(searchFields());
    Cmbdir->setCurrentIndex(1);
    Cmba->clear();
    Cmba->addItems(MemberFilters::entries());
    Cmba->setCurrentIndex(8);
    Cmbcp->clear();
    Cmbcp->addItems({QStringLiteral("1.可停租"), QStringLiteral("2.不停租"), QStringLiteral("3.永停租")});
    Cmbcp->setCurrentIndex(0);
    Cmbday->clear();
    Cmbday->addItems({QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral("<>")});
    Cmbday->setCurrentIndex(0);

    Cmdb->setEnabled(false);
    Bar->setEditing(false);
    read_rs();
    ClearMemberFields();
}

// ---- boxes -------------------------------------------------------------------

QString Frm_user_add::text(int index) const
{
    QWidget *box = Txt.at(size_t(index));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        return TextBoxGuard::textOf(multi);
    return {};
}

void Frm_user_add::setText(int index, const QString &value)
{
    QWidget *box = Txt.at(size_t(index));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        TextBoxGuard::setStoredText(line, value);  // whole, as stored
    else if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        multi->setPlainText(value);
}

bool Frm_user_add::isLocked(int index) const
{
    QWidget *box = Txt.at(size_t(index));
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->isReadOnly();
    if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        return multi->isReadOnly();
    return true;
}

void Frm_user_add::lockCardBox(bool locked)
{
    auto *card = static_cast<QLineEdit *>(Txt[2]);
    card->setReadOnly(locked);
    colour(card, locked ? kGrey : kWhiteName);
}

MemberForm Frm_user_add::form() const
{
    MemberForm f;
    f.date = text(0);
    f.kind = text(1);
    f.card = text(2);
    f.protect = text(3);
    f.password = text(4);
    f.name = text(5);
    f.sex = text(6);
    f.birthday = text(7);
    f.idNumber = text(8);
    f.phone = text(9);
    f.mobile = text(10);
    f.email = text(11);
    f.address = text(12);
    f.address2 = text(29);
    f.remark = text(13);
    f.pledge = text(14);
    f.deposit = text(15);
    f.discount = text(16);
    f.depositPays = Chk->isChecked();
    f.netPassword = text(17);
    f.right = text(18);
    f.limit = text(19);
    f.newLimit = text(32);
    f.adultUnlocked = Chk18->isChecked();
    f.repeatPrompt = text(28);
    f.depositPrompt = text(30);
    f.department = text(31);
    return f;
}

void Frm_user_add::showForm(const MemberForm &f)
{
    const QList<QPair<int, QString>> boxes{
        {0, f.date},         {1, f.kind},      {2, f.card},        {3, f.protect},   {4, f.password},
        {5, f.name},         {6, f.sex},       {7, f.birthday},    {8, f.idNumber},  {9, f.phone},
        {10, f.mobile},      {11, f.email},    {12, f.address},    {29, f.address2}, {13, f.remark},
        {14, f.pledge},      {15, f.deposit},  {16, f.discount},   {17, f.netPassword}, {18, f.right},
        {19, f.limit},       {32, f.newLimit}, {27, f.rebate},     {28, f.repeatPrompt}, {30, f.depositPrompt},
        {31, f.department}};
    for (const auto &b : boxes)
        setText(b.first, b.second);
    Chk->setChecked(f.depositPays);
    Chk18->setChecked(f.adultUnlocked);
}

void Frm_user_add::receivePickedWord(int code, const QString &word)
{
    if (code == 8)
        setText(13, word);
    else if (code == 11)
        setText(14, word);
}

// ---- list and search -----------------------------------------------------------

void Frm_user_add::fillMemberGrid(const Recordset &rs)
{
    HFGrid->setDataSource(rs);
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
}

void Frm_user_add::read_rs()
{
    SelCard.clear();
    const MemberList list = memberList();
    if (list.rows.ok())
        fillMemberGrid(list.rows);
    Label1[16]->setText(classCountsText());
    Label1[25]->setText(stateCountsText(list.normal, list.other));
    Label1[38]->setText(rightCountsText(list.may, list.never, list.always));
}

void Frm_user_add::takeMemberKey(const QString &key)
{
    Txtfind->setText(key);
    find_rs();
}

void Frm_user_add::find_rs()
{
    const QString field = Cmbdir->currentText();
    if (!searchFields().contains(field)) {
        Msg::show(QStringLiteral("不正確的〔查尋項目〕,系統無法正確找尋客戶資料!!"), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    const QString value = Txtfind->text();
    QString error;
    const std::optional<QString> card = findCard(field, value, &error);
    // A search that failed is never "not found": the member may well be stored.
    if (!error.isEmpty()) {
        Msg::show(QStringLiteral("系統無法找尋客戶資料!!\n") + error, Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    if (!card) {
        Msg::show(QStringLiteral("系統無法找到指定〔") + field + QStringLiteral("=") + value + QStringLiteral("〕的客戶資料"),
                  Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    SelCard = *card;
    ShowVipDetails(SelCard);
}

void Frm_user_add::NameSearch()
{
    Recordset rs = membersNamed(TxtSearch->text());
    if (rs.ok())
        fillMemberGrid(rs);
}

// ---- the detail panel ----------------------------------------------------------

void Frm_user_add::ShowVipDetails(const QString &card)
{
    SelCard = card;
    const VipDetails d = vipDetails(card);
    if (!d.error.isEmpty()) {
        Msg::show(QStringLiteral("系統無法讀取〔客戶卡號：") + card + QStringLiteral("〕詳細資料!!\n") + d.error,
                  Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    if (!d.found) {
        // The fields keep the member shown before; nothing else of an unknown
        // card is worth showing.
        Msg::show(QStringLiteral("系統未找到〔客戶卡號：") + card + QStringLiteral("〕詳細資料."), Msg::NoIcon, QString(),
                  Msg::Ok, this);
        return;
    }
    applyDetails(d);
}

void Frm_user_add::applyDetails(const VipDetails &d)
{
    const QVariantMap &m = d.member;
    auto v = [&m](const char *column) {
        const QString name = QString::fromUtf8(column);
        const QVariant value = m.value(name);
        // The balances are money columns, shown as amounts ("12.5").
        static const QStringList money{QStringLiteral("消費金額"), QStringLiteral("租欠金額"), QStringLiteral("押金"),
                                       QStringLiteral("回饋金")};
        if (money.contains(name) && !value.isNull())
            return Money::fromColumn(value).text();
        return shownValue(value);
    };

    lockCardBox(true);
    setText(0, dateBoxText(m.value(QStringLiteral("日期"))));
    setText(1, v("類別"));
    setText(2, v("卡號"));
    setText(3, m.value(QStringLiteral("保密")).toLongLong() == 1 && !m.value(QStringLiteral("保密")).isNull()
                   ? QStringLiteral("Y")
                   : QStringLiteral("N"));
    // The secrets are never shown, not even their hashes: the boxes stay empty
    // and say whether one is set; only a newly typed secret replaces it.
    auto secret = [this, &v](int box, const char *column) {
        setText(box, QString());
        static_cast<QLineEdit *>(Txt[size_t(box)])
            ->setPlaceholderText(v(column).isEmpty() ? QString() : QStringLiteral("(已設定)"));
    };
    secret(4, "密碼");
    secret(17, "網碼");
    const QList<QPair<int, const char *>> boxes{
        {5, "姓名"},   {6, "性別"},     {7, "生日"},     {8, "身份證"},   {9, "電話"},     {10, "手機"},
        {11, "信箱"},  {12, "地址"},    {29, "地址1"},   {13, "備註"},    {14, "抵押"},    {15, "押金"},
        {16, "折扣"},  {18, "租權"},    {19, "限本"},    {32, "新限本"},  {27, "回饋金"},  {28, "重複提示"},
        {30, "押金提示"}, {31, "部門"}, {26, "編號"}};
    for (const auto &b : boxes)
        setText(b.first, v(b.second));
    auto check = [&m](QCheckBox *box, const char *column) {
        const QVariant value = m.value(QString::fromUtf8(column));
        if (!value.isNull())
            box->setChecked(value.toLongLong() != 0);
    };
    check(Chk, "租扣押");
    check(Chk18, "年禁");

    Label1[17]->setText(QStringLiteral("租書次數：") + v("租書次數"));
    Label1[18]->setText(QStringLiteral("消費金額：") + v("消費金額"));
    Label1[19]->setText(QStringLiteral("抵押物品：") + v("抵押"));
    Label1[20]->setText(QStringLiteral("租書狀況：") + v("租況"));
    Label1[21]->setText(QStringLiteral("租欠金額：") + v("租欠金額"));
    Label1[22]->setText(QStringLiteral("逾期次數：") + v("逾期次數"));
    Label1[26]->setText(QStringLiteral("抵押金額：") + v("押金"));
    Label1[27]->setText(QStringLiteral("租書折數：") + v("折扣") + QStringLiteral("％"));
    Label1[72]->setText(d.freeKinds);
    Label1[73]->setText(d.freeCount);
    Label1[76]->setText(d.fixedRent);

    Cmdpjt->setEnabled(d.planButton);
    if (d.status)
        Label1[24]->setText(*d.status);
    if (d.discountEnd)
        Label1[32]->setText(*d.discountEnd);
    TxtMsg->setPlainText(d.suspensions);
    Label1[41]->setText(d.openRentals);
    Cmdb->setEnabled(d.dueDateButton);
    if (d.overdueTotal)
        Label1[43]->setText(*d.overdueTotal);
    if (d.repaidTotal)
        Label1[44]->setText(*d.repaidTotal);
    for (int i = 0; i < 9; ++i)
        if (d.plan[size_t(i)])
            Txtpjt[size_t(i)]->setText(*d.plan[size_t(i)]);
    ShownPlanExpiry = d.plan[2].value_or(QString());
    ListSecondaryCards();
    ShownForm = form();
}

void Frm_user_add::ListSecondaryCards()
{
    for (int i = 20; i <= 25; ++i)
        setText(i, QString());
    // No main card shown: an empty list under the headings.
    // A 序號 box that holds no number lists no card.
    bool isNumber = false;
    const qint64 seq = text(26).trimmed().toLongLong(&isNumber);
    Recordset rs = SecondaryCards::listOf(isNumber ? seq : -1);
    if (!rs.ok())
        return;
    HFGrida->setDataSource(rs);
    for (int r = 1; r < HFGrida->Rows(); ++r)
        HFGrida->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrida, MSHFGIRDMod::kMidnightAsDay);
}

void Frm_user_add::ShowSecCard(qint64 seq, const QString &secCard)
{
    const std::optional<SecondaryCards::CardFields> f = SecondaryCards::find(seq, secCard);
    if (!f)
        return;
    const QString shown[] = {f->card, f->name, f->sex, f->birthday, f->relation, f->remark};
    for (int i = 0; i < 6; ++i)
        setText(20 + i, shown[i]);
}

// ---- fields, defaults, card number -------------------------------------------

void Frm_user_add::ClearMemberFields()
{
    lockCardBox(false);
    // A new member starts from the defaults, not from the member shown last.
    showForm(newMemberForm());
    static_cast<QLineEdit *>(Txt[4])->setPlaceholderText(QString());
    static_cast<QLineEdit *>(Txt[17])->setPlaceholderText(QString());

    Cmdpjt->setEnabled(false);
    for (QLineEdit *box : Txtpjt)
        box->clear();
    for (const auto &t : detailTitles())
        Label1[size_t(t.first)]->setText(t.second);
    TxtMsg->clear();
    Cmdb->setEnabled(false);

    SelCard.clear();
    ShownForm.reset();
    setText(26, QString());
}

void Frm_user_add::CheckIdNumber()
{
    QString message;
    IdNumber::CheckIDNumber(text(8), message);
    Msg::show(message, Msg::NoIcon, QString(), Msg::Ok, this);
}

void Frm_user_add::ReadIcCard()
{
    if (!ModWinscard::readerInstalled()) {
        Msg::show(QStringLiteral("尚未安裝〔IC卡讀卡機〕無法讀取！"), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // A failed read has said so and fills nothing (no earlier card's data).
    const std::optional<HealthCard> read = ModWinscard::ReadHealthCard();
    if (!read)
        return;
    const HealthCard &card = *read;
    setText(5, card.name);
    setText(8, card.idNumber);
    setText(6, card.sex == QLatin1String("M") ? QStringLiteral("男") : QStringLiteral("女"));
    setText(7, RocDate::adText(RocDate::fromRoc(card.birthRoc)));
}

// ---- record buttons ------------------------------------------------------------

void Frm_user_add::CmdButClick(int index)
{
    if (index >= 0 && index < 6) {
        Bar->click(MaintenanceBar::Button(index));
    } else if (index == 6) {
        find_rs();
        Txt[0]->setFocus();
    } else if (index == 7) {
        ReadIcCard();
    }
}

void Frm_user_add::afterBarClick(MaintenanceBar::Button b)
{
    switch (b) {
    case MaintenanceBar::Add:
        SelCard.clear();
        Label3->setText(QStringLiteral("新增"));
        break;
    case MaintenanceBar::Modify: Label3->setText(QStringLiteral("修改")); break;
    case MaintenanceBar::Cancel: Label3->setText(QStringLiteral("動作")); break;
    default: break;
    }
    Txt[0]->setFocus();
}

bool Frm_user_add::numberBoxesHold()
{
    // The typed number boxes; 押金 and 租權 are set by their buttons.
    QList<NumberBoxes::Field> fields;
    for (const auto &[box, caption] : {std::pair{16, "租書折數"}, std::pair{19, "限租本數"}, std::pair{32, "新書限本"}})
        fields << NumberBoxes::Field{static_cast<QLineEdit *>(Txt[size_t(box)]), QString::fromUtf8(caption),
                                     NumberBox::Kind::Whole, false};
    return NumberBoxes::hold(fields, this);
}

void Frm_user_add::AddMember()
{
    if (!numberBoxesHold())
        return;
    const MemberForm f = form();
    const PostingResult o = addMember(f, [this, &f](const QStringList &tables) {
        return Msg::show(reuseCardQuestion(f.card, tables), Msg::Question, QStringLiteral("新增會員"), Msg::YesNo,
                         this) == Msg::AnsYes;
    });
    if (o.refused() && o.reason == int(AddRefusal::CardKept))
        return;
    if (!o.done()) {
        Msg::show(o.message, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    read_rs();
    ClearMemberFields();
}

void Frm_user_add::UpdateMember()
{
    if (!numberBoxesHold())
        return;
    const PostingResult o = updateMember(SelCard, form(), ShownForm);
    if (!o.done()) {
        Msg::show(o.message, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    read_rs();
    ClearMemberFields();
}

void Frm_user_add::DeleteMember()
{
    const QString card = SelCard;
    const QString refusal = deleteRefusal(card, CounterLink::signedInCard());
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    QString error;
    const std::optional<QStringList> balances = prepaidBalances(card, &error);
    const std::optional<Money> rebate = balances ? storedRebate(card, &error) : std::nullopt;
    if (!balances || !rebate) {
        Msg::show(QStringLiteral("卡號:") + card + QStringLiteral(" , 無法確認預付餘額;無法刪除!\n") + error,
                  Msg::Warning, QString(), Msg::Ok, this);
        return;
    }
    if (Msg::show(deleteQuestion(card, *balances, *rebate), Msg::NoIcon, QStringLiteral("指定刪除會員"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const PostingResult o = deleteMember(card, CounterLink::signedInCard());
    if (!o.done()) {
        Msg::show(o.message, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    for (int i = 20; i <= 25; ++i)
        setText(i, QString());
    ListSecondaryCards();
    read_rs();
    ClearMemberFields();
}

void Frm_user_add::Leave()
{
    Bar->click(MaintenanceBar::Leave);
}

// ---- keys, grids, window events --------------------------------------------------

void Frm_user_add::moveFocus(int from, int step)
{
    int to = from;
    for (int guard = 0; guard < 40; ++guard) {
        if (step > 0)
            to = (to == 18 || to >= 19) ? 0 : to + 1;
        else
            to = to == 0 ? 19 : to - 1;
        // A box on the tab page not shown is passed over.
        if (Txt[size_t(to)]->isVisibleTo(this))
            break;
    }
    Txt[size_t(to)]->setFocus();
}

bool Frm_user_add::boxKey(int index, int key, const QString &typed)
{
    const bool multiLine = qobject_cast<QPlainTextEdit *>(Txt[size_t(index)]) != nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Down && !multiLine)) {
        moveFocus(index, +1);
        return true;
    }
    if (key == Qt::Key_Up && !multiLine) {
        moveFocus(index, -1);
        return true;
    }
    // Digit keys choose the value of the locked boxes that have one.
    static const QHash<int, QStringList> choices{
        {1, {QStringLiteral("零租"), QStringLiteral("點數"), QStringLiteral("包月")}},
        {3, {QStringLiteral("N"), QStringLiteral("Y")}},
        {6, {QStringLiteral("男"), QStringLiteral("女")}},
        {18, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}};
    const auto choice = choices.constFind(index);
    // Tab and Shift+Tab move on from them like from any box.
    if (choice != choices.constEnd() && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
        const int n = typed.size() == 1 ? typed.at(0).unicode() - '1' : -1;
        if (n >= 0 && n < choice->size())
            setText(index, choice->at(n));
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(Txt[size_t(index)])) {
        const QVariant limit = line->property(kTypedLimit);
        int most = limit.toInt();
        // A birthday typed in the AD form goes in whole ("1990/01/04"): cut
        // at seven characters it was stored as "1990/01", no birthday at all.
        if ((index == 7 || index == 23) && (line->text() + typed).contains(QRegularExpression(QStringLiteral("[/-]"))))
            most = std::max(most, 10);
        if (limit.isValid() && !typed.isEmpty() && typed.at(0).isPrint() && !line->isReadOnly() &&
            line->text().size() - line->selectedText().size() + typed.size() > most)
            return true;
    }
    return false;
}

void Frm_user_add::gridRowChosen(int row)
{
    if (row <= 0)
        return;
    ShowVipDetails(HFGrid->TextMatrix(row, 2));
}

void Frm_user_add::secGridRowChosen(int row)
{
    if (row <= 0)
        return;
    ShowSecCard(boxNumber(HFGrida->TextMatrix(row, 1)), HFGrida->TextMatrix(row, 2));
}

bool Frm_user_add::previewKey(QWidget *widget, QKeyEvent *key)
{
    Q_UNUSED(widget);
    if (key->key() == Qt::Key_F12) {
        // The chosen key of the member signed in at the counter; a field typed
        // into the combo has none, and the find then names the wrong field.
        const int p = searchFields().indexOf(Cmbdir->currentText());
        if (p >= 0)
            Txtfind->setText(CounterLink::memberKey(p));
        find_rs();
        return true;
    }
    return false;
}

bool Frm_user_add::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == HFGrid || watched == HFGrida) {
            if (key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down) {
                // The row current when the key goes down; the grid then moves.
                if (watched == HFGrid)
                    gridRowChosen(HFGrid->Row());
                else
                    secGridRowChosen(HFGrida->Row());
            }
            return false;
        }
        const QVariant index = watched->property(kBoxIndex);
        if (index.isValid() && Txt[size_t(index.toInt())] == watched)
            return boxKey(index.toInt(), key->key(), key->text());
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (watched == HFGrid->viewport())
            gridRowChosen(HFGrid->Row());
        else if (watched == HFGrida->viewport())
            secGridRowChosen(HFGrida->Row());
    }
    return ShopWindow::eventFilter(watched, event);
}

void Frm_user_add::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        MainWindowLink::setFront(isMinimized() ? 0 : 1);
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MainWindowLink::setFront(1);
    ShopWindow::changeEvent(event);
}
