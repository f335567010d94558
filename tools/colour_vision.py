#!/usr/bin/python3
"""Shows a screenshot as a player with a colour vision deficiency sees it.

    tools/colour_vision.py SHOT.png OUTDIR [--pair NAME X1,Y1 X2,Y2]...

Writes OUTDIR/<shot>-deuteranopia.png, -protanopia.png, -tritanopia.png and -greyscale.png. The
three deficiencies are the simulation of Machado, Oliveira and Fernandes (2009) at severity 1.0,
the full loss of one kind of cone, applied to linear RGB as the paper's matrices expect; the
greyscale keeps the relative luminance alone, as a print or a phone's grey mode shows it.

Each --pair names two points of the shot (pixels from the top-left corner), for instance a junk
item and a healthy one; for each view the tool prints how far apart the two look, as the CIE76
colour difference of the 5 x 5 pixels around each point (above about 10 the two are told apart
at a glance, under about 3 they look the same) and as the WCAG contrast of their luminances.

Debian's own python3 runs this (numpy and matplotlib from python3-numpy and python3-matplotlib).
"""

import argparse
import pathlib
import sys

import matplotlib.image
import numpy

# Machado et al. 2009, Table 1, severity 1.0: linear RGB to the linear RGB the dichromat sees.
SIMULATIONS = {
    "protanopia": numpy.array([[0.152286, 1.052583, -0.204868],
                               [0.114503, 0.786281, 0.099216],
                               [-0.003882, -0.048116, 1.051998]]),
    "deuteranopia": numpy.array([[0.367322, 0.860646, -0.227968],
                                 [0.280085, 0.672501, 0.047413],
                                 [-0.011820, 0.042940, 0.968881]]),
    "tritanopia": numpy.array([[1.255528, -0.076749, -0.178779],
                               [-0.078411, 0.930809, 0.147602],
                               [0.004733, 0.691367, 0.303900]]),
}
LUMINANCE = numpy.array([0.2126, 0.7152, 0.0722])
PATCH = 2  # pixels each side of a point


def to_linear(srgb):
    return numpy.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    linear = numpy.clip(linear, 0.0, 1.0)
    return numpy.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def views(linear):
    """Each view of the shot's linear RGB pixels (height x width x 3), by name."""
    out = {name: linear @ matrix.T for name, matrix in SIMULATIONS.items()}
    grey = linear @ LUMINANCE
    out["greyscale"] = numpy.repeat(grey[..., None], 3, axis=2)
    return out


def lab(linear_rgb):
    """CIELAB (D65) of linear sRGB colours."""
    xyz = linear_rgb @ numpy.array([[0.4124, 0.3576, 0.1805],
                                    [0.2126, 0.7152, 0.0722],
                                    [0.0193, 0.1192, 0.9505]]).T
    xyz = xyz / numpy.array([0.95047, 1.0, 1.08883])
    f = numpy.where(xyz > (6 / 29) ** 3, numpy.cbrt(xyz), xyz / (3 * (6 / 29) ** 2) + 4 / 29)
    return numpy.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]),
                        200 * (f[..., 1] - f[..., 2])], axis=-1)


def patch(linear, point):
    x, y = point
    height, width = linear.shape[:2]
    if not (0 <= x < width and 0 <= y < height):
        sys.exit(f"colour_vision: the point {x},{y} is outside the {width} x {height} shot")
    block = linear[max(0, y - PATCH):y + PATCH + 1, max(0, x - PATCH):x + PATCH + 1]
    return block.reshape(-1, 3).mean(axis=0)


def contrast(a, b):
    la, lb = float(a @ LUMINANCE), float(b @ LUMINANCE)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def point(text):
    try:
        x, y = (int(v) for v in text.split(","))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is not X,Y in whole pixels")
    return x, y


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shot", type=pathlib.Path)
    parser.add_argument("outdir", type=pathlib.Path)
    parser.add_argument("--pair", nargs=3, action="append", default=[],
                        metavar=("NAME", "X1,Y1", "X2,Y2"))
    args = parser.parse_args()
    pairs = [(name, point(a), point(b)) for name, a, b in args.pair]

    pixels = matplotlib.image.imread(args.shot)
    if pixels.dtype != numpy.float32 or pixels.ndim != 3:
        sys.exit(f"colour_vision: {args.shot} is not an RGB or RGBA PNG")
    linear = to_linear(pixels[..., :3].astype(numpy.float64))
    args.outdir.mkdir(parents=True, exist_ok=True)
    shown = {"colour": linear, **views(linear)}
    for name, seen in shown.items():
        if name != "colour":
            matplotlib.image.imsave(args.outdir / f"{args.shot.stem}-{name}.png", to_srgb(seen))
        for label, a, b in pairs:
            pa, pb = patch(seen, a), patch(seen, b)
            delta = float(numpy.linalg.norm(lab(pa) - lab(pb)))
            print(f"{args.shot.stem} {name:12} {label}: dE {delta:5.1f}, "
                  f"contrast {contrast(pa, pb):4.2f}:1")


if __name__ == "__main__":
    main()
