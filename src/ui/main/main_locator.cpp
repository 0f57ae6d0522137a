#include "locator/fileLocator.h"
#include "ui/main/thumbsDbEngine1.h"

void TForm1::actFileLocatorExecute()
{
    if (isBusy() || !fileLocator1)
        return;
    stopPageShow();
    fileLocator1->exec();
}
