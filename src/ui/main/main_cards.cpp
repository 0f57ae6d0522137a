#include "ui/main/main_cards.h"

#include <array>

namespace {

constexpr std::array<const char*, kMainCardCount> kCardNames = {
    "settingsCard", "setupCard",  "waitCard",     "testCard",   "galleryCard",
    "helpCard",     "errorsCard", "progressCard", "splashCard",
};

} // namespace

QString mainCardName(MainCard card)
{
    return QString::fromLatin1(kCardNames.at(static_cast<size_t>(card)));
}

std::optional<MainCard> mainCardNamed(const QString& name)
{
    for (size_t i = 0; i < kCardNames.size(); ++i)
        if (name == QLatin1String(kCardNames[i]))
            return static_cast<MainCard>(i);
    return std::nullopt;
}
