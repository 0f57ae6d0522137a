#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace fixtures {

// A symbolic link planted where a writer will put its file, pointing at a file outside the output
// folder: a prepared case folder, or a hostile archive unpacked into the output folder. `dangling`
// points it at a name where no file is, which a writer following it would create.
struct PlantedLink {
    QString linkPath;
    QString outsidePath;
    QByteArray outsideBytes; // what the outside file held (nothing when dangling)
    bool dangling = false;

    // Plants the link at `linkPath`, its target in `outsideFolder`; empty when links cannot be made here.
    static std::optional<PlantedLink> plant(const QString& linkPath, const QString& outsideFolder, bool dangling);

    // The file the link points at is byte-identical (or, dangling, still absent).
    bool outsideUntouched() const;
};

// One writer of the program, for the table every writer must pass: it writes into `folder` and returns
// the path of the file it wrote, empty when it wrote none.
struct OutputWriter {
    const char* name;
    // Replacing writers put their file at the link's name (the link goes); others leave the link and
    // write elsewhere, or refuse.
    bool replaces;
    std::function<QString(const QString& folder)> write;
};

// Runs each writer once in a scratch folder to learn the name it writes, then again, for a link to an
// outside file and for a dangling link, with the link planted at that name. Adds a test failure for
// any writer that changed or created the outside file, or left a link where its own file should be.
void expectNoWriterFollowsLinks(const std::vector<OutputWriter>& writers);

} // namespace fixtures
