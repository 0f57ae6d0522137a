/*
 * Builds the tagged error texts and the text logged for a caught exception.
 */
#include "base/errors.h"

#include <new>
#include <stdexcept>

QString formatErrorMessage(const QString& tag, const QString& sourceName, int line, const QString& functionName)
{
    return tag + QStringLiteral(" line: ") + QString::number(line) + QStringLiteral(" file: ") + sourceName
        + QStringLiteral(" f: ") + functionName;
}

// The detail goes in parentheses after the formatted text, and the result is handed to the
// single-string constructor.
Exception::Exception(const QString& tag, const QString& sourceName, int line, const QString& functionName,
                     const QString& detail)
    : Exception(detail.isEmpty() ? formatErrorMessage(tag, sourceName, line, functionName)
                                 : formatErrorMessage(tag, sourceName, line, functionName) + QStringLiteral(" (")
                        + detail + QLatin1Char(')'))
{}

QString describeException(const std::exception& error)
{
    // The program's own exception is recognised first, so its message keeps its tag and location.
    if (auto* own = dynamic_cast<const Exception*>(&error))
        return QStringLiteral("Exception: ") + own->message();
    QString className = QStringLiteral("std::exception");
    // out_of_range is tested before logic_error, from which it derives; any type not listed is
    // named std::exception.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        className = QStringLiteral("std::bad_alloc");
    else if (dynamic_cast<const std::out_of_range*>(&error))
        className = QStringLiteral("std::out_of_range");
    else if (dynamic_cast<const std::runtime_error*>(&error))
        className = QStringLiteral("std::runtime_error");
    else if (dynamic_cast<const std::logic_error*>(&error))
        className = QStringLiteral("std::logic_error");
    return className + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
}
