// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QFont>
#include <QFontDatabase>

#include <exception>

namespace morvane {

MorvaneApplication::MorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// An exception that leaves an event handler is caught here instead of unwinding through Qt's event
// loop, and false is then returned as if nobody had handled the event.
bool MorvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (ReportError)
            ReportError(e.what());
    } catch (...) {
        if (ReportError)
            ReportError("An unknown error occurred.");
    }
    return false;
}

void InstallFontFallbacks()
{
    struct Fallback {
        const char* family;
        const char* sameMetrics;
    };
    for (const Fallback f : {Fallback{"Arial", "Liberation Sans"}, {"Arial Narrow", "Liberation Sans Narrow"},
                             {"Times New Roman", "Liberation Serif"}, {"Microsoft Sans Serif", "Liberation Sans"}}) {
        // Must run after the application object exists, since QFontDatabase needs it. A family the
        // system has gets no substitute.
        if (!QFontDatabase::hasFamily(f.family))
            QFont::insertSubstitution(f.family, f.sameMetrics);
    }
}

} // namespace morvane
