#include "base/records.h"

#include "platform/compound_file.h"

TcatalogState::TcatalogState() = default;
TcatalogState::~TcatalogState() = default;

void TcontentRec::clear()
{
    numbers.fill(0);
    for (auto& text : texts)
        text.clear();
}
