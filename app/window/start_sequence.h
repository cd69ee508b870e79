// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's start and its first picture: the window's creation (the data
// directory, the settings, the records, the start's path and the scan), and
// its first activation, which continues the saved puzzle or shows the first
// photo. Until the first picture is there the window paints nothing and the
// pointer is busy, so the player never sees a window half made.

#include <QCoreApplication>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace morvane {

class ControlPanel;
class Keeping;
class Outlet;
class OutsidePaths;
class PictureSource;
class BoardStage;
struct Session;

class StartSequence : public QObject {
    Q_DECLARE_TR_FUNCTIONS(StartSequence)

public:
    // activate is the window's activation handler, which the first
    // activation runs.
    StartSequence(QWidget& window, Session& session, ControlPanel& panel, BoardStage& stage, PictureSource& pictures,
                  Keeping& keeping, OutsidePaths& outside, Outlet& outlet, std::function<void()> activate);
    ~StartSequence() override;

    // The window's creation, before it is shown.
    void Create();
    // The first show: painting held until the first activation, which
    // follows at once.
    void Shown();
    // The first activation: the saved puzzle continued, or the first photo
    // shown. Runs once.
    void Activate();

    // A saved puzzle is to be continued at the first activation; cleared
    // when it was.
    bool RestoreOld() const { return restoreOld_; }
    bool WasShown() const { return shown_; }
    bool Activated() const { return activated_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the first activation shows: the start's own photo, a saved
    // puzzle, or photo 0. Decided once, at the window's creation.
    void ChooseFirstPicture();
    // The photo the first activation will show, when it will show one.
    std::optional<int32_t> FirstPhoto() const;
    // What the first activation will show, decoded or read in the
    // background from now on: the photo, or the waiting puzzle's picture.
    void ReadFirstPictureAhead();
    // The first activation's two ways in.
    bool ContinueSavedPuzzle();
    // Photo number index shown in setup, with a new deal: the start's own
    // photo, or photo 0.
    void ShowFirstPhoto(int32_t index);
    // Before the first photo's load: the window painted, with no picture
    // yet, under the busy pointer.
    void ShowPanelWhileDecoding();
    // Before a waiting puzzle's picture is taken: the window painted in
    // play, with no picture yet, while the picture is still being read.
    void ShowPanelWhileReading();
    // Painting held from the first show, lifted, and lifted to paint now.
    void HoldPainting();
    void LiftHold();
    void PaintNow();
    // The first activation is over: the hold lifted, the pointer back.
    void EndStart();
    // The busy pointer over the game's windows, or the ordinary one.
    void SetBusy(bool busy);

    QWidget& window_;
    Session& session_;
    ControlPanel& panel_;
    BoardStage& stage_;
    PictureSource& pictures_;
    Keeping& keeping_;
    OutsidePaths& outside_;
    Outlet& outlet_;
    std::function<void()> activate_;
    bool chosen_ = false;
    std::optional<int32_t> startPhoto_;
    bool restoreOld_ = false;
    bool shown_ = false;
    bool activated_ = false;
    // The first activation is under way.
    bool starting_ = false;
    // The window paints nothing from its first show until the first
    // activation has put its controls in place.
    bool paintHeld_ = false;
    bool busy_ = false;
};

} // namespace morvane
