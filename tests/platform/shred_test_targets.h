#pragma once

#include "platform/shred.h"

#include <QByteArray>

#include <vector>

// What a stand-in for a file under overwriting saw, pass by pass.
struct TargetRecord {
    std::vector<qint64> blocksPerPass; // blocks written after each return to the start
    std::vector<QByteArray> firstBlocks; // the first block of each pass
    std::vector<QByteArray> lastBlocks; // the block written last before each sync
    std::vector<qint64> syncedAfter; // blocks of the pass written when it was synced
    qint64 bytes = 0;
    qint64 writes = 0;
    qint64 failAtWrite = -1; // the write (counted from 0) that fails
    bool failSync = false;
};

// Counts what would be written over a file of `size` bytes without writing it, so that the
// arithmetic of very large files is tested without their disk traffic.
class CountingTarget final : public platform::ShredTarget {
public:
    CountingTarget(qint64 size, TargetRecord& record) : size_(size), record_(record) {}

    qint64 size() const override { return size_; }

    bool rewind() override
    {
        record_.blocksPerPass.push_back(0);
        record_.firstBlocks.emplace_back();
        record_.lastBlocks.emplace_back();
        return true;
    }

    bool write(QByteArrayView block) override
    {
        if (record_.writes == record_.failAtWrite)
            return false;
        ++record_.writes;
        if (record_.blocksPerPass.empty())
            return false; // written before any rewind: the overwrite lost its place
        if (record_.blocksPerPass.back() == 0)
            record_.firstBlocks.back() = block.toByteArray();
        ++record_.blocksPerPass.back();
        record_.bytes += block.size();
        last_ = block; // the pass's buffer outlives the pass's sync
        return true;
    }

    bool sync() override
    {
        record_.syncedAfter.push_back(record_.blocksPerPass.empty() ? 0 : record_.blocksPerPass.back());
        if (!record_.lastBlocks.empty())
            record_.lastBlocks.back() = last_.toByteArray();
        return !record_.failSync;
    }

private:
    qint64 size_;
    TargetRecord& record_;
    QByteArrayView last_;
};

// Opens the real file (so its size is read as the shredder reads it), then counts instead of writing.
inline platform::ShredTargetOpener countingOpener(TargetRecord& record)
{
    return [&record](const QString& path, platform::ShredFailure* failure) -> std::unique_ptr<platform::ShredTarget> {
        auto real = platform::openShredTarget(path, failure);
        if (!real)
            return nullptr;
        return std::make_unique<CountingTarget>(real->size(), record);
    };
}
