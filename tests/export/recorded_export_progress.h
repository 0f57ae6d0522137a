#pragma once

#include "export/export_progress.h"
#include "support/stepping_clock.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>

// What an export tells its card, one line a call ("card: <title>", "<file name> <current>/<total>",
// "main card, <n> messages"), on a clock that moves `msPerRead` at each reading.
struct RecordedExportProgress {
    RecordedExportProgress(qint64 msPerRead, std::function<int()> messageCount) : clock{msPerRead}
    {
        progress.showProgressCard = [this](const QString& title) { events << QStringLiteral("card: ") + title; };
        progress.show = [this](const QString& text, qint64 current, qint64 total) {
            events << QStringLiteral("%1 %2/%3").arg(QFileInfo(text).fileName()).arg(current).arg(total);
        };
        progress.showMainCard = [this, messageCount] {
            events << QStringLiteral("main card, %1 messages").arg(messageCount());
        };
        progress.clock = [this] { return clock.read(); };
    }
    RecordedExportProgress(const RecordedExportProgress&) = delete;
    RecordedExportProgress& operator=(const RecordedExportProgress&) = delete;

    QStringList events;
    SteppingClock clock;
    ExportProgress progress;
};

// One export run on a clock, and the steps it should tell between the card's two ends.
struct PacedExportCase {
    qint64 msPerRead; // how long each row seems to take
    QStringList steps;
};
