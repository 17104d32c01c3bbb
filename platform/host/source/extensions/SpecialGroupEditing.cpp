// The user asks to edit a plug-in object's special group (its profile
// group): the object's special-groups provider is asked first and may do
// the editing itself; otherwise the host enters the group.
#include "IProviderSpecialGroups.h"
#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;

// edit-special-group <object>
int CmdEditSpecialGroup(Session& s, const std::vector<std::string>& args) {
  auto& named = Extensions::Of(s.host).named;
  auto it = args.size() == 1 ? named.find(args[0]) : named.end();
  KDObjectHandle object = it != named.end() && s.host.Doc().IsValid(it->second) ? it->second : nullptr;
  if (!object) {
    s.Fail("usage: edit-special-group <object>");
    return 1;
  }
  const Object* o = s.host.Doc().Get(object);
  const Object* format = o->type == kParametricNode ? s.host.Doc().Find(o->definition) : nullptr;
  Extensions::Entry* entry = format ? Extensions::Of(s.host).FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
  auto* groups = entry ? dynamic_cast<IProviderSpecialGroups*>(Extensions::Of(s.host).EventSink(*entry, IID_IProviderSpecialGroups))
                       : nullptr;
  bool hostEdits = true;
  if (groups) {
    ModuleScope scope(s.host, entry->module);
    hostEdits = groups->OnEditGroup(object);
  }
  if (!hostEdits) {
    s.out << "the object's provider took the edit\n";
    return 0;
  }
  auto profileOf = s.host.Routines().Get<YDFC::Routines::Info::GetCustomObjectProfileGroup>();
  KDObjectHandle group = profileOf ? profileOf(object, 0) : nullptr;
  const auto* enter = s.host.SDK().Get<YDFC::SDKOps::EnterGroup>();
  if (!group || !enter || !(*enter)(group)) {
    s.Fail("edit-special-group: the object has no profile group");
    return 1;
  }
  s.out << "editing the profile group of " << args[0] << "\n";
  return 0;
}

SessionCommand editSpecialGroupCmd("edit-special-group", "edit-special-group <object>", &CmdEditSpecialGroup);

}  // namespace
}  // namespace ydhost
