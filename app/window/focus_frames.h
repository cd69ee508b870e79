// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Focus frames for keyboard players only, as the desktop's own toolkits
// draw them: a window shows no frame at its start, whichever control Qt gave
// the focus then, nor after the mouse pressed anywhere in it; the first Tab
// or Shift+Tab, or the keyboard's cursor on the board, shows the frame of
// the control with the focus, and the frame follows the focus until the
// mouse presses again. The focus itself, its order and what Space and Return
// do are the same either way.

#include <QObject>

class QWidget;

namespace morvane {

// Whether control draws its focus frame now: it has the focus, and its
// window shows focus frames.
bool FocusFrameShown(const QWidget& control);

// Whether the window shows focus frames. The window's
// Qt::WA_KeyboardFocusChange says it to whoever paints: the Fusion style
// reads it for the push buttons' frames, FocusFrameShown for the game's own
// controls. Qt sets that attribute itself too, whenever the focus moves for
// a reason it calls Tab after any arrow key (a focused control hidden, say),
// so the state kept here is put back on it at every focus change.
class FocusFrames : public QObject {
public:
    explicit FocusFrames(QWidget& window);
    ~FocusFrames() override;
    FocusFrames(const FocusFrames&) = delete;
    FocusFrames& operator=(const FocusFrames&) = delete;

    // The keyboard moved the focus: the frame shows, and follows the focus.
    void Show() { Set(true); }

protected:
    // Tab and Shift+Tab show the frames, a mouse press anywhere in the
    // window hides them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set(bool shown);

    QWidget& window_;
    bool shown_ = false;
};

} // namespace morvane
