#include "base/batch_runner.h"

#include "base/busy_state.h"
#include "base/progress.h"
#include "base/progress_ticker.h"

#include <optional>

namespace {

// The counting walk only reads flags; it lets events through this often.
constexpr int kCountingStride = 1024;

} // namespace

BatchResult runBatch(const BatchServices& services, BatchStep& step)
{
    BatchResult result;
    if (services.busy.isBusy())
        return result;
    result.outcome = BatchOutcome::NothingTicked;
    const int count = services.items.count();
    if (count == 0)
        return result;

    const BusyScope busy(services.busy);
    for (int i = 0; i < count; ++i) {
        if (services.items.isTicked(i))
            ++result.ticked;
        if (i % kCountingStride == kCountingStride - 1)
            services.progress.processEvents();
    }
    if (result.ticked == 0)
        return result;
    const std::optional<QString> folder = services.chooseFolder();
    if (!folder) {
        result.outcome = BatchOutcome::NoFolder;
        return result;
    }
    result.outcome = BatchOutcome::Ran;
    result.folder = *folder;
    step.begin(*folder);

    // The card is reported by time, not per item: it pauses each time its percentage rises.
    std::optional<ProgressTicker> ticker;
    if (result.ticked > kQuietBatch) {
        ticker.emplace(services.progress, kProgressIntervalMs);
        ticker->start(result.ticked);
    }
    qint64 done = 0;
    // The list is asked again at every turn: events run between the items.
    for (int i = 0; i < services.items.count(); ++i) {
        if (services.items.isTicked(i)) {
            if (std::optional<WrittenFile> written = step.run(i, *folder))
                result.written.push_back(std::move(*written));
            ++done;
            if (ticker)
                ticker->tick(done);
        }
        services.progress.processEvents();
    }
    if (ticker)
        ticker->finish(services.returnCard);
    if (!result.written.empty())
        step.finish(*folder, result.written);
    return result;
}
