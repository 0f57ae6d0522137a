#include "base/busy_state.h"

BusyState& busyState()
{
    static BusyState instance;
    return instance;
}

void BusyState::enter()
{
    // Counted only after the followers have run, so that one that throws leaves no scope behind.
    if (depth_ == 0)
        emit changed(true);
    ++depth_;
}

void BusyState::leave()
{
    if (--depth_ == 0) {
        try {
            emit changed(false);
        } catch (...) {
            // A scope's destructor must not throw; the state itself has already ended.
        }
    }
}

BusyScope::BusyScope(BusyState& state) : state_(state)
{
    state_.enter();
}

BusyScope::~BusyScope()
{
    state_.leave();
}
