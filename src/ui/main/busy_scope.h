#pragma once

#include "ui/main/thumbsDbEngine1.h"

// The main window's busy state for the length of work that lets events through (a listing, a batch
// of extractions), released on every path.
class BusyScope {
public:
    BusyScope(bool& busy, TForm1& window) : busy_(busy), window_(window)
    {
        busy_ = true;
        emit window_.busyChanged(true);
    }
    ~BusyScope()
    {
        busy_ = false;
        emit window_.busyChanged(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    TForm1& window_;
};
