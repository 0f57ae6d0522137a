#include "ui/widgets/card_stack.h"

#include "ui/widgets/named.h"

#include <gtest/gtest.h>

namespace {

enum class Card { list, progress, errors };

TEST(CardStack, ChoosesCardsByTheEnumAndKeepsTheirNames)
{
    CardStack<Card> stack;
    // Added in another order than the enum's: the index of a card is where it was added.
    stack.addCard(Card::progress, named(new QWidget, "progressCard"));
    stack.addCard(Card::list, named(new QWidget, "fileLCard"));
    EXPECT_TRUE(stack.isShown(Card::progress)) << "the first card added is shown first";

    const struct {
        Card card;
        const char* name;
    } cases[] = {{Card::list, "fileLCard"}, {Card::progress, "progressCard"}, {Card::list, "fileLCard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stack.showCard(c.card);
        EXPECT_TRUE(stack.isShown(c.card));
        EXPECT_EQ(stack.currentWidget()->objectName(), QString::fromLatin1(c.name));
    }
    stack.showCard(Card::errors); // never added: the shown card stays
    EXPECT_TRUE(stack.isShown(Card::list));
    EXPECT_FALSE(stack.isShown(Card::errors));
}

TEST(CardStack, AnEmptyStackShowsNoCard)
{
    const CardStack<Card> stack;
    EXPECT_FALSE(stack.isShown(Card::list));
}

} // namespace
