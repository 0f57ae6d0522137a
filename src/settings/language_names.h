#pragma once

#include <QString>

#include <vector>

// One locale the system knows: its three-letter Windows language abbreviation ("DEU") and its display
// name in the user-interface language ("German (Germany)").
struct SystemLanguage {
    QString code;
    QString name;
};

// The system's locales, in a fixed order; our stand-in for the Windows locale list, built from Qt's
// locale names so that it is the same on every platform.
const std::vector<SystemLanguage>& systemLanguages();
