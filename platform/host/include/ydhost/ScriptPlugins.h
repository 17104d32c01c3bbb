// Script plug-in files of the stand-in (menu commands ".ysm", tools ".yst",
// objects ".yso" in the plug-ins folder, standard folder 2), read by the
// host's IYSPluginFile service. A file is UTF-8 text: the first line is
// "YSPLUGIN 1", then one "key=value" per line up to a line "BEGIN SCRIPT"
// (the script text after it is the engine's, not read here) or the end.
// Keys: "universal name", "localized name", "category", "help text",
// "contextual help", "message" (texts; the message at most 255 bytes),
// "needs flags" (two numbers 0 to 65535), "object kind", "wait move
// distance", "bar display", "min compatible version" (16-bit), "constraint
// flags" (32-bit), "reset on move", "reset on rotate" (true or false), "wall
// insert" (four of true or false), the tool's flag bytes "pick and update",
// "needs screen plane", "needs 3D projection", "use 2D cursor", "constrain
// cursor", "need perspective", "show screen hints" (0 to 255), and "icon",
// "icon@2x" (PNG files beside the plug-in file, by plain file name). An
// unknown key, a repeated key or a value out of its range makes the file
// unreadable.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "IYSPluginFile.h"
#include "ydhost/Host.h"

namespace ydhost {

struct ScriptPlugin {
  std::string universalName, localizedName, category, helpText, contextualHelp;
  uint16_t needs = 0, needsNot = 0;
  int32_t objectKind = 0;
  bool resetOnMove = false, resetOnRotate = false;
  std::array<bool, 4> wallInsert{};
  Yardlow::YSPluginToolInfo tool;
  std::string icon, icon2x;  // plain file names, empty when not declared
  // String tables: a line "strings = <16-bit id> <name>" starts one, each
  // "string = <text>" after it adds a text (\n, \r, \t and \\ escaped).
  struct StringTable {
    std::string name;
    int16_t id = 0;
    std::vector<std::string> texts;
  };
  std::vector<StringTable> tables;
};

// The text of a plug-in file with its string tables replaced by these, the
// rest of the header and the script kept.
YDHOST_API std::string WithStringTables(const std::string& text, const std::vector<ScriptPlugin::StringTable>& tables);

// Reads the text of a script plug-in file; false (with the reason) when it
// is not one.
YDHOST_API bool ParseScriptPlugin(const std::string& text, ScriptPlugin& out, std::string* error = nullptr);

}  // namespace ydhost
