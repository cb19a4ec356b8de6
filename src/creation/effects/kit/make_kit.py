#!/usr/bin/env python3
"""Writes the video kit's bundle: the themes, the shared effect files, the pictures, tone curves, effect videos and
music they name, and the black movie with sound that a clock-only preview plays.

    make_kit.py KIT_SOURCE SCRAMBLER RESOURCES

KIT_SOURCE holds the hand-written shaders (SharedAsset/) and theme descriptions (Theme/); SCRAMBLER is the program
that writes effect files in the scrambled form; everything goes below RESOURCES.
"""
import math
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path

# Themes whose description ships scrambled, to show that both forms read.
SCRAMBLED_THEMES = {"MV_Filter_1_MeiYan"}

# Effect files that the built-in entries name apart but that draw as another does: the name, the file it is made
# from, and the changes made on the way.
SHADER_ALIASES = {
    "smooth.GLSL": ("MeiYan.Whiten.GLSL", []),
    "MB.Step.4.Fragment.GLSL": ("MeiYan.Whiten.GLSL", []),
    "ProjectorBlurVertex.GLSL": ("GaussianBlur.Vertex.GLSL", []),
    "Overlay.Alpha.GLSL": ("Normal.GLSL", []),
    "ProjectorPreprocess.GLSL": ("Normal.GLSL", []),
    "ProjectorOutroPreprocess.GLSL": ("Normal.GLSL", []),
    "ProjectorOutro.GLSL": ("DirectorFadein.GLSL", []),
    "ProjectorMain.GLSL": ("DefaultWithoutTransition.GLSL",
                           [("one photo after another, a second each", "one framed photo after another, a second "
                             "and a half each"), ("floor(t)", "floor(t / 1.5)")]),
}


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0 to 255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def acv(path, curves):
    """Curves as lists of (input, output) points; composite first, then red, green, blue."""
    data = struct.pack(">hh", 1, len(curves))
    for points in curves:
        data += struct.pack(">h", len(points))
        for given, taken in points:
            data += struct.pack(">hh", taken, given)
    Path(path).write_bytes(data)


def ffmpeg(*arguments):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *arguments], check=True)


def ramp(path, curve):
    png(path, 256, 1, lambda x, y: (curve(x),) * 3 + (255,))


def disc(cx, cy, radius, inside, outside):
    def pixel(x, y):
        d = math.hypot(x - cx, y - cy) / radius
        t = max(0.0, min(1.0, d))
        return tuple(a + (b - a) * t for a, b in zip(inside, outside))
    return pixel


def card(title_rows, background, accent):
    """A card with a centred band, standing for a title."""
    def pixel(x, y):
        if any(top <= y < bottom and 120 <= x < 360 for top, bottom in title_rows):
            return accent
        return background
    return pixel


def write_shared(shared):
    ramp(shared / "lut1.png", lambda x: 255 * (1 - abs(x - 128) / 128) ** 0.5)
    ramp(shared / "lut2.png", lambda x: 255 * (x / 255) ** 0.85)
    ramp(shared / "lut3.png", lambda x: min(255, x * 1.06 + 6))
    acv(shared / "log.acv", [[(0, 0), (96, 120), (255, 255)], [(0, 0), (255, 255)], [(0, 0), (255, 255)],
                             [(0, 0), (128, 120), (255, 245)]])
    acv(shared / "MeiYan.acv", [[(0, 10), (64, 84), (160, 190), (255, 255)], [(0, 0), (128, 136), (255, 255)],
                                [(0, 0), (255, 255)], [(0, 0), (128, 132), (255, 255)]])
    png(shared / "MeiYan.Glow.png", 92, 160, disc(46, 60, 110, (255, 200, 210, 255), (255, 160, 190, 0)))
    png(shared / "Tail.png", 480, 480, card([(200, 226)], (18, 20, 28, 235), (240, 190, 60, 255)))
    png(shared / "Logo.png", 480, 480,
        lambda x, y: (255, 255, 255, 200) if 400 <= x < 456 and 24 <= y < 40 else (0, 0, 0, 0))
    png(shared / "projector_intro.png", 480, 480, card([(210, 236), (250, 262)], (12, 12, 12, 255), (230, 230, 230, 255)))
    png(shared / "projector_outro.png", 480, 480, card([(190, 216)], (12, 12, 12, 255), (230, 230, 230, 255)))
    frame = shared / "projector_frame.png"
    png(frame, 480, 480, lambda x, y: (250, 246, 236, 255) if min(x, y, 479 - x, 479 - y) < 22 else (0, 0, 0, 0))
    ffmpeg("-i", str(frame), str(shared / "projector_frame.jpg"))
    frame.unlink()
    ffmpeg("-f", "lavfi", "-i", "cellauto=s=240x240:rule=110:r=30,format=yuv420p", "-t", "2", "-c:v", "libx264",
           "-preset", "ultrafast", str(shared / "sparkle.mp4"))
    ffmpeg("-f", "lavfi", "-i", "life=s=240x240:mold=10:r=30:ratio=0.1:life_color=#66ccff:death_color=#000000",
           "-t", "3", "-vf", "format=yuv420p", "-c:v", "libx264", "-preset", "ultrafast", str(shared / "bubbles.mp4"))
    ffmpeg("-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "1", "-c:a", "libmp3lame", str(shared / "mute.mp3"))


def write_music(mp3):
    for name, notes in (("journey_a", "523.25"), ("journey_b", "392.0")):
        ffmpeg("-f", "lavfi", "-i", f"aevalsrc=0.2*sin(2*PI*{notes}*t)*(0.6+0.4*sin(2*PI*2*t)):s=44100:d=6",
               "-ac", "2", "-c:a", "libmp3lame", str(mp3 / f"{name}.mp3"))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, scrambler, resources = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    bundle = resources / "ZRVideoKitBundle.bundle"
    if bundle.exists():
        shutil.rmtree(bundle)
    shared, mp3, themes = bundle / "SharedAsset", bundle / "mp3", bundle / "Theme"
    for folder in (shared, mp3, themes):
        folder.mkdir(parents=True)
    for shader in sorted((source / "SharedAsset").glob("*.GLSL")):
        shutil.copy(shader, shared / shader.name)
    for name, (original, changes) in SHADER_ALIASES.items():
        text = (source / "SharedAsset" / original).read_text()
        for old, new in changes:
            text = text.replace(old, new)
        (shared / name).write_text(text)
    write_shared(shared)
    write_music(mp3)
    png(bundle / "noEffect.png", 96, 96, disc(48, 48, 46, (90, 90, 96, 255), (60, 60, 66, 255)))
    for theme in sorted((source / "Theme").iterdir()):
        target = themes / theme.name
        target.mkdir()
        description = theme / f"{theme.name}.json"
        if theme.name in SCRAMBLED_THEMES:
            subprocess.run([scrambler, str(description), str(target / description.name)], check=True)
        else:
            shutil.copy(description, target / description.name)
        png(target / f"icon-{theme.name}@2x.png", 120, 120,
            disc(60, 60, 58, (250, 120, 140, 255), (120, 60, 160, 255)))
    journey = themes / "MV_Demo_Journey"
    if journey.exists():
        ffmpeg("-f", "lavfi", "-i", "aevalsrc=0.3*sin(2*PI*(300+900*t)*t)*exp(-3*t):s=44100:d=0.8", "-ac", "2",
               "-c:a", "aac", str(journey / "whoosh.m4a"))
    ffmpeg("-f", "lavfi", "-i", "color=c=black:s=480x480:r=30", "-f", "lavfi", "-i",
           "anullsrc=r=44100:cl=stereo", "-t", "10", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
           "-c:a", "aac", "-shortest", str(resources / "blackWithAudioTrack.mp4"))
    (bundle / ".made").write_text("kit bundle\n")


if __name__ == "__main__":
    main()
