#!/usr/bin/python3
"""Sessions of `ydhost run` with the catalogue module against the loopback
catalogue server, checked from the outside: the dump, the files left in the
temporary folder, the server's request log, and the host's 3DS import
against `assimp info` of Debian's test models.

    check_sessions.py <ydhost> <plug-in folder> <output folder>
"""
import json
import os
import re
import shutil
import subprocess
import sys

YDHOST, PLUGINS, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
ROOT = os.getcwd()
TESTMODELS = "/usr/share/assimp/models/3DS"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(name, lines, planted=()):
    out = os.path.join(OUT, name)
    shutil.rmtree(out, ignore_errors=True)
    tmp = os.path.join(out, "tmp")
    os.makedirs(tmp)
    for folder in planted:
        os.makedirs(os.path.join(tmp, folder))
    session = os.path.join(out, name + ".session")
    with open(session, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, TMPDIR=tmp)
    p = subprocess.run([YDHOST, "run", session, "--plugins", PLUGINS, "--out", out], env=env,
                       capture_output=True, text=True, timeout=300)
    check(p.returncode == 0, "%s: ydhost answered %d: %s" % (name, p.returncode, p.stderr[-2000:]))
    dump = {}
    path = os.path.join(out, name + ".json")
    if os.path.exists(path):
        with open(path) as f:
            dump = json.load(f)
    return p.stdout, dump, out


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("members", []))


def resources(dump):
    return list(walk(dump.get("resources", [])))


def named(dump, name):
    return [r for r in resources(dump) if r.get("name") == name]


def layer_objects(dump):
    return [m for layer in dump.get("layers", []) for m in layer.get("members", [])]


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)


PRELUDE = ["web-server catalogue", "setting Objexa IntegrationAddress {catalogue}/integration/",
           "setting Objexa CatalogueAPIAddress {catalogue}/api", "load Objexa"]


def browse(*clicks):
    return ["web-page click \"%s\"" % c for c in clicks] + ["web-page close", "tool-mode 0 0"]


# 1. The demo: browse, download the chair with its data, place it twice.
with open(os.path.join(ROOT, "scripts", "demo-objexa.session")) as f:
    demo = [l.rstrip("\n") for l in f if not l.startswith("dump-") and not l.startswith("unload")]
# A folder planted where an icon named straight after "../Evil" would go:
# only an icon kept inside the download folder can be written.
text, dump, out = run("demo", demo + ["dump-json before.json", "recalc chair", "recalc turned", "dump-json demo.json",
                                      "type-properties", "unload *"], planted=["Evil.png"])
check("0 violations" in text, "demo: host violations")
# The catalogue kind's type properties, as it set them while the host
# initialised it: it keeps its content (20), and 3.
kinds = {}
for m in re.finditer(r"^type (-?\d+) property (\d+) = (-?\d+)$", text, re.M):
    kinds.setdefault(m.group(1), {})[int(m.group(2))] = int(m.group(3))
check(any(p.get(20) == 1 and p.get(3) == 1 for p in kinds.values()),
      "demo: the catalogue kind's type properties 20 and 3 set to 1, got %s" % kinds)
placed = [o for o in layer_objects(dump) if o.get("definition") == "Objexa"]
with open(os.path.join(out, "before.json")) as f:
    before = [o for o in layer_objects(json.load(f)) if o.get("definition") == "Objexa"]
check([[m["id"] for m in walk(o.get("members", []))] for o in placed] ==
      [[m["id"] for m in walk(o.get("members", []))] for o in before] and len(placed) == 2,
      "demo: a recalculation leaves the placed objects' content as the tool put it in")
check(len(placed) == 2, "demo: two catalogue objects placed, found %d" % len(placed))
check([f.get("locked") for f in named(dump, "BIM_Data")] == [True], "demo: the configuration format is locked")
if len(placed) == 2:
    first, turned = placed
    check(first["at"][:2] == [2000.0, 3000.0] and first["rotation"] == 0.0, "demo: first chair at (2000, 3000), 0 deg")
    check(turned["at"][:2] == [5000.0, 1000.0] and abs(turned["rotation"] - 90.0) < 1e-9,
          "demo: dragged chair at (5000, 1000) turned by 90 deg, got %s %s" % (turned["at"], turned["rotation"]))
    for o in placed:
        records = {r["format"]: r.get("values", {}) for r in o.get("aux", [])}
        params = records.get("Objexa", {})
        check(params.get("__SymbolName") == "Acme_chair-01" and params.get("__Version") == 2300,
              "demo: symbol name and data version of the placed object")
        check(params.get("NominalWidth") == "500.00" and params.get("WeightNet") == "7.12" and
              params.get("ManufacturerName") == "Acme" and params.get("IFCClassification") == "Furniture",
              "demo: product parameters %s" % params)
        hidden = records.get("__HRX_Hidden_BIM_Data", {})
        check(hidden.get("ProductGUID") == "chair-01" and hidden.get("ProductVersion") == "3" and
              hidden.get("ProductURL", "").endswith("/integration/product/chair-01") and hidden.get("CloudIDS") == "",
              "demo: hidden product record %s" % hidden)
        # An object's IFC data are one hidden record named after its entity.
        check("HRX_IfcFurnishingElement" in records and "HRX_IfcBuildingElementProxy" not in records,
              "demo: furniture gets the furnishing entity")
        check("BIM_Data" in records, "demo: the configuration record")
        order = [r["format"] for r in o.get("aux", []) if "format" in r]
        check(order[:3] == ["Objexa", "__HRX_Hidden_BIM_Data", "BIM_Data"],
              "demo: the hidden and configuration records follow the parameters: %s" % order)
        members = list(walk(o.get("members", [])))
        check([m["type"] for m in members] == ["kGroupNode", "kSymbolNode"] and
              members[1].get("definition") == "Acme_chair-01_geom" and members[1]["at"] == [0.0, 0.0, 0.0],
              "demo: the object holds a group with the geometry symbol at its origin")
widgets = re.findall(r"^widget (\d+) kind 1 \"\" for (\S+)$", text, re.M)
check([int(w[0]) for w in widgets] == list(range(2, 15)) and widgets[0][1] == "ProductName" and
      widgets[-1][1] == "IFCClassification" and "__Version" not in text.split("widget 2 ")[-1].split("launches")[0],
      "demo: the shape pane shows the thirteen product texts as widgets 2 to 14: %s" % widgets)
pset = named(dump, "Objexa_Pset_XA")
check(len(pset) == 1, "demo: the custom property set is defined once")
if pset:
    fields = [f["name"] for f in pset[0].get("fields", [])]
    check(len(fields) == 38 and fields[0] == "XA_prodfam" and fields[5] == "XA_edinum" and fields[-1] == "XA_antarctica",
          "demo: the property set's 38 properties in order")
folder = named(dump, "Catalogue Objects")
check(len(folder) == 1 and [m.get("name") for m in folder[0].get("members", [])] ==
      ["Catalogue Geometry", "Acme_chair-01"], "demo: the catalogue folder holds the geometry folder and the symbol")
geometry = named(dump, "Acme_chair-01_geom")
meshes = [m for m in walk(geometry[0].get("members", []))] if geometry else []
meshes = [m for m in meshes if m["type"] == "kMeshNode"]
check(len(meshes) == 6 and sum(m["faces"] for m in meshes) == 72, "demo: the chair's six meshes, 72 faces")
boxes = sorted(tuple(map(tuple, m["bounds"])) for m in meshes)
check(((0.0, 500.0, 460.0), (500.0, 550.0, 900.0)) in boxes, "demo: the chair's back stands at y 500..550, z 460..900")
check(((0.0, 0.0, 420.0), (500.0, 550.0, 460.0)) in boxes, "demo: the seat lies at z 420..460")
images = [r.get("name") for r in resources(dump) if r.get("type") == "kPaintNode"]
check("Acme" in images and "Birch & Co" in images, "demo: manufacturer icons as image resources %s" % images)
check("../Evil" in images, "demo: the icon of a manufacturer named \"../Evil\" is kept inside the download folder")
folder_images = named(dump, "Catalogue Images")
check(len(folder_images) == 1 and sorted(m.get("name") for m in folder_images[0].get("members", [])) ==
      ["../Evil", "Acme", "Birch & Co"], "demo: the fetched icons are filed in the images folder: %s" % folder_images)
check(files_under(os.path.join(out, "tmp")) == [] and os.listdir(os.path.join(out, "tmp")) == ["Evil.png"],
      "demo: the temporary folder is left empty: %s" % files_under(os.path.join(out, "tmp")))
with open(os.path.join(out, "webservices", "requests.log")) as f:
    requests = f.read().splitlines()
check(any(r.startswith("GET /icons/Birch%20%26%20Co.png?gzip gzip") for r in requests),
      "demo: the gzip icon was asked for with gzip accepted")
check(any(r.startswith("POST /api/GetFeaturedManufacturers2") for r in requests), "demo: the manufacturers request")
icon_requests = [r for r in requests if ".png" in r.split()[1]]
check(len(icon_requests) == 3 and all(r.endswith(" host=objexa.invalid") for r in icon_requests),
      "demo: each icon is asked with the catalogue web site's host: %s" % icon_requests)
check("web: external https://127.0.0.1:1/about" in text and "url https://127.0.0.1:1/about" in text,
      "demo: an external web address goes to the browser")
check("url file:" not in text, "demo: a file address is not opened")
check("web: run ObjexaBrowserHelpID at 0,0 size 1440x810" in text,
      "demo: the first dialog opens at the monitor's corner with three quarters of its size")
screen_text, _, _ = run("screen", PRELUDE + ["screen 2560 1440", "tool ObjexaTool"] + browse() + ["tool-end", "web-log"])
check("web: run ObjexaBrowserHelpID at 0,0 size 1920x1080" in screen_text,
      "screen: the first dialog takes three quarters of the whole monitor, task bar included: %s" %
      re.findall(r"^web: run .*$", screen_text, re.M))
check(text.count("progress dialog ") == 1, "demo: one progress dialog (the model), none for the product data")
bar = [l for l in text.splitlines() if l.startswith("progress dialog ")]
check(bar and re.search(r" 100/0\b", bar[0]), "demo: the download's bar follows its percentage to the end, its maximum left to the host: %s" % bar)
check(not re.search(r"^progress dialog .*\n  line ", text, re.M), "demo: the progress dialog shows its bar only")
check("web: transfer handles configured 4" in text, "demo: every module transfer went to the host first")

# 2. Hostile or unusable download names: refused, nothing written outside.
hostile = ["dots", "slash", "backslash", "control", "noext", "err", "obj"]
lines = PRELUDE + ["tool ObjexaTool"]
for h in hostile:
    lines += browse("hostile-%s/model" % h)
lines += ["tool-click 0 0", "tool-complete as nothing", "tool-end", "alerts", "web-log", "dump-json hostile.json"]
text, dump, out = run("hostile", lines)
alerts = [l for l in text.splitlines() if l.startswith("alert inform")]
check(sum("could not be used" in a for a in alerts) == 6, "hostile: six unusable names alerted: %s" % alerts)
check(sum("cannot be imported" in a for a in alerts) == 1, "hostile: the .obj download is unsupported")
check(all(" refused" in l for l in text.splitlines() if l.startswith("web: download")),
      "hostile: every download refused")
check(not [o for o in layer_objects(dump) if o.get("definition") == "Objexa"], "hostile: nothing placed")
check(not named(dump, "Catalogue Objects"), "hostile: no catalogue symbol")
check(files_under(os.path.join(out, "tmp")) == [], "hostile: nothing left in the temporary folder")
check(not [f for f in files_under(OUT) if "escape" in f or "evil" in f.lower() or "dir.3ds" in f],
      "hostile: no file of a hostile name anywhere")

# 3. Product data that is no JSON: nothing of it is taken over, the model is
# imported all the same and stays a plain symbol, no catalogue symbol is made
# of it and the tool gets no symbol to place.
lines = PRELUDE + ["tool ObjexaTool"] + browse("broken-01/model", "broken-01/info") + \
        ["tool-click 0 0", "tool-complete", "tool-end", "alerts", "dump-json broken.json"]
text, dump, out = run("broken", lines)
check("could not be used" not in text, "broken: no alert")
symbols = [r.get("name") for r in resources(dump) if r.get("type") == "kSymDefNode"]
check(symbols == ["Broken"], "broken: the model stays as its own symbol, got %s" % symbols)
check(not [r for r in resources(dump) if "Objexa" in json.dumps(r.get("members", []))],
      "broken: no catalogue object made of it")
check(not layer_objects(dump), "broken: the layer stays empty")
check(files_under(os.path.join(out, "tmp")) == [], "broken: the download is deleted")

# 3b. A model no importer can read (a 3DS and a SketchUp file), while the
# user has an object selected: the user is told, the selection stays in the
# drawing as it was and no product symbol is made of it.
for product in ("garbled-10", "garbled-11"):
    lines = PRELUDE + ["rect mine 0 0 100 100", "select mine", "tool ObjexaTool"] + \
        browse(product + "/model", product + "/info") + ["tool-end", "alerts", "dump-json %s.json" % product]
    text, dump, out = run(product, lines)
    check("The catalogue download could not be used." in text, "%s: the failed import is said so" % product)
    check([(o.get("type"), o.get("selected")) for o in layer_objects(dump)] == [("kBoxNode", True)],
          "%s: the user's rectangle stays, selected: %s" % (product, layer_objects(dump)))
    check(not [r for r in resources(dump) if r.get("type") == "kSymDefNode"], "%s: no symbol made" % product)

# 4. Placement undo: the undo event takes the placed object away, the symbol stays.
lines = PRELUDE + ["tool ObjexaTool"] + browse("table-02/model", "table-02/info") + \
        ["tool-click 100 200", "tool-complete as table", "tool-end", "dump-json before.json", "undo",
         "dump-json undo.json"]
text, dump, out = run("undo", lines)
with open(os.path.join(out, "before.json")) as f:
    before = json.load(f)
tables = [o for o in layer_objects(before) if o.get("definition") == "Objexa"]
check(len(tables) == 1 and tables[0]["at"][:2] == [100.0, 200.0], "undo: the table placed at (100, 200)")
if tables:
    records = {r["format"] for r in tables[0].get("aux", [])}
    check("HRX_IfcBuildingElementProxy" in records, "undo: a product without IFC class gets the proxy entity")
check(not [o for o in layer_objects(dump) if o.get("definition") == "Objexa"], "undo: the placement is undone")
check(named(dump, "Acme_table-02"), "undo: the downloaded symbol stays")

# 5. The update check: the sofa's catalogue has a newer edition, the chair is
# current; both are examined, the sofa takes the new data.
lines = PRELUDE + ["tool ObjexaTool"] + browse("sofa-05/model", "sofa-05/info") + \
        ["tool-click 0 0", "tool-complete as sofa"] + browse("Catalogue home", "chair-01/model", "chair-01/info") + \
        ["tool-click 3000 0", "tool-complete as chair", "select sofa chair",
         "web-page click \"update data\"", "web-page close", "tool-mode 2 2",
         "select chair", "tool-mode 2 2", "modebar calls", "tool-end", "alerts", "web-log", "dump-json update.json"]
text, dump, out = run("update", lines)
# The info group's buttons act as push buttons: after the set-up and after
# each of the two update checks, no button of the group stays chosen.
check(text.count("choice 2 0\n") == 3, "update: the info group left without a chosen button: %d"
      % text.count("choice 2 0\n"))
objects = {o["aux"][0]["values"].get("Product_SKU"): o for o in layer_objects(dump) if o.get("definition") == "Objexa"}
check(set(objects) == {"sofa-05", "chair-01"}, "update: sofa and chair placed")
if set(objects) == {"sofa-05", "chair-01"}:
    def values(o, fmt):
        return next((r["values"] for r in o["aux"] if r["format"] == fmt), {})
    check(values(objects["sofa-05"], "Objexa").get("ProductName") == "Sofa II", "update: the sofa takes the newer data")
    check(values(objects["sofa-05"], "__HRX_Hidden_BIM_Data").get("ProductVersion") == "2",
          "update: the sofa's record names the new edition")
    check(values(objects["chair-01"], "Objexa").get("ProductName") == "Chair", "update: the current chair is unchanged")
    # The update attaches a fresh copy of the configuration format's default
    # record behind the records the sofa already carries.
    order = [r["format"] for r in objects["sofa-05"]["aux"] if "format" in r]
    check(order.count("BIM_Data") == 2 and order[-1] == "BIM_Data" and order.index("BIM_Data") == 2,
          "update: the configuration record copied behind the sofa's others: %s" % order)
with open(os.path.join(out, "webservices", "requests.log")) as f:
    checks = [r.split()[1] for r in f if "/checkProduct/" in r]
check(checks == ["/integration/checkProduct/sofa-05/1/", "/integration/checkProduct/chair-01/3/",
                 "/integration/checkProduct/chair-01/3/"],
      "update: each object checked by its product and edition: %s" % checks)
check("web: page {catalogue}/integration/productUpToDate/ (200)" in text and "web: page done" in text,
      "update: the up-to-date page ends the check")
check(text.count("All selected products are up to date.") == 2, "update: both checks report every product examined")
check(files_under(os.path.join(out, "tmp")) == [], "update: nothing left in the temporary folder")

# 6. The user settings: the dialog's choices go into "ObjexaSettings.xml";
# a later run reads them back (the dialog opens with them) and writes them
# again unchanged.
settings_lines = PRELUDE[:1] + ["folders Application User"] + PRELUDE[1:] + ["tool ObjexaTool"]
text, dump, out = run("settings", settings_lines + [
    "dialog-script set 5 false; set 6 true; set 8 false; ok", "tool-mode 3 2", "tool-end"])
found = [os.path.join(d, f) for d, _, fs in os.walk(out) for f in fs if f == "ObjexaSettings.xml"]
check(len(found) == 1, "settings: one settings file written: %s" % found)
if found:
    with open(found[0]) as f:
        xml = f.read()
    check(re.search(r"<DownloadSymbols>1</DownloadSymbols>", xml) and
          re.search(r"<ConvertToAutoHybrid>0</ConvertToAutoHybrid>", xml) and "<ObjexaSettings" in xml,
          "settings: the chosen values in the file: %s" % xml)
    keep = found[0]
    second = os.path.join(OUT, "settings-again")
    shutil.rmtree(second, ignore_errors=True)
    os.makedirs(os.path.dirname(os.path.join(second, os.path.relpath(keep, out))))
    shutil.copy(keep, os.path.join(second, os.path.relpath(keep, out)))
    lines = settings_lines + ["dialog-script ok", "tool-mode 3 2", "tool-end"]
    session = os.path.join(second, "again.session")
    with open(session, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.makedirs(os.path.join(second, "tmp"), exist_ok=True)
    p = subprocess.run([YDHOST, "run", session, "--plugins", PLUGINS, "--out", second],
                       env=dict(os.environ, TMPDIR=os.path.join(second, "tmp")), capture_output=True, text=True)
    with open(os.path.join(second, os.path.relpath(keep, out))) as f:
        again = f.read()
    check(p.returncode == 0 and "<DownloadSymbols>1</DownloadSymbols>" in again and
          "<ConvertToAutoHybrid>0</ConvertToAutoHybrid>" in again, "settings: read back and kept: %s" % again)

# 7. A document of an older catalogue data version: at the tool's set-up the
# update dialog asks; updating rebuilds the symbols and the placed objects
# and marks the document current; marking current changes nothing else.
base = PRELUDE + ["tool ObjexaTool"] + browse("chair-01/model", "chair-01/info") + \
       ["tool-click 1000 1000", "tool-complete as chair", "tool-end",
        "format-default Objexa __Version 2200", "format-default Objexa ProductName Chair"]
# The dialog closed without its confirming button, however often, comes back
# until the user confirms a choice.
for name, scripts, expect in (("update-all", ["ok"], 1), ("mark-current", ["set 6 false; set 9 true; ok"], 3),
                               ("skip", ["set 6 false; set 8 true; ok"], 2),
                               ("confirm-late", ["cancel"] * 45 + ["ok"], 1)):
    text, dump, out = run("docupdate-" + name, base + ["dialog-script " + script for script in scripts] + [
        "tool ObjexaTool", "tool-end", "dialog-script ok",
        "tool ObjexaTool", "tool-end", "dialog-dump all", "dump-json docupdate-%s.json" % name])
    runs = re.findall(r'dialog \d+ "Update Catalogue Objects".*runs (\d+)', text)
    check(runs == ["1"] * len(scripts),
          "docupdate %s: the question comes until confirmed, the current document is not asked: %s" % (name, runs))
    fmt = named(dump, "Objexa")
    version = [f["default"] for f in fmt[0].get("fields", []) if f["name"] == "__Version"] if fmt else []
    check(version == ([2200] if expect == 2 else [2300]),
          "docupdate %s: the data version afterwards: %s" % (name, version))
    chairs = [o for o in layer_objects(dump) if o.get("definition") == "Objexa"]
    members = list(walk(chairs[0].get("members", []))) if chairs else []
    check([m["type"] for m in members] == ["kGroupNode", "kSymbolNode"] and
          members[1].get("definition") == "Acme_chair-01_geom", "docupdate %s: the chair shows its geometry symbol" % name)
    geometry = named(dump, "Acme_chair-01_geom")
    inner = [m for m in walk(geometry[0].get("members", []))] if geometry else []
    check(not [m for m in inner if m.get("definition") == "Acme_chair-01_geom"],
          "docupdate %s: the geometry symbol never holds itself" % name)
    check(len([m for m in inner if m["type"] == "kMeshNode"]) == 6, "docupdate %s: the geometry keeps its meshes" % name)
    # Whatever the choice, the manufacturers' images go into their folder.
    images = named(dump, "Catalogue Images")
    check(len(images) == 1 and sorted(m.get("name") for m in images[0].get("members", [])) ==
          ["../Evil", "Acme", "Birch & Co"] and
          not [r for r in dump.get("resources", []) if r.get("type") == "kPaintNode" and r.get("name") not in (None, "None")],
          "docupdate %s: the manufacturer images in the images folder: %s" % (name, images))

# 8. DXF products through the host's DXF importer, fitted to the nominal
# size: the shelf drawn 1700 wide for 2000 is scaled by 2000 / 1700 about the
# origin, the desk drawn 1800 wide for 2000 (within a tenth) is kept.
lines = PRELUDE + ["tool ObjexaTool"] + browse("shelf-03/model", "shelf-03/info") + \
        browse("Catalogue home", "desk-04/model", "desk-04/info") + \
        browse("Catalogue home", "cabinet-07/model", "cabinet-07/info") + \
        browse("Catalogue home", "lamp-08/model", "lamp-08/info") + ["tool-end", "alerts", "dump-json dxf.json"]
text, dump, out = run("dxf", lines)


def mesh_bounds(name):
    symbol = named(dump, name)
    return [m["bounds"] for m in walk(symbol[0].get("members", [])) if m["type"] == "kMeshNode"] if symbol else []


cabinet, lamp = mesh_bounds("Acme_cabinet-07_geom"), mesh_bounds("Acme_lamp-08_geom")
check(cabinet == [[[0.0, 0.0, 0.0], [600.0, 500.0, 450.0]]], "dwg: the cabinet (fixture format) at its size: %s" % cabinet)
check(lamp == [[[0.0, 0.0, 0.0], [200.0, 200.0, 1500.0]]], "skp: the lamp (fixture format): %s" % lamp)
check(not [o for o in layer_objects(dump) if o.get("type") == "kMeshNode"] and
      not [l for l in dump.get("layers", []) if l.get("name") == "Lamp"],
      "skp: the imported objects and the import's layer are gone from the drawing")
shelf, desk = mesh_bounds("Acme_shelf-03_geom"), mesh_bounds("Acme_desk-04_geom")
k = 2000.0 / 1700.0
check(len(shelf) == 1 and all(abs(a - b) < 1e-6 for a, b in zip(sum(shelf[0], []), [0, 0, 0, 2000, 400 * k, 830 * k])),
      "dxf: the shelf is fitted to 2000: %s" % shelf)
check(desk == [[[0.0, 0.0, 700.0], [1800.0, 800.0, 740.0]]], "dxf: the desk within a tenth is kept: %s" % desk)
check("alert" not in text, "dxf: no alert")
check(files_under(os.path.join(out, "tmp")) == [], "dxf: the downloads are deleted")

# 9. The manufacturer list's edges: a root "BIM", an element of another name
# read as a model too (every following sibling), sort orders by atoi (" 12abc"
# 12, "-3", letters 0, a missing one 0); the icons become image resources
# from the last of the sorted list to the first.
text, dump, out = run("manufacturers", ["web-server catalogue", "setting Objexa CatalogueAPIAddress {catalogue}/odd",
                                        "load Objexa", "tool ObjexaTool", "tool-end", "dump-json manufacturers.json"])
images = [r.get("name") for r in resources(dump) if r.get("type") == "kPaintNode" and r.get("name") not in (None, "None")]
check(images == ["Twelve", "Seven", "Letters", "NoOrder", "Minus"], "manufacturers: sorted by sort order: %s" % images)

# 9b. Transfers are capped (the setting): an icon beyond the cap is refused
# with its alert and leaves no file, part or whole, while the small one
# arrives; a product model beyond the host's cap is not handed on.
text, dump, out = run("capped", ["web-server catalogue", "setting Objexa CatalogueAPIAddress {catalogue}/huge",
                                 "setting Objexa MaxTransferBytes 1000000", "load Objexa", "tool ObjexaTool",
                                 "tool-end", "alerts", "dump-json capped.json"])
images = [r.get("name") for r in resources(dump) if r.get("type") == "kPaintNode" and r.get("name") not in (None, "None")]
check(images == ["Small"], "capped: only the icon within the cap arrives: %s" % images)
check("larger than a transfer may bring" in text and "/icons/Huge.png" in text,
      "capped: the refused icon has its alert: %s" % text[-1500:])
check(not [f for f in files_under(out) if "Huge" in f or ".part" in f],
      "capped: nothing of the refused icon is kept: %s" % files_under(out))
text, dump, out = run("capped-list", ["web-server catalogue", "setting Objexa CatalogueAPIAddress {catalogue}/huge",
                                      "setting Objexa MaxTransferBytes 100", "load Objexa", "tool ObjexaTool",
                                      "tool-end", "alerts", "dump-json capped-list.json"])
check("larger than a transfer may bring" in text and "GetFeaturedManufacturers2" in text,
      "capped-list: the refused list has its alert: %s" % text[-1500:])
check(files_under(os.path.join(out, "tmp")) == [], "capped-list: no part of the list is kept: %s" %
      files_under(os.path.join(out, "tmp")))
with open(os.path.join(out, "webservices", "requests.log")) as f:
    lists = [r for r in f.read().splitlines() if r.startswith("POST /huge/GetFeaturedManufacturers2")]
check(len(lists) == 3, "capped-list: the list is asked for when the tool starts, sets up and goes: %s" % lists)

text, dump, out = run("capped-model", ["web-server catalogue", "web-cap 1000000",
                                       "setting Objexa IntegrationAddress {catalogue}/integration/download/huge/model",
                                       "setting Objexa CatalogueAPIAddress {catalogue}/api", "load Objexa",
                                       "tool ObjexaTool"] + browse() + ["tool-end", "web-log"])
check(re.search(r"web: load \S+/download/huge/model/? failed: The answer is larger than the 1000000 bytes", text),
      "capped-model: the host refuses a model beyond its cap: %s" % text[-1500:])
check(not [f for f in files_under(out) if "huge" in f.lower()], "capped-model: no model kept: %s" % files_under(out))

# 10. Certificates are checked: once the host no longer trusts the test
# authority, no page loads, no request of the module gets an answer.
text, dump, out = run("untrusted", PRELUDE + ["web-trust system", "tool ObjexaTool"] + browse("chair-01/model") +
                      ["tool-end", "web-log", "dump-json untrusted.json"])
check(re.search(r"web: load \{catalogue\}/integration/ failed: .*(SSL|certificate)", text, re.I),
      "untrusted: the page load fails on the certificate")
check(not [r for r in resources(dump) if r.get("type") == "kPaintNode" and r.get("name") not in (None, "None")],
      "untrusted: no icon arrives")
log = os.path.join(out, "webservices", "requests.log")
check(not os.path.exists(log) or open(log).read() == "", "untrusted: no request reaches the server")

# 12. The reference library: with the settings asking for it and a library
# document in the chosen folder, the new catalogue symbols are written into
# it; in mode 2 the document then takes the library's copy.
for mode in (1, 2):
    name = "library-%d" % mode
    out = os.path.join(OUT, name)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "User", "Standard212"))
    os.makedirs(os.path.join(out, "Library"))
    library = os.path.join(out, "Library", "Catalogue Reference Library.ydx")
    p = subprocess.run([YDHOST, "run", "/dev/stdin", "--plugins", PLUGINS, "--out", out],
                       input='save-document "%s"\n' % library, capture_output=True, text=True)
    with open(os.path.join(out, "User", "Standard212", "ObjexaSettings.xml"), "w") as f:
        f.write("<ObjexaSettings><DownloadSymbols>%d</DownloadSymbols><ReferenceLibraryLocation>%s"
                "</ReferenceLibraryLocation></ObjexaSettings>" % (mode, os.path.join(out, "Library")))
    before = open(library, "rb").read() if os.path.exists(library) else b""
    lines = PRELUDE[:1] + ["folders Application User"] + PRELUDE[1:] + ["tool ObjexaTool"] + \
        browse("chair-01/model", "chair-01/info") + ["tool-click 0 0", "tool-complete as chair", "tool-end",
                                                      "dump-json %s.json" % name]
    # run() clears the folder: keep what was made for it.
    keep = os.path.join(OUT, name + "-keep")
    shutil.rmtree(keep, ignore_errors=True)
    shutil.copytree(out, keep)
    shutil.rmtree(out)
    shutil.copytree(keep, out)
    session = os.path.join(out, name + ".session")
    with open(session, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.makedirs(os.path.join(out, "tmp"), exist_ok=True)
    p = subprocess.run([YDHOST, "run", session, "--plugins", PLUGINS, "--out", out],
                       env=dict(os.environ, TMPDIR=os.path.join(out, "tmp")), capture_output=True, text=True)
    after = open(library, "rb").read() if os.path.exists(library) else b""
    check(p.returncode == 0 and before and b"Acme_chair-01" not in before and b"Acme_chair-01" in after,
          "library %d: the catalogue symbol is written into the library" % mode)
    with open(os.path.join(out, name + ".json")) as f:
        dump = json.load(f)
    chairs = [o for o in layer_objects(dump) if o.get("definition") == "Objexa"]
    check(named(dump, "Acme_chair-01") and len(chairs) == 1 and
          [m["type"] for m in walk(chairs[0].get("members", []))] == ["kGroupNode", "kSymbolNode"],
          "library %d: the document keeps a usable catalogue symbol and places it" % mode)

# 13. A host document as the product's model: its symbol definitions are
# imported and become the catalogue symbol.
models = os.path.join(OUT, "ydx-models")
shutil.rmtree(models, ignore_errors=True)
os.makedirs(models)
p = subprocess.run([YDHOST, "run", "/dev/stdin", "--plugins", PLUGINS, "--out", models], capture_output=True, text=True,
                   input='rect seat 0 0 1200 400\nscene-symbol Bench seat\nsave-document "%s"\n' %
                   os.path.join(models, "Bench.ydx"))
check(p.returncode == 0 and os.path.exists(os.path.join(models, "Bench.ydx")), "ydx: the product document is made")
text, dump, out = run("ydx", ["web-server catalogue " + models] + PRELUDE[1:] + ["tool ObjexaTool"] +
                      browse("model-bench/model", "model-bench/info") +
                      ["tool-click 500 500", "tool-complete as bench", "tool-end", "alerts", "dump-json ydx.json"])
geometry = named(dump, "Testmodels_model-bench_geom")
inner = list(walk(geometry[0].get("members", []))) if geometry else []
check(named(dump, "Testmodels_model-bench") and [m["type"] for m in inner][-1:] == ["kBoxNode"],
      "ydx: the document's symbol becomes the catalogue symbol with its rectangle: %s" % [m["type"] for m in inner])
check(not named(dump, "Bench"), "ydx: the imported definition is replaced by the catalogue symbol")
check(files_under(os.path.join(out, "tmp")) == [], "ydx: the download is deleted")

# 14. The plan of downloaded 3D products: the host's Auto Hybrid outlines
# what lies under its cut plane at 2500 mm, however deep (the tower's ledge
# through the cut counts, its crown above does not, its footing 2.4 m under
# the floor does); the outlines go into the definition in the class
# "Catalogue-2D" (its own attributes, line weight 5), made once, and no
# Auto Hybrid stays behind. The tool previews the product last downloaded
# with an instance of its symbol that never enters the drawing.
lines = PRELUDE + ["layer-view Layer-1", "tool ObjexaTool"] + browse("tower-09/model", "tower-09/info") + \
    ["tool-log", "auto-hybrid"] + \
    browse("Catalogue home", "chair-01/model", "chair-01/info") + \
    ["tool-log", "auto-hybrid", "layer-view Layer-1", "dump-json previewed.json", "tool-click 3000 0", "tool-complete as chair", "tool-end", "tool-log",
     "dump-json hybrid.json"]
text, dump, out = run("hybrid", lines)
with open(os.path.join(out, "previewed.json")) as f:
    previewed = json.load(f)
check(layer_objects(previewed) == [], "hybrid: while the tool previews the chair the drawing holds nothing: %s" %
      [o.get("type") for o in layer_objects(previewed)])


def plan_polygons(dump, name):
    symbol = named(dump, name)
    return [m for m in walk(symbol[0].get("members", [])) if m["type"] == "kPolygonNode"] if symbol else []


def extent(polygon):
    xs, ys = [v[0] for v in polygon["vertices"]], [v[1] for v in polygon["vertices"]]
    return [min(xs), min(ys), max(xs), max(ys)]


tower = plan_polygons(dump, "Acme_tower-09_geom")
check(sorted(extent(p) for p in tower) == [[-50, 0, 650, 400], [1000, 0, 1200, 200]],
      "hybrid: the tower's plan is its ledge's outline and its footing's: %s" % [extent(p) for p in tower])
chair = plan_polygons(dump, "Acme_chair-01_geom")
check([extent(p) for p in chair] == [[0, 0, 500, 550]], "hybrid: the chair's plan: %s" % [extent(p) for p in chair])
check(all(p.get("class") == "Catalogue-2D" for p in tower + chair), "hybrid: the plan objects are in the 2D class")
classes = [r for r in resources(dump) if r.get("type") == "kClassDefNode" and r.get("name") == "Catalogue-2D"]
check(len(classes) == 1 and classes[0].get("use attributes") is True and
      classes[0].get("attributes", {}).get("line weight") == 5,
      "hybrid: one 2D class with its own attributes and line weight 5: %s" % classes)
geometry = named(dump, "Acme_chair-01_geom")
meshes = [m for m in walk(geometry[0].get("members", [])) if m["type"] == "kMeshNode"] if geometry else []
check(len(meshes) == 6, "hybrid: the chair keeps its six meshes beside the plan")
everything = list(walk(dump.get("layers", []))) + resources(dump)
check(not [o for o in everything if o.get("definition") == "Auto Hybrid"], "hybrid: no Auto Hybrid is left")
check([o.get("definition") for o in layer_objects(dump)] == ["Objexa"],
      "hybrid: the drawing holds the placed chair alone: %s" % [o.get("type") for o in layer_objects(dump)])
# The first conversion shows the layer in plan and asks for a redraw; the
# second finds it shown so.
hybrids = re.findall(r"^auto hybrid: .*$", text, re.M)
check(hybrids == ["auto hybrid: regenerated 3, request 1012 1, request 1013 1, request 3662 1",
                  "auto hybrid: regenerated 6, request 1012 2, request 1013 2, request 3662 1"],
      "hybrid: the Auto Hybrid's requests: %s" % hybrids)
views = re.findall(r"^layer Layer-1 view (-?\d+) ", text, re.M)
check(views == ["0", "6"], "hybrid: the layer shows the plan view afterwards: %s" % views)
previews = re.findall(r'^  preview \d+ type 15 symbol "([^"]+)" at 0,0$', text, re.M)
check(previews == ["Acme_tower-09", "Acme_chair-01"],
      "hybrid: the tool previews each product downloaded, then nothing after it ended: %s" % previews)

# 15. With the setting off the 3D product stays without a plan, and a
# product that brings its own plan (the bench document's rectangle) is not
# converted.
out = os.path.join(OUT, "no-hybrid")
shutil.rmtree(out, ignore_errors=True)
os.makedirs(os.path.join(out, "User", "Standard212"))
with open(os.path.join(out, "User", "Standard212", "ObjexaSettings.xml"), "w") as f:
    f.write("<ObjexaSettings><ConvertToAutoHybrid>0</ConvertToAutoHybrid></ObjexaSettings>")
lines = PRELUDE[:1] + ["folders Application User"] + PRELUDE[1:] + ["tool ObjexaTool"] + \
    browse("chair-01/model", "chair-01/info") + ["tool-end", "log", "dump-json no-hybrid.json"]
session = os.path.join(out, "no-hybrid.session")
with open(session, "w") as f:
    f.write("\n".join(lines) + "\n")
os.makedirs(os.path.join(out, "tmp"), exist_ok=True)
p = subprocess.run([YDHOST, "run", session, "--plugins", PLUGINS, "--out", out],
                   env=dict(os.environ, TMPDIR=os.path.join(out, "tmp")), capture_output=True, text=True)
with open(os.path.join(out, "no-hybrid.json")) as f:
    dump = json.load(f)
check(p.returncode == 0 and named(dump, "Acme_chair-01_geom") and not plan_polygons(dump, "Acme_chair-01_geom") and
      not named(dump, "Catalogue-2D"), "no-hybrid: the setting off leaves the chair without a plan")
with open(os.path.join(OUT, "ydx", "ydx.json")) as f:
    dump = json.load(f)
check(not [r for r in resources(dump) if r.get("name") == "Catalogue-2D"],
      "no-hybrid: the bench with its own rectangle is not converted")

# 16. The settings make the reference library when the chosen folder has
# none: a new document saved there and closed, after which the user's
# drawing is the active document again, as it was; the next download goes
# into the new library. A library already there is left as it is.
library_folder = os.path.join(OUT, "make-library", "tmp", "Library")
library = os.path.join(library_folder, "Catalogue Reference Library.ydx")
choose = ["choose-file %s" % library_folder, "dialog-script set 6 true; click 11; ok", "tool-mode 3 2"]
lines = PRELUDE[:1] + ["folders Application User"] + PRELUDE[1:] + ["rect mine 0 0 100 100", "tool ObjexaTool"] + \
    choose + ["dump-json made.json"] + browse("chair-01/model", "chair-01/info") + choose + \
    ["tool-end", "documents", "dump-json make-library.json"]
text, dump, out = run("make-library", lines, planted=["Library"])
with open(os.path.join(out, "made.json")) as f:
    made = json.load(f)
journal = re.findall(r"^document (\S+)", text, re.M)
check(journal == ["open", "save", "close"],
      "make-library: a new document saved and closed, once (then the library exists): %s" % journal)
check([(o.get("type"), o.get("box")) for o in layer_objects(made)] ==
      [("kBoxNode", {"top": 100.0, "left": 0.0, "bottom": 0.0, "right": 100.0})],
      "make-library: the user's drawing is active again as it was: %s" % layer_objects(made))
check(os.path.exists(library) and b"Acme_chair-01" in open(library, "rb").read(),
      "make-library: the library is made and the next download goes into it")
check(named(dump, "Acme_chair-01") and len(layer_objects(dump)) == 1, "make-library: the drawing keeps the rectangle")

# 11. Debian's assimp test models through the host's 3DS importer, against `assimp info`.
names = ["fels", "RotatingCube", "cubes_with_alpha", "test1"]
present = [n for n in names if any(f.lower() == n.lower() + ".3ds" for f in os.listdir(TESTMODELS))] \
    if os.path.isdir(TESTMODELS) else []
check(present == names, "testmodels: assimp-testmodels installed")
lines = ["web-server catalogue " + TESTMODELS] + PRELUDE[1:] + ["tool ObjexaTool"]
for i, n in enumerate(present):
    # After the first download the dialog reopens on that product's page.
    home = ["Catalogue home"] if i else []
    lines += browse(*(home + ["model-%s/model" % n.lower(), "model-%s/info" % n.lower()]))
lines += ["tool-end", "dump-json models.json"]
text, dump, out = run("models", lines)


def assimp_info(path, raw):
    p = subprocess.run(["assimp", "info", path] + (["-r"] if raw else []), capture_output=True, text=True)
    counts = {}
    for key in ("Meshes", "Vertices", "Faces"):
        m = re.search(r"^%s:\s+(\d+)" % key, p.stdout, re.M)
        counts[key] = int(m.group(1)) if m else -1
    return counts


for n in present:
    file = [f for f in os.listdir(TESTMODELS) if f.lower() == n.lower() + ".3ds"][0]
    symbol = named(dump, "Testmodels_model-%s_geom" % n.lower())
    check(len(symbol) == 1, "testmodels: %s imported" % n)
    if not symbol:
        continue
    ms = [m for m in walk(symbol[0].get("members", [])) if m["type"] == "kMeshNode"]
    got = {"Meshes": len(ms), "Vertices": sum(m["vertices"] for m in ms), "Faces": sum(m["faces"] for m in ms)}
    info, raw = assimp_info(os.path.join(TESTMODELS, file), False), assimp_info(os.path.join(TESTMODELS, file), True)
    # Every face of the file's nodes comes in; vertices shared by faces are
    # shared in the mesh, as assimp's own tool counts them once the meshes
    # are joined (the files whose node meshes it keeps as they are).
    check(got["Faces"] == raw["Faces"], "testmodels: %s faces %d, assimp info -r %d" % (n, got["Faces"], raw["Faces"]))
    if info["Faces"] == raw["Faces"]:
        check(got == info, "testmodels: %s %s, assimp info %s" % (n, got, info))

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
