/*
 * Shows the outcome of a checkout and takes the money steps that follow it. The constructor builds
 * the widgets with zero values; showRentalStatus then copies in the checkout's figures, reads the
 * member by the card in Txtvip, and fills the rest-day and cart lists if a member was found.
 * Txtvip and the hidden boxes carry the card and amounts that the button handlers later post or
 * pass on. The member part is read again when the window regains activation, while the cart lists
 * keep what they first read. The handlers that finish their work leave through closeLater, which
 * hides the window at once and unloads it afterwards.
 */
#include "counter/Frm_user_viptellme.h"

#include "members/RebateCrediting.h"
#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/CounterCart.h"
#include "counter/CounterPrompts.h"
#include "counter/Frm_user_bk.h"
#include "counter/MemberSignIn.h"
#include "counter/RentalStatus.h"
#include "db/QueryFacade.h"
#include "members/MemberHandover.h"
#include "ui/FlexGrid.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_viptellme);

namespace {
// The position ties a caption to its Labme label. The first 16 run parallel to kMemberColumns, 16
// is the class-dependent status, and 17 to 19 are the three book counts, so an insertion shifts
// the fixed indexes in refreshMember and the constructor.
const std::array<const char *, 20> kStatusMemberCaptions{
    "類別：", "姓名：", "性別：", "生日：", "身份證：", "電話：", "手機：", "備註：", "租書次數：", "消費金額：",
    "逾期次數：", "租欠金額：", "抵押：", "租況：", "押金：", "折扣：", "狀態：", "總租書數：", "已還書數：", "未還書數："};
// Column names in caption order. refreshMember picks the money columns (9, 11, 14) and the percent
// column (15) by position, so reordering this list means changing those numbers too.
const std::array<const char *, 16> kMemberColumns{"類別", "姓名", "性別", "生日", "身份證", "電話", "手機", "備註",
                                                  "租書次數", "消費金額", "逾期次數", "租欠金額", "抵押", "租況",
                                                  "押金", "折扣"};
const QString kPointsClass = QStringLiteral("點數");

QString memberCaption(size_t i) { return QString::fromUtf8(kStatusMemberCaptions[i]); }

QString weekdayName(const QDate &d)
{
    static const std::array<const char *, 7> names{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // Qt numbers weekdays from Monday = 1 to Sunday = 7, hence the minus one. An invalid date
    // gives 0, which would index before the array, so it returns an empty text first.
    return d.isValid() ? QString::fromUtf8(names[size_t(d.dayOfWeek() - 1)]) : QString();
}

}  // namespace

Frm_user_viptellme::Frm_user_viptellme() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("會員租書後狀態訊息"));
    // Laid out to fit the free area of a 1024 x 768 screen: the member's
    // record in two columns, the money in the middle with its two buttons
    // beside their boxes, the books on the right, the other buttons in a row
    // along the bottom.
    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // The member's record sits in the group frame, the card box in its header
    // right of the caption "卡號：".
    GroupFrame1 = GroupFrame::placed(this, QStringLiteral("GroupFrame1"));
    auto *member = new QGridLayout(GroupFrame1);
    Txtvip = new QLineEdit(GroupFrame1);
    Txtvip->setReadOnly(true);
    // The card box is placed by hand, not by the grid, so its left edge is computed from the
    // caption's width in the frame's own font.
    const int captionRight = FrameStyles::Gap + QFontMetrics(GroupFrame1->Font()).horizontalAdvance(GroupFrame1->Caption());
    Txtvip->setGeometry(captionRight + 4, 1, 160, GroupFrame1->TextBoxHeight() - 2);
    // 備註 (7) may be long: it takes a row of its own across both columns and wraps.
    int left = 1, right = 1;
    // Labels 0 to 9 without 7 fill rows 1 to 9 of the left column, and 10 to 19 fill rows 1 to 10
    // of the right. left ends at 10 and right at 11, so below is 11, the first row free in both
    // columns.
    for (size_t i = 0; i < Labme.size(); ++i) {
        Labme[i] = new QLabel(memberCaption(i), this);
        if (i == 7)
            continue;
        if (i < 10)
            member->addWidget(Labme[i], left++, 0);
        else
            member->addWidget(Labme[i], right++, 1);
    }
    Labme[7]->setWordWrap(true);
    const int below = qMax(left, right);
    member->addWidget(Labme[7], below, 0, 1, 2);
    columns->addWidget(GroupFrame1);

    auto *money = new QGridLayout;
    static const std::array<const char *, 9> captions{"本次書數：0", "本次金點：0", "本次押金：0", "上結押金：0",
                                                     "應收金額：0", "實收金額", "找零金額：", "租欠金額：0",
                                                     "租滿折金：0"};
    for (size_t i = 0; i < Labbks.size(); ++i)
        Labbks[i] = new QLabel(QString::fromUtf8(captions[i]), this);
    for (QLineEdit *&box : Tco)
        box = new QLineEdit(QStringLiteral("0"), this);
    Tco[0]->setReadOnly(true);
    int row = 0;
    // The display order differs from the index order: 8 is shown before 7. Labels 4 and 5 are left
    // out here because they stand beside their input boxes, and 6 follows those boxes.
    for (int i : {0, 1, 2, 3, 8, 7})
        money->addWidget(Labbks[size_t(i)], row++, 0, 1, 2);
    money->addWidget(Labbks[4], row, 0);
    money->addWidget(Tco[0], row++, 1);
    money->addWidget(Labbks[5], row, 0);
    money->addWidget(Tco[1], row++, 1);
    money->addWidget(Labbks[6], row++, 0, 1, 2);
    Command1 = new GlossButton(QStringLiteral("零租結帳"), this);
    Command1->setToolTip(QStringLiteral("[零租結帳]:實收金額不得小於押金"));
    money->addWidget(Command1, row++, 0, 1, 2);
    const QString debtTip = QStringLiteral("當有輸入租欠金額,系統自動將此租欠金額累加至該會員的租欠金額內");
    auto *label2 = new QLabel(QStringLiteral("本次租欠金額"), this);
    TxtCo = new QLineEdit(QStringLiteral("0"), this);
    Cmdco = new GlossButton(QStringLiteral("確定"), this);
    for (QWidget *w : std::initializer_list<QWidget *>{label2, TxtCo, Cmdco})
        w->setToolTip(debtTip);
    money->addWidget(label2, row, 0);
    money->addWidget(TxtCo, row++, 1);
    money->addWidget(Cmdco, row++, 1);
    auto *examples = new QLabel(QStringLiteral("租金:12+押金:80+租欠:8=應收:100,實收:100->結帳,自動租欠=0\n"
                                               "租金:12+押金:80+租欠:8=應收:100,實收:90 ->結帳,自動租欠+2 (10)\n"
                                               "租金:22+押金:80+租欠:8=應收:110,實收:150->結帳,自動租欠=0,找零:40"),
                                this);
    member->addWidget(examples, below + 1, 0, 1, 2);
    member->setRowStretch(below + 2, 1);
    // row has moved past the last widget by now, so the stretch goes to an empty row and keeps the
    // money rows together at the top.
    money->setRowStretch(row, 1);
    columns->addLayout(money);

    auto *books = new QVBoxLayout;
    books->addWidget(new QLabel(QStringLiteral("< 書類  本數  天數 >"), this));
    ListBK = new QListWidget(this);
    books->addWidget(ListBK, 1);
    HFGrid = new FlexGrid(this);
    books->addWidget(HFGrid, 2);
    Label1 = new QLabel(QStringLiteral("【提示】本次租書金點計:0"), this);
    books->addWidget(Label1);
    books->addWidget(new QLabel(QStringLiteral("每月休息日"), this));
    auto *restRow = new QHBoxLayout;
    Txtday = new QPlainTextEdit(this);
    Txtday->setReadOnly(true);
    restRow->addWidget(Txtday, 1);
    auto *restLabels = new QVBoxLayout;
    Labday[0] = new QLabel(QStringLiteral("休息日：0天"), this);
    Labday[1] = new QLabel(QStringLiteral("書延天：0本"), this);
    restLabels->addWidget(Labday[0]);
    restLabels->addWidget(Labday[1]);
    restRow->addLayout(restLabels);
    books->addLayout(restRow, 1);
    HFGrida = new FlexGrid(this);
    books->addWidget(HFGrida, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{ListBK, HFGrid, Txtday, HFGrida})
        w->setMinimumHeight(50);
    columns->addLayout(books, 1);

    auto *buttons = new QHBoxLayout;
    CanBut = new GlossButton(QStringLiteral("續購點數"), this);
    CanButa = new GlossButton(QStringLiteral("租欠還金"), this);
    CaBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    // A gloss button has no size of its own: each is given room for its caption.
    for (GlossButton *b : {CanBut, CanButa, CaBut, Command1, Cmdco})
        b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->Caption()) + 24, 28);
    buttons->addWidget(CanBut);
    buttons->addWidget(CanButa);
    buttons->addStretch(1);
    buttons->addWidget(CaBut);
    outer->addLayout(buttons);

    // These boxes are hidden storage for figures that Command1_Click reads back. The fourth holds
    // the member class, a text, so it is cleared instead of starting at "0".
    for (QLineEdit *&box : Txtaco) {
        box = new QLineEdit(QStringLiteral("0"), this);
        box->hide();
    }
    Txtaco[3]->clear();
    Txtcobk = new QLineEdit(QStringLiteral("0"), this);
    Txtcobk->hide();

    connect(CaBut, &GlossButton::Click, this, &Frm_user_viptellme::CaBut_Click);
    connect(Cmdco, &GlossButton::Click, this, &Frm_user_viptellme::Cmdco_Click);
    connect(Command1, &GlossButton::Click, this, &Frm_user_viptellme::Command1_Click);
    connect(CanBut, &GlossButton::Click, this, &Frm_user_viptellme::CanBut_Click);
    connect(CanButa, &GlossButton::Click, this, &Frm_user_viptellme::CanButa_Click);
    // Either box changing recomputes the change label, so it follows both a new amount due and
    // each edit of the amount received.
    connect(Tco[0], &QLineEdit::textChanged, this, [this] { Tco_Change(0); });
    connect(Tco[1], &QLineEdit::textChanged, this, [this] { Tco_Change(1); });
    publicMod::setTabOrder({Tco[1], Command1, TxtCo, Cmdco, CanBut, CanButa, CaBut});
    // The next customer's book scanned into a money box is a scan, not money.
    TypeAhead::scansNotMoney(Tco[1]);
    TypeAhead::scansNotMoney(TxtCo);
    resizeWithinScreen(QSize(1000, 560));
    publicMod::CenterForm(this, 0, 0);
}

// Entry point after a checkout. The order matters: the card must be in Txtvip before refreshMember
// reads by it, and refreshMember must set VipFound and m_class before the lists and the closing
// message use them.
void Frm_user_viptellme::showRentalStatus(const Checkout::StatusFigures &f)
{
    // Label 6 is the change, which Tco_Change computes from the two boxes. An empty figure leaves
    // the label's present text standing.
    for (size_t i = 0; i < Labbks.size(); ++i)
        if (i != 6 && !f.Labbks[i].isEmpty())
            Labbks[i]->setText(f.Labbks[i]);
    Tco[0]->setText(f.due);
    Tco[1]->clear();
    for (size_t i = 0; i < f.Txtaco.size(); ++i)
        Txtaco[i]->setText(f.Txtaco[i]);
    // Apostrophes are stripped because this text is later used as the card in queries, postings
    // and hand-overs, where it has to equal the stored number.
    Txtvip->setText(QString(f.card).remove(QLatin1Char('\'')));
    refreshMember();
    if (VipFound) {
        fillRestDays();
        // The cart is read now, while it still holds this rental: the counter
        // empties it for the next member right after.
        fillCart();
        RebateCrediting::BalkWriteFeed(QStringLiteral("N"), Txtvip->text(), Clock::today());
    }
    // What is typed before the window could be seen was meant for the counter's
    // scan box (the next customer's books); it goes there.
    if (Frm_user_bk *bk = Frm_user_bk::openCounter())
        TypeAhead::holdWhileUnseen(bk->TxtBar, this);
    show();
    // Filled, it is placed again: wholly in the free area, title bar in sight.
    publicMod::CenterForm(this, 0, 0);
    raise();
    Tco[1]->setFocus();
    // The reminder for a 零租 member opens after the window is shown and filled, and repeats class,
    // name, points or rent figure and deposit from the labels already set.
    if (VipFound && m_class == QStringLiteral("零租"))
        Msg::show(Labme[0]->text() + QStringLiteral(" // ") + Labme[1]->text() + QStringLiteral("\r\n\r\n") +
                      Labbks[1]->text() + QStringLiteral("\r\n\r\n") + Labbks[2]->text() + QStringLiteral("\r\n\r\n"),
                  Msg::NoIcon, QStringLiteral("提示"), Msg::Ok, this);
}

// Reads the member by the card in Txtvip and rebuilds all 20 labels, the class and the debt. It
// runs at checkout and again on each return to the window, so it must not touch the cart lists or
// the checkout's figures.
void Frm_user_viptellme::refreshMember()
{
    const QString card = Txtvip->text();
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE 卡號 = ?"), {card});
    // A failed read keeps the member as last shown, and VipFound with it. Just a successful read
    // without a row counts as "no such member" and resets the captions, the class and VipFound
    // below.
    if (!rs.ok())
        return;
    if (rs.isEOF()) {
        for (size_t i = 0; i < Labme.size(); ++i)
            Labme[i]->setText(memberCaption(i));
        VipFound = false;
        m_class.clear();
        Txtaco[3]->clear();
        return;
    }
    for (size_t i = 0; i < kMemberColumns.size(); ++i) {
        const QString column = QString::fromUtf8(kMemberColumns[i]);
        const bool money = i == 9 || i == 11 || i == 14;  // 消費金額, 租欠金額, 押金
        Labme[i]->setText(memberCaption(i) + (money ? rs.money(column).text() : rs.text(column)) +
                          (i == 15 ? QStringLiteral("％") : QString()));
    }
    m_class = rs.text(QStringLiteral("類別"));
    // The class is kept twice: m_class steers this window, and the hidden box is what
    // Command1_Click sends with the cash figures. Both are set together here and cleared together
    // above.
    Txtaco[3]->setText(m_class);
    // The debt as stored at this read. Cmdco_Click passes it to writeDebt next to the newly typed
    // amount, so a reread also renews that figure.
    Txtcobk->setText(rs.money(QStringLiteral("租欠金額")).text());
    VipFound = true;
    // One of the two buttons is enabled for a member found: a 點數 member can buy points, and other
    // classes can settle in cash.
    CanBut->setEnabled(m_class == kPointsClass);
    Command1->setEnabled(m_class != kPointsClass);

    // This default remains for a class not handled below, and also when the class's own table has
    // no row for the card or its read fails.
    QString status = QStringLiteral("一般");
    if (m_class == QStringLiteral("零租")) {
        const Recordset c = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 折數, 日期 FROM 折數會員 WHERE 卡號 = ?"), {card});
        if (c.ok() && !c.isEOF())
            status = c.text(QStringLiteral("折數")) + QStringLiteral("％ / ") +
                     Clock::dateText(StoredDate::date(c.value(QStringLiteral("日期"))));
    } else if (m_class == kPointsClass) {
        // The balance as the counter reads it at sign-in.
        if (const std::optional<Money> points = MemberSignIn::pointsBalance(card))
            status = points->text() + QStringLiteral("點");
    } else if (m_class == QStringLiteral("包月")) {
        const Recordset c = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 書數, 期限 FROM 包月會員 WHERE 卡號 = ?"), {card});
        if (c.ok() && !c.isEOF())
            status = c.text(QStringLiteral("書數")) + QStringLiteral("本 / ") +
                     Clock::dateText(StoredDate::date(c.value(QStringLiteral("期限"))));
    }
    Labme[16]->setText(memberCaption(16) + status);

    // Counts over the live and the settled rentals together.
    QString all, back, out;
    // %1 takes one of the two fixed table names below, while the card is bound as a parameter.
    // Rows without a due date are left out of all three sums.
    const QString sums = QStringLiteral(
        "SELECT SUM(數量), SUM(CASE WHEN 租況 = '已還' THEN 數量 ELSE 0 END), "
        "SUM(CASE WHEN 租況 = '已租' THEN 數量 ELSE 0 END) FROM %1 WHERE 卡號 = ? AND 限還日期 IS NOT NULL");
    qint64 totals[3] = {0, 0, 0};
    bool any = false;
    for (const QString &table : {QStringLiteral("外租內閱"), QStringLiteral("外租內閱歷史")}) {
        // SUM without GROUP BY returns one row even when nothing matches, with null in it. A null
        // first sum therefore means that this table has no books for the card, and it is skipped.
        const Recordset c = MSSQLMod::OpenSqlRs(sums.arg(table), {card});
        if (!c.ok() || c.rows().isEmpty() || c.rows().first().value(0).isNull())
            continue;
        any = true;
        // Adds up total, returned and still out, in the SELECT's order. With 3, 1, 2 in the live
        // table and 10, 10, 0 in the history, the labels show 13, 11 and 2.
        for (int i = 0; i < 3; ++i)
            totals[i] += c.rows().first().value(i).toLongLong();
    }
    // any separates "no rentals found" from a real zero: without it the three labels stay blank
    // after their captions, while a member with nothing out still sees 0.
    for (int i = 0; i < 3; ++i)
        Labme[size_t(17 + i)]->setText(memberCaption(size_t(17 + i)) + (any ? QString::number(totals[i]) : QString()));
}

// Lists the active rest days, then has shiftOffRestDays deal with the card's rentals and report
// the moved ones. It runs from showRentalStatus and not from refreshMember, so coming back to the
// window does not repeat the shift.
void Frm_user_viptellme::fillRestDays()
{
    const QList<QDate> days = RentalStatus::activeRestDays();
    Txtday->setPlainText(RentalStatus::restDayLines(days));
    Labday[0]->setText(QStringLiteral("休息日：%1天").arg(days.size()));
    QList<RentalStatus::MovedRental> moved;
    // On false the grid and the 書延天 label keep their previous content; the rest-day text and count
    // above are already set.
    if (!RentalStatus::shiftOffRestDays(Txtvip->text(), &moved))
        return;
    QList<QVariantList> rows;
    // One row per moved rental, old dates before new ones. The cell order has to match the headers
    // given to setData. The book-box dates may be missing, and then show as blank cells.
    for (const RentalStatus::MovedRental &m : moved)
        rows << QVariantList{m.code,
                             m.title,
                             m.volume,
                             Clock::dateText(m.due),
                             m.box.isValid() ? Clock::dateText(m.box) : QString(),
                             RentalStatus::restDayText(m.restDay),
                             Clock::dateText(m.newDue),
                             m.newBox.isValid() ? Clock::dateText(m.newBox) : QString()};
    HFGrida->setData({QStringLiteral("國際書碼"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("限還日期"),
                      QStringLiteral("限還書箱"), QStringLiteral("月休日"), QStringLiteral("延限還日期"),
                      QStringLiteral("延限還書箱")},
                     rows);
    HFGrida->resizeColumnsToContents();
    Labday[1]->setText(QStringLiteral("書延天：%1本").arg(moved.size()));
}

// Turns the cart into three views in one pass: the category summary, the grid of lines, and the
// rent total. Label1 depends on m_class, so refreshMember has to run first. A failed read leaves
// the lists as they were.
void Frm_user_viptellme::fillCart()
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 限還日期, 書名, 書籍類別, 集數, 新書, 優惠碼, 動作, 租金, 回饋金, 日期 FROM %1 "
                       "ORDER BY 限還日期, rid")
            .arg(CounterCart::table()));
    if (!rs.ok())
        return;
    QMap<QString, int> perCategory;
    QStringList combos;
    QList<QVariantList> rows;
    Money total;
    // Values are taken by position in the SELECT: 0 due date, 1 title, 2 category, 3 volume, 4
    // new-book mark, 5 offer code, 6 action, 7 rent, 8 rebate, 9 rental date. A changed column
    // list needs these numbers changed as well.
    for (const QVariantList &r : rs.rows()) {
        const QDate due = StoredDate::date(r.value(0));
        const QString category = r.value(2).toString();
        perCategory[category] += 1;
        // The rental length is the distance from the rental date to the due date: rented on the
        // 1st and due on the 4th gives 3 days.
        const qint64 days = StoredDate::day(r.value(9)).daysTo(due);
        const QString combo = category + QLatin1Char('\t') + QString::number(days);
        // Each pair of category and days is kept once, in order of first appearance, which is by
        // due date because of the query's ORDER BY. The tab joins the two parts so that they can
        // be split again below.
        if (!combos.contains(combo))
            combos << combo;
        QString title = r.value(1).toString();
        const QString offer = r.value(5).toString();
        // Marks are appended to the title. ◆ and ▲ exclude each other since they test one code,
        // while ㊣ (rebate above zero) and ★ (new book) can follow either: code A with a rebate on
        // a new book ends in ◆㊣★.
        if (offer == QStringLiteral("A"))
            title += QStringLiteral("◆");
        if (offer == QStringLiteral("B"))
            title += QStringLiteral("▲");
        if (Money::fromColumn(r.value(8)) > Money())
            title += QStringLiteral("㊣");
        if (r.value(4).toLongLong() >= 1)
            title += QStringLiteral("★");
        const Money rent = Money::fromColumn(r.value(7));
        total += rent;
        rows << QVariantList{weekdayName(due), due.isValid() ? Clock::dateText(due) : QString(), title, category,
                             Money::fromColumn(r.value(3)).text(), r.value(6).toString(), rent.text()};
    }
    ListBK->clear();
    // One list line per category and day pair, but the number of books is that of the whole
    // category: two books for 3 days and one for 7 in the same category give two lines, each
    // showing 3本.
    for (const QString &combo : combos) {
        const QStringList parts = combo.split(QLatin1Char('\t'));
        ListBK->addItem(QStringLiteral("【") + parts.at(0) + QStringLiteral("】") +
                        QString::number(perCategory.value(parts.at(0))) + QStringLiteral("本 ") + parts.at(1) +
                        QStringLiteral("天"));
    }
    HFGrid->setData({QStringLiteral("星期"), QStringLiteral("限還日期"), QStringLiteral("書名"), QStringLiteral("類別"),
                     QStringLiteral("集數"), QStringLiteral("動作"), QStringLiteral("租金")},
                    rows);
    // Each column as wide as its widest text: a long title is read whole, the
    // list scrolls sideways to the rest.
    HFGrid->resizeColumnsToContents();
    // The same sum is worded as points for the 點數 class and as rent for the others.
    Label1->setText((m_class == kPointsClass ? QStringLiteral("【提示】本次租書 原點數計:")
                                        : QStringLiteral("【提示】本次租書 原租金計:")) +
                    total.text());
}

// The index is ignored because the change depends on both boxes: received first, due second in the
// call.
void Frm_user_viptellme::Tco_Change(int)
{
    Labbks[6]->setText(QStringLiteral("找零金額：") + RentalStatus::changeDue(Tco[1]->text(), Tco[0]->text()).text());
}

// Common exit of the handlers. Repeated calls are ignored, so a double click cannot schedule two
// unloads.
void Frm_user_viptellme::closeLater()
{
    if (m_closing)
        return;
    // Set before hide(), because hiding changes the activation and changeEvent checks this flag to
    // avoid reading the member again for a closing window.
    m_closing = true;
    hide();
    // The window never disabled the counter, so closing it leaves the
    // counter's state alone: a prompt still open there keeps it locked.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}

// Leaves the window and brings the counter back to its normal course. Cmdco_Click and
// Command1_Click end here after a successful posting, and so does Escape.
void Frm_user_viptellme::CaBut_Click()
{
    if (Frm_user_bk *bk = Frm_user_bk::openCounter()) {
        // The counter's timer is started just when the counter is enabled; with a prompt still
        // open there it stays as it is.
        if (bk->isEnabled())
            bk->Timer2->start();
        // click() is used because it also emits the clicked signal, which setChecked would not, so
        // handlers tied to a click run as if the user had unticked the box.
        if (bk->Chkonebk && bk->Chkonebk->isChecked())
            bk->Chkonebk->click();
    }
    closeLater();
}

// Writes the typed debt to the member's record. The amount is checked first, then the question is
// asked, and then the member must have been found; each of these can end the attempt with the
// window still open.
void Frm_user_viptellme::Cmdco_Click()
{
    const std::optional<qint64> amount = RentalStatus::typedDebt(TxtCo->text());
    if (!amount) {
        Msg::show(RentalStatus::kDebtNotPositive, Msg::NoIcon, {}, Msg::Ok, this);
        TxtCo->setFocus();
        return;
    }
    if (!Msg::ask(RentalStatus::debtQuestion(TxtCo->text()), RentalStatus::kDebtTitle, this))
        return;
    if (!VipFound) {
        Msg::show(RentalStatus::kNoMemberRecord, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Both amounts are passed separately: the typed debt, and the stored debt as refreshMember
    // last read it. Adding them up is not done here.
    const PostingResult r = RentalStatus::writeDebt(Txtvip->text(), *amount, Money::leading(Txtcobk->text()),
                                                    StaffSession.StaffName);
    if (!r) {
        Msg::show(r.message, r.failed() ? Msg::Critical : Msg::NoIcon, RentalStatus::kDebtTitle, Msg::Ok, this);
        return;
    }
    Msg::show(RentalStatus::debtWrittenMessage(TxtCo->text()), Msg::NoIcon, {}, Msg::Ok, this);
    CaBut_Click();
}

void Frm_user_viptellme::Command1_Click()
{
    // Rent, deposit and earlier debt come from the hidden boxes filled at checkout, not from the
    // visible labels, whose texts carry captions.
    RentalStatus::CashFigures f;
    f.memberClass = Txtaco[3]->text();
    f.rent = Money::leading(Txtaco[0]->text());
    f.deposit = Money::leading(Txtaco[1]->text());
    f.debt = Money::leading(Txtaco[2]->text());
    // Only an amount the reader took is posted: a scanned code left in the box
    // (9789860000028) is no money.
    const FieldReader::Reading received =
        FieldReader::read(FieldReader::amount(RentalStatus::kReceivedCaption).orEmpty(), Tco[1]->text());
    // A refused reading shows the reader's own reason, then selects the whole text so that the
    // next typing replaces it. Nothing has been posted at this point.
    if (!received) {
        Msg::show(received.refusal, Msg::Information, QStringLiteral("提示"), Msg::Ok, this);
        Tco[1]->setFocus();
        Tco[1]->selectAll();
        return;
    }
    f.received = received.money;
    const PostingResult r = RentalStatus::checkOutCash(Txtvip->text(), f, StaffSession.StaffName);
    // A refusal is a normal answer and shown as information; a failure gets a critical box with a
    // heading. Both keep the window and its figures, so the cashier can try again.
    if (r.refused()) {
        Msg::show(r.message, Msg::Information, QStringLiteral("提示"), Msg::Ok, this);
        return;
    }
    if (r.failed()) {
        Msg::show(QStringLiteral("零租結帳失敗!!\r\n") + r.message, Msg::Critical, QStringLiteral("提示"), Msg::Ok, this);
        return;
    }
    CaBut_Click();
}

// Passes the card to the points top-up through a MemberHandover. This window closes even if no
// prompt could be opened.
void Frm_user_viptellme::CanBut_Click()
{
    MemberHandover h;
    h.card = Txtvip->text();
    h.topUp = TopUpKind::Points;
    h.opener = 2;
    if (QWidget *prompt = MemberHandovers::open(QStringLiteral("Frm_user_input"), h)) {
        // The member is known: the search runs at once.
        if (auto *lookup = dynamic_cast<MemberKeyPrompt *>(prompt))
            lookup->Form_KeyPress(13);
    }
    closeLater();
}

// Opens the repayment window as a child of the main menu window and closes this one, whether or
// not the child could be opened.
void Frm_user_viptellme::CanButa_Click()
{
    const QString card = Txtvip->text();
    if (QWidget *repay = publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")),
                                                  QStringLiteral("Frm_user_Hco"))) {
        // The card goes into box 0 before Enter is sent, since the look-up works from what the box
        // holds at that moment.
        if (auto *child = dynamic_cast<MemberEditorChild *>(repay))
            child->setBoxText(0, card);
        // The member is known: the look-up by card runs at once.
        if (auto *lookup = dynamic_cast<MemberKeyPrompt *>(repay))
            lookup->Form_KeyPress(13);
    }
    closeLater();
}

void Frm_user_viptellme::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the same way out as the leave button, so the counter's timer and check box are
    // handled too. The key is not passed on to the base class.
    if (event->key() == Qt::Key_Escape) {
        CaBut_Click();
        return;
    }
    ShopWindow::keyPressEvent(event);
}

void Frm_user_viptellme::changeEvent(QEvent *event)
{
    // Coming back to the window reads the member anew; this rental's books and
    // money stay as the checkout handed them over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing && !Txtvip->text().isEmpty())
        refreshMember();
    ShopWindow::changeEvent(event);
}
