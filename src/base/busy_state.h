#pragma once

#include <functional>
#include <utility>

// The engine runs on the window's thread and lets the event loop turn while it lists a file. Meanwhile
// the window must not open, close, display or extract: those actions would meet a half-made object.
// A listing (or a batch that lets events through) holds a ListingInProgress for its whole run; the
// window asks listingInProgress() before every such action, or runs it through unlessListing().

bool listingInProgress();

// Called with true when the first scope opens and with false when the last one closes, so that the
// window can disable its actions and show the busy cursor. One observer; an empty function removes it.
void setListingObserver(std::function<void(bool busy)> observer);

// Marks a listing for as long as it lives; scopes nest, and the state ends with the outermost one,
// on every path out, exceptions included.
class ListingInProgress {
public:
    ListingInProgress();
    ~ListingInProgress();
    ListingInProgress(const ListingInProgress&) = delete;
    ListingInProgress& operator=(const ListingInProgress&) = delete;
};

// Runs `action` unless a listing is in progress; says whether it ran.
template <typename Action>
bool unlessListing(Action&& action)
{
    if (listingInProgress())
        return false;
    std::forward<Action>(action)();
    return true;
}
