// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The photo chooser: every photo of the library as a thumbnail with its
// file name and folder, in name order, the current one selected. Typing
// finds photos by name or folder; Return or a double click chooses one,
// Escape closes it without a change. The thumbnails of the photos in view
// are decoded in the background, those in view first, and a few hundred
// are kept.

#include "choices.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QPainter;
class QPushButton;
class QTimer;

namespace morvane {

class PhotoLibrary;
class PictureDecoder;
class ThumbnailWorker;

class PhotoChooser : public QDialog {
    Q_OBJECT
public:
    // Draws the frame of the item that has the keyboard's focus, as the
    // rest of the game draws its own.
    using FocusFrame = std::function<void(QPainter&, const QRect&)>;

    // The side of a thumbnail's box, in pixels; thumbnails kept at most.
    static constexpr int ThumbnailSide = 128;
    static constexpr int ThumbnailsKept = 300;

    // What the list tells of an item beyond its text.
    enum Role {
        NameRole = Qt::UserRole + 1, // the file name
        FolderRole,                  // the folder below the photo directory
        IndexRole,                   // the index in the library's list
        ThumbnailRole,               // Thumbnail
    };
    enum class Thumbnail { Waiting, Shown, Unreadable };

    PhotoChooser(PictureDecoder& decoder, FocusFrame focusFrame, QWidget* parent = nullptr);
    ~PhotoChooser() override;
    PhotoChooser(const PhotoChooser&) = delete;
    PhotoChooser& operator=(const PhotoChooser&) = delete;

    // Lists the library's photos, the search emptied, its current photo
    // selected and in view.
    void ShowPhotos(const PhotoLibrary& library, const std::string& photoDir);

    // The library's index of the photo selected, or -1 when none is.
    int SelectedIndex() const;
    // Chooses the photo selected, when one is: the chooser closes and
    // tells `chosen`.
    void ChooseSelected();

    QListView* List() const { return list_; }
    QLineEdit* SearchField() const { return search_; }
    QPushButton* FolderButton() const { return folder_; }
    QLabel* CountLabel() const { return count_; }

signals:
    // A photo was chosen: its index in the library's list.
    void chosen(int index);
    // The player asks for another folder; the owner lists it with
    // ShowPhotos when one was taken.
    void folderWanted();
    // The thumbnails in view have all come (shown or unreadable).
    void thumbnailsInView();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    class Delegate;

    void Search(const QString& text);
    // Asks for the thumbnails in view, then those a page either side.
    void WantThumbnails();
    void PutThumbnail(quint64 ticket, const QImage& thumbnail);
    // The rows of the list in view, first and last; -1 for none.
    std::pair<int, int> RowsInView() const;

    QLineEdit* search_;
    QPushButton* folder_;
    QListView* list_;
    QLabel* count_;
    Model* model_;
    ThumbnailWorker* thumbnails_;
    // The rows in view when the thumbnails were last asked for: every
    // scroll, resize and search asks again.
    std::pair<int, int> inView_{-1, -1};
    // One request of thumbnails for all the scrolls and resizes that come together.
    QTimer* wantTimer_;
};

} // namespace morvane
