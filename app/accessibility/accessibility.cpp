// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "game.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace morvane {

namespace {

// Cells whose change a screen reader hears one by one; more are told as one
// change of the table.
constexpr std::size_t kCellsToldOneByOne = 4;

// Attached to a described control as a child object, so that it lives and
// dies with the control.
class ControlDescription final : public QObject {
public:
    ControlDescription(QWidget* control, AccessibleControl description)
        : QObject(control), description_(std::move(description))
    {
    }
    const AccessibleControl& Get() const { return description_; }

private:
    AccessibleControl description_;
};

class BoardAccessible;

// The board's game, watched for as long as the board lives: each change it
// tells of is reported to a screen reader through the board's table.
class BoardDescription final : public QObject, public ChangeWatcher {
public:
    BoardDescription(QWidget* puzzle, Game& game) : QObject(puzzle), game_(game) { game_.Watch(*this); }
    ~BoardDescription() override { game_.Unwatch(*this); }
    void BoardChanged(const BoardChange& change) override;
    const Game& game() const { return game_; }
    // The board's accessible object once something has asked for it.
    BoardAccessible* table = nullptr;

private:
    Game& game_;
};

// The description attached to a widget; a plain search since the
// descriptions carry no meta-object of their own.
template <class Description>
Description* DescriptionOf(const QObject* widget)
{
    for (QObject* child : widget->children())
        if (auto* d = dynamic_cast<Description*>(child))
            return d;
    return nullptr;
}

bool IsPressable(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::CheckBox;
}

// Runs what a left click on the control runs.
void Press(QWidget* control, const AccessibleControl& description)
{
    if (description.press)
        description.press();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
}

class ControlAccessible final : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* control, const ControlDescription* description)
        : QAccessibleWidget(control, description->Get().role), description_(description)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!description_ || !description_->Get().name.isEmpty())
            return description_ ? description_->Get().name : QString();
        if (auto* label = qobject_cast<QLabel*>(widget()))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget()))
            return button->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (description_ && description_->Get().checked) {
            s.checkable = true;
            s.checked = description_->Get().checked();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // Listed while the control is disabled too, as its state says it is.
        if (description_ && IsPressable(description_->Get().role)) {
            names << pressAction();
            if (description_->Get().checked)
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if ((action == pressAction() || action == toggleAction()) && actionNames().contains(action)) {
            if (widget()->isEnabled())
                Press(widget(), description_->Get());
        }
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QPointer<const ControlDescription> description_;
};

class CellAccessible;

// The board: an image in setup; in play a table of the grid's cells, whose
// cell objects are made when first asked for and kept while the grid stays.
class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    BoardAccessible(QWidget* puzzle, BoardDescription* description)
        : QAccessibleWidget(puzzle, QAccessible::Table), description_(description)
    {
        description_->table = this;
        Refresh(false);
    }
    ~BoardAccessible() override
    {
        if (description_)
            description_->table = nullptr;
        DropCells();
    }

    const Game& game() const { return description_->game(); }
    QWidget* Board() const { return widget(); }
    bool Playing() const { return description_ && !game().SetupMode() && game().board().Cells() > 0; }

    QAccessible::Role role() const override { return Playing() ? QAccessible::Table : QAccessible::Graphic; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QCoreApplication::translate("Accessibility", "Puzzle board");
        return QAccessibleWidget::text(t);
    }
    // The table is there in setup too, with no cells: a screen reader keeps
    // what an object offers from the first time it meets it.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Playing() ? rowCount() * columnCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (!Playing() || index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columnCount(), index % columnCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override
    {
        const std::optional<int> cell = Playing() ? FocusedCell(game()) : std::nullopt;
        return cell ? child(*cell) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!Playing())
            return nullptr;
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const int cell = game().geometry().CellAt(game().board(), at.x(), at.y());
        return cell >= 0 ? child(cell) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override
    {
        return QCoreApplication::translate("Accessibility", "Column %1").arg(column + 1);
    }
    QString rowDescription(int row) const override
    {
        return QCoreApplication::translate("Accessibility", "Row %1").arg(row + 1);
    }
    int columnCount() const override { return Playing() ? game().board().Cols() : 0; }
    int rowCount() const override { return Playing() ? game().board().Rows() : 0; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return static_cast<int>(SelectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (int cell : SelectedCells())
            cells << child(cell);
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Selection is the game's, made by its moves only.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    std::vector<int> SelectedCells() const
    {
        std::vector<int> cells;
        if (!Playing())
            return cells;
        for (int i = 0; i < game().board().Cells(); ++i)
            if (game().InMove(i))
                cells.push_back(i);
        return cells;
    }

    // Compares the board with what was last reported and reports the
    // difference: a new grid or mode resets the table, a move renames the
    // cells it changed, the focused cell takes the focus.
    void Refresh(bool notify);

private:
    void DropCells()
    {
        for (QAccessible::Id id : cells_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    QPointer<BoardDescription> description_;
    mutable std::vector<QAccessible::Id> cells_;
    // What the last refresh reported.
    bool playing_ = false;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<QString> names_;
    std::optional<int> focused_;
};

class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardAccessible* board, int cell) : board_(board), cell_(cell) {}

    bool isValid() const override { return board_->isValid() && board_->Playing(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return board_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? CellName(board_->game(), cell_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        const std::vector<int> selected = board_->SelectedCells();
        s.selected = std::find(selected.begin(), selected.end(), cell_) != selected.end();
        s.focused = FocusedCell(board_->game()) == cell_ && board_->Board()->hasFocus();
        return s;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const Geometry& g = board_->game().geometry();
        const CellPos at = board_->game().board().CellToXY(cell_);
        const QRect local(at.col * g.CellW, at.row * g.CellH, g.CellW, g.CellH);
        return local.translated(board_->Board()->mapToGlobal(QPoint(0, 0)));
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // QAccessibleTableCellInterface
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_ % std::max(board_->columnCount(), 1); }
    int rowIndex() const override { return cell_ / std::max(board_->columnCount(), 1); }
    bool isSelected() const override { return state().selected; }
    QAccessibleInterface* table() const override { return board_; }

private:
    BoardAccessible* board_;
    int cell_;
};

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || child->parent() != this)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    const auto at = std::find(cells_.begin(), cells_.end(), id);
    return at == cells_.end() ? -1 : static_cast<int>(at - cells_.begin());
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const
{
    if (!Playing() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    const auto index = static_cast<std::size_t>(row * columnCount() + column);
    if (cells_.size() <= index)
        cells_.resize(static_cast<std::size_t>(rowCount() * columnCount()), 0);
    if (!cells_[index])
        cells_[index] = QAccessible::registerAccessibleInterface(
            new CellAccessible(const_cast<BoardAccessible*>(this), static_cast<int>(index)));
    return QAccessible::accessibleInterface(cells_[index]);
}

void BoardAccessible::Refresh(bool notify)
{
    const bool playing = Playing();
    const int cols = columnCount();
    const int rows = rowCount();
    std::vector<QString> names;
    for (int i = 0; i < cols * rows; ++i)
        names.push_back(CellName(game(), i));
    const std::optional<int> focused = playing ? FocusedCell(game()) : std::nullopt;

    if (playing != playing_ || cols != cols_ || rows != rows_) {
        DropCells();
        playing_ = playing;
        cols_ = cols;
        rows_ = rows;
        names_ = std::move(names);
        focused_ = focused;
        if (notify) {
            QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
            QAccessibleTableModelChangeEvent reset(widget(), QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        }
        return;
    }
    std::vector<int> changed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == names_[i])
            continue;
        names_[i] = std::move(names[i]);
        changed.push_back(static_cast<int>(i));
    }
    if (notify && !changed.empty()) {
        const CellNews news = NewsOfCells(changed, cols, focused);
        const auto tell = [&](QRect cells) {
            QAccessibleTableModelChangeEvent event(widget(), QAccessibleTableModelChangeEvent::DataChanged);
            event.setFirstRow(cells.top());
            event.setLastRow(cells.bottom());
            event.setFirstColumn(cells.left());
            event.setLastColumn(cells.right());
            QAccessible::updateAccessibility(&event);
        };
        const auto rename = [&](int cell) {
            QAccessibleEvent renamed(cellAt(cell / cols, cell % cols), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        };
        if (news.range)
            tell(*news.range);
        for (const int cell : news.cells) {
            tell(QRect(cell % cols, cell / cols, 1, 1));
            rename(cell);
        }
        if (news.renamed)
            rename(*news.renamed);
    }
    if (focused != focused_) {
        focused_ = focused;
        if (notify && focused && widget()->hasFocus()) {
            QAccessibleEvent focus(cellAt(*focused / cols, *focused % cols), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void BoardDescription::BoardChanged(const BoardChange&)
{
    // Cheap while nothing has asked for the board's accessible object.
    if (table)
        table->Refresh(true);
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* d = DescriptionOf<ControlDescription>(widget))
        return new ControlAccessible(widget, d);
    if (auto* d = DescriptionOf<BoardDescription>(widget))
        return new BoardAccessible(widget, d);
    return nullptr;
}

// A control whose accessible object was made before it was described (a
// label's first text sends an event that makes one) gets the described one
// from the next query on.
void ForgetAccessible(QWidget* control)
{
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
    if (made && !dynamic_cast<ControlAccessible*>(made) && !dynamic_cast<BoardAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void InstallFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void DescribeControl(QWidget* control, AccessibleControl description)
{
    InstallFactory();
    const bool pressable = IsPressable(description.role);
    new ControlDescription(control, std::move(description));
    ForgetAccessible(control);
    // Controls that only a mouse could reach are reached by Tab too, so that
    // a screen reader can focus them; a click still leaves the focus alone.
    if (pressable && control->focusPolicy() == Qt::NoFocus)
        control->setFocusPolicy(Qt::TabFocus);
}

void DescribeBoard(QWidget* puzzle, Game& game)
{
    InstallFactory();
    new BoardDescription(puzzle, game);
    ForgetAccessible(puzzle);
}

std::optional<int> FocusedCell(const Game& game)
{
    // The keyboard's cursor while it shows, else the selected cell.
    if (const std::optional<int32_t> cursor = game.CursorCell())
        return *cursor;
    if (const std::optional<int32_t> selected = game.SelectedCell())
        return *selected;
    return std::nullopt;
}

QString CellName(const Game& game, int cell)
{
    const BoardState& board = game.board();
    const CellPos at = board.CellToXY(cell);
    // Pieces are numbered from 1 by their home cell in reading order, as
    // rows and columns are counted from 1.
    const int piece = board.Order()[static_cast<std::size_t>(cell)];
    QString name = QCoreApplication::translate("Accessibility", "Row %1, column %2: piece %3, %4")
                       .arg(QString::number(at.row + 1), QString::number(at.col + 1), QString::number(piece + 1),
                            piece == cell ? QCoreApplication::translate("Accessibility", "in place")
                                          : QCoreApplication::translate("Accessibility", "out of place"));
    if (board.Locked()[static_cast<std::size_t>(cell)])
        name += QCoreApplication::translate("Accessibility", ", locked");
    if (game.InMove(cell))
        name += QCoreApplication::translate("Accessibility", ", selected");
    return name;
}

CellNews NewsOfCells(const std::vector<int>& changed, int cols, std::optional<int> focused)
{
    CellNews news;
    if (changed.empty() || cols < 1)
        return news;
    if (changed.size() <= kCellsToldOneByOne) {
        news.cells = changed;
        return news;
    }
    // A group's move changes hundreds of cells: the table says once which
    // rows and columns changed, and a reader asks again for what it shows;
    // only the focused cell's new name is told, since that is what it
    // reads out.
    int top = changed.front() / cols, bottom = top, left = changed.front() % cols, right = left;
    for (const int cell : changed) {
        top = std::min(top, cell / cols);
        bottom = std::max(bottom, cell / cols);
        left = std::min(left, cell % cols);
        right = std::max(right, cell % cols);
    }
    news.range = QRect(QPoint(left, top), QPoint(right, bottom));
    if (focused && std::find(changed.begin(), changed.end(), *focused) != changed.end())
        news.renamed = focused;
    return news;
}

} // namespace morvane
