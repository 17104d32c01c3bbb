#include "hydrozone/HydrozoneLists.h"

#include <cstdio>
#include <cstdlib>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "YCOMPtr.h"
#include "ydfc/tools/XMLPathReader.h"

namespace Irrigation::Extensions {

namespace {

constexpr int32_t kSettingsFolder = 198;
constexpr const char* kMethodsFile = "HydroZoneMethods.xml";
constexpr const char* kWaterUsesFile = "HydrozoneWaterUses.xml";
// The lists come from files anyone can edit. Reading until the first empty
// name without a bound would take a file of any size into memory and into
// every pop-up that shows the list: at most this many entries are read.
constexpr int kMaxListEntries = 1000;
// Entries past that bound are still the user's: they are kept as read, not
// shown, and written back unchanged after the shown ones when the list is
// saved, so that a save of an edited list loses nothing. This tail is held
// to a bound of its own too (texts and entries); only a file past both
// bounds is left unwritten, since no save could then keep all of it.
constexpr size_t kMaxTailBytes = size_t(1) << 20;
constexpr int kMaxTailEntries = 100000;

// The entries of a list file past kMaxListEntries, as read.
struct ListTail {
  std::vector<TXString> names;
  std::vector<TXString> values;  // water uses: the value texts
  bool complete = true;          // the file ended within the tail's bounds
};

struct Lists {
  std::vector<TXString> methods;
  std::vector<HydrozoneWaterUse> waterUses;
  bool waterUsesRead = false;     // taken from a file that held entries
  bool waterUsesChanged = false;  // changed since
  ListTail methodsTail;
  ListTail waterUsesTail;
  bool modeBar = false;
  HydrozoneWaterUse empty;
};
Lists& TheLists() {
  static Lists lists;
  return lists;
}

TXString Indexed(const char* pattern, int n) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return TXString(buffer);
}

double ReadNumber(const TXString& text) {
  double v = 0;
  if (gSDK && gSDK->ParseNumber(0, text, v)) return v;
  return std::atof(text.GetStdString().c_str());
}

// Reads the entries from n on, as they stand, into the tail (see ListTail).
void ReadTail(YDFC::Tools::CXMLPathReader& file, const char* namePath, const char* valuePath, int n,
              ListTail& tail) {
  tail = ListTail{};
  size_t bytes = 0;
  for (int i = 0;; ++i, ++n) {
    const TXString name = file.GetValue(Indexed(namePath, n), TXString());
    if (name.IsEmpty()) return;
    const TXString value = valuePath ? file.GetValue(Indexed(valuePath, n), TXString()) : TXString();
    bytes += name.GetLength() + value.GetLength();
    if (i >= kMaxTailEntries || bytes > kMaxTailBytes) {
      tail = ListTail{};
      tail.complete = false;
      return;
    }
    tail.names.push_back(name);
    if (valuePath) tail.values.push_back(value);
  }
}

// The XML document written to a file of the user's settings folder: the
// file identifier bound to the folder's number and the name, each entry's
// texts written at their paths.
bool WriteDocument(const char* fileName, const char* root, void (*fill)(Yardlow::Filing::IXMLFile& xml)) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml) return false;
  if (file->SetInStandardFolder(kSettingsFolder, true, TXString(fileName)) != 0) return false;
  // Before the user's first change the user's copy of the settings folder
  // may not exist yet; a write into it would then fail and the change be
  // lost, so the folder is made first.
  YCOMPtr<IFolderIdentifier> folder;
  bool exists = false;
  if (file->GetFolder(&folder) == 0 && folder && folder->ExistsOnDisk(exists) == 0 && !exists &&
      folder->CreateOnDisk() != 0)
    return false;
  if (xml->CreateNew(TXString(root)) != 0) return false;
  fill(*xml);
  return xml->WriteFile(file.Get(), 0) == 0;
}

}  // namespace

std::vector<TXString>& GetHydrozoneMethods() {
  Lists& l = TheLists();
  if (!l.methods.empty()) return l.methods;
  YDFC::Tools::CXMLPathReader file;
  if (file.Open(kSettingsFolder, TXString(kMethodsFile))) {
    int n = 0;
    for (; n < kMaxListEntries; ++n) {
      const TXString name = file.GetValue(Indexed("HydroZoneMethods/Method[%d]/$name", n), TXString());
      if (name.IsEmpty()) break;
      l.methods.push_back(name);
    }
    if (n == kMaxListEntries) ReadTail(file, "HydroZoneMethods/Method[%d]/$name", nullptr, n, l.methodsTail);
  }
  if (l.methods.empty()) {
    for (int n = 0;; ++n) {
      const std::string key = Indexed("HydroZoneMethod_%d", n).GetStdString();
      const TXString name = TXModuleStringResource("ExtZoneHydro", key.c_str(), 1);
      if (name.IsEmpty()) break;
      l.methods.push_back(name);
    }
  }
  return l.methods;
}

void SaveHydrozoneMethods() {
  // A file past even the tail's bounds could not be written back whole.
  if (!TheLists().methodsTail.complete) return;
  WriteDocument(kMethodsFile, "HydroZoneMethods", [](Yardlow::Filing::IXMLFile& xml) {
    const Lists& l = TheLists();
    int i = 0;
    for (const TXString& name : l.methods) xml.SetSimpleValue(Indexed("HydroZoneMethods/Method[%d]/$name", i++), name);
    for (const TXString& name : l.methodsTail.names)
      xml.SetSimpleValue(Indexed("HydroZoneMethods/Method[%d]/$name", i++), name);
  });
}

std::vector<HydrozoneWaterUse>& GetHydrozoneWaterUses() {
  Lists& l = TheLists();
  if (!l.waterUses.empty()) return l.waterUses;
  YDFC::Tools::CXMLPathReader file;
  if (!file.Open(kSettingsFolder, TXString(kWaterUsesFile))) return l.waterUses;
  int n = 0;
  for (; n < kMaxListEntries; ++n) {
    const TXString name = file.GetValue(Indexed("WaterUses/WaterUse[%d]/$name", n), TXString());
    if (name.IsEmpty()) break;
    const TXString valueText = file.GetValue(Indexed("WaterUses/WaterUse[%d]", n), TXString());
    const std::string key = "HydroZoneWaterUse_" + name.GetStdString();
    TXString display = TXModuleStringResource("ExtZoneHydro", key.c_str(), 1);
    if (display.IsEmpty()) display = name;
    l.waterUses.push_back({display, ReadNumber(valueText)});
  }
  if (n == kMaxListEntries) ReadTail(file, "WaterUses/WaterUse[%d]/$name", "WaterUses/WaterUse[%d]", n, l.waterUsesTail);
  l.waterUsesRead = !l.waterUses.empty();
  l.waterUsesChanged = false;
  return l.waterUses;
}

void SaveHydrozoneWaterUses() {
  Lists& l = TheLists();
  // Writing the list every time would be wrong: it would replace a
  // water-use file that could not be read (broken, or past its limits) with
  // an empty or shortened list, and the user's entries in it would be lost.
  // The list is written only when it was read from a file that held
  // entries, or changed since, and never over a file past even the tail's
  // bounds (it could not be written back whole).
  if (!l.waterUsesTail.complete || (!l.waterUsesRead && !l.waterUsesChanged)) return;
  WriteDocument(kWaterUsesFile, "WaterUses", [](Yardlow::Filing::IXMLFile& xml) {
    const Lists& lists = TheLists();
    int i = 0;
    for (const HydrozoneWaterUse& use : lists.waterUses) {
      TXString text;
      JD_FormatNumber(gHostCallBack, 0, 4, 0, use.value, text);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]/$name", i), use.name);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]", i++), text);
    }
    const ListTail& tail = lists.waterUsesTail;
    for (size_t t = 0; t < tail.names.size(); ++t) {
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]/$name", i), tail.names[t]);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]", i++), tail.values[t]);
    }
  });
}

HydrozoneWaterUse& GetWaterUse(int64_t index) {
  std::vector<HydrozoneWaterUse>& list = GetHydrozoneWaterUses();
  if (index >= 0 && size_t(index) < list.size()) return list[size_t(index)];
  Lists& l = TheLists();
  l.empty = HydrozoneWaterUse{};
  return l.empty;
}

void SetWaterUseValue(int64_t index, double value) {
  std::vector<HydrozoneWaterUse>& list = GetHydrozoneWaterUses();
  if (index < 0 || size_t(index) >= list.size()) return;
  list[size_t(index)].value = value;
  TheLists().waterUsesChanged = true;
}

int64_t FindWaterUse(const TXString& name) {
  const std::vector<HydrozoneWaterUse>& list = GetHydrozoneWaterUses();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return int64_t(i);
  return -1;
}

bool& HydrozoneModeBarFlag() { return TheLists().modeBar; }

void ResetHydrozoneLists() {
  Lists& l = TheLists();
  l.methods.clear();
  l.waterUses.clear();
  l.waterUsesRead = l.waterUsesChanged = false;
  l.methodsTail = ListTail{};
  l.waterUsesTail = ListTail{};
}

}  // namespace Irrigation::Extensions
