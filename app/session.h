#pragma once
// The state of one run of the game, owned by the application: the rules
// with their settings block and board, the picture, the photo library and
// the paths. The windows work on it; nothing lives in globals.

#include "fit.h"
#include "game.h"
#include "library.h"
#include "data_paths.h"
#include "random.h"

#include <QImage>

#include <chrono>
#include <string>
#include <utility>

namespace morvane {

class SteadyClock final : public TickClock {
public:
    uint64_t TickCount() const override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

// The current picture at full resolution and where it came from.
struct Picture {
    QImage Pix;
    int32_t PixArea = 0;
    bool FromClip = false;
    // The name an unfinished puzzle is saved under: the photo's file name,
    // ClipboardName for a clipboard picture, or the name a restored puzzle
    // was saved with.
    std::string Name;

    int32_t Area() const { return PixelArea(Pix.width(), Pix.height()); }
    // PixArea follows Pix at the moments the game takes its measure.
    void Measure() { PixArea = Area(); }
    // A picture of more than 100 pixels can be played.
    bool Playable() const { return Area() > 100; }
    // Takes a loaded picture in place of the one on show, with the name it
    // is saved under, when it has more than 100 pixels; a smaller one is
    // refused and changes nothing.
    bool Take(QImage picture, std::string name)
    {
        if (PixelArea(picture.width(), picture.height()) <= 100)
            return false; // not playable
        Pix = std::move(picture);
        Measure();
        Name = std::move(name);
        return true;
    }
};

// A clipboard picture is saved under this name; no photo has it, since
// every photo's name ends in ".jpg".
inline const std::string ClipboardName = "Clipboard";

struct Session {
    Xoshiro256 random;
    SteadyClock clock;
    Game game{random, clock};
    Picture picture;
    PhotoLibrary library;
    Paths paths;
};

} // namespace morvane
