// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of one run of the game, owned by the application: the rules
// and their board, the settings file with the saved puzzle, the picture,
// the photo library and the paths. The windows work on it; nothing lives
// in globals.

#include "data_paths.h"
#include "game.h"
#include "library.h"
#include "picture.h"
#include "random.h"
#include "saved_game.h"

#include <chrono>

namespace morvane {

class SteadyClock final : public TickClock {
public:
    uint64_t TickCount() const override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

struct Session {
    Xoshiro256 random;
    SteadyClock clock;
    Game game{random, clock};
    SavedGame saved{game};
    Picture picture;
    PhotoLibrary library;
    Paths paths;
};

} // namespace morvane
