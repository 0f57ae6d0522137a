#include "opencache/thumbCache.h"
#include "ui/main/thumbsDbEngine1.h"
#include "ui/options/popupInfo1.h"

#include <QAction>

void TForm1::setupFileInfo()
{
    QAction* action = actions_.fileInfoAct;
    connect(action, &QAction::triggered, this, &TForm1::fileInfoActExecute);
    // Only an open cache has information to show, and a listing may replace it at any moment.
    const auto enable = [this, action] { action->setEnabled(openCache_ && !isBusy()); };
    connect(this, &TForm1::busyChanged, this, enable);
    connect(this, &TForm1::cacheClosed, this, enable);
}

void TForm1::fileInfoActExecute()
{
    if (!openCache_ || isBusy() || !options_)
        return;
    options_->showFileInfo(openCache_->generation(), openCache_->fileInfo());
    options_->exec();
}
