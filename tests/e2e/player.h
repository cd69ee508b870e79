// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the real program under an X server as a person would: starts it,
// clicks and types through xdotool, and looks at the screen.
//
// Positions are in the client coordinates of the main window once it is
// followed (FollowWindow), and of the whole screen before: under a window
// manager the window has a title bar and need not cover the screen.
//
// A wait that runs out fails the test, at the caller's line and saying what
// it waited for; the few that may run out in a test's plan return whether
// they did, and their result must be looked at.

#include "layout.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace morvane::e2e {

class Player {
public:
    // A run of the program with its own data directory ("AppData").
    Player(QString program, QString appData, QString artifacts);
    ~Player();

    // The program's environment beyond the test's own: a variable, or a
    // folder searched first for the programs it starts (say a stand-in for
    // the desktop's document opener). Both apply from the next Start.
    void SetEnv(const QString& name, const QString& value);
    void PrependPath(const QString& dir);
    // The program's arguments, from the next Start.
    void SetArguments(const QStringList& args) { args_ = args; }

    void Start(std::source_location caller = std::source_location::current());
    // Waits for the program to end by itself (after Exit); false on timeout.
    [[nodiscard]] bool WaitForExit(int ms = 15000);
    bool Running() const;
    // How the program ended: its exit status, or -1 when it crashed or still runs.
    int ExitCode() const;

    // The id of the first window whose title matches; empty, and a failure,
    // on timeout.
    QString WaitWindow(const QString& titlePattern, int ms = 15000,
                       std::source_location caller = std::source_location::current());
    // Whether no window's title matches any more, within the time.
    [[nodiscard]] bool WindowGone(const QString& titlePattern, int ms = 15000);
    void Click(int x, int y, int button = 1);
    // Gives the window the keyboard focus first when one is named.
    void Key(const QString& key, const QString& window = QString());
    // Types text into the window with the keyboard focus; gives the window
    // the focus first when one is named.
    void Type(const QString& text, const QString& window = QString());
    QString WindowName(const QString& window);
    // Where a window's client area lies, in the coordinates of Click.
    QRect WindowGeometry(const QString& window);

    // From now on positions and screenshots are those of this window's
    // client area; waits until the window manager has placed it.
    void FollowWindow(const QString& window, std::source_location caller = std::source_location::current());
    // Learns the followed window's client area again, after it was resized
    // or moved, once it holds still.
    QRect RefreshClient(std::source_location caller = std::source_location::current());
    // The followed window's client area on the screen.
    QRect Client() const { return client_; }
    // Whether a window manager runs: MORVANE_WM names it.
    static bool UnderWindowManager();
    bool Maximized(const QString& window);
    // Takes the window out of its maximized state and gives its client area
    // this size, then follows it there.
    void ResizeWindow(const QString& window, QSize client,
                      std::source_location caller = std::source_location::current());

    // The client area as it is on screen now.
    QImage Screen();
    static QSize ScreenSize();
    // Keeps a screenshot (of the client area) as an artifact of the test
    // run, numbered in order.
    QImage Shot(const QString& name);
    void SetPrefix(const QString& prefix) { prefix_ = prefix; }
    // Polls the screen until it differs from `before`; the new screen.
    QImage ScreenChangedFrom(const QImage& before, int ms = 5000,
                             std::source_location caller = std::source_location::current());
    // Polls the screen until it stops changing; the last screen.
    QImage SettledScreen(int ms = 10000, std::source_location caller = std::source_location::current());
    // Polls until the predicate holds; false when the time ran out.
    [[nodiscard]] static bool WaitUntil(const std::function<bool()>& done, int ms);

    // The layout the window has for its client size.
    Layout Expected() const;
    QString Output() const;

private:
    QStringList Xdotool(const QStringList& args);
    // Gives the window, when one is named, the keyboard focus.
    void Focus(const QString& window);
    // The last screenshot's name, for the failure of a wait that follows it.
    QString After() const;
    // Where a window's client area lies on the screen (xdotool counts the
    // offset inside a window manager's frame twice).
    static QRect RootGeometry(const QString& window);
    QString program_;
    QString appData_;
    QString artifacts_;
    QProcess process_;
    QStringList env_;
    QStringList path_;
    QStringList args_;
    QString prefix_;
    int shots_ = 0;
    QString lastShot_;
    QString window_;
    QRect client_; // the whole screen until a window is followed
};

// The layout of a window whose client area is `client` device pixels at
// `factor` device pixels per logical pixel: the window lays itself out in
// logical pixels (the client's over the factor), and the panel's width and
// the margin are given back in device pixels, as the screen shows them.
Layout LayoutOnScreen(QSize client, int factor);

// The board's rectangle on a screen in play: the puzzle is centred in the
// area right of the control panel and starts Margin below the top.
QRect FindBoard(const QImage& screen, const Layout& layout);
// Which home cell each cell of the board shows: compares every cell of the
// shuffled view with every cell of the whole picture.
std::vector<int> ReadArrangement(const QImage& mixed, const QImage& whole, const QRect& board, int cols, int rows);

// The grid on a board in play, counted by the frames along its top row and
// left column: every cell has one while the good pieces are highlighted
// (blue on a movable piece, coral on a locked one). {0, 0} without frames.
QSize GridOnScreen(const QImage& screen, const QRect& board);

// How many pixels of the rectangle satisfy the test.
int CountPixels(const QImage& screen, const QRect& area, const std::function<bool(QRgb)>& test);
// The centre of the pixels of exactly this colour in the rectangle; a null
// point when there are none.
QPoint CentreOf(const QImage& screen, const QRect& area, QRgb colour);
inline bool Is(QRgb pixel, QRgb colour) { return (pixel & 0xFFFFFFu) == (colour & 0xFFFFFFu); }

} // namespace morvane::e2e
