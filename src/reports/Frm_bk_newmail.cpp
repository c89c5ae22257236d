/*
 * Adds a barcode field to the common mail window and sends a new-book notice to the members in its
 * list. A timer looks at the field while ChkBar is checked, and each code found there becomes a
 * line at the end of the mail text. The message is put together anew for each member from the
 * fields as they then stand.
 */
#include "reports/Frm_bk_newmail.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/TextBoxGuard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_newmail);

Frm_bk_newmail::Frm_bk_newmail() : MailWindow(QStringLiteral("新書Mail推薦"), 18, QStringLiteral("新書EM推薦"))
{
    auto *scan = new QHBoxLayout;
    auto *codeLabel = new QLabel(QStringLiteral("書碼"), this);
    TxtBar = new QLineEdit(this);
    TxtBar->setMinimumWidth(180);
    publicMod::MakeUpperCaseBox(TxtBar);
    ChkBar = new QCheckBox(QStringLiteral("不感應條碼"), this);
    auto *hint = new QLabel(QStringLiteral("信件內容自動加入    書名 | 類別 | 集數"), this);
    for (QLabel *l : {codeLabel, hint})
        l->setStyleSheet(QStringLiteral("background: transparent;"));
    scan->addWidget(codeLabel);
    scan->addWidget(TxtBar);
    scan->addWidget(ChkBar);
    scan->addWidget(hint, 1);
    content()->addLayout(scan);
    // TxtTo and TxtBody get their opening texts only after this call, and the scan row has to be
    // in content() before it.
    finishLayout({QStringLiteral("收信者姓名"), QStringLiteral("收信者信箱"), QStringLiteral("標題"), QStringLiteral("內容")});
    TxtTo[2]->setText(QStringLiteral("新書推薦"));
    TxtBody->setPlainText(QStringLiteral("新書推薦"));
    connect(ChkBar, &QCheckBox::clicked, this, &Frm_bk_newmail::ChkBar_Click);
    Timer1 = new QTimer(this);
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, &Frm_bk_newmail::Timer1_Timer);
    // Runs as long as the window exists; Timer1_Timer itself returns at once while ChkBar is
    // unchecked.
    Timer1->start();
    publicMod::setTabOrder({LView, Cmda[0], Cmda[1], TxtBar, ChkBar, TxtTo[0], TxtTo[1], TxtTo[2], TxtBody, CMDBut[1],
                            CMDBut[0]});
    resizeWithinScreen(QSize(900, 680));
    publicMod::CenterForm(this, 0, -500);
}

void Frm_bk_newmail::loadList()
{
    if (!takeListing({{QStringLiteral("編號"), 900}, {QStringLiteral("卡號"), 1600}, {QStringLiteral("類別"), 1400},
                      {QStringLiteral("姓名"), 1200}, {QStringLiteral("信箱"), 4000}, {QStringLiteral("傳送"), 900}},
                     MailRuns::allMembers(), QStringLiteral("客戶資料讀取失敗:")))
        return;
    for (int i = 0; i < m_members.size(); ++i) {
        const MailRuns::Member &m = m_members.at(i);
        // The number shown counts from 1, while the last argument is the index into m_members that
        // ties the line to its member. The sixth column, 傳送, gets no text here.
        addLine({QString::number(i + 1), m.card, m.memberClass, m.name, m.address}, i);
    }
}

// The caption names the mode now in force, so it has to follow each click.
void Frm_bk_newmail::ChkBar_Click()
{
    ChkBar->setText(ChkBar->isChecked() ? QStringLiteral("感應條碼") : QStringLiteral("不感應條碼"));
}

void Frm_bk_newmail::Timer1_Timer()
{
    // A tick while the not-found box of the last one is open does nothing.
    if (!ChkBar->isChecked() || m_inTick || refused())
        return;
    // Puts the flag back on every way out, including the early return for an empty field.
    const QScopedValueRollback<bool> inTick(m_inTick, true);
    // Repeated each tick, so a scanner that types like a keyboard finds the field even after the
    // user clicked elsewhere.
    TxtBar->setFocus();
    // The box's whole text is one code; it is emptied before the look-up, so
    // the same code is never taken twice.
    const QString code = TxtBar->text();
    if (code.isEmpty())
        return;
    TxtBar->clear();
    AddScannedBook(code);
}

// Appends the book's line to the mail text, or tells the user that the code is unknown and leaves
// the text alone.
void Frm_bk_newmail::AddScannedBook(const QString &code)
{
    const std::optional<QString> line = MailRuns::bookLine(code);
    if (!line) {
        Msg::show(MailRuns::notFoundMessage(code), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // A cursor of its own, so the line goes to the end wherever the user's caret stands in the
    // text.
    QTextCursor end(TxtBody->document());
    end.movePosition(QTextCursor::End);
    // The editor works with plain "\n"; startSending turns each one back into "\r\n". The copy is
    // needed because replace() changes the string in place and line is const.
    end.insertText(QString(*line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Frm_bk_newmail::startSending()
{
    const QList<MailRuns::Member> to = readyRecipients(QStringLiteral("尚無客戶資料,不需執行Mail新書推薦動作"), [this] {
        return MailRuns::checkNotice(TxtTo[2]->text(), TextBoxGuard::textOf(TxtBody));
    });
    // An empty list means there is nobody to send to or the notice did not pass, so no run starts.
    if (to.isEmpty())
        return;
    sendRun(to, [this](const MailRuns::Member &m, QString *) -> std::optional<MailSender::Message> {
        // The text as it stands when this member's turn comes (a book scanned
        // between two messages goes to the members that follow).
        QString body = TextBoxGuard::textOf(TxtBody);
        body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // The subject is read here as well, so a change during the run also reaches the members
        // still to come.
        return MailSender::Message{m.address, TxtTo[2]->text(), MailRuns::noticeBody(body, ShopSettings),
                                   MailSender::Body::Text};
    });
}
