#pragma once

#include <QString>

#include <exception>
#include <string>

// Tags that open every error text; they tell what kind of failure it was.
namespace ErrorTag {
inline const QString ioFailure = QStringLiteral("#!#"); // a call on a file, stream or image failed
inline const QString badData = QStringLiteral("#?#"); // the bytes are not what the routine expects
inline const QString emptyEntry = QStringLiteral("#_#"); // the entry holds no image data
inline const QString caughtUnknown = QStringLiteral("#!!!#"); // made by a handler's catch-all, never raised
}

// tag + " line: " + line + " file: " + source + " f: " + function
QString formatErrorMessage(const QString& tag, const QString& sourceName, int line, const QString& functionName);

// The program's base exception: carries a formatErrorMessage text, optionally with detail behind it
// (the structure, offset, field and limit that failed).
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    Exception(const QString& tag, const QString& sourceName, int line, const QString& functionName,
              const QString& detail = {});

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The text a handler logs for an exception it caught: the class name, ": ", and the message.
QString describeException(const std::exception& error);
