// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "outlet.h"

#include <QFont>
#include <QFontDatabase>

#include <malloc.h>

namespace morvane {

// Passes events through the outlet's guard once ReportTo is set, and straight to Qt before that;
// two free functions set up memory and fonts for the whole process.
MorvaneApplication::MorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MorvaneApplication::notify(QObject* receiver, QEvent* event)
{
    if (!ReportTo)
        return QApplication::notify(receiver, event);
    // Stays false when the handler throws, as Guarded keeps the exception from coming through.
    bool handled = false;
    ReportTo->Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void GivePicturesMappingsOfTheirOwn()
{
    // Setting these values also switches off glibc's own adjustment of the thresholds.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}

void InstallFontFallbacks()
{
    struct Fallback {
        const char* family;
        const char* sameMetrics;
    };
    for (const Fallback f : {Fallback{"Arial", "Liberation Sans"}, {"Arial Narrow", "Liberation Sans Narrow"},
                             {"Times New Roman", "Liberation Serif"}, {"Microsoft Sans Serif", "Liberation Sans"}}) {
        if (!QFontDatabase::hasFamily(f.family))
            QFont::insertSubstitution(f.family, f.sameMetrics);
    }
}

} // namespace morvane
