// SPDX-License-Identifier: GPL-3.0-or-later
// The instance tests need an event loop for the running game's end of the
// socket, and no window.

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
