/*
 * Chooses the interface language and fills the language choice from the .lang files in a folder.
 * The constructor folds the given code, loads the strings for the folded code, then lists the
 * languages with that code checked; both later steps use the folded code, so folding must come
 * first. Folding happens only when the host reports a first run. Names shown come from
 * systemLanguages with any bracketed part cut off.
 */
#include "settings/langUnit.h"

#include "base/string_table.h"
#include "settings/language_choice.h"
#include "settings/language_names.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace {

// Regional codes and the family code each folds to on the very first start.
const std::map<QString, QString>& foldingTable()
{
    // Built once on first use; emplace keeps the first family if a code were listed twice.
    static const std::map<QString, QString> table = [] {
        const std::pair<const char*, const char*> families[] = {
            {"FRA", "FRD FRI FRE FRH FRO FRF FRR FRN FRM FRB FRC FRS FRL"},
            {"DEU", "DEA DES DEC DEL"},
            {"RUS", "BEL UKR KKZ RUM"},
            {"ESP", "ESJ ESS ESB ESL ESO ESC ESK ESD ESF ESN ESG ESH ESM ESI ESA ESR ESU ESZ ESE EST ESY ESV"},
            {"PTB", "PTG"},
            {"CHS", "ZHH ZHM ZHI CHT"},
            {"NOR", "NON"},
            {"SVE", "SVF"},
            {"ITA", "ITS"},
            {"ARA", "ARU ARH ARG ARE ARI ARJ ARK ARB ARL ARM ARO ARQ ARS ART ARY"},
            {"MSL", "MSB"},
        };
        std::map<QString, QString> folded;
        // Each space-separated code maps to its family: "DEA" maps to "DEU".
        for (const auto& [family, codes] : families)
            for (const QString& code : QString::fromLatin1(codes).split(QLatin1Char(' ')))
                folded.emplace(code, QString::fromLatin1(family));
        return folded;
    }();
    return table;
}

struct LanguageEntry {
    QString name;
    QString code;
};

const QString kEnglish = QStringLiteral("ENU");

} // namespace

LangUnit::LangUnit(const QString& folder, const QString& code, Host host) : host_(std::move(host))
{
    const QString folded = normalizeLanguage(code);
    code_ = folded;
    folder_ = folder;
    SetStringConst(folded);
    fillLanguageRadioGroup(folded);
}

QString LangUnit::normalizeLanguage(const QString& code)
{
    // A firstRun of 0 keeps the code as given; any other value folds it.
    if (host_.firstRun == 0)
        return code;
    const auto& table = foldingTable();
    const auto found = table.find(code);
    if (found == table.end())
        return code;
    // The folded code is handed to the host's storeLanguage when one is set.
    if (host_.storeLanguage)
        host_.storeLanguage(found->second);
    return found->second;
}

int LangUnit::SetStringConst(const QString& code)
{
    return host_.strings.SetStringConst(code, folder_, host_.log);
}

QString LangUnit::getLanguageName(const QString& code)
{
    const QString wanted = code.toUpper();
    for (const SystemLanguage& language : systemLanguages()) {
        if (language.code.toUpper() != wanted)
            continue;
        const qsizetype bracket = language.name.indexOf(QLatin1Char('('));
        // Example: "German (Germany)" gives "German"; a name with no bracket is kept whole, and an
        // unknown code gives an empty name.
        return bracket < 0 ? language.name : language.name.left(bracket).trimmed();
    }
    return {};
}

void LangUnit::fillLanguageRadioGroup(const QString& code)
{
    LanguageChoice& group = host_.group;
    // Disarmed while it is refilled. With no .lang files the function returns below, leaving the
    // group empty and disarmed.
    group.setArmed(false);
    group.clear();

    const QStringList files =
        QDir(folder_).entryList({QStringLiteral("*.lang")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return;

    std::vector<LanguageEntry> entries{{getLanguageName(kEnglish), kEnglish}};
    for (const QString& file : files) {
        // The code is the file name's first three letters in capitals: "deu_x.lang" gives "DEU".
        const QString fileCode = file.left(3).toUpper();
        entries.push_back({getLanguageName(fileCode), fileCode});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const LanguageEntry& a, const LanguageEntry& b) {
        // Name and code are joined, so entries with the same name order by code.
        const QString left = (a.name + QLatin1Char('=') + a.code).toLower();
        const QString right = (b.name + QLatin1Char('=') + b.code).toLower();
        return QString::localeAwareCompare(left, right) < 0;
    });

    int current = -1;
    // The last entry matching the code is checked.
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (entries[static_cast<size_t>(i)].code == code)
            current = i;
    // English is always among the entries, so this fallback always finds an index.
    if (current < 0)
        for (int i = 0; i < static_cast<int>(entries.size()); ++i)
            if (entries[static_cast<size_t>(i)].code == kEnglish)
                current = i;

    for (const LanguageEntry& entry : entries)
        group.addItem(entry.name, entry.code);
    group.setCheckedIndex(current);
    group.setArmed(true);
}
