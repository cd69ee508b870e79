// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_frames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace morvane {

bool FocusFrameShown(const QWidget& control)
{
    return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

FocusFrames::FocusFrames(QWidget& window) : window_(window)
{
    window_.setAttribute(Qt::WA_KeyboardFocusChange, false);
    qApp->installEventFilter(this);
}

FocusFrames::~FocusFrames()
{
    qApp->removeEventFilter(this);
}

void FocusFrames::Set(bool shown)
{
    shown_ = shown;
    if (window_.testAttribute(Qt::WA_KeyboardFocusChange) == shown)
        return;
    window_.setAttribute(Qt::WA_KeyboardFocusChange, shown);
    if (QWidget* focus = window_.focusWidget())
        focus->update();
}

bool FocusFrames::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::FocusIn)
        return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    switch (type) {
    case QEvent::KeyPress: {
        // Shown before the key moves the focus, so that the control it
        // reaches paints its frame at once; also when there is nowhere else
        // to go.
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            Set(true);
        break;
    }
    case QEvent::FocusIn:
        // Before the control repaints for its focus.
        window_.setAttribute(Qt::WA_KeyboardFocusChange, shown_);
        break;
    default:
        Set(false);
        break;
    }
    return false;
}

} // namespace morvane
