/*
 * Wraps a NewFile made with Existing::replace, the ".new" suffix and durable writing. Writes,
 * skips and the commit pass straight through to that NewFile; this code only turns its failures
 * into one message. create() must succeed before any other call.
 */
#include "platform/file_copy_replacement.h"

namespace platform {

ReplacementFile::ReplacementFile(std::unique_ptr<NewFile> file) : file_(std::move(file)) {}

std::unique_ptr<ReplacementFile> ReplacementFile::create(const QString& target, QString* error, const WriteSteps& steps)
{
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    // An empty target is refused before any temporary name is tried.
    if (target.isEmpty())
        return refuse(QStringLiteral("no file name"));
    NewFile::Failure failure;
    auto file = NewFile::make(target, Existing::replace, NewFile::Manner{".new", true, steps}, failure);
    if (file)
        return std::unique_ptr<ReplacementFile>(new ReplacementFile(std::move(file)));
    // With Existing::replace, make() skips the taken-name check, so only noName, meaning all 100
    // numbered names were taken, or create can come back here.
    if (failure.step == NewFile::Failure::Step::noName)
        return refuse(QStringLiteral("no temporary name free beside %1").arg(target));
    return refuse(QStringLiteral("cannot create %1: %2").arg(failure.name, failure.reason));
}

bool ReplacementFile::write(QByteArrayView bytes)
{
    return file_->write(bytes);
}

bool ReplacementFile::skip(qint64 count)
{
    return file_->skip(count);
}

bool ReplacementFile::commit(QString* error)
{
    NewFile::Failure failure;
    if (file_->finish(failure))
        return true;
    // A write step that fails without the QFile recording an error leaves the reason empty, hence
    // the fallback text.
    if (error)
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(target(), failure.reason.isEmpty() ? QStringLiteral("write failed") : failure.reason);
    return false;
}

} // namespace platform
