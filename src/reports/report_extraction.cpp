/*
 * Writes a stored thumbnail out as a file of its own. The bytes come from stored_thumbnail, which
 * logs its own refusals; the extension comes from the bytes' signature, and the name from a
 * checked or recomputed MD5. The first free numbered name is taken and the file is created there.
 * Each later refusal is logged through logFailure with a tag, a location code and this function's
 * name.
 */
#include "reports/report_extraction.h"

#include "base/bytes.h"
#include "base/errors.h"
#include "base/log_sink.h"
#include "extract/output_names.h"
#include "extract/unique_file_name.h"
#include "platform/file_io.h"
#include "platform/md5.h"
#include "report_store/store_schema.h"
#include "reports/stored_thumbnail.h"
#include "thumbcache/image_type.h"

#include <QRegularExpression>

namespace report_extraction {

namespace {

const QString kSourceName = QStringLiteral("Reporter");
const QString kFunctionName = QStringLiteral("ExtractFileFromReport");

void logFailure(LogSink& log, int logCode, const QString& tag, int line, const QString& detail)
{
    // The message is the formatted location, then ": ", then the detail. It is written under the
    // caller's log code, with an empty second argument.
    log.writeLog(logCode, QString(),
                 formatErrorMessage(tag, kSourceName, line, kFunctionName) + QStringLiteral(": ") + detail);
}

} // namespace

QString nameHash(const QString& storedHash, QByteArrayView bytes)
{
    // Anchored at both ends: "$" alone would also let a final line break through.
    static const QRegularExpression hexDigits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{0,32}")));
    // Examples: "" and "0aF3" are kept as they are. "..\\x" or a 33-digit text fails the match, so
    // the name uses the MD5 of the bytes instead.
    if (hexDigits.match(storedHash).hasMatch())
        return storedHash;
    return platform::md5Hex(bytes);
}

QString writeStoredThumbnail(const report_store::ContentRow& row, report_store::ThumbsContainer* container,
                             const QString& folder, LogSink& log, int logCode)
{
    // The read logs its own refusals.
    const std::optional<QByteArray> bytes = stored_thumbnail::ExtractReporttoStream(row, container, log, logCode);
    if (!bytes)
        return {};
    // Only the bytes present are looked at: data shorter than a signature is judged by what it has.
    const QString extension = imageExtFromSignature(asBytes(bytes->constData(), bytes->size()));
    // A ".bmp" answer is accepted only when the bytes really begin with "BM". Any other ".bmp"
    // counts as data of no known picture kind.
    if (extension == QLatin1String(".bmp") && !bytes->startsWith("BM")) {
        logFailure(log, logCode, ErrorTag::badData, 1525, QStringLiteral("data of no known picture kind"));
        return {};
    }
    const QString hash = nameHash(row.hashMD5, *bytes);
    const QString wanted = extract::outputPathIn(folder, QLatin1Char('_') + hash + QStringLiteral("_thmb") + extension);
    // An empty result means every numbered name is taken; no file has been written at that point.
    const std::optional<QString> path = extract::freeFileName(wanted);
    if (!path) {
        logFailure(log, logCode, ErrorTag::ioFailure, 1540,
                   QStringLiteral("every numbered name of %1 is taken").arg(wanted));
        return {};
    }
    QString error;
    // The error text that writeNewFile fills in becomes the logged detail.
    if (!platform::writeNewFile(*path, *bytes, &error)) {
        logFailure(log, logCode, ErrorTag::ioFailure, 1546, error);
        return {};
    }
    return *path;
}

} // namespace report_extraction
