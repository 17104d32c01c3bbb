#include "tools/ConfigValues.h"

#include "ModuleLink.h"
#include "TXResourceString.h"

namespace Irrigation::Tools {

CConfigValues::CConfigValues(const char* fileName) {
  fPath = GetPluginResourceFolder();
  fPath += "/Strings/";
  fPath += fileName;
}

TXString CConfigValues::GetValue(TXString& out, const char* key) const {
  std::string path = fPath.GetStdString();
  TXResourceString text(path.c_str(), key, 2);
  out = text;
  return out;
}

const CConfigValues& GetConfigurationContentPath() {
  static const CConfigValues values("ConfigurationContent.ydstrings");
  return values;
}

const CConfigValues& GetConfigurationCatalogPath() {
  static const CConfigValues values("ConfigurationCatalog.ydstrings");
  return values;
}

}  // namespace Irrigation::Tools
