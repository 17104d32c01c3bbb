// The session command that gives a label to the object whose group holds a
// labelled object: the parametric object that owns the group (a profile or
// path group in its auxiliary list), or the group itself when nothing owns
// it. Sessions reach objects that a plug-in made around their own ones.
#include "document/Routines.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

int CmdLabelOwner(Session& s, const std::vector<std::string>& args) {
  auto& named = Extensions::Of(s.host).named;
  const KDObjectHandle memberHandle = args.size() == 2 ? LabelledObject(s, args[0]) : nullptr;
  if (!memberHandle) {
    s.Fail("usage: label-owner <member label> <new label>");
    return 1;
  }
  Document& doc = s.host.Doc();
  const Object* member = doc.Get(memberHandle);
  const Object* group = doc.Find(member->links.owner);
  if (!group || group->type != kGroupNode) {
    s.Fail("label-owner: " + args[0] + " is in no group");
    return 1;
  }
  const Object* owner = group->links.list == ListKind::Aux ? doc.Find(group->links.owner) : nullptr;
  const Object* labelled = owner ? owner : group;
  named[args[1]] = H(labelled);
  s.out << "label-owner " << args[1] << " = object " << labelled->id << "\n";
  return 0;
}

SessionCommand labelOwnerCmd("label-owner", "label-owner <member label> <new label>", &CmdLabelOwner);

}  // namespace
}  // namespace ydhost
