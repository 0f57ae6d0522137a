#pragma once

#include "base/progress.h"
#include "base/progress_ticker.h"
#include "ui/widgets/progress_card.h"

#include <optional>

namespace locator {

// The locator's progress card as the long loops' pacing sees it: every report goes to the card under
// one status line, timed by the locator's clock.
class ProgressCardSink final : public ProgressSink {
public:
    ProgressCardSink(ProgressCard& card, const MsClock& clock, QString status)
        : card_(card), clock_(clock), status_(std::move(status))
    {}
    void showProgress(const QString&, qint64 current, qint64 total) override { card_.report(status_, current, total); }
    qint64 clockMs() const override { return clock_.nowMs(); }

private:
    ProgressCard& card_;
    const MsClock& clock_;
    QString status_;
};

// The byte count of one file's copy or overwrite, which reports every block it moves: the card is
// started at the first report of a size, moved as time passes and ended once, on the way out, with
// that size.
class FileProgressCard {
public:
    FileProgressCard(ProgressCard& card, const MsClock& clock, QString status) : sink_(card, clock, std::move(status))
    {}

    void report(qint64 done, qint64 total)
    {
        if (total <= 0)
            return;
        if (!ticker_) {
            ticker_.emplace(sink_);
            ticker_->start(total);
        }
        ticker_->tick(done);
    }

private:
    ProgressCardSink sink_;
    std::optional<ProgressTicker> ticker_; // ends the card before the sink goes
};

} // namespace locator
