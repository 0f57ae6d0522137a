#pragma once

#include "base/text_ids.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <utility>
#include <vector>

class LogSink;

// The numbered texts the user sees: S[0] .. S[279], English built in, a language file replacing
// S[1] .. S[279]. Texts the program gained after the language files were made are numbered from
// kAddedFirst on and stay English. A plain holder, so the engine and tests can use it without any window.
class StringTable {
public:
    static constexpr int kSize = 280;
    static constexpr int kAddedFirst = 300;
    static constexpr int kPdfLabels = 10;
    static inline const QString kPlaceholder = QStringLiteral("******");

    StringTable();

    const QString& S(int number) const;
    const QStringList& hints() const { return hints_; }
    const QStringList& pdfHints() const { return pdfHints_; }

    // Rebuilds the table from the English texts, then, for any code but "ENU", applies the
    // language file `folder` + lower-case code + ".lang". Returns 1 for English, a missing file or
    // a failure before the lines were counted; otherwise the file's line count.
    int SetStringConst(const QString& code, const QString& folder, LogSink& log);

    // The language file's path for a code.
    static QString languageFilePath(const QString& folder, const QString& code);

private:
    void loadEnglish();

    QStringList hints_;
    QStringList pdfHints_;
    std::vector<std::pair<int, QString>> added_; // by number, from kAddedFirst on
};

// The English texts, by number (entries without a text keep the placeholder).
const std::vector<std::pair<int, const char*>>& englishTexts();

// Splits a language file's bytes into lines: byte-order marks of UTF-8, UTF-16LE and UTF-16BE select the
// encoding (UTF-8 without one); CR LF, LF and CR end lines; a NUL ends the text, and nothing after it is
// looked at. Empty when the bytes before the NUL are not valid in the encoding (half a UTF-16 character included).
std::optional<QStringList> decodeLanguageFile(const QByteArray& bytes);
