// Named strings of one configuration string file of the module's resources.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace Irrigation::Tools {

// A file of one of the host's standard folders as the host finds it: the
// user's copy, a workgroup's, then the application's. Empty when no folder
// holds it or the host has no folder service.
YCOMPtr<Yardlow::Filing::IFileIdentifier> FindApplicationFile(int32_t folder, const TXString& fileName);

class CConfigValues {
 public:
  explicit CConfigValues(const char* fileName);
  virtual ~CConfigValues() = default;
  // The string of a key; empty when the file has none.
  TXString GetValue(TXString& out, const char* key) const;
  const TXString& GetPath() const { return fPath; }

 private:
  TXString fPath;
};

// The shared instances of "ConfigurationContent.ydstrings" and
// "ConfigurationCatalog.ydstrings", built on first use.
const CConfigValues& GetConfigurationContentPath();
const CConfigValues& GetConfigurationCatalogPath();

}  // namespace Irrigation::Tools
