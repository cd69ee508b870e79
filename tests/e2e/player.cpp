// SPDX-License-Identifier: GPL-3.0-or-later
#include "player.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace morvane::e2e {

namespace {

// What a tool the player runs writes out. One that does not finish fails
// the test: whatever came after it would act on nothing.
QString Run(const QString& program, const QStringList& args)
{
    // The exit status is not looked at: xdotool's search ends with an error status when nothing
    // matches, and for WaitWindow and WindowGone that is an ordinary answer, read from the empty
    // output. What the tool writes to its error channel is dropped.
    QProcess tool;
    tool.start(program, args);
    // Also false when the tool could not be started, say because it is not installed; errorString
    // then tells which of the two it was.
    if (!tool.waitForFinished(10000))
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " did not finish within 10 s: " << tool.errorString().toStdString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

std::string Text(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

} // namespace

Player::Player(QString program, QString appData, QString artifacts)
    : program_(std::move(program)), appData_(std::move(appData)), artifacts_(std::move(artifacts))
{
    // Reads the primary screen, so the QGuiApplication must exist before the first Player.
    client_ = QRect(QPoint(0, 0), ScreenSize());
    QDir().mkpath(artifacts_);
}

Player::~Player()
{
    // A test that a fatal assertion ends early still leaves no program behind on the screen for
    // the next one. The kill gives the program no chance to save anything.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void Player::SetEnv(const QString& name, const QString& value)
{
    // A flat list of name, value, name, value, which Start reads in pairs. A name set twice takes
    // the later value, as each insert replaces the one before.
    env_ << name << value;
}

void Player::PrependPath(const QString& dir)
{
    // Folders are searched in the order they were given: after "a" and then "b", PATH begins with
    // a:b: and goes on with the old value.
    path_ << dir;
}

void Player::Start(std::source_location caller)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("AppData", appData_);
    // The test process sets this to xcb for itself in main; the program must not inherit it but
    // choose its platform as it would for a user. It goes before the loop below, so SetEnv can
    // still set it on purpose.
    env.remove("QT_QPA_PLATFORM");
    for (qsizetype i = 0; i + 1 < env_.size(); i += 2)
        env.insert(env_[i], env_[i + 1]);
    // Comes after the variables of SetEnv, so a PATH set there is the one that gets extended.
    if (!path_.isEmpty())
        env.insert("PATH", path_.join(':') + ':' + env.value("PATH"));
    process_.setProcessEnvironment(env);
    // Started from somewhere else than its own folder, as from a desktop menu.
    process_.setWorkingDirectory(appData_);
    // Errors and warnings land in the same stream as normal output, so Output shows both in the
    // order they came.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program_, args_);
    if (!process_.waitForStarted(10000))
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << program_.toStdString() << " did not start: " << process_.errorString().toStdString();
}

bool Player::WaitForExit(int ms)
{
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended, which would look like a timeout.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

bool Player::Running() const
{
    return process_.state() != QProcess::NotRunning;
}

int Player::ExitCode() const
{
    if (Running() || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

QString Player::Output() const
{
    // Reading takes the text out of the process's buffer: a second call returns only what has come
    // since. The cast is needed because readAll changes the process object.
    return QString::fromLocal8Bit(const_cast<QProcess&>(process_).readAll());
}

QStringList Player::Xdotool(const QStringList& args)
{
    return Run("xdotool", args).split('\n', Qt::SkipEmptyParts);
}

QString Player::After() const
{
    return lastShot_.isEmpty() ? QString() : " (the last screenshot: " + lastShot_ + ")";
}

bool Player::WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is asked before the clock, so it is tried at least once even with ms = 0. A
    // slow condition can overrun the limit, as the time is looked at only between tries.
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString Player::WaitWindow(const QString& titlePattern, int ms, std::source_location caller)
{
    QString found;
    const bool shown = WaitUntil(
        [&] {
            // xdotool takes the name as a regular expression, so characters such as parentheses or
            // a plus sign in a title must be escaped by the caller.
            const QStringList ids = Xdotool({"search", "--onlyvisible", "--name", titlePattern});
            if (!ids.isEmpty())
                found = ids.first();
            return !found.isEmpty();
        },
        ms);
    if (!shown)
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << "no window titled like \"" << titlePattern.toStdString() << "\" within " << ms << " ms"
            << After().toStdString();
    return found;
}

bool Player::WindowGone(const QString& titlePattern, int ms)
{
    // True at once if no such window has appeared yet, so wait for the window first and only then
    // for its end.
    return WaitUntil([&] { return Xdotool({"search", "--onlyvisible", "--name", titlePattern}).isEmpty(); }, ms);
}

void Player::Click(int x, int y, int button)
{
    // "--sync" would wait forever when the pointer is already there.
    Xdotool({"mousemove", QString::number(client_.x() + x), QString::number(client_.y() + y)});
    // Gives the program time to see the pointer arrive before the button goes down; the longer
    // pause after the click lets it handle the press.
    QThread::msleep(50);
    Xdotool({"click", QString::number(button)});
    QThread::msleep(150);
}

void Player::Focus(const QString& window)
{
    // A window manager decides about the focus: it is asked to activate the
    // window, and "--sync" waits until it has. Without one "--sync" would
    // wait for an event that may never come; the focus is set at once anyway.
    if (!window.isEmpty()) {
        if (UnderWindowManager())
            Xdotool({"windowactivate", "--sync", window});
        else
            Xdotool({"windowfocus", window});
        QThread::msleep(100);
    }
}

void Player::Key(const QString& key, const QString& window)
{
    Focus(window);
    Xdotool({"key", key});
    QThread::msleep(150);
}

void Player::Type(const QString& text, const QString& window)
{
    Focus(window);
    Xdotool({"type", "--delay", "20", text});
    QThread::msleep(150);
}

QString Player::WindowName(const QString& window)
{
    const QStringList lines = Xdotool({"getwindowname", window});
    return lines.isEmpty() ? QString() : lines.first();
}

QRect Player::RootGeometry(const QString& window)
{
    int left = 0, top = 0, w = 0, h = 0;
    for (const QString& text : Run("xwininfo", {"-id", window}).split('\n')) {
        const QString line = text.trimmed();
        // "Absolute upper-left X:  100" gives 100. Lines without a number after the first colon
        // give 0, which is harmless because only the four labels below are used.
        const int value = line.section(':', 1).trimmed().toInt();
        if (line.startsWith("Absolute upper-left X:"))
            left = value;
        else if (line.startsWith("Absolute upper-left Y:"))
            top = value;
        else if (line.startsWith("Width:"))
            w = value;
        else if (line.startsWith("Height:"))
            h = value;
    }
    // An unknown window leaves all four at 0, an empty rectangle; RefreshClient takes that as "not
    // there".
    return QRect(left, top, w, h);
}

QRect Player::WindowGeometry(const QString& window)
{
    // A window at (300, 200) on the screen, with the followed client area at (100, 50), is at
    // (200, 150) here, ready to be passed to Click.
    return RootGeometry(window).translated(-client_.topLeft());
}

void Player::FollowWindow(const QString& window, std::source_location caller)
{
    // Must be set before the refresh, which returns the old area unchanged while no window is
    // followed.
    window_ = window;
    RefreshClient(caller);
}

QRect Player::RefreshClient(std::source_location caller)
{
    if (window_.isEmpty())
        return client_;
    // A window manager may place and size the window in several steps.
    QRect last;
    int same = 0;
    const bool still = WaitUntil(
        [&] {
            const QRect now = RootGeometry(window_);
            // Counts repeats of the same reading. The first reading only sets the value to compare
            // with, so 5 means six equal readings in a row; a move, a resize or a missing window
            // starts again from 0.
            same = !now.isEmpty() && now == last ? same + 1 : 0;
            last = now;
            return same >= 5;
        },
        10000);
    if (!still)
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << "the client area of window " << window_.toStdString() << " did not hold still within 10 s; last "
            << (last.isEmpty() ? std::string("not found") : Text(last.size())) << After().toStdString();
    // After a timeout the last reading is still taken if there is one; otherwise the former area
    // stays, so later clicks and screenshots keep a usable rectangle.
    if (!last.isEmpty())
        client_ = last;
    return client_;
}

bool Player::UnderWindowManager()
{
    return !qEnvironmentVariableIsEmpty("MORVANE_WM");
}

bool Player::Maximized(const QString& window)
{
    const QString state = Run("xprop", {"-id", window, "_NET_WM_STATE"});
    // Both directions must be set: a window maximized only in height or only in width does not
    // count. Without the property xprop names no state, and the answer is false.
    return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

void Player::ResizeWindow(const QString& window, QSize client, std::source_location caller)
{
    // A maximized window keeps its size against any request.
    const QString id = "0x" + QString::number(window.toULongLong(), 16);
    Run("wmctrl", {"-i", "-r", id, "-b", "remove,maximized_vert,maximized_horz"});
    // The window manager acts on the request in its own time, and a size asked for too early would
    // be ignored.
    if (!WaitUntil([&] { return !Maximized(window); }, 5000))
        ADD_FAILURE_AT(caller.file_name(), caller.line()) << "the window stayed maximized for 5 s";
    Xdotool({"windowsize", window, QString::number(client.width()), QString::number(client.height())});
    if (!WaitUntil([&] { return RootGeometry(window).size() == client; }, 5000))
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << "the client area did not become " << Text(client) << " within 5 s; it is "
            << Text(RootGeometry(window).size());
    // Resizing some other window, such as a dialog, leaves the coordinates of the followed one
    // alone.
    if (window == window_)
        RefreshClient(caller);
}

QSize Player::ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

QImage Player::Screen()
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, client_.x(), client_.y(), client_.width(), client_.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Player::Shot(const QString& name)
{
    // The number is padded to two digits so that the files sort in the order they were taken:
    // prefix "play", third shot, name "select" gives play-03-select.png.
    QImage image = Screen();
    ++shots_;
    const QString file = QStringLiteral("%1/%2-%3-%4.png").arg(artifacts_, prefix_).arg(shots_, 2, 10, QChar('0')).arg(name);
    // Fast compression: a run keeps dozens of screenshots.
    image.save(file, "PNG", 80);
    lastShot_ = QFileInfo(file).fileName();
    return image;
}

QImage Player::ScreenChangedFrom(const QImage& before, int ms, std::source_location caller)
{
    // `before` must be taken ahead of the action. If it already shows the result, nothing differs
    // any more and the wait runs out. A single changed pixel anywhere in the client area is enough
    // to end it.
    if (!WaitUntil([&] { return Screen() != before; }, ms))
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << "the screen did not change within " << ms << " ms" << After().toStdString();
    // Let the rest of the repaint land.
    QThread::msleep(200);
    return Screen();
}

QImage Player::SettledScreen(int ms, std::source_location caller)
{
    QImage last = Screen();
    const bool settled = WaitUntil(
        [&] {
            // Two equal grabs at least this far apart count as settled, so an animation that rests
            // longer between its steps is taken for finished.
            QThread::msleep(250);
            QImage now = Screen();
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        ms);
    if (!settled)
        ADD_FAILURE_AT(caller.file_name(), caller.line())
            << "the screen kept changing for " << ms << " ms" << After().toStdString();
    return last;
}

Layout Player::Expected() const
{
    // Uses the client area as last learnt: after a resize made by other means than ResizeWindow,
    // call RefreshClient first.
    return ComputeLayout(client_.width(), client_.height(), MeasuredTexts{});
}

namespace {
bool Background(QRgb c)
{
    // Each channel may be off by up to 3, so red passes from 0xD7 to 0xDD.
    return qAbs(qRed(c) - 0xDA) < 4 && qAbs(qGreen(c) - 0xE7) < 4 && qAbs(qBlue(c) - 0xDB) < 4;
}
} // namespace

Layout LayoutOnScreen(QSize client, int factor)
{
    const QSize logical = client / factor;
    Layout onScreen = ComputeLayout(logical.width(), logical.height(), MeasuredTexts{});
    // Only these two are scaled, the ones FindBoard reads. The other rectangles of the layout stay
    // in logical pixels and must not be used as screen positions when the factor is above 1.
    onScreen.values.PanelW *= factor;
    onScreen.values.Margin *= factor;
    return onScreen;
}

QRect FindBoard(const QImage& screen, const Layout& layout)
{
    const int panel = layout.values.PanelW;
    const int top = layout.values.Margin;
    // The middle of the area right of the panel: a screen 1000 wide with a panel of 200 gives 600.
    // The board is centred there, so scans from this column start inside it.
    const int mid = panel + (screen.width() - panel) / 2;
    int bottom = top;
    // Looks one pixel ahead, so `bottom` stays on the board's last row; a board that reaches the
    // screen's edge ends there.
    while (bottom + 1 < screen.height() && !Background(screen.pixel(mid, bottom + 1)))
        ++bottom;
    const int y = top + 2;
    // The panel's separator starts at its width with a dark edge; a board
    // that fills the width of a small window reaches three pixels past it.
    int left = mid;
    while (left - 1 > panel && !Background(screen.pixel(left - 1, y)))
        --left;
    int right = mid;
    while (right + 1 < screen.width() && !Background(screen.pixel(right + 1, y)))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::vector<int> ReadArrangement(const QImage& mixed, const QImage& whole, const QRect& board, int cols, int rows)
{
    // Pixels left over by the division belong to no cell. With 5 columns cell 7 is column 2 of row
    // 1.
    const int cw = board.width() / cols;
    const int ch = board.height() / rows;
    // Inside the frames and away from the cell's edges.
    const int inset = 10;
    auto difference = [&](int cell, int home) {
        const int ax = board.left() + (cell % cols) * cw;
        const int ay = board.top() + (cell / cols) * ch;
        const int bx = board.left() + (home % cols) * cw;
        const int by = board.top() + (home / cols) * ch;
        long long sum = 0;
        // Every third pixel is enough to tell the pieces apart: a cell 80 wide is sampled at x =
        // 10, 13 and so on to 67. Cells must be larger than 20 pixels each way, or there is
        // nothing to compare and each sum is 0.
        for (int y = inset; y < ch - inset; y += 3)
            for (int x = inset; x < cw - inset; x += 3) {
                const QRgb a = mixed.pixel(ax + x, ay + y);
                const QRgb b = whole.pixel(bx + x, by + y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        return sum;
    };
    std::vector<int> order(static_cast<std::size_t>(cols * rows));
    for (int cell = 0; cell < cols * rows; ++cell) {
        long long best = std::numeric_limits<long long>::max();
        for (int home = 0; home < cols * rows; ++home) {
            const long long d = difference(cell, home);
            // Each cell is matched on its own, so two cells can report the same home; the result
            // is a permutation only when the picture is read correctly. Equal sums go to the
            // lowest home.
            if (d < best) {
                best = d;
                order[static_cast<std::size_t>(cell)] = home;
            }
        }
    }
    return order;
}

int CountPixels(const QImage& screen, const QRect& area, const std::function<bool(QRgb)>& test)
{
    // Clipping keeps pixel() inside the image; a rectangle wholly off the screen counts 0.
    const QRect r = area.intersected(screen.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(screen.pixel(x, y)) ? 1 : 0;
    return n;
}

QPoint CentreOf(const QImage& screen, const QRect& area, QRgb colour)
{
    const QRect r = area.intersected(screen.rect());
    long long sx = 0, sy = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Is(screen.pixel(x, y), colour)) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n == 0)
        return {};
    // The mean position, rounded down: x = 10, 11 and 13 give 11. For a ring or two separate spots
    // the point itself need not have the colour.
    return QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

namespace {
bool Frame(QRgb c)
{
    return Is(c, 0x0000FF) || Is(c, 0xFF7755);
}

// Runs of frame colour at least `least` pixels long along a line.
int FrameRuns(const QImage& screen, QPoint from, QPoint step, int length, int least)
{
    int runs = 0;
    int run = 0;
    // Goes one step past the end, where no pixel is read, so that a run reaching the end of the
    // line is closed and counted too.
    for (int i = 0; i <= length; ++i) {
        const QPoint p = from + step * i;
        if (i < length && screen.rect().contains(p) && Frame(screen.pixel(p))) {
            ++run;
            continue;
        }
        // Short stretches, such as the two pixels where the line crosses a frame's upright side,
        // are left out: runs of 72, 72 and 2 with `least` 20 count as 2.
        if (run >= least)
            ++runs;
        run = 0;
    }
    return runs;
}
} // namespace

QSize GridOnScreen(const QImage& screen, const QRect& board)
{
    // A frame is two pixels wide, four pixels inside its cell.
    int cols = 0, rows = 0;
    // Both pixel rows of the frame's width are tried and the larger count wins. Neighbouring
    // frames are kept apart by the gap at their cells' edges, so each cell gives a run of its own.
    for (int inset : {4, 5}) {
        cols = std::max(cols, FrameRuns(screen, QPoint(board.left(), board.top() + inset), QPoint(1, 0),
                                        board.width(), 20));
        rows = std::max(rows, FrameRuns(screen, QPoint(board.left() + inset, board.top()), QPoint(0, 1),
                                        board.height(), 20));
    }
    return QSize(cols, rows);
}

} // namespace morvane::e2e
