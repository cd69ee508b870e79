// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small controls the windows are built from: an image that shows a
// bitmap or an icon, a shape (rectangle or triangle), a label that can be
// clicked, and a label that wraps any text into its box.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QPainter;
class QSvgRenderer;

namespace morvane {

// Shows a bitmap at its own size from the top-left corner, or scaled into
// the control keeping its proportions and centred; or an SVG icon. A bitmap
// with a device pixel ratio has its logical size (device size / ratio), so
// that a bitmap of the screen's ratio shows its pixels 1:1.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    enum class Fit { TopLeft, Proportional };
    explicit ImageControl(QWidget* parent, Fit fit = Fit::TopLeft);
    ~ImageControl() override;

    // The control shows this image (not copied; the owner keeps it alive).
    void ShowImage(const QImage* image);
    // The control keeps its own copy of this image.
    void SetPicture(const QImage& image);
    const QImage* Image() const { return image_; }
    void SetSvg(const QString& resource);

signals:
    void mouseDown(Qt::MouseButton button, int x, int y);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space or Return on the focused control is a click (never a mouseDown:
    // the board takes its keys from the window).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintContent(QPainter& p, QPaintEvent* event);

    Fit fit_;
    const QImage* image_ = nullptr;
    QImage own_;
    std::unique_ptr<QSvgRenderer> svg_;
};

// A shape control: a rectangle or a triangle pointing left or right, drawn
// with a brush and a pen.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, TriangleLeft, TriangleRight };
    ShapeControl(QWidget* parent, Kind kind);

    void SetBrush(const QColor& colour, Qt::BrushStyle style = Qt::SolidPattern);
    void SetPen(const QColor& colour, int width);
    int PenWidth() const { return penWidth_; }
    int Tag = 0;

signals:
    void mouseDown(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Space or Return on the focused control presses it at its centre.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind kind_;
    QColor brush_ = Qt::white;
    Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
    QColor pen_ = Qt::black;
    int penWidth_ = 1;
};

// A plain-text label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Space or Return on the focused label is a click.
    void keyPressEvent(QKeyEvent* event) override;
};

// A plain-text label for texts from outside, a photo's name or a folder's
// path: each line of its text wraps at word boundaries, and anywhere in a
// word too long for the label's width, and the text is painted in the
// largest size up to its font's at which it fits the label's height. A
// name without spaces is never cut off at its ends.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

signals:
    // A left click on the label.
    void clicked();

public:

    // The height the text takes wrapped in this width, in the label's font.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // One line as painted: its characters and its box in the label.
    struct Line {
        QString text;
        QRectF box;
    };
    // The font the text is painted in, and its lines laid out in the label.
    QFont PaintedFont() const;
    std::vector<Line> Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// What a left click on the control runs: a click label's or an image's
// click, a shape's press at its centre.
std::function<void()> PressOf(ClickLabel* label);
std::function<void()> PressOf(ImageControl* image);
std::function<void()> PressOf(ShapeControl* shape);

// The key that activates a focused control as a click does: Space, Return
// or Enter, without modifiers beyond the keypad's.
bool ActivatesControl(const QKeyEvent& event);
// The frame a control draws around itself while it has the keyboard focus
// and its window shows focus frames (FocusFrameShown): black dashes on white
// and a black line inside, seen on any background.
void PaintFocusFrame(QPainter& painter, const QRect& box);

// What the window system shows of a window that has not painted yet: this
// colour rather than whatever lay under it; an invalid colour gives back the
// window system's own behaviour. Only an X11 server keeps such a colour for
// a window; elsewhere nothing changes.
void SetUnpaintedColour(QWidget& window, const QColor& colour);

} // namespace morvane
