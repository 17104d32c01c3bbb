"""The graphics engine's export, packed by the exchange module, read by
Python's zipfile and json and compared with the host's own export of the
same document: the same objects and instances, transforms and vertices
within a relative 1e-5."""
import json
import os
import shutil
import subprocess
import sys
import zipfile

ydhost, plugins, out = sys.argv[1:4]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
session = os.path.join(out, "check.session")
with open(session, "w") as f:
    f.write("\n".join([
        "load scenegl", "load sceneexchange",
        "scene-extrude block 0 1200 0 0 2000 0 2000 1500 0 1500",
        "scene-extrude tower 0 3000 3000 500 3800 500 3800 1300 3000 1300",
        "rect post 0 0 200 200", "scene-extrude cap 0 300 0 0 200 0 200 200 0 200",
        "scene-symbol posts cap", "scene-place-symbol p1 posts 5000 0 30", "scene-place-symbol p2 posts 6000 900 -60",
        "scene-camera -4000 -9000 8000 2200 1500 800 perspective",
        "gfx-create 0", "gfx-init 64 64", "gfx-sync",
        "gfx-export engine.brol", "exchange-export host.brol version 2",
        "gfx-release",
        # A second engine takes the archive in through the exchange module.
        "gfx-create 0", "gfx-init 64 64", "gfx-import engine.brol", "gfx-export second.brol", "gfx-release",
        "violations", "unload *"]) + "\n")
result = subprocess.run([ydhost, "run", session, "--plugins", plugins, "--out", out],
                        capture_output=True, text=True, timeout=120)
if result.returncode != 0 or "0 violations" not in result.stdout:
    sys.exit("ydhost run failed:\n" + result.stdout + result.stderr)

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def objects(path):
    z = zipfile.ZipFile(os.path.join(out, path))
    expect(z.testzip() is None, f"{path}: entries read back")
    names = z.namelist()
    expect(names[:4] == [".ydcameras", ".ydcustom", ".ydmaterials", ".ydscene"], f"{path}: streams {names}")
    json.loads(z.read(".ydcameras").rstrip(b"\0"))
    scene = json.loads(z.read(".ydscene").rstrip(b"\0"))
    return {o["objectId"]: o for o in scene}


def numbers(text):
    return [float(v) for v in text.split(",") if v]


def close(a, b):
    return len(a) == len(b) and all(abs(x - y) <= 1e-5 * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


engine, host, second = objects("engine.brol"), objects("host.brol"), objects("second.brol")
expect(set(engine) == set(host), f"objects: engine {sorted(engine)} host {sorted(host)}")
# The archive read into a second engine: the same objects, instances,
# transforms and vertices.
expect(set(second) == set(engine), f"second engine: {sorted(second)}")
for key, e2 in second.items():
    e = engine[key]
    expect(sorted(i["visID"] for i in e2["instance"]) == sorted(i["visID"] for i in e["instance"]),
           f"{key}: second engine's instances")
    t1 = sorted(numbers(i["transform"]) for i in e["instance"])
    t2 = sorted(numbers(i["transform"]) for i in e2["instance"])
    expect(len(t1) == len(t2) and all(close(a, b) for a, b in zip(t1, t2)), f"{key}: second engine's transforms")
    # The solids (the archive's reader also answers them as the object's
    # wire meshes, which the second engine files as wire parts too).
    v1 = sorted(numbers(m["vertices"]) for m in ((e["meshes"] or {}).get("0") or {}).values())
    v2 = sorted(numbers(m["vertices"]) for m in ((e2["meshes"] or {}).get("0") or {}).values())
    expect(len(v1) == len(v2) and all(close(a, b) for a, b in zip(v1, v2)), f"{key}: second engine's vertices")
for key, h in host.items():
    e = engine.get(key)
    if e is None:
        continue
    expect(len(e["instance"]) == len(h["instance"]), f"{key}: instance count")
    by_vis = {i["visID"]: i for i in e["instance"]}
    for hi in h["instance"]:
        ei = by_vis.get(hi["visID"])
        expect(ei is not None, f"{key}: instance {hi['visID']}")
        if ei:
            expect(close(numbers(ei["transform"]), numbers(hi["transform"])), f"{key}: transform of {hi['visID']}")
    # The solids: the in-process engine draws and keeps these (an outline
    # reaches it as a wire mesh it does not build for a shaded view).
    hv = [numbers(m["vertices"]) for meshes in (h["meshes"] or {}).values() for m in meshes.values()
          if m["meshType"] == 0]
    ev = [numbers(m["vertices"]) for meshes in (e["meshes"] or {}).values() for m in meshes.values()
          if m["meshType"] == 0]
    expect(len(hv) == len(ev) and all(close(a, b) for a, b in zip(sorted(hv), sorted(ev))), f"{key}: vertices")
expect(any(abs(numbers(i["transform"])[12] - 6000) < 1e-9 for o in engine.values() for i in o["instance"]),
       "the second symbol's placement arrived")
for f in failures:
    print("FAILED:", f)
if failures:
    sys.exit(1)
print("all checks passed:", len(host), "objects")
