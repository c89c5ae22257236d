// A libFuzzer target over the .xls reader: any bytes are read as a workbook
// and must be read or refused, never crash, hang or read past their end.
// The reader's file is compiled into this target so that its byte-level
// entry is reached without a file on disk.
#include "../../src/io/XlsRecordset.cpp"

#include "../../tests/support/XlsFixture.h"

// The shop database is never near a fuzzed input.
namespace DatabaseFolder {
bool touchesDatabase(const QString &) { return false; }
QString refusal(const QString &path) { return path; }
}  // namespace DatabaseFolder

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Bytes that are no compound file are read as the workbook stream of
    // one (zeros after it keep it in the large sectors), so that the records
    // are reached without a valid container first.
    if (!bytes.startsWith(QByteArray::fromHex("d0cf11e0")) && bytes.size() <= 126 * 512)
        bytes = XlsFixture::compound(bytes.leftJustified(4096, '\0'));
    QList<ExcelMod::Sheet> sheets;
    QString error;
    const bool ok = ExcelMod::readXlsData(bytes, {}, &sheets, &error);
    if (!ok && error.isEmpty())
        __builtin_trap();  // a refusal always says why
    return 0;
}
