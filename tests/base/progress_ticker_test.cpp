#include "base/progress_ticker.h"
#include "support/engine_harness.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

// Walks `total` items on a clock that moves `msPerRead` at each reading, ticking after every item.
RecordingProgress walk(qint64 total, qint64 msPerRead, bool finishByHand)
{
    RecordingProgress sink;
    sink.clock.msPerRead = msPerRead;
    {
        ProgressTicker ticker(sink);
        ticker.start(total);
        for (qint64 done = 1; done <= total; ++done)
            ticker.tick(done);
        if (finishByHand)
            ticker.finish(QStringLiteral("galleryCard"));
    }
    return sink;
}

} // namespace

TEST(ProgressTicker, StepsComeAtMostOnceAnIntervalAndTheEndExactlyOnce)
{
    struct Case {
        qint64 total;
        qint64 msPerRead;
        bool finishByHand; // else the ticker ends the card as it goes out of scope
    };
    const Case cases[] = {
        {0, 1, true},      {1, 1, true},      {100, 1, true},     {100, 30, true},
        {100, 30, false},  {100000, 1, true}, {100000, 3, false}, {50, kProgressIntervalMs, true},
        {50, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " items, " << c.msPerRead << " ms a reading");
        const RecordingProgress sink = walk(c.total, c.msPerRead, c.finishByHand);
        ASSERT_GE(sink.calls.size(), 2u);
        EXPECT_EQ(sink.calls.front(), (std::pair<qint64, qint64>{0, c.total}));
        EXPECT_EQ(sink.calls.back(), (std::pair<qint64, qint64>{c.total, c.total}));
        EXPECT_EQ(sink.ends(), c.total == 0 ? 2 : 1) << "(0, 0) is a start and an end at once";

        qint64 previous = 0;
        for (size_t i = 1; i + 1 < sink.calls.size(); ++i) {
            EXPECT_GT(sink.calls[i].first, previous);
            EXPECT_LT(sink.calls[i].first, c.total);
            previous = sink.calls[i].first;
        }
        const auto steps = qint64(sink.calls.size()) - 2;
        EXPECT_LE(steps, sink.clock.stepCeiling());
        // Every step lets the window handle its events.
        EXPECT_EQ(sink.eventTurns, steps);
        if (c.msPerRead >= kProgressIntervalMs) {
            EXPECT_EQ(steps, c.total - 1) << "items slower than the interval are each told";
        } else if (c.total * c.msPerRead >= 3 * kProgressIntervalMs) {
            EXPECT_GE(steps, 2) << "a long walk moves the card while it runs";
        }
    }
}

TEST(ProgressPace, NothingIsDueBeforeTheFirstReportAndThenOnceAnInterval)
{
    ProgressPace pace(100);
    EXPECT_FALSE(pace.due(1000));
    pace.restart(1000);
    struct Reading {
        qint64 at;
        bool due;
    };
    // Each report starts the next interval where it was made, not where the last one was due.
    for (const Reading r : {Reading{1000, false}, Reading{1099, false}, Reading{1100, true}, Reading{1150, false},
                            Reading{1199, false}, Reading{1250, true}, Reading{1349, false}, Reading{5000, true}}) {
        EXPECT_EQ(pace.due(r.at), r.due) << r.at;
    }
}

// The recording sink's clock is the test's own: a loop a loaded machine runs slowly must report to it
// exactly as a quick one does, or every test that counts its card's reports fails now and then.
TEST(ProgressTicker, TheRecordingSinkWithoutAStepKeepsTimeStillHoweverSlowTheMachine)
{
    RecordingProgress sink;
    {
        ProgressTicker ticker(sink);
        ticker.start(3);
        for (qint64 done = 1; done < 3; ++done) {
            // A machine under load: more than an interval of real time passes between two items.
            QThread::msleep(static_cast<unsigned long>(kProgressIntervalMs) + 20);
            ticker.tick(done);
        }
    }
    EXPECT_EQ(sink.calls, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {3, 3}}));
    EXPECT_EQ(sink.eventTurns, 0);
}
