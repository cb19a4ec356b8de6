"""Writes the beauty look's three tone curves as .acv files: composite, red, green and blue, (input, output) points."""
import struct
import sys

CURVES = {
    # A lift of the shadows and mid-tones.
    "lut1.acv": [[(0, 0), (64, 84), (160, 186), (255, 255)], [(0, 0), (255, 255)], [(0, 0), (255, 255)],
                 [(0, 0), (255, 255)]],
    # Warmer: a little more red, a little less blue.
    "lut2.acv": [[(0, 0), (255, 255)], [(0, 0), (128, 140), (255, 255)], [(0, 0), (255, 255)],
                 [(0, 0), (128, 118), (255, 250)]],
    # A gentle S for contrast.
    "lut3.acv": [[(0, 0), (60, 50), (190, 205), (255, 255)], [(0, 0), (255, 255)], [(0, 0), (255, 255)],
                 [(0, 0), (255, 255)]],
}

folder = sys.argv[1]
for name, curves in CURVES.items():
    data = struct.pack(">hh", 4, len(curves))
    for points in curves:
        data += struct.pack(">H", len(points))
        for inp, out in points:
            data += struct.pack(">HH", out, inp)
    with open(f"{folder}/{name}", "wb") as file:
        file.write(data)
