// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_state.h"

#include "progress.h"
#include "text.h"

#include <algorithm>

namespace morvane {

// Works out boards as values: each rule changes its own copy and returns it. A deal is filled,
// shuffled and then locked; for a move, FindGroup gathers member flags, PlanGroupShift turns such
// flags into a list of exchanges, and Applied runs them in turn. Exchanged and GroupLinkBits use
// cell indexes unchecked, so callers must pass cells of the grid.
std::string MixText(bool mixed)
{
    return mixed ? text::Translate("Board", "Mixed") : text::Translate("Board", "Ordered");
}

BoardState::BoardState(int32_t cols, int32_t rows, std::span<const int16_t> order, bool lockOn)
    : cols_(cols), rows_(rows)
{
    // The pieces must be in place before Relocked compares them with their cells; entries past the
    // given ones stay 0.
    std::copy_n(order.begin(), std::min<std::size_t>(order.size(), MaxCells), order_.begin());
    *this = Relocked(std::move(*this), lockOn);
}

int32_t BoardState::Cells() const
{
    if (cols_ < 1 || rows_ < 1)
        return 0;
    // Multiplies in 64 bits so that the cap sees the true product: 70000 x 70000 overflows
    // int32_t, yet gives 400 here.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{cols_} * rows_, MaxCells));
}

int32_t BoardState::XYToCell(int32_t col, int32_t row) const
{
    if (col < 0 || col > cols_ - 1 || row < 0 || row > rows_ - 1)
        return -1;
    return row * cols_ + col;
}

int32_t BoardState::CountWrong() const
{
    int32_t wrong = 0;
    for (int32_t i = 0; i < Cells(); ++i)
        if (order_[static_cast<std::size_t>(i)] != i)
            ++wrong;
    return wrong;
}

BoardState Relocked(BoardState board, bool lockOn)
{
    for (int32_t i = 0; i < board.Cells(); ++i)
        board.locked_[static_cast<std::size_t>(i)] = lockOn && board.order_[static_cast<std::size_t>(i)] == i;
    return board;
}

BoardState Exchanged(BoardState board, int32_t a, int32_t b, bool lockOn)
{
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    std::swap(board.order_[ua], board.order_[ub]);
    // Runs after the swap, so it tests the arriving pieces: if cells 3 and 7 held pieces 7 and 3,
    // both lock.
    if (lockOn) {
        board.locked_[ua] = board.order_[ua] == a;
        board.locked_[ub] = board.order_[ub] == b;
    }
    return board;
}

BoardState Dealt(int32_t cols, int32_t rows, bool lockOn, RandomSource& random)
{
    BoardState board;
    board.cols_ = cols;
    board.rows_ = rows;
    const int32_t n = board.Cells();
    for (int32_t i = 0; i < n; ++i)
        board.order_[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
    // Step i draws from cells i to n - 1, itself included, so a piece may stay put. The last cell
    // has no choice left, and a grid of 0 or 1 cells draws nothing.
    for (int32_t i = 0; i <= n - 2; ++i)
        std::swap(board.order_[static_cast<std::size_t>(i)],
                  board.order_[static_cast<std::size_t>(i + random.Random(n - i))]);
    return Relocked(std::move(board), lockOn);
}

namespace {

// Grow and Join call each other; Join marks a cell before growing from it, which ends the
// recursion after at most one visit per cell.
struct GroupSearch {
    const BoardState& board;
    Group& group;

    void Grow(int32_t c)
    {
        const CellPos home = board.CellToXY(board.Order()[static_cast<std::size_t>(c)]);
        const CellPos cell = board.CellToXY(c);
        const int32_t cols = board.Cols();
        const int32_t rows = board.Rows();
        // Both columns are tested because numbers run on across rows: with 4 columns, piece 4
        // follows piece 3 but starts the next row.
        if (home.col < cols - 1 && cell.col < cols - 1)
            Join(c, +1);
        if (home.col > 0 && cell.col > 0)
            Join(c, -1);
        if (home.row > 0 && cell.row > 0)
            Join(c, -cols);
        if (home.row < rows - 1 && cell.row < rows - 1)
            Join(c, +cols);
    }

    void Join(int32_t c, int32_t step)
    {
        const int32_t n = c + step;
        const auto un = static_cast<std::size_t>(n);
        if (group.members[un])
            return;
        // The pieces must differ by the same step as the cells: with piece 6 in cell 1, cell 2
        // joins only if it holds piece 7.
        if (board.Order()[un] == board.Order()[static_cast<std::size_t>(c)] + step) {
            group.members[un] = true;
            group.joined.push_back(n);
            Grow(n);
        }
    }
};

} // namespace

Group FindGroup(const BoardState& board, int32_t cell)
{
    Group group;
    if (cell < 0 || cell >= board.Cells())
        return group;
    group.members[static_cast<std::size_t>(cell)] = true;
    group.joined.push_back(cell);
    GroupSearch{board, group}.Grow(cell);
    return group;
}

// Cell i itself need not be a member; members to its left and below give 1 + 8 = 9.
uint8_t GroupLinkBits(const BoardState& board, const CellFlags& members, int32_t i)
{
    const CellPos p = board.CellToXY(i);
    const int32_t cols = board.Cols();
    uint8_t bits = 0;
    if (p.col > 0 && members[static_cast<std::size_t>(i - 1)])
        bits |= 1;
    if (p.row > 0 && members[static_cast<std::size_t>(i - cols)])
        bits |= 2;
    if (p.col < cols - 1 && members[static_cast<std::size_t>(i + 1)])
        bits |= 4;
    if (p.row < board.Rows() - 1 && members[static_cast<std::size_t>(i + cols)])
        bits |= 8;
    return bits;
}

std::optional<std::vector<Exchange>> PlanGroupShift(const BoardState& board, const CellFlags& members, int32_t dx,
                                                    int32_t dy)
{
    const int32_t n = board.Cells();
    // Every member is looked at, so that the answer does not depend on
    // which one is found first.
    bool ok = true;
    for (int32_t i = 0; i < n; ++i) {
        if (!members[static_cast<std::size_t>(i)])
            continue;
        const CellPos p = board.CellToXY(i);
        const int32_t t = board.XYToCell(p.col + dx, p.row + dy);
        // The test of t comes before the lock lookup, because a target off the board is -1.
        ok = ok && t >= 0 && !board.Locked()[static_cast<std::size_t>(t)] && !board.Locked()[static_cast<std::size_t>(i)];
    }
    if (!ok)
        return std::nullopt;
    const int32_t offset = dy * board.Cols() + dx;
    std::vector<Exchange> plan;
    // The order keeps a moved piece from being carried on. Shifting cells 0 and 1 of a b c by +1
    // from the top index down gives a c b, then c a b; upward it would give b a c, then b c a.
    if (offset < 0) {
        for (int32_t i = 0; i < n; ++i)
            if (members[static_cast<std::size_t>(i)])
                plan.emplace_back(i, i + offset);
    } else {
        for (int32_t i = n - 1; i >= 0; --i)
            if (members[static_cast<std::size_t>(i)])
                plan.emplace_back(i, i + offset);
    }
    return plan;
}

BoardState Applied(BoardState board, const std::vector<Exchange>& plan, bool lockOn)
{
    // Exchanged never consults the locks, so a cell that locks midway does not stop the rest of
    // the plan.
    for (const auto& [a, b] : plan)
        board = Exchanged(std::move(board), a, b, lockOn);
    return board;
}

int32_t Par(const BoardState& board)
{
    // The span covers the grid's cells alone, so entries kept beyond them do not count.
    return Par(std::span<const int16_t>(board.Order().data(), static_cast<std::size_t>(board.Cells())));
}

} // namespace morvane
