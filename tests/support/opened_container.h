#pragma once

#include "report_store/thumbs_container.h"

#include <memory>

namespace fixtures {

// A report's container opened as the store opens it, for reading back what a test stored; null when
// it cannot be opened.
inline std::unique_ptr<report_store::ThumbsContainer> openedContainer(const QString& path)
{
    auto opened = report_store::ThumbsContainer::open(path);
    return opened ? std::move(*opened) : nullptr;
}

// The bytes of the range, or nothing when the container cannot give them.
inline std::optional<QByteArray> storedBytes(report_store::ThumbsContainer& container,
                                             const report_store::ContainerRange& range)
{
    auto bytes = container.read(range);
    return bytes ? std::optional<QByteArray>(std::move(*bytes)) : std::nullopt;
}

} // namespace fixtures
