// The member exports: TMPUSERDB.TXT as the grid shows the list (its bytes),
// replaced by every export and opened in the text editor; the .xlsx workbook
// of the whole member file saved where the operator chose and then opened.
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "data/MSSQLMod.h"
#include "data/Messages.h"
#include "data/Records.h"
#include "data/Shell.h"
#include "data/ShopFolder.h"
#include "data/WindowRegistry.h"
#include "members/Frm_user_add.h"
#include "members/MemberExports.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <zlib.h>

namespace {

void exec(const QString &sql, const QVariantList &params = {})
{
    const SqlResult r = MSSQLMod::ExecSql(sql, params);
    if (!r)
        qFatal("%s: %s", qPrintable(sql), qPrintable(r.error));
}

void member(const QString &card, const QString &kind, const QString &name, const QString &phone = QString())
{
    exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 類別, 姓名, 生日, 電話, 租況) VALUES (?, ?, ?, '721122', ?, '普通')"),
         {card, kind, name, phone});
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 le(const QByteArray &b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

// One entry of a zip file, read through its central directory.
QByteArray zipEntry(const QString &zip, const QString &entry)
{
    const QByteArray b = fileBytes(zip);
    const qsizetype end = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = le(b, end + 16, 4);
    for (quint32 n = le(b, end + 10, 2); n > 0; --n) {
        const quint32 method = le(b, at + 10, 2), packed = le(b, at + 20, 4), size = le(b, at + 24, 4);
        const quint32 nameLength = le(b, at + 28, 2), local = le(b, at + 42, 4);
        const QByteArray name = b.mid(at + 46, nameLength);
        at += 46 + nameLength + le(b, at + 30, 2) + le(b, at + 32, 2);
        if (name != entry.toUtf8())
            continue;
        const QByteArray data = b.mid(local + 30 + le(b, local + 26, 2) + le(b, local + 28, 2), packed);
        if (method == 0)
            return data;
        QByteArray out(qsizetype(size), '\0');
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return {};
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return r == Z_STREAM_END ? out : QByteArray();
    }
    return {};
}

// The texts of the workbook's first row, in column order.
QStringList headerRow(const QString &path)
{
    const QString strings = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    QStringList shared;
    static const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    for (auto it = text.globalMatch(strings); it.hasNext();)
        shared << it.next().captured(1);
    const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression row1(QStringLiteral("<row r=\"1\"[^>]*>(.*?)</row>"));
    static const QRegularExpression cell(QStringLiteral("<c r=\"[A-Z]+1\"[^>]*t=\"s\"[^>]*><v>(\\d+)</v></c>"));
    QStringList out;
    const QString cells = row1.match(sheet).captured(1);
    for (auto it = cell.globalMatch(cells); it.hasNext();)
        out << shared.value(it.next().captured(1).toInt());
    return out;
}

}  // namespace

class TestMemberExports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QString saveAs;

    Frm_user_add *open()
    {
        auto *w = WindowRegistry::window<Frm_user_add>(QStringLiteral("Frm_user_add"));
        Msg::history().clear();
        return w;
    }

private slots:
    void init()
    {
        resetRecords();
        ShopSettings.VipCodePrefix = QStringLiteral("V");
        StaffSession.account = StaffSessionRecord::Account::Table;
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        saveAs.clear();
        Shell::setScript([this](const QString &) { return saveAs; });
    }
    void cleanup()
    {
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        shop.reset();
    }

    void textFileOfTheFilteredList()
    {
        member(QStringLiteral("A1"), QStringLiteral("零租"), QStringLiteral("甲"));
        member(QStringLiteral("A2"), QStringLiteral("點數"), QString(""));
        member(QStringLiteral("A3"), QStringLiteral("點數"), QStringLiteral("丙"));
        const QString path = ShopFolder::file(QStringLiteral("TMPUSERDB.TXT"));
        Frm_user_add *w = open();
        w->Command3->click();
        QVERIFY(fileBytes(path).startsWith(QStringLiteral("類別 卡號 姓名 租況 生日 租權 \r\n").toUtf8()));
        QCOMPARE(Shell::opened(), QStringList{path});

        // A filter's rows only; an empty name leaves two blanks; replaced, not appended.
        w->Cmba->setCurrentText(QStringLiteral("顯示點數"));
        emit w->CButa->Click();
        w->Command3->click();
        QCOMPARE(fileBytes(path), QStringLiteral("類別 卡號 姓名 租況 生日 租權 \r\n"
                                                 "點數 A2  普通 721122 1 \r\n"
                                                 "點數 A3 丙 普通 721122 1 \r\n")
                                      .toUtf8());
        QVERIFY(Msg::history().isEmpty());
    }

    void workbookOfEveryMember()
    {
        member(QStringLiteral("A9"), QStringLiteral("零租"), QStringLiteral("乙"), QStringLiteral("0223456789"));
        member(QStringLiteral("A10"), QStringLiteral("零租"), QStringLiteral("甲"));
        const QString target = shop->folder() + QStringLiteral("/members");  // no suffix typed
        saveAs = target;
        Frm_user_add *w = open();
        w->Command6->click();
        const QString path = target + QStringLiteral(".xlsx");
        QVERIFY(QFile::exists(path));
        QCOMPARE(Shell::opened(), QStringList{path});
        QCOMPARE(headerRow(path), MemberExports::workbookColumns());
        QCOMPARE(MemberExports::workbookColumns().size(), 11);
        const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        // Three rows; columns fitted; the header bold.
        QVERIFY(sheet.contains(QStringLiteral("<row r=\"3\"")));
        QVERIFY(!sheet.contains(QStringLiteral("<row r=\"4\"")));
        QVERIFY(sheet.contains(QStringLiteral("<cols>")));
        QVERIFY(zipEntry(path, QStringLiteral("xl/styles.xml")).contains("<b/>"));
        // By class, then card as texts compare: A10 before A9; a phone keeps its leading zero.
        const QString strings = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        QVERIFY(strings.indexOf(QStringLiteral(">A10<")) < strings.indexOf(QStringLiteral(">A9<")));
        QVERIFY(strings.contains(QStringLiteral(">0223456789<")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    void workbookWithoutMembersHoldsTheHeaderOnly()
    {
        const QString path = shop->folder() + QStringLiteral("/empty.xlsx");
        saveAs = path;
        Frm_user_add *w = open();
        w->Command6->click();
        QCOMPARE(headerRow(path), MemberExports::workbookColumns());
        const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY(!sheet.contains(QStringLiteral("<row r=\"2\"")));
        QVERIFY(!sheet.contains(QStringLiteral("<cols>")));
    }

    void noFileChosenWritesNothing()
    {
        Frm_user_add *w = open();
        w->Command6->click();
        QVERIFY(Shell::opened().isEmpty());
        QVERIFY(Msg::history().isEmpty());
    }

    void aFolderThatCannotTakeTheFileIsSaidSo()
    {
        saveAs = shop->folder() + QStringLiteral("/no/such/folder/members.xlsx");
        Frm_user_add *w = open();
        w->Command6->click();
        QVERIFY(Shell::opened().isEmpty());
        QCOMPARE(Msg::history().size(), 1);
        QVERIFY(Msg::history().at(0).text.startsWith(QStringLiteral("無法匯出 ")));
    }
};

QTEST_MAIN(TestMemberExports)
#include "tstdb_memberexports.moc"
