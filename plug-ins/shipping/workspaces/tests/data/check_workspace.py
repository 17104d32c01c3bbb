"""Finds the items of a written workspace under the vocabulary's names."""
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
ns = "net.yardlow.workspaceitem."
menu = root.find("Menus/" + ns + "menu.Drafting")
assert menu is not None and menu.findtext("DisplayName") == "Drafting", "menu"
entries = [e.tag for e in menu.find("MenuItems")]
assert entries == [ns + "menuitem.Line", ns + "menuchunk.Recent"], entries
assert root.find("MenuBar/" + ns + "menu.Drafting") is not None, "menu bar"
chunk = root.find("MenuItems/" + ns + "menuchunk.Recent")
assert chunk.findtext("ChunkType") == "RegularMenuChunk", "chunk type"
assert chunk.find("MenuItems/ChunkItem").get("Shortcut") == "E", "chunk item"
tool_set = root.find("ToolSets/" + ns + "toolset.Basic")
assert [t.tag for t in tool_set.find("Tools")] == [ns + "tool.Line"], "tool set"
palette = root.find("Palettes/" + ns + "palette.Tools")
assert palette.get("ToolPaletteStatus") == "true", "tool palette"
assert palette.find("ToolSets/" + ns + "toolset.Basic") is not None, "palette tool sets"
assert root.findtext("MiscellaniousKeys/SnapLoupe") == "0x07", "key binding"
print("ok")
