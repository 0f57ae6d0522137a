#pragma once

#include <QString>

// The program's own style sheet (lavender pages, an amethyst title strip, a black side menu), built
// into the program's resources; empty when it cannot be read.
QString pellucidStyleSheet();
