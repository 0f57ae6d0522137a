#pragma once

#include "platform/recordset.h"

// Whether a recordset is open with a row to act on: every step on a current row asks this first.
inline bool holdsRows(platform::Recordset& set)
{
    return set.isOpen() && set.recordCount() > 0;
}
