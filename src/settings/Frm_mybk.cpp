/*
 * Shows the shop's settings on four tabs and writes them back as one form. showForm puts a
 * ShopParameterForm into the boxes and form() reads the boxes into a new one, so a field added to
 * one needs its line in the other. LoadSettings keeps the form it read in m_shown; SaveSettings
 * has ShopParameters check the boxes, writes them guarded on m_shown, and then keeps the written
 * form there. Database work runs inside the PostingWait lambdas, which touch no widget. Many boxes
 * share the array Txt, where the index alone ties a box to its tab, its field and its place in the
 * Tab order.
 */
#include "settings/Frm_mybk.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/RowIdTable.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "settings/RuleEditorParts.h"
#include "ui/DisableClose.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_mybk, 15, "參數設定");

using ShopParameters::ShopParameterForm;

namespace {

using RuleEditorParts::label;
using RuleEditorParts::row;

QLineEdit *fixedWidthBox(QWidget *parent, int width, const QString &text = {})
{
    auto *b = new QLineEdit(text, parent);
    b->setFixedWidth(width);
    return b;
}

// Returns the box it was given, so calls can be chained around it. Read-only stops typing, not
// code: setText still works, and form() still reads such boxes, for example the background
// picture's name in Txt[5].
QLineEdit *readOnly(QLineEdit *b)
{
    b->setReadOnly(true);
    b->setStyleSheet(QStringLiteral("background: #E0E0E0"));
    return b;
}

// Choice 0 or 1 checks that button; another number, such as -1, leaves both unchecked. The pair
// must come from optionPair, because the group pointer is used without a test and is null for
// buttons outside a group.
void choose(const std::array<QRadioButton *, 2> &pair, int choice)
{
    // Both unchosen needs the group's exclusivity off for a moment.
    QButtonGroup *group = pair[0]->group();
    group->setExclusive(false);
    pair[0]->setChecked(choice == 0);
    pair[1]->setChecked(choice == 1);
    group->setExclusive(true);
}

// The counterpart of choose(): an unset pair is reported as -1, not as the first option.
int chosen(const std::array<QRadioButton *, 2> &pair)
{
    return pair[0]->isChecked() ? 0 : pair[1]->isChecked() ? 1 : -1;
}

// Radio buttons under one parent exclude one another unless they are grouped. Optb and Optc sit on
// the same panel, so without a group per pair the four would act as one set, and choosing the hour
// mode would undo the sales choice. The owner keeps the group alive.
std::array<QRadioButton *, 2> optionPair(const char *first, const char *second, QWidget *parent, QObject *owner)
{
    std::array<QRadioButton *, 2> pair{new QRadioButton(QString::fromUtf8(first), parent),
                                       new QRadioButton(QString::fromUtf8(second), parent)};
    auto *group = new QButtonGroup(owner);
    group->addButton(pair[0], 0);
    group->addButton(pair[1], 1);
    return pair;
}

}  // namespace

Frm_mybk::Frm_mybk()
{
    setWindowTitle(QStringLiteral("店內基本設定"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(scrollingContent());

    // Design texts: "0" in the number boxes, the others empty.
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i] = new QLineEdit(i == 6 || i == 8 || i == 9 || i >= 13 ? QStringLiteral("0") : QString(), this);

    // The Txt boxes must exist by now: the build functions move them from the window to their
    // pages. Those functions also create the other controls, which the Tab order and the opening
    // steps below use as pointers.
    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(buildBasicTab(), QStringLiteral("基本資料"));
    SSTab1->addTab(buildOptionsTab(), QStringLiteral("促銷和參數設定"));
    SSTab1->addTab(buildBackgroundTab(), QStringLiteral("背景設定"));
    SSTab1->addTab(buildPrintTab(), QStringLiteral("列印和參數設定"));
    outer->addWidget(SSTab1, 1);

    CMDBut[0] = new GlossButton(QStringLiteral("儲存設定"), this);
    CMDBut[1] = new GlossButton(QStringLiteral("Esc 離開"), this);
    for (int i = 0; i < 2; ++i) {
        CMDBut[size_t(i)]->setMinimumSize(110, 32);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    // The buttons stay in sight below the tabs, whichever tab is shown.
    QHBoxLayout *buttons = pinnedFoot();
    buttons->addStretch();
    buttons->addWidget(CMDBut[0]);
    buttons->addWidget(CMDBut[1]);

    // Esc takes the same path as the leave button, whichever control has the focus. The handler
    // answers true for the key it used and false for the rest.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click(1);
        return true;
    });

    // Tab runs through the tabs in their order, each in reading order.
    publicMod::setTabOrder({Txt[0], Txt[1], Txt[2], Cmba, TxtB, TxtV[0], TxtV[1], Txt[3], Txt[4], Txt[11], Txt[12],
                            Optd[0], Optd[1], Optb[0], Optb[1], Optc[0], Optc[1], Check1, Check2, Check3, Txt[13],
                            Check4, Cmbb, Txtvol[0], Txtvol[1], Txtvol[2], Txtvol[3], List1, Check5, Txtdsc, Opta[0],
                            Opta[1], File1, HSc[0], HSc[1], HSc[2], HSc[3], HSc[4], HSc[5], Cmbprint, Cmdtest[0],
                            CmbRS232, Cmdtest[1], Txt[8], ChkP[0], ChkP[1], ChkP[2], ChkP[3], ChkP[4], ChkP[5], ChkP[6],
                            Cmbprinta_yn, Cmb_yn, Txt[34], Txtsp, Txt[14], Txt[15], Txt[16], Txt[29], Txt[17],
                            Txt[18], Txt[19], Txt[30], Txt[20], Txt[21], Txt[22], Txt[31], Txt[23], Txt[24], Txt[25],
                            Txt[32], Txt[26], Txt[27], Txt[28], Txt[33], CMDBut[0], CMDBut[1]});

    // The opening: printers, the receipt tab in front, the pick-only lists,
    // the test receipt, the choice lists, the row, then the serial ports.
    File1->clear();
    // Files of every kind are listed, sorted by name. Whether one is a readable picture shows when
    // it is clicked.
    const QDir back(ShopFolder::file(QStringLiteral("back")));
    File1->addItems(back.entryList(QDir::Files, QDir::Name));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    Cmbprint->addItems(printers);
    // setCurrentIndex does not emit activated, so the handler is called by hand to bring Txt[6] in
    // line. With no printer installed, Txt[6] keeps its opening "0".
    if (!printers.isEmpty()) {
        Cmbprint->setCurrentIndex(0);
        Cmbprint_Click();
    }
    SSTab1->setCurrentIndex(3);
    // These lists must be filled before LoadSettings: showForm picks their entries by index, and
    // an index set on an empty combo box selects nothing.
    Cmbprinta_yn->addItems({QStringLiteral("0"), QStringLiteral("1")});
    Cmbb->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    Cmb_yn->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    // The sample receipt is composed once, from the settings in force as the window opens. It is
    // also what the two test buttons print.
    ListPrint->addItems(ShopParameters::testReceiptLines(ShopSettings, StaffSession.StaffName, Clock::now()));
    LoadSettings();
    // The port and printer chosen for the tests, Txt[7] and Txt[6], are not part of the form.
    // Probing after the load therefore overwrites no stored setting.
    probeSerialPorts();

    resizeWithinScreen(QSize(980, 560));
    publicMod::CenterForm(this, 0, -850);
}

// The page is created without a parent; addTab takes it over, and the tab widget then deletes it.
// The same holds for the other three build functions.
QWidget *Frm_mybk::buildBasicTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    for (int i : {0, 1, 2, 3, 4, 11, 12})
        Txt[size_t(i)]->setParent(page);
    Txt[0]->setFixedWidth(300);
    Txt[1]->setFixedWidth(200);
    Txt[2]->setFixedWidth(500);
    v->addLayout(row({label("店名", page), Txt[0]}));
    v->addLayout(row({label("電話", page), Txt[1]}));
    v->addLayout(row({label("地址", page), Txt[2]}));

    Cmba = new QComboBox(page);
    Cmba->setEditable(true);
    Cmba->setFixedWidth(60);
    // A letter typed into the box is no choice from the list (the save refuses it).
    connect(Cmba->lineEdit(), &QLineEdit::textEdited, this, [this] { m_letterTyped = true; });
    // textEdited fires for typing but not for setEditText, so showing a stored prefix does not
    // count as typed. activated fires when the user picks an entry, even the current one again,
    // and so takes the mark back.
    connect(Cmba, &QComboBox::activated, this, [this] { m_letterTyped = false; });
    TxtB = fixedWidthBox(page, 50);
    v->addLayout(row({label("書籍代碼", page), Cmba, label("流水號碼數", page), TxtB,
                      label("(代碼限A-Z,最大3碼 ; 流水號由 4-9 碼   範例:B,7)", page)}));
    TxtV[0] = fixedWidthBox(page, 60);
    TxtV[0]->setMaxLength(3);
    publicMod::MakeCodeBox(TxtV[0]);
    TxtV[1] = fixedWidthBox(page, 50);
    TxtV[1]->setMaxLength(1);
    v->addLayout(row({label("會員代碼", page), TxtV[0], label("流水號碼數", page), TxtV[1],
                      label("(代碼限A-Z,最大3碼 ; 流水號由 4-9 碼   範例:V,7)", page)}));

    auto *mail = new QGroupBox(QStringLiteral("發送逾期.新書的專用電子信箱 "), page);
    auto *g = new QGridLayout(mail);
    // These four were moved to the page above and now move on into the mail group, so that their
    // parent is the widget whose grid holds them.
    for (int i : {3, 4, 11, 12}) {
        Txt[size_t(i)]->setParent(mail);
        Txt[size_t(i)]->setFixedWidth(280);
    }
    Txt[11]->setMaxLength(50);
    Txt[12]->setMaxLength(20);
    Txt[12]->setEchoMode(QLineEdit::Password);
    QLabel *smtp = label("外寄郵件伺服器", mail);
    smtp->setToolTip(QStringLiteral("外寄郵件伺服器(SMTP)的名稱或位址"));
    Txt[3]->setToolTip(smtp->toolTip());
    QLabel *sender = label("寄件信箱", mail);
    sender->setToolTip(QStringLiteral("寄件人的電子信箱"));
    Txt[4]->setToolTip(sender->toolTip());
    g->addWidget(smtp, 0, 0);
    g->addWidget(Txt[3], 0, 1);
    g->addWidget(sender, 1, 0);
    g->addWidget(Txt[4], 1, 1);
    g->addWidget(label("(xxx@信箱)", mail), 1, 2);
    g->addWidget(label("帳號", mail), 2, 0);
    g->addWidget(Txt[11], 2, 1);
    g->addWidget(label("(xxx@信箱)", mail), 2, 2);
    g->addWidget(label("密碼", mail), 3, 0);
    g->addWidget(Txt[12], 3, 1);
    Optd = optionPair("非 SSL", "SSL", mail, this);
    g->addLayout(row({Optd[0], Optd[1]}), 4, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(mail);
    v->addStretch();
    return page;
}

QWidget *Frm_mybk::buildOptionsTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    GradPanel1 = new GradPanel(QStringLiteral("促銷活動設定 - 目前指針對 ( 包時、計時、包廂 )"), page);
    v->addWidget(GradPanel1, 1);
    QWidget *p = GradPanel1;
    auto *f = new QVBoxLayout(GradPanel1);
    // The panel's own least height is its header: it keeps the height its rows
    // need instead, or at 1024 x 768 the categories list ran over the tick box below it.
    f->setSizeConstraint(QLayout::SetMinimumSize);
    f->setContentsMargins(8, GradPanel1->HeaderHeight() + 4, 8, 6);
    f->setSpacing(3);

    Optb = optionPair("不啟用", "啟用 - 折扣促銷", p, this);
    f->addLayout(row({Optb[0], Optb[1]}));
    Optc = optionPair("扣元模式", "扣點模式", p, this);
    f->addLayout(row({label("　當〔內閱計時開始〕　及　〔內閱計時結帳〕啟動時,設定〔預設啟動模式〕", p), Optc[0], Optc[1]}));
    Check1 = new QCheckBox(QStringLiteral("控制每次登入後是否啟用{詢全還書}"), p);
    Check2 = new QCheckBox(QStringLiteral("押金提示{全部會員}(當點數小於等於0,均提示)"), p);
    Check3 = new QCheckBox(QStringLiteral("押金提示方式   {不勾選:刷書時提示 , 勾選:確定租書時才提示}"), p);
    f->addWidget(Check1);
    f->addWidget(Check2);
    f->addWidget(Check3);
    Txt[13]->setParent(p);
    Txt[13]->setFixedWidth(50);
    f->addLayout(row({label("會員登入後,當租書日期超過", p), Txt[13], label("天未再租書,提示訊息 (0:不提示)", p)}));

    Check4 = new QCheckBox(QStringLiteral("啟動憑卷租書,使用"), p);
    Cmbb = new QComboBox(p);
    f->addLayout(row({Check4, Cmbb, label("＜0:限單日,1:限單月,2:限單年＞", p)}));
    for (size_t i = 0; i < Txtvol.size(); ++i)
        Txtvol[i] = fixedWidthBox(p, 50, QStringLiteral("0"));
    // Box 0 takes the coupon number, not an amount, so it starts empty and is made wider. The
    // other three keep the "0" and the narrow width from the loop.
    Txtvol[0]->setText(QString());
    Txtvol[0]->setFixedWidth(160);
    Txtvol[0]->setMaxLength(20);
    Txtvol[3]->setMaxLength(20);
    f->addLayout(row({label("憑卷號碼", p), Txtvol[0], label("(限:20碼內),租書一律新書", p), Txtvol[1], label("元,舊書", p),
                      Txtvol[2], label("元,-1依原租金", p)}));
    f->addLayout(row({label("憑卷對象", p), Txtvol[3], label("0:零租+點數,1:零租,2:點數", p)}));
    List1 = new QListWidget(p);
    // A click switches one category on or off without a modifier key and leaves the others as they
    // are. form() collects the selected rows.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    // Five entries in sight, the rest a scroll away: the tab fits the window's
    // height on a 1024 x 768 screen (the whole window scrolled once it was shown).
    List1->setFixedSize(200, 5 * List1->fontMetrics().lineSpacing() + 8);
    auto *categories = new QHBoxLayout;
    categories->addWidget(label("憑卷書類", p), 0, Qt::AlignTop);
    categories->addWidget(List1);
    categories->addStretch();
    f->addLayout(categories);
    Check5 = new QCheckBox(QStringLiteral("會員{備註欄位}是否{遮罩}"), p);
    Txtdsc = fixedWidthBox(p, 60, QStringLiteral("100"));
    f->addLayout(row({Check5, label("　預算押金折數", p), Txtdsc}));
    f->addStretch();
    return page;
}

// Builds the page with two kinds of background, a picture file or a gradient from six colour bars.
// Both use the preview Picture2: clicking a file puts the picture there, and dragging a bar paints
// the gradient over it.
QWidget *Frm_mybk::buildBackgroundTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    Opta = optionPair("使用背景圖", "使用RGBHVC", page, this);
    v->addLayout(row({Opta[0], Opta[1]}));
    Txt[5]->setParent(page);
    Txt[5]->setText(QStringLiteral("back.gif"));
    Txt[5]->setFixedWidth(220);
    readOnly(Txt[5]);
    v->addLayout(row({label("背景圖", page), Txt[5]}));

    auto *h = new QHBoxLayout;
    File1 = new QListWidget(page);
    File1->setFixedWidth(220);
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    h->addWidget(File1);
    Picture2 = new QLabel(page);
    Picture2->setFixedSize(300, 220);
    Picture2->setFrameShape(QFrame::Box);
    Picture2->setAlignment(Qt::AlignCenter);
    h->addWidget(Picture2);

    auto *bars = new QGridLayout;
    const char *names[6] = {"上 R", "上 G", "上 B", "下 R(H)", "下 G(V)", "下 B(C)"};
    for (int i = 0; i < 6; ++i) {
        TxtRGB[size_t(i)] = readOnly(fixedWidthBox(page, 45, QStringLiteral("0")));
        HSc[size_t(i)] = new QScrollBar(Qt::Horizontal, page);
        // One colour part runs from 0 to 255, and the bar clamps a value set outside that: 300
        // becomes 255. A click beside the thumb moves it by 16.
        HSc[size_t(i)]->setRange(0, 255);
        HSc[size_t(i)]->setPageStep(16);
        HSc[size_t(i)]->setFixedWidth(200);
        bars->addWidget(label(names[i], page), i, 0);
        bars->addWidget(HSc[size_t(i)], i, 1);
        bars->addWidget(TxtRGB[size_t(i)], i, 2);
        // valueChanged also fires when code sets the bar, so the number box follows a load as well
        // as the user. sliderMoved fires just while the thumb is dragged, so loading the settings
        // does not paint the preview.
        connect(HSc[size_t(i)], &QScrollBar::valueChanged, this, [this, i] { HSc_Change(i); });
        connect(HSc[size_t(i)], &QScrollBar::sliderMoved, this, [this, i] { HSc_Scroll(i); });
    }
    auto *right = new QVBoxLayout;
    right->addLayout(bars);
    right->addStretch();
    h->addLayout(right);
    h->addStretch();
    v->addLayout(h);
    v->addStretch();
    return page;
}

QWidget *Frm_mybk::buildPrintTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    GradPanel2 = new GradPanel(QString(), page);
    GradPanel2->setHeaderVisible(false);
    v->addWidget(GradPanel2, 1);
    QWidget *p = GradPanel2;
    auto *cols = new QHBoxLayout(GradPanel2);
    cols->setContentsMargins(8, 6, 8, 6);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    cols->addLayout(left);

    // The skipped numbers belong elsewhere: 11 and 12 are the mail account and password on the
    // first tab, and 13 is the absence limit on the second. A box missed here would keep the
    // window as its parent until a layout took it.
    for (int i = 6; i <= 34; ++i)
        if (i == 6 || i == 7 || i == 8 || i == 9 || i == 10 || i >= 14)  // the boxes of this tab
            Txt[size_t(i)]->setParent(p);
    Cmbprint = new QComboBox(p);
    Cmbprint->setEditable(true);
    Cmbprint->setFixedWidth(200);
    readOnly(Txt[6])->setFixedWidth(40);
    connect(Cmbprint, &QComboBox::activated, this, [this] { Cmbprint_Click(); });
    Cmdtest[0] = new GlossButton(QStringLiteral("LPT 測試列印"), p);
    left->addLayout(row({label("LPT   介面", p), Cmbprint, Txt[6], Cmdtest[0]}));
    CmbRS232 = new QComboBox(p);
    CmbRS232->setEditable(true);
    CmbRS232->setFixedWidth(200);
    readOnly(Txt[7])->setFixedWidth(40);
    connect(CmbRS232, &QComboBox::activated, this, [this] { CmbRS232_Click(); });
    Cmdtest[1] = new GlossButton(QStringLiteral("RS232 測試列印"), p);
    left->addLayout(row({label("RS232介面", p), CmbRS232, Txt[7], Cmdtest[1]}));
    for (int i = 0; i < 2; ++i) {
        Cmdtest[size_t(i)]->setMinimumSize(120, 26);
        connect(Cmdtest[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdtest_Click(i); });
    }
    SerialHint = new QLabel(p);
    SerialHint->setWordWrap(true);
    SerialHint->hide();
    left->addWidget(SerialHint);

    for (int i : {8, 9})
        Txt[size_t(i)]->setFixedWidth(60);
    readOnly(Txt[9]);
    readOnly(Txt[10])->setFixedWidth(100);
    left->addLayout(row({label("列印收據份數", p), Txt[8], label("收據流水編號", p), Txt[9], label("流水編號日期", p), Txt[10]}));

    const char *kinds[7] = {"列印租書收據",   "列印點數開通-續點收據", "列印包月開通-續點收據", "列印包時收據",
                            "列印包廂開始-結束收據", "列印外場開始-結束收據", "列印折數開通-續折收據"};
    auto *checks = new QGridLayout;
    // Two boxes to a row: i / 2 is the row and i % 2 the column. The seventh, i = 6, lands in row
    // 3, column 0, which leaves column 1 of that row free for the question added below.
    for (int i = 0; i < 7; ++i) {
        ChkP[size_t(i)] = new QCheckBox(QString::fromUtf8(kinds[i]), p);
        checks->addWidget(ChkP[size_t(i)], i / 2, i % 2);
    }
    Cmbprinta_yn = new QComboBox(p);
    // The question belongs to the rental receipt, so it sits beside its box.
    auto *ask = new QHBoxLayout;
    ask->addWidget(label(",是否詢問列印     (0:直接印,1:詢問)", p));
    ask->addWidget(Cmbprinta_yn);
    ask->addStretch();
    checks->addLayout(ask, 3, 1);
    left->addLayout(checks);
    Cmb_yn = new QComboBox(p);
    left->addLayout(row({label("書名斷行Y/N", p), Cmb_yn}));
    Txt[34]->setFixedWidth(50);
    left->addLayout(row({label("列印卡號隱藏碼數(0:不隱藏)", p), Txt[34]}));
    Txtsp = fixedWidthBox(p, 200, QStringLiteral("商品類"));
    left->addLayout(row({label("書庫品餐使用類別", p), Txtsp, label("(當超過一個類別,請使用符號','分開)", p)}));

    auto *stations = new QGridLayout;
    stations->setHorizontalSpacing(4);
    // A station's boxes are not next to each other in Txt: three lie together from 14 on, the
    // fourth lies in the run from 29. Station 1 (s = 0) has 14, 15, 16 and 29; station 5 (s = 4)
    // has 26, 27, 28 and 33. showForm, form() and refusedBox repeat this arithmetic, so a change
    // here must be made there too.
    for (int s = 0; s < 5; ++s) {
        const int first = 14 + 3 * s;
        QLineEdit *boxes[4] = {Txt[size_t(first)], Txt[size_t(first + 1)], Txt[size_t(first + 2)], Txt[size_t(29 + s)]};
        for (QLineEdit *b : boxes)
            b->setFixedWidth(36);
        // Padded to two digits with zeros, so s = 0 gives "機台01:".
        stations->addWidget(new QLabel(QStringLiteral("機台%1:").arg(s + 1, 2, 10, QLatin1Char('0')), p), s, 0);
        stations->addWidget(boxes[0], s, 1);
        stations->addWidget(label("(0:LPT,1:RS232)  LPT位置:", p), s, 2);
        stations->addWidget(boxes[1], s, 3);
        stations->addWidget(label("RS232位置:", p), s, 4);
        stations->addWidget(boxes[2], s, 5);
        stations->addWidget(label("是否列印:", p), s, 6);
        stations->addWidget(boxes[3], s, 7);
    }
    stations->setColumnStretch(8, 1);
    left->addLayout(stations);
    left->addStretch();

    ListPrint = new QListWidget(p);
    ListPrint->setFixedWidth(260);
    // The sample receipt is for looking at, so neither Tab nor a click moves the focus into it.
    ListPrint->setFocusPolicy(Qt::NoFocus);
    cols->addWidget(ListPrint);
    return page;
}

// Clearing the lists also drops the current letter and the selected categories, so showForm has to
// run after this to set them again. List1 takes its rows straight from m_categories; a row number
// there is an index into that list.
void Frm_mybk::FillChoiceLists()
{
    Cmba->clear();
    Cmba->addItems(ShopParameters::codeLetters());
    List1->clear();
    List1->addItems(m_categories);
}

// Runs at the opening, and again when a save finds that another station has changed the settings.
// In the second case the stored values replace whatever was typed in the boxes.
void Frm_mybk::LoadSettings()
{
    // The categories and the row are read off the screen's thread, in one
    // counting box. A row that could not be read is said, and 儲存設定 stays
    // off: the boxes as the opening set them are no shop's settings to store.
    ShopParameterForm form;
    QString error;
    // The lambda fills m_categories and two locals by reference and leaves the widgets alone,
    // since Qt allows those on the screen's thread alone. The lines below use the results at once,
    // so the work must be finished when this call returns.
    PostingWait::readHeld(this, QStringLiteral("設定資料讀取"), [&] {
        m_categories = RuleTables::categories();
        form = ShopParameters::load(m_categories, &error);
    });
    // Done before the error test, so the letters and whatever categories were read are listed even
    // if the settings row failed.
    FillChoiceLists();
    if (!error.isEmpty()) {
        CMDBut[0]->setEnabled(false);
        Msg::show(QStringLiteral("設定資料無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    CMDBut[0]->setEnabled(true);
    showForm(form);
    // Kept as the state the user started from. SaveSettings hands it to the write, which compares
    // against it to notice a change made elsewhere.
    m_shown = form;
}

void Frm_mybk::showForm(const ShopParameterForm &f)
{
    Txt[0]->setText(f.shopName);
    Txt[1]->setText(f.shopTel);
    Txt[2]->setText(f.shopAddr);
    // The index goes first because setting it replaces the edit text. In the other order a stored
    // prefix that is not in the list, with choice -1, would be wiped; this way it stays readable
    // in the box with no entry chosen.
    Cmba->setCurrentIndex(f.bookPrefixChoice);
    Cmba->setEditText(f.bookPrefix);
    m_letterTyped = false;
    TxtB->setText(f.bookDigits);
    TxtV[0]->setText(f.memberPrefix);
    TxtV[1]->setText(f.memberDigits);
    Txt[3]->setText(f.smtp);
    Txt[4]->setText(f.mail);
    Txt[11]->setText(f.mailId);
    // The stored password is not put on the screen. A grey hint says that one exists and that a
    // blank box leaves it unchanged, so an empty text here does not mean that there is none.
    Txt[12]->clear();
    Txt[12]->setPlaceholderText(f.mailPasswordStored ? QStringLiteral("(已設定,空白不變更)") : QString());
    choose(Optd, f.mailSsl);

    choose(Optb, f.sales);
    choose(Optc, f.hourMode);
    Check1->setChecked(f.askAllReturns);
    Check2->setChecked(f.depositPromptAll);
    Check3->setChecked(f.depositPromptAtConfirm);
    Txt[13]->setText(f.absenceDays);
    Check4->setChecked(f.couponOn);
    Cmbb->setCurrentIndex(f.couponPeriod);
    Txtvol[0]->setText(f.couponId);
    Txtvol[1]->setText(f.couponNewRent);
    Txtvol[2]->setText(f.couponOldRent);
    Txtvol[3]->setText(f.couponMembers);
    // Selections from an earlier load go first, since the loop below just adds. An index past the
    // end of the list gives no item and is passed over.
    List1->clearSelection();
    for (int i : f.couponCategories)
        if (QListWidgetItem *item = List1->item(i))
            item->setSelected(true);
    Check5->setChecked(f.maskRemarks);
    Txtdsc->setText(f.depositRate);

    choose(Opta, f.background);
    Txt[5]->setText(f.picture);
    // The number is written before the bar is moved. If the bar's value changes, HSc_Change writes
    // the number again from the bar: with bar value 128 after 0, the box ends at "128". If the bar
    // already stood there, no signal comes and the text from the form stays.
    for (size_t i = 0; i < 6; ++i) {
        TxtRGB[i]->setText(f.rgb[i]);
        HSc[i]->setValue(f.bars[i]);
    }

    for (int s = 0; s < 5; ++s) {
        const ShopParameters::StationBoxes &b = f.stations[size_t(s)];
        Txt[size_t(14 + 3 * s)]->setText(b.kind);
        Txt[size_t(15 + 3 * s)]->setText(b.position);
        Txt[size_t(16 + 3 * s)]->setText(b.port);
        Txt[size_t(29 + s)]->setText(b.prints);
    }
    Txt[8]->setText(f.copies);
    Txt[9]->setText(f.serial);
    Txt[10]->setText(f.serialDay);
    for (size_t i = 0; i < 7; ++i)
        ChkP[i]->setChecked(f.receipts[i]);
    Cmbprinta_yn->setCurrentIndex(f.askBeforeRentalReceipt);
    Cmb_yn->setCurrentIndex(f.titleWrap);
    Txt[34]->setText(f.hiddenCardDigits);
    Txtsp->setText(f.mealCategories);
}

// Copies the boxes as they stand, without trimming or checking; ShopParameters::prepare does that
// afterwards. Number boxes travel as text, so a wrong entry reaches the check unaltered. The
// printer and port picked for the tests are left out.
ShopParameterForm Frm_mybk::form() const
{
    ShopParameterForm f;
    f.shopName = Txt[0]->text();
    f.shopTel = Txt[1]->text();
    f.shopAddr = Txt[2]->text();
    f.bookPrefix = Cmba->currentText();
    // The index counts just when the letter was picked and the text still matches that entry.
    // Picking C gives its index, but typing C gives -1 although the text is the same.
    f.bookPrefixChoice =
        !m_letterTyped && Cmba->currentIndex() >= 0 && Cmba->itemText(Cmba->currentIndex()) == Cmba->currentText()
            ? Cmba->currentIndex()
            : -1;
    f.bookDigits = TxtB->text();
    f.memberPrefix = TxtV[0]->text();
    f.memberDigits = TxtV[1]->text();
    f.smtp = Txt[3]->text();
    f.mail = Txt[4]->text();
    f.mailId = Txt[11]->text();
    f.mailPassword = Txt[12]->text();
    f.mailSsl = chosen(Optd);

    f.sales = chosen(Optb);
    f.hourMode = chosen(Optc);
    f.askAllReturns = Check1->isChecked();
    f.depositPromptAll = Check2->isChecked();
    f.depositPromptAtConfirm = Check3->isChecked();
    f.absenceDays = Txt[13]->text();
    f.couponOn = Check4->isChecked();
    f.couponPeriod = Cmbb->currentIndex();
    f.couponId = Txtvol[0]->text();
    f.couponNewRent = Txtvol[1]->text();
    f.couponOldRent = Txtvol[2]->text();
    f.couponMembers = Txtvol[3]->text();
    f.couponCategories.clear();
    // The categories travel as row numbers, which mean something just together with m_categories,
    // the list that filled List1. That is why SaveSettings passes both to prepare, write and
    // refresh.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected())
            f.couponCategories << i;
    f.maskRemarks = Check5->isChecked();
    f.depositRate = Txtdsc->text();

    f.background = chosen(Opta);
    f.picture = Txt[5]->text();
    for (size_t i = 0; i < 6; ++i) {
        f.rgb[i] = TxtRGB[i]->text();
        f.bars[i] = HSc[i]->value();
    }

    for (int s = 0; s < 5; ++s) {
        ShopParameters::StationBoxes &b = f.stations[size_t(s)];
        b.kind = Txt[size_t(14 + 3 * s)]->text();
        b.position = Txt[size_t(15 + 3 * s)]->text();
        b.port = Txt[size_t(16 + 3 * s)]->text();
        b.prints = Txt[size_t(29 + s)]->text();
    }
    f.copies = Txt[8]->text();
    f.serial = Txt[9]->text();
    f.serialDay = Txt[10]->text();
    for (size_t i = 0; i < 7; ++i)
        f.receipts[i] = ChkP[i]->isChecked();
    f.askBeforeRentalReceipt = Cmbprinta_yn->currentIndex();
    f.titleWrap = Cmb_yn->currentIndex();
    f.hiddenCardDigits = Txt[34]->text();
    f.mealCategories = Txtsp->text();
    return f;
}

// Works in stages: read the boxes, check them, write, then bring this station's settings and the
// window up to date. A refusal or failure skips the later stages, and the shared ending picks the
// message and, where it can, the box to correct.
void Frm_mybk::SaveSettings()
{
    ShopParameterForm f = form();
    ShopParameters::Update update;
    // prepare may change the form it is given, which is why the member prefix is put back into its
    // box from f. It also fills update, which is written just if the check passed.
    PostingResult saved = ShopParameters::prepare(f, m_categories, &update);
    TxtV[0]->setText(f.memberPrefix);  // trimmed, also when a check refused
    if (saved) {
        // The write off the screen's thread, in the counting box, guarded on
        // the settings this window showed; this station's settings follow on
        // the screen's thread once it landed.
        const ShopParameterForm shown = m_shown;
        // The background work gets copies of the shown form and the categories, so it does not
        // depend on members of a window that lives on another thread.
        const QStringList categories = m_categories;
        ShopParameterForm written;
        PostingWait::runHeld(this, QStringLiteral("設定存檔"),
                             [&] { saved = ShopParameters::write(update, categories, &shown, &written); });
        // Tested again, because the write may be refused or fail after the checks passed. In that
        // case m_shown and the typed password stay, and the user can try again. After a success
        // the written form becomes the base for the next save, so this window's own change is not
        // taken for another station's.
        if (saved) {
            ShopParameters::refresh(f, m_categories, ServerSettings.CASHID);
            m_shown = written;
            Txt[12]->clear();
        }
    }
    if (saved.refused() && saved.reason == ShopParameters::kChangedElsewhereReason) {
        // Another station's settings are shown, never overwritten unseen.
        Msg::show(saved.message, Msg::NoIcon, {}, Msg::Ok, this);
        LoadSettings();
        return;
    }
    // A refused box on another tab comes forward with the message.
    QWidget *refused = saved.refused() ? refusedBox(saved.reason) : nullptr;
    // The tab is switched before the message appears, so the user sees the box while reading.
    // isAncestorOf is needed because the boxes lie inside panels and groups, not directly on the
    // page.
    if (refused) {
        for (int i = 0; i < SSTab1->count(); ++i)
            if (SSTab1->widget(i)->isAncestorOf(refused))
                SSTab1->setCurrentIndex(i);
        refused->setFocus();
    }
    // A failure gets the critical icon; a refusal and a success are shown without one. The message
    // box takes the focus, so it is given to the refused box once more afterwards.
    Msg::show(saved.message, saved.failed() ? Msg::Critical : Msg::NoIcon, {}, Msg::Ok, this);
    if (refused)
        refused->setFocus();
}

// Turns the reason number of a refusal into the box that caused it, or null if the reason belongs
// to no box. SaveSettings then just shows the message.
QWidget *Frm_mybk::refusedBox(int reason) const
{
    using namespace ShopParameters;
    if (reason >= kStationBoxes) {
        // Station reasons count four per station from kStationBoxes. An offset of 6 gives s = 1
        // and k = 2, so Txt[19], the second station's port; an offset of 7 gives k = 3, so
        // Txt[30], whether it prints. Offsets from 20 on lie past the fifth station and give null.
        const int s = (reason - kStationBoxes) / 4, k = (reason - kStationBoxes) % 4;
        if (s >= 5)
            return nullptr;
        return k == 3 ? Txt[size_t(29 + s)] : Txt[size_t(14 + 3 * s + k)];
    }
    switch (reason) {
    case kBookPrefixBox: return Cmba;
    case kMemberPrefixBox: return TxtV[0];
    case kMemberDigitsBox: return TxtV[1];
    case kBookDigitsBox: return TxtB;
    case kAbsenceDaysBox: return Txt[13];
    case kCouponIdBox: return Txtvol[0];
    case kCouponNewRentBox: return Txtvol[1];
    case kCouponOldRentBox: return Txtvol[2];
    case kCouponMembersBox: return Txtvol[3];
    case kDepositRateBox: return Txtdsc;
    case kCopiesBox: return Txt[8];
    case kHiddenCardDigitsBox: return Txt[34];
    default: return nullptr;
    }
}

void Frm_mybk::CMDBut_Click(int index)
{
    if (index == 0) {
        // The state is asked again here because this method can be called without a click, and
        // storing the opening texts would overwrite the shop's real settings.
        if (CMDBut[0]->isEnabled())  // off while the stored settings were not read
            SaveSettings();
    } else if (index == 1) {
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
    }
}

// Prints the sample receipt on the device chosen in the upper rows. It fills a ReceiptStation of
// its own, so the test can use a printer or port that no station is set to, and nothing has to be
// saved first.
void Frm_mybk::Cmdtest_Click(int index)
{
    const QStringList lines = [this] {
        QStringList out;
        for (int i = 0; i < ListPrint->count(); ++i)
            out << ListPrint->item(i)->text();
        return out;
    }();
    ReceiptStation station;
    station.PRINTCT = 1;  // one copy whatever the copies setting
    if (index == 0) {
        // Asked for the system printer alone; the serial path goes straight to the print routine.
        if (!PrinterMod::systemPrinterAvailable()) {
            Msg::show(QStringLiteral("測試列印失敗!! 原因：印表機無法偵測."), Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        // The same coding as in the station rows of this tab: 0 is LPT and 1 is RS232. PrintNum is
        // filled for the first and PrintCom for the second.
        station.PrintYN = 0;
        station.PrintNum = int(ShopParameters::boxNumber(Txt[6]->text()));
    } else {
        station.PrintYN = 1;
        station.PrintCom = int(ShopParameters::boxNumber(Txt[7]->text()));
    }
    // The receipt routine reports its own failures.
    (void)PrinterMod::printReceipt(lines, station);
}

// Txt[6] receives the place in the list, counted from 0, not the printer's name: the second
// printer gives "1". The number therefore depends on the order in which the system lists its
// printers.
void Frm_mybk::Cmbprint_Click()
{
    Txt[6]->setText(QString::number(Cmbprint->currentIndex()));
}

// Unlike the printer, a port is passed on by its own number, not by its place in the list. With
// ports 3 and 7 found, picking the second gives "7", not "1".
void Frm_mybk::CmbRS232_Click()
{
    Txt[7]->setText(CmbRS232->currentText());
}

// Lists the ports that have a COM number, with the device path as each entry's tooltip. Devices
// without a number cannot be picked; they are named in the hint, which stays hidden when there are
// none.
void Frm_mybk::probeSerialPorts()
{
    const ShopParameters::SerialProbe probe = ShopParameters::probeSerialPorts();
    CmbRS232->clear();
    for (int com : probe.ports) {
        CmbRS232->addItem(QString::number(com));
        CmbRS232->setItemData(CmbRS232->count() - 1, PrinterMod::comDevicePath(com), Qt::ToolTipRole);
    }
    if (CmbRS232->count() > 0) {
        CmbRS232->setCurrentIndex(0);
        CmbRS232_Click();
    }
    // Also covers the case with no port found: the combo box is then empty, and so is Txt[7].
    Txt[7]->setText(CmbRS232->currentText());
    SerialHint->setVisible(!probe.unmappedDevices.isEmpty());
    SerialHint->setText(QStringLiteral("其他序列埠 %1 :請在 station.ini 的 [printer] 設定 COMn=裝置,才能選用.")
                            .arg(probe.unmappedDevices.join(QStringLiteral(", "))));
}

// Takes the clicked file as the background picture and previews it. The name goes into Txt[5]
// before the file is opened, and form() reads it from there; the preview has no part in what is
// stored.
void Frm_mybk::File1_Click()
{
    QListWidgetItem *item = File1->currentItem();
    if (!item)
        return;
    Txt[5]->setText(item->text());
    const QPixmap picture(ShopFolder::file(QStringLiteral("back/") + item->text()));
    if (picture.isNull()) {
        // A label shows either a picture or a text. The old picture is dropped first, and then the
        // notice takes its place.
        Picture2->setPixmap(QPixmap());
        Picture2->setText(QStringLiteral("無法顯示此圖檔"));
        return;
    }
    // The picture has to come last, because setting a text, even an empty one, removes the
    // picture. Scaling keeps the proportions inside the 300 x 220 frame: a 600 x 220 picture is
    // shown at 300 x 110.
    Picture2->setText(QString());
    Picture2->setPixmap(picture.scaled(Picture2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Writes the bar's settled value into its number box, which is read-only, so the bar is the user's
// one way to change it. form() reads both.
void Frm_mybk::HSc_Change(int index)
{
    TxtRGB[size_t(index)]->setText(QString::number(HSc[size_t(index)]->value()));
}

// The bar's index is not needed, as the gradient is painted from all six bars: the first three
// give the upper colour, the last three the lower. The text is cleared first, so a notice left by
// File1_Click does not stand over the colours.
void Frm_mybk::HSc_Scroll(int)
{
    Picture2->setText(QString());
    // While the thumb is dragged its position runs ahead of the bar's value.
    FormRGBMod::PaintPicGradient(Picture2, HSc[0]->sliderPosition(), HSc[1]->sliderPosition(),
                                 HSc[2]->sliderPosition(), HSc[3]->sliderPosition(), HSc[4]->sliderPosition(),
                                 HSc[5]->sliderPosition());
}
