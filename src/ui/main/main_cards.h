#pragma once

#include <QString>

#include <optional>

// The main window's cards, in the order of its card panel. Each card keeps its name as its object name.
enum class MainCard { settings, setup, wait, test, gallery, help, errors, progress, splash };
inline constexpr int kMainCardCount = 9;

// The card's object name ("galleryCard", ...).
QString mainCardName(MainCard card);
// The card of that object name; empty for any other name. Only for the engine's end text of the wait
// card, which names the card to return to.
std::optional<MainCard> mainCardNamed(const QString& name);
