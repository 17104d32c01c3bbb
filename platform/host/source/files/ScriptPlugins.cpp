// The reader of script plug-in files (ydhost/ScriptPlugins.h) and the host
// service IYSPluginFile over it: each query makes a fresh reader; Load
// reads one file of the plug-ins folder, and its icon's images are read from
// beside it when they are asked for.
#include "ydhost/ScriptPlugins.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "HostServices.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"

namespace ydhost {
namespace fs = std::filesystem;

namespace {

// A file starts with this line. Header lines follow up to kScriptStart, and nothing after that is
// parsed, so the script may hold any text.
constexpr const char* kMagic = "YSPLUGIN 1";
constexpr const char* kScriptStart = "BEGIN SCRIPT";
// Larger files are not plug-ins of this host (and an icon is small).
constexpr std::uintmax_t kMaxPluginBytes = 4u << 20;
// This is 4194304 bytes; a file of just that size still passes, since ReadBytes refuses only
// larger ones.
constexpr std::uintmax_t kMaxIconBytes = 4u << 20;

// CR counts as a blank because getline leaves it on the line: a file with CR LF line ends then
// reads like one with LF.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Takes decimal digits with at most one sign in front and writes out only on success. "-40" with
// low 0 fails the range, "4 0" the digit test. The limit of 12 characters keeps v below 10^12, so
// int64_t can't overflow before the range is tested.
bool Integer(const std::string& text, int64_t low, int64_t high, int64_t& out) {
  if (text.empty() || text.size() > 12) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    v = v * 10 + (text[k] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < low || v > high) return false;
  out = v;
  return true;
}

bool Flag(const std::string& text, bool& out) {
  if (text == "true" || text == "false") {
    out = text == "true";
    return true;
  }
  return false;
}

// A file beside the plug-in: one plain component, no way out of the folder.
bool PlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Undoes Escaped. A backslash before n, r or t gives the control character, before any other
// character just that character, so two give one. A lone backslash at the end stays.
std::string Unescaped(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}
// A string takes one header line, so line ends inside it are written as two characters. The
// backslash is doubled, or a text holding a backslash and an n would come back as a line end.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The size is tested before memory is taken, and the bytes read are compared with it, so a file
// that got shorter in between is refused. A failed read may leave part of the bytes in out, which
// is why GetIcon clears it.
bool ReadBytes(const fs::path& path, std::uintmax_t limit, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > limit) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(size_t(size), '\0');
  in.read(out.data(), std::streamsize(size));
  return size_t(in.gcount()) == out.size();
}

std::atomic<int64_t>& LivePluginObjects() {
  static std::atomic<int64_t> live{0};
  return live;
}

class PluginIcon final : public HostFresh<Yardlow::IYSPluginIcon, LivePluginObjects> {
 public:
  PluginIcon(std::string standard, std::string highResolution)
      : fStandard(std::move(standard)), fHigh(std::move(highResolution)) {}
  // With both buffers null it only gives the sizes, so a caller can ask first, make the buffers
  // and call again. The sizes go in as room and come out as bytes copied, and one buffer may be
  // null. If either is too small, neither is filled and the call returns 1.
  int32_t GetImages(void* standard, size_t& standardSize, void* highResolution, size_t& highResolutionSize) override {
    if (!standard && !highResolution) {
      standardSize = fStandard.size();
      highResolutionSize = fHigh.size();
      return 0;
    }
    // A buffer must hold the whole image it is given for.
    if ((standard && standardSize < fStandard.size()) || (highResolution && highResolutionSize < fHigh.size()))
      return 1;
    if (standard) {
      std::memcpy(standard, fStandard.data(), fStandard.size());
      standardSize = fStandard.size();
    }
    if (highResolution) {
      std::memcpy(highResolution, fHigh.data(), fHigh.size());
      highResolutionSize = fHigh.size();
    }
    return 0;
  }

 private:
  std::string fStandard, fHigh;
};

class PluginFile final : public HostFresh<Yardlow::IYSPluginFile, LivePluginObjects> {
 public:
  // Drops the earlier plug-in first, so a failed Load does not leave the old one in use. The
  // folder is kept for GetIcon, the path and the raw text for Save. Returns 0 on success and 1 on
  // failure.
  int32_t Load(Yardlow::Filing::IFileIdentifier* file) override {
    fLoaded = false;
    fPlugin = ScriptPlugin();
    fs::path path = PathOf(file);
    std::string text;
    if (path.empty() || !ReadBytes(path, kMaxPluginBytes, text)) return 1;
    if (!ParseScriptPlugin(text, fPlugin)) return 1;
    fFolder = path.parent_path();
    fPath = path;
    fText = text;
    fLoaded = true;
    return 0;
  }
  void GetUniversalName(TXString& out) override { Set(out, fPlugin.universalName); }
  void GetLocalizedName(TXString& out) override { Set(out, fPlugin.localizedName); }
  void GetCategory(TXString& out) override { Set(out, fPlugin.category); }
  void GetHelpText(TXString& out) override { Set(out, fPlugin.helpText); }
  void GetContextualHelpID(TXString& out) override { Set(out, fPlugin.contextualHelp); }
  void GetMenuNeedsFlags(int16_t& needs, int16_t& needsNot) override {
    // The parser takes 0 to 65535 and the bits are handed on in a signed type: 65535 comes out as
    // -1.
    needs = int16_t(fPlugin.needs);
    needsNot = int16_t(fPlugin.needsNot);
  }
  int32_t GetObjectKind() override { return fPlugin.objectKind; }
  bool GetResetOnMove() override { return fPlugin.resetOnMove; }
  bool GetResetOnRotate() override { return fPlugin.resetOnRotate; }
  // The order is that of the words on the "wall insert" line: "true false false true" sets onEdge
  // and hideCaps.
  void GetWallInsertFlags(bool& onEdge, bool& noBreak, bool& halfBreak, bool& hideCaps) override {
    onEdge = fPlugin.wallInsert[0], noBreak = fPlugin.wallInsert[1];
    halfBreak = fPlugin.wallInsert[2], hideCaps = fPlugin.wallInsert[3];
  }
  void GetToolInfo(Yardlow::YSPluginToolInfo& out) override { out = fPlugin.tool; }
  int32_t GetTableCount() override { return fLoaded ? int32_t(fPlugin.tables.size()) : 0; }
  bool GetTable(int32_t index, TXString& name, int16_t& id, TXStringArray& texts) override {
    if (!fLoaded || index < 0 || size_t(index) >= fPlugin.tables.size()) return false;
    const ScriptPlugin::StringTable& t = fPlugin.tables[size_t(index)];
    SetText(name, FromUtf8(t.name));
    id = t.id;
    texts = TXStringArray();
    for (const std::string& s : t.texts) texts.Append(TXString(s));
    return true;
  }
  void SetTableName(int32_t index, const TXString& name) override {
    if (fLoaded && index >= 0 && size_t(index) < fPlugin.tables.size())
      fPlugin.tables[size_t(index)].name = OneLine(name.GetStdString());
  }
  // Replaces all texts of the table, in memory only; Save brings them to the file.
  void SetTableStrings(int32_t index, const TXStringArray& texts) override {
    if (!fLoaded || index < 0 || size_t(index) >= fPlugin.tables.size()) return;
    std::vector<std::string>& out = fPlugin.tables[size_t(index)].texts;
    out.clear();
    for (size_t i = 0; i < texts.GetSize(); ++i) out.push_back(texts.GetAt(i).GetStdString());
  }
  void AddTable(const TXString& name, int16_t id, const TXStringArray& texts) override {
    if (!fLoaded) return;
    fPlugin.tables.push_back({OneLine(name.GetStdString()), id, {}});
    SetTableStrings(int32_t(fPlugin.tables.size() - 1), texts);
  }
  // The setters here change nothing but tables, so the other header lines and the script are taken
  // from fText as they were read.
  int32_t Save() override {
    if (!fLoaded) return 1;
    const std::string text = WithStringTables(fText, fPlugin.tables);
    std::ofstream out(fPath, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), std::streamsize(text.size()))) return 1;
    fText = text;
    return 0;
  }
  // The images are read at each call, not at Load. One that can't be read gets size 0 and the call
  // still succeeds; it fails for a null out, without a loaded plug-in or when the header names no
  // image.
  int32_t GetIcon(Yardlow::IYSPluginIcon** out) override {
    if (!out) return 1;
    *out = nullptr;
    if (!fLoaded || (fPlugin.icon.empty() && fPlugin.icon2x.empty())) return 1;
    std::string standard, high;
    // A missing or oversized image reads as none.
    if (!fPlugin.icon.empty() && !ReadBytes(fFolder / fPlugin.icon, kMaxIconBytes, standard)) standard.clear();
    if (!fPlugin.icon2x.empty() && !ReadBytes(fFolder / fPlugin.icon2x, kMaxIconBytes, high)) high.clear();
    *out = new PluginIcon(std::move(standard), std::move(high));
    return 0;
  }

 private:
  void Set(TXString& out, const std::string& text) const { SetText(out, fLoaded ? FromUtf8(text) : u""); }
  // A table's name is one header line.
  static std::string OneLine(std::string s) {
    // A line end in a name would split the header line, and its rest would be parsed as a line of
    // its own.
    for (char& c : s)
      if (c == '\n' || c == '\r') c = ' ';
    return s;
  }
  ScriptPlugin fPlugin;
  fs::path fFolder;
  fs::path fPath;
  std::string fText;
  bool fLoaded = false;
};

void InstallScriptPlugins(Host& host) {
  host.AddFactory(IID_IYSPluginFile, [] { return static_cast<IYDUnknown*>(new PluginFile); });
}
HostPart partScriptPlugins("script plug-in files", &InstallScriptPlugins);

}  // namespace

// Fills p and copies it to out only at the end, so a failure leaves out as it was. The first bad
// line ends the parse, and error, if given, says why.
bool ParseScriptPlugin(const std::string& text, ScriptPlugin& out, std::string* error) {
  ScriptPlugin p;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || Trim(line) != kMagic) return Fail(error, "not a script plug-in file");
  std::map<std::string, bool> seen;
  int number = 1;
  auto byte = [](const std::string& v, uint8_t& b) {
    int64_t n = 0;
    if (!Integer(v, 0, 255, n)) return false;
    b = uint8_t(n);
    return true;
  };
  auto short16 = [](const std::string& v, int16_t& s) {
    int64_t n = 0;
    if (!Integer(v, INT16_MIN, INT16_MAX, n)) return false;
    s = int16_t(n);
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    if (t == kScriptStart) break;
    if (t.empty() || t[0] == '#') continue;
    // Split at the first equals sign: "help text = a=b" has the value "a=b".
    size_t eq = t.find('=');
    if (eq == std::string::npos) return Fail(error, "line " + std::to_string(number) + ": key=value expected");
    std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
    if (key == "strings") {
      std::vector<std::string> w = Words(value);
      int64_t id = 0;
      if (w.empty() || !Integer(w[0], INT16_MIN, INT16_MAX, id))
        return Fail(error, "line " + std::to_string(number) + ": bad value for \"strings\"");
      // The name is the whole rest after the number, not just the second word, so blanks inside it
      // are kept: "128 Door Types" gives id 128 and the name "Door Types".
      const size_t name = value.find_first_not_of(" \t", value.find(w[0]) + w[0].size());
      p.tables.push_back({name == std::string::npos ? std::string() : value.substr(name), int16_t(id), {}});
      continue;
    }
    if (key == "string") {
      if (p.tables.empty()) return Fail(error, "line " + std::to_string(number) + ": a string before its table");
      p.tables.back().texts.push_back(Unescaped(value));
      continue;
    }
    // The keys "strings" and "string" are done with above and may repeat; any other key may come
    // once.
    if (seen[key]) return Fail(error, "line " + std::to_string(number) + ": \"" + key + "\" repeated");
    seen[key] = true;
    bool ok = true;
    int64_t n = 0;
    Yardlow::YSPluginToolInfo& tool = p.tool;
    if (key == "universal name") {
      p.universalName = value;
    } else if (key == "localized name") {
      p.localizedName = value;
    } else if (key == "category") {
      p.category = value;
    } else if (key == "help text") {
      p.helpText = value;
    } else if (key == "contextual help") {
      p.contextualHelp = value;
    } else if (key == "message") {
      // Stored as a length byte and then the text: "Hi" becomes 2, 'H', 'i'. One byte counts to
      // 255 at most, so a longer text is refused and not cut.
      ok = value.size() <= 255;
      if (ok) {
        tool.message[0] = uint8_t(value.size());
        std::memcpy(tool.message + 1, value.data(), value.size());
      }
    } else if (key == "needs flags") {
      std::vector<std::string> w = Words(value);
      int64_t a = 0, b = 0;
      ok = w.size() == 2 && Integer(w[0], 0, UINT16_MAX, a) && Integer(w[1], 0, UINT16_MAX, b);
      p.needs = uint16_t(a), p.needsNot = uint16_t(b);
    } else if (key == "object kind") {
      ok = Integer(value, INT16_MIN, INT16_MAX, n);
      p.objectKind = int32_t(n);
    } else if (key == "reset on move") {
      ok = Flag(value, p.resetOnMove);
    } else if (key == "reset on rotate") {
      ok = Flag(value, p.resetOnRotate);
    } else if (key == "wall insert") {
      std::vector<std::string> w = Words(value);
      ok = w.size() == 4;
      // Testing ok in the condition stops at the first bad word and keeps w from being indexed
      // when it does not hold four.
      for (size_t i = 0; ok && i < 4; ++i) ok = Flag(w[i], p.wallInsert[i]);
    } else if (key == "pick and update") {
      ok = byte(value, tool.pickAndUpdate);
    } else if (key == "needs screen plane") {
      ok = byte(value, tool.needsScreenPlane);
    } else if (key == "needs 3D projection") {
      ok = byte(value, tool.needs3DProjection);
    } else if (key == "use 2D cursor") {
      ok = byte(value, tool.use2DCursor);
    } else if (key == "constrain cursor") {
      ok = byte(value, tool.constrainCursor);
    } else if (key == "need perspective") {
      ok = byte(value, tool.needPerspective);
    } else if (key == "show screen hints") {
      ok = byte(value, tool.showScreenHints);
    } else if (key == "wait move distance") {
      ok = short16(value, tool.waitMoveDistance);
    } else if (key == "constraint flags") {
      ok = Integer(value, INT32_MIN, INT32_MAX, n);
      tool.constraintFlags = int32_t(n);
    } else if (key == "bar display") {
      ok = short16(value, tool.barDisplay);
    } else if (key == "min compatible version") {
      ok = short16(value, tool.minCompatibleVersion);
    } else if (key == "icon") {
      ok = PlainFileName(value);
      p.icon = value;
    } else if (key == "icon@2x") {
      ok = PlainFileName(value);
      p.icon2x = value;
    } else {
      // An unknown key is refused and not passed over, so a new key must be added to this chain
      // before files can use it.
      return Fail(error, "line " + std::to_string(number) + ": unknown key \"" + key + "\"");
    }
    if (!ok) return Fail(error, "line " + std::to_string(number) + ": bad value for \"" + key + "\"");
  }
  out = p;
  return true;
}

// Leaves out the old table lines and writes the given tables as one block just before the script.
// Tables that stood between other keys thus move to the end of the header, while the other lines
// keep their order, comments included.
std::string WithStringTables(const std::string& text, const std::vector<ScriptPlugin::StringTable>& tables) {
  std::istringstream in(text);
  std::string line, head, rest;
  bool script = false;
  while (std::getline(in, line)) {
    // Once the script has begun, lines are copied without a look at their key: a script line such
    // as "string = x" must not be dropped as a table's.
    if (script) {
      rest += line + "\n";
      continue;
    }
    const std::string t = Trim(line);
    if (t == kScriptStart) {
      script = true;
      for (const ScriptPlugin::StringTable& table : tables) {
        // Writes the form ParseScriptPlugin reads back: table 128 named Doors gives "strings = 128
        // Doors", followed by one "string" line for each text.
        head += "strings = " + std::to_string(table.id) + " " + table.name + "\n";
        for (const std::string& s : table.texts) head += "string = " + Escaped(s) + "\n";
      }
      rest += line + "\n";
      continue;
    }
    const size_t eq = t.find('=');
    const std::string key = eq == std::string::npos ? std::string() : Trim(t.substr(0, eq));
    if (key == "strings" || key == "string") continue;
    head += line + "\n";
  }
  return head + rest;
}

}  // namespace ydhost
