// What a message box shows of a text too long for a screen.
#include "platform/dialogs.h"

#include <gtest/gtest.h>

namespace {

// U+2026, the single ellipsis character that marks where shown text was cut.
const QChar kEllipsis(0x2026);

QString lines(int count)
{
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << QStringLiteral("line %1").arg(i);
    return all.join(QLatin1Char('\n'));
}

// Text of up to 1000 characters and 30 lines is shown as it is. Longer text is cut at the limit
// and ends in an ellipsis, and the whole text then goes to details.
TEST(FitMessageText, ShowsAReadableTextWholeAndCutsAnyOtherAtAWholeCharacterKeepingItAllInTheDetails)
{
    const QString question = QStringLiteral("Confirm Delete of Thumbnail Database\nDatabase Id: 1, Name: ");
    const QString longName = question + QString(70'000, QLatin1Char('n'));
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    // The surrogate pair sits at positions 999 and 1000, across the limit, so the cut drops the
    // whole character and keeps 999 letters.
    const QString pairAtTheCut = QString(999, QLatin1Char('a')) + face + QStringLiteral("tail");
    struct Case {
        const char* name;
        QString text;
        QString shown; // empty: the text is shown whole
    };
    const Case cases[] = {
        {"a short question", QStringLiteral("Do you want to see error details?"), {}},
        {"empty", QString(), {}},
        {"as long as allowed", QString(1000, QLatin1Char('x')), {}},
        {"thirty lines and a final break", lines(30) + QLatin1Char('\n'), {}},
        {"one character too many", QString(1001, QLatin1Char('x')), QString(1000, QLatin1Char('x')) + kEllipsis},
        {"a name of 70,000 characters", longName, longName.left(1000) + kEllipsis},
        {"a pair of code units across the cut", pairAtTheCut, QString(999, QLatin1Char('a')) + kEllipsis},
        {"more lines than a screen holds", lines(40), lines(30) + kEllipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::MessageText fitted = platform::fitMessageText(c.text);
        // An empty expected shown stands for showing the text whole, a case that also covers the
        // empty text.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(fitted.shown, c.text);
            EXPECT_TRUE(fitted.details.isEmpty());
        } else {
            EXPECT_EQ(fitted.shown, c.shown);
            EXPECT_EQ(fitted.details, c.text) << "the whole text stays within reach";
        }
    }
}

} // namespace
