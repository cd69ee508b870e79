// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets.h"

#include "focus_frames.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QtMath>

#include <xcb/xcb.h>

namespace morvane {

namespace {

// Presses the focused control as a click does, when the key is one that
// activates it; whether it was, so that any other key goes on to the
// control's base class.
bool PressOnKey(const QKeyEvent& event, const std::function<void()>& press)
{
    if (!ActivatesControl(event))
        return false;
    press();
    return true;
}

// The focus frame over what the painter drew of the control, while the
// control has the keyboard focus and the window shows focus frames.
void PaintFocus(QPainter& painter, const QWidget& control)
{
    if (FocusFrameShown(control))
        PaintFocusFrame(painter, control.rect());
}

} // namespace

ImageControl::ImageControl(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {}

// Defined here, where QSvgRenderer is a complete type, as deleting the one svg_ owns requires.
ImageControl::~ImageControl() = default;

// Keeps the pointer and copies nothing: the caller's image must live as long as it is shown here.
// Null shows nothing.
void ImageControl::ShowImage(const QImage* image)
{
    image_ = image;
    update();
}

// For an image the caller does not keep: own_ holds it and image_ points at own_, so painting has
// one path for both cases.
void ImageControl::SetPicture(const QImage& image)
{
    own_ = image;
    image_ = &own_;
    update();
}

// Once set, the drawing takes precedence over any image given before or after, as PaintContent
// looks at svg_ first.
void ImageControl::SetSvg(const QString& resource)
{
    svg_ = std::make_unique<QSvgRenderer>(resource);
    svg_->setAspectRatioMode(Qt::KeepAspectRatio);
    update();
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    PaintContent(p, event);
    // Last, so that the picture does not cover the frame.
    PaintFocus(p, *this);
}

void ImageControl::keyPressEvent(QKeyEvent* event)
{
    // QWidget's handler ignores the key, which sends it on to the parent; without this call the
    // window would miss its keys while the control has the focus.
    if (!PressOnKey(*event, PressOf(this)))
        QWidget::keyPressEvent(event);
}

void ImageControl::PaintContent(QPainter& p, QPaintEvent* event)
{
    if (svg_) {
        svg_->render(&p, QRectF(rect()));
        return;
    }
    if (!image_ || image_->isNull())
        return;
    if (fit_ == Fit::TopLeft) {
        // At its logical size, so that each device pixel of the image is one
        // of a screen of the same ratio; only the parts asked for, since a
        // move changes a few cells of a large board.
        const qreal ratio = image_->devicePixelRatio();
        // The picture keeps its size whatever the control's. With a ratio of 2, an image of 800 by
        // 600 pixels covers 400 by 300 here, and an exposed part at (10, 20) of 30 by 40 is read
        // from (20, 40), 60 by 80.
        const QRectF shown(QPointF(0, 0), image_->deviceIndependentSize());
        for (const QRect& exposed : event->region()) {
            const QRectF part = shown.intersected(QRectF(exposed));
            if (!part.isEmpty())
                p.drawImage(part, *image_, QRectF(part.topLeft() * ratio, part.size() * ratio));
        }
        return;
    }
    // The largest size of the image's proportions that fits, enlarging a small image too, and then
    // centred: 400 by 300 in a control of 200 by 200 becomes 200 by 150 at (0, 25).
    QSize size = image_->size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, *image_);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), at.x(), at.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the control calls the click off. A left click here gives both signals,
    // mouseDown at the press and clicked at the release.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

ShapeControl::ShapeControl(QWidget* parent, Kind kind) : QWidget(parent), kind_(kind) {}

void ShapeControl::SetBrush(const QColor& colour, Qt::BrushStyle style)
{
    brush_ = colour;
    brushStyle_ = style;
    update();
}

void ShapeControl::SetPen(const QColor& colour, int width)
{
    pen_ = colour;
    penWidth_ = width;
    update();
}

void ShapeControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The outline lies inside the control, as a shape control draws it.
    const qreal half = penWidth_ / 2.0;
    // A pen is centred on its path, so the path moves in by half its width: with a pen of 4, a
    // control of 20 by 10 gets a box from (2, 2) to (18, 8), and the stroke reaches the edges
    // exactly.
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    // Qt draws a pen of width 0 as a line one pixel wide, so no outline has to be asked for by
    // NoPen.
    if (penWidth_ > 0)
        p.setPen(QPen(pen_, penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(QBrush(brush_, brushStyle_));
    if (kind_ == Kind::Rectangle) {
        p.drawRect(box);
    } else {
        // Only the triangles have slanted sides to smooth.
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF triangle;
        if (kind_ == Kind::TriangleLeft)
            triangle << QPointF(box.left(), box.center().y()) << box.topRight() << box.bottomRight();
        else
            triangle << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft();
        p.drawPolygon(triangle);
    }
    PaintFocus(p, *this);
}

void ShapeControl::keyPressEvent(QKeyEvent* event)
{
    if (!PressOnKey(*event, PressOf(this)))
        QWidget::keyPressEvent(event);
}

// A shape acts at the press, not at the release, and has no clicked signal.
void ShapeControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), at.x(), at.y());
}

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    // Comes after the signal, so a slot of clicked must not delete the label.
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Opened only after QLabel has finished, since a widget can have just one active painter at a
    // time.
    QPainter p(this);
    PaintFocus(p, *this);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (!PressOnKey(*event, PressOf(this)))
        QLabel::keyPressEvent(event);
}

// The function returned holds the bare pointer, so it may be called only while the control lives.
// The same goes for the two below.
std::function<void()> PressOf(ClickLabel* label)
{
    return [label] { emit label->clicked(); };
}

std::function<void()> PressOf(ImageControl* image)
{
    return [image] { emit image->clicked(); };
}

std::function<void()> PressOf(ShapeControl* shape)
{
    // Shapes listen to mouseDown, so a key stands for a left press in the middle: (15, 10) on a
    // shape of 30 by 20.
    return [shape] { emit shape->mouseDown(Qt::LeftButton, shape->width() / 2, shape->height() / 2); };
}

bool ActivatesControl(const QKeyEvent& event)
{
    const int key = event.key();
    // A key held down presses once, as its repeats are refused. The keypad's Enter carries
    // KeypadModifier, which is masked out; with Shift, Ctrl or Alt the key is not a press.
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event.isAutoRepeat() &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void PaintFocusFrame(QPainter& painter, const QRect& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Without antialiasing a one-pixel outline covers one pixel more than the rectangle's size
    // each way, so a box of 20 by 10 needs a rectangle of 19 by 9 to stay inside.
    const QRect outer = box.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outer);
    // Black dashes over the white line just drawn, with a solid black line inside them, so the
    // frame stands out on light and dark controls alike.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(outer);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
    painter.restore();
}

namespace {

// Lays the text out in the box's width, each of its lines on lines of their
// own, from the box's top; the height it takes.
qreal LayOut(QTextLayout& layout, const QString& text, const QFont& font, const QRect& box, Qt::Alignment alignment)
{
    QString lines = text;
    // QTextLayout breaks lines at this character, not at a newline. One replaces one, so positions
    // in the text stay the same.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(lines);
    layout.setFont(font);
    // The layout aligns only sideways; the vertical part is left to TopOffset.
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(box.left(), box.top() + y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// How far down the box the text of this height starts, as the alignment asks.
qreal TopOffset(qreal height, const QRect& box, Qt::Alignment alignment)
{
    // In a box 40 high, a text of 30 starts at 10 for the bottom and 5 for the middle. A text of
    // 50 gives -10 and -5, so it sticks out at the top, or at both ends.
    if (alignment & Qt::AlignBottom)
        return box.height() - height;
    if (alignment & Qt::AlignVCenter)
        return (box.height() - height) / 2;
    return 0;
}

} // namespace

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    QTextLayout layout;
    // The height may be 0, as LayOut reads only the box's corner and width. At a width of 100 with
    // margins of 5, the text is laid out in 90; if it takes 30.4, the answer is 31 + 10 = 41.
    const QRect box(0, 0, width - margins.left() - margins.right(), 0);
    return qCeil(LayOut(layout, text(), font(), box, alignment())) + margins.top() + margins.bottom();
}

// Tries the label's font one point smaller at a time until the text fits, and leaves font() itself
// alone. At 4 points it stops, fitting or not. A font set in pixels reports a point size of -1 and
// comes back unchanged.
QFont WrappingLabel::PaintedFont() const
{
    QFont shown = font();
    const QRect box = contentsRect();
    QTextLayout layout;
    while (shown.pointSize() > 4 && LayOut(layout, text(), shown, box, alignment()) > box.height())
        shown.setPointSize(shown.pointSize() - 1);
    return shown;
}

std::vector<WrappingLabel::Line> WrappingLabel::Lines() const
{
    QTextLayout layout;
    const QRect box = contentsRect();
    // The same layout, font and offset as in paintEvent; the two must change together, or the
    // places given here no longer match the text on screen.
    const qreal top = TopOffset(LayOut(layout, text(), PaintedFont(), box, alignment()), box, alignment());
    std::vector<Line> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = layout.text().mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        // LayOut has already placed the lines from the box's corner, so only the vertical offset
        // is added. The rectangle spans the text itself, not the line's full width.
        lines.push_back({part, line.naturalTextRect().translated(0, top)});
    }
    return lines;
}

void WrappingLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// Draws the text itself without QLabel's painting, which would know nothing of the shrunk font or
// of breaks inside a word.
void WrappingLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    QTextLayout layout;
    const QRect box = contentsRect();
    const qreal top = TopOffset(LayOut(layout, text(), PaintedFont(), box, alignment()), box, alignment());
    layout.draw(&p, QPointF(0, top));
}

// Sets what the X server fills newly exposed parts of the window with until Qt paints them. An
// invalid colour takes the filling away. Elsewhere than on X11, or before the native window
// exists, the call does nothing, so it has to come after the window's creation.
void SetUnpaintedColour(QWidget& window, const QColor& colour)
{
    // The offscreen platform offers the interface too, without a server.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
        !window.windowHandle())
        return;
    // Asked only once windowHandle() is known to exist, since winId() would otherwise create the
    // native window.
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The pixel of a colour on the true-colour visuals Qt's windows use.
    const uint32_t pixel = colour.rgb() & 0xFFFFFFu;
    // The request reads its value through a pointer, so the constant needs a variable.
    const uint32_t none = XCB_BACK_PIXMAP_NONE;
    if (colour.isValid()) {
        xcb_change_window_attributes(x11->connection(), id, XCB_CW_BACK_PIXEL, &pixel);
    } else {
        // Qt's own setting: nothing drawn by the server before Qt repaints.
        xcb_change_window_attributes(x11->connection(), id, XCB_CW_BACK_PIXMAP, &none);
    }
}

} // namespace morvane
