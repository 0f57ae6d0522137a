#include "ui/main/main_window_host.h"

#include "locator/fileLocator.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/system_info.h"
#include "ui/gallery/gallery_card.h"
#include "ui/main/thumbsDbEngine1.h"
#include "ui/options/popupInfo1.h"
#include "ui/settings/settings_page.h"

const StringTable& MainWindowLocatorHost::strings() const
{
    return form_.strings();
}

platform::Dialogs& MainWindowLocatorHost::dialogs()
{
    return form_.dialogs();
}

LogSink& MainWindowLocatorHost::log()
{
    return form_.log();
}

void MainWindowLocatorHost::openCacheFile(const QString& path)
{
    form_.openCacheFile(path, false);
}

void MainWindowLocatorHost::closeCurrentCache()
{
    form_.closeCurrentCache();
}

QString MainWindowLocatorHost::openCacheFileName() const
{
    return form_.openCache() ? form_.openCache()->fileName() : QString();
}

QRect MainWindowLocatorHost::mainWindowFrame() const
{
    return form_.frameGeometry();
}

int MainWindowLocatorHost::sideMenuWidth() const
{
    return form_.sideMenu() ? form_.sideMenu()->width() : 0;
}

int MainWindowLocatorHost::galleryPanelHeight() const
{
    // The picture grid lies below the locator; the locator keeps at least the upper half so that its
    // list has room even when the grid fills the card.
    const int grid = form_.gallery() && form_.gallery()->gridPanel() ? form_.gallery()->gridPanel()->height() : 0;
    return std::min(grid, form_.frameGeometry().height() / 2);
}

int MainWindowLocatorHost::fileShowDelaySeconds() const
{
    return form_.settingsPage() ? form_.settingsPage()->fileDelay() : 1;
}

bool MainWindowLocatorHost::galleryHasSeveralPages() const
{
    return form_.thumbList().count() > 0 && form_.gallery() && form_.gallery()->pageCount() >= 2;
}

void MainWindowLocatorHost::prevGalleryPage()
{
    if (form_.gallery())
        form_.gallery()->prevPageActExecute();
}

void MainWindowLocatorHost::nextGalleryPage()
{
    if (form_.gallery())
        form_.gallery()->nextPageActExecute();
}

void MainWindowLocatorHost::openOnlineSupport()
{
    form_.actHelpOnlineExecute();
}

int MainWindowLocatorHost::osMajorVersion() const
{
    return system_.osMajorVersion();
}

QStringList& MainWindowLocatorHost::errFilesListBox()
{
    return batchErrors_;
}

QStringList OptionsWindowLocatorOptions::chooseMasks(const QStringList& offered)
{
    window_.showMasks(offered);
    window_.exec(); // how it was closed does not matter: the ticks are the answer
    return window_.checkedMasks();
}

void OptionsWindowLocatorOptions::showErrors(const QString& title, const QStringList& lines)
{
    window_.showErrors(title, lines);
    window_.exec();
}

void attachFileLocator(TForm1& form, TfileLocator1& locator)
{
    form.attachLocatorWindow(locator);
    form.programMapSources().locatorActions = [&locator] {
        locator.applyLanguage();
        return locator.fileLActionList();
    };
}
