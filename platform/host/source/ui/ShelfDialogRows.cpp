// What the furniture settings dialog and the shelf's 3D reshape ask of the
// host beyond the dialog routines: the keyboard focus of an edit field and
// the clickable static texts (kept on the dialog model for tests), deleting
// an object with the delete flags, an object of a named kind placed as a
// symbol instance, the drag line of the grabbed hot spot and host variable
// 403 (hot-spot tracking), both recorded.
#include <string>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/ShelfDialogRows.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;

// The host variable whose 0 ends the hot-spot tracking of a drag.
constexpr short kHotSpotTrackingVariable = 403;

ShelfDialogRowsState& State(Host& host) { return PartStateOf<ShelfDialogRowsState>(host, "ui.shelf-dialog-rows"); }

void InstallShelfDialogRows(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::ActivateEditField>([&host](int32_t dialog, int32_t control) {
    UIModel& ui = UIModel::Of(host);
    UIControl* c = ui.Control(dialog, control);
    if (!c || !c->IsEdit()) {
      host.Violation("ActivateEditField: control " + std::to_string(control) + " of dialog " +
                     std::to_string(dialog) + " is no edit field");
      return;
    }
    if (UIDialog* d = ui.Find(dialog)) d->values[kFocusedControlValue] = control;
    ++c->values[kFocusedControlValue];
  });
  sdk.On<Op::SetControlClickable>([&host](int32_t dialog, int32_t control, bool clickable) {
    if (UIControl* c = UIModel::Of(host).Control(dialog, control)) c->values[kClickableValue] = clickable ? 1 : 0;
  });
  sdk.On<Op::DeleteObjectWithFlags>([&host](KDObjectHandle object, int16_t withUndo, int16_t) {
    if (!Obj(object)) return false;
    const auto* remove = host.SDK().Get<Op::DeleteObject>();
    if (!remove) return false;
    (*remove)(object, withUndo != 0);
    return true;
  });
  sdk.On<Op::CreateSymbolInstance>(
      [&host](const TXString& name, const WorldPt& at, double rotation, bool) -> KDObjectHandle {
        const std::u16string text = Text(name);
        const Object* named = Doc().Find(Doc().FindNamed(text));
        if (named && named->type == kSymDefNode) {
          using Place = YDFC::Routines::Info::PlaceSymbolByName;
          auto place = reinterpret_cast<Place::Fn>(host.Routines().Find(Place::selector));
          return place ? place(name, at, rotation) : nullptr;
        }
        if (!named || named->type != kFormatNode || !named->format || !named->format->parametric) return nullptr;
        // Only a kind that a loaded module makes, or one of the host's own,
        // can be placed.
        if (!Extensions::Of(host).FindByName(IID_ExtensionKindParametric, text) &&
            !Extensions::Of(host).builtInTypes.count(FoldCase(text)))
          return nullptr;
        return Extensions::Of(host).PlaceParametric(text, WorldPt3{at.x, at.y, 0}, rotation);
      });
  // A symbol is placed as by name at the origin without a turn, a plug-in
  // object kind made by the custom-object creation with a matrix; either
  // then takes the whole matrix.
  sdk.On<Op::CreateSymbolInstance_2>([&host](const TXString& name, const TransformMatrix& matrix) -> KDObjectHandle {
    const Object* named = Doc().Find(Doc().FindNamed(Text(name)));
    KDObjectHandle made = nullptr;
    if (named && named->type == kSymDefNode) {
      if (const auto* place = host.SDK().Get<Op::CreateSymbolInstance>()) made = (*place)(name, WorldPt{0, 0}, 0.0, false);
    } else {
      using Create = YDFC::Routines::Info::CreateCustomObjectWithMatrix;
      auto create = reinterpret_cast<Create::Fn>(host.Routines().Find(Create::selector));
      made = create ? create(name, matrix, true) : nullptr;
    }
    if (made)
      if (const auto* placeBy = host.SDK().Get<Op::SetObjectMatrix>()) (*placeBy)(made, matrix);
    return made;
  });
  sdk.On<Op::SetHotSpotDragInfo>([&host](const double* info) {
    if (!info) return;
    State(host).dragInfo.assign(info, info + 6);
    host.Record("reshape", "drag info");
  });
  SDKHandlers::Handler<Op::SetHostVariable> before;
  if (const auto* previous = sdk.Get<Op::SetHostVariable>()) before = *previous;
  sdk.On<Op::SetHostVariable>([before, &host](short number, const void* value) {
    if (number == kHotSpotTrackingVariable) {
      if (!value) return false;
      State(host).hotSpotTrackingEnded += *static_cast<const uint8_t*>(value) == 0 ? 1 : 0;
      return true;
    }
    return before ? before(number, value) : false;
  });
}

HostPart partShelfDialogRows("shelf dialog rows", &InstallShelfDialogRows, 3);

}  // namespace

const ShelfDialogRowsState& ShelfDialogRows(Host& host) { return State(host); }

}  // namespace ydhost
