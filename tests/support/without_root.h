// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Permissions bind every user but root, and CI runs the tests as root: a
// test of what a player is refused takes on the identity of nobody for a
// while, and a test that needs root's powers learns whether the run means
// to have them.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

// Debian's nobody and nogroup.
inline constexpr uid_t NobodyUid = 65534;
inline constexpr gid_t NobodyGid = 65534;

// Whether the run is meant to have root's powers: MORVANE_EXPECT_ROOT=1, as
// .ci/run sets it. A test that lacks one then fails where it would otherwise
// skip, so that a run without them cannot pass for a run of every test.
inline bool RootExpected()
{
    const char* expected = std::getenv("MORVANE_EXPECT_ROOT");
    return expected != nullptr && std::string_view(expected) == "1";
}

// Ends a test that lacks a power of root it needs: a skip that gives the
// reason, or a failure when the run expects root.
#define MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT(why)                                             \
    do {                                                                                  \
        if (::morvane::test::RootExpected())                                              \
            FAIL() << "MORVANE_EXPECT_ROOT=1 but the test cannot run as it must: " << why; \
        GTEST_SKIP() << why;                                                              \
    } while (false)

// For the life of the object a process run by root acts as nobody: nobody's
// user and group, real and effective (access(2), which Qt asks before it
// replaces a file, looks at the real ones), and no supplementary groups,
// where root's own group would be. Root stays the saved user and comes back
// at the end. A process run by anyone else stays as it is: permissions bind
// it already.
class WithoutRoot {
public:
    WithoutRoot()
    {
        if (::geteuid() != 0)
            return;
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
        ::getresuid(&uid_[0], &uid_[1], &uid_[2]);
        ::getresgid(&gid_[0], &gid_[1], &gid_[2]);
        dropped_ = true;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(NobodyGid, NobodyGid, -1) != 0 ||
            ::setresuid(NobodyUid, NobodyUid, 0) != 0) {
            error_ = errno;
            Restore();
        }
    }
    ~WithoutRoot() { Restore(); }
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

    // Why root could not give itself up (a container may deny it the change
    // of ids); empty when the process acts as nobody, or was never root.
    std::string Failure() const { return error_ != 0 ? std::strerror(error_) : std::string(); }

private:
    void Restore()
    {
        if (!dropped_)
            return;
        dropped_ = false;
        // Root's powers first, from the saved user: the rest needs them.
        [[maybe_unused]] const int e = ::setresuid(-1, 0, -1);
        [[maybe_unused]] const int u = ::setresuid(uid_[0], uid_[1], uid_[2]);
        [[maybe_unused]] const int g = ::setresgid(gid_[0], gid_[1], gid_[2]);
        [[maybe_unused]] const int s = ::setgroups(groups_.size(), groups_.data());
    }

    std::vector<gid_t> groups_;
    uid_t uid_[3] = {}; // real, effective, saved
    gid_t gid_[3] = {};
    bool dropped_ = false;
    int error_ = 0;
};

} // namespace morvane::test
