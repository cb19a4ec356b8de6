#include "ui_kit/images/ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The blur works on a copy this many times smaller, which keeps it cheap and smooths it further.
constexpr int kReduction = 4;

/// One pass of a box blur along rows (or columns), in place, over premultiplied ARGB.
void boxPass(QImage& image, int radius, bool rows) {
    const int w = image.width();
    const int h = image.height();
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<quint32> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb& {
            return rows ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            const QRgb p = line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        const int span = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}

void saturate(QImage& image, double factor) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const double luma = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            const auto channel = [&](int c) {
                return std::clamp(static_cast<int>(std::lround(luma + (c - luma) * factor)), 0, qAlpha(p));
            };
            line[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), qAlpha(p));
        }
    }
}

} // namespace

namespace ImageEffects {

QImage blurred(const QImage& image, int radius, double saturation) {
    if (image.isNull())
        return {};
    const QSize size = image.size();
    QImage small = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(std::max(1, size.width() / kReduction), std::max(1, size.height() / kReduction),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Three box passes of a third of the radius each come close to a Gaussian of the radius.
    const int box = std::max(1, radius / kReduction / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(small, box, true);
        boxPass(small, box, false);
    }
    saturate(small, saturation);
    return small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace ImageEffects
