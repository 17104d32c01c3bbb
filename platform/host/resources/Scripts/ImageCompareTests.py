# Compares a reference image with the entries of its settings file.
#
# Inputs (texts set by the caller): testFilePath, the reference image;
# dirPath, the folder of the settings file and of the images it names;
# settingsfile, the settings file's name without ".csv".
#
# Each entry passes when its template image is found in the reference image
# at least "Num000 Matches" times with a score of at least "Sensitivity"
# (normalised cross-correlation times 1000, the template tried turned by up
# to "Angle tol" degrees either way), and, with "Entire image" on, when the
# reference image and the entry's base image agree: a mean-square score
# (1000 times one minus the normalised root mean square difference) of at
# least "Mean Sqr" and a histogram intersection of at least "Hist diff".
# "Solid Search" ignores the template's white pixels; "Color" is the least
# colour agreement (one minus the mean absolute colour difference) a match
# must reach. The results file "<settingsfile>_results.csv" holds, per
# entry, the values measured and "Pass" or "Fail"; the result image
# "<settingsfile>_result.png" marks the matches on the reference image.
import os

import numpy as np
from PIL import Image, ImageDraw

COLUMNS = ["Template Image File", "Sensitivity", "Solid Search", "Num000 Matches", "Entire image", "Mean Sqr",
           "Hist diff", "Color", "Angle tol", "Base Image"]


def load_rgb(path):
    with Image.open(path) as image:
        return np.asarray(image.convert("RGB"), dtype=np.float64)


def normalised_rmse(a, b):
    """Root mean square difference over every channel of every pixel, 0 to 1."""
    if a.shape != b.shape:
        return 1.0
    return float(np.sqrt(np.mean(((a - b) / 255.0) ** 2)))


def mean_square_score(a, b):
    return 1000.0 * (1.0 - normalised_rmse(a, b))


def histogram_intersection(a, b):
    total = 0.0
    for c in range(3):
        ha, _ = np.histogram(a[..., c], bins=256, range=(0, 256))
        hb, _ = np.histogram(b[..., c], bins=256, range=(0, 256))
        total += np.minimum(ha / max(ha.sum(), 1), hb / max(hb.sum(), 1)).sum()
    return float(total / 3.0)


def _sums(image, h, w):
    s = np.pad(image, ((1, 0), (1, 0))).cumsum(0).cumsum(1)
    return s[h:, w:] - s[:-h, w:] - s[h:, :-w] + s[:-h, :-w]


def match_scores(gray, template, mask):
    """Normalised cross-correlation of the template at every placement."""
    th, tw = template.shape
    if th > gray.shape[0] or tw > gray.shape[1] or mask.sum() == 0:
        return np.zeros((0, 0))
    n = mask.sum()
    t = np.where(mask, template - template[mask].mean(), 0.0)
    tnorm = np.sqrt((t ** 2).sum())
    shape = (gray.shape[0] + th, gray.shape[1] + tw)
    f = np.fft.rfft2(gray, shape)
    corr = np.fft.irfft2(f * np.conj(np.fft.rfft2(t, shape)), shape)[: gray.shape[0] - th + 1, : gray.shape[1] - tw + 1]
    m = mask.astype(np.float64)
    fm = np.conj(np.fft.rfft2(m, shape))
    s1 = np.fft.irfft2(f * fm, shape)[: corr.shape[0], : corr.shape[1]]
    s2 = np.fft.irfft2(np.fft.rfft2(gray ** 2, shape) * fm, shape)[: corr.shape[0], : corr.shape[1]]
    var = np.maximum(s2 - s1 ** 2 / n, 0.0)
    denominator = np.sqrt(var) * tnorm
    with np.errstate(divide="ignore", invalid="ignore"):
        scores = np.where(denominator > 1e-9, corr / denominator, 0.0)
    return np.clip(scores, -1.0, 1.0)


def find_matches(reference, template, solid, minimum, angle_tol):
    gray = reference.mean(axis=2)
    found = []
    angles = [0] if angle_tol < 1 else sorted({0, -angle_tol, angle_tol})
    for angle in angles:
        turned = Image.fromarray(template.astype(np.uint8)).rotate(angle, expand=True, fillcolor=(255, 255, 255))
        t = np.asarray(turned, dtype=np.float64)
        tg = t.mean(axis=2)
        mask = tg < 250 if solid else np.ones(tg.shape, dtype=bool)
        scores = match_scores(gray, tg, mask)
        if scores.size == 0:
            continue
        h, w = tg.shape
        while True:
            y, x = np.unravel_index(np.argmax(scores), scores.shape)
            score = scores[y, x] * 1000.0
            if score < minimum:
                break
            found.append((score, int(x), int(y), w, h, t))
            scores[max(0, y - h // 2): y + h // 2 + 1, max(0, x - w // 2): x + w // 2 + 1] = -1.0
    found.sort(key=lambda m: -m[0])
    return found


def colour_agreement(reference, match):
    score, x, y, w, h, t = match
    region = reference[y: y + h, x: x + w]
    return 1.0 - float(np.mean(np.abs(region - t)) / 255.0)


def read_settings(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        fields = line.split(",")
        while fields and fields[-1] == "":
            fields.pop()
        if not fields:
            continue
        fields += [""] * (10 - len(fields))
        rows.append(fields[:10])
    return rows


def number(text, kind=float):
    try:
        return kind(float(text))
    except ValueError:
        return kind(0)


def compare(test_file, folder, settings_name):
    reference = load_rgb(test_file)
    rows = read_settings(os.path.join(folder, settings_name + ".csv"))
    marked = Image.fromarray(reference.astype(np.uint8))
    pen = ImageDraw.Draw(marked)
    out = [",".join(COLUMNS + ["Result"])]
    for fields in rows:
        name, sensitivity, solid, matches, entire, mean_sqr, hist, colour, angle, base = fields
        sensitivity, matches, angle = number(sensitivity), number(matches, int), number(angle, int)
        mean_sqr, hist, colour = number(mean_sqr), number(hist), number(colour)
        solid, entire = solid.lower() == "true", entire.lower() == "true"
        passed = True
        best, found_count, colour_seen = 0.0, 0, 1.0
        template_path = os.path.join(folder, name)
        if os.path.isfile(template_path):
            found = find_matches(reference, load_rgb(template_path), solid, sensitivity, angle)
            if colour > 0:
                found = [m for m in found if colour_agreement(reference, m) >= colour]
            found_count = len(found)
            best = found[0][0] if found else 0.0
            colour_seen = colour_agreement(reference, found[0]) if found else 0.0
            for score, x, y, w, h, _ in found:
                pen.rectangle([x, y, x + w - 1, y + h - 1], outline=(255, 0, 0))
            passed = found_count >= matches
        else:
            passed = False
        measured_mean, measured_hist = 0.0, 0.0
        if entire:
            base_path = os.path.join(folder, base)
            if base and os.path.isfile(base_path):
                other = load_rgb(base_path)
                measured_mean = mean_square_score(reference, other)
                measured_hist = histogram_intersection(reference, other) if other.shape == reference.shape else 0.0
                passed = passed and measured_mean >= mean_sqr and measured_hist >= hist
            else:
                passed = False
        out.append(",".join([name, "%d" % int(round(best)), "TRUE" if solid else "FALSE", "%d" % found_count,
                             "TRUE" if entire else "FALSE", "%f" % measured_mean, "%f" % measured_hist,
                             "%f" % colour_seen, "%d" % angle, base, "Pass" if passed else "Fail"]))
    with open(os.path.join(folder, settings_name + "_results.csv"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    marked.save(os.path.join(folder, settings_name + "_result.png"))


if __name__ == "__main__" and "testFilePath" in globals():
    compare(testFilePath, dirPath, settingsfile)  # noqa: F821 (set by the caller)
