// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What this process has read from files, as the kernel counts it: a test of
// a file refused for its size reads how much of it was read anyway.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace morvane::test {

// The bytes this process has read from files so far (rchar).
inline uint64_t BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    uint64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

} // namespace morvane::test
