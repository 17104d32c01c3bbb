// The user asks to edit a plug-in object's special group (its profile
// group, or its path): the object's special-groups provider is asked first
// and may do or refuse the editing; otherwise the host enters the group.
#include "IProviderSpecialGroups.h"
#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;

// edit-special-group <object> [path]: the profile group, or with "path"
// the path group of a path-based object.
int CmdEditSpecialGroup(Session& s, const std::vector<std::string>& args) {
  const bool path = args.size() == 2 && args[1] == "path";
  KDObjectHandle object = args.size() == 1 || path ? LabelledObject(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: edit-special-group <object> [path]");
    return 1;
  }
  const Object* o = s.host.Doc().Get(object);
  const Object* format = o->type == kParametricNode ? s.host.Doc().Find(o->definition) : nullptr;
  Extensions::Entry* entry = format ? Extensions::Of(s.host).FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
  auto* groups = entry ? dynamic_cast<IProviderSpecialGroups*>(Extensions::Of(s.host).EventSink(*entry, IID_IProviderSpecialGroups))
                       : nullptr;
  // The host edits the profile group unless the provider takes or refuses
  // the edit; the path only when the provider allows it. A provider that
  // lets the request through and has not finished it (its out flag clear)
  // is asked once whether the object changed: its edit left the group to
  // the host then. A group the provider entered itself (another object's,
  // as the style that owns the layout) stays the edited one.
  bool hostEdits = !path;
  bool askedChanged = false, changed = false;
  if (groups) {
    ModuleScope scope(s.host, entry->module);
    if (path) {
      hostEdits = groups->CanEditPath();
    } else {
      const auto* current = s.host.SDK().Get<YDFC::SDKOps::GetCurrentContainer>();
      const KDObjectHandle context = current ? (*current)() : nullptr;
      bool finished = false;
      hostEdits = groups->OnEditGroup(object, context, finished) && !finished;
      if (hostEdits) {
        askedChanged = true;
        changed = hostEdits = groups->HasGroupChanged();
      }
      const KDObjectHandle now = current ? (*current)() : nullptr;
      const Object* g = now != context && s.host.Doc().IsValid(now) ? s.host.Doc().Get(now) : nullptr;
      if (hostEdits && g && g->type == kGroupNode) {
        s.out << "the object's provider entered group " << g->id << "\n";
        return 0;
      }
    }
  }
  if (!hostEdits) {
    s.out << (path ? "the object's provider keeps its path\n" : "the object's provider took the edit\n");
    // The provider says once whether its edit changed the object.
    if (groups && !askedChanged) {
      ModuleScope scope(s.host, entry->module);
      changed = groups->HasGroupChanged();
    }
    if (changed) s.out << "the object's provider changed it\n";
    return 0;
  }
  KDObjectHandle group = nullptr;
  if (path) {
    auto pathOf = s.host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
    const Object* p = pathOf ? s.host.Doc().Get(pathOf(object)) : nullptr;
    group = p ? Document::HandleOf(p->links.owner) : nullptr;
  } else {
    auto profileOf = s.host.Routines().Get<YDFC::Routines::Info::GetCustomObjectProfileGroup>();
    group = profileOf ? profileOf(object, 0) : nullptr;
  }
  const auto* enter = s.host.SDK().Get<YDFC::SDKOps::EnterGroup>();
  if (!group || !enter) {
    s.Fail(path ? "edit-special-group: the object has no path" : "edit-special-group: the object has no profile group");
    return 1;
  }
  // The provider's on-enter step may keep the host out of the group.
  if (!(*enter)(group)) {
    s.out << "the object's provider kept the host out of its group\n";
    return 0;
  }
  s.out << "editing the " << (path ? "path" : "profile group") << " of " << args[0] << "\n";
  return 0;
}

SessionCommand editSpecialGroupCmd("edit-special-group", "edit-special-group <object> [path]", &CmdEditSpecialGroup);

}  // namespace
}  // namespace ydhost
