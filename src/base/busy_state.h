#pragma once

#include <QObject>

#include <utility>

// The engine runs on the window's thread and lets the event loop turn while it lists a file; a batch
// of extractions, a report or a search does the same. Meanwhile the windows must not open, close,
// display or extract: those actions would meet a half-made object. Such work holds a BusyScope for its
// whole run; the windows ask isBusy() before every such action and follow changed() to disable their
// commands and show the busy cursor.
class BusyState final : public QObject {
    Q_OBJECT
public:
    bool isBusy() const { return depth_ > 0; }

signals:
    // With true when the first scope opens, with false when the last one closes.
    void changed(bool busy);

private:
    friend class BusyScope;
    void enter();
    void leave();

    int depth_ = 0;
};

// The program's one busy state. One thread uses it: the windows', on which all such work runs.
BusyState& busyState();

// Holds the busy state for as long as it lives; scopes nest, and the state ends with the outermost
// one, on every path out, exceptions included.
class BusyScope {
public:
    explicit BusyScope(BusyState& state = busyState());
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyState& state_;
};

// Runs `action` unless the program is busy; says whether it ran.
template <typename Action>
bool unlessBusy(Action&& action)
{
    if (busyState().isBusy())
        return false;
    std::forward<Action>(action)();
    return true;
}
