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
#include "tools/ConfigValues.h"
#include "ydfc/tools/XMLPathReader.h"

namespace Irrigation::Extensions {

namespace {

constexpr int32_t kSettingsFolder = 198;
constexpr const char* kMethodsFile = "HydroZoneMethods.xml";
constexpr const char* kWaterUsesFile = "HydrozoneWaterUses.xml";
struct Lists {
  std::vector<TXString> methods;
  std::vector<HydrozoneWaterUse> waterUses;
  bool waterUsesRead = false;     // taken from a file that held entries
  bool waterUsesChanged = false;  // changed since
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

// The file of the name in the settings folder as the host's folder service
// finds it (the user's copy, else a workgroup's, else the application's),
// opened for reading; false when no copy holds it.
bool OpenListFile(YDFC::Tools::CXMLPathReader& reader, const char* fileName) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = Tools::FindApplicationFile(kSettingsFolder, TXString(fileName));
  return file && reader.Open(file.Get());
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
  if (OpenListFile(file, kMethodsFile)) {
    for (int n = 0;; ++n) {
      const TXString name = file.GetValue(Indexed("HydroZoneMethods/Method[%d]/$name", n), TXString());
      if (name.IsEmpty()) break;
      l.methods.push_back(name);
    }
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
  WriteDocument(kMethodsFile, "HydroZoneMethods", [](Yardlow::Filing::IXMLFile& xml) {
    int i = 0;
    for (const TXString& name : TheLists().methods)
      xml.SetSimpleValue(Indexed("HydroZoneMethods/Method[%d]/$name", i++), name);
  });
}

std::vector<HydrozoneWaterUse>& GetHydrozoneWaterUses() {
  Lists& l = TheLists();
  if (!l.waterUses.empty()) return l.waterUses;
  YDFC::Tools::CXMLPathReader file;
  if (!OpenListFile(file, kWaterUsesFile)) return l.waterUses;
  for (int n = 0;; ++n) {
    const TXString name = file.GetValue(Indexed("WaterUses/WaterUse[%d]/$name", n), TXString());
    if (name.IsEmpty()) break;
    const TXString valueText = file.GetValue(Indexed("WaterUses/WaterUse[%d]", n), TXString());
    const std::string key = "HydroZoneWaterUse_" + name.GetStdString();
    TXString display = TXModuleStringResource("ExtZoneHydro", key.c_str(), 1);
    if (display.IsEmpty()) display = name;
    l.waterUses.push_back({display, ReadNumber(valueText)});
  }
  l.waterUsesRead = !l.waterUses.empty();
  l.waterUsesChanged = false;
  return l.waterUses;
}

void SaveHydrozoneWaterUses() {
  Lists& l = TheLists();
  // Writing the list every time would be wrong: it would replace a
  // water-use file that could not be read with an empty list, and the
  // user's entries in it would be lost. The list is written only when it
  // was read from a file that held entries, or changed since.
  if (!l.waterUsesRead && !l.waterUsesChanged) return;
  WriteDocument(kWaterUsesFile, "WaterUses", [](Yardlow::Filing::IXMLFile& xml) {
    const Lists& lists = TheLists();
    int i = 0;
    for (const HydrozoneWaterUse& use : lists.waterUses) {
      TXString text;
      JD_FormatNumber(gHostCallBack, 0, 4, 0, use.value, text);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]/$name", i), use.name);
      xml.SetSimpleValue(Indexed("WaterUses/WaterUse[%d]", i++), text);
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
}

}  // namespace Irrigation::Extensions
