#include "base/busy_state.h"

namespace {

// One thread touches these: the window's, on which every listing runs.
int openScopes = 0;
std::function<void(bool)>& observer()
{
    static std::function<void(bool)> instance;
    return instance;
}

} // namespace

bool listingInProgress()
{
    return openScopes > 0;
}

void setListingObserver(std::function<void(bool)> callback)
{
    observer() = std::move(callback);
}

ListingInProgress::ListingInProgress()
{
    // Counted only after the observer has run, so that an observer that throws leaves no scope behind.
    if (openScopes == 0 && observer())
        observer()(true);
    ++openScopes;
}

ListingInProgress::~ListingInProgress()
{
    if (--openScopes == 0 && observer()) {
        try {
            observer()(false);
        } catch (...) {
            // A destructor must not throw; the state itself has already ended.
        }
    }
}
