// A tooltip shows a text from the evidence as it is, whatever markup it seems to hold.
#include "ui/widgets/plain_tooltip.h"

#include "support/shown_tooltip.h"

#include <gtest/gtest.h>

TEST(PlainToolTip, ShowsEveryTextAsItIs)
{
    const QString texts[] = {
        QStringLiteral("plain.jpg"),
        QStringLiteral("xp & <i>'q'/Thumbs.db"),
        QStringLiteral("<b>bold</b>  two  blanks.png"),
        QStringLiteral("Files: 3.\n /evidence/<br>/Thumbs.db - Error!"),
        QStringLiteral("&amp; &lt;i&gt; as written"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(shownToolTip(plainToolTip(text)), text) << text.toStdString();
        if (!Qt::mightBeRichText(text)) {
            EXPECT_EQ(plainToolTip(text), text) << "a plain text is kept unchanged";
        }
    }
    // Without the escape, the markup-like names would not read as they are.
    EXPECT_NE(shownToolTip(texts[1]), texts[1]);
}
