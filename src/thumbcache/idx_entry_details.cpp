#include "thumbcache/idx_entry_details.h"

#include "base/bytes.h"
#include "base/generation.h"
#include "base/log_sink.h"
#include "base/panel_rows.h"
#include "base/records.h"
#include "base/string_table.h"
#include "platform/file_io.h"
#include "thumbcache/index_entry.h"

#include <QByteArray>
#include <QFileInfo>

#include <array>

namespace {

constexpr IdxEntryField kVistaFields[] = {{16, 4}, {20, 6}, {24, 8}, {28, 9}, {32, 11}, {36, 15}};
constexpr IdxEntryField kWin7Fields[] = {{8, 4}, {12, 6}, {16, 8}, {20, 9}, {24, 11}, {28, 15}};
constexpr IdxEntryField kWin8Fields[] = {{16, 5},  {20, 6},  {24, 7},  {28, 8},  {32, 9},
                                         {36, 11}, {40, 15}, {44, 16}, {48, 17}, {52, 20}};
// 16, 32, 48, 96, 256, 1024, 1600, SR, WIDE, EXIF, WIDE ALT, then the value behind the sizes.
constexpr IdxEntryField kWin81Fields[] = {{16, 5},  {20, 6},  {24, 7},  {28, 8},  {32, 9},  {36, 11},
                                          {40, 12}, {44, 15}, {48, 16}, {52, 17}, {56, 18}, {60, 20}};
constexpr IdxEntryField kWin10Fields[] = {{16, 5},  {20, 6},  {24, 7},  {28, 8},  {32, 9},  {36, 10}, {40, 12},
                                          {44, 13}, {48, 14}, {52, 15}, {56, 16}, {60, 17}, {64, 18}, {68, 19}};

constexpr int kErrorRow = 0;
constexpr int kCaptionRow = 1;
constexpr int kHashRow = 2;
constexpr int kDateRow = 3;

void writeFieldTexts(const IdxEntryDetails& details, TaList& record, const QByteArray* entry)
{
    const LittleEndianReader reader(asBytes(entry ? entry->constData() : nullptr, entry ? entry->size() : 0));
    auto& texts = record.headerTexts;
    const auto run = [&](qint64 offset) { return entry ? byteRun(*reader.bytes(offset, 8)) : QString(); };
    texts[kHashRow] = run(0);
    if (details.hasDateRow)
        texts[kDateRow] = entry ? record.dateText() + QStringLiteral(" (") + run(8) + QLatin1Char(')') : QString();
    for (const IdxEntryField& field : details.valueRows)
        texts.at(static_cast<size_t>(field.text)) = entry ? valueRow(reader.u32At(field.offset)) : QString();
}

} // namespace

QByteArray readIdxEntry(const IdxEntryDetails& details, qint64 entryLength, const QString& indexPath,
                        qint64 entryPosition)
{
    QString why;
    const auto file = platform::ReadOnlyFile::open(indexPath, &why);
    if (!file)
        raiseDisplayError(ErrorTag::ioFailure, details.openLine, details.functionName, why);
    if (!platform::fits(entryPosition, 0, file->size()))
        raiseDisplayError(
            ErrorTag::ioFailure, details.seekLine, details.functionName,
            QStringLiteral("entry position %1 outside a file of %2 bytes").arg(entryPosition).arg(file->size()));
    QByteArray entry(entryLength, Qt::Uninitialized);
    const qint64 got = file->readAt(entryPosition, std::as_writable_bytes(std::span(entry.data(), entry.size())));
    if (got != entryLength)
        raiseDisplayError(ErrorTag::ioFailure, details.readLine, details.functionName,
                          QStringLiteral("read %1 of %2 bytes at %3")
                              .arg(std::max<qint64>(got, 0))
                              .arg(entryLength)
                              .arg(entryPosition));
    return entry;
}

const IdxEntryDetails& idxEntryDetails(IndexVersion version)
{
    static const IdxEntryDetails vista{
        QStringLiteral("FillIdxEntryHeader"), true, kVistaFields, 4588, 4591, 4596, 4613};
    static const IdxEntryDetails win7{
        QStringLiteral("FillIdxEntryHeader7"), false, kWin7Fields, 4694, 4697, 4702, 4719};
    static const IdxEntryDetails win8{QStringLiteral("FillIdxEntryHeader8"), true, kWin8Fields, 4794, 4797, 4802, 4819};
    static const IdxEntryDetails win81{
        QStringLiteral("FillIdxEntryHeader8"), true, kWin81Fields, 4794, 4797, 4802, 4819};
    static const IdxEntryDetails win10{
        QStringLiteral("FillIdxEntryHeader10"), true, kWin10Fields, 4925, 4928, 4933, 4950};
    switch (version) {
    case IndexVersion::Vista:
        return vista;
    case IndexVersion::Win7:
        return win7;
    case IndexVersion::Win8:
        return win8;
    case IndexVersion::Win81:
        return win81;
    case IndexVersion::Win10:
        return win10;
    }
    return win10;
}

void fillIdxEntryHeader(IndexVersion version, const DisplaySite& site, TaList& record, const QString& indexPath,
                        IdxEntryReader read)
{
    const IdxEntryDetails& details = idxEntryDetails(version);
    const QFileInfo info(indexPath);
    if (!info.exists() || !info.isFile())
        return;

    const auto failed = [&](int stringNumber, const QChar& end, const QString& message) {
        record.headerTexts[kErrorRow] = indexPath + QStringLiteral(". ") + site.strings.S(stringNumber) + end;
        logError(site.log, message, LogCode::caught, site.openedFile);
    };
    std::optional<QByteArray> entry;
    try {
        entry = read(details, indexEntryLayout(version).entryLength, indexPath, record.entryPosition);
    } catch (const std::exception& error) {
        failed(31, QLatin1Char('!'), describeException(error));
    } catch (...) {
        failed(
            35, QLatin1Char('.'),
            formatErrorMessage(ErrorTag::caughtUnknown, kDisplaySourceName, details.fatalLine, details.functionName));
    }

    record.headerTexts[kCaptionRow] =
        site.strings.S(Text::EntryHeader) + QStringLiteral(" (") + fileNamePart(indexPath) + QLatin1Char(')');
    writeFieldTexts(details, record, entry ? &*entry : nullptr);
}

void FillIdxEntryHeader(const DisplaySite& site, TaList& record, const QString& indexPath)
{
    fillIdxEntryHeader(IndexVersion::Vista, site, record, indexPath);
}

void FillIdxEntryHeader7(const DisplaySite& site, TaList& record, const QString& indexPath)
{
    fillIdxEntryHeader(IndexVersion::Win7, site, record, indexPath);
}

void FillIdxEntryHeader8(const DisplaySite& site, TaList& record, const QString& indexPath)
{
    fillIdxEntryHeader(indexLayoutOfEntryKind(record.entryKind) == IndexVersion::Win81 ? IndexVersion::Win81
                                                                                       : IndexVersion::Win8,
                       site, record, indexPath);
}

void FillIdxEntryHeader10(const DisplaySite& site, TaList& record, const QString& indexPath)
{
    fillIdxEntryHeader(IndexVersion::Win10, site, record, indexPath);
}
