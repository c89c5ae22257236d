// The start-up refuses a program whose registrations clash: a window name
// registered twice, or a column declared twice with another type. The
// registrations below are this test's own fixture.
#include "TestShop.h"

#include "app/Registrations.h"
#include "core/Msg.h"
#include "db/Schema.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QtTest>

namespace {
const WindowRegistration first(QStringLiteral("Frm_fixture"), [] { return static_cast<QWidget *>(new QLabel(QStringLiteral("first"))); });
const WindowRegistration second(QStringLiteral("Frm_fixture"), [] { return static_cast<QWidget *>(new QLabel(QStringLiteral("second"))); });
// A test's stand-in takes a registered name's place without a clash.
const WindowRegistration real(QStringLiteral("Frm_standin"), [] { return static_cast<QWidget *>(new QLabel(QStringLiteral("real"))); });
const WindowStandIn standIn(QStringLiteral("Frm_standin"), [] { return static_cast<QWidget *>(new QLabel(QStringLiteral("stand-in"))); });

const SchemaRegistration tables([] {
    Schema::add(TableDef(QStringLiteral("登記測試")).text(QStringLiteral("書名")).integer(QStringLiteral("集數")));
    // The same column with the same type again is a second reader, not a clash.
    Schema::add(TableDef(QStringLiteral("登記測試")).text(QStringLiteral("書名")).date(QStringLiteral("日期")));
    Schema::add(TableDef(QStringLiteral("登記測試")).text(QStringLiteral("集數")));
    // Two readers declaring the same index: the table keeps one.
    Schema::add(TableDef(QStringLiteral("登記測試")).index({QStringLiteral("日期")}));
    Schema::add(TableDef(QStringLiteral("登記測試")).index({QStringLiteral("日期")}).index({QStringLiteral("書名")}));
});

// Two of the program's files whose declarations arrive in the other order than
// their names (as when the linker lays out batches of files in reverse): the
// file whose name comes first declares first.
const bool declaredOutOfOrder = [] {
    Schema::declare("/any/checkout/src/zz/Later.cpp", [] {
        Schema::add(TableDef(QStringLiteral("次序測試")).text(QStringLiteral("後")).integer(QStringLiteral("共")));
    });
    Schema::declare("../src/aa/Earlier.cpp", [] {
        Schema::add(TableDef(QStringLiteral("次序測試")).integer(QStringLiteral("共")).text(QStringLiteral("先")));
    });
    return true;
}();
}  // namespace

class TestRegistrations : public QObject {
    Q_OBJECT
private slots:
    void clashesAreListed()
    {
        QCOMPARE(WindowRegistry::conflicts(), QStringList{QStringLiteral("Frm_fixture")});
        QCOMPARE(Schema::conflicts(), QStringList{QStringLiteral("登記測試.集數: integer and text")});
        QCOMPARE(Registrations::conflicts(),
                 (QStringList{QStringLiteral("視窗 Frm_fixture 登記了兩次"),
                              QStringLiteral("欄位 登記測試.集數: integer and text 宣告為兩種型別")}));

        // The first declaration stands.
        const TableDef *t = Schema::table(QStringLiteral("登記測試"));
        QVERIFY(t);
        QCOMPARE(t->columns.size(), 3);
        QCOMPARE(t->find(QStringLiteral("集數"))->type, ColType::Int);
        QCOMPARE(t->indexes.size(), 2);
        auto *w = qobject_cast<QLabel *>(WindowRegistry::window(QStringLiteral("Frm_fixture")));
        QVERIFY(w);
        QCOMPARE(w->text(), QStringLiteral("first"));
        WindowRegistry::unload(w);
        auto *s = qobject_cast<QLabel *>(WindowRegistry::window(QStringLiteral("Frm_standin")));
        QVERIFY(s);
        QCOMPARE(s->text(), QStringLiteral("stand-in"));
        WindowRegistry::unload(s);
    }

    void declarationsRunInTheirFilesOrder()
    {
        const TableDef *t = Schema::table(QStringLiteral("次序測試"));
        QVERIFY(t);
        QStringList columns;
        for (const Column &c : t->columns)
            columns << c.name;
        QCOMPARE(columns, (QStringList{QStringLiteral("共"), QStringLiteral("先"), QStringLiteral("後")}));
    }

    void theStartRefusesWithAMessage()
    {
        TestShop shop;  // scripted message boxes
        QVERIFY(!Registrations::check());
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().title, QStringLiteral("錯誤"));
        QCOMPARE(Msg::history().first().text,
                 QStringLiteral("程式定義重複,無法啟動:\n視窗 Frm_fixture 登記了兩次\n"
                                "欄位 登記測試.集數: integer and text 宣告為兩種型別"));
    }
};

QTEST_MAIN(TestRegistrations)
#include "tst_registrations.moc"
