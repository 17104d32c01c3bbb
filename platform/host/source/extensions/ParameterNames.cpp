// The localised names of a plug-in object's parameters: the host asks the
// parameters provider of the object's type (the format's name is the type's
// universal name) and answers with the name it gives for the parameter. A
// type the host does not know, a parameter it lacks or one without a
// localised name answers false and leaves the output as the caller set it.
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

void InstallParameterNames(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetLocalizedParameterName>(
      [](const TXString& formatName, const TXString& parameterName, TXString& out) {
        Host& h = *Host::Current();
        Extensions& ext = Extensions::Of(h);
        Extensions::Entry* entry = ext.FindByName(IID_ExtensionKindParametric, Text(formatName));
        std::vector<Extensions::Parameter> params;
        if (!entry || !ext.ReadParameters(*entry, params)) return false;
        const std::u16string wanted = FoldCase(Text(parameterName));
        for (const Extensions::Parameter& p : params) {
          if (FoldCase(p.name) != wanted) continue;
          if (p.localizedName.empty()) return false;
          out = TXString(p.localizedName);
          return true;
        }
        return false;
      });
}

HostPart partParameterNames("localised parameter names", &InstallParameterNames, 3);

}  // namespace
}  // namespace ydhost
