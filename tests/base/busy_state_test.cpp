/*
 * Checks that BusyScope keeps a BusyState busy for its lifetime, that nested scopes stay busy
 * until the outermost ends, and that `changed` fires only on the outermost transitions.
 */
#include "base/busy_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(BusyState, ScopesNestAndEndOnEveryPath)
{
    try {
        const BusyScope outer;
        {
            const BusyScope inner;
            EXPECT_TRUE(busyState().isBusy());
        }
        EXPECT_TRUE(busyState().isBusy());
        throw std::runtime_error("listing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(busyState().isBusy());

    const QMetaObject::Connection thrower =
        QObject::connect(&busyState(), &BusyState::changed, [](bool) { throw std::runtime_error("observer"); });
    // The observer throws while the scope is being entered; the scope is never built, and the
    // state must come back not busy.
    EXPECT_THROW(BusyScope{}, std::runtime_error);
    QObject::disconnect(thrower);
    EXPECT_FALSE(busyState().isBusy());
}

TEST(BusyState, SaysWhenItChangesOnlyAtTheOutermostScope)
{
    BusyState state;
    QSignalSpy changes(&state, &BusyState::changed);
    {
        const BusyScope batch(state);
        const BusyScope listing(state);
        EXPECT_TRUE(state.isBusy());
        EXPECT_FALSE(busyState().isBusy()) << "a state of its own is not the program's";
    }
    EXPECT_FALSE(state.isBusy());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(changes[0][0].toBool());
    EXPECT_FALSE(changes[1][0].toBool());
}
