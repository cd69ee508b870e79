// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys.h"

#include "game.h"
#include "stage.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace morvane {

namespace {

enum class Mode { Any, Setup, Play };
// Whether a key works with Ctrl, Alt or Meta held: the arrows and the page
// keys do, whatever the modifiers; Space, Return and V only alone.
enum class Held { Any, Nothing };
// The window's own keys come through its key filter; the others are
// shortcuts of the window, with their modifiers.
enum class Route { Filter, Shortcut };

struct Targets {
    QWidget& window;
    BoardStage& stage;
    const std::function<void()>& showRecords;
    const std::function<void()>& showChooser;
};

struct Row {
    QKeySequence keys;
    Held held;
    Mode mode;
    Route route;
    void (*act)(Targets&);
};

// The arrows step through the photos, as the window's key handler always
// has (in play only the clipboard label's state follows); in play they also
// move the keyboard's cursor on the board.
const Row Table[] = {
    {Qt::Key_Left, Held::Any, Mode::Any, Route::Filter, [](Targets& t) { t.stage.StepPix(false); }},
    {Qt::Key_Down, Held::Any, Mode::Any, Route::Filter, [](Targets& t) { t.stage.StepPix(false); }},
    {Qt::Key_Up, Held::Any, Mode::Any, Route::Filter, [](Targets& t) { t.stage.StepPix(true); }},
    {Qt::Key_Right, Held::Any, Mode::Any, Route::Filter, [](Targets& t) { t.stage.StepPix(true); }},
    {Qt::Key_Left, Held::Any, Mode::Play, Route::Filter, [](Targets& t) { t.stage.MoveCursor(-1, 0); }},
    {Qt::Key_Right, Held::Any, Mode::Play, Route::Filter, [](Targets& t) { t.stage.MoveCursor(1, 0); }},
    {Qt::Key_Up, Held::Any, Mode::Play, Route::Filter, [](Targets& t) { t.stage.MoveCursor(0, -1); }},
    {Qt::Key_Down, Held::Any, Mode::Play, Route::Filter, [](Targets& t) { t.stage.MoveCursor(0, 1); }},
    {Qt::Key_Space, Held::Nothing, Mode::Play, Route::Filter, [](Targets& t) { t.stage.PressAtCursor(); }},
    {Qt::Key_Return, Held::Nothing, Mode::Play, Route::Filter, [](Targets& t) { t.stage.PressAtCursor(); }},
    {Qt::Key_Enter, Held::Nothing, Mode::Play, Route::Filter, [](Targets& t) { t.stage.PressAtCursor(); }},
    {Qt::Key_V, Held::Nothing, Mode::Play, Route::Filter, [](Targets& t) { t.stage.ToggleView(); }},
    {Qt::Key_PageUp, Held::Any, Mode::Setup, Route::Filter, [](Targets& t) { t.stage.ChangeGridSize(true); }},
    {Qt::Key_PageDown, Held::Any, Mode::Setup, Route::Filter, [](Targets& t) { t.stage.ChangeGridSize(false); }},
    {Qt::Key_F11, Held::Nothing, Mode::Any, Route::Shortcut,
     [](Targets& t) { t.window.setWindowState(t.window.windowState() ^ Qt::WindowFullScreen); }},
    {Qt::Key_Escape, Held::Nothing, Mode::Any, Route::Shortcut,
     [](Targets& t) {
         if (t.window.windowState() & Qt::WindowFullScreen)
             t.window.setWindowState(t.window.windowState() & ~Qt::WindowFullScreen);
     }},
    // Undo and redo work in play; the game ignores them in setup.
    {Qt::CTRL | Qt::Key_Z, Held::Nothing, Mode::Any, Route::Shortcut, [](Targets& t) { t.stage.Undo(); }},
    {Qt::CTRL | Qt::Key_Y, Held::Nothing, Mode::Any, Route::Shortcut, [](Targets& t) { t.stage.Redo(); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Held::Nothing, Mode::Any, Route::Shortcut, [](Targets& t) { t.stage.Redo(); }},
    {Qt::Key_R, Held::Nothing, Mode::Any, Route::Shortcut, [](Targets& t) { t.showRecords(); }},
    {Qt::Key_O, Held::Nothing, Mode::Any, Route::Shortcut, [](Targets& t) { t.showChooser(); }},
    {Qt::CTRL | Qt::Key_O, Held::Nothing, Mode::Any, Route::Shortcut, [](Targets& t) { t.showChooser(); }},
};

bool Takes(const Row& row, const QKeyEvent& event, bool setup)
{
    if (row.route != Route::Filter || row.keys[0].key() != event.key())
        return false;
    if (row.held == Held::Nothing && (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    return row.mode == Mode::Any || (row.mode == Mode::Setup) == setup;
}

} // namespace

Keys::Keys(QWidget& window, const Game& game, BoardStage& stage, std::function<void()> showRecords,
           std::function<void()> showChooser, std::function<void(const QKeyEvent&)> keyDown, Guard guarded)
    : window_(window), game_(game), stage_(stage), showRecords_(std::move(showRecords)),
      showChooser_(std::move(showChooser)), keyDown_(std::move(keyDown)), guarded_(std::move(guarded))
{
    for (const Row& row : Table) {
        if (row.route != Route::Shortcut)
            continue;
        auto* shortcut = new QShortcut(row.keys, &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, act = row.act] {
            guarded_([&] {
                Targets targets{window_, stage_, showRecords_, showChooser_};
                act(targets);
            });
        });
    }
    qApp->installEventFilter(this);
}

Keys::~Keys()
{
    qApp->removeEventFilter(this);
}

void Keys::Press(const QKeyEvent& event)
{
    // The mode as the key found it, whatever a row does.
    const bool setup = game_.SetupMode();
    Targets targets{window_, stage_, showRecords_, showChooser_};
    for (const Row& row : Table)
        if (Takes(row, event, setup))
            row.act(targets);
}

bool Keys::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees its keys before the control with the focus, and
    // leaves them to that control afterwards.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool firstReceiver = focus ? target == focus : target == &window_;
    if (!firstReceiver || target->window() != &window_)
        return false;
    const auto& press = *static_cast<QKeyEvent*>(event);
    // A push button takes Space itself; Return presses it too, as it does
    // the panel's other controls.
    if (auto* button = qobject_cast<QAbstractButton*>(target);
        button && (press.key() == Qt::Key_Return || press.key() == Qt::Key_Enter) && ActivatesControl(press)) {
        guarded_([&] { button->click(); });
        return true;
    }
    guarded_([&] { keyDown_(press); });
    return false;
}

} // namespace morvane
