// The card number change: the check and the change over every card-keyed
// table, a failure at any step leaving everything as it was, and the window
// with its entry checks, question and hand-back to the member editor.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/Schema.h"
#include "ui/WindowRegistry.h"
#include "members/CardChange.h"
#include "members/Frm_user_add.h"
#include "members/Frm_user_onvip.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QString kOld = QStringLiteral("OLD001");
const QString kNew = QStringLiteral("NEW001");
const QString kOther = QStringLiteral("OTHER01");

void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

qint64 count(const QString &sql, const QVariantList &params = {})
{
    return shopDb().scalar(sql, params).toLongLong();
}

qint64 rowsOf(const QString &table, const QString &card)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 卡號 = ?").arg(table), {card});
}

void member(const QString &card, const QString &name)
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (日期, 卡號, 類別, 姓名) VALUES ('2026-01-05', ?, '零租', ?)"), {card, name});
}

QStringList allCardTables()
{
    QStringList tables;
    for (const CardChange::CardTables &g : CardChange::cardTables())
        tables << g.tables;
    return tables;
}

// The old card in every card-keyed table (the rentals: 3 live and 5 settled
// lines), another member's rows beside it, and the old member's secondary card.
void fixture()
{
    member(kOld, QStringLiteral("舊卡會員"));
    member(kOther, QStringLiteral("別人"));
    for (const QString &t : allCardTables()) {
        const int rows = t == QStringLiteral("外租內閱") ? 3 : t == QStringLiteral("外租內閱歷史") ? 5 : 1;
        for (int i = 0; i < rows; ++i)
            exec(QStringLiteral("INSERT INTO %1 (卡號) VALUES (?)").arg(t), {kOld});
        exec(QStringLiteral("INSERT INTO %1 (卡號) VALUES (?)").arg(t), {kOther});
    }
    exec(QStringLiteral("INSERT INTO 會員副卡 (序號, 副卡號, 姓名) SELECT 編號, 'S01', '小明' FROM 客戶資料 WHERE 卡號 = ?"),
         {kOld});
}

qint64 numberOf(const QString &card)
{
    return count(QStringLiteral("SELECT 編號 FROM 客戶資料 WHERE 卡號 = ?"), {card});
}

// The lines of a result (CR LF) or of the window's box (which shows them as LF).
QStringList lines(QString text)
{
    QStringList out = text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString lastMessage() { return Msg::history().isEmpty() ? QString() : Msg::history().last().text; }

}  // namespace

class TestCardChange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_onvip"));
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    // Every table of the schema that keys rows by card is on the list, the
    // tables the change once left behind included.
    void everyCardTableIsMoved()
    {
        const QStringList listed = allCardTables();
        for (const TableDef &t : Schema::tables())
            if (t.find(QStringLiteral("卡號")) && t.name != QStringLiteral("客戶資料"))
                QVERIFY2(listed.contains(t.name), qPrintable(t.name));
        for (const char *t : {"會員入方案", "會員入方案記錄", "回饋金異動記錄", "計時記錄", "計時動作", "預購記錄",
                              "逾期聯絡記錄", "租書保留", "包廂設定", "包廂消費記錄", "店內書籍", "外租內閱暫存",
                              "外租內閱暫存D", "刷書預表", "刷書預表C"})
            QVERIFY2(listed.contains(QString::fromUtf8(t)), t);
        // The shop's long-standing lines keep their numbers and labels.
        QCOMPARE(CardChange::cardTables().at(6).label, QStringLiteral("租書記錄"));
        QCOMPARE(CardChange::cardTables().at(6).tables,
                 (QStringList{QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}));
        QCOMPARE(CardChange::cardTables().at(22).label, QStringLiteral("滿額折扣記錄"));
        QCOMPARE(CardChange::changeStep(19), 19);
        QCOMPARE(CardChange::changeStep(20), 21);
    }

    void checkCounts()
    {
        fixture();
        const QStringList out = lines(CardChange::checkLines(kOld));
        QCOMPARE(out.size(), CardChange::cardTables().size());
        QCOMPARE(out.at(0), QStringLiteral("1.核對{原舊卡資料}〔租欠還金〕...計：1筆"));
        QCOMPARE(out.at(6), QStringLiteral("7.核對{原舊卡資料}〔租書記錄〕...計：8筆"));
        QCOMPARE(out.at(19), QStringLiteral("20.核對{原舊卡資料}〔租還會員記錄〕...計：1筆"));
        QVERIFY(out.contains(QStringLiteral("35.核對{原舊卡資料}〔外租內閱暫存〕...計：5筆")));
        // A card without rows, and a table that cannot be counted.
        exec(QStringLiteral("DROP TABLE 商品銷售"));
        const QStringList none = lines(CardChange::checkLines(QStringLiteral("NOBODY")));
        QCOMPARE(none.at(1), QStringLiteral("2.核對{原舊卡資料}〔商品銷售〕...計：0筆"));
        QCOMPARE(none.at(6), QStringLiteral("7.核對{原舊卡資料}〔租書記錄〕...計：0筆"));
        // The check writes nothing.
        QCOMPARE(rowsOf(QStringLiteral("租欠還金"), kOld), 1);
    }

    void changeMovesEveryTable()
    {
        fixture();
        const qint64 number = numberOf(kOld);
        const CardChange::Result r = CardChange::change(kOld, kNew);
        QVERIFY2(r.done(), qPrintable(r.lines));
        QCOMPARE(r.message, QStringLiteral("系統已完成轉換!!"));

        QCOMPARE(rowsOf(QStringLiteral("客戶資料"), kOld), 0);
        QCOMPARE(rowsOf(QStringLiteral("客戶資料"), kNew), 1);
        QCOMPARE(numberOf(kNew), number);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 姓名 FROM 客戶資料 WHERE 卡號 = ?"), {kNew}).toString(),
                 QStringLiteral("舊卡會員"));
        for (const QString &t : allCardTables()) {
            const qint64 expected = t == QStringLiteral("外租內閱") ? 3 : t == QStringLiteral("外租內閱歷史") ? 5 : 1;
            QVERIFY2(rowsOf(t, kOld) == 0, qPrintable(t));
            QVERIFY2(rowsOf(t, kNew) == expected, qPrintable(t));
            QVERIFY2(rowsOf(t, kOther) == 1, qPrintable(t));
        }
        // The secondary card hangs on 編號 and stays with the member.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 會員副卡 WHERE 序號 = ?"), {number}), 1);

        const QStringList out = lines(r.lines);
        QCOMPARE(out.size(), CardChange::cardTables().size() + 2);
        QCOMPARE(out.at(0), QStringLiteral("1.開始{原舊卡資料}〔基本資料〕...轉換{新卡:NEW001}"));
        QCOMPARE(out.at(1), QStringLiteral("1.開始{原舊卡資料}〔租欠還金〕...轉換{新卡:NEW001}"));
        QCOMPARE(out.at(20), QStringLiteral("20.刪除{原舊卡資料}"));
        QCOMPARE(out.at(21), QStringLiteral("21.開始{原舊卡資料}〔租還會員記錄〕...轉換{新卡:NEW001}"));
        QCOMPARE(out.at(24), QStringLiteral("24.開始{原舊卡資料}〔滿額折扣記錄〕...轉換{新卡:NEW001}"));
        QVERIFY(out.contains(QStringLiteral("37.開始{原舊卡資料}〔刷書預表〕...轉換{新卡:NEW001}")));
        QCOMPARE(r.moved.size(), CardChange::cardTables().size() + 1);
        QVERIFY(r.moved.contains(QStringLiteral("店內書籍租借人")));

        // Done once: the old card is gone.
        QCOMPARE(CardChange::entryRefusal(kOld, QStringLiteral("NEW002")),
                 QStringLiteral("舊卡號:OLD001 不存在,無法轉卡"));
    }

    // The new card compares with the stored members as the member add does:
    // "case2" is taken when "CASE2" is stored, by the check and by the change.
    void newCardComparesWithoutCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("lower typed") << "CASE2" << "case2";
        QTest::newRow("upper typed") << "case2" << "CASE2";
        QTest::newRow("mixed") << "Case2" << "cASE2";
    }
    void newCardComparesWithoutCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        member(kOld, QStringLiteral("舊卡會員"));
        member(stored, QStringLiteral("已有"));
        QCOMPARE(CardChange::entryRefusal(kOld, typed), QStringLiteral("新卡號:") + typed + QStringLiteral(" 已存在,無法轉卡"));
        const CardChange::Result r = CardChange::change(kOld, typed);
        QVERIFY(r.failed());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 = ?"), {kOld}).toLongLong(), 1);
    }

    // A statement that fails at any step, the removal of the old rows and
    // the steps after it included, leaves every table as it was.
    void failureLeavesEverything_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << QStringLiteral("租欠還金") << QStringLiteral("租欠還金");
        QTest::newRow("middle") << QStringLiteral("書況記錄") << QStringLiteral("書況記錄");
        QTest::newRow("after the removal") << QStringLiteral("租還會員記錄") << QStringLiteral("租還會員記錄");
        QTest::newRow("a station's copy") << QStringLiteral("刷書預表D") << QStringLiteral("刷書預表");
    }
    void failureLeavesEverything()
    {
        QFETCH(QString, table);
        QFETCH(QString, label);
        fixture();
        exec(QStringLiteral("DROP TABLE %1").arg(table));
        const CardChange::Result r = CardChange::change(kOld, kNew);
        QVERIFY(r.failed());
        QVERIFY(r.message.startsWith(QStringLiteral("轉換失敗,所有記錄已還原為舊卡號,未做任何轉換!!")));
        QVERIFY(r.moved.isEmpty());
        const QStringList out = lines(r.lines);
        QVERIFY2(out.at(out.size() - 2).startsWith(QStringLiteral("轉換失敗〔") + label + QStringLiteral("〕:")),
                 qPrintable(out.at(out.size() - 2)));
        QCOMPARE(out.last(), QStringLiteral("所有記錄已還原為舊卡號,未做任何轉換"));

        QCOMPARE(rowsOf(QStringLiteral("客戶資料"), kOld), 1);
        QCOMPARE(rowsOf(QStringLiteral("客戶資料"), kNew), 0);
        for (const QString &t : allCardTables()) {
            if (t == table)
                continue;
            const qint64 expected = t == QStringLiteral("外租內閱") ? 3 : t == QStringLiteral("外租內閱歷史") ? 5 : 1;
            QVERIFY2(rowsOf(t, kOld) == expected, qPrintable(t));
            QVERIFY2(rowsOf(t, kNew) == 0, qPrintable(t));
        }
        // The change can be run again once the table is back.
        QVERIFY(shopDb().ensureSchema());
        QVERIFY(CardChange::change(kOld, kNew).done());
    }

    void windowEntryChecks()
    {
        member(kOld, QStringLiteral("舊卡會員"));
        auto *w = WindowRegistry::window<Frm_user_onvip>(QStringLiteral("Frm_user_onvip"));
        QCOMPARE(w->windowTitle(), QStringLiteral("{舊卡記錄}轉換{新卡記錄}"));
        QVERIFY(w->TxtMsg->toPlainText().isEmpty());

        // Empty boxes, also when only apostrophes were typed.
        w->Txt[0]->setText(QStringLiteral("''"));
        w->Txt[1]->setText(kOld);
        w->CaBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("請輸入{新會員卡}與{舊會員卡}的卡號"));
        QCOMPARE(w->Txt[0]->text(), QString());
        w->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("請輸入{新會員卡}與{舊會員卡}的卡號"));

        // Apostrophes go, the rest keeps its order; typed letters go upper case.
        w->Txt[0]->clear();
        w->show();
        QTest::keyClicks(w->Txt[0], QStringLiteral("n'ew'001"));
        QCOMPARE(w->Txt[0]->text(), QStringLiteral("N'EW'001"));
        w->Txt[1]->setText(QStringLiteral("OLD'001"));
        w->CaBut[0]->Click();
        QCOMPARE(w->Txt[0]->text(), kNew);
        QCOMPARE(w->Txt[1]->text(), kOld);
        QCOMPARE(lastMessage(), QStringLiteral("系統已完成核對!!"));
        QCOMPARE(lines(w->TxtMsg->toPlainText()).size(), CardChange::cardTables().size());

        // The same number in both boxes, and an old number no member has.
        w->Txt[0]->setText(kOld);
        w->CaBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("新卡號:OLD001 已存在,無法轉卡"));
        w->Txt[0]->setText(kNew);
        w->Txt[1]->setText(QStringLiteral("NOBODY"));
        w->CaBut[0]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("舊卡號:NOBODY 不存在,無法轉卡"));
        QVERIFY(w->TxtMsg->toPlainText().isEmpty());

        // No to the question writes nothing and leaves the lines.
        w->Txt[1]->setText(kOld);
        w->TxtMsg->setPlainText(QStringLiteral("上次的結果"));
        Msg::setScript([](const Msg::Shown &) { return int(Msg::AnsNo); });
        w->CaBut[1]->Click();
        QCOMPARE(Msg::history().last().title, QStringLiteral("舊卡記錄{轉}新卡記錄"));
        QCOMPARE(lastMessage(), QStringLiteral("確定要將所有是{舊卡號:OLD001} 轉換為 {新卡號:NEW001}?"));
        QCOMPARE(w->TxtMsg->toPlainText(), QStringLiteral("上次的結果"));
        QCOMPARE(rowsOf(QStringLiteral("客戶資料"), kOld), 1);
    }

    // Opened from the member editor with the shown card; the change moves the
    // member, the editor then shows it under the new card, and leaving gives
    // the editor back.
    void throughTheMemberEditor()
    {
        fixture();
        auto *editor = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        editor->ShowVipDetails(kOld);
        editor->CBut[3]->Click();
        auto *w = WindowRegistry::find<Frm_user_onvip>(QStringLiteral("Frm_user_onvip"));
        QVERIFY(w);
        QVERIFY(!editor->isEnabled());
        QCOMPARE(w->Txt[1]->text(), kOld);

        w->Txt[0]->setText(kNew);
        Msg::history().clear();
        w->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("系統已完成轉換!!"));
        QCOMPARE(lines(w->TxtMsg->toPlainText()).size(), CardChange::cardTables().size() + 2);
        QCOMPARE(rowsOf(QStringLiteral("客戶資料"), kNew), 1);
        QCOMPARE(editor->SelCard, kNew);
        QCOMPARE(editor->text(2), kNew);
        // The boxes keep their texts: the same change again is refused.
        w->CaBut[1]->Click();
        QCOMPARE(lastMessage(), QStringLiteral("舊卡號:OLD001 不存在,無法轉卡"));

        QTest::keyClick(w->Txt[0], Qt::Key_Escape);
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_onvip")));
        QVERIFY(editor->isEnabled());

        // No member shown: the old-card box stays empty.
        editor->ClearMemberFields();
        editor->CBut[3]->Click();
        w = WindowRegistry::find<Frm_user_onvip>(QStringLiteral("Frm_user_onvip"));
        QCOMPARE(w->Txt[1]->text(), QString());
        w->CaBut[2]->Click();
        QTRY_VERIFY(!WindowRegistry::isLoaded(QStringLiteral("Frm_user_onvip")));
        QVERIFY(editor->isEnabled());
    }
};

QTEST_MAIN(TestCardChange)
#include "tstdb_cardchange.moc"
