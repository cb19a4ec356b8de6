#!/usr/bin/env python3
"""Writes the pictures of sharing, settings and the web pages: the share targets' round tiles, the settings icons
and the QR reader's window marks, drawn from glyphs of the icon package.

    make_share_art.py --list                  the file names it writes, one a line
    make_share_art.py ICON_FOLDER OUTPUT      writes them into OUTPUT
"""
import re
import sys
from pathlib import Path

# The share targets: a round tile in the target's colours with a white glyph. They are this product's own
# pictures of each destination, not any service's mark.
TILES = [
    ("ZRShareWeibo", "megaphone-fill", "#ff8a5b", "#e8442e"),
    ("ZRShareWeixi", "chat-dots-fill", "#5fd67a", "#1fae4b"),
    ("ZRShareWeiXinFriends", "bullseye", "#7bd9a8", "#27a779"),
    ("ZRShareQQ", "chat-heart-fill", "#6cc8ff", "#1d8ff0"),
    ("ZRShareQQZore", "star-fill", "#ffd45c", "#f5a623"),
]

# Small tinted icons: picture name, glyph, colour, padding in sixteenths of the glyph.
ICONS = [
    ("ZRWebShareImage", "share", "#181716", 2),
    ("ZRSetBindPhone", "phone-fill", "#f9743a", 2),
    ("ZRSettingSinaWeibo", "megaphone-fill", "#e8442e", 2),
    ("ZRSettingClearCacheDone", "check-circle-fill", "#ffffff", 0),
    ("ZRSettingScan", "qr-code-scan", "#f9743a", 2),
]


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def glyph_paths(icons, name):
    text = (icons / f"{name}.svg").read_text()
    return re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1).strip()


def tile(icons, glyph, light, dark):
    return svg(100, 100, "\n".join([
        f'<defs><linearGradient id="g" x1="0" y1="0" x2="0.6" y2="1"><stop offset="0" stop-color="{light}"/>'
        f'<stop offset="1" stop-color="{dark}"/></linearGradient></defs>',
        '<circle cx="50" cy="50" r="50" fill="url(#g)"/>',
        '<circle cx="50" cy="50" r="48.5" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="3"/>',
        f'<g transform="translate(26 26) scale(3)" fill="#ffffff">{glyph_paths(icons, glyph)}</g>',
    ]))


def tinted(icons, glyph, colour, padding):
    size = 16 + 2 * padding
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size * 2}" height="{size * 2}" '
            f'viewBox="-{padding} -{padding} {size} {size}" fill="{colour}">\n{glyph_paths(icons, glyph)}\n</svg>\n')


def corner(flip_x, flip_y):
    """One corner mark of the scan window: an orange L, 23 points square."""
    transform = f'translate({23 if flip_x else 0} {23 if flip_y else 0}) scale({-1 if flip_x else 1} {-1 if flip_y else 1})'
    return svg(23, 23, f'<path transform="{transform}" d="M1.5 21.5 V3.5 a2 2 0 0 1 2 -2 H21.5" fill="none" '
                       'stroke="#f9743a" stroke-width="3" stroke-linecap="round"/>')


def scan_line():
    return svg(270, 3, '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
                       '<stop offset="0" stop-color="#f9743a" stop-opacity="0"/>'
                       '<stop offset="0.5" stop-color="#f9743a"/>'
                       '<stop offset="1" stop-color="#f9743a" stop-opacity="0"/></linearGradient></defs>'
                       '<rect width="270" height="3" rx="1.5" fill="url(#g)"/>')


def pictures(icons):
    for name, glyph, light, dark in TILES:
        yield f"{name}.svg", lambda g=glyph, l=light, d=dark: tile(icons, g, l, d)
    for name, glyph, colour, padding in ICONS:
        yield f"{name}.svg", lambda g=glyph, c=colour, p=padding: tinted(icons, g, c, p)
    for name, fx, fy in (("ZRQrcodeTopLeft", False, False), ("ZRQrcodeTopRight", True, False),
                         ("ZRQrcodeBottomLeft", False, True), ("ZRQrcodeBottomRight", True, True)):
        yield f"{name}.svg", lambda x=fx, y=fy: corner(x, y)
    yield "ZRQrcodeLine.svg", scan_line


def main(arguments):
    if arguments == ["--list"]:
        for name, _ in pictures(None):
            print(name)
        return 0
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    icons, output = Path(arguments[0]), Path(arguments[1])
    output.mkdir(parents=True, exist_ok=True)
    for name, draw in pictures(icons):
        (output / name).write_text(draw())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
