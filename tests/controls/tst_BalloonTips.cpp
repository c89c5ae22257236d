/*
 * Checks the tip's life on a real line edit: set up, attached with CreateToolTip, shown by Show or
 * by hovering, then destroyed. Each test builds its own window and tip, so no state passes between
 * them. TipWindow() is read only after CreateToolTip, and is null again after Destroy.
 */
#include "controls/BalloonTips.h"

#include <QLineEdit>
#include <QtTest>

class TestBalloonTips : public QObject {
    Q_OBJECT
private slots:
    void counterBalloonPointsBelowLeftOfTheBox();
    void titleWaitsForAnIcon();
    void noTitleNoIcon();
    void destroyTwice();
    void hoverTipShowsAfterDelay();
};

namespace {

// The box is a child of window and is deleted with it. Tests declare the Bench before a local tip,
// so the tip is destroyed first, while its box still exists.
struct Bench {
    QWidget window;
    QLineEdit *box;
    Bench()
    {
        window.resize(400, 300);
        box = new QLineEdit(&window);
        box->setGeometry(100, 80, 150, 24);
        // A child widget counts as visible only once its parent is shown, which destroyTwice
        // relies on.
        window.show();
    }
};

}  // namespace

void TestBalloonTips::counterBalloonPointsBelowLeftOfTheBox()
{
    Bench b;
    BalloonTips tip;
    tip.setStyle(BalloonTips::StyleBalloon);
    tip.setIcon(BalloonTips::IconInfo);
    tip.setTitle(QStringLiteral("【預約書非本人租借】"));
    tip.setTipText(QStringLiteral("提示:\r\n書名:書B1\r\n\r\n<滑鼠點擊刷碼欄位或再刷碼即可關閉汽泡>"));
    tip.setPopupOnDemand(true);
    tip.CreateToolTip(b.box);
    QVERIFY(tip.TipWindow());
    QVERIFY(!tip.TipWindow()->isVisible());  // nothing before Show
    tip.Show(0, 0);
    QVERIFY(tip.TipWindow()->isVisible());
    QVERIFY(tip.TipWindow()->isBalloon());
    // With offsets 0, 0 the tip points 32 left of the box and 32 below its top. The box is 24 high
    // at (100, 80), so that is (68, 112) in the window, 8 below its bottom edge.
    QCOMPARE(tip.TipWindow()->pointsAt(), b.box->mapToGlobal(QPoint(-32, 32)));
    QCOMPARE(tip.TipWindow()->title(), QStringLiteral("【預約書非本人租借】"));
    QCOMPARE(tip.TipWindow()->icon(), int(BalloonTips::IconInfo));
    QCOMPARE(tip.Title(), QStringLiteral("【預約書非本人租借】"));
    // The balloon's stem reaches up to the point it shows.
    QVERIFY(tip.TipWindow()->geometry().top() == tip.TipWindow()->pointsAt().y());
    tip.Destroy();
    QVERIFY(!tip.TipWindow());
}

void TestBalloonTips::titleWaitsForAnIcon()
{
    Bench b;
    BalloonTips tip;
    tip.setTipText(QStringLiteral("text"));
    tip.CreateToolTip(b.box);
    tip.setTitle(QStringLiteral("Title"));  // icon 0: nothing is sent to the tip
    QCOMPARE(tip.TipWindow()->title(), QString());
    // Setting the icon also delivers the title held back until now.
    tip.setIcon(BalloonTips::IconWarning);
    QCOMPARE(tip.TipWindow()->title(), QStringLiteral("Title"));
    QCOMPARE(tip.TipWindow()->icon(), int(BalloonTips::IconWarning));
    tip.setTipText(QStringLiteral("other"));
    QCOMPARE(tip.TipWindow()->text(), QStringLiteral("other"));
}

void TestBalloonTips::noTitleNoIcon()
{
    Bench b;
    BalloonTips tip;
    tip.setTipText(QStringLiteral("text"));
    tip.CreateToolTip(b.box);
    QCOMPARE(tip.TipWindow()->title(), QString());
    QCOMPARE(tip.TipWindow()->icon(), 0);
    QVERIFY(!tip.TipWindow()->isBalloon());
}

void TestBalloonTips::destroyTwice()
{
    Bench b;
    auto *tip = new BalloonTips;
    tip->setPopupOnDemand(true);
    tip->CreateToolTip(b.box);
    tip->Show(10, 10);
    tip->Destroy();
    tip->Destroy();
    delete tip;  // releasing runs Destroy once more, on nothing
    QVERIFY(b.box->isVisible());
}

void TestBalloonTips::hoverTipShowsAfterDelay()
{
    Bench b;
    BalloonTips tip;
    tip.setDelayTime(10);
    tip.setTipText(QStringLiteral("hover"));
    tip.CreateToolTip(b.box);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(b.box, &enter);
    // The delay needs a running event loop, so this polls; the hide after Leave is checked at
    // once.
    QTRY_VERIFY(tip.TipWindow()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b.box, &leave);
    QVERIFY(!tip.TipWindow()->isVisible());
}

QTEST_MAIN(TestBalloonTips)
#include "tst_BalloonTips.moc"
