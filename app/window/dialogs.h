// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's modal windows on the desktop: the error box, plain message
// boxes, the directory chooser and the general error report.

#include "platform.h"

#include <QPointer>
#include <QWidget>

namespace morvane {

class QtDialogs final : public Dialogs {
public:
    // Boxes are centred over this window when no other window of the game is active.
    void SetMainWindow(QWidget* window) { main_ = window; }
    void ShowErr(const std::string& text) override;
    void Message(const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseDirectory(const std::string& initial) override;
    void ReportError(const std::string& text) override;
    // The text of the last error box.
    const std::string& ErrMsg() const { return errMsg_; }

private:
    QWidget* Owner() const;
    QPointer<QWidget> main_;
    std::string errMsg_;
};

} // namespace morvane
