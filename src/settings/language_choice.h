#pragma once

#include <QString>

// The list of languages the user chooses from, as the language object fills it: entries in order, one
// of them checked, armed once full. The settings page's radio group is the one on the screen, so the
// language object itself needs no widget.
class LanguageChoice {
public:
    virtual void clear() = 0;
    virtual void addItem(const QString& caption, const QString& code) = 0;
    // Checks an entry without reporting a choice; an index out of range checks nothing.
    virtual void setCheckedIndex(int index) = 0;
    // Only an armed choice reports what the user chose.
    virtual void setArmed(bool armed) = 0;

protected:
    ~LanguageChoice() = default;
};
