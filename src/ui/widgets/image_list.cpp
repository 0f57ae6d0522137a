/*
 * Supplies the pictures for the image-list indices: four drawn by hand, the rest taken from the
 * current style's standard icons, each kept per style after its first request. Actions get their
 * picture and record the index in the "imageIndex" property, which actionImageIndex reads back,
 * giving -1 when it is unset.
 */
#include "ui/widgets/image_list.h"

#include "ui/widgets/mark_pictures.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QVariant>

namespace {

// Maps an index to the style's standard pixmap; SP_CustomBase marks an index with no standard
// picture, which drawnImageListIcon turns into a null icon.
QStyle::StandardPixmap standardPixmap(int index)
{
    using namespace ImageIndex;
    switch (index) {
    case menu:
        return QStyle::SP_TitleBarUnshadeButton;
    case openFile:
        return QStyle::SP_DialogOpenButton;
    case fileLocator:
        return QStyle::SP_FileDialogContentsView;
    case carving:
        return QStyle::SP_DriveHDIcon;
    case settings:
        return QStyle::SP_FileDialogDetailedView;
    case quit:
        return QStyle::SP_DialogCloseButton;
    case extract:
        return QStyle::SP_DialogSaveButton;
    case pdf:
        return QStyle::SP_FileIcon;
    case checkAll:
        return QStyle::SP_DialogApplyButton;
    case uncheckAll:
        return QStyle::SP_DialogCancelButton;
    case invertCheck:
        return QStyle::SP_BrowserReload;
    case reports:
        return QStyle::SP_DirHomeIcon;
    case addToReport:
        return QStyle::SP_FileDialogNewFolder;
    case help:
        return QStyle::SP_DialogHelpButton;
    case online:
        return QStyle::SP_DriveNetIcon;
    case about:
        return QStyle::SP_MessageBoxInformation;
    case fileInfo:
        return QStyle::SP_FileDialogInfoView;
    case previousPage:
        return QStyle::SP_ArrowLeft;
    case nextPage:
        return QStyle::SP_ArrowRight;
    case pageShowOn:
        return QStyle::SP_MediaPlay;
    case pageShowOff:
        return QStyle::SP_MediaStop;
    case bestFit:
        return QStyle::SP_TitleBarNormalButton;
    case actualSize:
        return QStyle::SP_TitleBarMaxButton;
    case rotateLeft:
        return QStyle::SP_MediaSeekBackward;
    case rotateRight:
        return QStyle::SP_MediaSeekForward;
    case view:
        return QStyle::SP_DesktopIcon;
    case openWith:
        return QStyle::SP_DirLinkIcon;
    case shortcut:
        return QStyle::SP_FileLinkIcon;
    case search:
        return QStyle::SP_FileDialogListView;
    case zoomIn:
        return QStyle::SP_ArrowUp;
    case zoomOut:
        return QStyle::SP_ArrowDown;
    case check:
        return QStyle::SP_DialogYesButton;
    case group:
        return QStyle::SP_DirIcon;
    case subGroup:
        return QStyle::SP_DirOpenIcon;
    case leaf:
        return QStyle::SP_FileIcon;
    case currentMark:
        return QStyle::SP_CommandLink;
    default:
        return QStyle::SP_CustomBase;
    }
}

// The rotate and zoom indices are drawn here because the style has no fitting picture; every other
// index goes to the style.
QIcon drawnImageListIcon(int index)
{
    switch (index) {
    case ImageIndex::rotateLeft:
        return turnArrowIcon(true);
    case ImageIndex::rotateRight:
        return turnArrowIcon(false);
    case ImageIndex::zoomIn:
        return zoomIcon(true);
    case ImageIndex::zoomOut:
        return zoomIcon(false);
    default:
        break;
    }
    const QStyle::StandardPixmap pixmap = standardPixmap(index);
    if (pixmap == QStyle::SP_CustomBase)
        return {};
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

QIcon imageListIcon(int index)
{
    // The style draws its standard pictures afresh on every call, and the details trees ask for a few
    // each time a row is chosen; the list keeps each picture once, with the style it came from, so
    // that another style draws its own.
    static constexpr const char* kKept = "pellucidImageList";
    // The kept pictures live in a dynamic property of the style object, so a different style
    // object starts with none. The hash is copied out, extended and stored back, and a null icon
    // for an unknown index is kept as well, so that index is not looked up again.
    QStyle* style = QApplication::style();
    auto kept = style->property(kKept).value<QHash<int, QIcon>>();
    if (const auto found = kept.constFind(index); found != kept.constEnd())
        return *found;
    QIcon icon = drawnImageListIcon(index);
    kept.insert(index, icon);
    style->setProperty(kKept, QVariant::fromValue(kept));
    return icon;
}

void setActionImage(QAction& action, int index)
{
    action.setIcon(imageListIcon(index));
    // actionImageIndex reads this property; the icon alone cannot tell which index it came from.
    action.setProperty("imageIndex", index);
}

QAction* namedAction(QObject* owner, const char* name, int image)
{
    // The owner becomes the action's QObject parent, so the action is deleted with it.
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    setActionImage(*action, image);
    return action;
}

int actionImageIndex(const QAction& action)
{
    const QVariant index = action.property("imageIndex");
    // An action never given a picture through setActionImage has no such property and yields -1,
    // the same value the tree nodes use for no picture.
    return index.isValid() ? index.toInt() : -1;
}
