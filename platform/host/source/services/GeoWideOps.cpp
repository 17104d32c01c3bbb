// Wide-interface operations the georeferencing module asks: the host's
// product code, whose characters 3 and 4 name the localisation it runs in
// ("product-code <text>" sets it for a session), and the notice before an
// object's geometry changes, which the stand-in derives nothing from.
#include <string>
#include <vector>

#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct ProductCode {
  std::u16string text = u"YDLEN2500";
};
ProductCode& CodeOf(Host& host) { return PartStateOf<ProductCode>(host, "services.product code"); }

void InstallGeoWideOps(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetProductCodeText>([&host](TXString& out) { SetText(out, CodeOf(host).text); });
  host.SDK().On<YDFC::SDKOps::PrepareGeometryChange>([&host](KDObjectHandle h) {
    if (!host.Doc().IsValid(h)) host.Violation("PrepareGeometryChange of an invalid handle");
  });
}
HostPart partGeoWideOps("product code", &InstallGeoWideOps);

int CmdProductCode(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: product-code <text>");
    return 1;
  }
  CodeOf(s.host).text = FromUtf8(args[0]);
  return 0;
}
SessionCommand productCodeCmd("product-code", "product-code <text>  the host's product code (localisation at 3-4)",
                              &CmdProductCode);

}  // namespace

YDHOST_API void SetProductCode(Host& host, const std::u16string& text) { CodeOf(host).text = text; }

}  // namespace ydhost
