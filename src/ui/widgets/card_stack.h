#pragma once

#include <QStackedWidget>

#include <algorithm>
#include <vector>

// A window's panel of cards, one shown at a time, chosen by the window's own enum of its cards rather
// than by the cards' object names, which stay as they are for the help page and the tests.
template <typename Card>
class CardStack final : public QStackedWidget {
public:
    explicit CardStack(QWidget* parent = nullptr) : QStackedWidget(parent) {}

    // Adds `widget` as the card `card`; a card is added once.
    void addCard(Card card, QWidget* widget)
    {
        cards_.push_back(card);
        addWidget(widget);
    }
    void showCard(Card card)
    {
        const auto found = std::find(cards_.begin(), cards_.end(), card);
        if (found != cards_.end())
            setCurrentIndex(static_cast<int>(found - cards_.begin()));
    }
    bool isShown(Card card) const
    {
        const int index = currentIndex();
        return index >= 0 && cards_.at(static_cast<size_t>(index)) == card;
    }

private:
    // Cards come in through addCard only, so that each index keeps its name.
    using QStackedWidget::addWidget;
    using QStackedWidget::insertWidget;

    std::vector<Card> cards_; // in the order of the panel's widgets
};
