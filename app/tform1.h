// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window. Its handlers translate the player's actions into calls of
// the game's rules and of the window's parts: the controls (ControlPanel),
// the board on screen (BoardView) and the two files (GameFiles). As the
// game's view it hands what the rules draw and say to those parts.

#include "board_view.h"
#include "control_panel.h"
#include "game_files.h"
#include "platform.h"
#include "prefetch.h"
#include "session.h"
#include "view.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

class QTimer;

namespace morvane {

class TFSettings;

// The platform pieces the window uses.
struct Services {
    PictureDecoder& decoder;
    SoundPlayer& sound;
    Clipboard& clipboard;
    DocumentOpener& opener;
    Dialogs& dialogs;
};

class TForm1 : public QWidget, public ControlPanel, public GameView {
    Q_OBJECT
public:
    TForm1(Session& session, Services services);
    ~TForm1() override;

    // The settings dialog, created hidden with the window.
    TFSettings* FSettings = nullptr;

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormKeyDown(int key);
    void FormClose();
    void IPuzzleMouseDown(Qt::MouseButton button, int x, int y);
    void ISmallClick();
    void BSelectClick();
    void BClipClick();
    void SBSoundClick();
    void INumClick();
    void BShowGoodClick();
    void BExitClick();
    void STHelpClick();
    void SDownSMouseDown(ShapeControl* sender);
    void SDownMouseDown();
    void SUpMouseDown();
    void BSettingsClick();

    // Modes and toggles.
    void SetMode(bool setup);
    void ShowSndIcon();
    void ShowNumIcon();

    // Pictures.
    void AdjPixSiz(const std::string& caller);
    void ShowPix();
    bool LoadPix();
    bool LoadClip();
    void DrawPreview();
    void StepPix(bool forward);
    bool ClipHasBitmap();
    // Fits the picture on show to the client area the window has now,
    // keeping the board as it is, and draws preview and board again.
    void RefitBoard();

    // Keys beyond the window's controls: F11 switches full screen and Esc
    // leaves it; the board refits as on any resize, and nothing is saved.
    void ToggleFullScreen();
    void LeaveFullScreen();
    // Ctrl+Z takes the last move back in play; Ctrl+Y or Ctrl+Shift+Z makes
    // it again.
    void EditUndo();
    void EditRedo();

    // Settings file and the saved puzzle.
    void LoadIni();
    void SaveIni();
    bool RestoreGame();

    void InitPuzCanvas();
    bool RestoreOld() const { return restoreOld_; }
    bool Activated() const { return activated_; }

    // The two bitmaps of the board.
    const QImage& PuzzleBitmap() const { return board_.PuzzleBitmap(); }
    const QImage& PreviewBitmap() const { return board_.PreviewBitmap(); }
    // Puts a picture into the preview as if a load had drawn it.
    void SetPreviewBitmap(const QImage& image) { board_.SetPreviewBitmap(image); }

    // GameView.
    void DrawCell(const CellDrawing& cell) override;
    void DrawBoard(const BoardDrawing& board) override;
    void MarkSel(const Marker& marker) override;
    void DrawGroupLinks(const GroupLinks& links) override;
    void RepaintPuzzle() override;
    void PlaceBoardImages(const Rect& bounds) override;
    void SetScoreText(const std::string& text) override;
    void PuzzleSolved(const SolveReport& report) override;
    void HideCount() override;
    void ShowCount(const CountLabel& label) override;
    void SetShufText(const std::string& text) override;
    void SetSizeTexts(const std::string& size, const std::string& size2) override;
    void PlaySound(const std::string& file) override;
    void ShowErr(const std::string& text) override;

    // Runs a handler; a failure it does not handle itself reaches the
    // general error report and the game goes on.
    void Guarded(const std::function<void()>& handler);

    // Photos and folders opened from outside: arguments and drops.
    // The path the program was started with; FormCreate takes it.
    void SetOutsidePath(std::string path) { outsidePath_ = std::move(path); }
    // A JPEG photo or a folder of photos, taken as if the player had chosen
    // the folder in the settings dialog: the folder stored and scanned, and
    // the photo (or photo 0) shown in setup. False, with the error box, when
    // the path cannot be opened; then nothing changes.
    bool OpenFromOutside(const std::string& path);
    // Whether the window takes this drop now: one local JPEG photo or one
    // folder, in setup.
    bool TakesDrop(const QDropEvent& event) const;
    bool TakesPath(const std::string& path) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A path checked for opening: the folder to scan and the photo to show
    // (empty for a folder).
    struct OutsidePlace {
        std::string folder;
        std::string photo;
    };
    std::optional<OutsidePlace> CheckOutsidePath(const std::string& path);
    // Stores the folder as the photo directory and writes the settings.
    void StoreOutsideFolder(const OutsidePlace& place);
    // The photo's place in the scanned list; a photo the scan does not take
    // (a .jpeg) joins the list at its end.
    int32_t OutsidePhotoIndex(const OutsidePlace& place);
    // FormCreate: the start's path checked and its folder stored, before the
    // scan. FormActivate: its photo shown in place of a saved puzzle's.
    void TakeOutsidePath();
    bool ShowOutsidePhoto();
    // SaveIni: true while a saved puzzle that an opened path kept from being
    // restored is to stay on disk as it is, until another is saved.
    bool KeepsWaitingPuzzle(bool saved);
    std::string outsidePath_;
    std::optional<OutsidePlace> outside_;
    bool keepWaitingPuzzle_ = false;
    // The path of the drag over the window, as its moves offered it.
    std::optional<std::string> draggedPath_;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControls();
    void ShowFoundMsg();
    // The client area as the fit sees it.
    FitArea Area() const;
    // The first activation's two ways in.
    bool ContinueSavedPuzzle();
    void StartFromPhoto();
    // The size a picture of this whole size must have on this screen: the
    // largest puzzle the client area holds for it, in device pixels.
    QSize NeedOnScreen(QSize full) const;
    // The photo's picture for this screen: the prefetched one when it is
    // there and large enough, with the preview made from it, else decoded
    // now (and no preview).
    Prefetched PictureForScreen(const std::string& path, const Photo& photo);
    // The picture on show decoded again when the screen needs more pixels.
    void CoverScreen();
    // The bitmaps follow the density of the screen the window is on.
    void FollowDevicePixelRatio();
    // The photos next to the current one, decoded in the background.
    void PrefetchNeighbours();

    Session& session_;
    Game& game_;
    Services services_;
    BoardView board_;
    GameFiles files_;
    Prefetcher prefetch_;
    std::string loadErr_;
    bool restoreOld_ = false;
    bool activated_ = false;
    bool shown_ = false;
    // The client area the board was last fitted to.
    QSize fittedClient_;
    // The best solves, read at the start and written at each solve.
    Records records_;
    // The preview the background made of the picture just taken, for the
    // next DrawPreview when the board's size is the one it was made for.
    QImage readyPreview_;
    // The first activation waits until the window manager has given the
    // window its final size; refits wait until a burst of resizes is over.
    QTimer* activateTimer_ = nullptr;
    QTimer* refitTimer_ = nullptr;
};

} // namespace morvane
