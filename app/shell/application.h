// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: a failure that escapes every handler still ends
// in the general error report, and the game keeps running.

#include <QApplication>

namespace morvane {

class Outlet;

class MorvaneApplication : public QApplication {
public:
    MorvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Where the guard reports; none until the game's outlet exists.
    Outlet* ReportTo = nullptr;
};

// Pictures of a few megabytes come and go with every step, on the decoding
// threads as well: each gets a mapping of its own, returned to the system
// when it is freed. Left to itself, glibc raises its threshold to 32 MB at
// the first large free and then keeps such pictures in heaps it seldom
// gives back. Called first thing by the program (and its benchmark).
void GivePicturesMappingsOfTheirOwn();

// Where a font the windows name is missing, a face of the same metrics.
void InstallFontFallbacks();

} // namespace morvane
