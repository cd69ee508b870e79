// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved puzzle and the settings file it lies in: read at the start,
// continued or left waiting, and written again at closing. It keeps what
// the file holds beyond the game's options (the last saved puzzle and the
// bytes the game does not use) and lays a continued puzzle out through the
// game, whose board and count a closing saves.

#include "game.h"
#include "records.h"
#include "settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The picture of an unfinished puzzle as the window wrote it at closing:
// its whole size, the name it is saved under and its content key (empty
// when not known).
struct SavedPicture {
    int32_t w = 0;
    int32_t h = 0;
    std::string name;
    std::string photo;
};

// A waiting puzzle continued: the name its picture was saved under, and what
// its deal had counted when that was kept for it.
struct RestoredPuzzle {
    std::string name;
    std::optional<SavedProgress> count;
};

// What closing writes: the settings file, and what the records keep of the
// saved puzzle's count (kept as it is, or replaced, possibly by nothing).
struct Closing {
    std::vector<uint8_t> settingsFile;
    bool keepCount = false;
    std::optional<SavedProgress> count;
};

class SavedGame {
public:
    explicit SavedGame(Game& game) : game_(game) {}
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    // A settings file as read at the start (nothing when there is none):
    // true when it was one valid block and the game now holds its settings;
    // false when it holds an empty block, for the caller to announce a new
    // file and then take NewSettings.
    bool LoadSettingsFile(const std::optional<std::vector<uint8_t>>& file);
    // The game's options and move count, and the saved puzzle.
    void UseSettings(const Settings& settings);
    Settings CurrentSettings() const;
    // The settings file as it would be written now.
    std::vector<uint8_t> SettingsFile() const;
    // The last puzzle saved; its flag says whether it waits.
    const SavedPuzzle& Saved() const { return saved_; }

    // At the start: whether a puzzle waits, as the settings say, with its
    // picture there.
    bool Waits(bool pictureThere);
    bool Waiting() const { return state_ == State::Waits; }
    // Continues the waiting puzzle on its picture, of w x h: nothing, and
    // nothing changed, when its grid does not fit the board or the picture
    // is not the one saved with it. The count is taken when it was kept for
    // this very puzzle.
    std::optional<RestoredPuzzle> Restore(int32_t w, int32_t h, const std::optional<SavedProgress>& kept);
    // The start goes on without the waiting puzzle: it stays saved as it is
    // until another puzzle is saved.
    void Keep();
    // Its picture could not be read: the start goes on from a photo, and the
    // puzzle is not saved again.
    void Drop();
    // What closing writes, once the window has written the picture of an
    // unfinished puzzle (or not, or could not).
    Closing Close(const std::optional<SavedPicture>& written);

private:
    enum class State { None, Waits, Restored, Dropped, Kept };

    Game& game_;
    SavedPuzzle saved_;
    KeptBytes kept_;
    State state_ = State::None;
};

} // namespace morvane
