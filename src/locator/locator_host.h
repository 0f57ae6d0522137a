#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class LogSink;
class StringTable;

namespace platform {
class Dialogs;
}

// What the file locator needs of the main window. The program passes the main window through
// MainWindowLocatorHost; tests pass a fake that records what was opened.
class LocatorHost {
public:
    virtual ~LocatorHost() = default;

    virtual const StringTable& strings() const = 0;
    virtual platform::Dialogs& dialogs() = 0;
    virtual LogSink& log() = 0;

    // Lists the file in the main window; the main window reports its own failures.
    virtual void openCacheFile(const QString& path) = 0;
    virtual void closeCurrentCache() = 0;
    // The full name of the cache the main window has open; empty when none is.
    virtual QString openCacheFileName() const = 0;

    // The main window's outer bounds on the screen, its side menu's width and its gallery panel's height:
    // the locator lies over the main window between the side menu and the gallery.
    virtual QRect mainWindowFrame() const = 0;
    virtual int sideMenuWidth() const = 0;
    virtual int galleryPanelHeight() const = 0;

    virtual int fileShowDelaySeconds() const = 0;
    // The gallery lists thumbnails on more than one page.
    virtual bool galleryHasSeveralPages() const = 0;
    virtual void prevGalleryPage() = 0;
    virtual void nextGalleryPage() = 0;
    virtual void openOnlineSupport() = 0;
    // Windows before Vista had no activity indicator; the major version decides whether it is shown.
    virtual int osMajorVersion() const = 0;

    // The lines where a batch collects its failures.
    virtual QStringList& errFilesListBox() = 0;
};

// The options window's cards the locator uses: the masks card to choose masks, the errors card to show
// a batch's failures.
class LocatorOptions {
public:
    virtual ~LocatorOptions() = default;
    // Shows the masks, all ticked, and returns the ones left ticked, in list order.
    virtual QStringList chooseMasks(const QStringList& offered) = 0;
    virtual void showErrors(const QString& title, const QStringList& lines) = 0;
};
