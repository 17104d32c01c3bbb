// The document header's auxiliary object of type 57 whose members are the
// document's resources (record formats, worksheets, folders, ...): callers
// that walk the resources find it with FindAuxObject(header, 57) and walk it
// with FirstMemberObject and NextObject. The node is made the first time it
// is asked for or a texture is made (a texture is found by walking the
// header's attached list); its members are the resource list itself. The wide
// interface's FindAuxObjectOfType and GetFirstMemberObject answer the same.
#include "ISDK.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Info = YDFC::Routines::Info;

constexpr OSType kResourceListTag = 0x72736C73;  // 'rsls'

Info::FindAuxObject::Fn gFindAux = nullptr;
Info::FirstMemberObject::Fn gFirstMember = nullptr;

bool IsResourceNode(const Object* o) { return o && o->type == kDataNode && o->tag == kResourceListTag; }

KDObjectHandle FindAuxObject(KDObjectHandle owner, int16_t type) {
  KDObjectHandle found = gFindAux ? gFindAux(owner, type) : nullptr;
  Document& doc = Doc();
  if (type != kDataNode || !owner || Document::IdOf(owner) != doc.Header()) return found;
  if (found && IsResourceNode(Obj(found))) return found;
  return ResourceListNode();
}

KDObjectHandle FirstMemberObject(KDObjectHandle container) {
  Object* c = Obj(container);
  if (IsResourceNode(c)) return H(Doc().FirstOf(0, ListKind::Resources));
  return gFirstMember ? gFirstMember(container) : nullptr;
}

// The members of a container: the resource list for its node.
std::vector<ObjectId> MembersOf(const Object& container) {
  return IsResourceNode(&container) ? Doc().ListOf(0, ListKind::Resources) : Doc().ListOf(container.id, ListKind::Members);
}

// Each object, then what it holds, depth first. The whole list is taken
// before the calls, so an object a call makes or regenerates is not walked,
// and one it deletes is passed over.
void CollectIn(const Object& container, std::vector<ObjectId>& out, int depth) {
  constexpr int kMaxDepth = 64;
  if (depth > kMaxDepth) return;
  for (ObjectId id : MembersOf(container))
    if (const Object* o = Doc().Find(id)) {
      out.push_back(id);
      CollectIn(*o, out, depth + 1);
    }
}

// The drawing header is the document's root: walked from it, every layer
// with what it holds comes first, then the header's auxiliary objects with
// the resources (symbol definitions and what they hold).
void WalkIn(const Object& container, const std::function<void(KDObjectHandle)>& fn) {
  std::vector<ObjectId> ids;
  Document& doc = Doc();
  if (container.id == doc.Header()) {
    for (ObjectId layer : doc.ListOf(0, ListKind::Layers))
      if (const Object* l = doc.Find(layer)) {
        ids.push_back(layer);
        CollectIn(*l, ids, 1);
      }
  }
  CollectIn(container, ids, 0);
  if (container.id == doc.Header()) {
    // The resource list's node may not be made yet; its list is walked
    // either way, once.
    for (ObjectId aux : doc.ListOf(container.id, ListKind::Aux))
      if (const Object* a = doc.Find(aux); a && !IsResourceNode(a)) {
        ids.push_back(aux);
        CollectIn(*a, ids, 1);
      }
    for (ObjectId resource : doc.ListOf(0, ListKind::Resources))
      if (const Object* r = doc.Find(resource)) {
        ids.push_back(resource);
        CollectIn(*r, ids, 1);
      }
  }
  for (ObjectId id : ids)
    if (Doc().Find(id)) fn(H(id));
}

void InstallResourceList(Host& host) {
  gFindAux = reinterpret_cast<Info::FindAuxObject::Fn>(host.Routines().Find(Info::FindAuxObject::selector));
  gFirstMember = reinterpret_cast<Info::FirstMemberObject::Fn>(host.Routines().Find(Info::FirstMemberObject::selector));
  host.Routines().Set<Info::FindAuxObject>(&FindAuxObject);
  host.Routines().Set<Info::FirstMemberObject>(&FirstMemberObject);
}

HostPart partResourceList("resource list node", &InstallResourceList, 1);

// After every other part has set its wide-interface handlers, which these
// take over for the header's resource list and keep for everything else.
void InstallWide(Host& host) {
  namespace Op = YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  if (const auto* previous = sdk.Get<Op::FindAuxObjectOfType>()) {
    auto before = *previous;
    sdk.On<Op::FindAuxObjectOfType>([before](KDObjectHandle owner, int16_t type) -> KDObjectHandle {
      if (type == kDataNode && Obj(owner) && Document::IdOf(owner) == Doc().Header()) return FindAuxObject(owner, type);
      return before(owner, type);
    });
  }
  sdk.On<Op::GetSymbolDefinitionContainer>([]() -> KDObjectHandle {
    const ObjectId header = Doc().Header();
    return header ? FindAuxObject(H(header), kDataNode) : nullptr;
  });
  sdk.On<Op::ForEachObjectIn>([](KDObjectHandle container, const std::function<void(KDObjectHandle)>& fn) {
    if (const Object* c = Obj(container); c && fn) WalkIn(*c, fn);
  });
  if (const auto* previous = sdk.Get<Op::GetFirstMemberObject>()) {
    auto before = *previous;
    sdk.On<Op::GetFirstMemberObject>([before](KDObjectHandle container) -> KDObjectHandle {
      if (IsResourceNode(Obj(container))) return H(Doc().FirstOf(0, ListKind::Resources));
      return before(container);
    });
  }
}

HostPart widePart("resource list node (wide interface)", &InstallWide, 6);

}  // namespace

KDObjectHandle routines::ResourceListNode() {
  Document& doc = Doc();
  for (ObjectId id : doc.ListOf(doc.Header(), ListKind::Aux))
    if (IsResourceNode(doc.Find(id))) return H(id);
  Object& node = doc.NewObject(kDataNode, 0);
  node.tag = kResourceListTag;
  doc.Unlink(node.id);
  doc.LinkAtEnd(node.id, doc.Header(), ListKind::Aux);
  return H(node.id);
}

}  // namespace ydhost
