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

struct Lists {
  std::vector<TXString> methods;
  std::vector<HydrozoneWaterUse> waterUses;
  bool waterUsesRead = false;     // taken from a file that held entries
  bool waterUsesChanged = false;  // changed since
  // The file held more entries than are read: the lists are only part of it.
  bool methodsCut = false;
  bool waterUsesCut = false;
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
    l.methodsCut =
        n == kMaxListEntries && !file.GetValue(Indexed("HydroZoneMethods/Method[%d]/$name", n), TXString()).IsEmpty();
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
  // Writing the list over a file that held more entries than were read
  // would be wrong: the entries past the limit would be lost.
  if (TheLists().methodsCut) return;
  WriteDocument(kMethodsFile, "HydroZoneMethods", [](Yardlow::Filing::IXMLFile& xml) {
    const std::vector<TXString>& methods = TheLists().methods;
    for (size_t i = 0; i < methods.size(); ++i)
      xml.SetSimpleValue(Indexed("HydroZoneMethods/Method[%d]/$name", int(i)), methods[i]);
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
  l.waterUsesCut =
      n == kMaxListEntries && !file.GetValue(Indexed("WaterUses/WaterUse[%d]/$name", n), TXString()).IsEmpty();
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
  // entries, or changed since, and never over a file that held more entries
  // than were read.
  if (l.waterUsesCut || (!l.waterUsesRead && !l.waterUsesChanged)) return;
  WriteDocument(kWaterUsesFile, "WaterUses", [](Yardlow::Filing::IXMLFile& xml) {
    const std::vector<HydrozoneWaterUse>& uses = TheLists().waterUses;
    for (size_t i = 0; i < uses.size(); ++i) {
      TXString text;
      JD_FormatNumber(gHostCallBack, 0, 4, 0, uses[i].value, text);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]/$name", int(i)), uses[i].name);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]", int(i)), text);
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
  l.methodsCut = l.waterUsesCut = false;
}

}  // namespace Irrigation::Extensions
