// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every key of the main window in one table (keys.cpp): the key, whether it
// takes modifiers, the mode it works in, and what it does. The window's own
// keys reach it before the control with the focus, which still gets them
// afterwards; the rest are shortcuts of the window.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace morvane {

class Game;
class BoardStage;

class Keys : public QObject {
public:
    using Guard = std::function<void(const std::function<void()>&)>;
    // The keys of `window`, working on the stage; R opens the records, O
    // and Ctrl+O the photo chooser. The
    // window's own keys go to keyDown, its key handler, which presses them
    // here; every key's work runs in the guard.
    Keys(QWidget& window, const Game& game, BoardStage& stage, std::function<void()> showRecords,
         std::function<void()> showChooser, std::function<void(const QKeyEvent&)> keyDown, Guard guarded);
    ~Keys() override;

    // A key pressed on the window or one of its controls: every row of the
    // table that takes it, in the table's order.
    void Press(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    const Game& game_;
    BoardStage& stage_;
    std::function<void()> showRecords_;
    std::function<void()> showChooser_;
    std::function<void(const QKeyEvent&)> keyDown_;
    Guard guarded_;
};

} // namespace morvane
