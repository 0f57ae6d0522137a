#pragma once

#include "extract/range_copy.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {
class ByteSource;
}

namespace extract {

// Where the extraction of a list item puts the thumbnail: a new file in a folder, or memory (the report
// store keeps the bytes themselves, and no copy of the evidence is left on the disk for it). Both take
// the same route up to here, so what is stored and what is extracted cannot differ.
class ItemOutput {
public:
    virtual ~ItemOutput() = default;
    // Where the thumbnails go, for the texts of failures; empty when nowhere (a folder output without a
    // folder).
    virtual QString where() const = 0;
    // Where the thumbnail named `fileName` goes; empty when every numbered name is taken.
    virtual std::optional<QString> place(const QString& fileName) = 0;
    // Puts `length` bytes of `source` from `position` at `placed`. A failed step throws as
    // writeRangeToNewFile does, and then nothing is kept.
    virtual void copyRange(const platform::ByteSource& source, qint64 position, qint64 length, const QString& placed,
                           const RangeCopySite& site) = 0;
    // Whether the thumbnail put at `placed` is really there.
    virtual bool holds(const QString& placed) const = 0;
};

// Each thumbnail into a new file of its own in `folder`, numbered when its name is taken.
class FolderOutput final : public ItemOutput {
public:
    explicit FolderOutput(QString folder) : folder_(std::move(folder)) {}
    QString where() const override { return folder_; }
    std::optional<QString> place(const QString& fileName) override;
    void copyRange(const platform::ByteSource& source, qint64 position, qint64 length, const QString& placed,
                   const RangeCopySite& site) override;
    bool holds(const QString& placed) const override;

private:
    QString folder_;
};

// The thumbnail's bytes kept in memory under the name its file would have had.
class MemoryOutput final : public ItemOutput {
public:
    QString where() const override { return QStringLiteral("memory"); }
    std::optional<QString> place(const QString& fileName) override { return fileName; }
    void copyRange(const platform::ByteSource& source, qint64 position, qint64 length, const QString& placed,
                   const RangeCopySite& site) override;
    bool holds(const QString& placed) const override { return !placed.isEmpty() && !bytes_.isEmpty(); }

    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace extract
