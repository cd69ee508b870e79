// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window. It composes its parts and wires them to the game: the
// controls and status labels (ControlPanel), the board on screen
// (BoardView), the game's files (GameFiles), the background decode of the
// neighbouring photos (Prefetcher) and the records. Its handlers translate
// the player's actions into the game's plain verbs and the parts' calls.

#include "board_view.h"
#include "control_panel.h"
#include "game_files.h"
#include "photo.h"
#include "platform.h"
#include "prefetch.h"
#include "session.h"
#include "single_instance.h"
#include "view.h"

#include "records.h"
#include "refusal.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class RecordsView;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(Session& session, Services services);
    ~TForm1() override;

    // The window's controls, as its design names them.
    ControlPanel& Panel() { return panel_; }
    const ControlPanel& Panel() const { return panel_; }
    BoardView& Board() { return board_; }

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
    // The records window, opened (or brought to the front) with the records
    // as they are now.
    void ShowRecords();
    RecordsView* RecordsWindow() const { return recordsView_; }

    // Modes and toggles.
    void SetMode(bool setup);
    void ShowSndIcon();
    void ShowNumIcon();

    // Pictures. A load refused returns the message the player is shown,
    // which ShowPix shows; a photo the decoder cannot read throws its
    // FileError to the guard.
    void AdjPixSiz();
    void ShowPix();
    Refusal LoadPix();
    Refusal LoadClip();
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

signals:
    // The keyboard's cursor stands on a new cell of the board (the game's
    // CursorCell()), or is gone (-1): after the change of the game that
    // moved or hid it (an arrow key, a click on the board, a change of mode,
    // a new board). Whatever follows the cursor connects here.
    void cursorMoved(int cell);

public:
    // Settings file and the saved puzzle: the game decides what is kept;
    // these read and write its files.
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
    void SetPreviewBitmap(QImage image) { board_.SetPreviewBitmap(std::move(image)); }

    // The error box, the one way a message reaches the player.
    void ShowErr(const std::string& text);

    // Another game holds the data directory: this one plays, writes
    // nothing there, and tells the player why at its start.
    void PlayWithoutSaving(const std::string& why);
    // The socket on which later starts hand their paths to this game; it
    // closes as soon as this game begins to close, so that a start then
    // waits for the lock instead of handing its path to a closing game.
    void ListenForStarts(std::unique_ptr<InstanceServer> server);

    // A running game handed a path by a second start (empty: only to come
    // to the front): opened as an argument would be in setup; in play the
    // puzzle stays and the player is told why.
    void HandedOver(const std::string& path);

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
    std::string outsidePath_;
    std::optional<OutsidePlace> outside_;
    // Paths a second start handed over before the first picture showed.
    std::vector<std::string> handedOver_;
    // The path of the drag over the window, as its moves offered it.
    std::optional<std::string> draggedPath_;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The notices the game gives: the chime and the error box.
    class FormNotices final : public Notices {
    public:
        explicit FormNotices(TForm1& form) : form_(form) {}
        void PlaySound(const std::string& file) override { form_.services_.sound.Play(file); }
        void ShowErr(const std::string& text) override { form_.ShowErr(text); }

    private:
        TForm1& form_;
    };
    // What the window does after each change of the game: a solve recorded,
    // the cursor followed.
    class FormWatcher final : public ChangeWatcher {
    public:
        explicit FormWatcher(TForm1& form) : form_(form) {}
        void BoardChanged(const BoardChange& change) override
        {
            if (change.solved)
                form_.RecordSolve(*change.solved);
            form_.FollowCursor();
        }

    private:
        TForm1& form_;
    };

    void ConnectControls();
    // Tells cursorMoved when the game's cursor is not where it was last told.
    void FollowCursor();
    // Keys of the board (Space, Return) go to the game unless a control of
    // the panel has the focus and takes them itself.
    bool BoardTakesKeys() const;
    // A solve's record kept and its summary shown.
    void RecordSolve(const SolveReport& report);
    void ShowFoundMsg();
    // The client area as the fit sees it.
    FitArea Area() const;
    // The first activation's two ways in.
    bool ContinueSavedPuzzle();
    void StartFromPhoto();
    // During the first activation, before the first photo's load: the
    // panel's texts for that photo and the window painted.
    void ShowFirstPhotoPanel();
    // Painting held from the first show, lifted, and lifted to paint now.
    void HoldPainting();
    void LiftHold();
    void PaintNow();
    // The first activation is over: the hold lifted, the pointer back.
    void EndStart();
    // The busy pointer over the game's windows, or the ordinary one.
    void SetBusy(bool busy);
    // The size a picture of this whole size must have on this screen: the
    // largest puzzle the client area holds for it, in device pixels.
    QSize NeedOnScreen(QSize full) const;
    // The photo and its picture for this screen: the prefetched ones when
    // they are there and large enough, with the preview made from the
    // picture, else read and decoded now, the preview made while it decodes.
    Prefetched PictureForScreen(const std::string& path);
    // The picture on show decoded again when the screen needs more pixels.
    void CoverScreen();
    // The bitmaps follow the density of the screen the window is on.
    void FollowDevicePixelRatio();
    // The photos next to the current one, decoded in the background.
    void PrefetchNeighbours();

    Session& session_;
    Game& game_;
    Services services_;
    ControlPanel panel_;
    BoardView board_;
    FormNotices notices_{*this};
    FormWatcher watcher_{*this};
    GameFiles files_;
    Prefetcher prefetch_;
    // A saved puzzle was to be continued at the first activation; cleared
    // when it was.
    bool restoreOld_ = false;
    bool activated_ = false;
    bool shown_ = false;
    // The first activation is under way.
    bool starting_ = false;
    // The window paints nothing from its first show until the first
    // activation has put its controls in place.
    bool paintHeld_ = false;
    bool busy_ = false;
    // The cursor's cell as cursorMoved last told it.
    int toldCursor_ = -1;
    // The client area the board was last fitted to.
    QSize fittedClient_;
    // The best solves and the saved puzzle's count, read at the start and
    // written at each solve and at closing.
    Records records_;
    // The records file could not be read at the start.
    bool recordsUnread_ = false;
    RecordsView* recordsView_ = nullptr;
    // The preview the background made of the picture just taken, for the
    // next DrawPreview when the board's size is the one it was made for.
    QImage readyPreview_;
    // The first activation waits until the window manager has given the
    // window its final size; refits wait until a burst of resizes is over.
    QTimer* activateTimer_ = nullptr;
    std::unique_ptr<InstanceServer> starts_;
    QTimer* refitTimer_ = nullptr;
};

} // namespace morvane
