/*
 * Builds the WriteSteps used when no test hands in its own: a plain QFile write, a sync past the
 * caches, and a rename that replaces the entry at the target name.
 */
#include "platform/file_io_steps.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace platform {

WriteSteps systemWriteSteps()
{
    WriteSteps steps;
    steps.write = [](QFile& file, QByteArrayView bytes) { return file.write(bytes.data(), bytes.size()); };
    steps.sync = [](QFile& file) {
#ifdef Q_OS_UNIX
        // fsync works on the descriptor under the QFile, so the QFile's buffer must be flushed
        // first, as NewFile::finish does before calling sync.
        return ::fsync(file.handle()) == 0;
#else
        return file.flush();
#endif
    };
    steps.replace = [](const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return qt_error_string(errno);
        return QString();
#else
        // MoveFileEx with replacing: the entry at the name is replaced, a link there is not followed.
        std::error_code failure;
        std::filesystem::rename(from.toStdWString(), to.toStdWString(), failure);
        return failure ? QString::fromStdString(failure.message()) : QString();
#endif
    };
    return steps;
}

} // namespace platform
