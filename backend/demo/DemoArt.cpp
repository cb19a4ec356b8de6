/*
 * Paints the demo pictures with QPainter: moving scenes, faces, banners with a caption, and gift
 * figures as icons or animation frames. paintScene draws on the caller's painter, and the other
 * public functions return a QImage of their own. A phase, or `t` for gifts, moves everything, with
 * 0 to 1 as one run. Random positions come from generators with fixed seeds that are made anew in
 * each call, so the same arguments place everything alike. Shapes are laid from back to front, so
 * the order of the drawing calls is part of the picture.
 */
#include "backend/demo/DemoArt.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace backend::demo {

namespace {

// One full turn in radians: sin(kTau * t) goes through exactly one cycle while t runs from 0 to 1.
constexpr double kTau = 2 * std::numbers::pi;

// The palette everything is drawn from.
const QColor kDeepSea(0x1d, 0x3b, 0x53);
const QColor kTeal(0x2a, 0x9d, 0x8f);
const QColor kSand(0xe9, 0xc4, 0x6a);
const QColor kCoral(0xf4, 0xa2, 0x61);
const QColor kRed(0xe7, 0x6f, 0x51);
const QColor kNight(0x14, 0x21, 0x3d);
const QColor kMist(0xed, 0xf2, 0xf4);
const QColor kLilac(0x9d, 0x8d, 0xf1);

// Drawing text needs the fonts that come with a QGuiApplication. The cast gives null for a plain
// QCoreApplication and also when there is no application at all, so both answer false.
bool canDrawText() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Covers the whole area with opaque colour, so each scene calls it first and anything drawn
// earlier would be lost.
void sky(QPainter& p, QSize size, QColor top, QColor bottom) {
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(QRect(QPoint(), size), gradient);
}

/// Rolling water from the given height down, its crests moving with the phase.
void waves(QPainter& p, QSize size, double top, QColor colour, double phase, int rows = 4) {
    // Kept as double, so that x / w below is a fraction and not an integer division that would
    // give 0.
    const double w = size.width(), h = size.height();
    for (int row = 0; row < rows; ++row) {
        // Spreads the rows evenly from top to the bottom edge: with h = 400, top = 200 and 4 rows
        // they start at 200, 250, 300 and 350. Later rows lie lower and cover the earlier ones.
        const double y0 = top + row * (h - top) / rows;
        QPainterPath path(QPointF(0, h));
        for (int x = 0; x <= size.width(); x += 4) {
            // Row 0 has 2 crests across the width, row 1 has 3, and so on. Odd rows run the other
            // way. The phase shifts each row by one whole wave, so phase 1 looks like phase 0.
            const double y = y0 + 6 * std::sin(kTau * (x / w * (2 + row) + phase * (row % 2 ? -1 : 1)));
            path.lineTo(x, y);
        }
        path.lineTo(w, h);
        // A factor of 100 leaves the colour as it is, and each row after the first is 18 points
        // darker: 118, 136, 154.
        QColor shade = colour.darker(100 + row * 18);
        shade.setAlphaF(0.85);
        p.fillPath(path, shade);
    }
}

void stars(QPainter& p, QSize size, double phase, int count, double bottom) {
    // The fixed seed puts the stars at the same places in every frame. With a changing seed they
    // would jump about.
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        const QPointF at(random.bounded(size.width()), random.bounded(static_cast<int>(bottom)));
        // Runs from 0 to 1. The factor 1 + i % 3 is a whole number, so each star is back at its
        // first brightness at phase 1, and i * 0.37 keeps neighbours out of step. The radius
        // follows it from 1.2 to 2.2.
        const double twinkle = 0.5 + 0.5 * std::sin(kTau * (phase * (1 + i % 3) + i * 0.37));
        QColor colour = kMist;
        colour.setAlphaF(0.3 + 0.7 * twinkle);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(at, 1.2 + twinkle, 1.2 + twinkle);
    }
}

// A soft round light. It leaves its gradient as the painter's brush, so a caller has to set a
// brush of its own before the next shape.
void glow(QPainter& p, QPointF centre, double radius, QColor colour) {
    QRadialGradient gradient(centre, radius);
    QColor edge = colour;
    // The rim is the same colour at zero opacity, so just the strength fades and the hue stays.
    edge.setAlpha(0);
    gradient.setColorAt(0, colour);
    // The inner 35 percent of the radius stays at full strength before the fade begins.
    gradient.setColorAt(0.35, colour);
    gradient.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, radius, radius);
}

void sunset(QPainter& p, QSize size, double phase) {
    const double w = size.width(), h = size.height();
    sky(p, size, kLilac.darker(120), kCoral);
    // The sun rises and sinks between 0.37 and 0.47 of the height.
    const double sunY = h * (0.42 + 0.05 * std::sin(kTau * phase));
    glow(p, {w * 0.5, sunY}, w * 0.45, QColor(255, 214, 150, 200));
    p.setBrush(kSand.lighter(115));
    p.drawEllipse(QPointF(w * 0.5, sunY), w * 0.13, w * 0.13);
    // Drawn after the sun, so that the water covers whatever of it and its glow lies below 0.55 of
    // the height.
    waves(p, size, h * 0.55, kTeal, phase);
    // The sun's path on the water.
    for (int i = 0; i < 8; ++i) {
        const double y = h * 0.58 + i * h * 0.05;
        // The strips get narrower and fainter downwards: the half width goes from 0.12 w for i = 0
        // to 0.05 w for i = 7, and the alpha from 140 to 42. The sine shortens each to between 60
        // and 100 percent of that.
        const double half = w * (0.12 - i * 0.01) * (0.8 + 0.2 * std::sin(kTau * (phase * 2 + i * 0.2)));
        p.setBrush(QColor(255, 230, 170, 140 - i * 14));
        p.drawRoundedRect(QRectF(w * 0.5 - half, y, 2 * half, 4), 2, 2);
    }
}

void lighthouse(QPainter& p, QSize size, double phase) {
    const double w = size.width(), h = size.height();
    sky(p, size, kNight, kDeepSea);
    stars(p, size, phase, 60, h * 0.6);
    // The beam turns once a period.
    const QPointF lamp(w * 0.68, h * 0.46);
    const double angle = 360 * phase;
    // The turned coordinates are for the beam alone. Without the restore below, the tower and the
    // sea would turn with it.
    p.save();
    p.translate(lamp);
    p.rotate(angle);
    // The gradient lies along the turned x axis, so it follows the beam. It is fully transparent
    // at w, before the polygon ends at 1.2 w, so the far edge does not show.
    QLinearGradient beam(0, 0, w, 0);
    beam.setColorAt(0, QColor(255, 240, 190, 170));
    beam.setColorAt(1, QColor(255, 240, 190, 0));
    p.setBrush(beam);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w * 1.2, -w * 0.16), QPointF(w * 1.2, w * 0.16)}));
    p.restore();
    // Tower on its rock.
    p.setBrush(kDeepSea.darker(160));
    p.drawEllipse(QPointF(w * 0.68, h * 0.66), w * 0.3, h * 0.06);
    // A trapezium, 0.10 w wide at the foot and 0.06 w at the top, just under the lamp.
    QPolygonF tower({QPointF(w * 0.63, h * 0.65), QPointF(w * 0.65, h * 0.47), QPointF(w * 0.71, h * 0.47),
                     QPointF(w * 0.73, h * 0.65)});
    p.setBrush(kMist);
    p.drawPolygon(tower);
    p.setBrush(kRed);
    p.drawRect(QRectF(w * 0.64, h * 0.53, w * 0.08, h * 0.03));
    // After the tower, so that the light lies over its top.
    glow(p, lamp, w * 0.07, QColor(255, 236, 170));
    // The sea begins at 0.67 of the height and hides the lower part of the rock, which reaches
    // down to 0.72.
    waves(p, size, h * 0.67, kDeepSea.lighter(130), phase, 3);
}

void rain(QPainter& p, QSize size, double phase) {
    const double w = size.width(), h = size.height();
    sky(p, size, kDeepSea.darker(130), kTeal.darker(200));
    // Warm window light behind the rain.
    glow(p, {w * 0.5, h * 0.62}, w * 0.5, QColor(244, 162, 97, 120));
    p.setBrush(QColor(30, 40, 60));
    p.drawRect(QRectF(0, h * 0.8, w, h * 0.2));
    p.setBrush(kCoral);
    p.drawRoundedRect(QRectF(w * 0.36, h * 0.74, w * 0.28, h * 0.07), 8, 8); // a cup
    QRandomGenerator random(11);
    QPen pen(QColor(200, 225, 240, 150), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    for (int i = 0; i < 90; ++i) {
        const double x = random.bounded(size.width());
        // One of 1, 2 or 3. It must be a whole number, so that a drop falls whole screen heights
        // in a period and ends where it began.
        const double speed = 1 + random.bounded(3);
        // The remainder brings a drop that leaves at the bottom back in at the top.
        const double y = std::fmod(random.bounded(size.height()) + phase * speed * h, h);
        // Faster drops leave longer streaks: 16, 20 or 24 pixels down, leaning 2 to the left.
        p.drawLine(QPointF(x, y), QPointF(x - 2, y + 12 + 4 * speed));
    }
    // The drops are the one part of the scene drawn with a pen, and the other shapes rely on
    // having no outline.
    p.setPen(Qt::NoPen);
}

void cloudSea(QPainter& p, QSize size, double phase) {
    const double w = size.width(), h = size.height();
    sky(p, size, QColor(0x8e, 0xca, 0xe6), kMist);
    glow(p, {w * 0.2, h * 0.16}, w * 0.35, QColor(255, 240, 200, 220));
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath mountains(QPointF(0, h));
        for (int x = 0; x <= size.width(); x += 8) {
            // The three ranges stand at 0.42, 0.52 and 0.62 of the height, with peaks up to 40, 60
            // and 80 pixels above that. The absolute value turns each dip of the sine into another
            // peak.
            const double y = h * (0.42 + 0.1 * layer) - (40 + 20 * layer) * std::abs(std::sin(x / w * (3 + layer)));
            mountains.lineTo(x, y);
        }
        mountains.lineTo(w, h);
        // The farthest range is the palest: the factors are 180, 140 and 100, and 100 is the plain
        // colour.
        p.fillPath(mountains, kDeepSea.lighter(180 - layer * 40));
        // Clouds drift one width per period.
        for (int c = 0; c < 4; ++c) {
            // The nearest layer goes three times as far as the farthest. Positions wrap at 1.5 w
            // and are moved left by a quarter, so x runs from -0.25 w to 1.25 w. At both ends the
            // cloud is wholly outside the picture, and its jump back is not seen.
            const double x = std::fmod(c * w / 3 + phase * w * (layer + 1), w + w / 2) - w / 4;
            const double y = h * (0.5 + 0.1 * layer) + 10 * c;
            p.setBrush(QColor(255, 255, 255, 150 + 30 * layer));
            p.drawEllipse(QPointF(x, y), w * 0.22, h * 0.03);
            p.drawEllipse(QPointF(x + w * 0.1, y - 10), w * 0.14, h * 0.03);
        }
    }
}

void lanterns(QPainter& p, QSize size, double phase) {
    const double h = size.height();
    sky(p, size, kNight, kLilac.darker(220));
    stars(p, size, phase, 40, h * 0.5);
    // Each lantern takes three numbers from this one sequence. One more call inside the loop would
    // move and resize all the lanterns after it.
    QRandomGenerator random(5);
    for (int i = 0; i < 16; ++i) {
        const double x = random.bounded(size.width()) + 10 * std::sin(kTau * (phase + i * 0.1));
        // Subtracted from h, so the lanterns rise: one screen height per period, coming in again
        // at the bottom.
        const double y = h - std::fmod(random.bounded(size.height()) + phase * h, h);
        const double s = 10 + random.bounded(14);
        // The glow goes first, so that the body lies on top of its own light.
        glow(p, {x, y}, s * 2.4, QColor(244, 162, 97, 90));
        p.setBrush(kCoral.lighter(110));
        p.drawRoundedRect(QRectF(x - s / 2, y - s * 0.7, s, s * 1.4), s * 0.3, s * 0.3);
    }
    waves(p, size, h * 0.82, kNight.lighter(150), phase, 2);
}

void skyline(QPainter& p, QSize size, double phase) {
    const double w = size.width(), h = size.height();
    sky(p, size, kNight, kLilac.darker(160));
    stars(p, size, phase, 30, h * 0.4);
    QRandomGenerator random(3);
    double x = 0;
    // A house is at least 24 wide, so x always grows and the loop ends. The last house may run
    // past the right edge.
    while (x < w) {
        const double bw = 24 + random.bounded(40);
        // Between 0.25 and 0.69 of the picture's height, since bounded(45) gives 0 to 44.
        const double bh = h * (0.25 + random.bounded(45) / 100.0);
        p.setBrush(kDeepSea.darker(140 + random.bounded(40)));
        p.drawRect(QRectF(x, h * 0.82 - bh, bw - 3, bh));
        for (double wy = h * 0.82 - bh + 8; wy < h * 0.8; wy += 12)
            for (double wx = x + 4; wx < x + bw - 8; wx += 9) {
                // Taken from the window's place and not from the generator, so the number of
                // windows does not affect the houses that follow.
                const int seed = static_cast<int>(wx * 7 + wy * 13);
                // Each window has its own start in the cycle and is lit for about 44 percent of
                // it. At wx = 4 and wy = 10 the seed is 158, and 158 % 97 = 61 gives 61 / 97 =
                // 0.63. At phase 0 the sine there is about -0.72, so that window is dark.
                const bool lit = std::sin(kTau * (phase + seed % 97 / 97.0)) > 0.2;
                if (lit)
                    p.fillRect(QRectF(wx, wy, 4, 5), kSand);
            }
        x += bw;
    }
    p.fillRect(QRectF(0, h * 0.82, w, h * 0.18), kNight.darker(130));
    // Cars' lights cross once a period.
    for (int i = 0; i < 6; ++i) {
        // std::fmod keeps the sign of its first argument, so 2 * w is added to keep the cars that
        // drive left on the picture. For i = 1 at phase 1: w/6 - w + 2w = 7w/6, which wraps to
        // w/6, the place it started from.
        const double cx = std::fmod(i * w / 6 + phase * w * (i % 2 ? -1 : 1) + 2 * w, w);
        p.setBrush(i % 2 ? kRed : kMist);
        p.drawEllipse(QPointF(cx, h * (0.88 + 0.04 * (i % 2))), 5, 2.5);
    }
}

// One colour per gift, used both for its figure and for the round ground of its icon. The return
// after the switch answers for a value that matches no case.
QColor giftColour(GiftLook look) {
    switch (look) {
    case GiftLook::Rose:
        return kRed;
    case GiftLook::Clap:
        return kSand;
    case GiftLook::Fireworks:
        return kLilac;
    case GiftLook::Yacht:
        return kTeal;
    case GiftLook::Castle:
        return kDeepSea.lighter(150);
    case GiftLook::Petals:
        return QColor(0xf7, 0xb2, 0xbd);
    case GiftLook::Heart:
        return kRed.lighter(120);
    case GiftLook::Envelope:
        return QColor(0xd6, 0x28, 0x28);
    case GiftLook::Bullet:
        return kTeal.lighter(130);
    }
    return kTeal;
}

// Adds the outline to the given path: from the lower tip at 0.9 r below the centre, up the left
// side to the notch 0.4 r above it, and down the right side to the tip again.
void heartPath(QPainterPath& path, QPointF c, double r) {
    path.moveTo(c.x(), c.y() + r * 0.9);
    path.cubicTo(c.x() - r * 1.4, c.y() - r * 0.1, c.x() - r * 0.6, c.y() - r * 1.2, c.x(), c.y() - r * 0.4);
    path.cubicTo(c.x() + r * 0.6, c.y() - r * 1.2, c.x() + r * 1.4, c.y() - r * 0.1, c.x(), c.y() + r * 0.9);
}

/// The gift's figure, centred in a square of the given size; `t` from 0 to 1 moves what moves.
void giftFigure(QPainter& p, GiftLook look, double size, double t) {
    const QColor colour = giftColour(look);
    const QPointF c(size / 2, size / 2);
    // Leaves a margin round the figure: the castle's roofs reach 1.2 r, about 0.38 of the size,
    // above the centre, and the edge is at 0.5.
    const double r = size * 0.32;
    p.setPen(Qt::NoPen);
    switch (look) {
    case GiftLook::Rose:
        p.setBrush(kTeal.darker(130));
        p.drawRoundedRect(QRectF(c.x() - r * 0.08, c.y(), r * 0.16, r * 1.3), 3, 3);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(colour.lighter(100 + i * 12));
            // Five petals a fifth of a turn apart. The ring makes one whole turn as t goes from 0
            // to 1, so the end meets the start.
            const double a = kTau * (i / 5.0 + t);
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.25 - QPointF(0, r * 0.3), r * 0.45, r * 0.4);
        }
        break;
    case GiftLook::Clap:
        p.setBrush(colour);
        p.drawEllipse(c + QPointF(-r * 0.3, 0), r * 0.5, r * 0.7);
        p.setBrush(colour.darker(115));
        p.drawEllipse(c + QPointF(r * 0.3, 0), r * 0.5, r * 0.7);
        break;
    case GiftLook::Fireworks:
        for (int burst = 0; burst < 3; ++burst) {
            // The three bursts are a third of the cycle apart: at t = 0.5 they stand at 0.5, 0.83
            // and 0.17 of their spread.
            const double local = std::fmod(t + burst / 3.0, 1.0);
            const QPointF centre(size * (0.3 + 0.2 * burst), size * (0.35 + 0.12 * (burst % 2)));
            for (int ray = 0; ray < 12; ++ray) {
                const double a = kTau * ray / 12;
                QColor spark = burst == 1 ? kSand : burst == 2 ? kCoral : colour;
                // A spark keeps some light to the end, so that the still picture reads at an icon's size.
                spark.setAlphaF(1 - 0.7 * local);
                p.setBrush(spark);
                p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * r * local, size * 0.032, size * 0.032);
            }
        }
        break;
    case GiftLook::Yacht: {
        // A white motor yacht with a teal stripe and two decks of dark windows, riding a swell and leaving a wake.
        const double bob = std::sin(kTau * t) * size * 0.012;
        // The boat drifts from 0.08 of the size left of the middle to 0.08 right of it.
        const double x = c.x() + (t - 0.5) * size * 0.16;
        const double y = c.y() + bob;
        const double len = size * 0.66;
        const double bow = x + len * 0.5;
        const double stern = x - len * 0.5;
        // Drawn smaller about its waterline, so that it stays whole where a tall screen cuts the frame's sides.
        p.save();
        // Moving to the point, scaling and moving back keeps that point in place while everything
        // round it shrinks to 0.66. The sea is drawn after the restore at full size, and the hull
        // still sits at its level.
        p.translate(x, y + size * 0.1);
        p.scale(0.66, 0.66);
        p.translate(-x, -(y + size * 0.1));
        // The wake, behind the stern, in foam that thins out.
        for (int i = 0; i < 5; ++i) {
            QColor foam = kMist;
            foam.setAlphaF(0.55 - i * 0.1);
            p.setBrush(foam);
            // Adding the whole number i does not change the remainder, so all five puffs slide
            // back together, four times in a run.
            const double wx = stern - size * (0.03 + i * 0.055) - std::fmod(t * 4 + i, 1.0) * size * 0.02;
            p.drawEllipse(QPointF(wx, y + size * 0.105), size * (0.05 - i * 0.006), size * 0.014);
        }
        // The hull: a raked bow, a flat stern, white above a teal stripe and a dark waterline.
        QPainterPath hull;
        hull.moveTo(stern, y);
        hull.lineTo(bow - len * 0.08, y);
        hull.quadTo(bow, y + size * 0.005, bow + len * 0.04, y - size * 0.01);
        hull.quadTo(bow - len * 0.02, y + size * 0.07, bow - len * 0.16, y + size * 0.1);
        hull.lineTo(stern + len * 0.02, y + size * 0.1);
        hull.closeSubpath();
        QLinearGradient white(0, y, 0, y + size * 0.1);
        white.setColorAt(0, Qt::white);
        white.setColorAt(1, kMist.darker(108));
        p.setBrush(white);
        p.drawPath(hull);
        p.save();
        // The two stripes are plain rectangles longer than the hull, and the clip cuts them to the
        // curve of the bow. The restore below lifts the clip for the portholes and decks.
        p.setClipPath(hull);
        p.setBrush(colour);
        p.drawRect(QRectF(stern, y + size * 0.045, len * 1.2, size * 0.018));
        p.setBrush(kDeepSea);
        p.drawRect(QRectF(stern, y + size * 0.085, len * 1.2, size * 0.02));
        p.restore();
        // Portholes along the hull.
        p.setBrush(kDeepSea.lighter(130));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(stern + len * (0.22 + i * 0.11), y + size * 0.026), size * 0.009, size * 0.009);
        // The main deck and the bridge above it, each with a swept front and a band of windows.
        const auto deck = [&](double left, double right, double top, double height, double sweep) {
            QPainterPath cabin;
            cabin.moveTo(left, y);
            cabin.lineTo(left + size * 0.01, top);
            cabin.lineTo(right - sweep, top);
            cabin.quadTo(right, top + height * 0.2, right, y);
            cabin.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(cabin);
            QLinearGradient glass(0, top, 0, top + height * 0.5);
            glass.setColorAt(0, kDeepSea.lighter(150));
            glass.setColorAt(1, kNight);
            p.setBrush(glass);
            p.drawRoundedRect(
                QRectF(left + size * 0.025, top + height * 0.25, right - left - sweep - size * 0.02, height * 0.38),
                size * 0.01, size * 0.01);
        };
        deck(stern + len * 0.12, bow - len * 0.2, y - size * 0.09, size * 0.09, len * 0.12);
        deck(stern + len * 0.26, bow - len * 0.38, y - size * 0.16, size * 0.07, len * 0.1);
        // The mast and its pennant, which waves.
        const double mastX = stern + len * 0.4;
        p.setBrush(kMist.darker(125));
        p.drawRect(QRectF(mastX, y - size * 0.26, size * 0.008, size * 0.1));
        QPainterPath pennant;
        // Two flaps per run. It moves the free end of the pennant, while the points at the mast
        // stay put.
        const double wave = std::sin(kTau * t * 2) * size * 0.012;
        pennant.moveTo(mastX + size * 0.008, y - size * 0.26);
        pennant.quadTo(mastX + size * 0.05, y - size * 0.255 + wave, mastX + size * 0.09, y - size * 0.24 + wave);
        pennant.lineTo(mastX + size * 0.008, y - size * 0.225);
        pennant.closeSubpath();
        p.setBrush(kCoral);
        p.drawPath(pennant);
        // Ends the scaling, so the sea spans the whole frame again.
        p.restore();
        // The swell in two layers, rolling the other way, with light on it.
        for (int layer = 0; layer < 2; ++layer) {
            QPainterPath sea;
            const double top = y + size * (0.095 + layer * 0.03);
            sea.moveTo(0, size);
            sea.lineTo(0, top);
            for (int i = 0; i <= 24; ++i) {
                const double sx = size * i / 24.0;
                // i / 8 over 24 steps gives three waves across the frame. The sign of t differs
                // between the layers, so they roll against each other.
                const double phase = kTau * (i / 8.0 - t * (layer ? -1 : 1));
                sea.lineTo(sx, top + std::sin(phase) * size * 0.008);
            }
            sea.lineTo(size, top + size * 0.08);
            sea.lineTo(0, top + size * 0.08);
            sea.closeSubpath();
            QColor water = layer ? colour.darker(125) : colour;
            water.setAlphaF(layer ? 0.9 : 0.75);
            p.setBrush(water);
            p.drawPath(sea);
        }
        for (int i = 0; i < 7; ++i) {
            QColor glint = kSand;
            // std::max cuts off the lower half of the sine, so a glint rests at 0.35 for half of
            // its cycle and then flares up to 0.95.
            glint.setAlphaF(0.35 + 0.6 * std::max(0.0, std::sin(kTau * (t * 2 + i / 7.0))));
            p.setBrush(glint);
            p.drawEllipse(QPointF(size * (0.08 + i * 0.14), y + size * (0.125 + (i % 3) * 0.012)), size * 0.012,
                          size * 0.003);
        }
        break;
    }
    case GiftLook::Castle:
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - r, c.y() - r * 0.2, 2 * r, r * 1.1));
        for (int i = 0; i < 3; ++i) {
            const double x = c.x() - r + i * r;
            p.drawRect(QRectF(x - r * 0.2, c.y() - r * 0.8, r * 0.4, r * 0.7));
            p.setBrush(kRed);
            p.drawPolygon(QPolygonF({QPointF(x - r * 0.28, c.y() - r * 0.8), QPointF(x + r * 0.28, c.y() - r * 0.8),
                                     QPointF(x, c.y() - r * 1.2)}));
            // The roof has set the brush to red, so the next tower needs the wall's colour back.
            p.setBrush(colour);
        }
        break;
    case GiftLook::Petals:
        for (int i = 0; i < 6; ++i) {
            const double a = kTau * (i / 6.0) + t * kTau / 6;
            // Saved and restored for each petal; otherwise every petal would start from the place
            // and angle of the one before.
            p.save();
            p.translate(c + QPointF(std::cos(a), std::sin(a)) * r * 0.5);
            // The angle is in radians and rotate() takes degrees. Each petal follows the ring and
            // makes a whole turn of its own besides.
            p.rotate(a * 180 / std::numbers::pi + 360 * t);
            p.setBrush(i % 2 ? colour : colour.lighter(115));
            p.drawEllipse(QPointF(), r * 0.3, r * 0.16);
            p.restore();
        }
        break;
    case GiftLook::Heart: {
        QPainterPath path;
        // The heart beats once a run, between 0.9 and 1.1 of its radius.
        heartPath(path, c, r * (1 + 0.1 * std::sin(kTau * t)));
        p.fillPath(path, colour);
        break;
    }
    case GiftLook::Envelope:
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(c.x() - r * 0.7, c.y() - r, r * 1.4, r * 2), r * 0.15, r * 0.15);
        p.setBrush(kSand);
        p.drawEllipse(c - QPointF(0, r * 0.2), r * 0.25, r * 0.25);
        break;
    case GiftLook::Bullet:
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(c.x() - r, c.y() - r * 0.55, 2 * r, r * 1.1), r * 0.4, r * 0.4);
        // The tail of the speech bubble. It starts at 0.5 r, just inside the body's lower edge at
        // 0.55 r, so no gap shows between them.
        p.drawPolygon(QPolygonF(
            {c + QPointF(-r * 0.4, r * 0.5), c + QPointF(-r * 0.1, r * 0.5), c + QPointF(-r * 0.5, r * 0.9)}));
        break;
    }
}

} // namespace

// Sets antialiasing and no outline on the caller's painter and leaves them so. The scenes count on
// having no pen, since several of their shapes never set one. A value that matches no case draws
// nothing.
void paintScene(QPainter& painter, QSize size, Scene scene, double phase) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (scene) {
    case Scene::Sunset:
        return sunset(painter, size, phase);
    case Scene::Lighthouse:
        return lighthouse(painter, size, phase);
    case Scene::Rain:
        return rain(painter, size, phase);
    case Scene::CloudSea:
        return cloudSea(painter, size, phase);
    case Scene::Lanterns:
        return lanterns(painter, size, phase);
    case Scene::Skyline:
        return skyline(painter, size, phase);
    }
}

QImage sceneImage(QSize size, Scene scene, double phase) {
    // A new QImage holds undefined pixels. It needs no fill here because each scene begins with a
    // sky that covers all of it.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintScene(painter, size, scene, phase);
    return image;
}

namespace {

// Builds a face from the index alone, taking each feature with another divisor. Index 7 gives the
// second ground, the first skin, the third hair colour, long hair, no bun and a fringe to the
// right. Index 12 looks like index 0 again. The index must not be negative, because % would then
// give a negative place in the arrays.
QImage face(int index, int size, bool round) {
    static const QColor grounds[] = {kTeal, kCoral, kLilac, kSand, kDeepSea.lighter(150), kRed};
    static const QColor skins[] = {QColor(0xf6, 0xd5, 0xb8), QColor(0xe8, 0xb9, 0x8f), QColor(0xc6, 0x8c, 0x62)};
    static const QColor hairs[] = {QColor(0x2b, 0x22, 0x1c), QColor(0x6b, 0x3e, 0x26), QColor(0x1d, 0x3b, 0x53),
                                   QColor(0xa0, 0x52, 0x2d)};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The pixels are undefined until filled, and with a round face the corners are never painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (round) {
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, size, size));
        // Everything after this is cut to the circle, the background included.
        p.setClipPath(circle);
    }
    const QColor ground = grounds[index % 6];
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, ground.lighter(130));
    gradient.setColorAt(1, ground);
    p.fillRect(image.rect(), gradient);
    const double s = size;
    const QColor skin = skins[(index / 2) % 3];
    const QColor hair = hairs[(index / 3) % 4];
    p.setBrush(kMist.darker(100 + 10 * (index % 4)));
    p.drawEllipse(QPointF(s / 2, s * 1.02), s * 0.36, s * 0.3); // shoulders
    const bool longHair = index % 2 == 1;
    p.setBrush(hair);
    // Long hair goes on before the head, so that it hangs behind the face.
    if (longHair)
        p.drawRoundedRect(QRectF(s * 0.27, s * 0.3, s * 0.46, s * 0.48), s * 0.18, s * 0.18);
    if (index % 3 == 2)
        p.drawEllipse(QPointF(s / 2, s * 0.2), s * 0.09, s * 0.08); // a bun
    // The cap of hair is larger than the face drawn over it two lines down and sits higher, so a
    // rim of hair stays visible.
    p.drawEllipse(QPointF(s / 2, s * 0.41), s * 0.215, s * 0.225);
    p.setBrush(skin);
    p.drawEllipse(QPointF(s / 2, s * 0.47), s * 0.18, s * 0.2);
    // The fringe falls across the forehead, to one side or the other.
    p.setBrush(hair);
    p.save();
    // Moved and turned about its own centre: of every four indices two lean one way and two the
    // other.
    p.translate(s * (index % 4 < 2 ? 0.45 : 0.55), s * 0.33);
    p.rotate(index % 4 < 2 ? -18 : 18);
    p.drawEllipse(QPointF(), s * 0.17, s * 0.075);
    p.restore();
    p.setBrush(hair.darker(150));
    p.drawEllipse(QPointF(s * 0.43, s * 0.48), s * 0.018, s * 0.022);
    p.drawEllipse(QPointF(s * 0.57, s * 0.48), s * 0.018, s * 0.022);
    p.setBrush(QColor(244, 162, 97, 90)); // cheeks
    p.drawEllipse(QPointF(s * 0.39, s * 0.53), s * 0.03, s * 0.018);
    p.drawEllipse(QPointF(s * 0.61, s * 0.53), s * 0.03, s * 0.018);
    QPen smile(hair.darker(150), s * 0.015);
    smile.setCapStyle(Qt::RoundCap);
    p.setPen(smile);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. From 200 over
    // 140 degrees it covers the bottom of the oval, and that makes the mouth smile.
    p.drawArc(QRectF(s * 0.44, s * 0.51, s * 0.12, s * 0.07), 200 * 16, 140 * 16);
    return image;
}

} // namespace

QImage avatar(int index, int size) {
    return face(index, size, true);
}

QImage portrait(int index, int size) {
    // Opaque, so that no corner shows through as white where a cover is cut.
    return face(index, size, false).convertToFormat(QImage::Format_RGB32);
}

// A still of the scene at phase 0.2 with the caption at its lower left. With an empty caption, or
// where text cannot be drawn, the plain scene comes back without the shading.
QImage banner(Scene scene, QSize size, const QString& caption) {
    QImage image = sceneImage(size, scene, 0.2);
    if (!caption.isEmpty() && canDrawText()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Darkens the picture from 0.4 of its height down to the bottom edge, so that the light
        // letters stand out on a bright scene too.
        QLinearGradient shade(0, size.height() * 0.4, 0, size.height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 140));
        p.fillRect(image.rect(), shade);
        QFont font("Noto Sans CJK SC");
        // In pixels and tied to the banner's height, so the caption keeps its proportion: a banner
        // 300 high gets letters of 50.
        font.setPixelSize(size.height() / 6);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kMist);
        // The box ends at 0.9 of the height and the text sits on its bottom, which leaves a margin
        // of a tenth below it.
        p.drawText(QRectF(size.width() * 0.06, 0, size.width() * 0.9, size.height() * 0.9),
                   Qt::AlignLeft | Qt::AlignBottom, caption);
    }
    return image;
}

QImage giftIcon(GiftLook look, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ground = giftColour(look);
    // A faint tint of the gift's own colour, so that the figure stays clear on it.
    ground.setAlpha(50);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92));
    if (look == GiftLook::Yacht) {
        // Closer in, within the round ground: the boat is what the icon shows, with a little of its sea.
        QPainterPath ground;
        ground.addEllipse(QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92));
        // Enlarged, the sea would run over the edge of the round ground, so it is cut to the same
        // circle.
        p.setClipPath(ground);
        // Together the three steps enlarge the figure 1.45 times and bring the point at 0.5 and
        // 0.58 of the size to the middle. In an icon of 100 the point (50, 58) lands on (50, 50),
        // which lifts the boat to the centre.
        p.translate(size * 0.5, size * 0.5);
        p.scale(1.45, 1.45);
        p.translate(-size * 0.5, -size * 0.58);
    }
    // A little after the start, since at t = 0 the first firework would still be a single dot. At
    // 0.1 the bursts stand at 0.1, 0.43 and 0.77.
    giftFigure(p, look, size, 0.1);
    return image;
}

// One frame of a gift's animation on a transparent ground. Frames count from 0 to count - 1, so t
// stays below 1 and the first frame is not repeated at the end.
QImage giftFrame(GiftLook look, int frame, int count, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The yacht sails low on the screen, under the banner that names it.
    if (look == GiftLook::Yacht)
        p.translate(0, size * 0.18);
    // With 20 frames t goes 0, 0.05 and so on to 0.95. The cast keeps the division from being done
    // in integers, which would give 0 for every frame, and a count of 0 or less draws the figure
    // at rest.
    giftFigure(p, look, size, count > 0 ? static_cast<double>(frame) / count : 0);
    return image;
}

} // namespace backend::demo
