#pragma once

#include "base/written_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

class LogSink;
class ProgressSink;
class ProgressTicker;
class StringTable;

// Gathers freshly extracted thumbnails on one page, "index.html" in the output folder: ten pictures
// a row, each a link to its file with the thumbnail's description as its tooltip.
class HtmlCreator {
public:
    struct Environment {
        const std::vector<WrittenFile>& entries; // one per written file
        const StringTable& strings;
        ProgressSink& progress;
        LogSink& log;
        QString programFolder; // ends with the separator; stands for "$" in the head lines
    };

    HtmlCreator(Environment environment, QString sourceName, QString outFolder);

    // Builds and writes the page; returns its path in every case. A failed write leaves no page behind.
    QString DoIt();
    QByteArray buildPage();

    int count() const { return count_; }
    // False when the last DoIt could not write the page; the caller tells the user and opens nothing.
    bool written() const { return written_; }
    const QString& outFolder() const { return outFolder_; }
    const QString& sourceName() const { return sourceName_; }

private:
    // Builds the page, moving the card of a running DoIt (none when the page is only built).
    QByteArray buildPage(ProgressTicker* ticker);

    Environment env_;
    QString sourceName_;
    QString outFolder_;
    int count_ = 0;
    bool written_ = false;
};
