/*
 * Edits the hour packages as a price list and, beside them, the way a finished package is
 * announced. The base window handles the packages, while this class reads, shows and stores the
 * alert mode itself. LoadList refreshes both, and readAlertMode remembers the mode it showed in
 * m_shownAlert and whether the read worked in m_alertRead. CMDButa_Click needs both: without a
 * good read it stores nothing, otherwise it passes the remembered mode along with the new one.
 */
#include "settings/Frm_bk_sethour.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "settings/HourAlertSetting.h"
#include "settings/PriceLists.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_sethour, 9, "包時設定");

Frm_bk_sethour::Frm_bk_sethour()
    : PriceListWindow(QStringLiteral("包時收費/提示設定"), PriceLists::hourPackages(),
                      {{QStringLiteral("小時"), 1200, QStringLiteral("時")},
                       {QStringLiteral("元/點"), 1200, QStringLiteral("元")}},
                      QStringLiteral("系統未找到〔包時收費：%1〕小時的設定值."), 1)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(180), 1);
    for (QLineEdit *&box : Txt)
        box = numberBox(this);
    outer->addLayout(line({label(QStringLiteral("包時"), this), Txt[0], label(QStringLiteral("小時"), this), Txt[1],
                           label(QStringLiteral("元/點"), this)}));

    auto *alert = new QGroupBox(QStringLiteral("計時到〔提醒〕方式"), this);
    // The group keeps the three options exclusive, and each index is also the stored mode: 視窗+音樂
    // is mode 1.
    auto *modes = new QButtonGroup(this);
    const char *captions[] = {"無", "視窗+音樂", "音樂"};
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), alert);
        modes->addButton(Opta[size_t(i)], i);
    }
    CMDButa = new GlossButton(QStringLiteral("儲存設定"), alert);
    CMDButa->setMinimumSize(90, 30);
    auto *alertLine = line({Opta[0], Opta[1], Opta[2]});
    alertLine->addWidget(CMDButa);
    alert->setLayout(alertLine);
    outer->addWidget(alert);
    connect(CMDButa, &GlossButton::Click, this, &Frm_bk_sethour::CMDButa_Click);

    outer->addLayout(makeButtonRow(this));
    setBoxes({{Txt[0], QStringLiteral("時"), QStringLiteral("小時"), QStringLiteral("0")},
              {Txt[1], QStringLiteral("元"), QStringLiteral("元/點"), QStringLiteral("0")}});
    publicMod::setTabOrder({Txt[0], Txt[1], Opta[0], Opta[1], Opta[2], CMDButa, CMDBut[4], CMDBut[5], CMDBut[0],
                            CMDBut[1], CMDBut[2], CMDBut[3], LView});

    // Loading sets one of the options, so it must come after they are created.
    LoadList();
    ClearFields();
    place(QSize(460, 440));
}

void Frm_bk_sethour::LoadList()
{
    PriceListWindow::LoadList();
    readAlertMode();
}

void Frm_bk_sethour::readAlertMode()
{
    // A stored mode of another value, or none, leaves the options as they are.
    HourAlertSetting::Stored stored;
    QString error;
    readOffScreen([&] { stored = HourAlertSetting::stored(&error); });
    // Only an error counts as a failed read. A setting that was simply not found can still be
    // stored over.
    m_alertRead = error.isEmpty();
    m_shownAlert = stored;
    // The range is checked before the value indexes Opta: mode 2 selects 音樂, while a 3 would lie
    // past the end of the array.
    if (stored.found && stored.mode && *stored.mode >= 0 && *stored.mode <= 2)
        Opta[size_t(*stored.mode)]->setChecked(true);
}

void Frm_bk_sethour::ClearFields()
{
    for (QLineEdit *box : Txt)
        box->setText(QStringLiteral("0"));
}

void Frm_bk_sethour::CMDButa_Click()
{
    // Stays empty when no option is selected, and store receives it that way.
    std::optional<int> chosen;
    for (int i = 0; i < 3; ++i)
        if (Opta[size_t(i)]->isChecked())
            chosen = i;
    if (!m_alertRead) {
        // The options show no stored mode to store over: read it first.
        Msg::show(QStringLiteral("計時〔提醒方式〕未儲存:目前的提醒方式未能讀取,已重新讀取,請確認後再儲存!!"),
                  Msg::NoIcon, {}, Msg::Ok, this);
        // Stores nothing on this press. Once the mode has been read, the next press goes through.
        readAlertMode();
        return;
    }
    // Off the screen's thread, in the counting box, guarded on the mode shown.
    const HourAlertSetting::Stored shown = m_shownAlert;
    qint64 mode = 0;
    PostingResult r;
    PostingWait::runHeld(this, QStringLiteral("設定存檔"),
                         [&] { r = HourAlertSetting::store(chosen, shown, &mode); });
    if (r) {
        HourAlertSetting::takeEffect(mode);
        // The mode just stored becomes the one shown, so a second save is compared with it and not
        // with the mode first read.
        if (chosen)
            m_shownAlert.mode = *chosen;
    }
    Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
    // Read again only after the message is closed, so the options change once the user knows why.
    if (r.refused())
        readAlertMode();
}
