// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: a shell that builds its parts and forwards the player's
// actions to them. Its handlers, named as the window's design names them,
// each say in a few lines which part does what.
//
// The parts: the controls and status labels (ControlPanel), the board on
// screen (BoardView), the picture, fit and mode shown (BoardStage), where
// the picture comes from (PictureSource), what is kept between runs
// (Keeping), the start (StartSequence), paths from outside (OutsidePaths)
// and the keys (Keys).

#include "change.h"

#include <QWidget>

#include <functional>
#include <memory>

class QKeyEvent;
class QTimer;

namespace morvane {

class BoardStage;
class BoardView;
class Clipboard;
class ControlPanel;
class Dialogs;
class DocumentOpener;
class FocusFrames;
class Game;
class Keeping;
class Keys;
class Outlet;
class OutsidePaths;
class PictureDecoder;
class PhotoChooser;
class PictureSource;
class RecordsView;
class ShapeControl;
class SoundPlayer;
class StartSequence;
class TFSettings;
struct Session;

// The desktop's pieces the window uses, and the outlet of its messages.
struct Services {
    PictureDecoder& decoder;
    SoundPlayer& sound;
    Clipboard& clipboard;
    DocumentOpener& opener;
    Dialogs& dialogs;
    Outlet& outlet;
};

class TForm1 : public QWidget, private ChangeWatcher {
    Q_OBJECT
public:
    TForm1(Session& session, Services services);
    ~TForm1() override;

    // The parts, for the program's entry and the tests.
    ControlPanel& Panel() { return *panel_; }
    const ControlPanel& Panel() const { return *panel_; }
    BoardView& Board() { return *board_; }
    BoardStage& Stage() { return *stage_; }
    PictureSource& Pictures() { return *pictures_; }
    StartSequence& Start() { return *start_; }
    Keeping& Keeper() { return *keeping_; }
    OutsidePaths& Outside() { return *outside_; }
    RecordsView* RecordsWindow() const { return recordsView_; }
    PhotoChooser* ChooserWindow() const { return chooser_; }
    // The settings dialog, created hidden with the window.
    TFSettings* FSettings = nullptr;

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormKeyDown(const QKeyEvent& key);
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
    // The solve's summary clicked, or R: the records window, opened (or
    // brought to the front) with the records as they are now.
    void LRecordClick();
    // The photo caption clicked, or O: the photo chooser, listing the
    // photos as they are now.
    void LPixNumClick();

signals:
    // The keyboard's cursor stands on a new cell of the board (the game's
    // CursorCell()), or is gone (-1): after an arrow key, a click on the
    // board and a change of mode. Whatever follows the cursor, such as a
    // screen reader's focus, connects here.
    void cursorMoved(int cell);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class FormNotices;

    // Any change of the game: the cursor may have moved.
    void BoardChanged(const BoardChange& change) override;

    void ConnectControls();
    // Tells cursorMoved when the game's cursor is not where it was last told.
    void TellCursor();
    // The chooser's folder button: another folder taken, listed in it.
    void ChooserFolderClick();

    Session& session_;
    Game& game_;
    Services services_;
    std::unique_ptr<ControlPanel> panel_;
    std::unique_ptr<BoardView> board_;
    // The notices the game gives: the chime and the integrity report.
    std::unique_ptr<FormNotices> notices_;
    std::unique_ptr<PictureSource> pictures_;
    std::unique_ptr<Keeping> keeping_;
    std::unique_ptr<BoardStage> stage_;
    std::unique_ptr<OutsidePaths> outside_;
    std::unique_ptr<StartSequence> start_;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<FocusFrames> focusFrames_;
    RecordsView* recordsView_ = nullptr;
    PhotoChooser* chooser_ = nullptr;
    // The cursor's cell as cursorMoved last told it.
    int toldCursor_ = -1;
    // One refit for all the resizes that arrive together while the player
    // drags the window's edge.
    QTimer* refitTimer_ = nullptr;
};

} // namespace morvane
