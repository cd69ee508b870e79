// SPDX-License-Identifier: GPL-3.0-or-later
#include "saved_game.h"

#include "fit.h"
#include "settings_codec.h"

#include <algorithm>

namespace morvane {

bool SavedGame::LoadSettingsFile(const std::optional<std::vector<uint8_t>>& file)
{
    if (file) {
        if (auto settings = SettingsCodec::Decode(*file)) {
            UseSettings(*settings);
            return true;
        }
    }
    UseSettings(Settings{});
    return false;
}

void SavedGame::UseSettings(const Settings& settings)
{
    game_.UseSettings(settings.options, settings.moves);
    saved_ = settings.saved;
    kept_ = settings.kept;
}

Settings SavedGame::CurrentSettings() const
{
    return {game_.options(), game_.Moves(), saved_, kept_};
}

std::vector<uint8_t> SavedGame::SettingsFile() const
{
    return SettingsCodec::Encode(CurrentSettings());
}

bool SavedGame::Waits(bool pictureThere)
{
    state_ = saved_.waiting && pictureThere ? State::Waits : State::None;
    return state_ == State::Waits;
}

std::optional<RestoredPuzzle> SavedGame::Restore(int32_t w, int32_t h, const std::optional<SavedProgress>& kept)
{
    // Only a grid the board can hold, with a whole arrangement, on the
    // picture that was saved with it: another copy's picture on this grid
    // would be no puzzle at all.
    if (!saved_.Fits() || !saved_.PictureMatches(w, h) || PixelArea(w, h) <= 100) {
        state_ = State::Dropped;
        return std::nullopt;
    }
    std::optional<SavedProgress> count;
    std::optional<DealProgress> before;
    if (kept && kept->puzzle == PuzzleFingerprint(saved_)) {
        count = kept;
        before = DealProgress{kept->movesMade, kept->ms, kept->par};
    }
    game_.ContinuePuzzle(saved_.cols, saved_.rows, saved_.order, before);
    state_ = State::Restored;
    return RestoredPuzzle{saved_.pixName, count};
}

void SavedGame::Keep()
{
    if (state_ == State::Waits)
        state_ = State::Kept;
}

void SavedGame::Drop()
{
    if (state_ == State::Waits)
        state_ = State::Dropped;
}

Closing SavedGame::Close(const std::optional<SavedPicture>& written)
{
    Closing closing;
    const BoardState& board = game_.board();
    if (written) {
        saved_.waiting = true;
        saved_.order = board.Order();
        saved_.cols = board.Cols();
        saved_.rows = board.Rows();
        // The file keeps the low 16 bits of each side, and 255 bytes of the name.
        saved_.pixW = static_cast<int16_t>(written->w);
        saved_.pixH = static_cast<int16_t>(written->h);
        saved_.pixName = written->name.substr(0, std::min(written->name.size(), ShortTextMax));
        state_ = State::None;
        if (const auto progress = game_.Progress(); progress && !written->photo.empty())
            closing.count = SavedProgress{PuzzleFingerprint(saved_), progress->movesMade, progress->playMs,
                                          progress->par, written->photo, written->name};
    } else if (state_ == State::Kept || (state_ == State::Waits && board.Cells() == 0)) {
        // A puzzle that waited and was not taken up (a photo opened at the
        // start, or a close before the first picture) stays saved as it is.
        closing.keepCount = true;
    } else {
        // The fields of the last saved puzzle stay; only the flag goes.
        saved_.waiting = false;
    }
    closing.settingsFile = SettingsFile();
    return closing;
}

} // namespace morvane
