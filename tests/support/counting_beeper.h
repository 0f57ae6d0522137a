#pragma once

#include "ui/widgets/system_beep.h"

// A beeper that counts the beeps a window would sound, for the tests to read.
struct CountingBeeper final : Beeper {
    void beep() override { ++count; }
    int count = 0;
};
