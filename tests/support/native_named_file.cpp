#include "native_named_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace fixtures {

NativeNamedFile::NativeNamedFile(QByteArray path, QByteArrayView bytes) : path_(std::move(path))
{
    const int fd = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return;
    made_ = true;
    written_ = ::write(fd, bytes.data(), static_cast<size_t>(bytes.size())) == bytes.size();
    written_ = ::close(fd) == 0 && written_;
}

NativeNamedFile::~NativeNamedFile()
{
    if (made_)
        ::unlink(path_.constData());
}

QByteArray NativeNamedFile::read() const
{
    return readNativeFile(path_);
}

QByteArray readNativeFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<absent>";
    QByteArray bytes;
    char block[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, got);
    ::close(fd);
    return bytes;
}

} // namespace fixtures
