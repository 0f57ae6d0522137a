#pragma once

#include "report_store/recordset.h"

// Whether a recordset is open with a row to act on: every step on a current row asks this first.
inline bool holdsRows(report_store::Recordset& set)
{
    return set.isOpen() && set.recordCount() > 0;
}
