// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests: the real program under an X server, driven by xdotool.
// The test process looks at the screen through its own X connection.

#include "translations.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // The program's catalogues for this run's language, as the program
    // takes them: the windows are found by their titles in it.
    morvane::InstallTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
