/*
 * Runs a window that mails one message to each ticked member of a list. The first show checks the
 * staff right and, if it is held, has the derived class fill the list; each row then carries an
 * index into m_members, which ties a ticked row to its member. The send button leads to the
 * derived class's startSending, for which readyRecipients picks whom to mail and sendRun does the
 * mailing. The text in a row's last column is the record of what went out, shared by markSent,
 * sentBefore and the tick buttons. m_busy keeps a second run and the close out while sendRun lets
 * events through.
 */
#include "reports/MailWindow.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "settings/RuleEditorParts.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kMemberRole = Qt::UserRole;

// The text of a cell, its line breaks kept.
QString tableCellText(const QTextTableCell &cell)
{
    // The selection runs from the cell's first to its last position. selectedText gives a
    // paragraph break as U+2029, not as a newline; it becomes a blank and simplified folds each
    // run of white space, so a cell holding "a" and "b" in two paragraphs gives "a b" and its row
    // stays on one line.
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).simplified();
}
}  // namespace

QString MailWindow::bodyAsText(const QString &html)
{
    // The body's own line breaks (CR LF between the greeting, the list and
    // the shop's address) as the reader of the text sees them.
    // The full-width blank of the greeting would be read as a space to fold:
    // it stands aside as a private character while the markup is read.
    constexpr QChar kWideBlank(0x3000), kKept(0xE000);
    QTextDocument doc;
    // HTML folds a bare CR LF into a blank, so it has to become a tag before parsing: "A\r\nB" is
    // read as one paragraph with U+2028 between A and B.
    doc.setHtml(QString(html).replace(kWideBlank, kKept).replace(QStringLiteral("\r\n"), QStringLiteral("<br/>")));
    QStringList lines;
    // The iterator stands on either a child frame or a text block. currentFrame is null on a
    // block, so the cast fails there and the block branch takes over.
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            // A table a row a line, its cells apart.
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c)
                    cells << tableCellText(table->cellAt(r, c));
                lines << cells.join(QStringLiteral("  "));
            }
        } else if (it.currentBlock().isValid()) {
            // A break that ends a paragraph before the list, or starts the
            // one after it, makes no empty line of its own.
            QString text = it.currentBlock().text();
            // Only the ends are trimmed; breaks inside the paragraph stay and turn into newlines
            // below. A paragraph made of nothing but breaks ends up empty and is dropped.
            while (text.startsWith(QChar::LineSeparator))
                text.remove(0, 1);
            while (text.endsWith(QChar::LineSeparator))
                text.chop(1);
            if (!text.isEmpty())
                lines << text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        }
    }
    // The full-width blanks come back last, after simplified has run on the table cells, since it
    // would have folded them too.
    return lines.join(QLatin1Char('\n')).replace(kKept, kWideBlank);
}

MailWindow::MailWindow(const QString &title, int right, const QString &rightCaption, const QString &listCaption)
    : MenuChildWindow(nullptr, Qt::Window), m_right(right)
{
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(scrollingContent());
    LblRight = new QLabel(noRightText(rightCaption), this);
    LblRight->setStyleSheet(QStringLiteral("background: transparent; color: red;"));
    outer->addWidget(LblRight);
    if (!listCaption.isEmpty()) {
        auto *caption = new QLabel(listCaption, this);
        caption->setStyleSheet(QStringLiteral("background: transparent;"));
        outer->addWidget(caption);
    }
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumSize(600, 200);
    outer->addWidget(LView, 1);
    auto *ticks = new QHBoxLayout;
    Cmda[0] = new QPushButton(QStringLiteral("名單全選"), this);
    Cmda[1] = new QPushButton(QStringLiteral("名單全否"), this);
    ticks->addWidget(Cmda[0]);
    ticks->addWidget(Cmda[1]);
    ticks->addStretch();
    outer->addLayout(ticks);
    // An empty layout holds the place between the tick buttons and the recipient boxes, so a
    // derived class can add its own controls there after this constructor has ended.
    m_content = new QVBoxLayout;
    outer->addLayout(m_content);

    // These boxes, the status list and the two labels are only created here; they get their place
    // in finishLayout.
    for (auto &box : TxtTo)
        box = new QLineEdit(this);
    TxtBody = new QPlainTextEdit(this);
    TxtBody->setMinimumHeight(110);
    TxtBody->setTabChangesFocus(true);
    lstStatus = new QListWidget(this);
    lstStatus->setMinimumHeight(70);
    lblProgress = new QLabel(this);
    lblTime = new QLabel(this);
    for (QLabel *l : {lblProgress, lblTime})
        l->setStyleSheet(QStringLiteral("background: transparent;"));
    CMDBut[0] = new GlossButton(QStringLiteral("Esc 離開"), this);
    CMDBut[1] = new GlossButton(QStringLiteral("開始傳送"), this);
    for (int i = 0; i < 2; ++i) {
        CMDBut[size_t(i)]->setMinimumSize(110, 34);
        // The index is captured by value, so each button keeps its own number after the loop ends.
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
        connect(Cmda[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmda_Click(i); });
    }
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 27) {
            Form_KeyPress(27);
            return true;
        }
        return false;
    });
}

// Call it once, after the derived class has filled content(): each call adds another grid and
// another set of labels.
void MailWindow::finishLayout(const QStringList &recipientLabels)
{
    // Adding m_content to the outer layout made that layout its parent, which is how it is found
    // again here.
    auto *outer = qobject_cast<QVBoxLayout *>(m_content->parent());
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        // value gives an empty caption when fewer than four labels are passed.
        auto *l = new QLabel(recipientLabels.value(i), this);
        l->setStyleSheet(QStringLiteral("background: transparent;"));
        grid->addWidget(l, i, 0, i == 3 ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(i < 3 ? static_cast<QWidget *>(TxtTo[size_t(i)]) : TxtBody, i, 1);
    }
    outer->addLayout(grid);
    outer->addWidget(lstStatus);
    // The progress and the two buttons stay in sight under the scrolling list.
    QHBoxLayout *foot = pinnedFoot();
    foot->addWidget(lblProgress, 1);
    foot->addWidget(lblTime, 1);
    foot->addWidget(CMDBut[1]);
    foot->addWidget(CMDBut[0]);
}

void MailWindow::showEvent(QShowEvent *event)
{
    MenuChildWindow::showEvent(event);
    if (m_opened)
        return;
    // Set before loadList, so a later show neither reloads the list nor loses its ticks and sent
    // marks.
    m_opened = true;
    lblProgress->clear();
    lblTime->clear();
    // Without the right nothing is read or sent; only the close works.
    m_refused = !StaffSession.right(m_right);
    LblRight->setVisible(m_refused);
    CMDBut[1]->setEnabled(!m_refused);
    for (QPushButton *b : Cmda)
        b->setEnabled(!m_refused);
    if (!m_refused)
        loadList();
}

void MailWindow::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        // sendRun's processEvents can deliver a close in the middle of its loop, which still uses
        // this window's widgets.
        event->ignore();  // the run finishes its members first
        return;
    }
    MenuChildWindow::closeEvent(event);
}

void MailWindow::addLine(const QStringList &cells, int member)
{
    auto *item = new QTreeWidgetItem(LView, cells);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    // The index is stored in the row itself, so finding a member does not depend on the row's
    // position.
    item->setData(0, kMemberRole, member);
}

bool MailWindow::takeListing(const QList<std::pair<QString, int>> &columns, const MailRuns::Listing &listing,
                             const QString &failedText)
{
    // The old rows go before m_members is replaced, because their indexes refer to the old list.
    LView->clear();
    RuleEditorParts::setColumns(LView, columns);
    m_members = listing.members;
    if (listing.result.failed()) {
        Msg::show(failedText + listing.result.message, Msg::Critical, {}, Msg::Ok, this);
        return false;
    }
    return true;
}

// The checks run in order and the first notice ends them: a later check is skipped once one has
// spoken, and only that one is shown.
QList<MailRuns::Member> MailWindow::readyRecipients(const QString &emptyText, const std::function<QString()> &windowCheck)
{
    QString notice;
    if (LView->topLevelItemCount() == 0)
        notice = emptyText;
    if (notice.isEmpty())
        notice = MailRuns::checkShopMail(ShopSettings);
    if (notice.isEmpty() && windowCheck)
        notice = windowCheck();
    const QList<MailRuns::Member> to = notice.isEmpty() ? MailRuns::recipients(tickedMembers()) : QList<MailRuns::Member>{};
    if (notice.isEmpty())
        notice = MailRuns::firstBadAddress(to);
    if (!notice.isEmpty()) {
        Msg::show(notice, Msg::NoIcon, {}, Msg::Ok, this);
        return {};
    }
    // A member ticked again by hand after a message went is asked about.
    QList<MailRuns::Member> fresh;
    for (const MailRuns::Member &m : to)
        if (!sentBefore(m.line))
            fresh << m;
    // With five members ticked and two of them marked, the question names 2. Yes returns all five;
    // any other answer unticks the marked rows and returns the other three, or an empty list if
    // all were marked.
    if (fresh.size() < to.size()
        && Msg::show(QStringLiteral("勾選的名單中有 %1 位剛才已經寄過,要再寄一次嗎?\r\n(選「否」只寄給還沒寄過的)")
                         .arg(to.size() - fresh.size()),
                     Msg::Question, {}, Msg::YesNo, this)
               != Msg::AnsYes) {
        for (int i = 0; i < LView->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = LView->topLevelItem(i);
            if (item->text(LView->columnCount() - 1) == kSentMark)
                item->setCheckState(0, Qt::Unchecked);
        }
        return fresh;
    }
    return to;
}

QList<MailRuns::Member> MailWindow::tickedMembers() const
{
    QList<MailRuns::Member> out;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            const int line = item->data(0, kMemberRole).toInt();
            MailRuns::Member m = m_members.value(line);
            // The index travels with the copy, so markSent and sentBefore can find the row again
            // from the member alone.
            m.line = line;
            out << m;
        }
    }
    return out;
}

void MailWindow::markSent(int line)
{
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->data(0, kMemberRole).toInt() != line)
            continue;
        item->setCheckState(0, Qt::Unchecked);
        item->setText(LView->columnCount() - 1, kSentMark);
        return;
    }
}

bool MailWindow::sentBefore(int line) const
{
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->data(0, kMemberRole).toInt() == line)
            return item->text(LView->columnCount() - 1) == kSentMark;
    }
    return false;
}

void MailWindow::Cmda_Click(int Index)
{
    // 名單全選 leaves out the members this window has mailed already.
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView->topLevelItem(i);
        const bool sent = item->text(LView->columnCount() - 1) == kSentMark;
        item->setCheckState(0, Index == 0 && !sent ? Qt::Checked : Qt::Unchecked);
    }
}

void MailWindow::CMDBut_Click(int Index)
{
    // Tested before the index, so a run in progress blocks leaving as well as sending. The refusal
    // is tested after it, so a refused user can still leave.
    if (m_busy)
        return;
    if (Index == 0) {
        closeWindow();
        return;
    }
    if (m_refused)
        return;
    if (!MailRuns::online()) {
        Msg::show(MailRuns::offlineMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    startSending();
}

void MailWindow::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        CMDBut_Click(0);
}

MailRuns::Outcome MailWindow::sendRun(const QList<MailRuns::Member> &recipients, const Compose &compose)
{
    MailRuns::Outcome outcome;
    // Raised before the first message, since the processEvents in the loop could otherwise start a
    // second run.
    m_busy = true;
    CMDBut[0]->setEnabled(false);
    CMDBut[1]->setEnabled(false);
    lstStatus->clear();
    lblTime->clear();
    // Read once, so one run uses the same account for all its messages.
    const MailSender::Account account = MailRuns::account(ShopSettings);
    int n = 0;
    for (const MailRuns::Member &m : recipients) {
        // The boxes are filled before compose is called, so it can rely on them showing this
        // member.
        TxtTo[0]->setText(m.name);
        TxtTo[1]->setText(m.address);
        lblProgress->setText(QStringLiteral("%1 / %2").arg(++n).arg(recipients.size()));
        QString why;
        const std::optional<MailSender::Message> message = compose(m, &why);
        MailSender::Result r;
        if (message) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            r = MailSender::send(account, *message);
            QApplication::restoreOverrideCursor();
        } else {
            // Without a message nothing is sent, and the reason from compose is reported like a
            // sending error.
            r.error = why;
        }
        if (r.sent) {
            ++outcome.sent;
            outcome.lines << MailRuns::sentLine(m);
            markSent(m.line);
            lblTime->setText(MailSender::timeCaption(1, r.seconds));
        } else {
            outcome.failed << QStringLiteral("%1 %2 <%3>: %4").arg(m.card, m.name, m.address, r.error);
            outcome.lines << MailRuns::failedLine(m, r.error);
        }
        // Both branches above add exactly one line, so the last one belongs to this member.
        lstStatus->addItem(outcome.lines.last());
        if (!r.sent)
            lstStatus->item(lstStatus->count() - 1)->setForeground(Qt::red);
        lstStatus->scrollToBottom();
        // The loop holds the window's own thread, so this is what repaints the progress and status
        // between messages.
        QApplication::processEvents();
    }
    // Released before the summary appears. The summary is shown only when someone failed; a run
    // without failures ends with just the status list.
    m_busy = false;
    CMDBut[0]->setEnabled(true);
    CMDBut[1]->setEnabled(true);
    if (!outcome.failed.isEmpty())
        Msg::show(MailRuns::summary(outcome), Msg::Warning, {}, Msg::Ok, this);
    return outcome;
}
