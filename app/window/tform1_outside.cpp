// SPDX-License-Identifier: GPL-3.0-or-later
// Photos and folders opened from outside the game: the path the program is
// started with (a file manager's "Open with" gives one) and a photo or a
// folder dropped on the window. Either does what choosing the folder in the
// settings dialog does, and then shows the photo.

#include "tform1.h"

#include "data_paths.h"
#include "file_error.h"
#include "messages.h"
#include "widgets.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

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
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString local = urls.front().toLocalFile();
    if (local.isEmpty())
        return std::nullopt;
    return QFile::encodeName(local).toStdString();
}

} // namespace

std::optional<TForm1::OutsidePlace> TForm1::CheckOutsidePath(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        ShowErr(CannotOpen(path, "There is no such file or folder."));
        return std::nullopt;
    }
    OutsidePlace place;
    const std::string absolute = AbsolutePath(path);
    if (S_ISDIR(st.st_mode)) {
        // The scan skips a folder it cannot list; here the player hears why.
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
            ShowErr(CannotOpen(path, "The folder cannot be read."));
            return std::nullopt;
        }
        place.folder = absolute;
    } else {
        if (!S_ISREG(st.st_mode) || !HasJpegName(path)) {
            ShowErr(CannotOpen(path, "Only a JPEG photo (.jpg or .jpeg) or a folder can be opened."));
            return std::nullopt;
        }
        // A photo that will not load is refused now, before the folder changes.
        try {
            services_.decoder.Read(absolute);
        } catch (const FileError& e) {
            ShowErr(CannotOpen(path, e.what()));
            return std::nullopt;
        }
        place.folder = WithoutTrailingSeparators(DirectoryPart(absolute));
        place.photo = absolute;
    }
    if (place.folder.size() > PhotoDirMax) {
        ShowErr(FolderTooLong(path));
        return std::nullopt;
    }
    return place;
}

void TForm1::StoreOutsideFolder(const OutsidePlace& place)
{
    game_.SetPhotoDir(place.folder);
    files_.WriteIni(session_.saved.SettingsFile());
}

int32_t TForm1::OutsidePhotoIndex(const OutsidePlace& place)
{
    if (place.photo.empty())
        return 0;
    PhotoLibrary& lib = session_.library;
    // The scan lists the folder's photos as the folder, one separator and
    // the name.
    const std::string prefix = place.folder == "/" ? place.folder : place.folder + "/";
    const std::string listed = prefix + FileNamePart(place.photo);
    const auto it = std::find(lib.PhotoList.begin(), lib.PhotoList.end(), listed);
    if (it != lib.PhotoList.end())
        return static_cast<int32_t>(it - lib.PhotoList.begin());
    lib.PhotoList.push_back(listed);
    return lib.Count() - 1;
}

void TForm1::TakeOutsidePath()
{
    setAcceptDrops(true);
    if (outsidePath_.empty())
        return;
    outside_ = CheckOutsidePath(std::exchange(outsidePath_, std::string()));
    if (outside_)
        StoreOutsideFolder(*outside_);
}

bool TForm1::ShowOutsidePhoto()
{
    if (!outside_)
        return false;
    const OutsidePlace place = *std::exchange(outside_, std::nullopt);
    // The photo is shown in place of the waiting puzzle, which stays saved
    // for a start without one.
    session_.saved.Keep();
    restoreOld_ = false;
    session_.library.PixNum = OutsidePhotoIndex(place);
    game_.RequestDeal(true);
    ShowFirstPhotoPanel();
    ShowPix();
    SetMode(true);
    AdjPixSiz();
    PrefetchNeighbours();
    return true;
}

void TForm1::HandedOver(const std::string& path)
{
    // To the front, from wherever the player left it.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (path.empty())
        return;
    if (!activated_) {
        // Taken up once the start has shown its first picture.
        handedOver_.push_back(path);
        return;
    }
    if (!game_.SetupMode()) {
        ShowErr(CannotOpen(path, "A puzzle is being played, and it stays. To open the photo, "
                                 "click New Puzzle and open it again."));
        return;
    }
    OpenFromOutside(path);
}

bool TForm1::OpenFromOutside(const std::string& path)
{
    const auto place = CheckOutsidePath(path);
    if (!place)
        return false;
    StoreOutsideFolder(*place);
    const Refusal error = session_.library.Scan(game_.options(), session_.random, session_.clock);
    // A .jpeg alone in its folder still shows: the scan's complaint is for
    // a folder that has nothing to show.
    if (error && place->photo.empty())
        ShowErr(*error);
    ShowFoundMsg();
    prefetch_.Clear();
    session_.picture.FromClip = false;
    panel_.BClip->setEnabled(ClipHasBitmap());
    session_.library.PixNum = OutsidePhotoIndex(*place);
    ShowPix();
    return true;
}

bool TForm1::TakesPath(const std::string& path) const
{
    if (!activated_ || !game_.SetupMode())
        return false;
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
    return info.isDir() || (info.isFile() && HasJpegName(path));
}

bool TForm1::TakesDrop(const QDropEvent& event) const
{
    const auto path = DroppedPath(event.mimeData());
    return path && TakesPath(*path);
}

// A drag the window does not take is ignored, so the pointer shows that it
// cannot be dropped here.
void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    draggedPath_.reset();
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrop(*event)) {
        draggedPath_ = DroppedPath(event->mimeData());
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TForm1::dragLeaveEvent(QDragLeaveEvent* event)
{
    draggedPath_.reset();
    QWidget::dragLeaveEvent(event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    std::optional<std::string> path = DroppedPath(event->mimeData());
    // Some programs hand the files over while the drag moves but come back
    // empty at the drop itself: the path read then stands for it.
    if (!path && event->mimeData() && event->mimeData()->urls().isEmpty())
        path = draggedPath_;
    draggedPath_.reset();
    if (!path || !TakesPath(*path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Guarded([&] { OpenFromOutside(*path); });
}

} // namespace morvane
