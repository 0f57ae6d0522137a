/*
 * Turns the result of extracting one item into what the user is told. extractWithOutcome runs the
 * extraction and, when no path comes back, judges why from the cache's extraction status and from
 * log entries written during the call. extractionErrorLine and listItemErrorLine turn that
 * judgement into an error-list line, the latter naming the item through listItemName. The rest are
 * dialog endings: the error-details question, the fatal error box, and a single extraction's
 * completion message.
 */
#include "export/extraction_outcome.h"

#include "base/errors.h"
#include "base/generation.h"
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "extract/extraction_status.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/shell_open.h"

#include <QStringList>

namespace {
constexpr int kNoImageText = Text::NoImage;
constexpr int kFatalErrorText = Text::FatalError;
constexpr int kProgramNameText = Text::Pellucid;
constexpr int kSeeErrorDetailsText = Text::DoYouWantToSeeError;
}

ExtractionOutcome extractWithOutcome(const std::function<QString()>& extract, TthumbCache* cache,
                                     const MemoryLogSink& log)
{
    // The count taken before the call marks where this item's own log entries begin.
    const quint64 before = log.writtenCount();
    ExtractionOutcome outcome;
    outcome.path = extract ? extract() : QString();
    // A written file settles the outcome: neither the status nor the log is read.
    if (!outcome.path.isEmpty())
        return outcome;
    if (cache) {
        // Any non-empty status text marks the item as having no image; with a null cache only a
        // log entry can set that.
        outcome.noImage = !ExtractionStatus::field(cache->extractionStatus(), ExtractionStatus::statusText).isEmpty();
    }
    const auto& entries = log.entries();
    // Clamped to the entries still held, so the iterator never starts before begin: 7 written
    // meanwhile with 5 held walks those 5.
    const quint64 fresh = std::min<quint64>(log.writtenCount() - before, entries.size());
    // Walked oldest first, so the last plain message becomes the reason, and noImage, once set,
    // stays set.
    for (auto it = entries.end() - static_cast<std::ptrdiff_t>(fresh); it != entries.end(); ++it) {
        // An entry the reader found empty is a missing picture, not a failed write.
        if (it->message.contains(ErrorTag::emptyEntry))
            outcome.noImage = true;
        else if (!it->message.isEmpty())
            outcome.reason = it->message;
    }
    return outcome;
}

QString extractionErrorLine(const QString& description, const ExtractionOutcome& outcome, const StringTable& strings)
{
    if (!outcome.path.isEmpty())
        return {};
    QString line = description + QStringLiteral(" - ");
    // No image outranks a reason: description "x" with reason "R" gives "x - Fatal Error: R.", but
    // "x - No Image." if noImage is also set.
    if (outcome.noImage)
        line += strings.S(kNoImageText);
    else if (outcome.reason.isEmpty())
        line += strings.S(kFatalErrorText);
    else
        line += strings.S(kFatalErrorText) + QStringLiteral(": ") + outcome.reason;
    return line + QLatin1Char('.');
}

namespace {

// The entry's key as Windows writes it into the cache files: its hash as 16 lower-case hexadecimal digits.
QString entryKey(const TaList& record)
{
    // Base 16, width 16, zero padded: hash 0xab gives "00000000000000ab".
    return QStringLiteral("%1").arg(record.hash, 16, 16, QLatin1Char('0'));
}

} // namespace

QString listItemName(const TaList& record, const QString& description, const StringTable& strings)
{
    if (!record.nameText({}).isEmpty())
        return description;
    // A carved entry is keyed by its data offset; any other entry by its hash, or by nothing when
    // the hash is 0.
    QString subject = strings.S(Text::Thumbnail) + QStringLiteral(" # ") + record.caption();
    if (record.entryKind == carvedEntryKind())
        subject += QStringLiteral(" (") + strings.S(Text::AtOffset) + QLatin1Char(' ')
            + QString::number(record.dataPosition) + QLatin1Char(')');
    else if (record.hash != 0)
        subject += QStringLiteral(" (") + entryKey(record) + QLatin1Char(')');
    // An index entry without sizes has "No Image" for a name: the line says that once, at its end.
    QString rest = description;
    // Strips a leading "No Image" so the line says it only once; a description of just "No Image"
    // leaves the subject alone.
    if (const QString noImage = strings.S(kNoImageText); rest.startsWith(noImage))
        rest.remove(0, noImage.size());
    return rest.trimmed().isEmpty() ? subject : subject + rest;
}

QString listItemErrorLine(const TaList& record, const QString& description, const ExtractionOutcome& outcome,
                          const StringTable& strings)
{
    if (!outcome.path.isEmpty())
        return {};
    // A copy, so the caller's outcome is left unchanged.
    ExtractionOutcome judged = outcome;
    // An index entry that points into no cache file was listed as having no picture: nothing failed.
    if (record.pointsIntoNoCacheFile() && judged.reason.isEmpty())
        judged.noImage = true;
    QString subject = listItemName(record, description, strings);
    if (judged.noImage)
        subject += QStringLiteral(", ")
            + strings.S(record.isIndexEntry() ? Text::NoDataInAnyCacheFile : Text::NoDataInTheEntry);
    return extractionErrorLine(subject, judged, strings);
}

bool wantsErrorDetails(platform::Dialogs& dialogs, const StringTable& strings, const QStringList& errorLines)
{
    // Short-circuits: with no lines, no question is asked.
    return !errorLines.isEmpty()
        && dialogs.message(platform::MessageKind::Question, strings.S(kProgramNameText),
                           strings.S(kSeeErrorDetailsText), {platform::Button::Yes, platform::Button::No})
        == platform::Button::Yes;
}

void tellFatalError(platform::Dialogs& dialogs, const StringTable& strings)
{
    dialogs.message(platform::MessageKind::Error, strings.S(Text::FatalError),
                    strings.S(Text::FatalError) + QLatin1Char('!'), {platform::Button::Ok});
}

void tellSingleExtraction(platform::Dialogs& dialogs, platform::Shell& shell, const StringTable& strings,
                          const QString& path, const QString& folder)
{
    // An empty path ends here, with no completion message or folder offer.
    if (path.isEmpty()) {
        tellFatalError(dialogs, strings);
        return;
    }
    dialogs.message(platform::MessageKind::Information, strings.S(Text::Pellucid),
                    strings.S(Text::OperationComplete) + QStringLiteral("!\n") + strings.S(Text::File)
                        + QStringLiteral(":\n") + path,
                    {platform::Button::Ok});
    // Asked only after the completion box is closed; Yes opens the folder, and the text passed in
    // is shown if no program starts.
    if (dialogs.message(platform::MessageKind::Question, strings.S(Text::Pellucid),
                        strings.S(Text::DoYouWantToOpenDestination), {platform::Button::Yes, platform::Button::No})
        == platform::Button::Yes)
        platform::shellExplore(shell, dialogs, strings.S(Text::NoProgramCouldBeStartedToOpen), folder);
}
