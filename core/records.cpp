// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

#include "board.h"

#include <charconv>
#include <limits>
#include <vector>

namespace morvane {

// The file, line by line after the header, one key a line:
//   <cols>x<rows> TAB <moves> TAB <ms, or - when no time is known> TAB <photo>
// The photo comes last with its backslashes, tabs, line feeds and carriage
// returns written as \\, \t, \n and \r, so that any name keeps to its line.

namespace {

constexpr std::string_view Dot = " \xC2\xB7 "; // U+00B7, in UTF-8

bool GridFits(int64_t cols, int64_t rows)
{
    return cols >= 1 && rows >= 1 && cols * rows >= MinCells && cols * rows <= MaxCells;
}

// A number as Serialize writes it: digits only, no leading zero, at most max.
std::optional<int64_t> ReadNumber(std::string_view field, int64_t max)
{
    if (field.empty() || (field.size() > 1 && field[0] == '0'))
        return std::nullopt;
    for (const char c : field)
        if (c < '0' || c > '9')
            return std::nullopt;
    int64_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || stop != end || value > max)
        return std::nullopt;
    return value;
}

std::string Escape(std::string_view photo)
{
    std::string out;
    out.reserve(photo.size());
    for (const char c : photo) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Raw, these belong to no name Escape writes.
        if (c == '\t' || c == '\r')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line, std::size_t most)
{
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < most) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            break;
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

} // namespace

std::optional<Records> Records::Parse(std::string_view text)
{
    Records records;
    if (text.empty())
        return records;
    // A last line without its break is a file cut short.
    if (text.back() != '\n')
        return std::nullopt;
    text.remove_suffix(1);

    bool first = true;
    while (true) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        if (first) {
            if (line != Header)
                return std::nullopt;
            first = false;
        } else {
            const auto fields = SplitTabs(line, 4);
            if (fields.size() != 4)
                return std::nullopt;
            const std::string_view grid = fields[0];
            const std::size_t x = grid.find('x');
            if (x == std::string_view::npos)
                return std::nullopt;
            const auto cols = ReadNumber(grid.substr(0, x), MaxCells);
            const auto rows = ReadNumber(grid.substr(x + 1), MaxCells);
            const auto moves = ReadNumber(fields[1], MaxMoves);
            std::optional<int64_t> ms;
            if (fields[2] != "-") {
                ms = ReadNumber(fields[2], std::numeric_limits<int64_t>::max());
                if (!ms)
                    return std::nullopt;
            }
            auto photo = Unescape(fields[3]);
            if (!cols || !rows || !moves || !photo || !GridFits(*cols, *rows))
                return std::nullopt;
            RecordKey key{std::move(*photo), static_cast<int32_t>(*cols), static_cast<int32_t>(*rows)};
            if (!records.best_.emplace(std::move(key), Best{static_cast<int32_t>(*moves), ms}).second)
                return std::nullopt;
        }
        if (eol == std::string_view::npos)
            break;
        text.remove_prefix(eol + 1);
    }
    return records;
}

std::string Records::Serialize() const
{
    std::string text(Header);
    text += '\n';
    for (const auto& [key, best] : best_) {
        text += std::to_string(key.cols) + "x" + std::to_string(key.rows) + "\t" + std::to_string(best.moves) + "\t";
        text += best.ms ? std::to_string(*best.ms) : "-";
        text += "\t" + Escape(key.photo) + "\n";
    }
    return text;
}

UpdateResult Records::Update(const RecordKey& key, int32_t moves, int64_t ms, bool timeKnown)
{
    UpdateResult result;
    const auto found = best_.find(key);
    if (found != best_.end()) {
        result.previousMoves = found->second.moves;
        result.previousMs = found->second.ms;
    }
    if (!GridFits(key.cols, key.rows) || moves < 0 || moves > MaxMoves)
        return result;
    const bool timed = timeKnown && ms >= 0;
    if (found == best_.end()) {
        best_.emplace(key, Best{moves, timed ? std::optional<int64_t>(ms) : std::nullopt});
        return result;
    }
    Best& best = found->second;
    if (moves < best.moves) {
        best.moves = moves;
        result.newBest = true;
    }
    if (timed && (!best.ms || ms < *best.ms)) {
        // The first known time of a key sets it, but beats nothing.
        result.newBest = result.newBest || best.ms.has_value();
        best.ms = ms;
    }
    return result;
}

std::optional<Best> Records::Find(const RecordKey& key) const
{
    const auto found = best_.find(key);
    if (found == best_.end())
        return std::nullopt;
    return found->second;
}

std::string PlayTimeText(int64_t ms)
{
    const int64_t seconds = ms > 0 ? ms / 1000 : 0;
    const int64_t h = seconds / 3600;
    const int64_t m = seconds / 60 % 60;
    const int64_t s = seconds % 60;
    const auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (h == 0)
        return std::to_string(m) + ":" + two(s);
    return std::to_string(h) + ":" + two(m) + ":" + two(s);
}

std::string SolveSummary(const SolveReport& report, const UpdateResult& update)
{
    std::string text = std::to_string(report.moves) + (report.moves == 1 ? " move" : " moves");
    if (report.timeKnown)
        text += std::string(Dot) + PlayTimeText(report.playMs);
    if (report.par >= 0)
        text += std::string(Dot) + "par " + std::to_string(report.par);
    if (update.previousMoves)
        text += std::string(Dot) + "best " + std::to_string(*update.previousMoves);
    if (update.newBest)
        text += std::string(Dot) + "new best!";
    return text;
}

} // namespace morvane
