#pragma once

#include "locator/locator_host.h"

class TForm1;
class TfileLocator1;
class TpopupInfo1;

namespace platform {
class SystemInfo;
}

// The main window as the file locator sees it.
class MainWindowLocatorHost final : public LocatorHost {
public:
    MainWindowLocatorHost(TForm1& form, const platform::SystemInfo& system) : form_(form), system_(system) {}

    const StringTable& strings() const override;
    platform::Dialogs& dialogs() override;
    LogSink& log() override;
    void openCacheFile(const QString& path) override;
    void closeCurrentCache() override;
    QString openCacheFileName() const override;
    QRect mainWindowFrame() const override;
    int sideMenuWidth() const override;
    int galleryPanelHeight() const override;
    int fileShowDelaySeconds() const override;
    bool galleryHasSeveralPages() const override;
    void prevGalleryPage() override;
    void nextGalleryPage() override;
    void openOnlineSupport() override;
    int osMajorVersion() const override;
    QStringList& errFilesListBox() override;

private:
    TForm1& form_;
    const platform::SystemInfo& system_;
    QStringList batchErrors_;
};

// The options window's masks and errors cards, each shown modally.
class OptionsWindowLocatorOptions final : public LocatorOptions {
public:
    explicit OptionsWindowLocatorOptions(TpopupInfo1& window) : window_(window) {}
    QStringList chooseMasks(const QStringList& offered) override;
    void showErrors(const QString& title, const QStringList& lines) override;

private:
    TpopupInfo1& window_;
};

// Lets the main window open the locator and list its commands on the help page.
void attachFileLocator(TForm1& form, TfileLocator1& locator);
