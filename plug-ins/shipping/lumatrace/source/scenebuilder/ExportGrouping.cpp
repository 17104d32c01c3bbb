/*
 * Regroups the export tree and then prunes it. ApplyExportGrouping runs at most one kind of
 * grouping pass, by material or by name, and each pass works through a snapshot of its root's
 * descendants, moving objects under nulls it creates on demand. Emptied parents and replaced
 * texture tags are only unlinked during a pass and gathered in one shared list. After the passes
 * the unwanted or empty export nodes are freed, and the gathered elements last.
 */
#include "scenebuilder/ExportGrouping.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Paths.h"
#include "device/NodeWalker.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/String.h"
#include "tessera/TextureTag.h"

namespace Lumatrace {

namespace {

constexpr int32_t kNullType = 5140, kInstanceType = 5126, kTextureTagType = 5616;

// The root's descendants in depth-first pre-order as the tree stands now:
// the node walker started at the first child covers that child, its
// siblings and everything below them, and never the root itself.
std::vector<Tessera::BaseObject*> Snapshot(Tessera::BaseObject* root) {
  // The passes move and unlink nodes while they loop, so they need a finished list rather than a
  // live walk. Nulls created during a pass are not in it and are therefore not grouped themselves.
  std::vector<Tessera::BaseObject*> out;
  using Walker = std::unique_ptr<NodeTreeWalker, void (*)(NodeTreeWalker*)>;
  Walker walk(MakeNodeTreeWalker(root->GetDown()), NodeTreeWalker::Destroy);
  Walker end(MakeNodeTreeWalker(nullptr), NodeTreeWalker::Destroy);
  for (; *walk != *end; walk->Advance())
    if (auto* object = dynamic_cast<Tessera::BaseObject*>(walk->Current())) out.push_back(object);
  return out;
}

// A null named after its group, with the group's id, last under the root.
Tessera::BaseObject* MakeGroupNull(Tessera::BaseObject* root, const Tessera::String& name) {
  Tessera::BaseObject* group = Tessera::AllocListElementByType(kNullType);
  if (!group) return nullptr;
  group->SetName(name);
  const std::string id = GroupNameHash(name);
  // The size includes the zero byte that GroupNameHash appends, so that byte is part of the stored
  // id.
  group->AddUniqueID(Zentrik::kApplicationID, id.data(), int64_t(id.size()));
  Tessera::GeListNode::InsertAsLastChild(group, root);
  return group;
}

// The object moves from its parent to the end of the group.
void MoveUnder(Tessera::BaseObject* root, Tessera::BaseObject* object, Tessera::BaseObject* group, TakenOut* out) {
  // The parent has to be read before Remove unlinks the object, and the ancestors can only be
  // tested for emptiness once the object has left them.
  Tessera::BaseObject* parent = object->GetUp();
  object->Remove();
  RemoveEmptyAncestors(root, parent, out);
  Tessera::GeListNode::InsertAsLastChild(object, group);
}

struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};

// Objects without an entry in the map stay where they are, as do those without a texture tag when
// texturedOnly is set.
void GroupByNames(const ExportNameMap& map, Tessera::BaseObject* root, bool texturedOnly, TakenOut* out) {
  if (!root) return;
  // Names differing only in case share a null: "Wall" and "WALL" make one group, which bears the
  // spelling met first.
  std::map<TXString, Tessera::BaseObject*, NoCaseLess> groups;
  for (Tessera::BaseObject* object : Snapshot(root)) {
    auto named = map.find(object);
    if (named == map.end()) continue;
    if (texturedOnly && !object->FindTag(kTextureTagType)) continue;
    // The reference is to the map's own slot, so assigning the new null also records it for later
    // objects. If the allocation fails the slot stays null, the object is left in place and the
    // next one of that name tries again.
    Tessera::BaseObject*& group = groups[named->second];
    if (!group) {
      Tessera::String name;
      group = MakeGroupNull(root, ToTesseraString(name, named->second));
      if (!group) continue;
    }
    MoveUnder(root, object, group, out);
  }
}


// The text in an encoding, without the terminating zero.
std::string Encoded(const Tessera::String& text, Tessera::TextEncoding encoding) {
  // A negative length counts as 0, so the buffer has at least one byte. The second resize cuts it
  // to the count Encode returns.
  std::string bytes(size_t(std::max(text.GetEncodedLength(encoding), 0)) + 1, '\0');
  bytes.resize(size_t(std::max(text.Encode(bytes.data(), int32_t(bytes.size()), encoding), 0)));
  return bytes;
}

}  // namespace

std::string GroupNameHash(const Tessera::String& name) {
  uint64_t h = 5381;
  // For "A" (byte 65) the result is 5381 * 33 + 65 = 177638, and an empty name gives 5381. Long
  // names wrap modulo 2^64, and the unsigned bytes keep values above 127 from being added as
  // negatives.
  for (unsigned char b : Encoded(name, Tessera::CodePage)) h = h * 33 + b;
  std::string out = Encoded(Tessera::String::FromUInt64(h), Tessera::CodePage);
  out.push_back('\0');
  return out;
}

// With root > A > B and B's last child gone, B is taken out and then A, unless A has another
// child, where the climb stops. Without a takenOut list the nodes are unlinked but not recorded
// for freeing.
void RemoveEmptyAncestors(Tessera::BaseObject* stop, Tessera::BaseObject* node, TakenOut* takenOut) {
  while (node && node != stop) {
    if (node->GetDown()) return;
    Tessera::BaseObject* parent = node->GetUp();
    node->Remove();
    if (takenOut) takenOut->push_back(node);
    node = parent;
  }
}

void GroupObjectsByMaterial(Tessera::BaseDocument*, Tessera::BaseObject* root, Tessera::BaseObject* instances,
                            TakenOut* takenOut) {
  if (!root) return;
  std::map<Tessera::BaseList2D*, Tessera::BaseObject*> groups;
  for (Tessera::BaseObject* object : Snapshot(root)) {
    // Instances are moved out whatever their material. When no instances node is passed, they are
    // grouped like other objects.
    if (instances && object->GetType() == kInstanceType) {
      Tessera::BaseObject* parent = object->GetUp();
      object->Remove();
      RemoveEmptyAncestors(root, parent, takenOut);
      Tessera::GeListNode::InsertAsLastChild(object, instances);
      continue;
    }
    auto* tag = dynamic_cast<Tessera::TextureTag*>(object->FindTag(kTextureTagType));
    Tessera::BaseList2D* material = tag ? tag->GetMaterial() : nullptr;
    if (!material) continue;
    // The key is the material's address, not its name, so two materials of the same name get
    // separate nulls.
    Tessera::BaseObject*& group = groups[material];
    if (!group) {
      group = MakeGroupNull(root, material->GetName());
      if (!group) continue;
      // The first object's tag is cloned onto the null while it is still at hand; later objects of
      // this material just lose theirs.
      if (auto* copy = static_cast<Tessera::BaseTag*>(tag->GetClone(0, nullptr))) group->InsertTag(copy);
    }
    // The material now reaches the object through its group.
    tag->Remove();
    if (takenOut) takenOut->push_back(tag);
    MoveUnder(root, object, group, takenOut);
  }
}

void GroupObjectsByName(Tessera::BaseDocument*, const ExportNameMap& map, Tessera::BaseObject* root,
                        TakenOut* takenOut) {
  GroupByNames(map, root, false, takenOut);
}

void GroupTexturedObjectsByName(Tessera::BaseDocument*, const ExportNameMap& map, Tessera::BaseObject* root,
                                TakenOut* takenOut) {
  GroupByNames(map, root, true, takenOut);
}

void ApplyExportGrouping(Zentrik::IZMDExportOptions* options, Tessera::BaseDocument* doc, Tessera::BaseObject* a,
                         Tessera::BaseObject* b, Tessera::BaseObject* d, Tessera::BaseObject* c,
                         Tessera::BaseObject* e, Tessera::BaseObject* f, ExportNameMap mapA, ExportNameMap mapB,
                         ExportNameMap mapC, std::vector<Tessera::BaseList2D*>* freed) {
  if (!options || !doc) return;
  TakenOut out;
  auto children = [](Tessera::BaseObject* node) {
    std::vector<Tessera::BaseObject*> out;
    for (Tessera::BaseObject* o = node ? node->GetDown() : nullptr; o; o = o->GetNext()) out.push_back(o);
    return out;
  };
  // The first option set wins, so grouping by material takes precedence over the name groupings.
  if (options->GetGroupByMaterial()) {
    GroupObjectsByMaterial(doc, a, f, &out);
    // Each child of e is a root of its own, so groups are formed separately inside each child and
    // never across them.
    for (Tessera::BaseObject* child : children(e)) GroupObjectsByMaterial(doc, child, nullptr, &out);
  } else if (options->GetGroupByNameA()) {
    GroupObjectsByName(doc, mapA, a, &out);
    for (Tessera::BaseObject* child : children(e)) GroupObjectsByName(doc, mapA, child, &out);
  } else if (options->GetGroupTexturedByNameB()) {
    GroupTexturedObjectsByName(doc, mapB, a, &out);
  } else if (options->GetGroupTexturedByNameC()) {
    GroupTexturedObjectsByName(doc, mapC, a, &out);
  }
  // An export node removed goes with everything below it.
  auto Delete = [freed](Tessera::BaseObject* node) {
    // The address is reported before Free, while the element still exists.
    if (freed) freed->push_back(node);
    node->Remove();
    Tessera::BaseObject::Free(node);
  };
  const bool keepA = options->GetKeepNodeA();
  // Groups made under this node are freed with it. A node that is kept is still dropped further
  // down if it has no children.
  if (!keepA && a) Delete(a), a = nullptr;
  if (!options->GetKeepNodeB() && b) Delete(b);
  if (!options->GetKeepNodeD() && d) Delete(d);
  if (!options->GetKeepNodeC() && c) Delete(c);
  if (keepA && a && !a->GetDown()) Delete(a);
  // Tested only after the passes, since the material pass may have filled this node with
  // instances.
  if (f && !f->GetDown()) Delete(f);
  if (e && !e->GetDown()) Delete(e);
  // What the passes took out is of no further use; a name map must not keep
  // its address for an element made later at the same place.
  for (Tessera::BaseList2D* element : out) {
    if (freed) freed->push_back(element);
    // Tags and objects are freed through different functions, so the element's real type selects
    // the call.
    if (auto* tag = dynamic_cast<Tessera::BaseTag*>(element)) {
      Tessera::BaseTag::Free(tag);
    } else if (auto* object = dynamic_cast<Tessera::BaseObject*>(element)) {
      Tessera::BaseObject::Free(object);
    }
  }
}

}  // namespace Lumatrace
