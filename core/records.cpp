// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

#include "board_state.h"
#include "text.h"

#include <charconv>
#include <limits>
#include <vector>

namespace morvane {

// The file, line by line after the header, one key a line:
//   <cols>x<rows> TAB <moves> TAB <ms, or - when no time is known> TAB <par or -> TAB <key> TAB <name> TAB <path>
// where an old entry's key is "-" and its name its old key, and the path is
// empty when none is known; then at most one line of the saved puzzle's
// count:
//   saved TAB <fingerprint> TAB <moves> TAB <ms or -> TAB <par or -> TAB <key> TAB <name>
// Keys, names and paths are written with their backslashes, tabs, line feeds
// and carriage returns as \\, \t, \n and \r, so that any of them keeps to
// its line. A second-version file has no par and no path in its record
// lines; a first-version file has only the old key after the time, and no
// saved line.

using text::Translate;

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

namespace {

constexpr std::string_view SavedTag = "saved";
// The key of an old entry in a file of the present version.
constexpr std::string_view OldKey = "-";

std::optional<std::optional<int64_t>> ReadTime(std::string_view field)
{
    if (field == "-")
        return std::optional<int64_t>();
    const auto ms = ReadNumber(field, std::numeric_limits<int64_t>::max());
    if (!ms)
        return std::nullopt;
    return ms;
}

std::string TimeText(const std::optional<int64_t>& ms)
{
    return ms ? std::to_string(*ms) : "-";
}

// A par, or -1 for "-", none known.
std::optional<int32_t> ReadPar(std::string_view field)
{
    if (field == "-")
        return -1;
    const auto par = ReadNumber(field, MaxCells);
    if (!par)
        return std::nullopt;
    return static_cast<int32_t>(*par);
}

std::string ParText(int32_t par)
{
    return par >= 0 ? std::to_string(par) : "-";
}

std::optional<Best> FindIn(const std::map<RecordKey, Best>& entries, const RecordKey& key)
{
    const auto found = entries.find(key);
    if (found == entries.end())
        return std::nullopt;
    return found->second;
}

// A line of a record: the grid, the bests, and the rest of the line.
std::optional<std::pair<RecordKey, Best>> ReadRecord(std::string_view line, std::size_t fields,
                                                     std::vector<std::string_view>& rest)
{
    const auto parts = SplitTabs(line, fields);
    if (parts.size() != fields)
        return std::nullopt;
    const std::string_view grid = parts[0];
    const std::size_t x = grid.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto cols = ReadNumber(grid.substr(0, x), MaxCells);
    const auto rows = ReadNumber(grid.substr(x + 1), MaxCells);
    const auto moves = ReadNumber(parts[1], Records::MaxMoves);
    const auto ms = ReadTime(parts[2]);
    if (!cols || !rows || !moves || !ms || !GridFits(*cols, *rows))
        return std::nullopt;
    rest.assign(parts.begin() + 3, parts.end());
    return std::pair{RecordKey{{}, static_cast<int32_t>(*cols), static_cast<int32_t>(*rows)},
                     Best{static_cast<int32_t>(*moves), *ms, {}}};
}

std::optional<SavedProgress> ReadSaved(std::string_view line)
{
    const auto parts = SplitTabs(line, 7);
    if (parts.size() != 7 || parts[0] != SavedTag || parts[1].empty())
        return std::nullopt;
    const auto puzzle = Unescape(parts[1]);
    const auto moves = ReadNumber(parts[2], std::numeric_limits<int32_t>::max());
    const auto ms = ReadTime(parts[3]);
    const auto par = ReadPar(parts[4]);
    auto photo = Unescape(parts[5]);
    auto name = Unescape(parts[6]);
    if (!puzzle || !moves || !ms || !par || !photo || photo->empty() || !name)
        return std::nullopt;
    return SavedProgress{*puzzle, static_cast<int32_t>(*moves), *ms, *par, std::move(*photo), std::move(*name)};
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

    const std::size_t eoh = text.find('\n');
    const std::string_view header = text.substr(0, eoh);
    const bool first = header == HeaderV1;
    const bool second = header == HeaderV2;
    if (!first && !second && header != Header)
        return std::nullopt;
    text = eoh == std::string_view::npos ? std::string_view() : text.substr(eoh + 1);
    bool more = eoh != std::string_view::npos;
    while (more) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        more = eol != std::string_view::npos;
        if (more)
            text.remove_prefix(eol + 1);

        if (!first && line.substr(0, SavedTag.size() + 1) == std::string(SavedTag) + "\t") {
            // One saved puzzle, after the records.
            if (records.saved_ || more)
                return std::nullopt;
            records.saved_ = ReadSaved(line);
            if (!records.saved_)
                return std::nullopt;
            continue;
        }
        std::vector<std::string_view> rest;
        auto record = ReadRecord(line, first ? 4 : second ? 5 : 7, rest);
        if (!record)
            return std::nullopt;
        auto& [key, best] = *record;
        if (!first && !second) {
            // The par and the path, between the time and the key and after
            // the name: the rest then reads as a second-version line's.
            const auto par = ReadPar(rest[0]);
            auto path = Unescape(rest[3]);
            if (!par || !path)
                return std::nullopt;
            best.par = *par;
            best.path = std::move(*path);
            rest = {rest[1], rest[2]};
        }
        std::map<RecordKey, Best>* into = &records.legacy_;
        if (first) {
            auto photo = Unescape(rest[0]);
            if (!photo)
                return std::nullopt;
            key.photo = *photo;
            best.name = std::move(*photo);
        } else {
            auto name = Unescape(rest[1]);
            if (!name)
                return std::nullopt;
            best.name = std::move(*name);
            if (rest[0] == OldKey) {
                key.photo = best.name;
            } else {
                auto photo = Unescape(rest[0]);
                if (!photo)
                    return std::nullopt;
                key.photo = std::move(*photo);
                into = &records.best_;
            }
        }
        if (!into->emplace(std::move(key), std::move(best)).second)
            return std::nullopt;
    }
    return records;
}

std::string Records::Serialize() const
{
    std::string text(Header);
    text += '\n';
    const auto line = [&text](const RecordKey& key, const Best& best, const std::string& photo) {
        text += std::to_string(key.cols) + "x" + std::to_string(key.rows) + "\t" + std::to_string(best.moves) + "\t" +
                TimeText(best.ms) + "\t" + ParText(best.par) + "\t" + photo + "\t" + Escape(best.name) + "\t" +
                Escape(best.path) + "\n";
    };
    for (const auto& [key, best] : best_)
        line(key, best, Escape(key.photo));
    // An old entry is shown by its old key, and kept under it.
    for (const auto& [key, best] : legacy_) {
        Best shown = best;
        shown.name = key.photo;
        line(key, shown, std::string(OldKey));
    }
    if (saved_) {
        const SavedProgress& s = *saved_;
        text += std::string(SavedTag) + "\t" + Escape(s.puzzle) + "\t" + std::to_string(s.movesMade) + "\t" +
                TimeText(s.ms) + "\t" + ParText(s.par) + "\t" + Escape(s.photo) + "\t" + Escape(s.name) + "\n";
    }
    return text;
}

UpdateResult Records::Update(const RecordKey& key, int32_t moves, int64_t ms, bool timeKnown, const std::string& name,
                             const std::optional<std::string>& legacy, int32_t par, const std::string& path)
{
    if (legacy && !best_.contains(key)) {
        const auto old = legacy_.find({*legacy, key.cols, key.rows});
        if (old != legacy_.end()) {
            best_.emplace(key, old->second);
            legacy_.erase(old);
        }
    }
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
        best_.emplace(key, Best{moves, timed ? std::optional<int64_t>(ms) : std::nullopt, name, par, path});
        return result;
    }
    Best& best = found->second;
    best.name = name;
    if (!path.empty())
        best.path = path;
    if (moves < best.moves) {
        best.moves = moves;
        best.par = par;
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
    return FindIn(best_, key);
}

std::vector<Records::Entry> Records::Entries() const
{
    std::vector<Entry> entries;
    entries.reserve(Size());
    for (const bool legacy : {false, true}) {
        for (const auto& [key, best] : legacy ? legacy_ : best_)
            entries.push_back({key, best, legacy});
    }
    return entries;
}

std::optional<Best> Records::FindLegacy(const RecordKey& key) const
{
    return FindIn(legacy_, key);
}

std::string LegacyKey(const std::string& name, int32_t w, int32_t h)
{
    return name + " " + std::to_string(w) + "x" + std::to_string(h);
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
    // English has a word of its own for one move: each form is a count's
    // text of its own, so that every language takes its plural rules from
    // either and the English needs no catalogue.
    std::string text = report.moves == 1 ? Translate("Records", "%n move", nullptr, report.moves)
                                         : Translate("Records", "%n moves", nullptr, report.moves);
    if (report.timeKnown)
        text += std::string(Dot) + PlayTimeText(report.playMs);
    if (report.par >= 0)
        text += std::string(Dot) + text::Arg(Translate("Records", "par %1"), {std::to_string(report.par)});
    if (update.previousMoves)
        text += std::string(Dot) + text::Arg(Translate("Records", "best %1"), {std::to_string(*update.previousMoves)});
    if (update.newBest)
        text += std::string(Dot) + Translate("Records", "new best!");
    return text;
}

} // namespace morvane
