#pragma once

#include <QString>

#include <functional>

class LanguageChoice;
class LogSink;
class StringTable;

// Puts the user-interface language into effect at start: folds a regional code to its family on the
// very first start, loads the string table for the code, and fills the language choice from the
// ".lang" files of the program folder. One per run, owned by the main window; the choice it fills
// is the settings page's radio group.
class LangUnit {
public:
    struct Host {
        StringTable& strings;
        LogSink& log;
        LanguageChoice& group;
        int firstRun = 0;
        // Stores a folded code as the setting "Language" and as the window's current language.
        std::function<void(const QString& code)> storeLanguage;
    };

    LangUnit(const QString& folder, const QString& code, Host host);

    // The family code of a regional code, on the very first start only; a changed code is stored.
    QString normalizeLanguage(const QString& code);
    void fillLanguageRadioGroup(const QString& code);
    // The system's name of a language, cut before its region ("German (Germany)" gives "German");
    // empty for a code the system does not know.
    static QString getLanguageName(const QString& code);
    // Rebuilds the string table for a code: 1 for English or a missing file, else the file's line count.
    int SetStringConst(const QString& code);

    const QString& code() const { return code_; }
    const QString& folder() const { return folder_; }

private:
    QString code_;
    QString folder_;
    Host host_;
};
