#pragma once

// The sound a window makes when it refuses a command, such as a zoom past its limit. Tests give one
// that counts.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// The system's own beep.
Beeper& systemBeeper();
