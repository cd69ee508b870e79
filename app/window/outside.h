// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos and folders opened from outside the game: the path the program is
// started with (a file manager's "Open with" gives one), a photo or a folder
// dropped on the window, and a path a second start hands over. Each does
// what choosing the folder in the settings dialog does, and then shows the
// photo (or the folder's first).

#include "refusal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace morvane {

class ControlPanel;
class InstanceServer;
class Keeping;
class Outlet;
class PictureDecoder;
class PictureSource;
class BoardStage;
struct Session;

class OutsidePaths {
public:
    OutsidePaths(QWidget& window, Session& session, ControlPanel& panel, BoardStage& stage, PictureSource& pictures,
                 Keeping& keeping, PictureDecoder& decoder, Outlet& outlet);
    ~OutsidePaths();
    OutsidePaths(const OutsidePaths&) = delete;
    OutsidePaths& operator=(const OutsidePaths&) = delete;

    // The path the program was started with.
    void SetOutsidePath(std::string path) { startPath_ = std::move(path); }
    // At the window's creation, before the scan: the start's path checked
    // and its folder stored.
    void TakeStartPath();
    // At the first activation: the start's photo, to be shown in place of a
    // waiting puzzle, which stays saved; its index in the photo list, or
    // nothing when there is none.
    std::optional<int32_t> StartPhoto();
    // The first activation has begun, and ended: paths handed over before
    // it are taken up at its end.
    void Activating() { activated_ = true; }
    void Activated();

    // The socket on which later starts hand their paths to this game; it
    // closes as soon as this game begins to close, so that a start then
    // waits for the lock instead of handing its path to a closing game.
    void ListenForStarts(std::unique_ptr<InstanceServer> server);
    void StopListening();
    // A path handed over by a second start (empty: only to come to the
    // front): opened as an argument would be in setup; in play the puzzle
    // stays and the player is told why.
    void HandedOver(const std::string& path);

    // A JPEG photo or a folder of photos, taken as if the player had chosen
    // the folder in the settings dialog: the folder stored and scanned, and
    // the photo (or photo 0) shown in setup. Refused when the path cannot be
    // opened; nothing changes then.
    Refusal OpenFromOutside(const std::string& path);
    // Whether the window takes this path now: one local JPEG photo or one
    // folder, in setup, once the game has started.
    bool TakesPath(const std::string& path) const;
    bool TakesDrop(const QDropEvent& event) const;

    // The window's drag and drop.
    void DragEnter(QDragEnterEvent* event);
    void DragMove(QDragMoveEvent* event);
    void DragLeave();
    void Drop(QDropEvent* event);

private:
    // A path checked for opening: the folder to scan and the photo to show
    // (empty for a folder), or why it cannot be opened.
    struct Place {
        std::string folder;
        std::string photo;
        Refusal refusal;
    };
    Place Check(const std::string& path);
    // The photo's place in the scanned list; a photo the scan does not take
    // (a .jpeg) joins the list at its end.
    int32_t PhotoIndex(const Place& place);

    QWidget& window_;
    Session& session_;
    ControlPanel& panel_;
    BoardStage& stage_;
    PictureSource& pictures_;
    Keeping& keeping_;
    PictureDecoder& decoder_;
    Outlet& outlet_;
    std::string startPath_;
    std::optional<Place> startPlace_;
    bool activated_ = false;
    // Paths a second start handed over before the first picture showed.
    std::vector<std::string> handedOver_;
    // The path of the drag over the window, as its moves offered it.
    std::optional<std::string> draggedPath_;
    std::unique_ptr<InstanceServer> starts_;
};

} // namespace morvane
