// What program runs ask of the document: the user origin and page lengths as
// drawing lengths at the active layer's scale (clearing the selection is
// document/SelectionClearing.cpp).
#include "ISDK.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

void InstallScriptingDocument(Host& host) {
  using namespace YDFC::SDKOps;
  host.SDK().On<GetUserOrigin>([](WorldPt& origin) { origin = Doc().State().userOrigin; });
  host.SDK().On<SetUserOrigin>([](const WorldPt& origin) { Doc().ChangeState().userOrigin = origin; });
  // The offset form of the same slots: the user origin lies at the offset's
  // negation.
  host.SDK().On<GetUserOriginOffset>([](WorldPt& offset) {
    const WorldPt origin = Doc().State().userOrigin;
    offset = WorldPt{-origin.y, -origin.x};
  });
  host.SDK().On<SetUserOriginOffset>([](const WorldPt& offset) {
    Doc().ChangeState().userOrigin = WorldPt{-offset.y, -offset.x};
  });
  // Millimetres of the drawing that a length of the page covers.
  host.SDK().On<PageToWorldLength>([](double pageInches) -> double {
    const Object* layer = Doc().Find(Doc().State().activeLayer);
    const double scale = layer && layer->layer && layer->layer->scale > 0 ? layer->layer->scale : 1;
    return pageInches * 25.4 * scale;
  });
  host.SDK().On<PageToWorldLength_2>([&host](double pageInches, double& length) {
    length = (*host.SDK().Get<PageToWorldLength>())(pageInches);
  });
}

HostPart partScriptingDocument("scripting document support", &InstallScriptingDocument);

}  // namespace
}  // namespace ydhost
