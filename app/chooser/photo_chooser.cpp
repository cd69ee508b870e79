// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo_chooser.h"

#include "library.h"
#include "platform.h"
#include "thumbnails.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCache>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// Around a thumbnail's box in its item, and between its lines of text.
constexpr int Pad = 6;

// English has a word of its own for one photo: each form is a count's text
// of its own, so that every language takes its plural rules from either.
QString Photos(int n)
{
    // The count passed as the third argument picks the plural form and fills in %Ln in the
    // locale's digits.
    return n == 1 ? PhotoChooser::tr("%Ln photo", nullptr, n) : PhotoChooser::tr("%Ln photos", nullptr, n);
}

quint64 Ticket(quint32 generation, int32_t index)
{
    // The generation takes the high 32 bits and the index the low ones: generation 2 with index 5
    // is 0x200000005. The cast to quint32 keeps a sign from spreading into the generation.
    return quint64(generation) << 32 | quint32(index);
}

} // namespace

// The photos shown, as rows: the search's positions in the chooser's list,
// with the thumbnails kept.
class PhotoChooser::Model final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A list that differs from the one listed starts afresh: its own
    // names, no thumbnails kept.
    void SetPhotos(const std::vector<std::string>& list, const std::string& photoDir)
    {
        // The same list again keeps its generation and its thumbnails, so reopening the chooser
        // does not load them anew.
        if (list == list_ && photoDir == photoDir_)
            return;
        list_ = list;
        photoDir_ = photoDir;
        // shown_ still holds positions of the earlier list after this, so Show has to follow
        // before rows are read.
        choices_ = PhotoChoices(list_, photoDir_);
        // Thumbnails still on their way for the earlier list carry the old number, and
        // PutThumbnail drops them.
        ++generation_;
        kept_.clear();
    }
    // Takes positions in choices_, not library indices, and builds the way back from position to
    // row. For positions 2 and 5, row 1 is position 5, rowOfPosition_[5] is 1, and positions left
    // out keep -1.
    void Show(std::vector<int32_t> positions)
    {
        // The reset makes the view forget its current item and selection, so callers set them
        // again afterwards.
        beginResetModel();
        shown_ = std::move(positions);
        rowOfPosition_.assign(static_cast<std::size_t>(choices_.Count()), -1);
        for (std::size_t row = 0; row < shown_.size(); ++row)
            rowOfPosition_[static_cast<std::size_t>(shown_[row])] = static_cast<int>(row);
        endResetModel();
    }
    const PhotoChoices& Choices() const { return choices_; }
    quint32 Generation() const { return generation_; }

    const PhotoChoices::Choice& At(int row) const
    {
        return choices_.All()[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
    }
    const std::string& PathOf(int32_t index) const { return list_[static_cast<std::size_t>(index)]; }
    // The row of the library's index, or -1 when it is not shown.
    int RowOf(int32_t index) const
    {
        // Goes from library index to position to row; an index the choices do not know has a
        // negative position and ends at -1.
        const int32_t position = choices_.PositionOf(index);
        return position < 0 ? -1 : rowOfPosition_[static_cast<std::size_t>(position)];
    }

    bool Kept(int32_t index) const { return kept_.contains(index); }
    // A thumbnail, or a null pixmap for a photo that gave none.
    void Keep(int32_t index, QPixmap thumbnail)
    {
        // The cache owns the pixmap and throws out the least recently used ones beyond its limit.
        // A null pixmap is stored as well, so that Kept is true for an unreadable photo and it is
        // not asked for again while its entry lasts.
        kept_.insert(index, new QPixmap(std::move(thumbnail)));
        if (const int row = RowOf(index); row >= 0)
            emit dataChanged(this->index(row), this->index(row), {Qt::DecorationRole, ThumbnailRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: an item has no rows below it.
        return parent.isValid() ? 0 : static_cast<int>(shown_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const PhotoChoices::Choice& c = At(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case NameRole:
            return FromNative(c.name);
        case FolderRole:
            return FromNative(c.folder);
        case IndexRole:
            return c.index;
        case Qt::AccessibleTextRole: {
            // Index 4 of 120 photos, sea.jpg in folder trips, is read as "trips/sea.jpg, picture 5
            // of 120".
            const QString name = FromNative(c.folder.empty() ? c.name : c.folder + "/" + c.name);
            return PhotoChooser::tr("%1, picture %2 of %3")
                .arg(name, QLocale().toString(c.index + 1), QLocale().toString(choices_.Count()));
        }
        case Qt::DecorationRole:
        case ThumbnailRole: {
            // A thumbnail painted counts as used, and is kept the longer.
            const QPixmap* kept = kept_.object(c.index);
            if (role == Qt::DecorationRole)
                return kept && !kept->isNull() ? QVariant(*kept) : QVariant();
            // No entry means the thumbnail is still to come; an entry with a null pixmap means the
            // photo gave none.
            const Thumbnail state = !kept ? Thumbnail::Waiting : kept->isNull() ? Thumbnail::Unreadable
                                                                                : Thumbnail::Shown;
            return static_cast<int>(state);
        }
        default:
            return {};
        }
    }

private:
    std::vector<std::string> list_;
    std::string photoDir_;
    PhotoChoices choices_;
    // From row to position in choices_.
    std::vector<int32_t> shown_;
    // From position to row, -1 for a photo the search leaves out; rebuilt with shown_ in Show.
    std::vector<int> rowOfPosition_;
    // Of the list listed: a thumbnail's ticket carries it, so that one of
    // an earlier list is not taken for this list's.
    quint32 generation_ = 0;
    QCache<int32_t, QPixmap> kept_{ThumbnailsKept};
};

// Paints an item: the thumbnail in its box (or a plain mark for a photo
// that could not be read), the file name below it and the folder below that.
class PhotoChooser::Delegate final : public QStyledItemDelegate {
public:
    Delegate(FocusFrame focusFrame, QObject* parent) : QStyledItemDelegate(parent), focusFrame_(std::move(focusFrame))
    {
    }

    static QSize ItemSize(const QFontMetrics& metrics)
    {
        return {ThumbnailSide + 4 * Pad, ThumbnailSide + 2 * metrics.height() + 4 * Pad};
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return ItemSize(option.fontMetrics);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws only the item's background and selection: text, icon and focus are taken
        // out of this copy, since they are drawn below in places of their own.
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.text.clear();
        panel.icon = QIcon();
        panel.features &= ~QStyleOptionViewItem::HasDecoration;
        panel.state &= ~QStyle::State_HasFocus;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

        const QRect r = option.rect;
        const QRect box(r.x() + (r.width() - ThumbnailSide) / 2, r.y() + Pad, ThumbnailSide, ThumbnailSide);
        switch (static_cast<Thumbnail>(index.data(ThumbnailRole).toInt())) {
        case Thumbnail::Shown: {
            const QPixmap thumbnail = index.data(Qt::DecorationRole).value<QPixmap>();
            // The thumbnail holds device pixels, so its size is taken in the painter's units: 200
            // pixels at a ratio of 2 cover 100. A picture that is not square is centred in the
            // box.
            QRect at(QPoint(), thumbnail.deviceIndependentSize().toSize());
            at.moveCenter(box.center());
            painter->drawPixmap(at, thumbnail);
            break;
        }
        case Thumbnail::Unreadable: {
            // A plain mark: a crossed square.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(option.palette.color(QPalette::Mid), 2));
            const QRect mark = box.adjusted(ThumbnailSide / 4, ThumbnailSide / 4, -ThumbnailSide / 4,
                                            -ThumbnailSide / 4);
            painter->drawRect(mark);
            painter->drawLine(mark.topLeft(), mark.bottomRight());
            painter->drawLine(mark.topRight(), mark.bottomLeft());
            painter->restore();
            break;
        }
        case Thumbnail::Waiting:
            break;
        }

        const bool selected = option.state & QStyle::State_Selected;
        const QFontMetrics& metrics = option.fontMetrics;
        // QRect's bottom() is the last row inside the box, hence the + 1 before the padding.
        QRect line(r.x() + Pad, box.bottom() + 1 + Pad, r.width() - 2 * Pad, metrics.height());
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Texts from the file system are drawn as they are, never as markup.
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                          metrics.elidedText(index.data(NameRole).toString(), Qt::ElideMiddle, line.width()));
        if (const QString folder = index.data(FolderRole).toString(); !folder.isEmpty()) {
            // The folder is shortened at its start, which keeps the innermost folder readable,
            // while the name above loses its middle and keeps its extension.
            line.translate(0, metrics.height());
            if (!selected)
                painter->setPen(option.palette.color(QPalette::PlaceholderText));
            painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                              metrics.elidedText(folder, Qt::ElideLeft, line.width()));
        }
        painter->restore();
        // Drawn last, so that the thumbnail and the texts do not cover the frame.
        if (option.state & QStyle::State_HasFocus)
            focusFrame_(*painter, r);
    }

private:
    FocusFrame focusFrame_;
};

// Sets up the round a thumbnail takes: scrolling, resizing, showing or a model reset starts
// wantTimer_, WantThumbnails turns the rows in view into jobs for the worker, and PutThumbnail
// stores what comes back in the model, whose dataChanged repaints the item.
PhotoChooser::PhotoChooser(PictureDecoder& decoder, FocusFrame focusFrame, QWidget* parent)
    : QDialog(parent), search_(new QLineEdit(this)), folder_(new QPushButton(tr("Another Folder\u2026"), this)),
      list_(new QListView(this)), count_(new QLabel(this)), model_(new Model(this)),
      thumbnails_(new ThumbnailWorker(decoder, this)), wantTimer_(new QTimer(this))
{
    setWindowTitle(tr("Choose a Photo"));
    setAccessibleName(tr("Choose a photo"));
    setWindowModality(Qt::WindowModal);

    auto* searchLabel = new QLabel(tr("&Find:"), this);
    searchLabel->setBuddy(search_);
    search_->setAccessibleName(tr("Find photos by name or folder"));
    search_->setPlaceholderText(tr("Type part of a name or folder"));
    search_->setClearButtonEnabled(true);
    folder_->setAccessibleDescription(tr("Lists the photos of another folder"));

    list_->setModel(model_);
    // A view does not own its delegate, so list_ is made its parent.
    list_->setItemDelegate(new Delegate(std::move(focusFrame), list_));
    list_->setAccessibleName(tr("Photos"));
    // Wrapped left-to-right flow makes a grid out of list mode, which keeps the items fixed where
    // icon mode would let them be dragged.
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    // The same size as the delegate's sizeHint gives, so the items fill their grid cells exactly.
    list_->setGridSize(Delegate::ItemSize(list_->fontMetrics()));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->verticalScrollBar()->setSingleStep(list_->gridSize().height() / 4);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    count_->setTextFormat(Qt::PlainText);
    auto* hint = new QLabel(tr("Return or a double click chooses, Esc closes"), this);
    hint->setTextFormat(Qt::PlainText);

    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(search_, 1);
    top->addWidget(folder_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count_, 1);
    bottom->addWidget(hint);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    // Six items across and three down, with some room for the other widgets, the margins and the
    // scroll bar.
    resize(list_->gridSize().width() * 6 + 60, list_->gridSize().height() * 3 + 120);

    wantTimer_->setSingleShot(true);
    // At interval 0 the timer fires once control is back in the event loop, so a burst of scroll
    // and resize events ends in one call of WantThumbnails.
    wantTimer_->setInterval(0);
    connect(wantTimer_, &QTimer::timeout, this, &PhotoChooser::WantThumbnails);
    // The overload without arguments is picked on purpose: start(int) would take the scroll
    // position for an interval in milliseconds.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, wantTimer_, qOverload<>(&QTimer::start));
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // After a reset the old row numbers stand for other photos, so the range is dropped until
        // WantThumbnails measures it again.
        inView_ = {-1, -1};
        wantTimer_->start();
    });
    connect(thumbnails_, &ThumbnailWorker::Done, this, &PhotoChooser::PutThumbnail);
    connect(search_, &QLineEdit::textChanged, this, &PhotoChooser::Search);
    connect(list_, &QListView::doubleClicked, this, &PhotoChooser::ChooseSelected);
    connect(folder_, &QPushButton::clicked, this, &PhotoChooser::folderWanted);
    search_->installEventFilter(this);
    list_->installEventFilter(this);
    // The viewport is watched for its own resizes, as its size decides which rows are in view.
    list_->viewport()->installEventFilter(this);
}

// Left to QObject, the children would go in the order they were made, the model before the worker.
// A child deleted by hand leaves its parent's list, so it is not deleted twice.
PhotoChooser::~PhotoChooser()
{
    // Its thread stops before the model it reports to goes.
    delete thumbnails_;
}

void PhotoChooser::ShowPhotos(const PhotoLibrary& library, const std::string& photoDir)
{
    model_->SetPhotos(library.PhotoList, photoDir);
    {
        // Unblocked, clearing the field would run Search, which fills the model and picks a row of
        // its own; here the library's current photo is to be selected.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    model_->Show(model_->Choices().Filter({}));
    // Negative when PixNum is not among the photos listed; nothing is selected then.
    const int row = model_->RowOf(library.PixNum);
    if (row >= 0)
        list_->setCurrentIndex(model_->index(row));
    // Hidden, the list is laid out and scrolled once it is shown, at its size.
    if (row >= 0 && isVisible())
        list_->scrollTo(model_->index(row), QAbstractItemView::PositionAtCenter);
    count_->setText(Photos(model_->Choices().Count()));
    search_->setFocus(Qt::OtherFocusReason);
}

void PhotoChooser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Laid out at its size now: the current photo in the middle.
    list_->scrollTo(list_->currentIndex(), QAbstractItemView::PositionAtCenter);
    // Needed even if the scroll above moved nothing, since the scroll bar then sends no
    // valueChanged.
    wantTimer_->start();
}

// Gives the library's index, not the row. An item can be current without being selected, so both
// are checked, and -1 stands for no choice.
int PhotoChooser::SelectedIndex() const
{
    const QModelIndex current = list_->currentIndex();
    return current.isValid() && list_->selectionModel()->isSelected(current) ? current.data(IndexRole).toInt() : -1;
}

void PhotoChooser::ChooseSelected()
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    // The index was read before this, and the dialog is already closed when chosen is heard, so a
    // listener may refill the list at once.
    accept();
    emit chosen(index);
}

void PhotoChooser::Search(const QString& text)
{
    // Read before Show, whose reset clears the selection.
    const int selected = SelectedIndex();
    model_->Show(model_->Choices().Filter(ToNative(text)));
    const int rows = model_->rowCount();
    // The photo selected stays selected while the search shows it.
    const int row = selected >= 0 && model_->RowOf(selected) >= 0 ? model_->RowOf(selected) : 0;
    // With photo 8 selected, a search showing photos 3 and 8 in that order selects row 1, and one
    // showing 3 and 9 falls back to row 0. Without a match nothing is selected, and ChooseSelected
    // does nothing.
    if (rows > 0) {
        list_->setCurrentIndex(model_->index(row));
        list_->scrollTo(model_->index(row));
    }
    const int all = model_->Choices().Count();
    // 12 matches among 340 read "12 of 340 photos", an empty search "340 photos".
    count_->setText(text.isEmpty() ? Photos(all) : tr("%1 of %2").arg(QLocale().toString(rows), Photos(all)));
}

std::pair<int, int> PhotoChooser::RowsInView() const
{
    const int rows = model_->rowCount();
    const QRect view = list_->viewport()->rect();
    // The rows lie from the top down: the first whose item reaches into view.
    int low = 0, high = rows;
    // Halving works because the items' bottoms do not go up as the row number grows, and it spares
    // a long list a walk from its top.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (list_->visualRect(model_->index(mid)).bottom() < view.top())
            low = mid + 1;
        else
            high = mid;
    }
    // Starting one before low lets an empty list, or one with no item in view, come out as last <
    // low.
    int last = low - 1;
    while (last + 1 < rows && list_->visualRect(model_->index(last + 1)).top() <= view.bottom())
        ++last;
    return last < low ? std::pair(-1, -1) : std::pair(low, last);
}

void PhotoChooser::WantThumbnails()
{
    inView_ = RowsInView();
    const auto [first, last] = inView_;
    std::vector<ThumbnailWorker::Job> jobs;
    // Stays true when there is no row at all, so an empty list reports its thumbnails as in view
    // too. In the loop, want stands left of the && so that it still queues jobs once this is
    // false.
    bool allInView = true;
    if (first >= 0) {
        // With rows 6 to 29 in view a page is 24 rows: rows 30 to 53 are asked for next, then 5
        // down to 0.
        const int page = last - first + 1;
        // Asked for in device pixels and rounded up, so that a thumbnail is sharp on a scaled
        // screen; PutThumbnail sets the matching ratio.
        const int side = qCeil(ThumbnailSide * devicePixelRatioF());
        // Queues a job unless the thumbnail is kept, and tells whether it did.
        const auto want = [&](int row) {
            const int32_t index = model_->At(row).index;
            if (model_->Kept(index))
                return false;
            jobs.push_back({Ticket(model_->Generation(), index), model_->PathOf(index), QSize(side, side), {}});
            return true;
        };
        // Those in view first, then the page below, then the page above.
        for (int row = first; row <= last; ++row)
            allInView = !want(row) && allInView;
        for (int row = last + 1; row < std::min(last + 1 + page, model_->rowCount()); ++row)
            want(row);
        for (int row = first - 1; row >= std::max(first - page, 0); --row)
            want(row);
    }
    thumbnails_->Want(std::move(jobs));
    if (allInView)
        emit thumbnailsInView();
}

void PhotoChooser::PutThumbnail(quint64 ticket, const QImage& thumbnail)
{
    // The high half is the generation the job was made in; a result for an earlier list would land
    // on an unrelated photo here.
    if (ticket >> 32 != model_->Generation())
        return;
    const auto index = static_cast<int32_t>(ticket & 0xffffffffu);
    // A null image gives a null pixmap, which the model reports as Unreadable.
    QPixmap pixmap = QPixmap::fromImage(thumbnail);
    // Without the ratio the pixmap would count one unit per device pixel and be drawn larger than
    // its box.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    model_->Keep(index, std::move(pixmap));
    const auto [first, last] = inView_;
    const int row = model_->RowOf(index);
    if (row < first || row > last)
        return;
    for (int r = first; r <= last; ++r)
        if (!model_->Kept(model_->At(r).index))
            return;
    emit thumbnailsInView();
}

// Watches the search field, the list and the list's viewport. Returning true ends the event here,
// false lets it go on to the widget.
bool PhotoChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::Resize)
            wantTimer_->start();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken even when nothing is selected: passed on, Return could press the dialog's
        // automatic default button, which would be the one for another folder.
        ChooseSelected();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // From the search field, the keys that move move the selection.
        if (watched == search_) {
            // The list's own filter sees this event as well, with watched == list_, and lets it
            // through. Returning true keeps the text cursor still, so Left, Right, Home and End do
            // not edit the search.
            QApplication::sendEvent(list_, key);
            return true;
        }
        return false;
    default:
        break;
    }
    // Typing in the list goes on in the search field.
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Backspace carries a control character, which does not count as printable, so it is named
    // apart. Keys with Ctrl, Alt or Meta stay with the list as shortcuts.
    if (watched == list_ && (typed || key->key() == Qt::Key_Backspace)) {
        search_->setFocus(Qt::OtherFocusReason);
        // Sent on by hand, so that the first character typed is not lost with the change of focus;
        // the filter passes it, since watched is then search_.
        QApplication::sendEvent(search_, key);
        return true;
    }
    // Esc ends up here too and goes on to QDialog, which closes.
    return false;
}

} // namespace morvane
