// Clearing the selection, and the notice before an object is selected:
// every selected object of the document is
// deselected (each change recorded for undo as any other), in the order of
// their ids. Only the objects made, changed or restored since the last
// clearing can be selected, so only those are looked at.
#include "ISDK.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

void InstallSelectionClearing(Host& host) {
  using namespace YDFC::SDKOps;
  host.SDK().On<DeselectAllObjects>([]() {
    Document& doc = Doc();
    // A selection is no change an object regenerates from.
    UnwatchedScope selection(doc);
    for (ObjectId id : doc.TakeMaybeSelected())
      if (const Object* o = doc.Find(id); o && o->selected) doc.Change(id).selected = false;
  });
  // Nothing of the document depends on the notice: the call log keeps it.
  host.SDK().On<BeforeSelectObject>([](KDObjectHandle) {});
}

HostPart partSelectionClearing("selection clearing", &InstallSelectionClearing);

}  // namespace
}  // namespace ydhost
