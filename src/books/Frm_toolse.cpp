/*
 * Runs one pick from a word list. The constructor builds and wires the controls but reads no list;
 * setTarget has to follow, since fill asks for the table by m_target. The text box is both filter
 * and result: typing refills the grid, and clicking a row writes its text into the box, which
 * filters again. Picking and cancelling both end in handBack, where m_done lets just the first
 * call pass the text on and enable the opener.
 */
#include "books/Frm_toolse.h"

#include "books/WordLists.h"
#include "controls/GlossButton.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/MaintenanceBar.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_toolse);

Frm_toolse::Frm_toolse()
{
    setWindowTitle(QStringLiteral("常用辭庫工具 - 引用內容"));
    setWindowFlags(Qt::Window);
    auto *outer = new QVBoxLayout(this);
    Label1[0] = new QLabel(QStringLiteral("引用辭庫:"), this);
    outer->addWidget(Label1[0]);
    auto *filter = new QHBoxLayout;
    Label1[1] = new QLabel(QStringLiteral("引用內容"), this);
    Txt = new QLineEdit(this);
    Txt->setToolTip(QStringLiteral("當空值為全部,輸入部分關鍵為索引"));
    filter->addWidget(Label1[1]);
    filter->addWidget(Txt, 1);
    outer->addLayout(filter);
    HFGrid = new FlexGrid(this);
    outer->addWidget(HFGrid, 1);
    auto *buttons = new QHBoxLayout;
    const char *const captions[] = {"Enter 引用", "Esc 取消"};
    for (int i = 0; i < 2; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CMDBut[size_t(i)]->setStyle(2);
        CMDBut[size_t(i)]->setFixedSize(100, 30);
        buttons->addWidget(CMDBut[size_t(i)]);
        // i is captured by value, because the loop variable is gone by the time a click arrives.
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(Txt, &QLineEdit::textChanged, this, &Frm_toolse::Txt_Change);
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        HFGrid_MouseUp();
        return false;
    });
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonDblClick, [this](QEvent *) {
        HFGrid_DblClick();
        return true;
    });
    // Esc 取消 is the bar's way out; it hands nothing over.
    Bar = new MaintenanceBar(this, {}, {{}, {}, {}, [this] { handBack(false); }, {}, {}});
    // Enter picks wherever the focus is, so typed text can be handed over without touching the
    // grid.
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 13) {
            CMDBut_Click(0);
            return true;
        }
        if (target == HFGrid)
            HFGrid_KeyDown(code);
        return false;
    });

    // The load. The opener stays disabled until a pick or a cancel, so the
    // window system's close box is taken away.
    resize(420, 460);
    DisableClose::RemoveCloseMenu(this);
    publicMod::CenterForm(this, 0, -500);
    Txt->setFocus();
}

void Frm_toolse::setTarget(int code)
{
    // The code is stored before the list is read, as fill passes m_target on. An unknown code
    // leaves the bare caption, and readPickList answers it with a blank recordset.
    m_target = code;
    if (const WordLists::PickTarget *t = WordLists::pickTarget(code))
        Label1[0]->setText(t->caption);
    LoadPickList();
}

Frm_toolse::~Frm_toolse()
{
}

void Frm_toolse::fill(const QString &filter)
{
    Recordset rs = WordLists::readPickList(m_target, filter);
    HFGrid->setDataSource(rs);
    // The numbers count the rows shown and start again at 1 after each filter; they aren't row
    // ids.
    for (int n = 1; n < HFGrid->Rows(); ++n)
        HFGrid->setTextMatrix(n, 0, QString::number(n));
    MSHFGIRDMod::fitColumns(HFGrid);
}

void Frm_toolse::LoadPickList()
{
    fill(QString());
}

// Just the copy for the query is stripped; handBack sends the box's text as it stands.
void Frm_toolse::Txt_Change()
{
    // Apostrophes take no part in the filter; an empty filter lists all.
    fill(Txt->text().remove(QLatin1Char('\'')));
}

void Frm_toolse::SetPickText(const QString &text)
{
    Txt->setText(text);
}

void Frm_toolse::HFGrid_MouseUp()
{
    const int row = HFGrid->Row();
    if (row >= 1)
        SetPickText(HFGrid->TextMatrix(row, 1));
}

void Frm_toolse::HFGrid_KeyDown(int KeyCode)
{
    if (KeyCode >= 37 && KeyCode <= 40)
        HFGrid_MouseUp();  // the row current before the grid moves
}

void Frm_toolse::HFGrid_DblClick()
{
    // Relies on the release of the first click, which has already put the row's text into the box.
    CMDBut_Click(0);
}

void Frm_toolse::CMDBut_Click(int Index)
{
    if (Index == 0) {
        // The pick is handed back before the bar closes the window, so a handBack(false) on the
        // way out finds m_done set and changes nothing.
        handBack(true);
        Bar->close();
    } else if (Index == 1) {
        Bar->click(MaintenanceBar::Leave);
    }
}

void Frm_toolse::handBack(bool pick)
{
    if (m_done)
        return;
    m_done = true;
    const int code = m_target;
    // The window that opened the picker; when it has gone meanwhile, the
    // target's window, if it is open.
    QWidget *opener = WordLists::pickerOpener();
    if (!opener)
        if (const WordLists::PickTarget *t = WordLists::pickTarget(code))
            opener = WindowRegistry::find(t->window);
    // The cast gives null for a null opener and for a window that takes no picks; such a window is
    // still enabled below.
    if (pick)
        if (auto *receiver = dynamic_cast<WordPickReceiver *>(opener))
            receiver->receivePickedWord(code, Txt->text());
    if (opener)
        opener->setEnabled(true);
}
