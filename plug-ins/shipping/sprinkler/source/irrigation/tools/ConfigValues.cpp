/*
 * Asks the host's folder service for files and reads keyed strings from the module's Strings
 * resource folder. A CConfigValues only stores its path; GetValue reads by that path and key.
 */
#include "tools/ConfigValues.h"

#include "HostQuery.h"
#include "ModuleLink.h"
#include "TXResourceString.h"

namespace Irrigation::Tools {

YCOMPtr<Yardlow::Filing::IFileIdentifier> FindApplicationFile(int32_t folder, const TXString& fileName) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileIdentifier> file;
  if (fileName.IsEmpty()) return file;
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  IFileIdentifier* found = nullptr;
  // Attach takes over the reference that FindFile hands out. A pointer that comes with a failure
  // code is released instead.
  if (folders && folders->FindFile(folder, fileName, &found) == kFilingOK && found) file.Attach(found);
  else if (found) found->Release();
  return file;
}

CConfigValues::CConfigValues(const char* fileName) {
  fPath = GetPluginResourceFolder();
  fPath += "/Strings/";
  fPath += fileName;
}

TXString CConfigValues::GetValue(TXString& out, const char* key) const {
  // This local string must outlive the constructor call below, since c_str() points into it.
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
