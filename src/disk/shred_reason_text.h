#pragma once

#include "platform/shred.h"

#include <QString>

class StringTable;

// Why a file was not shredded, in the user's words: the string table's text for the reason, or the
// system's own words where the system refused; empty when there is no reason.
QString shredReasonText(const StringTable& texts, const platform::ShredFailure& why);
