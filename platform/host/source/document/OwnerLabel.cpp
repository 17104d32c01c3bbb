// The session commands that give a label to an object a plug-in made
// without a name: the object whose group holds a labelled object (the
// parametric object that owns the group, a profile or path group in its
// auxiliary list, or the group itself when nothing owns it), and the last
// plug-in object or symbol of a definition standing in a layer. Sessions
// reach objects that a plug-in made around their own ones.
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

int CmdLabelLast(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("usage: label-last <new label> <definition name>");
    return 1;
  }
  Document& doc = s.host.Doc();
  const std::u16string name = FromUtf8(args[1]);
  const Object* found = nullptr;
  for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
    const Object* o = doc.Find(id);
    if (!o || o->links.list != ListKind::Members || (o->type != kParametricNode && o->type != kSymbolNode)) continue;
    const Object* owner = doc.Find(o->links.owner);
    const Object* definition = doc.Find(o->definition);
    if (owner && owner->type == kLayerNode && definition && definition->name == name) found = o;
  }
  if (!found) {
    s.Fail("label-last: no object of \"" + args[1] + "\" stands in a layer");
    return 1;
  }
  Extensions::Of(s.host).named[args[0]] = H(found);
  s.out << "label-last " << args[0] << " = object " << found->id << "\n";
  return 0;
}
SessionCommand labelLastCmd("label-last",
                            "label-last <new label> <definition name>  the last plug-in object or symbol of the "
                            "definition standing in a layer",
                            &CmdLabelLast);

}  // namespace
}  // namespace ydhost
