#pragma once

#include "ui/main/main_cards.h"
#include "ui/widgets/progress_card.h"

#include <functional>

class StringTable;

// The main window's progress card, for long work of the report store: the items counted on the upper
// bar under the title "Converting Custom Thumbnail Databases: n/total", each item's percentage on the
// lower one. The caller chooses what is shown after it.
class StoreProgressCard final : public ProgressCard {
    Q_OBJECT
public:
    StoreProgressCard(const StringTable& strings, std::function<void(MainCard card)> showCard,
                      QWidget* parent = nullptr);

    void showProgressCard();
    void setOverallProgress(qint64 current, qint64 total);
    void setStepProgress(qint64 current, qint64 total) { reportStep(current, total); }

private:
    const StringTable& strings_;
    std::function<void(MainCard)> showCard_;
};
