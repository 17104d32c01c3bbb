// Wide-interface operations under the slots and names the data tag calls
// them by: each runs the host's implementation of the operation or routine
// it stands for, looked up when it is called, so a part that replaces that
// implementation later (a tool session, a dialog) is honoured.
#include <cstring>

#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

template <class Row>
const SDKHandlers::Handler<Row>* Row_() {
  return Host::Current() ? Host::Current()->SDK().Get<Row>() : nullptr;
}

void InstallDataTagOperations(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::DrawFeedbackLine3D>([](const WorldPt3& start, const WorldPt3& end) {
    if (const auto* draw = Row_<Op::DrawFeedbackLine>()) (*draw)(start, end);
  });
  // A plug-in style is a symbol definition holding a plug-in object; its
  // kind is that object's type identifier (its property 1165).
  sdk.On<Op::GetPluginStyleKind>([](KDObjectHandle definition) -> int32_t {
    const Object* def = ObjOf(definition, {kSymDefNode});
    if (!def) return 0;
    const auto* property = Row_<Op::GetObjectProperty>();
    for (ObjectId id : Doc().ListOf(def->id, ListKind::Members)) {
      const Object* o = Doc().Find(id);
      if (!o || o->type != kParametricNode) continue;
      TaggedValueRecord r;
      r.type = kTaggedShort;
      int16_t kind = 0;
      if (property && (*property)(Document::HandleOf(id), 1165, &r) && r.type == kTaggedShort)
        std::memcpy(&kind, r.value, sizeof kind);
      return kind > 0 ? kind : 0;
    }
    return 0;
  });
  sdk.On<Op::SignalError>([](int16_t code) {
    if (const auto* beep = Row_<Op::Beep>()) (*beep)(code);
  });
  sdk.On<Op::GetChoiceCount_2>([](int32_t dialog, int32_t control, int16_t& count) {
    const auto* get = Row_<Op::GetChoiceCount>();
    if (get && UIModel::Of(*Host::Current()).Control(dialog, control)) count = (*get)(dialog, control);
  });
  // A push button keeps its own state; a check box or radio button takes
  // the boolean item's.
  sdk.On<Op::SetControlChecked>([](int32_t dialog, int32_t control, bool checked) {
    const UIControl* c = UIModel::Of(*Host::Current()).Control(dialog, control);
    if (c && c->kind == UIControlKind::PushButton) {
      if (const auto* push = Row_<Op::SetPushButtonState>()) (*push)(dialog, control, checked);
      return;
    }
    if (auto set = Host::Current()->Routines().Get<Info::SetBooleanItem>()) set(dialog, control, checked);
  });
  // The host hands an object update support its objects (a style a tool is
  // started from) as references of the document's objects: one that names
  // no live object resolves to nothing.
  sdk.On<Op::ResolveHostReference>([](void* reference) -> KDObjectHandle {
    const auto handle = static_cast<KDObjectHandle>(reference);
    if (!handle || !Doc().IsValid(handle)) return nullptr;
    const Object* o = Obj(handle);
    return o ? Document::HandleOf(o->id) : nullptr;
  });
  // The feedback pool of the interaction is the running tool's set of
  // feedback objects, and the drawing switch is the flag tool drawing saves
  // and restores.
  sdk.On<Op::GetFeedbackObjects>([](Yardlow::Extension::IFeedbackObjects** out) {
    const auto* get = Row_<Op::GetToolFeedbackObjects>();
    return get && (*get)(out);
  });
  sdk.On<Op::GetDrawingSwitch>([]() {
    const auto* get = Row_<Op::GetHostStateFlag>();
    return get && (*get)();
  });
  sdk.On<Op::SetDrawingSwitch>([](bool on) {
    if (const auto* set = Row_<Op::SetHostStateFlag>()) (*set)(on);
  });
}

HostPart partDataTagOperations("data tag operations under their slots", &InstallDataTagOperations, 9);

}  // namespace
}  // namespace ydhost
