// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the game says no, above the file layers: a step that cannot be done
// returns the message the player is shown, and nothing when it went
// through. It never shows the message itself; one outlet does.
//
// Most refusals are the game's own and show in the error box. A file the
// game could not read or write on the player's behalf is reported as a
// failure instead, in the general error report, in the reader's own words.

#include <optional>
#include <string>
#include <utility>

namespace morvane {

class Refusal {
public:
    enum class Box {
        Error,  // the error box
        Report, // the general error report
    };

    Refusal() = default;
    Refusal(std::nullopt_t) {}
    Refusal(std::string text) : text_(std::move(text)) {}
    Refusal(const char* text) : text_(text) {}

    // A failure of a file for the general error report.
    static Refusal Failure(std::string text)
    {
        Refusal r(std::move(text));
        r.box_ = Box::Report;
        return r;
    }

    explicit operator bool() const { return text_.has_value(); }
    const std::string& operator*() const { return *text_; }
    const std::string* operator->() const { return &*text_; }
    Box box() const { return box_; }

private:
    std::optional<std::string> text_;
    Box box_ = Box::Error;
};

} // namespace morvane
