// The .NET proxy export of one SDK class: a C# wrapper method per interface
// method that forwards its call through the proxy, and three companion files.
#pragma once

#include <map>

#include "HostFiling.h"
#include "TXString.h"
#include "sdkreference/SDKDefinition.h"

namespace SDKFR::DotNetExporter {

class CExporter {
 public:
  CExporter(const Data::CSDKDefinition* definition, const Data::SSDKClass* theClass)
      : fDefinition(definition), fClass(theClass) {}
  virtual ~CExporter() = default;

  // Takes over the reference to the chosen file.
  void Export(Yardlow::Filing::IFileIdentifier* chosen);
  // The wrapper methods as lines, without the files.
  std::vector<TXString> MethodLines();

  static TXString GetNetType(const Data::SSDKType& type);
  static TXString GetNetParamName(const TXString& name);

 private:
  const Data::CSDKDefinition* fDefinition;
  const Data::SSDKClass* fClass;
};

}  // namespace SDKFR::DotNetExporter
