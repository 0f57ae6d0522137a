/*
 * Keeps a pointer to the attached locator window and runs it when idle, stopping any page show
 * first.
 */
#include "locator/fileLocator.h"
#include "ui/main/thumbsDbEngine1.h"

void TForm1::actFileLocatorExecute()
{
    if (isBusy() || !fileLocator_)
        return;
    stopPageShow();
    fileLocator_->exec();
}

void TForm1::attachLocatorWindow(TfileLocator1& locator)
{
    fileLocator_ = &locator;
}

TfileLocator1* TForm1::fileLocator() const
{
    return fileLocator_;
}
