"""The archives `ydhost run` writes, read by Python's zipfile, json and struct,
unzip and PIL: entry names, comments, deflate, the trailing zero byte,
duplicates after a second export, the stream layouts and the image sizes."""
import json
import os
import shutil
import struct
import subprocess
import sys
import zipfile

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from common import Checks, run_session  # noqa: E402

ydhost, plugins, out = sys.argv[1:4]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
Image.new("RGB", (300, 100), (200, 30, 30)).save(os.path.join(out, "wide.png"))
Image.new("RGB", (2000, 500), (30, 200, 30)).save(os.path.join(out, "long.png"))

scene = [
    "poly edge 0 0 100 0 100 50", "scene-fill edge 0",
    "rect a 0 0 200 100", "scene-texture a " + os.path.join(out, "wide.png"),
    "rect b 300 0 500 100", "scene-fill b 1 20", "scene-texture b " + os.path.join(out, "long.png"),
    "rect c 600 0 700 100", "scene-fill c 1 20",
    "scene-extrude box 0 50 0 0 10 0 10 10 0 10",
    "scene-camera 0 -100 100 0 0 0", "scene-light 1 10 20 30",
    "scene-background gradient 1 0 0 0 0 1",
    "scene-custom first 12345", "scene-custom second abc",
]
run_session(ydhost, plugins, out, scene + [
    "exchange-export v3.brol version 2 prepare",
    "exchange-export v1.brol version 0",
    "exchange-export v2.brol version 1",
    "exchange-export dup.brol version 2",
    "exchange-export dup.brol version 2",
])
c = Checks()
comments = {"v1.brol": b"version 0.1", "v2.brol": b"version 0.2", "v3.brol": b"version 0.3"}
for name, comment in comments.items():
    path = os.path.join(out, name)
    z = zipfile.ZipFile(path)
    infos = z.infolist()
    names = [i.filename for i in infos]
    c.expect(names[:4] == [".ydcameras", ".ydcustom", ".ydmaterials", ".ydscene"], f"{name}: streams first {names}")
    c.expect(names == sorted(names, key=lambda n: n.encode()), f"{name}: names in byte order {names}")
    c.expect("bkrndImg.png" in names, f"{name}: background image")
    for i in infos:
        data = z.read(i)
        c.expect(i.comment == comment, f"{name}/{i.filename}: comment {i.comment!r}")
        c.expect(i.compress_type == 8, f"{name}/{i.filename}: deflate")
        c.expect(data.endswith(b"\0"), f"{name}/{i.filename}: trailing zero byte")
        c.expect("/" not in i.filename and "\\" not in i.filename, f"{name}/{i.filename}: no folder part")
    t = subprocess.run(["unzip", "-t", path], capture_output=True, text=True)
    c.expect(t.returncode == 0 and "No errors detected" in t.stdout, f"{name}: unzip -t\n{t.stdout}")
    cameras = json.loads(z.read(".ydcameras")[:-1])
    c.expect(len(cameras) == 1 and cameras[0]["Projection"] == "Perspective", f"{name}: cameras {cameras}")
    c.expect(cameras[0]["eyeLoc"] == {"x": 0.0, "y": -100.0, "z": 100.0} or cameras[0]["eyeLoc"]["y"] == -100,
             f"{name}: eye")
    custom = z.read(".ydcustom")[:-1]
    records = []
    at = 0
    while at < len(custom):
        (n,) = struct.unpack_from("<Q", custom, at)
        key = custom[at + 8:at + 8 + n]
        (m,) = struct.unpack_from("<Q", custom, at + 8 + n)
        records.append((key, custom[at + 16 + n:at + 16 + n + m]))
        at += 16 + n + m
    c.expect(records == [(b"first", b"12345"), (b"second", b"abc")], f"{name}: custom {records}")
    bg = Image.open(z.open("bkrndImg.png"))
    c.expect(bg.size == (512, 512) and bg.mode == "RGBA", f"{name}: background {bg.size} {bg.mode}")
    c.expect(bg.getpixel((0, 511))[:3] == (255, 0, 0), f"{name}: gradient starts with the first colour at the bottom")

# Version 0.3: JSON scene and materials; prepared textures.
z = zipfile.ZipFile(os.path.join(out, "v3.brol"))
scene_json = json.loads(z.read(".ydscene")[:-1])
c.expect(len(scene_json) == 6, f"v3: objects {len(scene_json)}")
c.expect(all(list(o.keys()) == sorted(o.keys()) for o in scene_json), "v3: members in byte order")
c.expect(scene_json[-1]["light"]["isLightPresent"] is True and "meshes" not in scene_json[-1], "v3: light object")
c.expect(any("4294967295" in g for o in scene_json if o.get("meshes") for g in o["meshes"].values()), "v3: ordinary index")
json.loads(subprocess.run([sys.executable, "-m", "json.tool"], input=z.read(".ydmaterials")[:-1],
                          capture_output=True, check=True).stdout)
materials = json.loads(z.read(".ydmaterials")[:-1])
textured = [m for m in materials if m.get("hasColorTex")]
c.expect(len(textured) == 2, f"v3: textured materials {materials}")
for m in textured:
    c.expect("hasMaskTex" in m and m["colorBytesPerPixel"] == 4, f"v3: prepared texture record {m}")
    img = Image.open(z.open(m["texName"]))
    c.expect(m["colorBytesPerRow"] == img.size[0] * 4, f"v3: bytes per row {m}")
sizes = sorted(Image.open(z.open(m["texName"])).size for m in textured)
c.expect(sizes == [(256, 64), (256, 128)], f"v3: prepared sizes {sizes}")
c.expect(b"\r\n" in z.read(".ydmaterials"), "v3: materials lines end with CR LF")

# Version 0.1: text scene with CR LF, binary materials.
z = zipfile.ZipFile(os.path.join(out, "v1.brol"))
text = z.read(".ydscene")[:-1]
c.expect(text.startswith(b"ObjectBegin\r\n") and text.endswith(b"ObjectEnd\r\n"), "v1: text records")
c.expect(text.count(b"ObjectBegin") == 6 and text.count(b"MeshesEndHere") == 5, "v1: record counts")
binary = z.read(".ydmaterials")[:-1]
at, indices = 0, []
while at + 28 <= len(binary):
    index, r, g, b, opacity, color_at, mask_at = struct.unpack_from("<ifffiii", binary, at)
    indices.append(index)
    end = at + 28
    if color_at:
        w, h, size, bpp = struct.unpack_from("<iiiB", binary, at + color_at)
        c.expect(color_at == 28 and size == w * h * bpp, f"v1: block {w}x{h} {size} {bpp}")
        end = at + color_at + 16 + size
    at = end
c.expect(at == len(binary), "v1: records fill the stream")
c.expect(indices == list(range(1, len(indices) + 1)) and len(indices) >= 3, f"v1: material indices {indices}")
z = zipfile.ZipFile(os.path.join(out, "v2.brol"))
c.expect(z.read(".ydscene").startswith(b"ObjectBegin"), "v2: text scene")
c.expect(z.read(".ydmaterials").startswith(b"["), "v2: JSON materials")

# A second export into the same archive appends a second set of entries.
names = [i.filename for i in zipfile.ZipFile(os.path.join(out, "dup.brol")).infolist()]
half = len(names) // 2
c.expect(len(names) % 2 == 0 and names[:half] == names[half:], f"dup: two sets {names}")
c.done()
