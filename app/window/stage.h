// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window shows of the game: the picture taken from a photo or the
// clipboard, fitted with its grid to the client area, drawn into the
// preview and the board, and the mode the panel shows. The window's
// procedures of pictures and modes live here (ShowPix, AdjPixSiz,
// DrawPreview, StepPix, SetMode), for the window's handlers, its keys and
// its start to call.

#include "refusal.h"
#include "screen.h"

#include <QSize>

#include <string>

class QTimer;
class QWidget;

namespace morvane {

class BoardView;
class ControlPanel;
class Outlet;
class PictureSource;
struct Session;

class BoardStage {
public:
    BoardStage(QWidget& window, Session& session, ControlPanel& panel, BoardView& board, PictureSource& pictures,
               Outlet& outlet);
    BoardStage(const BoardStage&) = delete;
    BoardStage& operator=(const BoardStage&) = delete;

    // The client area the board is fitted into now, and the screen's ratio.
    Screen ScreenNow() const;

    // Setup or play: the game's mode and the panel's controls.
    void SetMode(bool setup);
    // The current picture (the clipboard's when FromClip is set, else photo
    // PixNum) loaded, fitted with a new deal and drawn into the preview;
    // a refusal goes to the outlet and the board stays as it was.
    void ShowPix();
    // The picture and grid fitted to the client area.
    void AdjPixSiz();
    // The picture scaled into the preview at the board's size.
    void DrawPreview();
    // The next or previous photo, in setup.
    void StepPix(bool forward);
    // The photo at index of the list, chosen in the photo chooser: what a
    // step that lands on it does, in either mode.
    void ChoosePix(int index);
    // The mode button: the other mode, the board as the game leaves it.
    void SwitchMode();
    // The clipboard button: the clipboard's picture, when it offers one.
    void UseClipboard();
    // The size selector: the next grid with more pieces (up) or fewer.
    void ChangeGridSize(bool up);
    // A button pressed on the board at a pixel of the puzzle image.
    void ClickBoard(Qt::MouseButton button, int x, int y);
    // The keyboard's cursor moved; on the board it takes the keyboard.
    void MoveCursor(int dx, int dy);
    // Space or Return at the cursor, when the board has the keyboard.
    void PressAtCursor();
    // The right button's view, from the keyboard.
    void ToggleView();
    // A move taken back, or made again.
    void Undo();
    void Redo();
    // The drawing defaults of the board, once before any drawing.
    void InitPuzCanvas();
    // The sound and number toggles, and the icons that show them.
    void ShowSndIcon();
    void ShowNumIcon();
    // The window's title: the last scan's text on one line.
    void ShowFoundMsg();

    // The window was resized: every control placed for the client area;
    // once the window is shown, the bitmaps follow its screen's density.
    void Layout(bool shown);
    // The same picture and board fitted to the client area the window has
    // now, and drawn again.
    void Refit();
    // The bitmaps take the density of the window's screen; true when it
    // changed, and the board is to be fitted again.
    bool FollowScreen();
    // The client area the board was last fitted to differs from now's.
    bool FittedToOtherSize() const;
    // The neighbouring photos decode in the background while in setup.
    void WantNeighbours();
    // Photo number index, about to be shown, decoding in the background
    // already.
    void WantPhotoOnShow(int32_t index);
    // The screen as the window's size lays it out, whether or not the panel
    // has been laid out yet: the start asks before it is.
    Screen ScreenAhead() const;

    // The sharp picture of a picture shown as its first look, once decoded
    // or read, drawn in its place.
    void Sharpen();
    // Sharpen is called until the sharp picture has come.
    void WatchSharpening();

private:
    // What every step does first, whether it moves or not.
    void LeaveClipboard();

    QWidget& window_;
    Session& session_;
    ControlPanel& panel_;
    BoardView& board_;
    PictureSource& pictures_;
    Outlet& outlet_;
    // The client area the board was last fitted to.
    QSize fittedClient_;
    QTimer* sharpWatch_ = nullptr; // the window's child
};

} // namespace morvane
