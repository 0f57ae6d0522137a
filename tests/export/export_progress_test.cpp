/*
 * Drives an ExportProgress through start, one step per row and finish for several row counts and
 * read times. It then checks the recorded events: the card title, a 0/total report, paced steps, a
 * single total/total report and the return to the main card.
 */
#include "recorded_export_progress.h"

#include <gtest/gtest.h>

// Rows reported after each one reach the card at most once an interval; its two ends always do.
TEST(ExportProgress, StepsArePacedAndBothEndsAlwaysTold)
{
    struct Case {
        qint64 rows;
        qint64 msPerRead;
    };
    // The zero-row case runs no step at all, and the one-row case shows that its only row is told
    // by finish, not as a step.
    for (const Case c : {Case{0, 5}, Case{1, 500}, Case{1000, 0}, Case{1000, 7}, Case{1000, 99}, Case{30, 100}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.msPerRead << " ms");
        RecordedExportProgress recorded(c.msPerRead, [] { return 0; });
        const ExportProgress& progress = recorded.progress;
        progress.start(QStringLiteral("T"), QStringLiteral("/out/a.csv"), c.rows);
        for (qint64 row = 1; row <= c.rows; ++row)
            progress.step(QStringLiteral("/out/a.csv"), row, c.rows);
        progress.finish(QStringLiteral("/out/a.csv"), c.rows);

        const QStringList& events = recorded.events;
        ASSERT_GE(events.size(), 4);
        EXPECT_EQ(events.first(), QStringLiteral("card: T"));
        EXPECT_EQ(events.at(1), QStringLiteral("a.csv 0/%1").arg(c.rows));
        EXPECT_EQ(events.at(events.size() - 2), QStringLiteral("a.csv %1/%1").arg(c.rows));
        EXPECT_EQ(events.last(), QStringLiteral("main card, 0 messages"));
        // The steps are whatever lies between the first two events and the last two.
        const QStringList steps = events.mid(2, events.size() - 4);
        EXPECT_LE(steps.size(), recorded.clock.stepCeiling());
        for (const QString& step : steps) {
            EXPECT_NE(step, QStringLiteral("a.csv %1/%1").arg(c.rows)) << "the end is told once";
        }
        // When each row takes at least the interval, every row but the last is a step, because
        // finish tells the last one.
        if (c.msPerRead >= kProgressIntervalMs) {
            EXPECT_EQ(steps.size(), c.rows - 1) << "rows slower than the interval are each told";
        }
    }
}
