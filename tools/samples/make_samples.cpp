// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the sample photos that a new player's first start opens on, so the
// game shows a puzzle before anyone has picked a folder of their own. The
// game ships what it wrote in assets/Photos; run it by hand, from the top of
// the repository, only when a picture is to change:
//
//     cmake -S tools/samples -B /tmp/samples && cmake --build /tmp/samples
//     /tmp/samples/make_samples assets/Photos
//
// Every picture has its own fixed seed and the program uses no clock, no
// fonts and no random source of the system, so every build with the same
// compiler and Qt writes the same bytes.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// Six scene functions paint landscapes with QPainter into 32-bit images, and main adds grain,
// encodes each picture as a JPEG and writes it to the given folder. One Rng per picture is passed
// by reference through the scene, the shape helpers it calls and the grain, so each number drawn
// depends on how many were drawn before it: one extra draw changes everything random after it in
// that picture and nothing in the others. Scenes are built from back to front, since later paint
// covers earlier paint. Those with water paint all that stands above the waterline, close that
// painter, let reflect copy the rows downwards, and then open a second painter for whatever lies
// on the water. The helpers change the painter's pen and brush and seldom put them back, so
// callers set their own after such a call.
constexpr double pi = std::numbers::pi;

// A generator of our own (SplitMix64): the distributions of the standard
// library may differ between its versions, and the photos must not. Draws
// are never two arguments of one call, whose order C++ leaves open.
class Rng {
public:
    // Any seed will do, 0 included: next() adds its constant before it mixes, so the first result
    // never comes from the bare seed.
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // The state moves on by a fixed odd step, so it takes every 64-bit value once before it
    // repeats. The shifts and multiplications then scatter neighbouring states into unrelated
    // results. The sum and the products wrap around, which C++ defines for unsigned types and the
    // algorithm relies on.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd. The
    // result runs from 0 up to but not including 1, which below() does not need but chance() does.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Maps one draw linearly onto the interval: a unit of 0.25 in -0.5..0.5 gives -0.25. It uses
    // up exactly one draw whatever the bounds are, so changing bounds leaves the later numbers of
    // the picture alone.
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Gives 0 to n - 1. n must be positive, since 0 would divide by zero and a negative number
    // would turn into a huge unsigned one. The slight preference of the modulo for small results
    // does not matter for an n this far below 2 to the 64th.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // unit() never reaches 1, so p = 1 is always true and p = 0 is never true.
    bool chance(double p) { return unit() < p; }
    // Roughly normal with deviation 1; three uniforms are plenty for grain and jitter.
    double gauss()
    {
        // Each uniform has mean 0.5 and variance 1/12. The sum of three has mean 1.5 and variance
        // 0.25, so a deviation of 0.5, which is why 1.5 is taken off and the rest doubled. The
        // result cannot leave -3..3, so a single wild value never spoils a pixel or a position.
        const double a = unit();
        const double b = unit();
        const double c = unit();
        return (a + b + c - 1.5) * 2.0;
    }
    // A point drawn uniformly from a rectangle.
    QPointF pointIn(const QRectF& r)
    {
        // Callers also use this to draw two independent sizes at once: the corner holds the two
        // minima, and width and height hold the spread. QRectF(60, 5, 70, 7), for example, yields
        // radii of 60..130 across and 5..12 down. The named variables fix the order, x before y.
        const double x = range(r.left(), r.right());
        const double y = range(r.top(), r.bottom());
        return {x, y};
    }

private:
    // This is all the generator remembers. A copy would replay the same numbers as the original,
    // so functions take an Rng by reference.
    std::uint64_t state_;
};

// ---------------------------------------------------------------- colours

int toByte(double v)
{
    // Rounds to the nearest whole number before it clamps, so 254.6 becomes 255 and -3 becomes 0.
    // The colour helpers below can therefore compute past either end without a check of their own.
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

// Each component has to be within 0..255, because QColor turns invalid otherwise. Computed values
// go through toByte or withAlpha first.
QColor rgb(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// Linear in every channel, alpha included: t = 0 gives a, t = 1 gives b, and 100 mixed with 200 at
// 0.3 gives 130. A t outside 0..1 carries on along the same line until toByte stops it.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor(toByte(a.red() + (b.red() - a.red()) * t),
                  toByte(a.green() + (b.green() - a.green()) * t),
                  toByte(a.blue() + (b.blue() - a.blue()) * t),
                  toByte(a.alpha() + (b.alpha() - a.alpha()) * t));
}

// Below 1 darkens and above 1 brightens, while alpha stays as it is. A channel that runs over is
// cut off by itself, as with 220 * 1.2 = 264 becoming 255, so strong brightening also shifts the
// hue.
QColor scaled(const QColor& c, double f)
{
    return QColor(toByte(c.red() * f), toByte(c.green() * f), toByte(c.blue() * f), c.alpha());
}

// Replaces the alpha rather than multiplying it. The colour comes in by value, so the caller's own
// one is untouched.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

// Neighbouring leaves, windows and petals never share exactly one colour.
QColor jitter(Rng& rng, const QColor& c, double amount)
{
    // One shift is shared by all three channels and a smaller one is added to each, so colours
    // differ mostly in brightness and only a little in hue. With an amount of 10 the shared part
    // has a deviation of 10 and each channel's own part one of 4. Alpha is kept.
    const double common = rng.gauss() * amount;
    const double red = c.red() + common + rng.gauss() * amount * 0.4;
    const double green = c.green() + common + rng.gauss() * amount * 0.4;
    const double blue = c.blue() + common + rng.gauss() * amount * 0.4;
    return QColor(toByte(red), toByte(green), toByte(blue), c.alpha());
}

// The palette must not be empty, because below(0) would divide by zero. Costs one draw.
QColor pick(Rng& rng, const std::vector<QColor>& palette)
{
    return palette[static_cast<std::size_t>(rng.below(static_cast<int>(palette.size())))];
}

// ---------------------------------------------------------------- shapes

// A ragged line by midpoint displacement, values roughly within -1..1; it
// gives ridges, snow lines and shores their natural unevenness.
std::vector<double> fractalLine(Rng& rng, int levels, double roughness)
{
    // A power of two plus one, so that the distance between known points can be halved down to 1
    // and still land on whole indices. Nine levels give 513 points.
    const std::size_t n = (std::size_t{1} << levels) + 1;
    std::vector<double> v(n, 0.0);
    v.front() = rng.range(-0.5, 0.5);
    v.back() = rng.range(-0.5, 0.5);
    double amp = 0.7;
    // Each pass fills the points halfway between those already set. With 17 points the first pass
    // sets index 8 from 0 and 16, the next sets 4 and 12, then 2, 6, 10 and 14, and the last sets
    // the odd ones. Going from coarse to fine matters, since both neighbours must hold their value
    // by then.
    for (std::size_t step = n - 1; step > 1; step /= 2) {
        for (std::size_t i = step / 2; i < n; i += step)
            v[i] = (v[i - step / 2] + v[i + step / 2]) / 2 + rng.range(-amp, amp);
        // The roughness says how much of the displacement survives each halving. At 0.5 the reach
        // runs 0.7, 0.35, 0.175 and so on and the line looks smooth, while at 0.8 the small steps
        // stay large and it looks jagged.
        amp *= roughness;
    }
    return v;
}

// Reads the line at t, from 0 at the left end to 1 at the right, with straight interpolation
// between points. Scenes start some outlines a few pixels outside the picture; the clamp then
// simply holds the end value. The line needs at least two points, or size() - 2 would wrap around.
double sampleLine(const std::vector<double>& v, double t)
{
    const double pos = std::clamp(t, 0.0, 1.0) * static_cast<double>(v.size() - 1);
    // The index stops one short of the last point so that i + 1 exists. With 17 points and t = 1
    // the position is 16, i becomes 15 and f becomes 1, which gives exactly the last value.
    const auto i = std::min(static_cast<std::size_t>(pos), v.size() - 2);
    const double f = pos - static_cast<double>(i);
    return v[i] * (1 - f) + v[i + 1] * f;
}

// The stops run from 0 at the top edge to 1 at the bottom. Colours with alpha blend over what is
// there, which is how the scenes tint water and lay haze. The painter's own pen and brush stay as
// they were.
void fillGradientRect(QPainter& p, const QRectF& r, const std::vector<std::pair<double, QColor>>& stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    p.fillRect(r, g);
}

// The light falls to a third of its alpha at 35 percent of the radius, say from 150 to 50, and to
// nothing at the rim, so no edge shows. It leaves the painter without a pen and with this gradient
// as its brush, so a caller has to set a brush before it draws the lamp itself.
void glow(QPainter& p, QPointF centre, double radius, const QColor& colour)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    g.setColorAt(0.35, withAlpha(colour, colour.alpha() / 3));
    g.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// A heaped cumulus: soft puffs, shaded underneath and lit on top, so a sky
// piece always carries some structure.
void cloud(QPainter& p, Rng& rng, QPointF centre, double width, const QColor& lit, const QColor& shade)
{
    // The puffs are collected first because they are painted in two passes over the same positions
    // and sizes.
    struct Puff {
        QPointF at;
        double r;
    };
    std::vector<Puff> puffs;
    // Wider clouds get more puffs so that they stay closed: a width of 160 gives 10 + 11 = 21.
    const int count = 10 + static_cast<int>(width / 14);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(-0.5, 0.5) * width;
        // A parabola that is 1 in the middle of the cloud and 0 at its ends; a quarter of the
        // width from the middle it is 0.75. It sets both the size and the lift of a puff, so the
        // heap is tallest in the middle and thins out sideways.
        const double edge = 1 - std::pow(std::abs(x) / (width / 2), 2);
        const double r = width * rng.range(0.05, 0.11) * (0.45 + 0.55 * edge);
        // Negative is up. At the ends the lift is 0, so the puffs there line up on one level and
        // the cloud gets a flat base.
        const double y = -edge * width * rng.range(0.02, 0.13);
        puffs.push_back({centre + QPointF(x, y), r});
    }
    p.setPen(Qt::NoPen);
    // All shaded undersides come before any lit top. If each puff were finished in turn, the shade
    // of a later one would dirty the bright top of its neighbour.
    for (const auto& puff : puffs) {
        QRadialGradient g(puff.at + QPointF(0, puff.r * 0.35), puff.r * 1.2);
        g.setColorAt(0, withAlpha(shade, 200));
        g.setColorAt(0.7, withAlpha(shade, 120));
        g.setColorAt(1, withAlpha(shade, 0));
        p.setBrush(g);
        p.drawEllipse(puff.at + QPointF(0, puff.r * 0.3), puff.r * 1.2, puff.r * 1.0);
    }
    // The lit parts are smaller and sit up and to the left of their puff, with the gradient's
    // centre shifted the same way, so the shade of the first pass remains visible below and to the
    // right.
    for (const auto& puff : puffs) {
        const QPointF c = puff.at - QPointF(puff.r * 0.15, puff.r * 0.3);
        QRadialGradient g(c - QPointF(puff.r * 0.2, puff.r * 0.3), puff.r);
        g.setColorAt(0, withAlpha(lit, 235));
        g.setColorAt(0.6, withAlpha(mix(lit, shade, 0.3), 150));
        g.setColorAt(1, withAlpha(mix(lit, shade, 0.5), 0));
        p.setBrush(g);
        p.drawEllipse(c, puff.r * 0.95, puff.r * 0.8);
    }
}

// Mirrors everything above the waterline into the water. Small waves break
// the reflection into bands, each shifted sideways by its own amount; the
// bands grow taller and the shifts larger towards the viewer.
void reflect(QImage& img, int waterline, int bottom, Rng& rng, double ripple)
{
    // The image must have 32 bits per pixel, as the rows are read as QRgb, and no painter should
    // be open on it, since this writes to the pixels directly. Rows from the waterline up to but
    // not including bottom are overwritten, so whatever the scene let hang below the waterline
    // disappears here.
    const int w = img.width();
    img.bits(); // detach before taking row pointers
    const double phase = rng.range(0, 2 * pi);
    // Only used inside the loop, which does not run when bottom is at or above the waterline, so
    // the division below never meets a span of 0.
    const double span = bottom - waterline;
    int y = waterline;
    while (y < bottom) {
        const double depth = (y - waterline) / span;
        // The leading 1 guarantees that the loop moves on. Directly at the shore the second part
        // rounds down to 0 and bands are one row tall; near the bottom they reach at most 12 rows,
        // from 7 * 1.6 = 11.2 rounded down plus 1.
        const int band = 1 + static_cast<int>(depth * 7 * rng.range(0.4, 1.6));
        const double swell = 0.7 * std::sin((y - waterline) * 0.05 + phase);
        // The slow sine makes neighbouring bands sway together, and the random part sets them
        // apart. With a ripple of 2.5 the factor before the bracket is 1 pixel at the shore and
        // approaches 7 at the bottom.
        const double shift = ripple * (0.4 + 2.4 * depth) * (swell + rng.gauss());
        const int dx = static_cast<int>(std::lround(shift));
        for (int row = y; row < std::min(bottom, y + band); ++row) {
            // The mirror line lies between two rows: with a waterline of 640, row 640 copies 639
            // and row 641 copies 638. The source is always above the waterline, so rows already
            // written are never read again. Where the water is deeper than the picture above it is
            // tall, the top row is repeated.
            const int src = std::max(0, 2 * waterline - 1 - row);
            const auto* from = reinterpret_cast<const QRgb*>(img.constScanLine(src));
            auto* to = reinterpret_cast<QRgb*>(img.scanLine(row));
            // A shifted row runs past one edge of the picture, and the clamp fills that gap by
            // repeating the pixel at the edge.
            for (int x = 0; x < w; ++x)
                to[x] = from[std::clamp(x + dx, 0, w - 1)];
        }
        y += band;
    }
}

// High, thin veils of ice cloud; they give the open blue something to hold.
void cirrus(QPainter& p, Rng& rng, const QRectF& area, int count, const QColor& colour)
{
    // Each veil is a row of seven faint, flattened discs spread at random along one gently sloping
    // line. They overlap and fade to nothing at the rim, so they read as one wisp rather than
    // seven spots.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at = rng.pointIn(area);
        const double len = rng.range(80, 260);
        const double slope = rng.range(-0.12, 0.05);
        for (int k = 0; k < 7; ++k) {
            const double t = rng.range(-0.5, 0.5);
            const QPointF c = at + QPointF(t * len, t * len * slope + rng.range(-4, 4));
            QRadialGradient g(c, len * 0.25);
            // Alpha runs from 40 to 79; where discs overlap the veil gets denser.
            g.setColorAt(0, withAlpha(colour, rng.below(40) + 40));
            g.setColorAt(1, withAlpha(colour, 0));
            p.setBrush(g);
            // Scaling about the disc's own centre takes three steps: move it to the origin,
            // flatten, move it back. The gradient is squashed along with the circle, so the fade
            // still ends exactly at the rim; a flat ellipse filled with a round gradient would be
            // cut off hard above and below. Restoring keeps the scales of successive discs from
            // multiplying.
            p.save();
            p.translate(c);
            p.scale(1, rng.range(0.06, 0.14));
            p.translate(-c);
            p.drawEllipse(c, len * 0.25, len * 0.25);
            p.restore();
        }
    }
}

// A boulder: an irregular outline, lit from the upper left.
void stone(QPainter& p, Rng& rng, QPointF c, double r, const QColor& colour)
{
    QPolygonF outline;
    const int corners = 11;
    // The corners go round at even angles, and only their distance varies, between 0.8 and 1.08 of
    // the radius, so the outline is uneven but never crosses itself. The factor 0.68 flattens the
    // boulder as if it lay on the ground.
    for (int k = 0; k < corners; ++k) {
        const double a = k * 2 * pi / corners;
        const double rr = r * rng.range(0.8, 1.08);
        outline << c + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.68);
    }
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.45), r * 1.6);
    g.setColorAt(0, mix(colour, rgb(255, 250, 240), 0.35));
    g.setColorAt(0.55, colour);
    g.setColorAt(1, scaled(colour, 0.4));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(outline);
    // Five small translucent flecks, either darker than the stone or greenish, break up the smooth
    // gradient. Their centres are confined to the middle of the boulder, as nothing clips them to
    // its outline.
    for (int k = 0; k < 5; ++k) {
        const QPointF at = c + rng.pointIn(QRectF(-0.6 * r, -0.4 * r, 1.2 * r, 0.8 * r));
        const QPointF size = rng.pointIn(QRectF(0.05 * r, 0.03 * r, 0.1 * r, 0.07 * r));
        p.setBrush(withAlpha(rng.chance(0.5) ? scaled(colour, 0.6) : rgb(120, 140, 80), 90));
        p.drawEllipse(at, size.x(), size.y());
    }
}

// Short light and dark strokes over the reflection: the surface of the water.
void ripples(QPainter& p, Rng& rng, const QRectF& water, int count, const QColor& light, const QColor& dark)
{
    for (int i = 0; i < count; ++i) {
        // The power pulls values towards 0, the far edge of the water: a draw of 0.5 becomes about
        // 0.38. Strokes are thus denser in the distance, while the same t makes the near ones
        // longer and thicker.
        const double t = std::pow(rng.unit(), 1.4);
        const double y = water.top() + t * water.height();
        const double len = (8 + 120 * t) * rng.range(0.4, 1.4);
        // A stroke may start up to its own length outside the left edge. Otherwise strokes would
        // be cut by the right edge only, and the left margin would look emptier.
        const double x = rng.range(water.left() - len, water.right());
        QPen pen(rng.chance(0.5) ? withAlpha(light, rng.below(50) + 30) : withAlpha(dark, rng.below(60) + 30));
        pen.setWidthF(0.6 + 2.2 * t);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
}

// Scenes call this last so that it darkens everything alike. The radius is 0.58 of the diagonal
// and a corner lies at 0.5 of it, so a corner sits at about 0.86 of the gradient and gets roughly
// two thirds of the strength: 120 becomes an alpha of about 79. Nothing changes within 0.6 of the
// radius.
void vignette(QPainter& p, double w, double h, int strength)
{
    QRadialGradient g(QPointF(w / 2, h / 2), std::hypot(w, h) * 0.58);
    g.setColorAt(0, rgb(0, 0, 0, 0));
    g.setColorAt(0.6, rgb(0, 0, 0, 0));
    g.setColorAt(1, rgb(0, 0, 0, strength));
    p.fillRect(QRectF(0, 0, w, h), g);
}

// Light monochrome film grain: it takes the plastic look off the gradients.
void addGrain(QImage& img, Rng& rng, double strength)
{
    // One random value goes to all three channels of a pixel, so the brightness varies but not the
    // hue. With a strength of 4 no channel moves by more than 12. The rows are treated as 32-bit
    // pixels and come out fully opaque. It draws three numbers per pixel from the same generator
    // that painted the scene.
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double n = rng.gauss() * strength;
            const QRgb c = row[x];
            row[x] = qRgb(toByte(qRed(c) + n), toByte(qGreen(c) + n), toByte(qBlue(c) + n));
        }
    }
}

// ---------------------------------------------------------------- trees

void pine(QPainter& p, Rng& rng, double x, double base, double height, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(scaled(colour, 0.6));
    p.drawRect(QRectF(x - height * 0.03, base - height * 0.15, height * 0.06, height * 0.15));
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        // Tiers start 0.2 of the height apart but are 0.32 to 0.5 of it tall, so each one covers
        // the foot of the tier above. For a tree 100 high, the first spans 100 down to 68 above
        // the base and the second 80 down to 42. They have to be drawn from the top down for this
        // overlap.
        const double top = base - height + t * height * 0.2;
        const double bottom = top + height * (0.32 + 0.06 * t);
        const double half = height * (0.12 + 0.06 * t) * rng.range(0.85, 1.15);
        const double lean = rng.range(-0.04, 0.04) * height;
        p.setBrush(jitter(rng, colour, 6));
        p.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x + half + lean, bottom),
                                 QPointF(x - half + lean, bottom)}));
        // The right half of the tier is painted once more in a translucent dark tone, the side
        // away from the light. Its inner edge follows half of the lean, so it stays near the
        // middle of a crooked tier.
        p.setBrush(withAlpha(scaled(colour, 0.55), 150));
        p.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x + half + lean, bottom),
                                 QPointF(x + lean * 0.5, bottom)}));
    }
}

// Many small overlapping leaves, lit from the upper left.
void foliage(QPainter& p, Rng& rng, QPointF centre, double rx, double ry,
             const std::vector<QColor>& palette, int count, double leaf,
             const QColor& haze, double hazeAmount)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 2 * pi);
        // The square root spreads the leaves evenly over the disc. A plain uniform radius would
        // put as many leaves into the small inner rings as into the wide outer ones and crowd the
        // centre.
        const double r = std::sqrt(rng.unit());
        const double dx = std::cos(a) * r;
        const double dy = std::sin(a) * r;
        // The centre gets a factor of 1.12. At the rim, a leaf to the upper left gets about 1.18
        // and one to the lower right about 0.76, which makes a flat scatter of leaves look round.
        const double light = 1.12 - 0.3 * (dx + dy) * 0.5 - 0.15 * r;
        QColor c = scaled(jitter(rng, pick(rng, palette), 10), light);
        // Haze comes after the shading, so it weakens the contrast between light and shade as well
        // as the colour, as distance does. With an amount of 0 the haze colour has no effect, and
        // some callers pass black for it.
        c = mix(c, haze, hazeAmount);
        p.setBrush(c);
        const double s = leaf * rng.range(0.6, 1.4);
        p.drawEllipse(QPointF(centre.x() + dx * rx, centre.y() + dy * ry), s, s * rng.range(0.5, 0.9));
    }
}

// ---------------------------------------------------------------- mountains

struct Peak {
    // Position of the summit in pixels. It may lie outside the picture, so that only a flank
    // shows.
    double x;
    // Rows count downwards, so a smaller value is a higher peak.
    double top;
    // Drop in pixels for each pixel sideways: 1.1 means 110 lower at a distance of 100. Both
    // slopes have to be positive, as the shadow code divides by the right one.
    double slopeLeft;
    double slopeRight;
};

// A range of peaks: rock, gullies, snow above a ragged snow line and the
// faces turned away from the sun in shadow.
void mountains(QPainter& p, Rng& rng, double w, double foot, const std::vector<Peak>& mainPeaks,
               const QColor& rock, const QColor& haze, double snowline, double snowJag)
{
    // Shoulders on the flanks keep the peaks from looking like plain triangles.
    std::vector<Peak> peaks = mainPeaks;
    // The loop runs over the original list while shoulders are added to the copy, so growing the
    // vector cannot disturb it and shoulders do not get shoulders themselves.
    for (const auto& pk : mainPeaks) {
        for (const double side : {-1.0, 1.0}) {
            // Scales with the peak's height: a summit at 150 over a foot at 610 is 460 high, so
            // its shoulders sit 161 to 322 pixels to either side. Each rises 25 to 70 pixels above
            // the flank and falls more steeply than it, so it soon dips back into the main slope
            // and stays a bump.
            const double reach = (foot - pk.top) * rng.range(0.35, 0.7);
            const double slope = side < 0 ? pk.slopeLeft : pk.slopeRight;
            const double x = pk.x + side * reach;
            const double onFlank = pk.top + reach * slope;
            peaks.push_back({x, onFlank - rng.range(25, 70), slope * rng.range(1.2, 1.8), slope * rng.range(1.2, 1.8)});
        }
    }
    // Two lines of different fineness: 16 segments for the broad rise and fall, scaled by 30
    // pixels below, and 512 for the teeth of the ridge, scaled by 12.
    const auto swell = fractalLine(rng, 4, 0.5);
    const auto jag = fractalLine(rng, 9, 0.8);
    // Takes the highest of all the peaks' tent shapes at x, that is the smallest y, and nothing
    // lower than the foot; then it adds the unevenness. It draws no random numbers, so the crest,
    // the gullies and the rock in the snow all see the same ridge.
    const auto ridgeAt = [&](double x) {
        double y = foot;
        for (const auto& pk : peaks) {
            const double dx = x - pk.x;
            y = std::min(y, pk.top + (dx < 0 ? -dx * pk.slopeLeft : dx * pk.slopeRight));
        }
        return y + sampleLine(swell, x / w) * 30 + sampleLine(jag, x / w) * 12;
    };

    QPainterPath body;
    // The outline starts 10 pixels beyond either side and ends 40 below the foot, so its straight
    // edges stay out of sight. The part that reaches below a shore is overwritten later by the
    // reflection.
    body.moveTo(-10, foot + 40);
    for (double x = -10; x <= w + 10; x += 3)
        body.lineTo(x, ridgeAt(x) + rng.range(-2.5, 2.5)); // broken rock along the crest
    body.lineTo(w + 10, foot + 40);
    body.closeSubpath();

    double highest = foot;
    for (const auto& pk : peaks)
        highest = std::min(highest, pk.top);
    // The gradient starts at the highest summit and not at the top of the picture, so the rock is
    // at its full colour there and pales into haze towards the foot.
    QLinearGradient g(0, highest, 0, foot);
    g.setColorAt(0, rock);
    g.setColorAt(1, mix(rock, haze, 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(body);

    p.save();
    // From here to the restore at the end, paint only lands on the rock. The streaks, the snow and
    // the shadow can therefore be drawn with rough, oversized shapes.
    p.setClipPath(body);

    // Gullies and ribs run down from the crest and give every piece of slope
    // some grain; each tapers as a real scree channel does.
    const auto streak = [&](double x, double y0, double len, double width, const QColor& colour) {
        // The upper edge is twice the given width across, and the shape narrows to a point that is
        // shifted further than its middle, so the streak bends slightly downhill. Each call makes
        // one draw.
        const double lean = rng.range(-0.25, 0.25) * len;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(x - width, y0), QPointF(x + width, y0),
                                 QPointF(x + lean + width * 0.3, y0 + len * 0.6), QPointF(x + lean * 1.4, y0 + len)}));
    };
    // The number follows the width of the picture, 266 streaks for 1600 pixels, so the density is
    // the same in any size. Each starts up to 40 pixels below the crest.
    for (int i = 0; i < static_cast<int>(w / 6); ++i) {
        const double x = rng.range(0, w);
        const double y0 = ridgeAt(x) + rng.range(0, 40);
        const double len = rng.range(30, 170);
        const double width = rng.range(1.0, 4.0);
        // Six in ten are darker than the rock and read as gullies, the others are paler and read
        // as ribs.
        const QColor colour = rng.chance(0.6) ? scaled(rock, 0.72) : mix(rock, rgb(255, 255, 255), 0.22);
        streak(x, y0, len, width, withAlpha(colour, rng.below(50) + 40));
    }

    const auto snowNoise = fractalLine(rng, 9, 0.75);
    QPainterPath snow;
    // The snow is the whole area above the ragged line, sky included; the clip to the rock cuts it
    // down to the slopes. Peaks that do not reach the line get no snow.
    snow.moveTo(-10, -10);
    for (double x = -10; x <= w + 10; x += 2)
        snow.lineTo(x, snowline + sampleLine(snowNoise, x / w) * snowJag
                               + std::sin(x * 0.09) * snowJag * 0.15);
    snow.lineTo(w + 10, -10);
    snow.closeSubpath();
    QLinearGradient sg(0, highest, 0, snowline + snowJag);
    sg.setColorAt(0, rgb(250, 252, 255));
    sg.setColorAt(1, rgb(215, 226, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPath(snow);

    // Rock breaking through the snow keeps the white areas from being plain.
    p.setClipPath(body.intersected(snow));
    // The clip is now rock and snow together, so these darker streaks cannot run out below the
    // snow line. There are fewer than on the bare rock, 114 for a width of 1600.
    for (int i = 0; i < static_cast<int>(w / 14); ++i) {
        const double x = rng.range(0, w);
        const double y0 = ridgeAt(x) + rng.range(10, 70);
        const double len = rng.range(10, 50);
        const double width = rng.range(1.0, 3.0);
        streak(x, y0, len, width, withAlpha(scaled(rock, 0.85), rng.below(80) + 60));
    }
    // Setting a clip replaces the previous one, so this brings back the whole rock: the shadow has
    // to fall on snow and bare slopes alike.
    p.setClipPath(body);

    // The shaded faces are merged into one shape before painting. Drawn one by one, the
    // translucent colour would add up wherever two faces overlap.
    QPainterPath shadow;
    for (const auto& pk : peaks) {
        const double depth = foot - pk.top;
        QPainterPath face;
        face.moveTo(pk.x, pk.top);
        // The outer corner is where the right slope reaches the foot: 460 high at a slope of 1.2
        // is about 383 pixels to the right. The inner corner is only 0.12 of the height away,
        // about 55, so the sunlit part stays to the left of a steep edge below the summit.
        face.lineTo(pk.x + depth / pk.slopeRight, foot + 40);
        face.lineTo(pk.x + depth * 0.12, foot + 40);
        face.closeSubpath();
        shadow = shadow.united(face);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(20, 30, 60, 70));
    p.drawPath(shadow);
    p.restore();
}

// ---------------------------------------------------------------- scenes

void alpineLake(QImage& img, Rng& rng)
{
    const double w = img.width();
    const double h = img.height();
    const int shore = 640;
    {
        // This painter lives only for the block and is finished at the closing brace, before
        // reflect works on the rows of the image itself.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        fillGradientRect(p, QRectF(0, 0, w, shore),
                         {{0, rgb(36, 88, 166)}, {0.55, rgb(104, 156, 214)}, {1, rgb(212, 228, 240)}});
        cirrus(p, rng, QRectF(0, 20, w, 200), 14, rgb(255, 255, 255));
        for (int i = 0; i < 7; ++i) {
            const QPointF at = rng.pointIn(QRectF(0, 70, w, 230));
            cloud(p, rng, at, rng.range(160, 360), rgb(255, 255, 255), rgb(150, 170, 200));
        }

        // The far range comes first and is paler and bluer, and its snow line is at 330. The near
        // one is darker, with the line at 430 and peaks at 350 to 430, so it carries only small
        // caps of snow.
        mountains(p, rng, w, shore - 30,
                  {{220, 230, 1.1, 0.9}, {560, 150, 1.0, 1.2}, {900, 260, 0.9, 0.8},
                   {1250, 180, 1.1, 1.0}, {1520, 280, 0.8, 0.9}},
                  rgb(112, 128, 160), rgb(190, 205, 225), 330, 70);
        mountains(p, rng, w, shore - 10,
                  {{-40, 360, 1.0, 0.7}, {420, 400, 0.8, 0.9}, {760, 430, 0.7, 0.6},
                   {1120, 380, 0.9, 0.8}, {1640, 350, 0.7, 0.9}},
                  rgb(70, 96, 96), rgb(150, 175, 185), 430, 40);

        // Two rows of firs along the shore: the far one bluer in the haze.
        for (int row = 0; row < 2; ++row) {
            const QColor colour = row == 0 ? rgb(48, 86, 78) : rgb(30, 66, 48);
            for (double x = -20; x < w + 20; x += rng.range(7, 15)) {
                // Adds -5 to 55 pixels to the trees, so the tree line rises and falls in one and a
                // half waves over the width. The row number shifts the wave by one radian, so the
                // two rows do not swell at the same places. The smallest fir is still 25 pixels or
                // more.
                const double hill = 30 * std::sin(x / w * pi * 3 + row) + 25;
                const double height = rng.range(30, 70) + hill * (row == 0 ? 0.6 : 1.0);
                // Here and there a larch already turning gold.
                const QColor tree = rng.chance(0.07) ? mix(rgb(150, 150, 70), colour, 0.2 + row * 0.3) : colour;
                pine(p, rng, x, shore + (row == 0 ? -2 : 4), height, tree);
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(96, 110, 80));
        p.drawRect(QRectF(0, shore - 2, w, 3));
    }

    // Copies only what stands above the shore by now. The canoe, boulders and grass come later
    // because they belong to the foreground, and the canoe brings its own mirror image.
    reflect(img, shore, static_cast<int>(h), rng, 2.5);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A translucent tint that grows from alpha 70 to 150 makes the water darker than what it
    // mirrors, and more so towards the viewer.
    fillGradientRect(p, QRectF(0, shore, w, h - shore),
                     {{0, rgb(40, 80, 110, 70)}, {1, rgb(16, 42, 70, 150)}});
    ripples(p, rng, QRectF(0, shore + 2, w, h - shore), 900, rgb(220, 235, 250), rgb(10, 30, 50));
    p.setPen(QPen(rgb(230, 240, 245, 120), 1.5));
    p.drawLine(QPointF(0, shore + 1), QPointF(w, shore + 1));

    // A red canoe on the lake, with its own broken reflection.
    const auto canoe = [&](double alpha, bool mirrored) {
        p.save();
        // The hull, paddle and paddler are placed relative to this point, close to where the boat
        // meets the water. Flipping about it makes the mirror image hang from the same line,
        // squashed to 0.8 of the height.
        p.translate(1080, 850);
        if (mirrored)
            p.scale(1, -0.8);
        p.setOpacity(alpha);
        QPainterPath hull;
        hull.moveTo(-150, -22);
        // Two curves share both tips: the lower one passes through y = 2 in the middle and the
        // upper one through -10, which leaves a slim crescent 12 pixels thick there.
        hull.cubicTo(-90, 10, 90, 10, 150, -22);
        hull.cubicTo(100, -6, -100, -6, -150, -22);
        QLinearGradient hg(0, -22, 0, 6);
        hg.setColorAt(0, rgb(220, 60, 40));
        hg.setColorAt(1, rgb(120, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(hg);
        p.drawPath(hull);
        p.setPen(QPen(rgb(250, 220, 150), 2));
        p.drawLine(QPointF(-140, -19), QPointF(140, -19));
        // The paddle is painted before the body and head, so that they cover the part that would
        // cross them.
        p.setPen(QPen(rgb(110, 70, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-40, -60), QPointF(20, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(230, 200, 70));
        p.drawEllipse(QPointF(-10, -30), 16, 14);
        p.setBrush(rgb(40, 60, 110));
        p.drawRoundedRect(QRectF(-26, -62, 30, 36), 8, 8);
        p.setBrush(rgb(235, 190, 150));
        p.drawEllipse(QPointF(-11, -72), 10, 11);
        p.restore();
    };
    // The reflection goes first, so the solid boat covers it where the two overlap at the
    // waterline.
    canoe(0.35, true);
    canoe(1.0, false);

    // A rocky shore in the foreground corner, with grass between the stones.
    p.setPen(Qt::NoPen);
    QPainterPath bank;
    bank.moveTo(0, 880);
    bank.cubicTo(150, 900, 320, 960, 430, h);
    bank.lineTo(0, h);
    bank.closeSubpath();
    p.setBrush(rgb(70, 90, 50));
    p.drawPath(bank);
    struct Boulder {
        // Centre and radius. All boulders are collected before painting, because they have to be
        // put in order first.
        double x, y, r;
    };
    std::vector<Boulder> boulders;
    for (int i = 0; i < 22; ++i) {
        // The size grows with nearness: the factor is about 0.67 at y = 900 and about 1.22 at the
        // bottom of the picture.
        const double y = rng.range(900, h);
        boulders.push_back({rng.range(-30, 380), y, rng.range(18, 55) * (0.6 + (y - 880) / 300)});
    }
    // Lower in the picture means nearer, so sorting by y lets near boulders cover the far ones.
    std::sort(boulders.begin(), boulders.end(), [](const Boulder& a, const Boulder& b) { return a.y < b.y; });
    for (const auto& b : boulders)
        stone(p, rng, QPointF(b.x, b.y), b.r, jitter(rng, rgb(150, 145, 135), 18));
    for (int i = 0; i < 500; ++i) {
        const double x = rng.range(-10, 420);
        const double y = rng.range(890, h);
        // Drops blades that would start beyond the curved edge of the bank, which a straight line
        // stands in for here: at x = 200 only y of 960 or more is kept.
        if (y < 880 + x * 0.4)
            continue;
        const double len = rng.range(10, 34);
        QPen pen(jitter(rng, rgb(90, 140, 60), 20), rng.range(1.0, 2.2));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + rng.range(-10, 10), y - len));
    }
    vignette(p, w, h, 90);
}

void harbourAtDusk(QImage& img, Rng& rng)
{
    const double w = img.width();
    const double h = img.height();
    const int waterline = 560;
    const QPointF sun(1010, 520);

    const auto hillY = [&](double x) {
        return 330 + std::pow(x / 760, 1.6) * 230 + 20 * std::sin(x / 90);
    };
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        fillGradientRect(p, QRectF(0, 0, w, waterline),
                         {{0, rgb(38, 36, 92)}, {0.35, rgb(112, 58, 118)}, {0.68, rgb(222, 112, 92)},
                          {0.88, rgb(248, 170, 96)}, {1, rgb(255, 214, 140)}});
        // A wide weak glow under a small strong one, then the disc itself. The brush has to be set
        // anew because glow leaves its gradient behind; its missing pen is what keeps the disc
        // without an outline.
        glow(p, sun, 420, rgb(255, 200, 120, 150));
        glow(p, sun, 90, rgb(255, 240, 190, 220));
        p.setBrush(rgb(255, 246, 210));
        p.drawEllipse(sun, 36, 36);

        // Thin bands of cloud, lit from below by the low sun.
        for (int i = 0; i < 34; ++i) {
            const double y = rng.range(20, 440);
            // Height in the sky from 0 to 1. It moves both colours of a band from violet towards
            // orange, so clouds near the horizon look warmer. The brighter colour is at the lower
            // edge of the gradient, as the sun is below them.
            const double t = y / 440;
            const double x = rng.range(-200, w);
            const double len = rng.range(160, 520);
            const double thick = rng.range(6, 22);
            QLinearGradient cg(0, y - thick, 0, y + thick);
            cg.setColorAt(0, withAlpha(mix(rgb(70, 50, 100), rgb(150, 80, 110), t), 210));
            cg.setColorAt(1, withAlpha(mix(rgb(240, 130, 140), rgb(255, 190, 120), t), 230));
            p.setBrush(cg);
            // Four flat ellipses, a quarter of the length apart and with radii of 0.25 to 0.4 of
            // it, overlap far enough to merge into one uneven band.
            for (int k = 0; k < 4; ++k) {
                const QPointF at = QPointF(x + len * k / 4.0, y) + rng.pointIn(QRectF(-30, -5, 60, 10));
                const QPointF size = rng.pointIn(QRectF(len * 0.25, thick * 0.5, len * 0.15, thick * 0.5));
                p.drawEllipse(at, size.x(), size.y());
            }
        }
        for (int i = 0; i < 7; ++i) {
            const QPointF b = rng.pointIn(QRectF(500, 180, 400, 150));
            const double s = rng.range(6, 12);
            QPainterPath bird;
            bird.moveTo(b + QPointF(-s, -s * 0.3));
            bird.quadTo(b + QPointF(-s * 0.4, -s * 0.5), b);
            bird.quadTo(b + QPointF(s * 0.4, -s * 0.5), b + QPointF(s, -s * 0.3));
            p.setPen(QPen(rgb(40, 25, 50), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPath(bird);
        }

        // The headland with the lighthouse on the right; its wood first, so
        // the land covers the lower half of the crowns.
        for (double x = 1290; x < w + 20; x += rng.range(16, 30)) {
            // The crowns follow a straight line that rises to the right much as the cape does. The
            // haze amount is 0, so the black passed as haze does not show.
            const double r = rng.range(14, 28);
            const double ground = 480 - (x - 1300) * 0.2;
            foliage(p, rng, QPointF(x, ground - r * 0.2), r, r * 0.85,
                    {rgb(70, 56, 84), rgb(84, 64, 88), rgb(96, 74, 84), rgb(60, 60, 76)}, 70, 4.5, rgb(0, 0, 0), 0);
        }
        p.setPen(Qt::NoPen);
        QPainterPath cape;
        cape.moveTo(1120, waterline + 2);
        cape.cubicTo(1200, 520, 1300, 470, 1420, 455);
        cape.cubicTo(1500, 445, 1560, 430, w + 5, 420);
        cape.lineTo(w + 5, waterline + 2);
        cape.closeSubpath();
        QLinearGradient capeG(0, 420, 0, waterline);
        capeG.setColorAt(0, rgb(82, 56, 92));
        capeG.setColorAt(1, rgb(52, 36, 66));
        p.setBrush(capeG);
        p.drawPath(cape);
        // The axis and the foot of the lighthouse. Everything from the base to the beam is placed
        // relative to these two, so the building moves as a whole.
        const double lx = 1215;
        const double lbase = 536;
        p.setBrush(rgb(58, 44, 64));
        p.drawRect(QRectF(1140, lbase, 130, waterline - lbase + 2));
        QPainterPath tower;
        tower.moveTo(lx - 14, lbase);
        tower.lineTo(lx - 9, lbase - 110);
        tower.lineTo(lx + 9, lbase - 110);
        tower.lineTo(lx + 14, lbase);
        tower.closeSubpath();
        // Runs across the tower and is bright on the left, the side that faces the sun at x =
        // 1010.
        QLinearGradient tg(lx - 14, 0, lx + 14, 0);
        tg.setColorAt(0, rgb(250, 220, 200));
        tg.setColorAt(1, rgb(150, 120, 140));
        p.setBrush(tg);
        p.drawPath(tower);
        p.save();
        // The bars are wider than the tower, and the clip trims them to its tapering sides.
        p.setClipPath(tower);
        p.setBrush(rgb(190, 40, 50));
        for (int k = 0; k < 3; ++k)
            p.drawRect(QRectF(lx - 20, lbase - 25 - k * 32, 40, 14));
        p.restore();
        p.setBrush(rgb(60, 40, 50));
        p.drawRect(QRectF(lx - 12, lbase - 114, 24, 5));
        glow(p, QPointF(lx, lbase - 122), 60, rgb(255, 240, 170, 200));
        p.setBrush(rgb(255, 250, 210));
        p.drawRect(QRectF(lx - 7, lbase - 128, 14, 14));
        p.setBrush(rgb(60, 40, 50));
        p.drawPolygon(QPolygonF({QPointF(lx - 10, lbase - 128), QPointF(lx, lbase - 140),
                                 QPointF(lx + 10, lbase - 128)}));
        // The beam widens from a point at the lamp to 60 pixels and fades out over 420, so its far
        // end shows no edge.
        QLinearGradient beam(lx, 0, lx - 420, 0);
        beam.setColorAt(0, rgb(255, 240, 180, 90));
        beam.setColorAt(1, rgb(255, 240, 180, 0));
        p.setBrush(beam);
        p.drawPolygon(QPolygonF({QPointF(lx, lbase - 121), QPointF(lx - 420, lbase - 160),
                                 QPointF(lx - 420, lbase - 100)}));

        // The old town climbing its hill: warm plaster in the dusk, lit windows.
        QPainterPath hill;
        hill.moveTo(-5, waterline + 2);
        for (double x = -5; x <= 780; x += 5)
            hill.lineTo(x, std::min<double>(hillY(x), waterline));
        hill.lineTo(780, waterline + 2);
        hill.closeSubpath();
        p.setBrush(rgb(58, 42, 72));
        p.drawPath(hill);

        struct House {
            double x, base, width, height;
        };
        std::vector<House> houses;
        for (int i = 0; i < 140; ++i) {
            const double x = rng.range(-30, 730);
            const double ground = hillY(x + 20);
            const double base = std::min(ground + rng.range(20, 160), waterline - 18.0);
            houses.push_back({x, base, rng.range(34, 70), rng.range(30, 60)});
        }
        std::sort(houses.begin(), houses.end(), [](const House& a, const House& b) { return a.base < b.base; });
        const std::vector<QColor> plaster = {rgb(214, 160, 110), rgb(200, 110, 90), rgb(230, 200, 150),
                                             rgb(160, 150, 180), rgb(210, 140, 140), rgb(120, 140, 170),
                                             rgb(230, 220, 200)};
        for (const auto& hs : houses) {
            // Walls get lighter down the hill, towards the lamps of the quay: 0.45 at a base of
            // 300 and about 0.68 at 542. The same factor goes into the roofs, so a house is dimmed
            // as one.
            const double dusk = 0.45 + 0.25 * (hs.base - 300) / 260;
            const QColor wall = scaled(jitter(rng, pick(rng, plaster), 10), dusk);
            const QRectF r(hs.x, hs.base - hs.height, hs.width, hs.height);
            QLinearGradient wg(r.topLeft(), r.topRight());
            wg.setColorAt(0, scaled(wall, 0.8));
            wg.setColorAt(1, wall);
            p.setPen(Qt::NoPen);
            p.setBrush(wg);
            p.drawRect(r);
            p.setBrush(scaled(jitter(rng, rgb(150, 60, 50), 12), dusk * 0.9));
            p.drawPolygon(QPolygonF({QPointF(r.left() - 3, r.top()), QPointF(r.left() + 6, r.top() - 12),
                                     QPointF(r.right() - 6, r.top() - 12), QPointF(r.right() + 3, r.top())}));
            // A house is 34 to 70 wide and 30 to 60 tall, which makes two to four columns and one
            // or two rows of windows. The lower limit of 1 guarantees a window should the sizes
            // ever shrink.
            const int cols = std::max(1, static_cast<int>(hs.width / 16));
            const int rows = std::max(1, static_cast<int>(hs.height / 20));
            for (int cx = 0; cx < cols; ++cx) {
                for (int ry = 0; ry < rows; ++ry) {
                    const bool lit = rng.chance(0.45);
                    p.setBrush(lit ? jitter(rng, rgb(255, 200, 110), 15) : scaled(wall, 0.45));
                    p.drawRect(QRectF(r.left() + 5 + cx * (hs.width - 6) / cols, r.top() + 6 + ry * 19, 6, 9));
                }
            }
        }
        // The church on the hill top.
        p.setBrush(rgb(196, 150, 120));
        p.drawRect(QRectF(120, 250, 34, 110));
        p.setBrush(rgb(150, 100, 90));
        p.drawEllipse(QPointF(137, 252), 19, 20);
        p.setBrush(rgb(70, 50, 60));
        p.drawRect(QRectF(130, 272, 14, 22));
        p.setPen(QPen(rgb(60, 40, 50), 2));
        p.drawLine(QPointF(137, 232), QPointF(137, 215));
        p.drawLine(QPointF(131, 222), QPointF(143, 222));

        // The quay wall with its lamps.
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(70, 52, 66));
        p.drawRect(QRectF(-5, waterline - 20, 800, 22));
        // The pen has to be set in each round, because glow removes it for the next lamp. The same
        // removal keeps the bulb from getting an outline.
        for (double x = 30; x < 780; x += 90) {
            p.setPen(QPen(rgb(35, 25, 40), 2));
            p.drawLine(QPointF(x, waterline - 20), QPointF(x, waterline - 48));
            glow(p, QPointF(x, waterline - 50), 26, rgb(255, 210, 120, 200));
            p.setBrush(rgb(255, 235, 170));
            p.drawEllipse(QPointF(x, waterline - 50), 3, 3);
        }
    }

    // By now the sky, cape, town and quay lamps are complete, so all of them appear in the water.
    // The boats and the jetty stand in front of it and follow later.
    reflect(img, waterline, static_cast<int>(h), rng, 3.5);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradientRect(p, QRectF(0, waterline, w, h - waterline),
                     {{0, rgb(40, 20, 60, 60)}, {1, rgb(20, 12, 40, 150)}});
    // The sun's path across the water.
    for (int i = 0; i < 700; ++i) {
        // A power below 1 pushes values towards the viewer: 0.5 becomes about 0.57. The same t
        // widens the path from 30 to 290, so the glitter opens like a fan from below the sun.
        const double t = std::pow(rng.unit(), 0.8);
        const double y = waterline + 3 + t * (h - waterline);
        const double spread = 30 + 260 * t;
        const double x = sun.x() + rng.gauss() * spread * 0.5;
        const double len = (6 + 50 * t) * rng.range(0.5, 1.5);
        // Near the horizon the strokes are pale and dense, with an alpha of 220. Towards the
        // viewer they turn orange and thin out to 100.
        QPen pen(withAlpha(mix(rgb(255, 240, 180), rgb(255, 150, 90), t), static_cast<int>(220 - 120 * t)));
        pen.setWidthF(1 + 2.5 * t);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(x - len / 2, y), QPointF(x + len / 2, y));
    }
    ripples(p, rng, QRectF(0, waterline + 2, w, h - waterline), 700, rgb(255, 190, 150), rgb(30, 15, 45));

    // Boats at anchor, each painted once upside down and faint as its reflection.
    const auto boat = [&](double x, double y, double s, const QColor& hullColour, bool sail) {
        // Both passes run the same drawing code, so a change to the boat appears in its reflection
        // too. The first pass is flipped, shortened to 0.85 and faint, and the second covers it
        // where they meet. The scale also applies to the pen widths, so rigging stays in
        // proportion.
        for (int pass = 0; pass < 2; ++pass) {
            p.save();
            p.translate(x, y);
            if (pass == 0) {
                p.scale(s, -s * 0.85);
                p.setOpacity(0.3);
            } else {
                p.scale(s, s);
            }
            QPainterPath hull;
            hull.moveTo(-60, -18);
            hull.lineTo(64, -22);
            hull.cubicTo(56, -4, 40, 4, 30, 6);
            hull.lineTo(-48, 6);
            hull.cubicTo(-56, 0, -60, -8, -60, -18);
            QLinearGradient hg(0, -22, 0, 6);
            hg.setColorAt(0, hullColour);
            hg.setColorAt(1, scaled(hullColour, 0.45));
            p.setPen(Qt::NoPen);
            p.setBrush(hg);
            p.drawPath(hull);
            p.setBrush(rgb(240, 220, 190));
            p.drawRect(QRectF(-60, -22, 124, 4));
            p.setBrush(scaled(rgb(230, 215, 195), 0.8));
            p.drawRect(QRectF(-30, -40, 40, 19));
            p.setBrush(rgb(255, 210, 120));
            p.drawRect(QRectF(-24, -35, 8, 7));
            p.drawRect(QRectF(-10, -35, 8, 7));
            p.setPen(QPen(rgb(50, 35, 40), 2.2));
            // The mast's tip is at 140 with a sail and at 80 without, and both stays start from
            // that same tip.
            p.drawLine(QPointF(18, -22), QPointF(18, sail ? -140 : -80));
            p.setPen(QPen(rgb(50, 35, 40), 0.8));
            p.drawLine(QPointF(18, sail ? -140 : -80), QPointF(64, -22));
            p.drawLine(QPointF(18, sail ? -140 : -80), QPointF(-58, -20));
            if (sail) {
                p.setPen(Qt::NoPen);
                QLinearGradient sg(-10, 0, 16, 0);
                sg.setColorAt(0, rgb(250, 210, 180));
                sg.setColorAt(1, rgb(200, 150, 150));
                p.setBrush(sg);
                p.drawPolygon(QPolygonF({QPointF(16, -134), QPointF(16, -44), QPointF(-40, -44)}));
            }
            p.restore();
        }
    };
    // The size follows the distance: the further down the picture a boat lies, the larger its
    // scale, from 0.55 at y = 620 to 1.5 at 800.
    boat(560, 640, 0.7, rgb(40, 90, 150), true);
    boat(840, 620, 0.55, rgb(230, 230, 220), false);
    boat(300, 700, 1.0, rgb(200, 60, 50), false);
    boat(1420, 730, 1.1, rgb(50, 130, 90), true);
    boat(760, 800, 1.5, rgb(235, 180, 60), false);

    // A wooden jetty running in from the left edge.
    p.setPen(Qt::NoPen);
    // The posts go in before the deck, which covers their upper ends. The faint strip under each
    // one, from 880 down, is its reflection, since the mirrored rows were made before the jetty
    // existed.
    for (double x = 10; x < 460; x += 55) {
        p.setBrush(rgb(40, 26, 26));
        p.drawRect(QRectF(x, 810, 12, 70));
        p.setBrush(rgb(40, 26, 26, 70));
        p.drawRect(QRectF(x + 1, 880, 10, 18));
    }
    QLinearGradient deck(0, 790, 0, 818);
    deck.setColorAt(0, rgb(150, 100, 80));
    deck.setColorAt(1, rgb(60, 36, 36));
    p.setBrush(deck);
    p.drawRect(QRectF(-5, 790, 480, 28));
    p.setPen(QPen(rgb(40, 24, 24), 1));
    for (double x = 0; x < 480; x += rng.range(40, 90))
        p.drawLine(QPointF(x, 790), QPointF(x, 818));
    p.setPen(QPen(rgb(30, 20, 25), 3));
    p.drawLine(QPointF(420, 790), QPointF(420, 700));
    glow(p, QPointF(420, 694), 60, rgb(255, 200, 110, 200));
    p.setBrush(rgb(255, 235, 170));
    p.drawEllipse(QPointF(420, 694), 6, 6);
    p.setBrush(rgb(35, 25, 30));
    for (double x = 70; x < 400; x += 130)
        p.drawRoundedRect(QRectF(x, 776, 14, 14), 4, 4);
    vignette(p, w, h, 110);
}

void poppyField(QImage& img, Rng& rng)
{
    const double w = img.width();
    const double h = img.height();
    const double horizon = 660;
    // There is no water in this scene, so a single painter serves from start to end.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradientRect(p, QRectF(0, 0, w, horizon),
                     {{0, rgb(52, 112, 196)}, {0.6, rgb(120, 170, 222)}, {1, rgb(200, 222, 236)}});
    cirrus(p, rng, QRectF(0, 20, w, 360), 12, rgb(255, 255, 255));
    cloud(p, rng, QPointF(160, 80), 240, rgb(255, 255, 255), rgb(160, 175, 205));
    cloud(p, rng, QPointF(420, 580), 160, rgb(255, 255, 250), rgb(175, 185, 205));
    cloud(p, rng, QPointF(260, 250), 420, rgb(255, 255, 255), rgb(160, 175, 205));
    cloud(p, rng, QPointF(760, 160), 360, rgb(255, 255, 255), rgb(160, 175, 205));
    cloud(p, rng, QPointF(620, 420), 300, rgb(255, 255, 250), rgb(170, 180, 205));
    cloud(p, rng, QPointF(80, 500), 220, rgb(250, 250, 250), rgb(175, 185, 205));
    cloud(p, rng, QPointF(930, 520), 200, rgb(250, 250, 250), rgb(175, 185, 205));

    // Far hills and the farm between the cypresses.
    const auto far = fractalLine(rng, 7, 0.55);
    QPainterPath farHills;
    farHills.moveTo(0, horizon + 10);
    for (double x = 0; x <= w; x += 4)
        farHills.lineTo(x, horizon - 50 + sampleLine(far, x / w) * 40);
    farHills.lineTo(w, horizon + 10);
    farHills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(130, 160, 180));
    p.drawPath(farHills);

    QPainterPath nearHills;
    nearHills.moveTo(0, horizon + 40);
    // The crest is a sine curve about the horizon. The bushes and the farm below repeat this
    // formula with their own offsets, so all three have to change together or they leave the hill.
    for (double x = 0; x <= w; x += 4)
        nearHills.lineTo(x, horizon - 10 - 30 * std::sin(x / w * pi * 1.3 + 0.4));
    nearHills.lineTo(w, horizon + 40);
    nearHills.closeSubpath();
    QLinearGradient nh(0, horizon - 40, 0, horizon + 30);
    nh.setColorAt(0, rgb(120, 150, 80));
    nh.setColorAt(1, rgb(150, 165, 80));
    p.setBrush(nh);
    p.drawPath(nearHills);
    for (int i = 0; i < 16; ++i) {
        const double x = rng.range(0, w);
        const double y = horizon - 18 - 30 * std::sin(x / w * pi * 1.3 + 0.4);
        foliage(p, rng, QPointF(x, y - 10), rng.range(12, 22), 12,
                {rgb(60, 100, 50), rgb(80, 120, 60), rgb(50, 80, 45)}, 40, 4, rgb(0, 0, 0), 0);
    }
    // The farm's foot comes out 7 pixels below the crest at this x, as -28 + 25 = -3 against the
    // crest's -10, so the house stands in the hill and not on its very edge.
    const double farmX = 640;
    const double farmY = horizon - 28 - 30 * std::sin(farmX / w * pi * 1.3 + 0.4) + 25;
    p.setBrush(rgb(235, 220, 190));
    p.drawRect(QRectF(farmX, farmY - 26, 56, 26));
    p.setBrush(rgb(200, 190, 165));
    p.drawRect(QRectF(farmX + 56, farmY - 20, 30, 20));
    p.setBrush(rgb(180, 70, 50));
    p.drawPolygon(QPolygonF({QPointF(farmX - 4, farmY - 26), QPointF(farmX + 28, farmY - 42),
                             QPointF(farmX + 60, farmY - 26)}));
    p.setBrush(rgb(160, 60, 45));
    p.drawPolygon(QPolygonF({QPointF(farmX + 54, farmY - 20), QPointF(farmX + 70, farmY - 30),
                             QPointF(farmX + 90, farmY - 20)}));
    p.setBrush(rgb(90, 70, 60));
    for (int k = 0; k < 3; ++k)
        p.drawRect(QRectF(farmX + 8 + k * 16, farmY - 19, 6, 7));
    // The first three trees stand at 600, 578 and 556, left of the house; the jump of 200 puts the
    // other two at 734 and 712, at its right end.
    for (int k = 0; k < 5; ++k) {
        const double x = farmX - 40 - k * 22 + (k > 2 ? 200 : 0);
        QPainterPath cypress;
        cypress.moveTo(x, farmY - 78 + rng.range(-10, 10));
        cypress.cubicTo(x + 12, farmY - 50, x + 10, farmY - 10, x, farmY);
        cypress.cubicTo(x - 10, farmY - 10, x - 12, farmY - 50, x, farmY - 78);
        p.setBrush(jitter(rng, rgb(40, 70, 40), 8));
        p.drawPath(cypress);
    }

    // The field: grass strokes and flowers grow with nearness.
    const double depth = h - horizon;
    fillGradientRect(p, QRectF(0, horizon, w, depth),
                     {{0, rgb(160, 170, 80)}, {0.3, rgb(110, 150, 60)}, {1, rgb(50, 90, 35)}});
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 16000; ++i) {
        // Most strokes land in the nearer part of the field. The scale grows from 0.08 at the
        // horizon to 1.08 at the bottom, so a blade is hardly a pixel long far away and up to 54
        // close by.
        const double t = std::pow(rng.unit(), 0.7);
        const double y = horizon + 4 + t * depth;
        const double scale = 0.08 + std::pow(t, 1.5);
        const double x = rng.range(-20, w + 20);
        const double len = rng.range(10, 50) * scale;
        const QColor grass = jitter(rng, rng.chance(0.2) ? rgb(190, 180, 90) : rgb(80, 140, 50), 22);
        // Far blades take on up to 35 percent of a greyish haze, near ones none, and the pen gets
        // thicker with the scale.
        QPen pen(mix(grass, rgb(150, 170, 160), (1 - t) * 0.35), 0.5 + 2.2 * scale);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const double lean = rng.range(-0.35, 0.35) * len;
        QPainterPath blade;
        blade.moveTo(x, y);
        // The control point is straight above the root, so a blade leaves the ground upright and
        // only its tip leans over.
        blade.quadTo(x, y - len * 0.6, x + lean, y - len);
        p.drawPath(blade);
    }

    // Far off, the drifts of poppies are just specks of red.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 45; ++i) {
        // Keeps these drifts within the farthest 30 percent of the field, with most of them close
        // to the horizon. Each one is a flat ellipse of 90 specks, and the square root below
        // spreads them evenly as in foliage.
        const double t = std::pow(rng.unit(), 1.5) * 0.3;
        const QPointF centre(rng.range(0, w), horizon + 6 + t * depth);
        const double rx = rng.range(40, 160) * (0.5 + t * 2);
        const double ry = rng.range(3, 8) * (0.5 + t * 4);
        for (int k = 0; k < 90; ++k) {
            const double a = rng.range(0, 2 * pi);
            const double r = std::sqrt(rng.unit());
            p.setBrush(jitter(rng, rgb(215, 40, 30), 15));
            const double s = 0.6 + t * 5 * rng.unit();
            p.drawEllipse(centre + QPointF(std::cos(a) * r * rx, std::sin(a) * r * ry), s * 1.2, s * 0.8);
        }
    }

    struct Flower {
        // Centre and radius of a flower head in pixels.
        double x, y, size;
        // 0 is a red poppy, 1 a blue flower and 2 a white one with a yellow centre.
        int kind;
    };
    std::vector<Flower> flowers;
    for (int i = 0; i < 2600; ++i) {
        const double t = std::pow(rng.unit(), 0.8);
        const double y = horizon + 6 + t * depth;
        // The poppies gather in drifts, like in a real meadow.
        const double x = rng.range(-20, w + 20);
        // Between 0 and 1: stripes about 750 pixels apart that the y terms bend, so they do not
        // look ruled.
        const double drift = 0.5 + 0.5 * std::sin(x / 120 + std::sin(y / 60) * 1.5 + y / 200);
        // Even the barest spots keep one flower in ten, and the middle of a drift keeps all.
        // Squaring makes the drifts stand out: a value of 0.5 keeps only 32.5 percent.
        if (!rng.chance(0.1 + 0.9 * drift * drift))
            continue;
        // 82 percent are poppies, and the remainder splits evenly into 9 percent of each other
        // kind.
        const int kind = rng.chance(0.82) ? 0 : (rng.chance(0.5) ? 1 : 2);
        flowers.push_back({x, y, (1.5 + 26 * std::pow(t, 1.6)) * rng.range(0.75, 1.2), kind});
    }
    // Flowers further down are nearer and have to be painted later, so that they cover those
    // behind.
    std::sort(flowers.begin(), flowers.end(), [](const Flower& a, const Flower& b) { return a.y < b.y; });
    for (const auto& f : flowers) {
        const QPointF c(f.x, f.y);
        const double r = f.size;
        // Smaller heads get no stem, as it would hardly show. The stem comes before the head,
        // which hides its upper end.
        if (r > 6) {
            QPen stem(rgb(60, 110, 40), std::max(1.0, r * 0.12));
            p.setPen(stem);
            p.drawLine(c + QPointF(0, r * 0.3), c + QPointF(rng.range(-0.3, 0.3) * r, r * 3));
        }
        p.setPen(Qt::NoPen);
        if (f.kind == 0) {
            const QColor red = jitter(rng, rgb(220, 30, 25), 14);
            // At this size petals would blur into each other, so a single dot does, and the rest
            // of the drawing is skipped.
            if (r < 3) {
                p.setBrush(red);
                p.drawEllipse(c, r, r * 0.7);
                continue;
            }
            // A random turn for each flower, with the four petals a quarter turn apart. They are
            // set further out sideways than up and down, 0.45 against 0.3 of the radius, as if
            // seen at a slant.
            const double tilt = rng.range(0, 2 * pi);
            for (int k = 0; k < 4; ++k) {
                const double a = tilt + k * pi / 2;
                const QPointF petal = c + QPointF(std::cos(a) * r * 0.45, std::sin(a) * r * 0.3);
                // The gradient is centred on the flower and not on the petal, so all four petals
                // darken towards the same middle.
                QRadialGradient pg(c, r * 1.1);
                pg.setColorAt(0, scaled(red, 0.6));
                pg.setColorAt(0.5, red);
                pg.setColorAt(1, mix(red, rgb(255, 120, 80), 0.35));
                p.setBrush(pg);
                p.drawEllipse(petal, r * 0.62, r * 0.5);
            }
            p.setBrush(rgb(30, 20, 25));
            p.drawEllipse(c, r * 0.2, r * 0.16);
        } else if (f.kind == 1) {
            p.setBrush(jitter(rng, rgb(70, 100, 220), 15));
            for (int k = 0; k < 7; ++k) {
                const double a = k * 2 * pi / 7;
                p.drawEllipse(c + QPointF(std::cos(a) * r * 0.35, std::sin(a) * r * 0.25), r * 0.3, r * 0.22);
            }
            p.setBrush(rgb(40, 40, 120));
            p.drawEllipse(c, r * 0.15, r * 0.12);
        } else {
            p.setBrush(rgb(250, 250, 245));
            for (int k = 0; k < 10; ++k) {
                const double a = k * 2 * pi / 10;
                p.drawEllipse(c + QPointF(std::cos(a) * r * 0.35, std::sin(a) * r * 0.25), r * 0.22, r * 0.12);
            }
            p.setBrush(rgb(245, 190, 40));
            p.drawEllipse(c, r * 0.16, r * 0.13);
        }
    }
    vignette(p, w, h, 80);
}

// A hot-air balloon: curved gores in alternating colours, a patterned band,
// light from the upper left, ropes and a wicker basket.
void balloon(QPainter& p, QPointF c, double r, const std::vector<QColor>& colours,
             const QColor& haze, double hazeAmount)
{
    // Distance from the centre of the round part down to the mouth. The total shape is therefore
    // 2.38 radii tall, without the ropes and basket.
    const double neck = 1.38 * r;
    QPainterPath envelope;
    const double a = 20 * pi / 180;
    envelope.moveTo(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    // Qt counts angles anticlockwise from three o'clock. Starting at -20 and sweeping 220 degrees
    // goes over the top and ends 20 degrees below the level on the left, and the two curves then
    // run in to a mouth 0.52 radii wide.
    envelope.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -20, 220);
    envelope.cubicTo(c.x() - 0.9 * r, c.y() + 0.7 * r, c.x() - 0.45 * r, c.y() + 1.1 * r,
                     c.x() - 0.26 * r, c.y() + neck);
    envelope.lineTo(c.x() + 0.26 * r, c.y() + neck);
    envelope.cubicTo(c.x() + 0.45 * r, c.y() + 1.1 * r, c.x() + 0.9 * r, c.y() + 0.7 * r,
                     c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    envelope.closeSubpath();

    // Half the width of the envelope at a given row. Down to 0.34 radii below the centre it is the
    // circle, as the sine of 20 degrees is 0.34; there it measures 0.94 radii. From that point it
    // shrinks to 0.26 at the mouth, which matches the outline at both ends.
    const auto halfWidth = [&](double y) {
        const double d = y - c.y();
        if (d < 0.34 * r)
            return std::sqrt(std::max(0.0, r * r - d * d));
        const double t = (d - 0.34 * r) / (neck - 0.34 * r);
        return r * (0.94 - 0.68 * std::pow(t, 0.9));
    };
    const auto hazed = [&](const QColor& col) { return mix(col, haze, hazeAmount); };

    // Ropes and basket first, so the envelope's mouth covers their tops.
    const double basketTop = c.y() + neck + 0.28 * r;
    // Small balloons would get ropes too thin to see: at a radius of 14 the formula gives 0.17,
    // and the limit keeps 0.6.
    QPen rope(hazed(rgb(60, 45, 35)), std::max(0.6, r * 0.012));
    p.setPen(rope);
    p.drawLine(QPointF(c.x() - 0.24 * r, c.y() + neck), QPointF(c.x() - 0.12 * r, basketTop));
    p.drawLine(QPointF(c.x() + 0.24 * r, c.y() + neck), QPointF(c.x() + 0.12 * r, basketTop));
    p.setPen(Qt::NoPen);
    const QRectF basket(c.x() - 0.13 * r, basketTop, 0.26 * r, 0.2 * r);
    QLinearGradient bg(basket.topLeft(), basket.topRight());
    bg.setColorAt(0, hazed(rgb(170, 120, 70)));
    bg.setColorAt(1, hazed(rgb(100, 65, 35)));
    p.setBrush(bg);
    p.drawRoundedRect(basket, r * 0.02, r * 0.02);
    // The weave of the basket and the flame show only on the balloons that are large enough for
    // them.
    if (r > 40) {
        p.setPen(QPen(hazed(rgb(80, 50, 25)), 1));
        for (double y = basket.top() + 4; y < basket.bottom(); y += 5)
            p.drawLine(QPointF(basket.left(), y), QPointF(basket.right(), y));
        glow(p, QPointF(c.x(), c.y() + neck + 0.08 * r), r * 0.18, rgb(255, 190, 80, 200));
    }

    p.save();
    // The gores follow halfWidth, which is only close to the drawn outline below the round part.
    // The clip gives the exact edge, and the rows that reach 2 pixels past the top and the mouth
    // leave no gap inside it.
    p.setClipPath(envelope);
    p.setPen(Qt::NoPen);
    const int gores = 12;
    const double top = c.y() - r - 2;
    for (int g = 0; g < gores; ++g) {
        // Each gore covers 15 degrees of the visible half turn, and the sine projects it onto the
        // picture. The outermost spans -1 to -0.97 of the half width and one next to the middle 0
        // to 0.26; this narrowing is what makes the envelope look round.
        const double t0 = -pi / 2 + g * pi / gores;
        const double t1 = t0 + pi / gores;
        QPolygonF band;
        // Goes down the left edge of the gore and then back up the right one, so the points form
        // one closed strip that does not cross itself.
        for (double y = top; y <= c.y() + neck + 2; y += 3)
            band << QPointF(c.x() + halfWidth(y) * std::sin(t0), y);
        for (double y = c.y() + neck + 2; y >= top; y -= 3)
            band << QPointF(c.x() + halfWidth(y) * std::sin(t1), y);
        // Colours repeat in turn, so the list must not be empty. With two they simply alternate.
        p.setBrush(hazed(colours[static_cast<std::size_t>(g) % colours.size()]));
        p.drawPolygon(band);
    }
    // The zigzag band round the widest part.
    const QColor bandColour = hazed(colours.size() > 2 ? colours[2] : rgb(250, 240, 220));
    p.setBrush(hazed(rgb(250, 245, 230)));
    p.drawRect(QRectF(c.x() - r, c.y() + 0.12 * r, 2 * r, 0.26 * r));
    QPolygonF zigzag;
    const double zy = c.y() + 0.25 * r;
    // 21 points a tenth of the radius apart span the full width of 2 radii, alternating around the
    // middle of the pale band.
    for (int k = 0; k <= 20; ++k) {
        const double x = c.x() - r + k * r / 10;
        zigzag << QPointF(x, zy + (k % 2 ? -0.08 * r : 0.08 * r));
    }
    QPen zig(bandColour, r * 0.05);
    zig.setJoinStyle(Qt::MiterJoin);
    p.setPen(zig);
    p.drawPolyline(zigzag);
    p.setPen(Qt::NoPen);
    // Laid over gores and band together, so both are shaded alike: a highlight at the upper left,
    // untouched colour at 0.3 of the gradient, then ever darker towards the lower right.
    QRadialGradient shade(QPointF(c.x() - 0.4 * r, c.y() - 0.45 * r), 1.9 * r);
    shade.setColorAt(0, rgb(255, 255, 255, 80));
    shade.setColorAt(0.3, rgb(255, 255, 255, 0));
    shade.setColorAt(0.75, rgb(0, 0, 0, 60));
    shade.setColorAt(1, rgb(0, 0, 0, 130));
    p.setBrush(shade);
    p.drawRect(QRectF(c.x() - r, top, 2 * r, neck + r + 4));
    p.restore();
}

void hotAirBalloons(QImage& img, Rng& rng)
{
    const double w = img.width();
    const double h = img.height();
    const double horizon = 600;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradientRect(p, QRectF(0, 0, w, horizon + 20),
                     {{0, rgb(64, 124, 196)}, {0.55, rgb(150, 190, 226)}, {0.9, rgb(246, 218, 180)},
                      {1, rgb(250, 205, 160)}});
    glow(p, QPointF(980, 560), 380, rgb(255, 230, 180, 140));
    cirrus(p, rng, QRectF(0, 10, w, 300), 14, rgb(255, 255, 255));
    for (int i = 0; i < 5; ++i) {
        const QPointF at = rng.pointIn(QRectF(0, 100, w, 340));
        cloud(p, rng, at, rng.range(120, 260), rgb(255, 250, 245), rgb(190, 180, 200));
    }
    // Small far clouds low over the hills deepen the view.
    for (int i = 0; i < 5; ++i) {
        const QPointF at = rng.pointIn(QRectF(0, 460, w, 70));
        cloud(p, rng, at, rng.range(50, 110), rgb(255, 245, 235), rgb(210, 190, 200));
    }

    // Hills fading into the morning haze.
    const QColor haze = rgb(235, 220, 200);
    // Ordered from far to near. Each hill is filled down to the bottom of the picture, so the next
    // one has to be painted over it.
    const std::vector<std::pair<double, QColor>> layers = {
        {horizon - 40, rgb(140, 160, 180)}, {horizon - 10, rgb(110, 140, 130)}, {horizon + 20, rgb(90, 130, 80)}};
    for (const auto& [y0, colour] : layers) {
        const auto line = fractalLine(rng, 7, 0.55);
        QPainterPath hill;
        hill.moveTo(0, h);
        for (double x = 0; x <= w; x += 4)
            hill.lineTo(x, y0 + sampleLine(line, x / w) * 40);
        hill.lineTo(w, h);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(hill);
        // Bushes sit on the same line as the crest of their own layer. Their greens are mixed
        // halfway with the hill's colour, so the far ones look paler.
        for (int i = 0; i < 25; ++i) {
            const double x = rng.range(0, w);
            foliage(p, rng, QPointF(x, y0 + sampleLine(line, x / w) * 40 + 4), rng.range(6, 14), 5,
                    {mix(rgb(50, 90, 40), colour, 0.5), mix(rgb(40, 70, 35), colour, 0.5)}, 20, 2.5, haze, 0);
        }
    }

    // A patchwork of fields in perspective, hedges between the rows.
    const QPointF vanish(w * 0.55, horizon - 200);
    const std::vector<QColor> crops = {rgb(120, 160, 60), rgb(200, 180, 90), rgb(150, 110, 70),
                                       rgb(90, 140, 60), rgb(220, 200, 110), rgb(110, 150, 90),
                                       rgb(170, 170, 70)};
    // The rows of fields follow one another from here to the bottom of the picture.
    double y0 = horizon + 40;
    while (y0 < h) {
        // Each row ends 1.12 times as far from the vanishing point as it starts: the first goes
        // from 240 to 268.8 below it, that is from y = 640 to about 669. Seven rows fill the
        // picture. The start has to be below the vanishing point, or the rows would not grow and
        // the loop would not end.
        const double y1 = y0 + (y0 - vanish.y()) * 0.12;
        // Takes an x on the lower edge of the row and follows its line towards the vanishing point
        // up to height y. At y1 it returns the x unchanged.
        const auto project = [&](double xAtBottom, double y) {
            return vanish.x() + (xAtBottom - vanish.x()) * (y - vanish.y()) / (y1 - vanish.y());
        };
        // Starts well outside, because the lines converge upwards: -400 at the lower edge becomes
        // about -286 at the upper one, which still leaves the corner of the picture covered.
        double x0 = -400;
        while (x0 < w + 400) {
            // The widths grow with nearness like the rows do; in the first row the factor is about
            // 0.54, so a field there is 86 to 226 wide.
            const double x1 = x0 + rng.range(160, 420) * (y1 - vanish.y()) / 500;
            const QColor crop = jitter(rng, pick(rng, crops), 8);
            // Nearly half haze in the first row, with 0.48 at y0 = 640, and less in every row
            // after it. The lower limit keeps the amount from going negative.
            const QColor field = mix(crop, haze, std::max(0.0, 0.55 - (y0 - horizon) / 600));
            QPolygonF quad({QPointF(project(x0, y0), y0), QPointF(project(x1, y0), y0),
                            QPointF(x1, y1), QPointF(x0, y1)});
            p.setPen(Qt::NoPen);
            p.setBrush(field);
            p.drawPolygon(quad);
            // Furrows, running towards the horizon or across.
            p.save();
            // The furrows are drawn longer or wider than the field and trimmed to its shape. The
            // restore lifts this clip before the hedge, which runs along the field's very edge.
            p.setClipRegion(QRegion(quad.toPolygon()));
            p.setPen(QPen(scaled(field, 0.85), 1 + (y0 - horizon) / 200));
            if (rng.chance(0.5)) {
                for (double x = x0; x < x1; x += 10)
                    p.drawLine(QPointF(project(x, y0), y0), QPointF(x, y1));
            } else {
                // The lines lie 4 pixels apart at y = 640 and 9.5 at 860, as perspective asks.
                for (double y = y0; y < y1; y += 3 + (y - horizon) / 40)
                    p.drawLine(QPointF(-10, y), QPointF(w + 10, y));
            }
            p.restore();
            p.setPen(QPen(rgb(60, 80, 40, 180), 1.5));
            p.drawLine(QPointF(project(x1, y0), y0), QPointF(x1, y1));
            x0 = x1;
        }
        // The hedge along the lower edge is painted before the next row, whose fields then cover
        // the bottom of its bushes.
        for (double x = -10; x < w + 10; x += rng.range(4, 12)) {
            const double size = 2 + (y1 - horizon) / 40;
            p.setPen(Qt::NoPen);
            p.setBrush(jitter(rng, rgb(50, 80, 40), 10));
            const QPointF radii = rng.pointIn(QRectF(size * 0.7, size * 0.5, size * 0.7, size * 0.5));
            p.drawEllipse(QPointF(x, y1 - size * 0.3), radii.x(), radii.y());
        }
        y0 = y1;
    }

    // A river winds out of the hills towards the viewer.
    QPolygonF riverLeft;
    QPolygonF riverRight;
    // Both banks are computed from one winding centre line. At 100 pixels below the horizon the
    // centre is at about x = 789 and the river is 28 wide; the swing and the width both grow with
    // nearness.
    for (double y = horizon + 20; y <= h + 10; y += 4) {
        const double d = y - horizon;
        const double x = w * 0.6 + std::sin(d / 70) * (20 + d * 0.9) - d * 0.4;
        const double half = 2 + d * 0.12;
        riverLeft << QPointF(x - half, y);
        riverRight << QPointF(x + half, y);
    }
    // Down the left bank and back up the right one in reverse order. Appending the right bank from
    // its top would make the outline cross itself.
    QPolygonF river = riverLeft;
    for (auto it = riverRight.crbegin(); it != riverRight.crend(); ++it)
        river << *it;
    QLinearGradient rg(0, horizon, 0, h);
    rg.setColorAt(0, rgb(230, 225, 215));
    rg.setColorAt(1, rgb(90, 150, 205));
    p.setPen(QPen(rgb(60, 90, 50), 3));
    p.setBrush(rg);
    p.drawPolygon(river);
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        const QPolygonF& bank = side == 0 ? riverLeft : riverRight;
        // Looks at every third bank point, 12 pixels apart in height, and leaves about half of
        // them bare. Each bush is moved outwards by its own radius, so it borders the water rather
        // than standing in it.
        for (qsizetype i = 0; i < bank.size(); i += 3) {
            if (!rng.chance(0.5))
                continue;
            const double d = bank[i].y() - horizon;
            const double r = 3 + d * 0.05;
            foliage(p, rng, bank[i] + QPointF(side == 0 ? -r : r, -r * 0.5), r, r * 0.8,
                    {rgb(50, 100, 45), rgb(70, 120, 50), rgb(40, 80, 40)}, 10 + static_cast<int>(d / 8), 1 + d * 0.015,
                    haze, std::max(0.0, 0.4 - d / 500));
        }
    }
    // A farm by the river.
    const QPointF farm(w * 0.6 + std::sin(170 / 70.0) * (20 + 170 * 0.9) - 170 * 0.4 + 60, horizon + 170);
    // The farm's x repeats the river's formula for 170 pixels below the horizon and adds 60. The
    // river is about 22 pixels wide to either side of its centre there, so the houses stand clear
    // of the right bank. A change to the course of the river has to be made in both places.
    for (int k = 0; k < 3; ++k) {
        const QRectF house(farm.x() + k * 34, farm.y() - 18 + k * 4, 30, 18);
        p.setBrush(rgb(240, 230, 210));
        p.drawRect(house);
        p.setBrush(rgb(190, 80, 50));
        p.drawPolygon(QPolygonF({house.topLeft() + QPointF(-3, 0), house.topLeft() + QPointF(8, -10),
                                 house.topRight() + QPointF(-8, -10), house.topRight() + QPointF(3, 0)}));
    }
    foliage(p, rng, farm + QPointF(-20, -14), 16, 14, {rgb(50, 100, 45), rgb(70, 120, 50)}, 60, 3, haze, 0);

    struct Balloon {
        // Centre of the round part of the envelope; the basket hangs below it.
        QPointF at;
        double r;
        std::vector<QColor> colours;
    };
    // The order here is the painting order, with the three largest, and so nearest, balloons at
    // the end.
    std::vector<Balloon> balloons = {
        {{180, 180}, 36, {rgb(230, 70, 60), rgb(250, 210, 60)}},
        {{980, 120}, 26, {rgb(60, 130, 210), rgb(250, 250, 240), rgb(220, 60, 60)}},
        {{700, 330}, 20, {rgb(120, 60, 160), rgb(250, 160, 40)}},
        {{420, 470}, 14, {rgb(40, 160, 120), rgb(240, 240, 230)}},
        {{1080, 420}, 48, {rgb(250, 180, 30), rgb(240, 90, 40), rgb(40, 80, 160)}},
        {{560, 200}, 120, {rgb(220, 40, 60), rgb(250, 220, 70), rgb(40, 90, 170)}},
        {{250, 560}, 70, {rgb(50, 150, 210), rgb(60, 190, 110), rgb(250, 240, 220)}},
    };
    // Smaller means further away and so hazier: a radius of 14 is held at the limit of 0.4, 36
    // gives 0.26, and from 75 upwards there is no haze.
    for (const auto& b : balloons)
        balloon(p, b.at, b.r, b.colours, rgb(190, 205, 225), std::clamp(0.5 - b.r / 150, 0.0, 0.4));
    vignette(p, w, h, 80);
}

void nightCity(QImage& img, Rng& rng)
{
    const double w = img.width();
    const double h = img.height();
    const int waterline = 650;
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        fillGradientRect(p, QRectF(0, 0, w, waterline),
                         {{0, rgb(6, 10, 32)}, {0.5, rgb(22, 28, 70)}, {0.8, rgb(70, 48, 96)},
                          {1, rgb(170, 100, 90)}});
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 700; ++i) {
            // The power crowds the stars towards the top. Further down they are also fainter, as
            // the alpha factor falls to about 0.14 at y = 480, so they die away in the glow over
            // the city.
            const double y = std::pow(rng.unit(), 1.6) * 480;
            const bool bright = rng.chance(0.05);
            const double s = rng.range(0.4, 1.0) + (bright ? 1.0 : 0.0);
            p.setBrush(rgb(255, 250, 235, toByte(rng.range(80, 255) * (1 - y / 560))));
            p.drawEllipse(QPointF(rng.range(0, w), y), s, s);
        }
        // The Milky Way: a faint glowing band, thick with small stars, so the
        // dark sky is not the same everywhere.
        const QPointF from(-100, 420);
        const QPointF to(1200, -60);
        // The glows are scattered about a straight line from one corner region of the sky to the
        // other, with only a vertical deviation of 30. Each is faint, and the band comes from
        // their overlap.
        for (int i = 0; i < 60; ++i) {
            const double t = rng.unit();
            const QPointF at = from + (to - from) * t + QPointF(0, rng.gauss() * 30);
            const double r = rng.range(40, 110);
            glow(p, at, r, withAlpha(pick(rng, {rgb(120, 110, 170), rgb(150, 120, 160), rgb(100, 120, 170)}), 45));
        }
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 1500; ++i) {
            const double t = rng.unit();
            const QPointF at = from + (to - from) * t + QPointF(rng.gauss() * 20, rng.gauss() * 45);
            p.setBrush(rgb(240, 235, 255, rng.below(120) + 40));
            const double s = rng.range(0.3, 0.8);
            p.drawEllipse(at, s, s);
        }
        const QPointF moon(1310, 140);
        glow(p, moon, 200, rgb(200, 210, 255, 90));
        QRadialGradient mg(moon - QPointF(14, 14), 60);
        mg.setColorAt(0, rgb(255, 252, 235));
        mg.setColorAt(1, rgb(210, 205, 190));
        p.setBrush(mg);
        p.drawEllipse(moon, 44, 44);
        // Spots lie at most 32 from the centre and are at most 10 in radius, so they reach 42 and
        // stay inside the disc of 44.
        for (int i = 0; i < 9; ++i) {
            p.setBrush(rgb(170, 165, 160, 90));
            const double a = rng.range(0, 2 * pi);
            const double d = rng.range(0, 32);
            const double s = rng.range(3, 10);
            p.drawEllipse(moon + QPointF(std::cos(a) * d, std::sin(a) * d), s, s * 0.9);
        }
        for (int i = 0; i < 8; ++i) {
            const double y = rng.range(120, 380);
            const double x = rng.range(-100, w);
            QLinearGradient cg(0, y - 10, 0, y + 10);
            cg.setColorAt(0, rgb(70, 70, 110, 120));
            cg.setColorAt(1, rgb(130, 100, 130, 90));
            p.setBrush(cg);
            for (int k = 0; k < 4; ++k) {
                const QPointF at = QPointF(x + k * 70, y) + rng.pointIn(QRectF(-20, -4, 40, 8));
                const QPointF size = rng.pointIn(QRectF(60, 5, 70, 7));
                p.drawEllipse(at, size.x(), size.y());
            }
        }

        // A far skyline in the haze, then the towers in front of it.
        for (double x = -20; x < w; ) {
            const double bw = rng.range(30, 80);
            const double bh = rng.range(90, 300);
            // Ends 6 pixels below the waterline, so no sky shows at its foot; the reflection
            // overwrites that part.
            const QRectF r(x, waterline - 24 - bh, bw, bh + 30);
            p.setBrush(jitter(rng, rgb(44, 40, 78), 6));
            p.drawRect(r);
            p.setBrush(rgb(230, 200, 150, 120));
            for (double wy = r.top() + 6; wy < r.bottom() - 8; wy += 9)
                for (double wx = r.left() + 4; wx < r.right() - 4; wx += 8)
                    if (rng.chance(0.22))
                        p.drawRect(QRectF(wx, wy, 3, 4));
            x += bw * rng.range(0.7, 1.0);
        }
        const std::vector<QColor> facades = {rgb(40, 48, 66), rgb(62, 46, 56), rgb(34, 58, 70),
                                             rgb(58, 58, 80), rgb(74, 62, 52), rgb(48, 52, 50)};
        const std::vector<QColor> lights = {rgb(255, 210, 120), rgb(255, 230, 170), rgb(200, 225, 255),
                                            rgb(255, 190, 100)};
        for (double x = -30; x < w; ) {
            const double bw = rng.range(60, 150);
            // About a third of the towers are low, which lets the far skyline show above them.
            const double bh = rng.chance(0.3) ? rng.range(70, 170) : rng.range(180, 460);
            const QRectF r(x, waterline - 12 - bh, bw, bh + 14);
            const QColor facade = jitter(rng, pick(rng, facades), 8);
            QLinearGradient fg(r.topLeft(), r.bottomLeft());
            fg.setColorAt(0, scaled(facade, 1.2));
            fg.setColorAt(1, scaled(facade, 0.8));
            p.setPen(Qt::NoPen);
            p.setBrush(fg);
            p.drawRect(r);
            // The right 22 percent is painted darker as the side wall. The window loop stops short
            // of it, so windows appear on the front only.
            const double side = bw * 0.22;
            p.setBrush(scaled(facade, 0.6));
            p.drawRect(QRectF(r.right() - side, r.top(), side, r.height()));
            // Windows: whole floors lit or dark, as offices and flats are.
            const double ww = rng.range(5, 9);
            const double wh = rng.range(7, 11);
            const double gap = rng.range(4, 8);
            const QColor light = pick(rng, lights);
            for (double wy = r.top() + 10; wy < r.bottom() - 20; wy += wh + gap) {
                // Drawn once for each floor, so one floor may be mostly lit and the next mostly
                // dark, while the light colour stays the same for the whole building.
                const double floorLit = rng.range(0.15, 0.85);
                for (double wx = r.left() + 6; wx + ww < r.right() - side - 3; wx += ww + gap) {
                    p.setBrush(rng.chance(floorLit) ? jitter(rng, light, 18) : scaled(facade, 0.7));
                    p.drawRect(QRectF(wx, wy, ww, wh));
                }
            }
            // 0 is a mast with a red light, 1 a pointed roof, 2 a box with a coloured sign. For 3
            // none of the branches applies and the roof stays flat.
            const int roof = rng.below(4);
            if (roof == 0) {
                p.setPen(QPen(scaled(facade, 0.8), 2));
                const double ax = r.left() + bw * rng.range(0.3, 0.6);
                const double ah = rng.range(30, 90);
                p.drawLine(QPointF(ax, r.top()), QPointF(ax, r.top() - ah));
                p.setPen(Qt::NoPen);
                glow(p, QPointF(ax, r.top() - ah), 12, rgb(255, 60, 50, 220));
            } else if (roof == 1) {
                p.setBrush(scaled(facade, 0.9));
                p.drawPolygon(QPolygonF({QPointF(r.left(), r.top()), QPointF(r.center().x(), r.top() - bw * 0.5),
                                         QPointF(r.right(), r.top())}));
            } else if (roof == 2) {
                p.setBrush(scaled(facade, 0.85));
                p.drawRect(QRectF(r.left() + bw * 0.2, r.top() - 24, bw * 0.5, 24));
                p.setBrush(withAlpha(pick(rng, {rgb(240, 60, 160), rgb(60, 220, 240), rgb(250, 180, 40)}), 230));
                p.drawRect(QRectF(r.left() + bw * 0.25, r.top() - 18, bw * 0.4, 8));
            }
            // Four times in ten the step leaves a gap of 15 to 60 percent of the width, through
            // which the far skyline shows. Otherwise the next tower touches this one or overlaps
            // it by up to a tenth.
            x += bw * (rng.chance(0.4) ? rng.range(1.15, 1.6) : rng.range(0.9, 1.0));
        }

        // The bridge on the left, with its lamps.
        const double deck = 592;
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(22, 20, 34));
        p.drawRect(QRectF(-5, deck, 720, 16));
        // Four spans of 180 pixels. Each shape runs along the deck, down the right pier, back
        // under the curve and down the left pier, so the opening stays unpainted and the city
        // shows through. The control point is not on the curve: the opening peaks at y = 617, just
        // below the deck.
        for (double x = 0; x < 720; x += 180) {
            QPainterPath arch;
            arch.moveTo(x, deck + 10);
            arch.lineTo(x + 180, deck + 10);
            arch.lineTo(x + 180, waterline + 2);
            arch.lineTo(x + 164, waterline + 2);
            arch.quadTo(x + 90, deck - 10, x + 16, waterline + 2);
            arch.lineTo(x, waterline + 2);
            arch.closeSubpath();
            p.drawPath(arch);
        }
        for (double x = 10; x < 720; x += 45) {
            glow(p, QPointF(x, deck - 14), 16, rgb(255, 200, 110, 220));
            p.setBrush(rgb(255, 240, 200));
            p.drawEllipse(QPointF(x, deck - 14), 2.5, 2.5);
            p.setPen(QPen(rgb(22, 20, 34), 1.5));
            p.drawLine(QPointF(x, deck - 12), QPointF(x, deck));
            p.setPen(Qt::NoPen);
        }
        // The embankment road, car lights blurred into streaks.
        p.setBrush(rgb(30, 26, 36));
        p.drawRect(QRectF(720, waterline - 14, w - 720, 16));
        // Red streaks lie 9 pixels above the waterline and white ones 6, which gives the two
        // directions a lane each.
        for (int i = 0; i < 30; ++i) {
            const double x = rng.range(720, w);
            const bool tail = rng.chance(0.5);
            QPen streak(tail ? rgb(255, 60, 50, 200) : rgb(255, 245, 220, 220), 2);
            streak.setCapStyle(Qt::RoundCap);
            p.setPen(streak);
            p.drawLine(QPointF(x, waterline - (tail ? 9 : 6)), QPointF(x + rng.range(20, 70), waterline - (tail ? 9 : 6)));
        }
        p.setPen(Qt::NoPen);
        for (double x = 740; x < w; x += 70) {
            glow(p, QPointF(x, waterline - 34), 22, rgb(255, 220, 150, 200));
            p.setBrush(rgb(255, 245, 220));
            p.drawEllipse(QPointF(x, waterline - 34), 2.5, 2.5);
        }
    }

    reflect(img, waterline, static_cast<int>(h), rng, 3.0);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradientRect(p, QRectF(0, waterline, w, h - waterline),
                     {{0, rgb(10, 14, 40, 110)}, {1, rgb(4, 6, 20, 180)}});
    // Every bright light on the bank glints again on the ripples below it.
    for (int i = 0; i < 1600; ++i) {
        const double x = rng.range(0, w);
        const double t = std::pow(rng.unit(), 1.2);
        const double y = waterline + 2 + t * (h - waterline);
        // Takes the colour of the bank at half the distance: a stroke 100 pixels below the
        // waterline looks at the row 52 above it. That row is always on the bank, so the strokes
        // drawn here do not feed later ones.
        const QRgb under = img.pixel(std::clamp(static_cast<int>(x), 0, img.width() - 1),
                                     std::max(0, waterline - 2 - static_cast<int>((y - waterline) * 0.5)));
        // Only light colours glint; everything darker leaves the water as it is, so many of the
        // 1600 tries draw nothing.
        if (qGray(under) < 120)
            continue;
        QPen pen(QColor(qRed(under), qGreen(under), qBlue(under), rng.below(80) + 60), 1.2 + t * 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const double len = 4 + 20 * t;
        p.drawLine(QPointF(x - len / 2, y), QPointF(x + len / 2, y));
    }
    ripples(p, rng, QRectF(0, waterline + 2, w, h - waterline), 600, rgb(150, 140, 200), rgb(0, 0, 10));
    vignette(p, w, h, 110);
}

void autumnForest(QImage& img, Rng& rng)
{
    const double w = img.width();
    const double h = img.height();
    const double ground = 690;
    const QPointF sunAt(900, 330);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The light spreads from the sun's place in the picture, and the colour of the last stop
    // continues beyond the radius of 1100.
    QRadialGradient bg(sunAt, 1100);
    bg.setColorAt(0, rgb(255, 244, 205));
    bg.setColorAt(0.3, rgb(240, 200, 130));
    bg.setColorAt(0.7, rgb(190, 130, 80));
    bg.setColorAt(1, rgb(120, 80, 55));
    p.fillRect(QRectF(0, 0, w, h), bg);

    const std::vector<QColor> leaves = {rgb(230, 120, 30), rgb(210, 60, 30), rgb(245, 190, 50),
                                        rgb(190, 90, 40), rgb(160, 40, 30), rgb(150, 150, 50),
                                        rgb(240, 160, 40)};
    const QColor mist = rgb(245, 225, 185);

    // Draws one tree from its base upwards: a trunk that tapers from 1.4 to 0.6 times the given
    // width, then branches, then the crown over them. Base, height and trunk are in pixels, and
    // the haze amount mixes bark and leaves alike with the mist, so it sets how far away the tree
    // looks.
    const auto tree = [&](double x, double base, double height, double trunk, double hazeAmount, int leafCount,
                          double leafSize) {
        QLinearGradient tg(x - trunk / 2, 0, x + trunk / 2, 0);
        const QColor bark = mix(rgb(90, 70, 55), mist, hazeAmount);
        tg.setColorAt(0, scaled(bark, 1.2));
        tg.setColorAt(1, scaled(bark, 0.6));
        p.setPen(Qt::NoPen);
        p.setBrush(tg);
        QPainterPath stem;
        stem.moveTo(x - trunk * 0.7, base);
        stem.lineTo(x - trunk * 0.3, base - height);
        stem.lineTo(x + trunk * 0.3, base - height);
        stem.lineTo(x + trunk * 0.7, base);
        stem.closeSubpath();
        p.drawPath(stem);
        p.setPen(QPen(withAlpha(mix(bark, rgb(255, 255, 255), 0.25), 160), std::max(1.0, trunk * 0.15)));
        const double branchTop = base - height * 0.95;
        for (int b = 0; b < 5; ++b) {
            const double by = base - height * rng.range(0.45, 0.85);
            const double side = rng.chance(0.5) ? -1 : 1;
            // A branch reaches 0.1 to 0.22 of the height sideways and 0.1 to 0.2 upwards, so
            // branches grow with the tree.
            const QPointF reach = rng.pointIn(QRectF(0.1, 0.1, 0.12, 0.1)) * height;
            p.drawLine(QPointF(x, by), QPointF(x + side * reach.x(), by - reach.y()));
        }
        // The crown is made of six overlapping clumps in the upper half. They share the leaves by
        // whole-number division: 700 leaves become 116 for each clump, 696 in all.
        for (int k = 0; k < 6; ++k) {
            const QPointF at = QPointF(x, branchTop) + rng.pointIn(QRectF(-0.25, 0, 0.5, 0.45)) * height;
            const QPointF crown = rng.pointIn(QRectF(0.12, 0.1, 0.1, 0.06)) * height;
            foliage(p, rng, at, crown.x(), crown.y(), leaves, leafCount / 6, leafSize, mist, hazeAmount);
        }
    };

    // The background trees come first, in strong haze and with small leaves. The translucent light
    // laid over the whole picture next pushes them back further, before any nearer tree is drawn.
    for (int i = 0; i < 34; ++i) {
        const QPointF base = rng.pointIn(QRectF(-40, ground, w + 80, 20));
        const double height = rng.range(320, 520);
        tree(base.x(), base.y(), height, rng.range(5, 11), 0.62, 700, 4);
    }
    fillGradientRect(p, QRectF(0, 0, w, h), {{0, rgb(255, 240, 210, 40)}, {0.6, rgb(255, 235, 200, 90)}, {1, rgb(255, 235, 200, 0)}});

    // The forest floor and the path that winds into the light.
    fillGradientRect(p, QRectF(0, ground - 40, w, h - ground + 40),
                     {{0, rgb(225, 175, 115, 0)}, {0.1, rgb(215, 160, 100)}, {0.45, rgb(165, 95, 48)}, {1, rgb(100, 55, 30)}});
    QPainterPath path;
    // The two long sides run from a 30 pixel gap in the distance to 640 pixels at the lower edge.
    // The outline is kept for later, when the leaf litter asks whether a point lies on it.
    path.moveTo(860, ground);
    path.cubicTo(880, ground + 120, 700, ground + 200, 640, h - 150);
    path.cubicTo(600, h - 80, 520, h - 20, 420, h + 5);
    path.lineTo(1060, h + 5);
    path.cubicTo(980, h - 60, 900, h - 120, 880, h - 170);
    path.cubicTo(860, ground + 200, 920, ground + 100, 890, ground);
    path.closeSubpath();
    QLinearGradient pg(0, ground, 0, h);
    pg.setColorAt(0, rgb(245, 215, 160));
    pg.setColorAt(1, rgb(170, 130, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(pg);
    p.drawPath(path);

    for (int i = 0; i < 12; ++i) {
        const double x = rng.range(-40, w + 40);
        // Leaves out trees between 680 and 920, so that the sun and the path below it stay in
        // view.
        if (std::abs(x - 800) < 120)
            continue;
        const double base = ground + rng.range(40, 100);
        const double height = rng.range(560, 720);
        tree(x, base, height, rng.range(16, 30), 0.3, 1100, 7);
    }

    // Leaf litter, larger towards the viewer and thinner on the trodden path.
    for (int i = 0; i < 14000; ++i) {
        const double t = std::pow(rng.unit(), 0.8);
        const double y = ground + t * (h - ground);
        const double x = rng.range(-10, w + 10);
        const bool onPath = path.contains(QPointF(x, y));
        // Four out of five leaves that would fall on the path are dropped. The second test, and
        // its draw, happens only for points on the path.
        if (onPath && rng.chance(0.8))
            continue;
        const double s = (1.2 + 9 * t * t) * rng.range(0.6, 1.4);
        QColor c = jitter(rng, pick(rng, leaves), 12);
        c = mix(c, rgb(110, 60, 30), rng.range(0, 0.5));
        c = mix(c, mist, (1 - t) * 0.4);
        // Each leaf is drawn at the origin of a shifted and turned system, which is how a flat
        // ellipse gets its own angle. Without the restore the turns would pile up from leaf to
        // leaf.
        p.save();
        p.translate(x, y);
        p.rotate(rng.range(0, 180));
        p.setBrush(c);
        p.drawEllipse(QPointF(0, 0), s, s * 0.5);
        p.restore();
    }

    // Shafts of sunlight through the canopy.
    for (int i = 0; i < 7; ++i) {
        // The direction of the shaft, measured from straight down and up to half a radian, about
        // 29 degrees, to either side. A length of 1400 takes even the most slanted shaft past the
        // lower edge, and the gradient fades it out on the way.
        const double a = rng.range(-0.5, 0.5);
        const double spread = rng.range(0.02, 0.06);
        const QPointF far(sunAt.x() + std::sin(a) * 1400, sunAt.y() + std::cos(a) * 1400);
        const QPointF farB(sunAt.x() + std::sin(a + spread) * 1400, sunAt.y() + std::cos(a + spread) * 1400);
        QLinearGradient rg(sunAt, far);
        rg.setColorAt(0, rgb(255, 245, 210, 70));
        rg.setColorAt(1, rgb(255, 245, 210, 0));
        p.setBrush(rg);
        p.drawPolygon(QPolygonF({sunAt, far, farB}));
    }

    // Two old trunks close to the viewer frame the scene.
    for (const double x : {110.0, 1480.0}) {
        const double trunk = x < 800 ? 120 : 95;
        QLinearGradient tg(x - trunk / 2, 0, x + trunk / 2, 0);
        tg.setColorAt(0, rgb(90, 66, 48));
        tg.setColorAt(0.35, rgb(70, 52, 40));
        tg.setColorAt(1, rgb(30, 22, 18));
        p.setBrush(tg);
        p.drawRect(QRectF(x - trunk / 2, -10, trunk, h + 20));
        for (int k = 0; k < 70; ++k) {
            const double bx = x + rng.range(-0.48, 0.48) * trunk;
            const double by = rng.range(0, h);
            const int alpha = rng.below(100) + 80;
            QPen bark(rgb(20, 14, 10, alpha), rng.range(1.5, 4));
            bark.setCapStyle(Qt::RoundCap);
            p.setPen(bark);
            p.drawLine(QPointF(bx, by), QPointF(bx, by) + rng.pointIn(QRectF(-4, 20, 8, 70)));
        }
        // The bark strokes left a pen behind. Without this the green patches and the next trunk
        // would be drawn with an outline.
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 40; ++k) {
            p.setBrush(rgb(110, 130, 60, rng.below(50) + 30));
            // The patches are centred in the left half of the trunk only, where its gradient is
            // lighter.
            const QPointF at = rng.pointIn(QRectF(x - 0.5 * trunk, 0, 0.5 * trunk, h));
            const QPointF size = rng.pointIn(QRectF(3, 6, 7, 14));
            p.drawEllipse(at, size.x(), size.y());
        }
    }
    // Two dense crowns without haze hang into the upper corners and hide the places where the
    // trunks leave the picture.
    foliage(p, rng, QPointF(120, 40), 420, 160, leaves, 4500, 10, mist, 0);
    foliage(p, rng, QPointF(1500, 60), 380, 170, leaves, 4000, 10, mist, 0);

    // Leaves still falling.
    for (int i = 0; i < 60; ++i) {
        p.save();
        p.translate(rng.pointIn(QRectF(0, 150, w, 750)));
        p.rotate(rng.range(0, 180));
        p.setBrush(jitter(rng, pick(rng, leaves), 10));
        const double s = rng.range(4, 9);
        p.drawEllipse(QPointF(0, 0), s, s * 0.45);
        p.restore();
    }

    // A ring of toadstools by the path.
    for (int i = 0; i < 5; ++i) {
        const double x = 1120 + i * 34 + rng.range(-8, 8);
        const double y = 960 + rng.range(-12, 12);
        const double s = rng.range(18, 30);
        p.setBrush(rgb(240, 230, 210));
        p.drawRect(QRectF(x - s * 0.15, y - s, s * 0.3, s));
        QRadialGradient cap(QPointF(x - s * 0.3, y - s * 1.2), s * 1.2);
        cap.setColorAt(0, rgb(240, 80, 50));
        cap.setColorAt(1, rgb(150, 20, 20));
        p.setBrush(cap);
        // Qt measures these angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse, closed by a straight line below. That line lies 0.95 sizes above the ground and
        // the stem is 1 tall, so the cap covers its end.
        p.drawChord(QRectF(x - s * 0.7, y - s * 1.5, s * 1.4, s * 1.1), 0, 180 * 16);
        p.setBrush(rgb(255, 250, 240));
        for (int d = 0; d < 4; ++d) {
            // The rectangle is in units of the cap's size and is chosen so that the centres of the
            // spots stay within the dome, which reaches from 0.95 to 1.5 above the ground.
            const QPointF dot = rng.pointIn(QRectF(-0.4, -1.35, 0.8, 0.3)) * s;
            p.drawEllipse(QPointF(x, y) + dot, s * 0.08, s * 0.06);
        }
    }
    vignette(p, w, h, 120);
}

// ---------------------------------------------------------------- output

struct Sample {
    // File name within the output folder. It is read as Latin-1, so it should keep to that
    // character set.
    const char* file;
    int width;
    int height;
    // Starts the picture's own generator. Another value gives a different picture of the same
    // scene.
    std::uint64_t seed;
    // Paints the whole scene into the image it is given and has to be done with its painters when
    // it returns, as the grain is then written straight into the rows.
    void (*paint)(QImage&, Rng&);
};

// The largest size we let a sample grow to; the repository and the game's
// folder should stay light.
constexpr qsizetype maxBytes = 300 * 1000;

struct Encoded {
    // The finished JPEG, or empty when encoding failed; main tells failure by this alone.
    QByteArray data;
    int quality = 0;
};

// Encodes at the best quality that stays within the size limit; an empty
// result means Qt could not write JPEG at all.
Encoded encodeJpeg(const QImage& img)
{
    Encoded out;
    // Tries up to 22 qualities, from 92 down to 50 in steps of 2, and stops at the first result
    // that fits. When even 50 is above the limit, the loop simply ends and the result for 50 is
    // returned.
    for (int quality = 92; quality >= 50; quality -= 2) {
        // Every attempt starts from an empty array, so the size checked below counts the bytes of
        // this attempt only.
        out.data.clear();
        out.quality = quality;
        QBuffer buffer(&out.data);
        buffer.open(QIODevice::WriteOnly);
        // Returns a fresh, empty result rather than whatever part of the file had been written by
        // then.
        if (!img.save(&buffer, "JPG", quality))
            return {};
        if (out.data.size() <= maxBytes)
            break;
    }
    return out;
}

} // namespace

// Returns 2 for a wrong call and 1 when something fails. The first failure ends the run, and the
// pictures finished before it stay in the folder.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTDIR\n");
        return 2;
    }
    // Qt loads its JPEG support as a plugin, which may be absent at run time although the program
    // was built without trouble. Asking first gives a clear message before any folder or file is
    // created.
    if (!QImageWriter::supportedImageFormats().contains("jpeg")) {
        std::fprintf(stderr, "make_samples: Qt has no JPEG writer here (is the qjpeg image plugin installed?)\n");
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders as well and also succeeds when the folder is already there,
    // so the program can be run repeatedly.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "make_samples: cannot create the folder %s\n", argv[1]);
        return 1;
    }

    // Each entry starts its own generator, so entries can be added, removed or moved without
    // changing the other pictures.
    const std::vector<Sample> samples = {
        {"Alpine Lake.jpg", 1600, 1067, 0x41504c, alpineLake},
        {"Harbour at Dusk.jpg", 1600, 900, 0x484442, harbourAtDusk},
        {"Poppy Field.jpg", 1000, 1400, 0x504f50, poppyField},
        {"Hot-Air Balloons.jpg", 1200, 900, 0x42414c, hotAirBalloons},
        {"Night City.JPG", 1600, 900, 0x4e4954, nightCity},
        {"Autumn Forest.jpg", 1600, 1067, 0x415554, autumnForest},
    };
    for (const auto& sample : samples) {
        // This format keeps every pixel in 32 bits, which reflect and addGrain rely on when they
        // read the rows as QRgb.
        QImage img(sample.width, sample.height, QImage::Format_RGB32);
        // The memory of a new QImage is not set to anything. Filling it makes sure that no pixel
        // depends on what was there before, even where a scene leaves a spot unpainted.
        img.fill(Qt::black);
        Rng rng(sample.seed);
        sample.paint(img, rng);
        // Runs on with the generator the scene has used, so the grain depends on it too. It comes
        // after all painting, as translucent paint on top would soften it.
        addGrain(img, rng, 4.0);

        const Encoded jpeg = encodeJpeg(img);
        const QString path = QDir(outDir).filePath(QString::fromLatin1(sample.file));
        if (jpeg.data.isEmpty()) {
            std::fprintf(stderr, "make_samples: cannot encode %s as JPEG\n", sample.file);
            return 1;
        }
        // Write beside and rename, so a broken run never leaves half a photo.
        QSaveFile out(path);
        // Each step runs only if the one before it succeeded. The file appears under its real name
        // only with commit; when that is not reached, QSaveFile throws its temporary file away and
        // a photo from an earlier run stays untouched.
        if (!out.open(QIODevice::WriteOnly) || out.write(jpeg.data) != jpeg.data.size() || !out.commit()) {
            std::fprintf(stderr, "make_samples: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(out.errorString()));
            return 1;
        }
        std::printf("%s: %d x %d, quality %d, %lld bytes\n", sample.file, sample.width, sample.height,
                    jpeg.quality, static_cast<long long>(jpeg.data.size()));
    }
    return 0;
}
