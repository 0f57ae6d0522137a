/*
 * Adapts the main window to the locator's host interface: nearly every method reads or forwards to
 * a member of the form, and the one exception, the system version, comes from the system
 * information it was given. Where a part of the form may be absent, the method returns a neutral
 * value instead: an empty cache name, a zero width or height, or a one-second delay.
 * ChecklistLocatorOptions asks for file masks in a modal checklist and shows error lines through
 * the host's dialogs. attachFileLocator lets the main window fetch the locator's actions on
 * demand.
 */
#include "locator/main_window_host.h"

#include "opencache/thumbCache.h"
#include "locator/fileLocator.h"
#include "platform/dialogs.h"
#include "platform/system_info.h"
#include "ui/gallery/gallery_card.h"
#include "ui/main/thumbsDbEngine1.h"
#include "ui/settings/settings_page.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

const StringTable& MainWindowLocatorHost::strings() const
{
    return form_.HintsList;
}

platform::Dialogs& MainWindowLocatorHost::dialogs()
{
    return form_.dialogs();
}

LogSink& MainWindowLocatorHost::log()
{
    return form_.log;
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
    // Empty when no cache is open.
    return form_.thumbCache ? form_.thumbCache->fileName() : QString();
}

QRect MainWindowLocatorHost::mainWindowFrame() const
{
    return form_.frameGeometry();
}

int MainWindowLocatorHost::sideMenuWidth() const
{
    // Zero when the split view does not exist.
    return form_.SplitView1 ? form_.SplitView1->width() : 0;
}

int MainWindowLocatorHost::galleryPanelHeight() const
{
    // The picture grid lies below the locator; the locator keeps at least the upper half so that its
    // list has room even when the grid fills the card.
    const int grid = form_.gallery() && form_.gallery()->gridPanel() ? form_.gallery()->gridPanel()->height() : 0;
    // A 700-pixel grid in a 1000-pixel frame gives min(700, 500) = 500; a 300-pixel grid gives
    // 300; no gallery or grid gives 0.
    return std::min(grid, form_.frameGeometry().height() / 2);
}

int MainWindowLocatorHost::fileShowDelaySeconds() const
{
    // One second when there is no settings page.
    return form_.settingsPage() ? form_.settingsPage()->fileDelay() : 1;
}

bool MainWindowLocatorHost::galleryHasSeveralPages() const
{
    // True only with at least one cached entry listed and a gallery of two pages or more.
    return form_.thumbCacheListView.count() > 0 && form_.gallery() && form_.gallery()->pageCount() >= 2;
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
    return form_.errFilesListBox;
}

QStringList ChecklistLocatorOptions::chooseMasks(const QStringList& offered)
{
    // The layout, list, items and buttons are all owned by this stack dialog and go with it on
    // return.
    QDialog dialog(QApplication::activeWindow());
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (const QString& mask : offered) {
        auto* item = new QListWidgetItem(mask, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every mask starts ticked, so closing the dialog unchanged selects all offered masks.
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec(); // how it was closed does not matter: the ticks are the answer
    QStringList ticked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ticked.append(list->item(i)->text());
    return ticked;
}

void ChecklistLocatorOptions::showErrors(const QString& title, const QStringList& lines)
{
    // One warning box with the lines joined by newlines, offering only OK.
    host_.dialogs().message(platform::MessageKind::Warning, title, lines.join(QLatin1Char('\n')),
                            {platform::Button::Ok});
}

void attachFileLocator(TForm1& form, TfileLocator1& locator)
{
    // The locator is captured by reference, so it must outlive every call the form makes through
    // this callback; the language is applied on each call so the action texts follow the current
    // language.
    form.programMapSources().locatorActions = [&locator] {
        locator.applyLanguage();
        return locator.fileLActionList();
    };
}
