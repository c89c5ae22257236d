/*
 * Builds and runs the book editor: 26 boxes and three check boxes hold one book, with a list, a
 * search row and tool pages beside them. The constructor runs build() before load(), because
 * load() writes into controls that build() creates. A save gathers the boxes into a BookBoxes and
 * hands it to BookPostings, whose PostingResult comes back as refused, failed or done and is
 * turned into a message here. SelBkIsbn names the stored book on show and Loaded keeps its values
 * as last read. Finding a book sets both, change and delete work from SelBkIsbn, and code that
 * leaves the shown book behind has to clear it.
 */
#include "books/Frm_books.h"

#include "books/BookFields.h"
#include "books/BookPostings.h"
#include "books/Frm_books_log.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/CounterScanBox.h"
#include "core/Clock.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/MaintenanceBar.h"
#include "ui/FlexGrid.h"
#include "ui/MemoBox.h"
#include "ui/NumberBoxes.h"
#include "ui/TextBoxGuard.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

REGISTER_WINDOW(Frm_books);

namespace {

// The boxes whose input method stays on (free text); every other box is for
// codes, numbers, dates and times.
bool keepsInputMethod(int i)
{
    // Indexes into Txt: 2 and 3 are category and shelf, 5 to 8 title, series, author and
    // publisher, 16 the remark, 20 the unit, 24 the series code, 25 the read-only change box.
    // load() does not ask about 1 and 4, which it turns into code boxes instead.
    return i == 2 || i == 3 || (i >= 5 && i <= 8) || i == 16 || i == 20 || i == 24 || i == 25;
}

// The field each word-list button serves: box, list, message prefix.
struct WordField {
    int box;
    const char *table;
    // Null for the supplier row, which has no 加入 button. Cmdtools_Click() stops at index 4 and so
    // does not pass the null on.
    const char *prefix;
};
// The row order is a contract: Cmdtools_Click() uses its button index as the row, and
// receivePickedWord() uses the picker code minus 1. Code 5, for example, is row 4 and so box 8,
// the publisher. Moving a row would send picked words into another box.
const WordField kWordFields[] = {
    {2, "類別", "類別："}, {3, "櫃位", "櫃位："}, {6, "系列", "系列："},
    {7, "作者", "作者："}, {8, "出版社", "出版社："}, {9, "書商", nullptr},
};

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #404080"));
    return l;
}

QPushButton *smallButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    // Without focus of its own the button leaves the caret in the box being typed in, so a click
    // on 產碼 or 加1集 does not interrupt the entry.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

GlossButton *fixedGlossButton(const QString &caption, QWidget *parent, int width = 96)
{
    auto *b = new GlossButton(caption, parent);
    b->setStyle(2);
    b->setFixedSize(width, 30);
    return b;
}

}  // namespace

Frm_books::Frm_books()
{
    setWindowTitle(QStringLiteral("新增書籍"));
    setWindowFlags(Qt::Window);
    build();
    load();
}

// Nothing to free by hand: the controls have the window or one of its panels as parent, and Qt
// deletes them along with it.
Frm_books::~Frm_books()
{
}

// ---- the window ------------------------------------------------------------------

void Frm_books::build()
{
    // The editor is taller than the free area of a 1024 x 768 screen: its
    // fields scroll there, while the list and the catalogue tools beside it
    // stand still, their buttons in sight.
    auto *outer = new QVBoxLayout(scrollingContent());

    // The editor: one field per row, label on the left, helpers on the right.
    auto *editor = new QGridLayout;
    editor->setVerticalSpacing(2);
    outer->addLayout(editor);
    outer->addStretch();
    for (int i = 0; i < 26; ++i) {
        // The remark is the one memo box among the 26. The static casts to QLineEdit elsewhere
        // rely on the other boxes being line edits, while text() and setText() look at the type
        // first.
        if (i == 16) {
            Txt[16] = new MemoBox(this);
            Txt[16]->setFixedHeight(54);
        } else {
            Txt[size_t(i)] = new QLineEdit(this);
        }
    }
    // Index 16 must stay out of this list, since the cast would treat the memo box as a line edit.
    for (int i : {10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23})
        static_cast<QLineEdit *>(Txt[size_t(i)])->setAlignment(Qt::AlignRight);
    // Each line holds as many whole characters as its column takes
    // (類別 20, 店內書碼 13, 書名 255, 單位 10 ...); the 國際書碼 box takes a
    // scan whole, and the save refuses a code wider than a book code by name.
    for (int i = 0; i < 26; ++i)
        if (auto *line = qobject_cast<QLineEdit *>(Txt[size_t(i)]); line && i != 1)
            TextBoxGuard::limitToColumn(line, QStringLiteral("店內書籍"), BookColumns::forBox()[size_t(i)]);
    // Three characters are enough for the 100 that load() and CalcBkCost() put here.
    static_cast<QLineEdit *>(Txt[18])->setMaxLength(3);
    // Closed to the operator only: setText() still fills it from the stored book, and boxes()
    // carries its text along with the rest.
    static_cast<QLineEdit *>(Txt[25])->setReadOnly(true);
    Txt[25]->setStyleSheet(QStringLiteral("background: #C0C0C0"));
    for (int i : {21, 22})
        Txt[size_t(i)]->setStyleSheet(QStringLiteral("color: red"));
    Txt[15]->setToolTip(QStringLiteral("書況=0.正常,才能出租 (其餘1,2,3,4,5 均無法出租)"));

    Chky = new QCheckBox(QStringLiteral("本書18禁"), this);
    Chkend = new QCheckBox(QStringLiteral("本書完篇"), this);
    ChkDisc = new QCheckBox(QStringLiteral("不可折扣"), this);
    // While this is ticked, Enter in the 國際書碼 box runs Cmdfind_Click(0), and a stored book with
    // that code replaces what stands in the boxes. Hence the advice to untick it when typing in a
    // book by hand.
    Check1 = new QCheckBox(QStringLiteral("自動找尋"), this);
    Check1->setToolTip(QStringLiteral("當手動建書時,請勿勾選"));
    Chktoinbks = new QCheckBox(QStringLiteral("新增(修改)自動列入進書記錄"), this);

    for (int i = 0; i < 3; ++i)
        Cmdfind[size_t(i)] = smallButton(QStringLiteral("找尋"), this);
    for (int i = 0; i < 5; ++i)
        Cmdtools[size_t(i)] = smallButton(QStringLiteral("加入"), this);
    for (int i = 0; i < 6; ++i)
        Cmdshared[size_t(i)] = smallButton(QStringLiteral("選取"), this);
    Command6 = smallButton(QStringLiteral("產碼"), this);
    Command7 = smallButton(QStringLiteral("清除"), this);
    Command8 = smallButton(QStringLiteral("加1集"), this);
    CBKBut = fixedGlossButton(QStringLiteral("套書續補書碼"), this, 110);
    CBKBut->setFixedHeight(24);
    // The question marks stand until the label is clicked. Label1_Click(14) then asks for the
    // largest set number and writes it here, and it is not refreshed before the next click.
    Label1[14] = new QLabel(QStringLiteral("須0以上,目前最大套書編號:???"), this);
    Label1[14]->setCursor(Qt::PointingHandCursor);

    int row = 0;
    // Each call takes the next grid row, so the order of the calls below is the order on the
    // screen. The extras line up to the right of the box, pushed left by the stretch.
    auto field = [&](const QString &label, QWidget *box, QList<QWidget *> extras = {}) {
        editor->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight);
        editor->addWidget(box, row, 1);
        auto *side = new QHBoxLayout;
        for (QWidget *w : extras)
            side->addWidget(w);
        side->addStretch();
        editor->addLayout(side, row, 2);
        ++row;
    };
    // Lets a second box share a row: the box moves into a small holder with its own caption, and
    // the holder is then passed to field() as an extra.
    auto pair = [&](const QString &label, QWidget *box) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(label, w));
        h->addWidget(box);
        box->setMaximumWidth(110);
        return w;
    };
    field(QStringLiteral("建檔日期"), Txt[0]);
    field(QStringLiteral("國際書碼"), Txt[1], {Check1, Command7, Cmdfind[0]});
    // The indexes of Cmdtools and Cmdshared used in these rows are the rows of kWordFields. The
    // supplier has a picker button but no 加入 button, so index 5 exists in Cmdshared alone.
    field(QStringLiteral("書籍類別"), Txt[2], {Cmdtools[0], Cmdshared[0]});
    field(QStringLiteral("排放櫃位"), Txt[3], {Cmdtools[1], Cmdshared[1]});
    field(QStringLiteral("店內書碼"), Txt[4], {hint(QStringLiteral("(最大13碼)"), this), Command6, Cmdfind[1]});
    field(QStringLiteral("中文書名"), Txt[5], {Cmdfind[2]});
    field(QStringLiteral("系列"), Txt[6], {Cmdtools[2], Cmdshared[2]});
    field(QStringLiteral("作者"), Txt[7], {Cmdtools[3], Cmdshared[3]});
    field(QStringLiteral("出版社"), Txt[8], {Cmdtools[4], Cmdshared[4]});
    field(QStringLiteral("系列代碼"), Txt[24], {pair(QStringLiteral("異動"), Txt[25])});
    field(QStringLiteral("書商代碼"), Txt[9], {Cmdshared[5]});
    field(QStringLiteral("集數"), Txt[10], {Command8, CBKBut});
    field(QStringLiteral("定價"), Txt[11],
          {pair(QStringLiteral("進價折數"), Txt[18]), hint(QStringLiteral("自動換算進價"), this)});
    field(QStringLiteral("庫存量"), Txt[12], {pair(QStringLiteral("進價金額"), Txt[19])});
    field(QStringLiteral("單位"), Txt[20]);
    field(QStringLiteral("當日借出"), Txt[13], {hint(QStringLiteral("-1=內外借 0=當日,2=2天後"), this)});
    field(QStringLiteral("當日時間"), Txt[14], {hint(QStringLiteral("22:00:00 下午10點才可外借"), this)});
    field(QString(), Chky, {hint(QStringLiteral("(在系統內值為 1=18禁,0=非18禁)"), this)});
    field(QString(), Chkend, {hint(QStringLiteral("(值為 0=否,1=完結篇)"), this)});
    field(QStringLiteral("套書編號"), Txt[17], {Label1[14]});
    field(QStringLiteral("書況"), Txt[15], {hint(QStringLiteral("0:正常,1:缺頁,2:損毀,3:賣出,4:遺失,5:其它,6:下架"), this)});
    field(QStringLiteral("備註"), Txt[16]);
    field(QStringLiteral("租金對象"), Txt[23], {hint(QStringLiteral("0:全部,1:零租,2:點數,3:內閱 "), this)});
    const QString rentHint = QStringLiteral("預設值 0 時,依租費設定;大於 0 依此租金");
    field(QStringLiteral("外借租金"), Txt[21], {hint(rentHint, this)});
    field(QStringLiteral("內閱租金"), Txt[22], {hint(rentHint, this)});
    field(QString(), ChkDisc, {hint(QStringLiteral("勾選時,租書時本書不允許折扣(點數會員)"), this)});
    editor->setColumnStretch(1, 1);

    // The side that does not scroll: mode and status on one line, the grid,
    // the search and the catalogue tools.
    QVBoxLayout *side = fixedSide(3, 4);
    auto *top = new QHBoxLayout;
    Label1[41] = new QLabel(QStringLiteral("動作"), this);
    Label1[41]->setStyleSheet(QStringLiteral("font-weight: bold; color: #800000"));
    top->addWidget(Label1[41]);
    top->addWidget(Chktoinbks);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("狀態："), this));
    Label2 = new QLabel(this);
    Label2->setStyleSheet(QStringLiteral("color: blue"));
    top->addWidget(Label2, 1);
    CBKSBut = fixedGlossButton(QStringLiteral("帶入"), this, 70);
    top->addWidget(CBKSBut);
    side->addLayout(top);

    HFGrid = new FlexGrid(this);
    HFGrid->setRows(1);
    // The column count doubles as a flag: HFGrid_MouseUp() and DeleteBk() take more than 4 columns
    // as the sign that a book list is on show.
    HFGrid->setCols(1);  // empty until a list fills it
    side->addWidget(HFGrid, 1);
    auto *gridButtons = new QHBoxLayout;
    CmdListAll = smallButton(QStringLiteral("讀書全部"), this);
    Command9 = smallButton(QStringLiteral("刪書名空白"), this);
    gridButtons->addWidget(CmdListAll);
    gridButtons->addWidget(Command9);
    buildListTools(gridButtons);
    gridButtons->addStretch();
    side->addLayout(gridButtons);

    GradPanel1 = new GradPanel(QStringLiteral("條件式找尋"), this);
    GradPanel1->setMinimumHeight(GradPanel1->HeaderHeight() + 40);
    auto *search = new QHBoxLayout(GradPanel1);
    // The top margin steps over the panel's header, otherwise the search row would lie across the
    // caption.
    search->setContentsMargins(6, GradPanel1->HeaderHeight() + 4, 6, 6);
    Cmbc = new QComboBox(GradPanel1);
    for (int i = 0; i < 4; ++i)
        TxtU[size_t(i)] = new QLineEdit(this);
    // Of the four boxes just created, TxtU[3] is the search word and belongs in this panel; 0 to 2
    // keep the window as their parent at this point.
    TxtU[3]->setParent(GradPanel1);
    Chkz = new QCheckBox(QStringLiteral("模糊比對"), GradPanel1);
    Command5 = smallButton(QStringLiteral("條件式找尋書籍"), GradPanel1);
    search->addWidget(Cmbc);
    search->addWidget(TxtU[3], 1);
    search->addWidget(Chkz);
    search->addWidget(Command5);
    side->addWidget(GradPanel1);

    SSTab1 = new QTabWidget(this);
    auto *changes = new QWidget;
    buildChangePanel(changes);
    SSTab1->addTab(changes, QStringLiteral("資料變更"));

    auto *others = new QWidget;
    auto *otherGrid = new QGridLayout(others);
    CmdStartE = smallButton(QStringLiteral("匯入"), others);
    Command1 = smallButton(QStringLiteral("統一店內全部書籍日期"), others);
    DTPa = new QDateEdit(others);
    DTPa->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPa->setCalendarPopup(true);
    otherGrid->addWidget(DTPa, 1, 0);
    otherGrid->addWidget(Command1, 1, 1);
    CaButc = smallButton(QStringLiteral("庫存量核對"), others);
    Command10 = smallButton(QStringLiteral("集數檢核"), others);
    Command12 = smallButton(QStringLiteral("歷史交易記錄"), others);
    otherGrid->addWidget(CaButc, 3, 0);
    otherGrid->addWidget(Command10, 3, 1);
    otherGrid->addWidget(Command12, 3, 2);
    connect(CaButc, &QPushButton::clicked, this, &Frm_books::CaButc_Click);
    connect(Command10, &QPushButton::clicked, this, &Frm_books::Command10_Click);
    connect(Command12, &QPushButton::clicked, this, &Frm_books::Command12_Click);
    buildOtherTools(others, otherGrid);
    otherGrid->setRowStretch(4, 1);
    SSTab1->addTab(others, QStringLiteral("其他功能"));
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);

    auto *transfer = new QWidget;
    auto *transferGrid = new QGridLayout(transfer);
    Txtsck[0] = new QLineEdit(transfer);
    Txtsck[1] = new QLineEdit(transfer);
    Txtsck[2] = new MemoBox(transfer);
    Txtsck[2]->setToolTip(QStringLiteral("利用欄位(備註)查 識別碼:0  或 識別碼:1"));
    Txtsck[2]->setFixedHeight(64);
    transferGrid->addWidget(new QLabel(QStringLiteral("刷入書碼"), transfer), 0, 0);
    transferGrid->addWidget(Txtsck[0], 0, 1);
    transferGrid->addWidget(new QLabel(QStringLiteral("指定庫存"), transfer), 1, 0);
    transferGrid->addWidget(Txtsck[1], 1, 1);
    transferGrid->addWidget(new QLabel(QStringLiteral("設定備註 <識別碼> 不可刪除"), transfer), 2, 0);
    transferGrid->addWidget(Txtsck[2], 2, 1);
    auto *actions = new GradPanel(QStringLiteral("動作"), transfer);
    actions->setMinimumHeight(actions->HeaderHeight() + 90);
    auto *actionBox = new QVBoxLayout(actions);
    actionBox->setContentsMargins(8, actions->HeaderHeight() + 4, 8, 6);
    // The position is the action number that Opta_Click() and Txtsck_KeyDown() pass to
    // BookPostings, so a change of order here would change what a scan does to the stock.
    const char *const actionNames[] = {"調出", "調入", "回庫"};
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(actionNames[i]), actions);
        actionBox->addWidget(Opta[size_t(i)]);
    }
    // Ticking a button from code does not emit clicked, so Opta_Click() does not run for it.
    // load() therefore writes the stock and note for a transfer out itself.
    Opta[0]->setChecked(true);
    transferGrid->addWidget(actions, 0, 2, 3, 1);
    SSTab1->addTab(transfer, QStringLiteral("書籍調撥"));
    buildExportPage();
    // The workbook import and the library look-ups, each a page of its own.
    auto *import = new QWidget;
    auto *importBox = new QVBoxLayout(import);
    importBox->addWidget(buildImportFrame());
    SSTab1->addTab(import, QStringLiteral("匯入"));
    auto *library = new QWidget;
    auto *libraryBox = new QVBoxLayout(library);
    libraryBox->addWidget(buildLibraryFrames());
    libraryBox->addStretch();
    SSTab1->addTab(library, QStringLiteral("引用書庫"));
    side->addWidget(SSTab1);

    // The button row: 儲存 and 取消 stand in the places of 新增 and 修改. It
    // stays in sight under the scrolling fields on a small screen.
    auto *buttons = new QGridLayout;
    // The first six captions must follow the order of MaintenanceBar::Button, because the index is
    // cast to that type both here and in CMDBut_Click().
    const char *const captions[] = {"新增", "修改", "刪除", "Esc 離開", "儲存", "取消", "清空欄位"};
    for (int i = 0; i < 7; ++i)
        CMDBut[size_t(i)] = fixedGlossButton(QString::fromUtf8(captions[i]), this);
    buttons->addWidget(CMDBut[0], 0, 0);
    buttons->addWidget(CMDBut[4], 0, 0);
    buttons->addWidget(CMDBut[1], 0, 1);
    buttons->addWidget(CMDBut[5], 0, 1);
    buttons->addWidget(CMDBut[2], 0, 2);
    buttons->addWidget(CMDBut[6], 0, 3);
    buttons->addWidget(CMDBut[3], 0, 4);
    buttons->setColumnStretch(5, 1);
    pinnedFoot()->addLayout(buttons, 1);

    // Wiring.
    MaintenanceBar::Handlers handlers{[this] { InsertBk(); }, [this] { UpdateBk(); }, [this] { DeleteBk(); },
                                      [this] { publicMod::ImeOff(Txt[0]); },
                                      [this](MaintenanceBar::Button b) { afterBarClick(b); },
                                      [this] { return !SelBkIsbn.isEmpty(); }};
    // With no book shown a change saves the book of the typed code.
    handlers.modifyNeedsPick = false;
    // InsertBk(), UpdateBk() and DeleteBk() are reached through the bar's handlers, not wired to
    // buttons directly. The last handler tells the bar whether a book is on show, which it answers
    // from SelBkIsbn.
    Bar = new MaintenanceBar(this, {}, handlers);
    for (size_t i = 0; i < 6; ++i)
        Bar->setButton(MaintenanceBar::Button(i), CMDBut[i]);
    // 清空欄位 is the seventh button and has no place in the bar, so it gets its own connection.
    connect(CMDBut[6], &GlossButton::Click, this, [this] { CMDBut_Click(6); });
    for (int i = 0; i < 3; ++i)
        connect(Cmdfind[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdfind_Click(i); });
    for (int i = 0; i < 5; ++i)
        connect(Cmdtools[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdtools_Click(i); });
    for (int i = 0; i < 6; ++i)
        connect(Cmdshared[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdshared_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    connect(Command6, &QPushButton::clicked, this, &Frm_books::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Frm_books::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Frm_books::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Frm_books::Command9_Click);
    connect(Command5, &QPushButton::clicked, this, &Frm_books::Command5_Click);
    connect(CmdListAll, &QPushButton::clicked, this, &Frm_books::ListBksByClass);
    connect(CBKBut, &GlossButton::Click, this, &Frm_books::CBKBut_Click);
    connect(CBKSBut, &GlossButton::Click, this, &Frm_books::CBKSBut_Click);
    // textChanged also fires when code sets the text, so loading a book with another rate runs
    // CalcBkCost() too. This is why code that writes both boxes writes the rate (18) before the
    // purchase price (19).
    connect(static_cast<QLineEdit *>(Txt[18]), &QLineEdit::textChanged, this, &Frm_books::CalcBkCost);
    wireCatalogueTools();
    // A QLabel has no click signal, so the mouse release is hooked. Returning false lets the label
    // handle the event as well.
    EventHook::on(Label1[14], QEvent::MouseButtonRelease, [this](QEvent *) {
        Label1_Click(14);
        return false;
    });
    // A scrolling view receives its mouse events on the viewport, so a hook on the grid itself
    // would miss the clicks.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        HFGrid_MouseUp();
        return false;
    });
    // Sees keys before the widget they are meant for and passes them to the handler of that
    // widget. It returns false on each path, so the handlers can move the focus or start a search
    // but do not swallow the key.
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        for (int i = 0; i < 26; ++i)
            if (target == Txt[size_t(i)]) {
                Txt_KeyDown(i, code);
                return false;  // the key goes on to the box
            }
        if (target == Txtsck[0])
            Txtsck_KeyDown(0, code);
        else if (target == TxtU[3])
            TxtU_KeyDown(3, code);
        else if (target == HFGrid)
            HFGrid_KeyDown(code);
        return false;
    });
    // A panel asks only for its header: each keeps what its controls need.
    for (GradPanel *p : findChildren<GradPanel *>())
        if (p->layout())
            p->setMinimumHeight(std::max(p->minimumHeight(), p->layout()->minimumSize().height()));
    resizeWithinScreen(QSize(1000, 740));
}

void Frm_books::load()
{
    // Every step runs on its own.
    for (int i = 0; i < 26; ++i) {
        if (i == 1 || i == 4)
            publicMod::MakeCodeBox(Txt[size_t(i)]);
        else if (!keepsInputMethod(i))
            publicMod::ImeOff(Txt[size_t(i)]);
    }
    publicMod::CenterForm(this, 0, -850);
    DisableClose::RemoveCloseMenu(this);
    SelBkIsbn.clear();
    Bar->setEditing(false);
    SSTab1->setCurrentIndex(0);
    setSckText(1, QStringLiteral("0"));
    setSckText(2, BookPostings::transferProposal(BookPostings::TransferOut, Clock::today()).note);
    // The button that sets one date on the whole stock is visible only to staff who hold right 34.
    Command1->setVisible(StaffSession.right(34));
    CmdStartE->setEnabled(false);
    Timer3->stop();
    fillLists();
    Cmba_Click(0);
    LastFindSql = {};
    Check1->setChecked(true);
    Chktoinbks->setChecked(true);
    // Boxes 13, 14, 18 and 20 get their defaults here and not in ResetBkFields(). Clearing the
    // fields or deleting a book therefore leaves in them what the last book had.
    setText(13, QStringLiteral("-1"));
    setText(14, QStringLiteral("22:00:00"));
    setText(15, QStringLiteral("0"));
    setText(16, QString());
    setText(18, QStringLiteral("100"));
    setText(19, QStringLiteral("0"));
    setText(20, QStringLiteral("新臺幣"));
    // Fills in today's date, a fresh store code and the zeros, and clears SelBkIsbn, so the window
    // opens ready for a new book.
    ResetBkFields();
    DTPa->setDate(Clock::today());
    // Tab order: the field table's order, 建檔日期 first, each check box in its
    // row; then the bulk change's rows, field before value.
    publicMod::setTabOrder({Txt[0], Txt[1], Check1, Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], Txt[24],
                            Txt[9], Txt[10], Txt[11], Txt[18], Txt[12], Txt[19], Txt[20], Txt[13], Txt[14], Chky,
                            Chkend, Txt[17], Txt[15], Txt[16], Txt[23], Txt[21], Txt[22], ChkDisc});
    publicMod::setTabOrder({Cmba, TxtU[0], TxtU[1], Cmbb, TxtU[4], TxtU[2], Cmbd, TxtU[5]});
    Txt[0]->setFocus();
    // Opening the window thus also runs a clean-up on the stored books. It comes last, and its
    // outcome does not affect the fields prepared above.
    PurgeBlankIsbn();
}

// ---- boxes ---------------------------------------------------------------------------

QString Frm_books::text(int i) const
{
    // The cast gives null for a line edit, so the kind of box is told by its type and not by the
    // number 16.
    if (auto *memo = qobject_cast<MemoBox *>(Txt[size_t(i)]))
        return memo->text();
    return static_cast<QLineEdit *>(Txt[size_t(i)])->text();
}

void Frm_books::setText(int i, const QString &text)
{
    if (auto *memo = qobject_cast<MemoBox *>(Txt[size_t(i)]))
        memo->setText(text);
    else
        // Whole, a text stored longer than its column takes now included
        // (the save refuses it by name).
        TextBoxGuard::setStoredText(static_cast<QLineEdit *>(Txt[size_t(i)]), text);
}

QString Frm_books::sckText(int i) const
{
    // Txtsck holds the scanned code at 0, the stock to set at 1 and the note at 2, which is the
    // memo box.
    if (auto *memo = qobject_cast<MemoBox *>(Txtsck[size_t(i)]))
        return memo->text();
    return static_cast<QLineEdit *>(Txtsck[size_t(i)])->text();
}

void Frm_books::setSckText(int i, const QString &text)
{
    if (auto *memo = qobject_cast<MemoBox *>(Txtsck[size_t(i)]))
        memo->setText(text);
    else
        static_cast<QLineEdit *>(Txtsck[size_t(i)])->setText(text);
}

// Takes the boxes as they stand, with no check of its own. InsertBk() and UpdateBk() call
// numberBoxesHold() first, so that number boxes are checked before their text is used.
BookBoxes Frm_books::boxes() const
{
    BookBoxes b;
    for (int i = 0; i < 26; ++i)
        b.Txt[size_t(i)] = text(i);
    b.Chky = Chky->isChecked();
    b.Chkend = Chkend->isChecked();
    b.ChkDisc = ChkDisc->isChecked();
    return b;
}

void Frm_books::showBoxes(const BookBoxes &b)
{
    // The ascending order matters. Writing box 18 can start CalcBkCost(), which puts a computed
    // price into box 19; box 19 is written next and gets the stored price back. In the reverse
    // order a purchase price entered by hand would be lost on loading.
    for (int i = 0; i < 26; ++i)
        setText(i, b.Txt[size_t(i)]);
    Chky->setChecked(b.Chky);
    Chkend->setChecked(b.Chkend);
    ChkDisc->setChecked(b.ChkDisc);
}

// Shows a stored row and remembers it in Loaded, the state UpdateBk() later hands to the posting
// as the operator's starting point. It does not touch SelBkIsbn, so the caller must set that to
// the same book.
void Frm_books::fillFrom(const Recordset &row)
{
    BookBoxes b;
    b.fill(row);
    showBoxes(b);
    Loaded = b;
}

void Frm_books::focusBox(int i)
{
    Txt[size_t(i)]->setFocus();
}

// ---- the button row ----------------------------------------------------------------

void Frm_books::CMDBut_Click(int Index)
{
    if (Index >= 0 && Index < 6) {
        Bar->click(MaintenanceBar::Button(Index));
    } else if (Index == 6) {
        // Of the boxes emptied here, ResetBkFields() fills 0, 4, 10, 11 and 12 again; 1 to 3 and 5
        // to 9 stay blank.
        for (int i = 0; i <= 12; ++i)
            setText(i, QString());
        ResetBkFields();
    }
}

void Frm_books::afterBarClick(MaintenanceBar::Button b)
{
    switch (b) {
    case MaintenanceBar::Add:
        // From here on no book counts as shown, so the entry cannot be taken for a change of the
        // former one. The boxes keep their text, which lets the next volume of a set start from
        // the book just seen.
        SelBkIsbn.clear();
        Label1[41]->setText(QStringLiteral("新增"));
        focusBox(0);
        break;
    case MaintenanceBar::Modify:
        Label1[41]->setText(QStringLiteral("修改"));
        focusBox(0);
        break;
    case MaintenanceBar::Delete: focusBox(0); break;
    // Only the mode label and the focus are put back here; the typed text and SelBkIsbn stay as
    // they are.
    case MaintenanceBar::Cancel:
        Label1[41]->setText(QStringLiteral("動作"));
        focusBox(0);
        break;
    default: break;
    }
}

// ---- codes, reset and the next volume ------------------------------------------------

void Frm_books::ResetBkFields()
{
    setText(10, QStringLiteral("0"));
    setText(11, QStringLiteral("0"));
    setText(12, QStringLiteral("1"));
    setText(0, Clock::todayText());
    setText(15, QStringLiteral("0"));
    setText(16, QString());
    setText(17, QStringLiteral("0"));
    setText(19, QStringLiteral("0"));
    setText(21, QStringLiteral("0"));
    setText(22, QStringLiteral("0"));
    setText(23, QStringLiteral("0"));
    setText(24, QString());
    setText(25, QString());
    ChkDisc->setChecked(false);
    // Each reset proposes a fresh store code from the same source as the 產碼 button.
    setText(4, BookPostings::nextBookCode());
    // With this empty the bar refuses a delete, and UpdateBk() goes by the typed code without
    // comparing against Loaded.
    SelBkIsbn.clear();
}

void Frm_books::Command6_Click()
{
    setText(4, BookPostings::nextBookCode());
}

void Frm_books::Command7_Click()
{
    // SelBkIsbn stays as it is. A change saved afterwards still applies to the book that was
    // shown, which then goes by the code newly typed here.
    setText(1, QString());
    focusBox(1);
}

void Frm_books::Command8_Click()
{
    setText(10, BookNumbers::plusOne(text(10)));
}

void Frm_books::CBKBut_Click()
{
    // Prepares the next volume of a set: title, author, publisher and price stay, the volume goes
    // up, a new store code is drawn and the 國際書碼 is emptied. Command7_Click() comes last and
    // leaves the focus in that box, ready for the scan.
    Command8_Click();
    Command6_Click();
    Command7_Click();
}

void Frm_books::PurgeBlankIsbn()
{
    // A clean-up without a word of its own; a failure is noted by the data layer.
    (void)BookPostings::purgeBlankIsbn();
}

void Frm_books::Command9_Click()
{
    if (Msg::show(QStringLiteral("書庫資料,確定〔書名〕或〔國際書碼〕是空白則刪除?"), Msg::Question,
                  QStringLiteral("刪除書名空白的記錄"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    // Works on the stored books, not on the grid; a list on show keeps its rows until it is read
    // again.
    const SqlResult r = BookPostings::purgeBlankTitles();
    if (!r) {
        Msg::show(QStringLiteral("刪除書名空白的記錄失敗:\n") + r.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("系統已完刪除〔書名〕或〔國際書碼〕是空白的書籍!"), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_books::Label1_Click(int Index)
{
    if (Index != 14)
        return;
    QString largest;
    // If the lookup fails, the label keeps its former text.
    if (BookPostings::maxSetNumber(&largest))
        Label1[14]->setText(QStringLiteral("須0以上,目前最大套書編號:") + largest);
}

// ---- saving and deleting ---------------------------------------------------------------

void Frm_books::CalcBkCost()
{
    // Text that is no number is replaced by 100. That setText() fires textChanged and runs this
    // method a second time, which does the calculation, so the first run can stop here. The
    // nesting ends there because 100 is a number.
    if (!BookNumbers::isNumber(text(18))) {
        setText(18, QStringLiteral("100"));  // its change computes the price again
        return;
    }
    qint64 amount = 0;
    // When purchaseAmount() returns false, box 19 keeps what it had.
    if (BookNumbers::purchaseAmount(text(11), text(18), &amount))
        setText(19, QString::number(amount));
}

// Leaves the boxes alone, so the operator can try again with what was typed. The status line still
// names the book and volume after the message is closed.
void Frm_books::reportSaveFailure(const QString &action, const QString &error)
{
    Label2->setText(text(5) + QStringLiteral(" 第") + text(10) + QStringLiteral("集〔") + action
                    + QStringLiteral("〕失敗!!"));
    Msg::show(QStringLiteral("〔") + action + QStringLiteral("〕失敗,書籍資料未寫入!!\n") + error, Msg::Critical,
              QStringLiteral("錯誤"), Msg::Ok, this);
}

bool Frm_books::numberBoxesHold()
{
    using NumberBox::Kind;
    // The boxes that must hold numbers before a save. Each one listed has to be a line edit
    // because of the cast below, so the remark (16) cannot be added this way. The time (14) and
    // the unit (20) are text and are left out.
    const struct {
        int box;
        const char *caption;
        Kind kind;
    } numbers[] = {{10, "集數", Kind::Amount},     {11, "定價", Kind::Amount},     {18, "進價折數", Kind::Amount},
                   {12, "庫存量", Kind::Whole},    {19, "進價金額", Kind::Amount}, {13, "當日借出", Kind::Whole},
                   {17, "套書編號", Kind::Whole},  {15, "書況", Kind::Whole},      {23, "租金對象", Kind::Whole},
                   {21, "外借租金", Kind::Amount}, {22, "內閱租金", Kind::Amount}};
    QList<NumberBoxes::Field> fields;
    for (const auto &n : numbers)
        fields << NumberBoxes::Field{static_cast<QLineEdit *>(Txt[size_t(n.box)]), QString::fromUtf8(n.caption), n.kind,
                                     false};
    // False makes both saves return before the boxes are collected; they add no message of their
    // own.
    return NumberBoxes::hold(fields, this);
}

void Frm_books::InsertBk()
{
    if (!numberBoxesHold())
        return;
    // Not const, because the rate and the purchase price are copied back from it into the window
    // after the save.
    BookBoxes b = boxes();
    const PostingResult r = BookPostings::insertBook(b, Chktoinbks->isChecked());
    // There are three outcomes. Refused means a rule said no and the message tells why; failed
    // means the write went wrong and is shown as an error; anything else is saved. The first two
    // return with the boxes as typed.
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (r.failed()) {
        reportSaveFailure(QStringLiteral("新增-儲存"), r.message);
        return;
    }
    setText(18, b.Txt[18]);
    setText(19, b.Txt[19]);
    // SelBkIsbn is not set to the new book. It must be found or picked from the list before it can
    // be deleted, while a change right after this goes by the typed code.
    Label2->setText(text(5) + QStringLiteral(" 第") + text(10) + QStringLiteral("集〔新增-儲存〕成功!!"));
    // Only a reminder: the book is already stored by now, with its category blank.
    if (text(2).trimmed().isEmpty())
        Msg::show(QStringLiteral("提示:書類=空值,請調整!!"), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_books::UpdateBk()
{
    if (!numberBoxesHold())
        return;
    BookBoxes b = boxes();
    // With a book on show the posting gets its key and the values it was loaded with. Without one
    // it gets an empty key and a null pointer, and the typed code decides which book is changed.
    const PostingResult r =
        BookPostings::updateBook(SelBkIsbn, b, Chktoinbks->isChecked(), SelBkIsbn.isEmpty() ? nullptr : &Loaded);
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        if (r.reason == BookPostings::ChangedMeanwhile)
            if (Recordset rs = BookPostings::findBook(0, SelBkIsbn); rs.ok() && !rs.isEOF()) {
                // The shelf count shown afresh; the operator's other changes stay typed.
                BookBoxes stored;
                stored.fill(rs);
                // Box and Loaded move together. If 3 was loaded and another station has since made
                // it 2, both now say 2, and a second save starts from the stored count instead of
                // the outdated 3.
                Loaded.Txt[12] = stored.Txt[12];
                setText(12, stored.Txt[12]);
            }
        return;
    }
    if (r.failed()) {
        reportSaveFailure(QStringLiteral("修改-儲存"), r.message);
        return;
    }
    // The book now goes by the code it was saved under, and shows what is
    // stored: these changes with any another station made meanwhile.
    SelBkIsbn = b.code();
    setText(18, b.Txt[18]);
    setText(19, b.Txt[19]);
    // Reading the book back is a bonus, not part of the save. If it fails, the boxes just saved
    // become the new Loaded and success is still reported.
    if (Recordset rs = BookPostings::findBook(0, SelBkIsbn); rs.ok() && !rs.isEOF())
        fillFrom(rs);
    else
        Loaded = boxes();
    Label2->setText(text(5) + QStringLiteral(" 第") + text(10) + QStringLiteral("集〔修改-儲存〕成功!!"));
    if (text(2).trimmed().isEmpty())
        Msg::show(QStringLiteral("提示:書類=空值,請調整!!"), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_books::DeleteBk()
{
    // Only the book shown goes (the bar refuses with none): a code typed over
    // it names no book to delete.
    if (Msg::show(QStringLiteral("確定要刪除國際書碼:") + SelBkIsbn + QStringLiteral(" , 書名:") + text(5)
                      + QStringLiteral(" , 集數:") + text(10),
                  Msg::NoIcon, QStringLiteral("提示"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    // The key comes from the book on show and not from box 1, which may have been typed over
    // since.
    const PostingResult r = BookPostings::deleteBook(SelBkIsbn, boxes());
    if (r.refused()) {  // gone meanwhile
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        SelBkIsbn.clear();
        return;
    }
    if (r.failed()) {
        Msg::show(QStringLiteral("刪除失敗,書籍資料維持原狀!!\n") + r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok,
                  this);
        return;
    }
    // Kept before the fields are cleared: the loop below empties the title and ResetBkFields()
    // sets the volume to 0, but the status line still has to name the deleted book.
    const QString title = text(5), volume = text(10);
    for (int i = 1; i <= 9; ++i)
        setText(i, QString());
    ResetBkFields();
    Label2->setText(title + QStringLiteral(" 第") + volume + QStringLiteral("集〔刪除〕成功!!"));
    // A list on show loses the deleted book (and picks up other stations' changes).
    if (HFGrid->Cols() > 4)
        ListBksByClass();
}

// ---- finding -----------------------------------------------------------------------------

void Frm_books::Cmdfind_Click(int Index)
{
    // The button index picks the box, the word in the message and the kind of search in
    // findBook(): 0 the international code, 1 the store code, 2 the title. The three must stay in
    // step.
    static const int boxOf[] = {1, 4, 5};
    static const char *const names[] = {"國際書碼", "店內書碼", "書名"};
    const int i = qBound(0, Index, 2);
    const QString typed = text(boxOf[i]);
    Recordset rs = BookPostings::findBook(i, typed);
    if (!rs.ok() || rs.isEOF()) {
        // A failed find shows no book, so nothing stays selected for a save or delete.
        SelBkIsbn.clear();
        if (!rs.ok())
            Msg::show(QStringLiteral("找尋失敗:\n") + rs.error(), Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        else
            Msg::show(QStringLiteral("系統未找到〔") + QString::fromUtf8(names[i]) + QStringLiteral("：") + typed
                          + QStringLiteral("〕詳細資料."),
                      Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    fillFrom(rs);
    // Taken from the stored row and not from the typed text, because a search by store code or
    // title finds a book whose international code was not typed.
    SelBkIsbn = rs.text(QStringLiteral("國際書碼"));
}

void Frm_books::ShowBkByIsbn(const QString &code)
{
    // An empty code just drops the selection; the boxes go on showing what they did.
    SelBkIsbn = code;
    if (code.isEmpty())
        return;
    Recordset rs = BookPostings::findBook(0, code);
    if (!rs.ok() || rs.isEOF()) {
        SelBkIsbn.clear();
        Msg::show(QStringLiteral("系統未找到〔國際書碼：") + code + QStringLiteral("〕詳細資料."), Msg::NoIcon, {}, Msg::Ok,
                  this);
        return;
    }
    fillFrom(rs);
}

void Frm_books::ListBksByClass()
{
    // A list read afresh has no chosen row, so no book is selected until one is clicked, even
    // though the boxes still show the last one.
    SelBkIsbn.clear();
    showList(BookPostings::listBooks());
}

void Frm_books::HFGrid_MouseUp()
{
    // Row 0 is the heading, and column 4 of a book list holds the international code. The column
    // check keeps a click on the empty grid from reading a cell that is not there.
    const int row = HFGrid->Row();
    if (row >= 1 && HFGrid->Cols() > 4)
        ShowBkByIsbn(HFGrid->TextMatrix(row, 4));
}

void Frm_books::HFGrid_KeyDown(int KeyCode)
{
    // Codes 37 to 40 are the arrow keys left, up, right and down.
    if (KeyCode >= 37 && KeyCode <= 40)
        HFGrid_MouseUp();  // the row current before the grid moves
}

// ---- keys -------------------------------------------------------------------------------

void Frm_books::Txt_KeyDown(int Index, int KeyCode)
{
    // The search runs before the focus moves, so by the time the operator is in the next box the
    // fields already show the book found.
    if (KeyCode == 13 && Index == 1 && Check1->isChecked() && !text(1).isEmpty())
        Cmdfind_Click(0);
    // Enter (13) and Down (40) go forward by index, not by place on the screen, and Up (38) goes
    // back. From 15 the focus moves to 16, and from 16 it wraps to 0. The boxes above 16 also go
    // to 0 on Enter, while Up from 20 goes to 19.
    if (KeyCode == 13 || KeyCode == 40)
        focusBox(Index + 1 > 16 ? 0 : Index + 1);
    else if (KeyCode == 38)
        focusBox(Index == 0 ? 16 : Index - 1);
}

// ---- word lists ------------------------------------------------------------------------

void Frm_books::Cmdtools_Click(int Index)
{
    if (Index < 0 || Index > 4)
        return;
    const WordField &f = kWordFields[Index];
    WordLists::addFieldText(QString::fromUtf8(f.table), QString::fromUtf8(f.prefix), text(f.box), this);
}

void Frm_books::Cmdshared_Click(int Index)
{
    // Picker codes start at 1. Button 3, the author, opens with code 4, and receivePickedWord()
    // turns 4 back into row 3 and so box 7.
    if (Index >= 0 && Index <= 5)
        WordLists::openPicker(this, Index + 1);
}

void Frm_books::receivePickedWord(int code, const QString &text)
{
    // Other codes are ignored, which keeps the index inside the six rows of the table.
    if (code >= 1 && code <= 6)
        setText(kWordFields[code - 1].box, text);
}

// ---- transfers ---------------------------------------------------------------------------

void Frm_books::Opta_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    // Ticks the button here too, so a call from code has the same effect as a click.
    Opta[size_t(Index)]->setChecked(true);
    Txtsck[0]->setFocus();
    const BookPostings::TransferProposal p = BookPostings::transferProposal(Index, Clock::today());
    // Replaces whatever stood in the stock and note boxes. A stock or remark of the operator's own
    // has to be typed after the action is chosen.
    setSckText(1, p.stock);
    setSckText(2, p.note);
}

void Frm_books::Txtsck_KeyDown(int Index, int KeyCode)
{
    if (Index != 0 || KeyCode != 13)
        return;
    // Falls back to 0, the transfer out, if no button is ticked.
    int action = 0;
    for (int i = 0; i < 3; ++i)
        if (Opta[size_t(i)]->isChecked())
            action = i;
    // Kept in a variable because the scan box is emptied before the code is needed again for
    // showing the book.
    const QString code = sckText(0);
    const PostingResult r = BookPostings::transferBook(action, code, sckText(1), sckText(2));
    if (r.refused()) {
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        // A stock the action cannot take is typed again; a book that does not
        // qualify is scanned again.
        if (r.reason == BookPostings::StockDoesNotQualify) {
            setSckText(0, QString());
            Txtsck[0]->setFocus();
        } else {
            Txtsck[1]->setFocus();
        }
        return;
    }
    if (r.failed()) {
        Msg::show(QStringLiteral("書籍調撥失敗,庫存與備註維持原狀!!\n") + r.message, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
        return;
    }
    // Shows the transferred book in the editor by way of an ordinary search for its code, so
    // anything typed there and not saved is replaced. The scan box is emptied and keeps the focus
    // for the next scan.
    setText(1, code);
    setSckText(0, QString());
    Txtsck[0]->setFocus();
    Cmdfind_Click(0);
}

// ---- hand-offs -------------------------------------------------------------------------

void Frm_books::CBKSBut_Click()
{
    const QString code = text(1).trimmed();
    if (code.isEmpty()) {
        Msg::show(QStringLiteral("無書碼,無法帶入"), Msg::Critical, QStringLiteral("帶入書碼取代刷書"), Msg::Ok, this);
        return;
    }
    // The counter takes the code as a scan in its present mode; it need not be
    // in front. Without an open counter there is nobody to hand it to.
    if (CounterScanBox *counter = CounterScanBox::find()) {
        // Does what a scanner does: first the code as text, then the Enter key (13).
        counter->setTxtBarText(code);
        counter->TxtBar_KeyDown(13, 0);
    }
}

void Frm_books::TxtU_KeyDown(int Index, int KeyCode)
{
    if (Index == 3 && KeyCode == 13)
        Command5_Click();
}

// ---- the catalogue checks ----------------------------------------------------------

void Frm_books::CaButc_Click()
{
    Msg::show(QStringLiteral("當店書籍有包含{銷售商品}時,請注意{銷售商品的類別}\n"), Msg::NoIcon, QStringLiteral("提示"),
              Msg::Ok, this);
    // The window is asked for by a name the compiler cannot check, so renaming it means changing
    // this string too.
    BookToolWindow::openFromEditor(QStringLiteral("Frm_books_chk"), CaButc->text());
}

void Frm_books::Command10_Click()
{
    BookToolWindow::openFromEditor(QStringLiteral("Frm_books_volchk"), Command10->text());
}

void Frm_books::Command12_Click()
{
    // Uses the code standing in box 1 and not SelBkIsbn, so the history can be opened for a typed
    // code with no book on show.
    Frm_books_log::openFor(text(1));
}
