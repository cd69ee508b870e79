// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game asks of the window, in three parts that the window's parts
// each implement: the board on screen, the status labels, and the notices
// (the sound and the error box). The Qt window paints pixels; tests record
// the calls and their values. What a verb changed, a solve included, is told
// to the game's watchers (change.h).

#include "drawing.h"
#include "layout.h"
#include "progress.h"

#include <cstdint>
#include <string>

namespace morvane {

// Drawing into the puzzle bitmap. DrawCell does not repaint; DrawBoard,
// MarkSel and DrawGroupLinks do. A marker of colour index 0 only repaints.
class BoardCanvas {
public:
    virtual ~BoardCanvas() = default;
    virtual void DrawCell(const CellDrawing& cell) = 0;
    virtual void DrawBoard(const BoardDrawing& board) = 0;
    virtual void MarkSel(const Marker& marker) = 0;
    virtual void DrawGroupLinks(const GroupLinks& links) = 0;
    virtual void RepaintPuzzle() = 0;
    // The keyboard's cursor over a cell; it does not repaint. The game takes
    // it away by drawing the cell again.
    virtual void DrawCursor(const CursorFrame& /*frame*/) {}
    // The fit gives the puzzle bitmap a new, blank size and places both board
    // images on the same rectangle.
    virtual void PlaceBoardImages(const Rect& bounds) = 0;
};

class StatusLabels {
public:
    virtual ~StatusLabels() = default;
    virtual void SetScoreText(const std::string& text) = 0;                           // LScore
    virtual void HideCount() = 0;                                                     // LCount
    virtual void ShowCount(const CountLabel& label) = 0;                              // LCount
    virtual void SetShufText(const std::string& text) = 0;                            // LShuf
    virtual void SetSizeTexts(const std::string& size, const std::string& size2) = 0; // LSize, LSize2
};

class Notices {
public:
    virtual ~Notices() = default;
    // Starts a sound in the background; a missing file plays nothing.
    virtual void PlaySound(const std::string& file) = 0;
    // The modal error box; returns when the player has closed it.
    virtual void ShowErr(const std::string& text) = 0;
};

// The three parts, as the game holds them.
struct ViewParts {
    BoardCanvas* board = nullptr;
    StatusLabels* labels = nullptr;
    Notices* notices = nullptr;
};

// A view of all three in one, as a test records them in one list.
class GameView : public BoardCanvas, public StatusLabels, public Notices {
public:
    ViewParts Parts() { return {this, this, this}; }
};

// A view that shows nothing: the game's own until a window is attached, and
// a base for views that need only some of the calls.
class NullView : public GameView {
public:
    void DrawCell(const CellDrawing&) override {}
    void DrawBoard(const BoardDrawing&) override {}
    void MarkSel(const Marker&) override {}
    void DrawGroupLinks(const GroupLinks&) override {}
    void RepaintPuzzle() override {}
    void PlaceBoardImages(const Rect&) override {}
    void SetScoreText(const std::string&) override {}
    void HideCount() override {}
    void ShowCount(const CountLabel&) override {}
    void SetShufText(const std::string&) override {}
    void SetSizeTexts(const std::string&, const std::string&) override {}
    void PlaySound(const std::string&) override {}
    void ShowErr(const std::string&) override {}
};

} // namespace morvane
