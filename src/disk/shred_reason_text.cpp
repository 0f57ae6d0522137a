/*
 * Maps a shred failure's reason to the user's text: fixed reasons use the string table's entries,
 * while none and systemRefused pass on the failure's own detail text.
 */
#include "disk/shred_reason_text.h"

#include "base/string_table.h"

QString shredReasonText(const StringTable& texts, const platform::ShredFailure& why)
{
    using platform::ShredReason;
    switch (why.reason) {
    case ShredReason::none:
    case ShredReason::systemRefused:
        return why.detail;
    case ShredReason::symbolicLink:
        return texts.S(Text::ASymbolicLink);
    case ShredReason::notRegularFile:
        return texts.S(Text::NotARegularFile);
    case ShredReason::linkOrFolder:
        return texts.S(Text::ALinkOrFolder);
    case ShredReason::otherNames:
        return texts.S(Text::TheFileHasOtherNames);
    case ShredReason::overwriteIncomplete:
        return texts.S(Text::TheOverwriteDidNotComplete);
    case ShredReason::nameRemains:
        return texts.S(Text::OverwrittenButTheNameRemains);
    case ShredReason::outsideFolder:
        return texts.S(Text::OutsideTheTemporaryFolder);
    }
    // Reached only for a reason value outside the listed enumerators; it falls back to the detail
    // text, like systemRefused.
    return why.detail;
}
