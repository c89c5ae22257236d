#pragma once
// The health-insurance IC card read through the first PC/SC card reader
// (pcsc-lite): one SELECT of the card's application and one read of its
// 57-byte profile. The parsing of the card's answers stands apart from the
// reader, so it can be checked with recorded answers.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The fields read from the card (elements 1 to 5).
struct HealthCard {
    QString cardNo;    // 1: card number
    QString name;      // 2: name (Big5 on the card)
    QString idNumber;  // 3: national ID number
    QString birthRoc;  // 4: birth date as ROC digits, yymmdd or yyymmdd
    QString sex;       // 5: "M" or "F"

    QString element(int i) const;
    bool isEmpty() const { return cardNo.isEmpty() && name.isEmpty() && idNumber.isEmpty(); }
};

namespace ModWinscard {

extern const QByteArray kSelectApdu;
extern const QByteArray kReadProfileApdu;

// A card reader as the read needs it.
class CardReader {
public:
    virtual ~CardReader() = default;
    virtual bool connect(QString *error) = 0;
    virtual bool transmit(const QByteArray &apdu, QByteArray *reply, QString *error) = 0;
    virtual void disconnect() = 0;
};
// The first reader of the PC/SC service.
std::unique_ptr<CardReader> pcscReader();
// Whether the PC/SC service answers at all (the reader software is installed
// and running).
bool readerServiceAvailable();

// Reads the fields from the two answers; false unless both end in 90 00 and the
// profile is whole.
bool parseHealthCard(const QByteArray &selectReply, const QByteArray &profileReply, HealthCard *card);

// The card's fields, handed to the caller; nullopt after the message
// "資料卡讀取錯誤，請重新插卡並確認燈號是否正常！！". No read is kept.
std::optional<HealthCard> ReadHealthCard();
std::optional<HealthCard> ReadHealthCard(CardReader &reader);

// Whether a card can be read at all: a reader is set (tests) or the PC/SC
// service answers.
bool readerInstalled();

// Test seam: the reader ReadHealthCard() uses (empty: the PC/SC reader).
void setReaderFactory(std::function<std::unique_ptr<CardReader>()> factory);

}  // namespace ModWinscard
