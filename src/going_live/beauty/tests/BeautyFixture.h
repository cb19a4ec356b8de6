#pragma once

#include <cstdint>
#include <vector>

/// A small synthetic camera picture in BGRA: a skin-toned face with fine texture on a grey wall, a dark band of hair
/// across the face's top (a hard edge), and a textured blue patch at the bottom.
struct BeautyFixture {
    enum class Area { Wall, Skin, Hair, Blue };

    BeautyFixture(int width, int height);

    /// What was drawn at a pixel; `margin` pixels from any other area, else Wall.
    Area area(int x, int y, int margin = 0) const;
    /// Pixels on both sides of the skin-to-hair border.
    bool nearEdge(int x, int y, int distance) const;

    int width, height;
    std::vector<std::uint8_t> pixels;

private:
    Area drawn(int x, int y) const;
};
