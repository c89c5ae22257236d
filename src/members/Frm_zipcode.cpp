/*
 * Turns a postal-code prefix into choices of county, district and road, and joins the choices with
 * the house-number parts into one address. Enter in the prefix box travels through eventFilter()
 * to Txt_KeyDown(), which fills the lists in turn; picking a district refills the roads through
 * Cmbc_Click(). Both draw on workbook(), which keeps one parsed file for the path in TxtZip.
 * CaBut_Click(1) writes the result into the member editor and closes the window, and closeEvent()
 * enables that editor again.
 */
#include "members/Frm_zipcode.h"

#include "controls/GlossButton.h"
#include "ui/EventHook.h"
#include "ui/MaintenanceBar.h"
#include "core/Msg.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "members/Frm_user_add.h"
#include "members/ZipcodeLookup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_zipcode);

namespace {

// Fills a list by the tool's rule: with values, the list holds them and shows
// the first; without, it keeps what it held.
bool fillList(QComboBox *list, const QStringList &values)
{
    // False tells the caller that the list is unchanged; Txt_KeyDown looks up roads only when the
    // districts were really refilled.
    if (values.isEmpty())
        return false;
    list->clear();
    list->addItems(values);
    list->setCurrentIndex(0);
    return true;
}

}  // namespace

Frm_zipcode::Frm_zipcode() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("地址輔助輸入工具"));
    auto *outer = new QVBoxLayout(this);

    auto *file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("郵遞區號檔"), this));
    TxtZip = new QLineEdit(this);
    file->addWidget(TxtZip, 1);
    Command1 = new QPushButton(QStringLiteral("指定"), this);
    Command2 = new QPushButton(QStringLiteral("儲存位置"), this);
    for (QPushButton *b : {Command1, Command2}) {
        // In a dialog, an auto-default button answers Enter, the key that starts the lookup from
        // the prefix box.
        b->setAutoDefault(false);
        file->addWidget(b);
    }
    outer->addLayout(file);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("郵遞區號"), this), 0, 0);
    Txt = new QLineEdit(this);
    Txt->setMaximumWidth(60);
    lists->addWidget(Txt, 0, 1);
    auto combo = [this] {
        auto *c = new QComboBox(this);
        // Editable, so a name absent from the workbook can be typed; ComposeAddress therefore
        // reads the current text, not the picked item.
        c->setEditable(true);
        c->setMinimumWidth(140);
        return c;
    };
    Cmba = combo();
    Cmbb = combo();
    Cmbc = combo();
    Cmbd = combo();
    lists->addWidget(Cmba, 0, 2);
    lists->addWidget(new QLabel(QStringLiteral("縣.市"), this), 1, 0);
    lists->addWidget(Cmbb, 1, 1, 1, 2);
    lists->addWidget(new QLabel(QStringLiteral("區.鄉.鎮"), this), 2, 0);
    lists->addWidget(Cmbc, 2, 1, 1, 2);
    lists->addWidget(new QLabel(QStringLiteral("路.街.村.里.鄰.段.巷"), this), 3, 0);
    lists->addWidget(Cmbd, 3, 1, 1, 2);
    outer->addLayout(lists);

    auto *house = new QHBoxLayout;
    const char *captions[] = {"鄰", "巷", "弄", "之", "號", "樓之", "室"};
    for (int i = 0; i < 7; ++i) {
        Txtin[size_t(i)] = new QLineEdit(this);
        Txtin[size_t(i)]->setMaximumWidth(48);
        house->addWidget(Txtin[size_t(i)]);
        house->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
    }
    house->addStretch();
    outer->addLayout(house);

    LabelHelp = new QLabel(QStringLiteral(
        "區號3碼:100~116 台北市 200~206 基隆市 207~253 台北縣 260~272 宜蘭縣\n"
        "300~300 新竹市 302~315 新竹縣 320~338 桃園縣 350~369 苗栗縣\n"
        "400~408 台中市 411~439 台中縣 500~530 彰化縣 540~558 南投縣\n"
        "600~600 嘉義市 602~625 嘉義縣 630~655 雲林縣 700~709 台南市\n"
        "710~745 台南縣 800~813 高雄市 814~852 高雄縣 800~800 澎湖縣\n"
        "890~896 金門縣 900~947 屏東縣 950~966 台東縣 970~983 花蓮縣"), this);
    outer->addWidget(LabelHelp);

    auto *buttons = new QHBoxLayout;
    // Listed in display order, each with the index CaBut_Click expects. Slot 2 of CaBut stays
    // null, so a loop over the array must check for it.
    const QList<QPair<int, QString>> glossy{{1, QStringLiteral(" 引用")},
                                            {3, QStringLiteral(" 清除欄位")},
                                            {0, QStringLiteral(" Esc 離開 ")}};
    for (const auto &b : glossy) {
        CaBut[size_t(b.first)] = new GlossButton(b.second, this);
        CaBut[size_t(b.first)]->setMinimumSize(96, 30);
        buttons->addWidget(CaBut[size_t(b.first)]);
        const int index = b.first;
        connect(CaBut[size_t(index)], &GlossButton::Click, this, [this, index] { CaBut_Click(index); });
    }
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Frm_zipcode::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_zipcode::Command2_Click);
    // The activated signal comes only from a user's pick, not from setCurrentIndex(), so filling
    // the list in code doesn't trigger a road lookup.
    connect(Cmbc, &QComboBox::activated, this, [this](int) { Cmbc_Click(); });
    Txt->installEventFilter(this);
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_user_add"), {});

    // The load: the saved path, the prefix box first.
    resize(620, 400);
    publicMod::CenterForm(this, 0, -1000);
    TxtZip->setText(ZipcodeLookup::savedPath());
    // Tab would otherwise follow the order of creation and start at the path box; here the path
    // and its buttons come last.
    QList<QWidget *> order{Txt, Cmba, Cmbb, Cmbc, Cmbd};
    for (QLineEdit *box : Txtin)
        order << box;
    order << TxtZip << Command1 << Command2;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    Txt->setFocus();
}

bool Frm_zipcode::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the box does, so Txt->text() doesn't yet contain the
    // character being typed. Enter adds none, so the prefix is complete when the lookup runs. The
    // event is passed on and typing goes on as usual.
    if (watched == Txt && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab moves on; it types nothing into the box.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            Txt_KeyDown(EventHook::keyCode(key));
    }
    return ShopWindow::eventFilter(watched, event);
}

// Tests the path now in the box, stored or not, so a newly chosen workbook can be used without
// saving its location first.
bool Frm_zipcode::workbookThere()
{
    if (ZipcodeLookup::workbookExists(TxtZip->text()))
        return true;
    Msg::show(QStringLiteral("郵遞區號檔不存在,系統無法輔助輸入."), Msg::NoIcon, QString(), Msg::Ok, this);
    return false;
}

void Frm_zipcode::Command1_Click()
{
    const QString chosen = Shell::getOpenFileName(this, QStringLiteral("指定郵遞區號檔"), ShopFolder::path(),
                                                  QStringLiteral("'XLS' Files (*.xls *.XLS *.xlsx *.XLSX)"));
    // A cancelled dialog returns an empty string and the old path stays. The choice only fills the
    // box; Command2_Click is what stores it.
    if (!chosen.isEmpty())
        TxtZip->setText(chosen);
}

void Frm_zipcode::Command2_Click()
{
    QString error;
    if (!ZipcodeLookup::savePath(TxtZip->text(), &error)) {
        Msg::show(QStringLiteral("路徑位置無法儲存!!\n錯誤:") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok,
                  this);
        return;
    }
    Msg::show(QStringLiteral("路徑位置已儲存."), Msg::NoIcon, QString(), Msg::Ok, this);
}

void Frm_zipcode::Txt_KeyDown(int KeyCode)
{
    // Checked before the key is looked at, so a missing workbook is reported at the first key and
    // not only at Enter.
    if (!workbookThere())
        return;
    if (KeyCode != 13)
        return;
    const ZipcodeLookup::Workbook &book = workbook();
    // A workbook whose columns are refused stops the lookup before any list is touched.
    if (const QString refusal = book.columnRefusal(); !refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    const QString prefix = Txt->text();
    // Any other length ends quietly: "10" does nothing, while "106" goes on to the lists.
    if (prefix.size() != 3)
        return;
    // A list that finds nothing keeps what it held; the next is still asked.
    fillList(Cmba, book.postalCodes(prefix));
    fillList(Cmbb, book.counties(prefix));
    // The districts depend on the county shown in Cmbb, so the counties must be filled first.
    // Cmbc_Click is called by hand because filling the list sends no activated signal. It may go
    // through workbook() again, so it comes after the last use of book.
    if (fillList(Cmbc, book.districts(Cmbb->currentText())))
        Cmbc_Click();
}

const ZipcodeLookup::Workbook &Frm_zipcode::workbook()
{
    const QString path = TxtZip->text();
    // Reads the file anew when the path has changed or the last workbook was refused, so a
    // corrected file works at the next try under the same path. An accepted one is reused, and
    // later changes to that file aren't seen while the path stays. The returned reference is valid
    // only until a call that replaces the workbook.
    if (!m_workbook || m_workbook->path() != path || !m_workbook->columnRefusal().isEmpty())
        m_workbook = std::make_unique<ZipcodeLookup::Workbook>(path);
    return *m_workbook;
}

void Frm_zipcode::Cmbc_Click()
{
    if (!workbookThere())
        return;
    fillList(Cmbd, workbook().roads(Cmbc->currentText()));
}

// The prefix and the workbook path stay, so Enter in the prefix box can fill the lists again.
void Frm_zipcode::ClearFields()
{
    for (QLineEdit *box : Txtin)
        box->clear();
    for (QComboBox *list : {Cmba, Cmbb, Cmbc, Cmbd})
        list->clear();
}

QString Frm_zipcode::ComposeAddress() const
{
    // The parts keep the order of the boxes, 鄰 巷 弄 之 號 樓之 室, because composeAddress gets them by
    // position alone.
    std::array<QString, 7> parts;
    for (int i = 0; i < 7; ++i)
        parts[size_t(i)] = Txtin[size_t(i)]->text();
    return ZipcodeLookup::composeAddress(Cmbb->currentText(), Cmbc->currentText(), Cmbd->currentText(), parts);
}

void Frm_zipcode::CaBut_Click(int Index)
{
    switch (Index) {
    case 0: closeWindow(); break;
    case 1: {
        // Composed before the window closes, while the boxes still hold their text. Without an
        // open member editor the address goes nowhere and the window closes all the same.
        const QString address = ComposeAddress();
        if (auto *members = WindowRegistry::find<Frm_user_add>(QStringLiteral("Frm_user_add"))) {
            members->setEnabled(true);
            members->setText(12, address);
        }
        closeWindow();
        break;
    }
    case 3: ClearFields(); break;
    default: break;
    }
}

void Frm_zipcode::closeWindow()
{
    Bar->close();
}

void Frm_zipcode::closeEvent(QCloseEvent *event)
{
    // Every way out, the title bar's close included, gives the member editor back.
    if (!m_closing) {
        m_closing = true;
        if (QWidget *members = WindowRegistry::find(QStringLiteral("Frm_user_add")))
            members->setEnabled(true);
    }
    ShopWindow::closeEvent(event);
}
