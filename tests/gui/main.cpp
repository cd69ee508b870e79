// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests run offscreen, with one application object for all.

#include "application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    morvane::MorvaneApplication app(argc, argv);
    morvane::InstallFontFallbacks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
