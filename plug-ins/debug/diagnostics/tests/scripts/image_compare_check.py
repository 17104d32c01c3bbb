"""The comparison script's full-image measures checked against ImageMagick.

Fixture pairs are made here (a noise image, a shifted copy, a colour cast, a
small patch, identical images); the script's normalised root mean square
difference must equal `compare -metric RMSE` (its normalised value, in
parentheses) within 1e-6 relative, and the mean-square score and histogram
intersection keep their bounds (identical images give 1000 and 1)."""
import importlib.util
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

script = sys.argv[1]
spec = importlib.util.spec_from_file_location("imagecompare", script)
compare = importlib.util.module_from_spec(spec)
spec.loader.exec_module(compare)

rng = np.random.default_rng(7)
base = rng.integers(0, 256, (40, 60, 3), dtype=np.uint8)
patch = base.copy()
patch[10:20, 10:30] = 255
pairs = {
    "same": (base, base.copy()),
    "shift": (base, np.roll(base, 3, axis=1)),
    "cast": (base, np.clip(base.astype(int) + 17, 0, 255).astype(np.uint8)),
    "patch": (base, patch),
    "black-white": (np.zeros((8, 8, 3), np.uint8), np.full((8, 8, 3), 255, np.uint8)),
}
failures = 0
with tempfile.TemporaryDirectory() as folder:
    for name, (a, b) in pairs.items():
        pa, pb = os.path.join(folder, name + "_a.png"), os.path.join(folder, name + "_b.png")
        Image.fromarray(a).save(pa)
        Image.fromarray(b).save(pb)
        done = subprocess.run(["compare", "-precision", "15", "-metric", "RMSE", pa, pb, "null:"], capture_output=True, text=True)
        found = re.search(r"\(([-0-9.e]+)\)", done.stderr)
        if not found:
            print(name, "no ImageMagick value:", done.stderr)
            failures += 1
            continue
        expected = float(found.group(1))
        ours = compare.normalised_rmse(compare.load_rgb(pa), compare.load_rgb(pb))
        close = abs(ours - expected) <= 1e-6 * max(abs(expected), 1e-12) or (expected == 0 and ours == 0)
        print("%-12s ImageMagick %.9f ours %.9f %s" % (name, expected, ours, "ok" if close else "DIFFERENT"))
        failures += not close
        score = compare.mean_square_score(compare.load_rgb(pa), compare.load_rgb(pb))
        hist = compare.histogram_intersection(compare.load_rgb(pa), compare.load_rgb(pb))
        if not (0 <= score <= 1000 and 0 <= hist <= 1.000001):
            print(name, "measure out of bounds", score, hist)
            failures += 1
        if name == "same" and (score != 1000 or abs(hist - 1) > 1e-12):
            print("identical images must score 1000 and 1:", score, hist)
            failures += 1
    # The template search finds a cut-out where it was cut, and no more.
    cut = base[5:25, 30:50]
    found = compare.find_matches(base.astype(float), cut.astype(float), False, 900, 0)
    if not found or (found[0][1], found[0][2]) != (30, 5):
        print("template not found where it was cut:", found[:1])
        failures += 1
sys.exit(1 if failures else 0)
