/*
 * Looks up a cell command's picture in the shared image list through the command's image index.
 */
#include "ui/gallery/gallery_marks.h"

#include "ui/widgets/image_list.h"

QIcon defaultCommandIcon(GalleryCommand command)
{
    return imageListIcon(commandImageIndex(command));
}
