// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records window: for each photo and grid, a thumbnail of the photo
// while its file can still be read, its name, the grid, the best moves, the
// best time and the par, in a table the player sorts by any column. The
// thumbnails are decoded on a thread of the window's own, so the window
// never waits for a photo.

#include "photo.h"
#include "records.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace morvane {

class ThumbnailWorker;

class RecordsView : public QDialog {
    Q_OBJECT
public:
    // What the game could make of its records file.
    enum class FileState { Read, Damaged };

    enum Column { Thumbnail, Name, Grid, Moves, Time, Par, Columns };
    // The side of a thumbnail, in pixels.
    static constexpr int ThumbnailSide = 64;

    explicit RecordsView(PictureDecoder& decoder, QWidget* parent = nullptr);
    ~RecordsView() override;
    RecordsView(const RecordsView&) = delete;
    RecordsView& operator=(const RecordsView&) = delete;

    // Lists the records afresh; thumbnails still under way for an earlier
    // list are dropped.
    void ShowRecords(const Records& records, FileState state);

    // Sorts by the current cell's column; by the same column again, the
    // other way. The table's headings take no keyboard focus.
    void SortByCurrentColumn();

    QTableView* Table() const { return table_; }
    QLabel* Notice() const { return notice_; }
    // The rows as listed, before any sorting.
    QStandardItemModel* Model() const { return model_; }

signals:
    // A thumbnail has been put in its row (or its photo could not give one).
    void ThumbnailDone(int row, bool shown);

private:
    void PutThumbnail(quint64 ticket, const QImage& thumbnail);

    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QLabel* notice_;
    ThumbnailWorker* thumbnails_;
    // Of the list on show: a thumbnail's ticket is its generation and row.
    quint32 generation_ = 0;
};

} // namespace morvane
