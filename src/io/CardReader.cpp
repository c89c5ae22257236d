/*
 * Reads a health-insurance card in one pass: connect, select the application, read the profile,
 * disconnect, with parseHealthCard turning the two raw answers into fields. The reader comes from
 * the factory when one is set, otherwise from PC/SC. Failures of the pass all end in failed(),
 * which shows one fixed message; the reader's own error text goes no further.
 */
#include "io/CardReader.h"

#include "core/Msg.h"
#include "io/TextFiles.h"

#include <winscard.h>

QString HealthCard::element(int i) const
{
    switch (i) {
    case 1: return cardNo;
    case 2: return name;
    case 3: return idNumber;
    case 4: return birthRoc;
    case 5: return sex;
    default: return {};
    }
}

namespace ModWinscard {

// SELECT by the application identifier of the health-insurance card, then
// READ of the card profile (57 bytes).
const QByteArray kSelectApdu = QByteArray::fromHex("00A4040010D1580000010000000000000000001100");
const QByteArray kReadProfileApdu = QByteArray::fromHex("00CA1100020000");

namespace {
// The status is the last two bytes of an answer, after any data. The size test comes first so that
// an answer too short to hold it counts as failed.
bool statusOk(const QByteArray &reply)
{
    return reply.size() >= 2 && quint8(reply.at(reply.size() - 2)) == 0x90 && quint8(reply.at(reply.size() - 1)) == 0x00;
}

// Bytes first..last (1-based, inclusive) of the profile as plain text.
QString ascii(const QByteArray &profile, int first, int last)
{
    // Bytes 33 to 42 become mid(32, 10). The field ends at its first NUL, and blanks are trimmed
    // after that cut.
    QByteArray bytes = profile.mid(first - 1, last - first + 1);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes).trimmed();
}

// Owns the PC/SC context and the card handle. The two flags record which of them were obtained, so
// disconnect() fits any stage connect() reached.
class PcscReader : public CardReader {
public:
    // Releases the context that a half-finished connect() leaves, as ReadHealthCard returns
    // without disconnecting in that case.
    ~PcscReader() override { disconnect(); }

    bool connect(QString *error) override
    {
        LONG rc = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &m_context);
        if (rc != SCARD_S_SUCCESS)
            return fail(rc, error);
        m_hasContext = true;
        DWORD size = 0;
        // Without a buffer the call only reports the length of the name list; the second call
        // fills it.
        rc = SCardListReaders(m_context, nullptr, nullptr, &size);
        if (rc != SCARD_S_SUCCESS || size == 0)
            return fail(rc, error);
        QByteArray names(int(size), '\0');
        rc = SCardListReaders(m_context, nullptr, names.data(), &size);
        if (rc != SCARD_S_SUCCESS)
            return fail(rc, error);
        const QByteArray first(names.constData());  // the list is NUL-separated
        // Either protocol is accepted. The one agreed on lands in m_protocol, and transmit() picks
        // its header by it.
        rc = SCardConnect(m_context, first.constData(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                          &m_card, &m_protocol);
        if (rc != SCARD_S_SUCCESS)
            return fail(rc, error);
        m_hasCard = true;
        return true;
    }

    bool transmit(const QByteArray &apdu, QByteArray *reply, QString *error) override
    {
        if (!m_hasCard)
            return fail(SCARD_E_INVALID_HANDLE, error);
        QByteArray command = apdu;
        reply->clear();
        // The rounds are limited so that a card answering 61 xx each time ends in an error instead
        // of a endless loop.
        for (int round = 0; round < 8; ++round) {
            unsigned char buffer[264];
            DWORD length = sizeof buffer;
            const SCARD_IO_REQUEST *pci = m_protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
            const LONG rc = SCardTransmit(m_card, pci, reinterpret_cast<const unsigned char *>(command.constData()),
                                          DWORD(command.size()), nullptr, buffer, &length);
            if (rc != SCARD_S_SUCCESS)
                return fail(rc, error);
            const QByteArray answer(reinterpret_cast<const char *>(buffer), int(length));
            // T=0 cards say "61 xx": xx more bytes wait for GET RESPONSE.
            if (answer.size() == 2 && quint8(answer.at(0)) == 0x61) {
                // The count becomes the length byte of the next command: 61 39 leads to 00 C0 00
                // 00 39, which fetches 57 bytes.
                command = QByteArray::fromHex("00C00000") + answer.right(1);
                continue;
            }
            *reply += answer;
            // True means only that the exchange worked. The status bytes stay at the end of the
            // reply for parseHealthCard to judge.
            return true;
        }
        return fail(SCARD_F_COMM_ERROR, error);
    }

    void disconnect() override
    {
        // The card goes before the context it was opened in. Clearing the flags makes a second
        // call, such as the destructor's, do nothing.
        if (m_hasCard)
            SCardDisconnect(m_card, SCARD_LEAVE_CARD);
        if (m_hasContext)
            SCardReleaseContext(m_context);
        m_hasCard = m_hasContext = false;
    }

private:
    static bool fail(LONG rc, QString *error)
    {
        if (error)
            *error = QString::fromLocal8Bit(pcsc_stringify_error(rc));
        return false;
    }

    SCARDCONTEXT m_context = 0;
    SCARDHANDLE m_card = 0;
    DWORD m_protocol = 0;
    bool m_hasContext = false;
    bool m_hasCard = false;
};

// Returned by reference so that setReaderFactory can replace the stored function; it is empty
// until then.
std::function<std::unique_ptr<CardReader>()> &factory()
{
    static std::function<std::unique_ptr<CardReader>()> f;
    return f;
}

std::optional<HealthCard> failed()
{
    Msg::show(QStringLiteral("資料卡讀取錯誤，請重新插卡並確認燈號是否正常！！"));
    return std::nullopt;
}
}  // namespace

std::unique_ptr<CardReader> pcscReader() { return std::make_unique<PcscReader>(); }

bool readerServiceAvailable()
{
    // Only opens a context and gives it back; no reader or card is looked for.
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return false;
    SCardReleaseContext(context);
    return true;
}

bool parseHealthCard(const QByteArray &selectReply, const QByteArray &profileReply, HealthCard *card)
{
    // The profile answer needs 59 bytes: 57 of data and the two of its status. On false, *card is
    // left untouched.
    if (!statusOk(selectReply) || !statusOk(profileReply) || profileReply.size() < 57 + 2)
        return false;
    const QByteArray profile = profileReply.left(57);
    HealthCard c;
    c.cardNo = ascii(profile, 1, 12);
    // The name field runs from byte 13 to 32, padded after the name.
    QByteArray name = profile.mid(12, 20);
    const qsizetype nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    // The name is cut at the NUL while still bytes, so the padding is never decoded as Big5.
    c.name = TextFiles::fromBig5(name).trimmed();
    c.idNumber = ascii(profile, 33, 42);
    c.birthRoc = ascii(profile, 43, 49);
    // 0750312 becomes 750312, while 1010312 stays whole.
    if (c.birthRoc.startsWith(QLatin1Char('0')))
        c.birthRoc.remove(0, 1);  // before ROC year 100 the year has two digits
    c.sex = ascii(profile, 50, 50);
    *card = c;
    return true;
}

std::optional<HealthCard> ReadHealthCard(CardReader &reader)
{
    QString error;
    if (!reader.connect(&error))
        return failed();
    QByteArray selected;
    QByteArray profile;
    HealthCard card;
    // Each step runs only if the one before it succeeded; the disconnect below runs either way.
    const bool read = reader.transmit(kSelectApdu, &selected, &error) &&
                      reader.transmit(kReadProfileApdu, &profile, &error) &&
                      parseHealthCard(selected, profile, &card);
    reader.disconnect();
    if (!read)
        return failed();
    return card;
}

std::optional<HealthCard> ReadHealthCard()
{
    // A factory that is set but returns no reader counts as a failed read; PC/SC is not tried
    // instead.
    std::unique_ptr<CardReader> reader = factory() ? factory()() : pcscReader();
    if (!reader)
        return failed();
    return ReadHealthCard(*reader);
}

bool readerInstalled() { return factory() ? true : readerServiceAvailable(); }

void setReaderFactory(std::function<std::unique_ptr<CardReader>()> f) { factory() = std::move(f); }

}  // namespace ModWinscard
