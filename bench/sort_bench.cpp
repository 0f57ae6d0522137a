// Times the sort box on a large list: sort_bench [ITEMS] [ROUNDS].
// Fills the thumbnail list with ITEMS items as an XP listing and as an index listing would (running
// number, name, date and size-rank texts), shuffles it, and chooses every entry of the sort box twice
// (ascending, then descending), each choice from a shuffled list. Prints the slowest of ROUNDS choices
// per entry and direction beside the goal, and checks the order each choice leaves.

#include "base/generation.h"
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "memory_figures.h"
#include "platform/heap_policy.h"
#include "platform/local_time_zone.h"
#include "ui/gallery/sort_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr double kGoalMs = 300.0;

void fill(ThumbList& list, int items)
{
    list.clear();
    std::mt19937 random(17);
    for (int i = 0; i < items; ++i) {
        auto record = std::make_unique<TaList>();
        record->setNumber(i + 1);
        // Folders and times repeat as they do in a real cache; sizes take a handful of ranks.
        record->setName(
            QStringLiteral("C:\\Users\\examiner\\Pictures\\%1\\IMG_%2.JPG").arg(random() % 300).arg(random() % 100000));
        record->setFileTime(132000000000000000ULL + static_cast<quint64>(random() % 1000) * 864000000000ULL);
        record->setSizeRank(static_cast<int>(random() % 16));
        const QStringList subItems{record->name(), record->dateText(), QString(), QString()};
        list.add(std::move(record), subItems);
    }
}

void shuffle(ThumbList& list, unsigned seed)
{
    std::mt19937 random(seed);
    for (int i = list.count() - 1; i > 0; --i)
        std::swap(list.item(i), list.item(static_cast<int>(random() % static_cast<unsigned>(i + 1))));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepLocalTimeZoneLoaded(); // as the program does at start, before any thread
    QApplication app(argc, argv);
    platform::keepFreedHeapForReuse(); // as the program does at start
    const int items = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    fill(list, items);
    std::vector<QString> missed;
    for (const FileGeneration generation : {FileGeneration::xpDatabase, FileGeneration::win10Index}) {
        const QString typeName = typeNameOf(generation);
        SortPanel panel(list, strings, log);
        panel.fillSortCombo(generation);
        for (int row = 0; row < panel.entryCount(); ++row) {
            // Two choices of one entry: the first sorts one way, the second the other.
            for (int choice = 0; choice < 2; ++choice) {
                double worst = 0;
                long worstFaults = 0;
                bool ascending = true;
                for (int round = 0; round < rounds; ++round) {
                    panel.fillSortCombo(generation);
                    for (int earlier = 0; earlier < choice; ++earlier)
                        panel.sortCombExChange(row);
                    shuffle(list, static_cast<unsigned>(round + 1));
                    QElapsedTimer clock;
                    const long faultsBefore = minorFaults();
                    clock.start();
                    panel.sortCombExChange(row);
                    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                    if (ms >= worst) {
                        worst = ms;
                        worstFaults = minorFaults() - faultsBefore;
                    }
                    ascending = panel.sortState().ascending;
                }
                const int column = panel.entry(row).column;
                bool ordered = true;
                for (int i = 1; i < list.count() && ordered && column == 0; ++i) {
                    const int a = list.item(i - 1).caption().toInt();
                    const int b = list.item(i).caption().toInt();
                    ordered = ascending ? a < b : a > b;
                }
                const QString what = QStringLiteral("%1 %2 %3")
                                         .arg(typeName, panel.entry(row).caption,
                                              ascending ? QStringLiteral("ascending") : QStringLiteral("descending"));
                std::printf("%-48s %8.1f ms (slowest of %d, %6ld page faults)   goal: <= %.0f ms%s\n", qPrintable(what),
                            worst, rounds, worstFaults, kGoalMs, ordered ? "" : "   WRONG ORDER");
                if (worst > kGoalMs || !ordered)
                    missed.push_back(what);
            }
        }
    }
    std::printf("%d items; ", items);
    if (missed.empty()) {
        std::printf("goals met\n");
        return 0;
    }
    std::printf("goals missed:");
    for (const QString& what : missed)
        std::printf(" [%s]", qPrintable(what));
    std::printf("\n");
    return 1;
}
