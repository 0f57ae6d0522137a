#include "ui/settings/shred_on_close.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "disk/shred_reason_text.h"
#include "platform/dialogs.h"
#include "platform/private_temp_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString kThumbSuffix = QStringLiteral("_thmb");

// The log line of a file that stays, with the step that stopped it.
int failedStepLine(platform::ShredStatus status)
{
    switch (status) {
    case platform::ShredStatus::overwriteFailed:
        return 1996;
    case platform::ShredStatus::deleteFailed:
        return 2008;
    default:
        return 1960;
    }
}

class Stage {
public:
    Stage(const StringTable& texts, LogSink& log, const platform::ShredTargetOpener& open, ShredOnCloseResult& result)
        : texts_(texts), log_(log), open_(open), result_(result)
    {}

    // Shreds `path` when it lies directly inside `folder`, one of the program's own.
    void treat(const QString& path, const QString& folder)
    {
        platform::ShredResult shredded;
        if (platform::isDirectlyInside(path, folder))
            shredded = platform::shredFile(path, platform::kShredPasses, open_);
        else
            shredded = {platform::ShredStatus::openFailed,
                        {platform::ShredReason::outsideFolder, texts_.S(Text::OutsideTheTemporaryFolder)}};
        if (!shredded.ok()) {
            // The line says why, in the words of the step that refused ("the file has other names"): the
            // user decides from it what to do with the file left behind. The log keeps the step itself.
            report_ += QLatin1Char(' ') + path + QStringLiteral(" - ") + texts_.S(Text::Error) + QLatin1Char('!');
            if (const QString why = shredReasonText(texts_, shredded.why); !why.isEmpty())
                report_ += QLatin1Char(' ') + why;
            report_ += QLatin1Char('\n');
            result_.notShredded.append(path);
            logError(log_,
                     formatErrorMessage(ErrorTag::ioFailure, QStringLiteral("thumbsDbEngine1"),
                                        failedStepLine(shredded.status), QStringLiteral("Shred_File"))
                         + QStringLiteral(" (") + shredded.why.detail + QLatin1Char(')'),
                     LogCode::caught, path);
        }
        QCoreApplication::processEvents();
    }

    const QString& report() const { return report_; }

private:
    const StringTable& texts_;
    LogSink& log_;
    const platform::ShredTargetOpener& open_;
    ShredOnCloseResult& result_;
    QString report_;
};

// Every file found in `folder` whose name holds the suffix.
void treatFound(Stage& stage, const QString& folder)
{
    for (const QString& path : platform::collectFilesByPattern(folder, kThumbSuffix))
        stage.treat(path, folder);
}

} // namespace

ShredOnCloseResult shredTempFilesOnClose(const QStringList& tempFiles, platform::PrivateTempFolder& folder,
                                         platform::Dialogs& dialogs, const StringTable& texts, LogSink& log,
                                         const platform::ShredTargetOpener& open)
{
    ShredOnCloseResult result;
    if (tempFiles.isEmpty())
        return result;
    result.asked = true;
    // What was handed to other programs is not taken away behind the user's back: on No every file
    // stays, on Yes whatever could not be shredded stays to be seen.
    folder.keep();
    if (dialogs.message(platform::MessageKind::Question, QString(), texts.S(Text::ShredTemporaryFiles),
                        {platform::Button::Yes, platform::Button::No})
        != platform::Button::Yes)
        return result;
    result.agreed = true;
    QCoreApplication::processEvents(); // the window repaints once the question is gone

    const QString tempDir = folder.madePath();
    Stage stage(texts, log, open, result);
    for (const QString& path : tempFiles)
        stage.treat(path, tempDir);
    // The search never falls back on the current folder: it would take the user's own files there.
    if (!tempDir.isEmpty()) {
        treatFound(stage, tempDir);
        // What earlier runs kept after their own No.
        for (const QString& earlier : folder.earlierFolders()) {
            treatFound(stage, earlier);
            QDir().rmdir(earlier);
        }
        folder.removeIfEmpty();
    }

    if (!stage.report().isEmpty()) {
        dialogs.message(platform::MessageKind::Warning, QString(),
                        texts.S(Text::SomeFilesNotDeleted) + QStringLiteral("!\n") + texts.S(Text::DirectoryName)
                            + QStringLiteral(": \n") + tempDir + QLatin1Char('\n') + texts.S(Text::Files)
                            + QStringLiteral(": \n") + stage.report(),
                        {platform::Button::Ok});
    }
    return result;
}
