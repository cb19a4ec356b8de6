#!/usr/bin/env python3
"""Writes the pictures of the private chat: the input bar's and the more panel's icons, the voice bubble's
speaker frames, the recording overlay's pictures and level bars, and the red point, drawn from glyphs of the icon
package in the product's colours.

    make_chat_art.py --list                  the file names it writes, one a line
    make_chat_art.py ICON_FOLDER OUTPUT      writes them into OUTPUT
"""
import re
import sys
from pathlib import Path

ACCENT = "#ff4d6a"
TEXT = "#1e1e26"
SECONDARY = "#6b6b78"
WHITE = "#ffffff"

# Tinted glyphs: picture name, glyph, colour, padding in sixteenths of the glyph.
ICONS = [
    ("ZRLiveChatViewVoice", "mic", SECONDARY, 2),
    ("ZRLiveChatViewEmotion", "emoji-smile", SECONDARY, 2),
    ("ZRLiveChatViewDddSelectorBlack", "plus-circle", SECONDARY, 2),
    ("ZRLiveChatViewKeyboard", "keyboard", SECONDARY, 2),
    ("ZRLiveChatViewReturn", "chevron-left", TEXT, 2),
    ("ZRLiveChatViewExit", "x-lg", TEXT, 3),
    ("ZRLiveChatMoreImage", "image", SECONDARY, 4),
    ("ZRLiveChatMoreGift", "gift", ACCENT, 4),
    ("ZRLiveChatMoreCamera", "camera", SECONDARY, 4),
    ("DeleteEmoticonBtn", "backspace", SECONDARY, 2),
    ("ZRLiveChatFaceBtnSatall", "emoji-smile-fill", "#ffb81c", 3),
    ("ZRLivePrivateChat", "chat-dots-fill", WHITE, 3),
    ("ZRLiveChatRecordingBkg", "mic-fill", WHITE, 1),
    ("ZRLiveChatRecordCancel", "arrow-counterclockwise", WHITE, 1),
    ("Record_overlong", "exclamation-triangle-fill", WHITE, 2),
    ("ZRLIveChatRecordShortage", "exclamation-circle-fill", WHITE, 1),
    ("ZRLiveOverdue", "clock-history", "#9a9aa6", 1),
    ("ZRLiveChatViewMore", "three-dots", TEXT, 2),
    ("ToolViewInputVoice", "mic-fill", SECONDARY, 2),
    ("ToolViewEmotion", "emoji-smile-fill", SECONDARY, 2),
    ("TypeSelectorBtn_Black", "plus-circle-fill", SECONDARY, 2),
    ("ToolViewKeyboard", "keyboard-fill", SECONDARY, 2),
]

# The speaker of a voice bubble, still and in its three playing frames: on one's own bubble (accent) it is white,
# on the partner's (white) it is dark.
SPEAKER_FRAMES = ["volume-up-fill", "volume-off-fill", "volume-down-fill", "volume-up-fill"]
SPEAKERS = [("ZRLiveChatMessageViewOright", WHITE), ("ZRLiveChatMessageViewWhite", TEXT)]

LEVELS = 8


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def glyph_paths(icons, name):
    text = (icons / f"{name}.svg").read_text()
    return re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1).strip()


def tinted(icons, glyph, colour, padding):
    size = 16 + 2 * padding
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size * 2}" height="{size * 2}" '
            f'viewBox="-{padding} -{padding} {size} {size}" fill="{colour}">\n{glyph_paths(icons, glyph)}\n</svg>\n')


def level_bars(level):
    """Eight rising bars beside the microphone, the first `level` of them lit."""
    bars = []
    for i in range(LEVELS):
        height = 6 + i * 6
        opacity = 1 if i < level else 0.25
        bars.append(f'<rect x="{i * 6}" y="{54 - height}" width="4" height="{height}" rx="1.5" '
                    f'fill="{WHITE}" fill-opacity="{opacity}"/>')
    return svg(48, 54, "\n".join(bars))


def red_point():
    return svg(16, 16, f'<circle cx="8" cy="8" r="7" fill="{ACCENT}" stroke="{WHITE}" stroke-width="2"/>')


def pictures(icons):
    made = {}
    for name, glyph, colour, padding in ICONS:
        made[f"{name}.svg"] = lambda g=glyph, c=colour, p=padding: tinted(icons, g, c, p)
    for prefix, colour in SPEAKERS:
        made[f"{prefix}Normal.svg"] = lambda c=colour: tinted(icons, SPEAKER_FRAMES[0], c, 1)
        for frame in range(1, 4):
            made[f"{prefix}-{frame}.svg"] = lambda c=colour, f=frame: tinted(icons, SPEAKER_FRAMES[f], c, 1)
    for level in range(1, LEVELS + 1):
        made[f"RecordingSignal{level:03d}.svg"] = lambda l=level: level_bars(l)
    made["ZRRedPoint.svg"] = red_point
    return made


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(pictures(None).keys()))
        return
    icons, output = Path(sys.argv[1]), Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    for name, draw in pictures(icons).items():
        (output / name).write_text(draw())


if __name__ == "__main__":
    main()
