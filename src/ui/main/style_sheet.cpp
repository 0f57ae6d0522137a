#include "ui/main/style_sheet.h"

#include <QFile>

// The resources live in a static library; naming them here keeps the linker from dropping them.
static void initPellucidResources()
{
    Q_INIT_RESOURCE(pellucid);
}

QString pellucidStyleSheet()
{
    initPellucidResources();
    QFile file(QStringLiteral(":/style/pellucid.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
