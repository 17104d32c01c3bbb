// Named strings of one configuration string file of the module's resources.
#pragma once

#include "TXString.h"

namespace Irrigation::Tools {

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
