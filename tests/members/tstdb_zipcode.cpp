// The address tool window: opened from the member editor's 輔助, the saved
// workbook path, the prefix box and its lists, the clear, and the address
// written back; every way out gives the editor back.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_add.h"
#include "members/Frm_zipcode.h"
#include "members/ZipcodeLookup.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

QStringList entries(QComboBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

}  // namespace

class TestZipcodeWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    Frm_user_add *editor() { return WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add")); }

    // The editor's 輔助 opens the tool.
    Frm_zipcode *openTool()
    {
        editor()->Command2->click();
        Msg::history().clear();
        return WindowRegistry::find<Frm_zipcode>(QStringLiteral("Frm_zipcode"));
    }

    // The workbook under a path with a comma, saved in ZIPCODE.TXT.
    QString placeWorkbook(const QString &fixture)
    {
        const QString path = shop->folder() + QStringLiteral("/郵遞,區號") + fixture.mid(fixture.lastIndexOf('.'));
        QFile::remove(path);
        if (!QFile::copy(fixture, path) || !ZipcodeLookup::savePath(path))
            return {};
        return path;
    }

    static void typePrefix(Frm_zipcode *w, const QString &prefix)
    {
        w->Txt->setText(prefix);
        QTest::keyClick(w->Txt, Qt::Key_Return);
    }

private slots:
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_zipcode"));
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    void listsFromTheSavedWorkbook_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("xls") << QFINDTESTDATA("fixtures/zipcode.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("fixtures/zipcode.xlsx");
    }
    void listsFromTheSavedWorkbook()
    {
        QFETCH(QString, fixture);
        const QString path = placeWorkbook(fixture);
        QVERIFY(!path.isEmpty());
        Frm_zipcode *w = openTool();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("地址輔助輸入工具"));
        QVERIFY(!editor()->isEnabled());
        QCOMPARE(w->TxtZip->text(), path);  // the whole path, comma and all

        // Two or four characters: checks, no list.
        typePrefix(w, QStringLiteral("10"));
        typePrefix(w, QStringLiteral("1040"));
        QVERIFY(Msg::history().isEmpty());
        QCOMPARE(w->Cmba->count(), 0);

        typePrefix(w, QStringLiteral("104"));
        QCOMPARE(entries(w->Cmba), (QStringList{QStringLiteral("104"), QStringLiteral("104")}));
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("台北市"));
        QCOMPARE(entries(w->Cmbc), (QStringList{QStringLiteral("中正區"), QStringLiteral("大同區"), QStringLiteral("中山區")}));
        QCOMPARE(w->Cmbc->currentText(), QStringLiteral("中正區"));
        QCOMPARE(entries(w->Cmbd), (QStringList{QStringLiteral("八德路一段"), QStringLiteral("三元街")}));

        // Another district refills the roads.
        w->Cmbc->setCurrentIndex(2);
        emit w->Cmbc->activated(2);
        QCOMPARE(entries(w->Cmbd), (QStringList{QStringLiteral("中山北路一段"), QStringLiteral("南京東路二段")}));

        // A prefix without rows keeps the codes and counties; the districts
        // come again from the county shown, and the roads with them.
        typePrefix(w, QStringLiteral("999"));
        QCOMPARE(entries(w->Cmba), (QStringList{QStringLiteral("104"), QStringLiteral("104")}));
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("台北市"));
        QCOMPARE(w->Cmbc->currentText(), QStringLiteral("中正區"));
        QCOMPARE(entries(w->Cmbd), (QStringList{QStringLiteral("八德路一段"), QStringLiteral("三元街")}));

        // 引用: the address replaces the editor's address box.
        w->Cmbd->setCurrentIndex(1);
        w->Txtin[4]->setText(QStringLiteral("8"));
        w->Txtin[5]->setText(QStringLiteral("4"));
        editor()->setText(12, QStringLiteral("舊地址"));
        w->CaBut[1]->Click();
        QCOMPARE(editor()->text(12), QStringLiteral("台北市中正區三元街8號4樓"));
        QVERIFY(editor()->isEnabled());
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_zipcode")));
        QVERIFY(Msg::history().isEmpty());
    }

    void missingWorkbook()
    {
        Frm_zipcode *w = openTool();
        QCOMPARE(w->TxtZip->text(), QString());  // no ZIPCODE.TXT
        // Every key in the prefix box, not only Enter.
        w->show();
        QTest::keyClicks(w->Txt, QStringLiteral("12"));
        QCOMPARE(Msg::history().size(), 2);
        QCOMPARE(lastMessage(), QStringLiteral("郵遞區號檔不存在,系統無法輔助輸入."));
        w->TxtZip->setText(shop->folder() + QStringLiteral("/none.xls"));
        typePrefix(w, QStringLiteral("100"));
        QCOMPARE(lastMessage(), QStringLiteral("郵遞區號檔不存在,系統無法輔助輸入."));
        QCOMPARE(w->Cmba->count(), 0);
        w->Cmbc_Click();
        QCOMPARE(Msg::history().size(), 4);
    }

    void wrongColumns()
    {
        Frm_zipcode *w = openTool();
        const QString path = QFINDTESTDATA("../io/fixtures/types.xls");
        w->TxtZip->setText(path);
        typePrefix(w, QStringLiteral("100"));
        QCOMPARE(lastMessage(), path + QStringLiteral(" <---指定的 Excel 裡的欄位已被更動,系統無法進行輔助"));
        QCOMPARE(w->Cmba->count(), 0);
    }

    // The workbook is read once: the prefixes and districts after the first
    // are answered from it, even when the file has changed since.
    void workbookReadOnce()
    {
        const QString path = placeWorkbook(QFINDTESTDATA("fixtures/zipcode.xlsx"));
        QVERIFY(!path.isEmpty());
        Frm_zipcode *w = openTool();
        typePrefix(w, QStringLiteral("104"));
        QCOMPARE(w->Cmbb->currentText(), QStringLiteral("台北市"));
        QFile::remove(path);
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("ZIPA,ZIPB\n");
        garbage.close();

        w->Cmbc->setCurrentIndex(2);
        emit w->Cmbc->activated(2);
        QCOMPARE(entries(w->Cmbd), (QStringList{QStringLiteral("中山北路一段"), QStringLiteral("南京東路二段")}));
        typePrefix(w, QStringLiteral("300"));
        QCOMPARE(entries(w->Cmbc), (QStringList{QStringLiteral("東區"), QStringLiteral("北區")}));
        QVERIFY(Msg::history().isEmpty());
    }

    void pathButtonsClearAndLeave()
    {
        const QString fixture = QFINDTESTDATA("fixtures/zipcode.xlsx");
        Frm_zipcode *w = openTool();
        // 指定 takes a chosen file, keeps the box when none is chosen, and
        // saves nothing by itself.
        Shell::setScript([&](const QString &) { return fixture; });
        w->Command1->click();
        QCOMPARE(w->TxtZip->text(), fixture);
        Shell::setScript([](const QString &) { return QString(); });
        w->Command1->click();
        QCOMPARE(w->TxtZip->text(), fixture);
        QCOMPARE(ZipcodeLookup::savedPath(), QString());
        w->Command2->click();
        QCOMPARE(lastMessage(), QStringLiteral("路徑位置已儲存."));
        QCOMPARE(ZipcodeLookup::savedPath(), fixture);

        typePrefix(w, QStringLiteral("300"));
        QCOMPARE(entries(w->Cmbc), (QStringList{QStringLiteral("東區"), QStringLiteral("北區")}));
        for (QLineEdit *box : w->Txtin)
            box->setText(QStringLiteral("1"));
        w->CaBut[3]->Click();
        for (QComboBox *list : {w->Cmba, w->Cmbb, w->Cmbc, w->Cmbd})
            QCOMPARE(list->count(), 0);
        for (QLineEdit *box : w->Txtin)
            QCOMPARE(box->text(), QString());
        QCOMPARE(w->Txt->text(), QStringLiteral("300"));
        QCOMPARE(w->TxtZip->text(), fixture);
        QVERIFY(WindowRegistry::isLoaded(QStringLiteral("Frm_zipcode")));

        // 引用 with nothing chosen writes the empty text.
        editor()->setText(12, QStringLiteral("舊地址"));
        w->CaBut[1]->Click();
        QCOMPARE(editor()->text(12), QString());
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_zipcode")));

        // Esc and 離開 leave the address alone and give the editor back.
        w = openTool();
        editor()->setText(12, QStringLiteral("舊地址"));
        w->show();
        QTest::keyClick(w->Txt, Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_zipcode")));
        QVERIFY(editor()->isEnabled());
        QCOMPARE(editor()->text(12), QStringLiteral("舊地址"));
        w = openTool();
        w->CaBut[0]->Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_zipcode")));
        QVERIFY(editor()->isEnabled());
        // The title bar's close too.
        w = openTool();
        w->close();
        QVERIFY(editor()->isEnabled());
    }
};

QTEST_MAIN(TestZipcodeWindow)
#include "tstdb_zipcode.moc"
