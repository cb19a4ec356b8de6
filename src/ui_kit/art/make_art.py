#!/usr/bin/env python3
"""Writes the application's generated pictures: tinted icons and the series drawn from one template each.

    make_art.py --list                      the file names it writes, one a line
    make_art.py THEME_H ICON_FOLDER OUTPUT  writes them into OUTPUT

Colours come from the theme's header, so that the pictures follow the accent colour.
"""
import re
import sys
from pathlib import Path

# Tinted icons: picture name, icon of the icon package, theme colour, padding in sixteenths of the icon.
ICONS = [
    ("ZRCommonBack", "chevron-left", "text", 2),
    ("ZRCommonBackWhite", "chevron-left", "textOnAccent", 2),
    ("ZRTableViewCellRightArrow", "chevron-right", "textTertiary", 3),
    ("ZRChHeClose", "x-lg", "textSecondary", 3),
    ("ZRCloseWhite", "x-lg", "textOnAccent", 3),
    ("ZRCheckMark", "check-lg", "accent", 2),
    ("ZRSearchIcon", "search", "textTertiary", 2),
    ("ZRLiveShare", "share-fill", "textOnAccent", 2),
    ("ZRLiveShare_disable", "share-fill", "textTertiary", 2),
    ("ZRLiveLock", "lock-fill", "textOnAccent", 3),
    ("ZRLiveUnLock", "unlock-fill", "textOnAccent", 3),
    ("jubao", "flag", "textSecondary", 2),
    ("ZRGuideSwipeVertical", "arrow-down-up", "textOnAccent", 1),
    ("ZRGuideSwipeHorizontal", "arrow-left-right", "textOnAccent", 1),
    ("ZRGuideHand", "hand-index-thumb-fill", "textOnAccent", 1),
    ("ZRLiveCaptureScreen", "crop", "textOnAccent", 2),
    ("ZRMoreIcon", "three-dots", "text", 2),
    ("ZRArrowUp", "chevron-up", "accent", 3),
    ("ZRArrowDown", "chevron-down", "accent", 3),
    ("ZRTipError", "exclamation-circle-fill", "textOnAccent", 0),
    ("ZRTipSuccess", "check-circle-fill", "textOnAccent", 0),
    ("ZRCameraIcon", "camera-fill", "textOnAccent", 2),
    ("ZRPictureIcon", "image-fill", "textOnAccent", 2),
    ("ZRCameraSwitch", "arrow-repeat", "textOnAccent", 2),
    ("ZRTabHome", "house", "textTertiary", 1),
    ("ZRTabHomeOn", "house-fill", "accent", 1),
    ("ZRTabFound", "compass", "textTertiary", 1),
    ("ZRTabFoundOn", "compass-fill", "accent", 1),
    ("ZRTabMe", "person", "textTertiary", 1),
    ("ZRTabMeOn", "person-fill", "accent", 1),
    ("ZRTabPublish", "plus-lg", "textOnAccent", 2),
    ("ZRTabMessage", "chat-dots", "textTertiary", 1),
    ("ZRTabMessageOn", "chat-dots-fill", "accent", 1),
    ("ZRLiveGift", "gift-fill", "gold", 2),
    ("ZRUserLiveLike", "heart", "textSecondary", 3),
    ("ZRUserLiveComment", "chat", "textSecondary", 3),
    ("ZRLiveNext", "chevron-right", "textTertiary", 3),
]

# Gift banner bursts: (first frame, last frame, inner colour, outer colour), after the combo count bands.
BURST_BANDS = [
    (1, 8, "#ffc52a", "#ff7423"),
    (9, 16, "#43dbdd", "#059af0"),
    (17, 25, "#66a7e3", "#7266e3"),
    (26, 34, "#ffc52a", "#f9743a"),
    (35, 42, "#f9743a", "#f72c1d"),
]

# Level bands of the room's level picture: 1-10, 11-20, ... 51-60.
LEVEL_BANDS = ["#7fd3a2", "#5ab8f0", "#8b7cf6", "#ff8a4c", "#ff4d6a", "#ffb81c"]

# Praise hearts, by colour name.
HEARTS = {
    "red": "accent",
    "blue": "#4aa3ff",
    "green": "#3ccf8e",
    "ice": "#7fe0f0",
    "lemon": "#ffd84a",
    "lv": "#a98bff",
}

GRADE_COUNT = 100  # the grade badges "v1" to "v100"

# Round tiles with a white icon: picture name, icon of the icon package, tile colour.
TILES = [
    ("ZRMessageSystem", "megaphone-fill", "#4aa3ff"),
    ("ZRMessageNewFriend", "person-plus-fill", "#3ccf8e"),
    ("ZRMessageComment", "chat-left-text-fill", "accentWarm"),
    ("ZRMessageLike", "heart-fill", "accent"),
    ("ZRMessageBlack", "slash-circle-fill", "#8e8e99"),
    ("ZRMessageIconDefault", "bell-fill", "gold"),
]


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def gradient(name, start, end, x2=1, y2=1):
    return (f'<linearGradient id="{name}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{start}"/><stop offset="1" stop-color="{end}"/></linearGradient>')


def shade(colour, amount):
    """Mixes a #rrggbb colour with white (amount > 0) or black (amount < 0)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    target = 255 if amount > 0 else 0
    mix = lambda c: round(c + (target - c) * abs(amount))
    return "#%02x%02x%02x" % (mix(r), mix(g), mix(b))


def verification_badge(colour, big, border):
    size = 18 if big else 12
    ring = 2 if border else 0
    r = size / 2
    check = (f'M{size * 0.30:.2f} {size * 0.36:.2f} L{size * 0.50:.2f} {size * 0.68:.2f} '
             f'L{size * 0.70:.2f} {size * 0.36:.2f}')
    body = [f'<defs>{gradient("g", shade(colour, 0.25), colour)}</defs>']
    if border:
        body.append(f'<circle cx="{r}" cy="{r}" r="{r}" fill="#ffffff"/>')
    body.append(f'<circle cx="{r}" cy="{r}" r="{r - ring}" fill="url(#g)"/>')
    body.append(f'<path d="{check}" fill="none" stroke="#ffffff" stroke-width="{size * 0.13:.2f}" '
                'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(size, size, "\n".join(body))


def rank_medal(place):
    colours = {1: ("#ffd86b", "#f5a300"), 2: ("#e6ebf2", "#a4afbd"), 3: ("#f6c39a", "#c9743c")}
    light, dark = colours[place]
    return svg(24, 24, "\n".join([
        f'<defs>{gradient("g", light, dark)}</defs>',
        f'<path d="M6 1 L10 9 L14 9 L10 1 Z" fill="{shade(dark, -0.15)}"/>',
        f'<path d="M18 1 L14 9 L10 9 L14 1 Z" fill="{dark}"/>',
        '<circle cx="12" cy="15" r="8.5" fill="#ffffff"/>',
        '<circle cx="12" cy="15" r="7.5" fill="url(#g)"/>',
        f'<text x="12" y="18.6" text-anchor="middle" font-family="Noto Sans CJK SC" font-weight="bold" '
        f'font-size="10" fill="#ffffff">{place}</text>',
    ]))


def level_band(band, accent):
    colour = LEVEL_BANDS[band - 1]
    stars = "".join(
        f'<path transform="translate({6 + i * 6} 8) scale(0.28)" '
        'd="M0 -10 L2.9 -3.1 L10 -3.1 L4.3 1.2 L6.5 8 L0 3.8 L-6.5 8 L-4.3 1.2 L-10 -3.1 L-2.9 -3.1 Z" '
        'fill="#ffffff"/>' for i in range(min(band, 3)))
    return svg(28, 16, "\n".join([
        f'<defs>{gradient("g", shade(colour, 0.2), colour, 1, 0)}</defs>',
        '<rect x="0" y="0" width="28" height="16" rx="8" fill="url(#g)"/>',
        stars,
    ]))


def grade_badge(level, palette):
    band = min((max(level, 1) - 1) // 10, len(LEVEL_BANDS) - 1)
    colour = LEVEL_BANDS[band]
    digits = str(level)
    width = 22 + 6 * len(digits)
    return svg(width, 14, "\n".join([
        f'<defs>{gradient("g", shade(colour, 0.25), colour, 1, 0)}</defs>',
        f'<rect x="0" y="0" width="{width}" height="14" rx="7" fill="url(#g)"/>',
        '<path d="M4.5 4 L7 10 L9.5 4" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round" '
        'stroke-linejoin="round"/>',
        f'<text x="{(12 + width) / 2:.1f}" y="10.6" text-anchor="middle" font-family="Noto Sans CJK SC" '
        f'font-weight="bold" font-size="9.5" fill="#ffffff">{digits}</text>',
    ]))


def heart(colour):
    path = ("M16 28 C16 28 3 20 3 11.5 C3 7 6.5 4 10.2 4 C12.8 4 14.8 5.4 16 7.4 "
            "C17.2 5.4 19.2 4 21.8 4 C25.5 4 29 7 29 11.5 C29 20 16 28 16 28 Z")
    return svg(32, 32, "\n".join([
        f'<defs>{gradient("g", shade(colour, 0.35), colour, 0.4, 1)}</defs>',
        f'<path d="{path}" fill="url(#g)" stroke="#ffffff" stroke-width="1.6" stroke-linejoin="round"/>',
        '<ellipse cx="10.5" cy="10" rx="3" ry="2" transform="rotate(-35 10.5 10)" fill="#ffffff" '
        'fill-opacity="0.55"/>',
    ]))


def burst(step, steps, inner, outer):
    """One frame of the flare behind a gift banner's count: rays that open and fade."""
    t = step / max(steps - 1, 1)
    reach = 30 + 60 * t
    opacity = 1 - 0.85 * t
    rays = []
    for i in range(12):
        angle = i * 30 + 15 * t
        width = 4 if i % 2 else 7
        rays.append(f'<path transform="translate(50 100) rotate({angle:.1f})" '
                    f'd="M0 -{reach * 0.25:.1f} L{width / 2} -{reach:.1f} L-{width / 2} -{reach:.1f} Z" '
                    f'fill="{inner}" fill-opacity="{opacity:.2f}"/>')
    return svg(100, 200, "\n".join([
        f'<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{inner}" '
        f'stop-opacity="{opacity:.2f}"/><stop offset="1" stop-color="{outer}" stop-opacity="0"/></radialGradient>'
        '</defs>',
        f'<circle cx="50" cy="100" r="{20 + 28 * t:.1f}" fill="url(#g)"/>',
        *rays,
    ]))


def tinted_icon(source, colour, padding):
    text = source.read_text()
    paths = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1).strip()
    size = 16 + 2 * padding
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size * 2}" height="{size * 2}" '
            f'viewBox="-{padding} -{padding} {size} {size}" fill="{colour}">\n{paths}\n</svg>\n')


def tile_icon(source, colour):
    text = source.read_text()
    paths = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1).strip()
    return svg(72, 72, f'<circle cx="36" cy="36" r="36" fill="{colour}"/>\n'
                       f'<g transform="translate(20 20) scale(2)" fill="#ffffff">{paths}</g>')


def pictures(palette, icons):
    """Yields (file name, SVG text); with no palette, the texts are left out."""
    def colour(name):
        return name if name.startswith("#") else palette[name]

    for name, icon, tint, padding in ICONS:
        yield f"{name}.svg", icons and (lambda: tinted_icon(icons / f"{icon}.svg", colour(tint), padding))
    for name, icon, tint in TILES:
        yield f"{name}.svg", icons and (lambda i=icon, t=tint: tile_icon(icons / f"{i}.svg", colour(t)))
    for tone, base in (("Yellow", "gold"), ("Red", "accent")):
        for big in (False, True):
            for border in (False, True):
                name = f"ZRLive{tone}V{'Big' if big else 'Small'}{'WhiteBorder' if border else ''}"
                yield f"{name}.svg", palette and (lambda b=base, g=big, w=border:
                                                  verification_badge(colour(b), g, w))
    for place in (1, 2, 3):
        yield f"ZRRank{place}.svg", palette and (lambda p=place: rank_medal(p))
    for band in range(1, len(LEVEL_BANDS) + 1):
        yield f"ZRLivelv{band}.svg", palette and (lambda b=band: level_band(b, colour("accent")))
    for level in range(1, GRADE_COUNT + 1):
        yield f"v{level}.svg", palette and (lambda lv=level: grade_badge(lv, palette))
    for name, tint in HEARTS.items():
        yield f"ZRLike_{name}.svg", palette and (lambda t=tint: heart(colour(t)))
    for first, last, inner, outer in BURST_BANDS:
        for frame in range(first, last + 1):
            yield f"ZRGiftBG_{frame}.svg", palette and (lambda f=frame - first, n=last - first + 1, i=inner, o=outer:
                                                        burst(f, n, i, o))


def read_palette(theme_header):
    palette = {}
    for name, r, g, b in re.findall(
            r"QColor (\w+)\{0x(\w\w), 0x(\w\w), 0x(\w\w)", Path(theme_header).read_text()):
        palette[name] = f"#{r}{g}{b}".lower()
    return palette


def main():
    if sys.argv[1:] == ["--list"]:
        for name, _ in pictures(None, None):
            print(name)
        return
    theme_header, icon_folder, output = sys.argv[1:]
    out = Path(output)
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in pictures(read_palette(theme_header), Path(icon_folder)):
        text = draw()
        target = out / name
        if not target.exists() or target.read_text() != text:
            target.write_text(text)


if __name__ == "__main__":
    main()
