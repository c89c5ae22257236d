// The member exports: TMPUSERDB.TXT as the grid shows the list (its bytes),
// replaced by every export and opened in the text editor; the .xlsx workbook
// of the whole member file saved where the operator chose and then opened.
#include "JobStop.h"
#include "TestShop.h"

#include "controls/GlossButton.h"
#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_add.h"
#include "members/MemberExports.h"

#include "io/XlsRecordset.h"
#include "io/ZipReader.h"

#include <QDialog>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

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

// One part of a workbook.
QByteArray zipEntry(const QString &zip, const QString &entry)
{
    ZipReader reader;
    QString error;
    return reader.open(zip, &error) ? reader.read(entry) : QByteArray();
}

// The texts of the sheet's cells of one row (0: every row), in sheet
// order: a cell's text shared or written in the cell.
QStringList cellTexts(const QString &path, int row = 0)
{
    const QString strings = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    QStringList shared;
    static const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    for (auto it = text.globalMatch(strings); it.hasNext();)
        shared << it.next().captured(1);
    const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression cell(QStringLiteral(
        "<c r=\"[A-Z]+(\\d+)\"[^>]*t=\"(s|inlineStr)\"[^>]*>(?:<v>(\\d+)</v>|<is><t[^>]*>([^<]*)</t></is>)</c>"));
    QStringList out;
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (row != 0 && m.captured(1).toInt() != row)
            continue;
        out << (m.captured(2) == QStringLiteral("s") ? shared.value(m.captured(3).toInt()) : m.captured(4));
    }
    return out;
}

// The texts of the workbook's first row, in column order.
QStringList headerRow(const QString &path)
{
    return cellTexts(path, 1);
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
        // Where it was saved is said.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().at(0).text, QStringLiteral("客戶資料已匯出至:\n") + QDir::toNativeSeparators(path));
        QCOMPARE(headerRow(path), MemberExports::workbookColumns());
        QCOMPARE(MemberExports::workbookColumns().size(), 11);
        const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        // Three rows; columns fitted; the header bold.
        QVERIFY(sheet.contains(QStringLiteral("<row r=\"3\"")));
        QVERIFY(!sheet.contains(QStringLiteral("<row r=\"4\"")));
        QVERIFY(sheet.contains(QStringLiteral("<cols>")));
        QVERIFY(zipEntry(path, QStringLiteral("xl/styles.xml")).contains("<b/>"));
        // By class, then card as texts compare: A10 before A9; a phone keeps its leading zero.
        const QStringList texts = cellTexts(path);
        QVERIFY(texts.contains(QStringLiteral("A10")) && texts.contains(QStringLiteral("A9")));
        QVERIFY(texts.indexOf(QStringLiteral("A10")) < texts.indexOf(QStringLiteral("A9")));
        QVERIFY(texts.contains(QStringLiteral("0223456789")));
        // Written a row at a time: each text in its cell, no table of every
        // text kept to the end.
        QVERIFY(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")).isEmpty());
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    // Odd texts come back out of the workbook as stored, whatever reads it
    // (a literal escape has its underscore escaped, which libxlsxwriter does
    // not do); a note past the 32,767 characters a cell holds is cut to them
    // and the export names its cell.
    void workbookTextsReadBackAsStored()
    {
        const QStringList odd{QStringLiteral("底線_x0041_字"), QStringLiteral("_x005F_"), QStringLiteral("_xD83D_"),
                              QStringLiteral("笑\U0001F600\U00020000"), QStringLiteral("不\u00A0斷 ")};
        for (qsizetype i = 0; i < odd.size(); ++i)
            member(QStringLiteral("M%1").arg(i), QStringLiteral("普通"), odd.at(i));
        exec(QStringLiteral("UPDATE 客戶資料 SET 備註 = ? WHERE 卡號 = 'M1'"), {QString(32768, QChar(0x9577))});
        const QString path = shop->folder() + QStringLiteral("/odd.xlsx");
        QString error, note;
        QVERIFY2(MemberExports::writeWorkbook(path, &error, nullptr, &note), qPrintable(error));
        QCOMPARE(note, QStringLiteral("下列 1 格的文字超過試算表一格可容納的 32767 字,只匯出了前 32767 字:K3"));
        const XlsRecordset rs = ExcelMod::OpenXlsRs(path, QStringLiteral("SELECT 卡號, 姓名, 備註 FROM [Sheet1$] ORDER BY 卡號"));
        QVERIFY2(rs.ok(), qPrintable(rs.error()));
        QCOMPARE(rs.RecordCount(), odd.size());
        for (qsizetype i = 0; i < odd.size(); ++i)
            QCOMPARE(rs.rows().at(i).value(1).toString(), odd.at(i));
        QCOMPARE(rs.rows().at(1).value(2).toString(), QString(32767, QChar(0x9577)));
    }

    // 停止 while the member file is read: no workbook (an earlier one at the
    // path stays as it was, nothing is left beside it), no message, nothing
    // opened; the window is live again, its next export writes, and it unloads.
    void stoppedWorkbookLeavesTheEarlierFile()
    {
        member(QStringLiteral("A1"), QStringLiteral("零租"), QStringLiteral("甲"));
        const QString path = shop->folder() + QStringLiteral("/members.xlsx");
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier export");
        }
        saveAs = path;
        Frm_user_add *w = open();
        w->show();
        {
            StopAtStatement stop(w, QStringLiteral("FROM 客戶資料 ORDER BY"));
            w->Command6->click();
            QVERIFY(stop.clicked());
        }
        QCOMPARE(fileBytes(path), QByteArray("the earlier export"));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        QVERIFY(Shell::opened().isEmpty());
        QVERIFY(Msg::history().isEmpty());
        QVERIFY(!w->findChild<QDialog *>(JobProgress::kObjectName));
        QVERIFY(!JobProgress::isRunning(w));

        w->Command6->click();
        QCOMPARE(headerRow(path), MemberExports::workbookColumns());
        QCOMPARE(Shell::opened(), QStringList{path});
        // The window has no close box: the program unloads it.
        QPointer<Frm_user_add> gone(w);
        WindowRegistry::unload(QStringLiteral("Frm_user_add"));
        QTRY_VERIFY(gone.isNull());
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
