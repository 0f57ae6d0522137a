#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace fixtures {

// A file named by the file system's own bytes, which need not be UTF-8. A QTemporaryDir cannot remove
// such a name (its text does not lead back to the bytes), so the file removes itself and no test run
// leaves it behind in the temporary folder. A file of the name that was there before is left alone.
class NativeNamedFile {
public:
    NativeNamedFile(QByteArray path, QByteArrayView bytes);
    ~NativeNamedFile();
    NativeNamedFile(const NativeNamedFile&) = delete;
    NativeNamedFile& operator=(const NativeNamedFile&) = delete;

    // False when the file system refused the name or the bytes.
    bool written() const { return written_; }
    const QByteArray& path() const { return path_; }
    QByteArray read() const;

private:
    QByteArray path_;
    bool made_ = false; // only a file this object made is removed by it
    bool written_ = false;
};

// The bytes of the file named by the file system's own bytes, or "<absent>" when it cannot be read.
QByteArray readNativeFile(const QByteArray& path);

} // namespace fixtures
