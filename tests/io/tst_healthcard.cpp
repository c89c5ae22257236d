// The health-insurance IC card: the card's answers parsed from recorded bytes,
// and a failed read that reports failure and leaves no old card behind.
#include "core/Msg.h"
#include "io/CardReader.h"
#include "io/TextFiles.h"

#include <QtTest>
#include <deque>

namespace {
// Plays recorded byte replies to the card code in ModWinscard and checks the parsed fields, the
// commands sent and the message shown. profile() builds one card record, and a good reply is that
// record followed by the status 9000. The parsing test hands both replies straight to
// parseHealthCard, while the read tests go through ReadHealthCard, with a FakeReader passed in or
// delivered by the reader factory. Message history and factory outlive a single test, so init()
// and cleanup() reset them around each one.
const QByteArray kOk = QByteArray::fromHex("9000");

// The 57-byte profile: card number 12, name 20, ID 10, birth 7, sex 1, issue 7.
QByteArray profile(const QByteArray &card, const QByteArray &name, const QByteArray &id, const QByteArray &birth,
                   char sex)
{
    // leftJustified pads but does not cut, so a field that is too long shows up in the size
    // assert. The name is filled with NULs, the card number and ID with blanks: the six Big5 bytes
    // of 王小明 get 14 NULs. birth is not padded and must come as exactly seven digits.
    QByteArray p = card.leftJustified(12, ' ') + name.leftJustified(20, '\0') + id.leftJustified(10, ' ') +
                   birth + sex + QByteArray("1050101");
    Q_ASSERT(p.size() == 57);
    return p;
}

// A reader run from a script: each transmit() hands out the next queued reply, and an empty queue
// acts as a card pulled out.
class FakeReader : public ModWinscard::CardReader {
public:
    bool connects = true;
    std::deque<QByteArray> replies;
    QList<QByteArray> sent;
    bool disconnected = false;

    bool connect(QString *error) override
    {
        if (!connects)
            *error = QStringLiteral("no card");
        return connects;
    }
    bool transmit(const QByteArray &apdu, QByteArray *reply, QString *error) override
    {
        // Recorded before the queue is checked, so a command that gets no reply is still listed in
        // sent.
        sent << apdu;
        if (replies.empty()) {
            *error = QStringLiteral("card removed");
            return false;
        }
        *reply = replies.front();
        replies.pop_front();
        return true;
    }
    void disconnect() override { disconnected = true; }
};
}  // namespace

class TestHealthCard : public QObject {
    Q_OBJECT
    const QByteArray wangXiaoMing = QByteArray::fromHex("a4fda470a9fa");  // 王小明 in Big5

private slots:
    // Qt Test runs this before each data row too, so a check for exactly one message counts that
    // row's messages only.
    void init()
    {
        Msg::setScript(nullptr);
        Msg::history().clear();
    }
    void cleanup()
    {
        Msg::clearScript();
        // The failure test installs a factory that refers to a local variable, so it must be gone
        // before the next test reads a card.
        ModWinscard::setReaderFactory({});
    }

    // Compared with written-out bytes because goodReadFillsTheCardData() uses the constants
    // themselves and would not notice a change in them.
    void commandsOfTheCard()
    {
        QCOMPARE(ModWinscard::kSelectApdu.toHex(), QByteArray("00a4040010d1580000010000000000000000001100"));
        QCOMPARE(ModWinscard::kReadProfileApdu.toHex(), QByteArray("00ca1100020000"));
    }

    void profileFields_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("sex");
        // The birth date loses its leading zero: 0721122 is read as 721122, while 1001122 in the
        // next row stays whole.
        QTest::newRow("three-character name, ROC year 72")
            << profile("000012345678", wangXiaoMing, "A123456789", "0721122", 'M') << "王小明" << "721122" << "M";
        QTest::newRow("ROC year 100 keeps seven digits")
            << profile("000012345678", wangXiaoMing, "A123456789", "1001122", 'F') << "王小明" << "1001122" << "F";
        // Eight Big5 bytes and four blanks, then eight NULs from profile(); neither kind of
        // padding may remain in the name.
        QTest::newRow("name of four characters, blank padded")
            << profile("000012345678", TextFiles::toBig5(QStringLiteral("歐陽小明")) + "    ", "A123456789",
                       "0650101", 'F')
            << "歐陽小明" << "650101" << "F";
    }
    void profileFields()
    {
        QFETCH(QByteArray, profile);
        HealthCard card;
        // Both replies go in with their status bytes still attached, the answer to the select
        // command first.
        QVERIFY(ModWinscard::parseHealthCard(kOk, profile + kOk, &card));
        QCOMPARE(card.element(1), QStringLiteral("000012345678"));
        QTEST(card.element(2), "name");
        QCOMPARE(card.element(3), QStringLiteral("A123456789"));
        QTEST(card.element(4), "birth");
        QTEST(card.element(5), "sex");
    }

    void goodReadFillsTheCardData()
    {
        FakeReader reader;
        reader.replies = {kOk, profile("000012345678", wangXiaoMing, "A123456789", "0721122", 'M') + kOk};
        const std::optional<HealthCard> card = ModWinscard::ReadHealthCard(reader);
        QVERIFY(card);
        QCOMPARE(reader.sent, (QList<QByteArray>{ModWinscard::kSelectApdu, ModWinscard::kReadProfileApdu}));
        QVERIFY(reader.disconnected);
        QCOMPARE(card->name, QStringLiteral("王小明"));
        QCOMPARE(card->idNumber, QStringLiteral("A123456789"));
        QVERIFY(Msg::history().isEmpty());
    }

    void failedReadReportsFailureAndClearsTheLastCard_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QByteArray>("selectReply");
        QTest::addColumn<QByteArray>("profileReply");
        // A complete record of another person, so code that ignored a bad select status would read
        // it and fail the test.
        const QByteArray good = profile("000099999999", "", "B223456780", "0800101", 'F') + kOk;
        QTest::newRow("no card in the reader") << false << kOk << good;
        QTest::newRow("application not found") << true << QByteArray::fromHex("6a82") << good;
        QTest::newRow("profile refused") << true << kOk << QByteArray::fromHex("6985");
        // The status is good but only 30 of the 57 bytes are there, so the length has to be
        // checked as well.
        QTest::newRow("profile cut short") << true << kOk << good.left(30) + kOk;
        // An empty reply is not queued below, so the second transmit() fails.
        QTest::newRow("card taken out before the read") << true << kOk << QByteArray();
    }
    void failedReadReportsFailureAndClearsTheLastCard()
    {
        // A good read comes first, so that there is an earlier card which the failed read could
        // wrongly return.
        FakeReader first;
        first.replies = {kOk, profile("000012345678", wangXiaoMing, "A123456789", "0721122", 'M') + kOk};
        QVERIFY(ModWinscard::ReadHealthCard(first));

        QFETCH(bool, connects);
        QFETCH(QByteArray, selectReply);
        QFETCH(QByteArray, profileReply);
        auto reader = std::make_unique<FakeReader>();
        reader->connects = connects;
        reader->replies = {selectReply};
        if (!profileReply.isEmpty())
            reader->replies.push_back(profileReply);
        // The reader is moved out on the first call, so this factory can supply one read only.
        ModWinscard::setReaderFactory([&reader] { return std::move(reader); });
        // Nothing of the earlier card comes back.
        QVERIFY(!ModWinscard::ReadHealthCard());
        // Whatever the cause, the clerk gets one message with the same text.
        QCOMPARE(Msg::history().size(), 1);
        QCOMPARE(Msg::history().first().text, QStringLiteral("資料卡讀取錯誤，請重新插卡並確認燈號是否正常！！"));
    }
};

QTEST_MAIN(TestHealthCard)
#include "tst_healthcard.moc"
