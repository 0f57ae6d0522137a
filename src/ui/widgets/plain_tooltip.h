#pragma once

#include <QString>

// The text for a tooltip that shows `text` as it is. A tooltip takes a text that looks like markup
// for rich text: a name from the evidence holding "<i>" would lose the tag and turn italic. Such a
// text is escaped, its blanks and line breaks kept; any other text is returned unchanged.
QString plainToolTip(const QString& text);
