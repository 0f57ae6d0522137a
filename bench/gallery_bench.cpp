// Times the gallery: building the grid and filling a page of 5 x 10 cells, the first page and the
// last, offscreen. Without FILE the list is a synthetic one of --items entries whose pictures a
// drawer paints (256 x 192 each), so the figures are the gallery's own cost plus one picture's
// allocation per cell. With FILE the open-cache object lists it and every cell is drawn through the
// display the main window uses, reading and decoding included.
//
//   gallery_bench [--items N] [--rows R] [--cols C] [--rounds K] [--shot PICTURE.png] [FILE]

#include "base/engine_context.h"
#include "base/generation.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "platform/dialogs.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/list_thumbnail_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Options {
    int items = 10000;
    int rows = 5;
    int cols = 10;
    int rounds = 20;
    QString shot;
    QString file;
};

Options parse(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const auto number = [&] { return i + 1 < arguments.size() ? arguments.at(++i).toInt() : 0; };
        if (argument == QLatin1String("--items"))
            options.items = std::max(1, number());
        else if (argument == QLatin1String("--rows"))
            options.rows = std::clamp(number(), 1, 5);
        else if (argument == QLatin1String("--cols"))
            options.cols = std::clamp(number(), 1, 10);
        else if (argument == QLatin1String("--rounds"))
            options.rounds = std::max(1, number());
        else if (argument == QLatin1String("--shot") && i + 1 < arguments.size())
            options.shot = arguments.at(++i);
        else
            options.file = argument;
    }
    return options;
}

void fillSynthetic(ThumbList& list, int count)
{
    ThumbListUpdate bracket(list);
    for (int number = 1; number <= count; ++number) {
        auto record = std::make_unique<TaList>();
        record->setNumber(number);
        record->hash = 0x9E3779B97F4A7C15ull * static_cast<quint64>(number);
        record->setSizeRank(number % 14);
        list.add(std::move(record),
                 {QStringLiteral("%1").arg(0x9E3779B97F4A7C15ull * number, 16, 16, QLatin1Char('0')), QString()});
    }
}

int drawn = 0;

// A fresh picture per call, as a decoder would hand one over.
void drawFake(int itemIndex, QImage& target, int)
{
    ++drawn;
    QImage picture(256, 192, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(itemIndex * 37 % 360, 160, 220));
    QPainter painter(&picture);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(itemIndex + 1));
    target = std::move(picture);
}

struct Figures {
    double mean = 0;
    double worst = 0;
};

template <typename Work>
Figures timeRounds(int rounds, Work&& work)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    Figures figures;
    for (double time : times)
        figures.mean += time;
    figures.mean /= static_cast<double>(times.size());
    figures.worst = *std::max_element(times.begin(), times.end());
    return figures;
}

void report(const char* what, const Figures& figures)
{
    std::printf("  %-34s %8.2f ms mean %8.2f ms worst\n", what, figures.mean, figures.worst);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = parse(QCoreApplication::arguments());

    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    NullProgress progress;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<TthumbCache> cache;
    FileGeneration generation = FileGeneration::win10Index;
    QString shownName = QStringLiteral("synthetic");
    if (options.file.isEmpty()) {
        fillSynthetic(list, options.items);
    } else {
        shownName = options.file;
        cache = std::make_unique<TthumbCache>(EngineContext{list, strings, log, progress}, options.rows * options.cols,
                                              options.file, false);
        generation = cache->generation();
        if (list.isEmpty()) {
            std::printf("%s: nothing listed (type \"%s\"); no gallery to time\n", qPrintable(options.file),
                        qPrintable(typeNameOf(generation)));
            return 0;
        }
    }

    DisplayImages images;
    ThumbnailDrawer drawer = drawFake;
    if (cache)
        drawer = [&cache, &images](int itemIndex, QImage& target, int sizeIndex) {
            if (showThumbnail(*cache, images, target, QStringLiteral("galleryCell"), itemIndex, sizeIndex))
                ++drawn;
        };
    ListThumbnailSource source(list, drawer);
    GalleryCard card(GalleryServices{source, &list, strings, log, dialogs, {}, [] { return true; }, {}});
    card.resize(1600, 1000);
    card.show();
    card.setLayoutSettings({options.rows, options.cols, true, true});

    std::printf("%s: %d thumbnails, %d x %d cells\n", qPrintable(shownName), list.count(), options.rows, options.cols);
    QElapsedTimer clock;
    clock.start();
    card.setupGallery(shownName, generation);
    const double open = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("  %-34s %8.2f ms\n", "grid built + page 1 filled", open);
    const int last = card.pageCount();
    drawn = 0;
    report("page 1 filled", timeRounds(options.rounds, [&] { card.showPage(1); }));
    std::printf("  (%d pictures drawn per fill)\n", drawn / options.rounds);
    report("last page filled", timeRounds(options.rounds, [&] { card.showPage(last); }));
    // What follows a page change in the program: the event loop lays out and repaints the window.
    const auto shown = [&] { QCoreApplication::processEvents(); };
    report("page 1 filled and shown", timeRounds(options.rounds, [&] {
               card.showPage(1);
               shown();
           }));
    report("last page filled and shown", timeRounds(options.rounds, [&] {
               card.showPage(last);
               shown();
           }));
    card.showPage(1);
    shown();
    report("Page Down, filled and shown", timeRounds(options.rounds, [&] {
               card.nextPageActExecute();
               shown();
           }));
    // grab() renders the whole card once more into a picture: the cost of painting every cell.
    report("whole card painted (grab)", timeRounds(options.rounds, [&] { card.grab(); }));
    if (!options.shot.isEmpty()) {
        card.showPage(1);
        QCoreApplication::processEvents();
        card.grab().save(options.shot);
        std::printf("  picture of page 1: %s\n", qPrintable(options.shot));
    }
    return 0;
}
