// SPDX-License-Identifier: GPL-3.0-or-later
#include "records_view.h"

#include "platform.h"
#include "thumbnails.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>
#include <vector>

namespace morvane {

namespace {

// What a column sorts by: numbers as numbers, names as the player reads them.
constexpr int SortRole = Qt::UserRole + 1;

// Makes a read-only cell whose shown text and sort value are separate, so 9 moves come before 10
// although the text "10" would sort before "9". The caller owns the item until it is put in a
// model.
QStandardItem* Cell(const QString& text, const QVariant& sortBy)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(sortBy, SortRole);
    return item;
}

} // namespace

// The table looks at model_ through sorted_, so sorting changes only the proxy's order and a row
// keeps its number in model_. The thumbnail tickets rely on that. SortRole makes the proxy compare
// the values given to Cell, not the texts.
RecordsView::RecordsView(PictureDecoder& decoder, QWidget* parent)
    : QDialog(parent), model_(new QStandardItemModel(0, Columns, this)), sorted_(new QSortFilterProxyModel(this)),
      table_(new QTableView(this)), notice_(new QLabel(this)), thumbnails_(new ThumbnailWorker(decoder, this))
{
    setWindowTitle(tr("Records"));
    setAccessibleName(tr("Records"));
    setAccessibleDescription(tr("The best moves and times for each photo and grid"));

    model_->setHorizontalHeaderLabels(
        {tr("Picture"), tr("Name"), tr("Grid"), tr("Best moves"), tr("Best time"), tr("Par")});
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(SortRole);
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted_->setSortLocaleAware(true);

    table_->setModel(sorted_);
    table_->setAccessibleName(tr("Records"));
    table_->setSortingEnabled(true);
    table_->sortByColumn(Name, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next widget instead of stepping through its cells.
    table_->setTabKeyNavigation(false);
    table_->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are 70 pixels high, six more than the icon.
    table_->verticalHeader()->setDefaultSectionSize(ThumbnailSide + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);

    // A name or a message from outside is shown as it is, never as markup.
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setAccessibleName(tr("Records"));
    notice_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addWidget(table_);
    resize(640, 420);

    // A dialog closes on Escape by itself; Ctrl+W as other windows do.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QDialog::reject);

    auto* sort = new QShortcut(QKeySequence(Qt::Key_S), this);
    connect(sort, &QShortcut::activated, this, &RecordsView::SortByCurrentColumn);

    connect(thumbnails_, &ThumbnailWorker::Done, this, &RecordsView::PutThumbnail);
}

RecordsView::~RecordsView()
{
    // Its thread stops before the model it reports to goes.
    delete thumbnails_;
}

void RecordsView::ShowRecords(const Records& records, FileState state)
{
    std::vector<ThumbnailWorker::Job> jobs;
    // Every list gets a new number, which outdates the tickets of the lists before it. It is held
    // in 64 bits because it is shifted up by 32 below, which a 32-bit value could not take.
    const quint64 generation = ++generation_;
    const QSize box(ThumbnailSide, ThumbnailSide);

    table_->setSortingEnabled(false);
    model_->removeRows(0, model_->rowCount());
    for (const Records::Entry& entry : records.Entries()) {
        const Best& best = entry.best;
        const QString name = FromNative(best.name);
        // The grid sorts by its number of pieces, then by columns: 4 across and 6 down gives
        // 24004, 6 across and 4 down 24006, and 5 by 5 comes after both with 25005. This holds
        // while there are fewer than 1000 columns.
        const int cells = entry.key.cols * entry.key.rows;
        // The picture cell has no text of its own, so the name serves both for sorting it and for
        // screen readers.
        auto* thumbnail = Cell({}, name);
        thumbnail->setData(name, Qt::AccessibleTextRole);
        QList<QStandardItem*> row{
            thumbnail,
            Cell(name, name),
            // Columns across, then rows, as the size selector says it.
            Cell(tr("%1 \u00d7 %2").arg(entry.key.cols).arg(entry.key.rows),
                 cells * 1000 + entry.key.cols),
            Cell(QLocale().toString(best.moves), best.moves),
            // No time known sorts after every time.
            Cell(best.ms ? QString::fromStdString(PlayTimeText(*best.ms)) : QStringLiteral("\u2013"),
                 best.ms ? QVariant::fromValue<qlonglong>(*best.ms)
                         : QVariant::fromValue<qlonglong>(std::numeric_limits<qlonglong>::max())),
            Cell(best.par >= 0 ? QLocale().toString(best.par) : QStringLiteral("\u2013"),
                 best.par >= 0 ? best.par : std::numeric_limits<int>::max()),
        };
        // The cell shows only a dash, so a screen reader is given words instead. A negative par
        // means none is known, and it sorts last as a missing time does.
        if (!best.ms)
            row[Time]->setData(tr("not known"), Qt::AccessibleTextRole);
        if (best.par < 0)
            row[Par]->setData(tr("not known"), Qt::AccessibleTextRole);
        for (QStandardItem* item : row.mid(Grid))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // From here the model owns the items. The row number in the ticket below is read after
        // this step, as the last row.
        model_->appendRow(row);
        // Only a photo of the content the record was made with may show:
        // an old entry's key is no content, and a clipboard picture has no file.
        if (!entry.legacy && !best.path.empty())
            jobs.push_back({generation << 32 | quint64(model_->rowCount() - 1), best.path, box, entry.key.photo});
    }
    // Turning sorting on sorts at once by the header's present column and order, so the player's
    // choice outlasts a new list.
    table_->setSortingEnabled(true);

    QString message;
    if (state == FileState::Damaged)
        message = tr("The records file could not be read, so the records start again with this game.");
    else if (model_->rowCount() == 0)
        message = tr("No records yet.");
    notice_->setText(message);
    notice_->setVisible(!message.isEmpty());
    table_->setVisible(model_->rowCount() > 0);
    // Gives SortByCurrentColumn a cell to start from. The index comes from sorted_, so it is the
    // top row as the player sees it.
    if (model_->rowCount() > 0)
        table_->setCurrentIndex(sorted_->index(0, Name));

    // Called even with no jobs, since that empties the queue and cancels a decode left from the
    // earlier list.
    thumbnails_->Want(std::move(jobs));
}

void RecordsView::SortByCurrentColumn()
{
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid())
        return;
    const QHeaderView* header = table_->horizontalHeader();
    const int column = current.column();
    // On a column not yet sorted by, the first call sorts upwards, the second downwards, the third
    // upwards again.
    const bool again = header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder;
    table_->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The current cell moves with its record when the order changes, so it may have left the
    // visible part.
    table_->scrollTo(table_->currentIndex());
}

void RecordsView::PutThumbnail(quint64 ticket, const QImage& thumbnail)
{
    // A result may already be posted when the list is replaced; its row number would then point at
    // another record.
    if (ticket >> 32 != generation_)
        return;
    // Generation 3 and row 5 make the ticket 12884901893; the upper half gives back 3 and the
    // lower half 5. The row counts in model_, not in the sorted view.
    const int row = static_cast<int>(ticket & 0xffffffffu);
    if (!thumbnail.isNull())
        model_->item(row, Thumbnail)->setData(QPixmap::fromImage(thumbnail), Qt::DecorationRole);
    emit ThumbnailDone(row, !thumbnail.isNull());
}

} // namespace morvane
