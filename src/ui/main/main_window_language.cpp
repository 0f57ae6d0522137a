// The main window's texts from the language string table, and the language choice.
#include "base/text_ids.h"
#include "ui/main/thumbsDbEngine1.h"

#include "opencache/thumbCache.h"
#include "settings/langUnit.h"
#include "ui/main/category_buttons.h"
#include "ui/settings/language_radio_group.h"

#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

void TForm1::applyLanguage()
{
    const StringTable& t = strings_;
    toolbarCaption_->setText(t.S(Text::Pellucid));
    setWindowTitle(t.S(Text::Pellucid) + QLatin1Char(' ') + settings_.versionText);
    retitleListColumns();
    menuButton_->setToolTip(t.S(Text::HideMenu));
    actions_.applyLanguage(t);
    const int categories[] = {Text::File, Text::ThumbnailGallery, Text::ThumbnailDatabases, Text::Help};
    for (int i = 0; i < 4; ++i)
        catMenuItems_->setCategoryCaption(i, t.S(categories[i]));
    for (int i = 0; i < HelpPage::kTrees; ++i)
        helpPage_->tree(i)->setToolTip(t.S(Text::ClickToExpandNarrow));
    settingsPage_->applyLanguage();
    emit languageApplied();
    update();
}

void TForm1::retitleListColumns()
{
    const StringTable& t = strings_;
    listColumns_ = {t.S(Text::Number), t.S(Text::OriginalName), t.S(Text::Modified)};
    if (!openCache_)
        return;
    const QString name = openCache_->fileName();
    if (QFileInfo(name).fileName().toLower() == QStringLiteral("thumbcache_idx.db"))
        listColumns_[1] = t.S(Text::MaximumSizesAvailable);
    else if (name.toLower().contains(QStringLiteral("thumbcache_")))
        listColumns_[1] = t.S(Text::ExternalFileReference);
}

void TForm1::langRadioGroupClick(int index)
{
    if (!langUnit_)
        return;
    const QString code = settingsPage_->langRadioGroup().code(index);
    const int result = langUnit_->SetStringConst(code);
    applyLanguage();
    if (result != 0) {
        settings_.language = code;
        store_.write(SettingName::language, code);
    }
}
