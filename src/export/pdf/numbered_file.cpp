/*
 * Builds the names "folder + base + five digits + extension" and finds or takes the first free
 * one. Each finder walks the numbers from 1 to kLastNumber and asks extract::fileNameTaken about
 * each name. makeUniqueFileName only looks. writeNumberedFile and createNumberedFile also try to
 * create the file: when a create fails and the name has meanwhile become taken, another writer won
 * the race and the next number is tried; any other failure stops the walk with the platform's
 * reason.
 */
#include "export/pdf/numbered_file.h"

#include "extract/unique_file_name.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace numbered_file {

QString zeroPad5(int n)
{
    // Pads on the left only, e.g. 42 gives "00042". Every number up to kLastNumber is five digits
    // at most, so all names from the walks have the same width.
    return QString::number(n).rightJustified(5, QLatin1Char('0'));
}

QString numberedName(const QString& folder, const QString& base, int number, const QString& extension)
{
    return platform::includeTrailingBackslash(folder) + base + zeroPad5(number) + extension;
}

std::optional<QString> makeUniqueFileName(const QString& folder, const QString& base, const QString& extension)
{
    // A linear walk, so up to 99999 lookups when the folder is nearly full.
    for (int n = 1; n <= kLastNumber; ++n) {
        QString name = numberedName(folder, base, n, extension);
        if (!extract::fileNameTaken(name))
            return name;
    }
    return std::nullopt;
}

namespace {

report_store::StoreError everyNameTaken(const QString& folder, const QString& base, const QString& extension)
{
    // The error names the first and the last name, so the user sees the whole range that was
    // tried.
    return {QStringLiteral("every name from %1 to %2 is taken")
                .arg(numberedName(folder, base, 1, extension), numberedName(folder, base, kLastNumber, extension))};
}

} // namespace

report_store::StoreResult<QString> writeNumberedFile(const QString& folder, const QString& base,
                                                     const QString& extension, QByteArrayView bytes)
{
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString name = numberedName(folder, base, n, extension);
        if (extract::fileNameTaken(name))
            continue;
        // Filled by writeNewFile with the reason a write failed.
        QString why;
        if (platform::writeNewFile(name, bytes, &why))
            return name;
        // Another writer took the name meanwhile: the next number serves. Any other failure ends it.
        if (extract::fileNameTaken(name))
            continue;
        return report_store::StoreError{why};
    }
    return everyNameTaken(folder, base, extension);
}

report_store::StoreResult<std::unique_ptr<platform::NewFile>>
createNumberedFile(const QString& folder, const QString& base, const QString& extension)
{
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString name = numberedName(folder, base, n, extension);
        // Same walk as writeNumberedFile, but the file is handed back open instead of being
        // written in one go.
        if (extract::fileNameTaken(name))
            continue;
        QString why;
        if (auto file = platform::NewFile::create(name, &why))
            return file;
        if (extract::fileNameTaken(name))
            continue;
        return report_store::StoreError{why};
    }
    return everyNameTaken(folder, base, extension);
}

} // namespace numbered_file
