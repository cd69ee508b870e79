// SPDX-License-Identifier: GPL-3.0-or-later
#include "outside.h"

#include "control_panel.h"
#include "data_paths.h"
#include "file_error.h"
#include "keeping.h"
#include "messages.h"
#include "outlet.h"
#include "photo.h"
#include "picture_source.h"
#include "session.h"
#include "single_instance.h"
#include "stage.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

// Only text is lowered, so end must be given in lower case: "A.JPG" matches ".jpg", but nothing
// would match ".JPG". The size test comes first because a shorter text would put the start of the
// comparison before its beginning.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

bool HasJpegName(const std::string& path)
{
    return EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg");
}

// The one local path a drop carries, when it carries exactly one.
std::optional<std::string> DroppedPath(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    // Two or more files count as no path at all, rather than as the first of them.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString local = urls.front().toLocalFile();
    if (local.isEmpty())
        return std::nullopt;
    return QFile::encodeName(local).toStdString();
}

} // namespace

OutsidePaths::OutsidePaths(QWidget& window, Session& session, ControlPanel& panel, BoardStage& stage,
                           PictureSource& pictures, Keeping& keeping, PictureDecoder& decoder, Outlet& outlet)
    : window_(window), session_(session), panel_(panel), stage_(stage), pictures_(pictures),
      keeping_(keeping), decoder_(decoder), outlet_(outlet)
{
}

// Defined here because the header only declares InstanceServer, and the unique_ptr needs the whole
// type to destroy it.
OutsidePaths::~OutsidePaths() = default;

// Works out folder and photo without changing the game's state. A refused place may still have its
// folder filled in, so callers test refusal before they use the rest.
OutsidePaths::Place OutsidePaths::Check(const std::string& path)
{
    Place place;
    struct stat st {};
    // stat follows symbolic links, so a link is judged by what it points to.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        place.refusal = message::NoSuchFileOrFolder(path);
        return place;
    }
    const std::string absolute = AbsolutePath(path);
    if (S_ISDIR(st.st_mode)) {
        // The scan skips a folder it cannot list; here the player hears why.
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
            place.refusal = message::FolderCannotBeRead(path);
        place.folder = absolute;
    } else {
        if (!S_ISREG(st.st_mode) || !HasJpegName(path)) {
            place.refusal = message::OnlyPhotoOrFolder(path);
            return place;
        }
        // A photo that will not load is refused now, before the folder changes.
        try {
            // The decoded picture is dropped; the read is made for the exceptions it may throw.
            decoder_.Read(absolute);
        } catch (const FileTooLarge& e) {
            place.refusal = message::CannotOpen(path, message::PhotoFileTooLarge(e.Size(), e.Most()));
            return place;
        } catch (const FileError& e) {
            place.refusal = message::CannotOpen(path, e.Reason());
            return place;
        }
        place.folder = WithoutTrailingSeparators(DirectoryPart(absolute));
        place.photo = absolute;
    }
    // The limit applies to the absolute folder in bytes, so a short relative path can still be too
    // long. An earlier refusal is kept, as it names the first obstacle.
    if (!place.refusal && place.folder.size() > PhotoDirMax)
        place.refusal = message::FolderTooLong(path, PhotoDirMax);
    return place;
}

// Needs the list of a scan of place.folder, since a photo is found by comparing whole paths.
int32_t OutsidePaths::PhotoIndex(const Place& place)
{
    if (place.photo.empty())
        return 0;
    PhotoLibrary& lib = session_.library;
    // The scan lists the folder's photos as the folder, one separator and
    // the name.
    const std::string prefix = place.folder == "/" ? place.folder : place.folder + "/";
    // Folder "/a" and photo "x.jpg" give "/a/x.jpg"; the root gives "/x.jpg", where a second slash
    // would match no entry.
    const std::string listed = prefix + FileNamePart(place.photo);
    const auto it = std::find(lib.PhotoList.begin(), lib.PhotoList.end(), listed);
    if (it != lib.PhotoList.end())
        return static_cast<int32_t>(it - lib.PhotoList.begin());
    lib.PhotoList.push_back(listed);
    return lib.Count() - 1;
}

void OutsidePaths::TakeStartPath()
{
    // Comes before the early returns, so that drops work however the program was started.
    window_.setAcceptDrops(true);
    if (startPath_.empty())
        return;
    Place place = Check(std::exchange(startPath_, std::string()));
    if (place.refusal) {
        outlet_.Show(place.refusal);
        return;
    }
    // A refusal to store the folder is shown, but the start's photo is still kept for StartPhoto.
    outlet_.Show(keeping_.StorePhotoDir(place.folder));
    startPlace_ = std::move(place);
}

std::optional<int32_t> OutsidePaths::StartPhoto()
{
    if (!startPlace_)
        return std::nullopt;
    // Taken out as it is used, so a second call returns nothing.
    const Place place = *std::exchange(startPlace_, std::nullopt);
    session_.saved.Keep();
    return PhotoIndex(place);
}

void OutsidePaths::Activated()
{
    // The queue is emptied before the loop, because HandedOver adds to handedOver_ while
    // activated_ is false, and growing the vector being walked would break the loop. Activating
    // must therefore have run first, or the paths are just queued again.
    for (const std::string& path : std::exchange(handedOver_, {}))
        HandedOver(path);
}

void OutsidePaths::ListenForStarts(std::unique_ptr<InstanceServer> server)
{
    // A null server is accepted and means no listening. The lambda holds this, which is sound
    // because the server belongs to this object and goes with it.
    starts_ = std::move(server);
    if (starts_)
        QObject::connect(starts_.get(), &InstanceServer::handedOver, &window_,
                         [this](const std::string& path) { outlet_.Guarded([&] { HandedOver(path); }); });
}

void OutsidePaths::StopListening()
{
    starts_.reset();
}

void OutsidePaths::HandedOver(const std::string& path)
{
    // To the front, from wherever the player left it.
    if (window_.isMinimized())
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.raise();
    window_.activateWindow();
    if (path.empty())
        return;
    if (!activated_) {
        // Taken up once the start has shown its first picture.
        handedOver_.push_back(path);
        return;
    }
    if (!session_.game.SetupMode()) {
        outlet_.Show(message::PuzzleInPlayStays(path));
        return;
    }
    outlet_.Show(OpenFromOutside(path));
}

// The order matters: the check comes before anything is stored, and the scan before PhotoIndex,
// whose result is a position in the new list.
Refusal OutsidePaths::OpenFromOutside(const std::string& path)
{
    const Place place = Check(path);
    if (place.refusal)
        return place.refusal;
    outlet_.Show(keeping_.StorePhotoDir(place.folder));
    const Refusal scanned = session_.library.Scan(session_.game.options(), session_.random, session_.clock);
    // A .jpeg alone in its folder still shows: the scan's complaint is for
    // a folder that has nothing to show.
    if (place.photo.empty())
        outlet_.Show(scanned);
    stage_.ShowFoundMsg();
    pictures_.ForgetNeighbours();
    // ShowPix would otherwise load the clipboard's picture instead of the photo at PixNum.
    session_.picture.FromClip = false;
    panel_.BClip->setEnabled(pictures_.ClipHasBitmap());
    session_.library.PixNum = PhotoIndex(place);
    stage_.ShowPix();
    return std::nullopt;
}

// Runs at every move of a drag, so it looks at the kind and name of the file without decoding it.
// A damaged "x.jpg" is taken here and refused later by Check.
bool OutsidePaths::TakesPath(const std::string& path) const
{
    if (!activated_ || !session_.game.SetupMode())
        return false;
    // Turns the file system's bytes back into a QString, the reverse of encodeName in DroppedPath.
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
    return info.isDir() || (info.isFile() && HasJpegName(path));
}

bool OutsidePaths::TakesDrop(const QDropEvent& event) const
{
    const auto path = DroppedPath(event.mimeData());
    return path && TakesPath(*path);
}

// A drag the window does not take is ignored, so the pointer shows that it
// cannot be dropped here.
void OutsidePaths::DragEnter(QDragEnterEvent* event)
{
    // A path left from an earlier drag must not stand in for this one at the drop.
    draggedPath_.reset();
    DragMove(event);
}

void OutsidePaths::DragMove(QDragMoveEvent* event)
{
    if (TakesDrop(*event)) {
        // Kept from moves the window takes, for Drop to fall back on.
        draggedPath_ = DroppedPath(event->mimeData());
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void OutsidePaths::DragLeave()
{
    draggedPath_.reset();
}

void OutsidePaths::Drop(QDropEvent* event)
{
    // A drop of two files also gives no path, but its URL list is not empty, so the remembered
    // path does not replace it.
    std::optional<std::string> path = DroppedPath(event->mimeData());
    // Some programs hand the files over while the drag moves but come back
    // empty at the drop itself: the path read then stands for it.
    if (!path && event->mimeData() && event->mimeData()->urls().isEmpty())
        path = draggedPath_;
    draggedPath_.reset();
    // Tested again at the drop, since the path may be the remembered one and the game may have
    // left setup since the last move.
    if (!path || !TakesPath(*path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    outlet_.Guarded([&] { outlet_.Show(OpenFromOutside(*path)); });
}

} // namespace morvane
