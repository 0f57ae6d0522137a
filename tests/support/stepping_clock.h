#pragma once

#include "base/progress_ticker.h"

#include <QtGlobal>

// A clock for the tests of long loops: each reading moves it on by a set step, as a loop whose every
// item took that long would see it. A step of 0 stands for a loop too quick to report between its ends.
struct SteppingClock {
    qint64 msPerRead = 0;
    mutable qint64 now = 0;

    qint64 read() const { return now += msPerRead; }
    // The most steps between its two ends that a card read on this clock may be told: one per interval
    // that passed, and one more for the interval under way.
    qint64 stepCeiling() const { return now / kProgressIntervalMs + 1; }
};
