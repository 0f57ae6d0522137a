/*
 * Plays QApplication's beep through one function-local instance shared by every caller.
 */
#include "ui/widgets/system_beep.h"

#include <QApplication>

namespace {

class SystemBeeper final : public Beeper {
public:
    void beep() override { QApplication::beep(); }
};

} // namespace

Beeper& systemBeeper()
{
    static SystemBeeper beeper;
    return beeper;
}
