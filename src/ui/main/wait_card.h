#pragma once

#include "base/progress.h"
#include "ui/main/main_cards.h"
#include "ui/widgets/progress_card.h"

#include <functional>

// The main window's wait card: the progress card of every long job of the main window, as the engine
// reports to it. A start call (current 0) also brings the card to the front, and an end call may name
// the card to return to: the engine's end text is the one place a card is known by its name. Each step shows the number
// of thumbnails listed so far under its percentage.
class WaitCard final : public ProgressCard, public ProgressSink {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(MainCard card)> showCard;
        std::function<int()> itemCount; // the thumbnails listed so far
    };

    explicit WaitCard(Hooks hooks, QWidget* parent = nullptr);

    void showProgress(const QString& returnCard, qint64 current, qint64 total) override;
    void processEvents() override;

private:
    Hooks hooks_;
};
