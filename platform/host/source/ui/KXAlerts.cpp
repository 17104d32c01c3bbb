// The host's answers to the KX library's alerts: the two-button question
// (the scripted user answers it), the two one-text messages, the object test
// of a selection walk (no object is excluded) and the fallback container of
// new objects (the active layer).
#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace YDFC::SDKOps;

void InstallKXAlerts(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<ShowAlertQuestion>([&host](const TXString& text, const TXString& advice, int16_t defaultButton,
                                    const TXString& b1, const TXString& b2, const TXString&, const TXString&,
                                    const TXString&, const TXString&, const TXString&) {
    return int16_t(UIModel::Of(host).Alert(UIAlert{"question", {Text(text), Text(advice), Text(b1), Text(b2)}, defaultButton}));
  });
  sdk.On<Slot511>([&host](const TXString& text) { UIModel::Of(host).Alert(UIAlert{"notice", {Text(text)}, 511}); });
  sdk.On<Slot510>([&host](const TXString& text) { UIModel::Of(host).Alert(UIAlert{"notice", {Text(text)}, 510}); });
  sdk.On<Slot1376>([](KDObjectHandle) { return false; });
  sdk.On<Slot930>([&host]() { return routines::H(host.Doc().State().activeLayer); });
}

HostPart partKXAlerts("KX alerts", &InstallKXAlerts);

}  // namespace
}  // namespace ydhost
