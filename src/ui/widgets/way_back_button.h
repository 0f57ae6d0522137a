#pragma once

#include <QToolButton>

class StringTable;

// The button that leads from a card back to the gallery the card replaced: "Gallery", with the key that
// does the same (Escape) named in its hint. Hidden until it is offered.
class WayBackButton : public QToolButton {
    Q_OBJECT
public:
    WayBackButton(const StringTable& strings, QWidget* parent = nullptr);

    // Shown or hidden; captioned when shown, in the language then in force.
    void offer(bool offered);

private:
    const StringTable& strings_;
};
