#pragma once

#include "platform/little_endian.h"
#include "platform/paths.h"

#include <QString>

// The decimal and hexadecimal forms every panel uses (C formatting rules).
QString ulongToText(quint32 value); // "%lu"
QString longToText(qint32 value); // "%ld"
QString int64ToText(qint64 value); // "%lli"
QString hex32Text(quint32 value); // "0x" + 8 upper-case hex digits
QString hex16Text(quint32 value); // "0x" + 4 upper-case hex digits of the low 16 bits

using platform::folderSeparator;
using platform::includeTrailingBackslash;
using platform::utf16LeText;

// The text without leading and trailing blanks and control characters (codes 0 to 32).
QString trimBlanksAndControls(const QString& text);

// Local date and time text of a Windows FILETIME; empty when it cannot be shown as a date.
QString fileTimeToText(quint64 fileTime);
