// Opening and closing the cache file of the main window.
#include "base/text_ids.h"
#include "ui/main/thumbsDbEngine1.h"

#include "base/busy_state.h"
#include "base/engine_context.h"
#include "base/errors.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"
#include "ui/main/category_buttons.h"
#include "ui/main/command_line_file.h"
#include "ui/main/errors_card.h"
#include "ui/main/listing_failures.h"
#include "ui/main/wait_card.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kIndexFileName = QStringLiteral("thumbcache_idx.db");
const QString kXpDatabaseName = QStringLiteral("thumbs.db");
const QString kThumbnailCacheKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThumbnailCache");
constexpr int kActionsCategory = 1;

QString folderOf(const QString& fileName)
{
    return platform::includeTrailingBackslash(QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()));
}

} // namespace

EngineContext TForm1::engineContext()
{
    return {thumbList_, strings_, log_, *waitCard_};
}

void TForm1::actOpenExecute()
{
    if (isBusy())
        return;
    stopPageShow();
    openFileDialog(false);
}

void TForm1::actBruteForceExecute()
{
    if (isBusy())
        return;
    stopPageShow();
    openFileDialog(true);
}

QString TForm1::openDialogFilter(bool carving) const
{
    const StringTable& t = strings_;
    const QString all = t.S(Text::AllFiles) + QStringLiteral(" (*.*)");
    if (!carving)
        return t.S(Text::ThumbnailCacheFiles) + QStringLiteral(" (*.db);;") + all;
    if (settings_.osMajor() < settings_.vistaMajor)
        return t.S(Text::SwapAndHibernationFiles) + QStringLiteral(" (*.sys);;") + all;
    return t.S(Text::SwapAndHibernationFiles) + QStringLiteral(" (pagefile*.sys win*.swp hiber*.sys swapfile*.sys);;")
        + all;
}

void TForm1::openFileDialog(bool carving)
{
    // The dialog keeps the system's own title.
    const std::optional<QString> chosen = seams_.dialogs.openFile({}, settings_.lastDir, openDialogFilter(carving));
    if (!chosen)
        return;
    const QString& name = *chosen;
    if (refuseUnopenable(name))
        return;
    settings_.lastDir = folderOf(name);
    store_.write(SettingName::lastDir, settings_.lastDir);
    openCacheFile(name, carving);
}

bool TForm1::refuseUnopenable(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isFile())
        return false;
    // A FIFO or a device is there but is no file to examine; saying it does not exist would be untrue.
    // Asked afresh: once it has looked at the file's type, QFileInfo says a FIFO does not exist.
    const bool special = QFileInfo::exists(fileName) && !info.isDir();
    const QString why =
        (special ? QStringLiteral("Not a regular file: ") : QStringLiteral("File does not exist: ")) + fileName;
    if (special)
        logError(log_, why, LogCode::caught, fileName);
    seams_.dialogs.message(platform::MessageKind::Error, strings_.S(Text::FatalError) + QLatin1Char('!'), why,
                           {platform::Button::Ok});
    return true;
}

bool TForm1::openCacheFile(const QString& fileName, bool carving)
{
    if (isBusy())
        return false;
    const quint64 logBefore = log_.writtenCount();
    // The locator can hand over a name that vanished since it was found.
    const bool openable = !refuseUnopenable(fileName);
    {
        const BusyScope busy;
        openCache_.reset();
        // Cleared here for every open, so that a file that vanished leaves no items of the previous
        // file behind a cache object that does not describe them.
        clearThumbList();
        try {
            if (openable)
                openCache_ = seams_.makeCache(engineContext(), settings_.thumbsPerPage, fileName, carving);
        } catch (const std::exception& error) {
            logError(log_, describeException(error), LogCode::caught, fileName);
            openCache_.reset();
            thumbList_.clear();
        }
        waitCard_->finish();
        itemCount_ = thumbList_.count();
        retitleListColumns();
    }

    if (itemCount_ == 0) {
        // An empty result must not pass for an empty file: the card says what stopped the listing.
        errorList_ += listingFailureLines(log_, logBefore, fileName, strings_);
        catMenuItems_->setCollapsed(kActionsCategory, true);
        emit listEmptied();
        showErrorsCard(Text::Open);
        return openable;
    }
    catMenuItems_->setCollapsed(kActionsCategory, false);
    emit listFilled();
    setActiveCard(MainCard::gallery);
    if (pageFocusWidget_)
        pageFocusWidget_->setFocus();
    return true;
}

void TForm1::openCommandLineFile(const QByteArray& name)
{
    const std::optional<QString> fileName = openableFileName(name);
    if (!fileName) {
        seams_.dialogs.message(platform::MessageKind::Error, strings_.S(Text::FatalError) + QLatin1Char('!'),
                               QStringLiteral("File name is not valid UTF-8, so the file cannot be opened: ")
                                   + shownFileName(name),
                               {platform::Button::Ok});
        return;
    }
    // A name with no file behind it is passed over without a word, as an unused argument.
    if (QFileInfo(*fileName).isFile())
        openCacheFile(*fileName, false);
}

void TForm1::autoOpenUserThumbcache()
{
    if (seams_.system.userName().isEmpty())
        return;
    QString folder = seams_.thumbCacheDir();
    QString path = folder + kIndexFileName;
    if (folder.isEmpty() || !QFileInfo(path).isFile()) {
        folder = platform::includeTrailingBackslash(IORegistry(seams_.registry, platform::RegistryRoot::CurrentUser,
                                                               kThumbnailCacheKey, {}, QStringLiteral("Location"),
                                                               QStringLiteral("read")));
        path = folder + kIndexFileName;
    }
    openOwnCache(folder, path);
}

void TForm1::autoOpenXpThumbsDb()
{
    const QString folder = seams_.specialFolder(platform::FolderKind::pictures);
    openOwnCache(folder, folder + kXpDatabaseName);
}

void TForm1::openOwnCache(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || !QFileInfo(path).isFile() || settings_.firstRun == 0)
        return;
    store_.write(SettingName::lastDir, folder);
    settings_.lastDir = folder;
    openCacheFile(path, false);
}

bool TForm1::closeCurrentCache()
{
    if (isBusy())
        return false;
    openCache_.reset();
    emit cacheClosed();
    return true;
}

void TForm1::clearThumbList()
{
    errorList_.clear();
    errorsCard_->clearTree();
    if (!thumbList_.isEmpty())
        thumbList_.clear();
    emit listCleared();
}
