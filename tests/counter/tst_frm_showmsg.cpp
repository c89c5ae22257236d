// The unreturned-books notice window offscreen: the list with its ticks and
// marks, the two labels as ticks change, 〔是〕 and 〔否〕 through their
// buttons, and the counter's modal ask returning once a button closed it.
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/Frm_ShowMsg.h"
#include "counter/ReturnNotice.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
const QString kCard = QStringLiteral("R0001");
const QDate kToday(2026, 5, 20);

// Three volumes of one title, told apart by volume and code. Only the first is overdue, so the
// totals in the window equal that row's own amounts.
QList<ReturnNotice::Row> threeRows()
{
    QList<ReturnNotice::Row> rows;
    const QStringList codes{QStringLiteral("9789860000011"), QStringLiteral("9789860000028"),
                            QStringLiteral("9789860000035")};
    for (int i = 0; i < 3; ++i) {
        ReturnNotice::Row r;
        r.card = kCard;
        r.category = QStringLiteral("漫畫");
        r.title = QStringLiteral("海賊王");
        r.volume = Money::whole(i + 1);
        r.code = codes.at(i);
        // The first book was due 10 days ago and the others are due tomorrow, which must show as 0
        // days and not as a negative number.
        r.due = kToday.addDays(i == 0 ? -10 : 1);
        r.rate = Money::whole(5);
        // Limits the days that are charged: 10 days late at 5 a day is 50 uncapped, but 7 * 5 = 35
        // capped.
        r.stop = 7;
        rows << r;
    }
    // Runs once the rows are complete. The second code plays the scanned book, which the tests
    // expect in blue, in the text boxes and as the answer's scanCode.
    ReturnNotice::numberRows(rows, codes.at(1));
    return rows;
}
}  // namespace

// Each test starts with a freshly opened window from init(), so ticks and answers do not carry
// over from one to the next.
class TestFrmShowMsg : public QObject {
    Q_OBJECT
    Frm_ShowMsg *w = nullptr;

    // Changing the check state makes the tree emit itemChanged, just as a clerk's click on the box
    // would, so the labels can follow.
    void tick(int row, bool on)
    {
        w->LView->topLevelItem(row)->setCheckState(Frm_ShowMsg::Number, on ? Qt::Checked : Qt::Unchecked);
    }
    // Emits the button's signal directly without a mouse event; 0 is yes and 1 is no.
    void click(int button) { emit w->CBut[size_t(button)]->Click(); }

private slots:
    void init()
    {
        resetRecords();
        // Set before the rows and the window are made, so that the overdue days are counted from
        // kToday and not from the real date.
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        w = WindowRegistry::window<Frm_ShowMsg>(QStringLiteral("Frm_ShowMsg"));
        QVERIFY(w);
        w->setQuestion({threeRows(), ReturnNotice::kTakeBackCaption, kCard});
        w->show();
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_ShowMsg"));
        // The window is no longer ours after the unload, so the pointer must not outlive it.
        w = nullptr;
        Clock::reset();
    }

    void listsTheRowsAllTicked()
    {
        QCOMPARE(w->GradPanel1->Caption(), ReturnNotice::kTakeBackCaption);
        QCOMPARE(w->LView->topLevelItemCount(), 3);
        QCOMPARE(w->LView->headerItem()->text(8), QStringLiteral("截今逾金"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->LView->topLevelItem(i)->checkState(Frm_ShowMsg::Number), Qt::Checked);
        const QTreeWidgetItem *overdue = w->LView->topLevelItem(0);
        QCOMPARE(overdue->text(Frm_ShowMsg::Days), QStringLiteral("10"));
        QCOMPARE(overdue->text(Frm_ShowMsg::Capped), QStringLiteral("35"));
        QCOMPARE(overdue->text(Frm_ShowMsg::Uncapped), QStringLiteral("50"));
        QCOMPARE(overdue->text(Frm_ShowMsg::Due), QStringLiteral("2026-05-10"));
        QCOMPARE(overdue->foreground(Frm_ShowMsg::Uncapped).color(), QColor(192, 0, 0));
        const QTreeWidgetItem *scanned = w->LView->topLevelItem(1);
        QCOMPARE(scanned->text(Frm_ShowMsg::Days), QStringLiteral("0"));
        QCOMPARE(scanned->foreground(Frm_ShowMsg::Title).color(), QColor(0, 0, 255));
        // Only the scanned book is marked blue, so the overdue row must not be.
        QVERIFY(overdue->foreground(Frm_ShowMsg::Title).color() != QColor(0, 0, 255));
        QCOMPARE(w->TmpTxtBar->text(), QStringLiteral("9789860000028"));
        QCOMPARE(w->Txtbk->text(), QStringLiteral("海賊王 / 第2集"));
        QVERIFY(w->TmpTxtBar->isReadOnly());
        // On opening the label gives all the books, although each is ticked.
        QCOMPARE(w->Label1->text(), QStringLiteral("未歸還：3 本"));
        QCOMPARE(w->Labdisco->text(), QStringLiteral("試算逾期金合計  停止:35 , 截今:50"));
    }

    // After a tick changes the label counts the books left unticked.
    void tickChangesTheCount()
    {
        tick(1, false);
        QCOMPARE(w->Label1->text(), QStringLiteral("未歸還：1 本"));
        tick(1, true);
        // With everything ticked again the count is 0, not the 3 shown on opening.
        QCOMPARE(w->Label1->text(), QStringLiteral("未歸還：0 本"));
    }

    void yesHandsBackRowsOneAndThree()
    {
        tick(1, false);
        click(0);
        QVERIFY(w->answer().ticked());
        // The codes come back in list order, without the unticked second row.
        QCOMPARE(w->answer().codes, (QStringList{QStringLiteral("9789860000011"), QStringLiteral("9789860000035")}));
        QCOMPARE(ReturnNotice::askedCardAfter(w->answer(), kCard, kCard), QString());
        QVERIFY(!w->isVisible());
    }

    void noHandsBackTheScannedCode()
    {
        click(1);
        QCOMPARE(w->answer().button, ReturnNotice::Answer::No);
        QCOMPARE(w->answer().scanCode, QStringLiteral("9789860000028"));
        QCOMPARE(ReturnNotice::askedCardAfter(w->answer(), kCard, QString()), kCard);
        // No hands back no codes even though all three rows were still ticked.
        QVERIFY(w->answer().codes.isEmpty());
        QVERIFY(!w->isVisible());
    }

    // The counter's ask waits until the notice is answered, then finds it gone.
    void askWaitsForTheAnswer()
    {
        // Drops the window init() opened, so that ask() has to open its own.
        WindowRegistry::unload(QStringLiteral("Frm_ShowMsg"));
        w = nullptr;
        // Queued before ask() blocks, so it runs inside the event loop that ask() keeps going;
        // clicking yes there is what lets the call return.
        QTimer::singleShot(0, [] {
            auto *shown = WindowRegistry::find(QStringLiteral("Frm_ShowMsg"));
            QVERIFY(shown && shown->isVisible());
            auto *notice = qobject_cast<Frm_ShowMsg *>(shown);
            emit notice->CBut[0]->Click();
        });
        const ReturnNotice::Answer a = ReturnNotice::ask({threeRows(), ReturnNotice::kReturnCaption, kCard});
        QVERIFY(a.ticked());
        // No tick was touched, so all three books are handed back.
        QCOMPARE(a.codes.size(), 3);
        QCOMPARE(a.codes.at(2), QStringLiteral("9789860000035"));
        QVERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_ShowMsg")));
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestFrmShowMsg)
#include "tst_frm_showmsg.moc"
