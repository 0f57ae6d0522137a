#include "ui/main/batch_runner.h"

#include "base/busy_state.h"
#include "base/progress.h"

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
    const std::optional<QString> folder = services.folders.chooseFolder();
    if (!folder) {
        result.outcome = BatchOutcome::NoFolder;
        return result;
    }
    result.outcome = BatchOutcome::Ran;
    result.folder = *folder;

    const bool showWork = result.ticked > kQuietBatch;
    if (showWork)
        services.progress.showProgress({}, 0, result.ticked);
    qint64 done = 0;
    // The list is asked again at every turn: events run between the items.
    for (int i = 0; i < services.items.count(); ++i) {
        if (services.items.isTicked(i)) {
            if (std::optional<WrittenFile> written = step.run(i, *folder))
                result.written.push_back(std::move(*written));
            ++done;
            if (showWork)
                services.progress.showProgress({}, done, result.ticked);
        }
        services.progress.processEvents();
    }
    if (showWork)
        services.progress.showProgress(services.returnCard, result.ticked, result.ticked);
    if (!result.written.empty())
        step.finish(*folder, result.written);
    return result;
}
