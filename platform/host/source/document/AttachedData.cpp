// Attached data records: a data node with a four-character tag in the
// owner's auxiliary list, whose bytes live in a host memory handle. The
// handle is what the wide interface hands out, so a plug-in reaches the bytes
// through it and the memory routines know its size; the first 84 bytes are
// the host's record header.
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "document/AttachedDataBytes.h"
#include "document/Routines.h"
#include "ISDK.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Faults.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::Routines;

constexpr size_t kRecordHeader = 84;

// The record handles of one document: they go with it, and their memory
// is given back when it is closed or replaced.
struct Records {
  // Looked up on every record routine; no walk of them depends on an order.
  std::unordered_map<ObjectId, JDHandle> handles;
  std::unordered_map<JDHandle, ObjectId> nodes;
  // Copies of records that no list holds yet, by handle, with their tags:
  // they become document objects only when they are attached.
  std::unordered_map<JDHandle, OSType> detached;
  Records() = default;
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;
  ~Records() {
    Host* host = Host::Current();
    auto dispose = host ? host->Routines().Get<YDFC::Routines::Info::DisposeHandle>() : nullptr;
    if (!dispose) return;
    for (const auto& [node, handle] : handles) dispose(handle);
    for (const auto& [handle, tag] : detached) dispose(handle);
  }
};
Records& RecordsOf() {
  // Every record routine looks its handle up here.
  thread_local CachedState<Records> state("doc.attached");
  return state.OfDocument(*Host::Current());
}

// Creations made to fail by the session, for the host as a whole.
struct Failures {
  std::map<int32_t, int32_t> failNext, failed;  // by tag: creations still to fail, creations failed
};
Failures& FailuresOf(Host& host) {
  thread_local CachedState<Failures> state("doc.attached.failures");
  return state.Part(host);
}

template <class Info>
typename Info::Fn Routine() {
  return Host::Current()->Routines().Get<Info>();
}

// The node of a record handle, or 0 for anything else.
ObjectId NodeOf(KDObjectHandle record) {
  auto& r = RecordsOf();
  auto it = r.nodes.find(reinterpret_cast<JDHandle>(record));
  return it == r.nodes.end() || !Doc().Find(it->second) ? 0 : it->second;
}

// A document handle for either kind of handle.
KDObjectHandle DocHandle(KDObjectHandle object) {
  ObjectId node = NodeOf(object);
  return node ? H(node) : object;
}

JDHandle HandleFor(ObjectId node, size_t bytes) {
  auto& r = RecordsOf();
  auto it = r.handles.find(node);
  if (it != r.handles.end()) return it->second;
  // A node read from a file starts with the bytes the file held; one the
  // host copied with its owner otherwise starts as an empty record.
  const Object* o = Doc().Find(node);
  const std::vector<uint8_t> held = o && bytes == 0 ? o->data : std::vector<uint8_t>();
  if (held.size() > bytes) bytes = held.size();
  JDHandle h = Routine<Info::NewHandle>()(bytes < kRecordHeader ? kRecordHeader : bytes);
  if (!h) return nullptr;
  std::memset(*reinterpret_cast<void**>(h), 0, bytes < kRecordHeader ? kRecordHeader : bytes);
  if (!held.empty()) std::memcpy(*reinterpret_cast<void**>(h), held.data(), held.size());
  r.handles[node] = h;
  r.nodes[h] = node;
  return h;
}

KDObjectHandle FindAttachedData(KDObjectHandle object, int32_t tag) {
  Object* o = Obj(DocHandle(object));
  if (!o) return nullptr;
  // Walked along the links: a look-up copies no list.
  Document& doc = Doc();
  for (ObjectId id = doc.FirstOf(o->id, ListKind::Aux); id;) {
    Object* a = doc.Find(id);
    if (a->type == kDataNode && a->tag == OSType(tag)) return reinterpret_cast<KDObjectHandle>(HandleFor(id, 0));
    id = a->links.next;
  }
  return nullptr;
}

// The first record of the tag at or after an object of an attached list.
KDObjectHandle FindAttachedDataFrom(KDObjectHandle from, int32_t tag) {
  Object* o = Obj(DocHandle(from));
  if (!o || o->links.list != ListKind::Aux) return nullptr;
  for (ObjectId id = o->id; id; id = Doc().Find(id)->links.next) {
    Object* a = Doc().Find(id);
    if (a->type == kDataNode && a->tag == OSType(tag)) return reinterpret_cast<KDObjectHandle>(HandleFor(id, 0));
  }
  return nullptr;
}

KDObjectHandle CreateAttachedData(KDObjectHandle object, int32_t tag, size_t size) {
  Object* o = Obj(DocHandle(object));
  if (!o || size < kRecordHeader || size > (size_t(1) << 30)) return nullptr;
  if (auto& r = FailuresOf(*Host::Current()); r.failNext[tag] > 0) {
    --r.failNext[tag];
    ++r.failed[tag];
    return nullptr;
  }
  ObjectId owner = o->id;
  Document& doc = Doc();
  Object& node = doc.NewObject(kDataNode, 0);
  doc.Unlink(node.id);
  node.tag = OSType(tag);
  // As the host does, a new record goes to the head of the attached list:
  // after the first one, which then moves behind it.
  if (const ObjectId first = doc.FirstOf(owner, ListKind::Aux)) {
    doc.LinkAfter(node.id, first);
    doc.LinkAfter(first, node.id);
  } else {
    doc.LinkAtEnd(node.id, owner, ListKind::Aux);
  }
  return reinterpret_cast<KDObjectHandle>(HandleFor(node.id, size));
}

void Forget(ObjectId node) {
  auto& r = RecordsOf();
  auto it = r.handles.find(node);
  if (it == r.handles.end()) return;
  Routine<Info::DisposeHandle>()(it->second);
  r.nodes.erase(it->second);
  r.handles.erase(it);
}

// The nodes of a tree (the root, its members and attached objects, theirs
// in turn) that hold record handles.
std::vector<ObjectId> HandledNodesOf(ObjectId root) {
  std::vector<ObjectId> handled;
  auto& r = RecordsOf();
  const Document& doc = Doc();
  std::vector<ObjectId> tree{root};
  for (size_t i = 0; i < tree.size(); ++i) {
    if (r.handles.count(tree[i])) handled.push_back(tree[i]);
    for (ListKind list : {ListKind::Members, ListKind::Aux})
      for (ObjectId child = doc.FirstOf(tree[i], list); child; child = doc.Find(child)->links.next)
        tree.push_back(child);
  }
  return handled;
}

// The handles of the nodes that went with a deletion: records attached to
// records go with theirs, and their handles with them, so that a record
// saved again and again costs memory once.
void ForgetDeleted(const std::vector<ObjectId>& nodes) {
  for (ObjectId id : nodes)
    if (!Doc().Find(id)) Forget(id);
}

// Answers the owner whose list lost the record, null when the record was
// not one of the owner's (nothing is deleted then).
KDObjectHandle DeleteAttachedData(KDObjectHandle record, KDObjectHandle owner) {
  ObjectId node = NodeOf(record);
  Object* o = Obj(DocHandle(owner));
  if (!node || !o) return nullptr;
  Object* n = Doc().Find(node);
  if (n->links.list != ListKind::Aux || n->links.owner != o->id) return nullptr;
  // Inside an undo event the nodes can come back (same ids): their bytes
  // stay with them, as with an object deleted with undo.
  const bool keep = Doc().EventOpen();
  const std::vector<ObjectId> handled = keep ? std::vector<ObjectId>() : HandledNodesOf(node);
  Doc().Delete(node);
  ForgetDeleted(handled);
  return owner;
}

// Any attached object goes, a record (by its record handle) as any other;
// nothing happens unless it is in the owner's auxiliary list.
void DeleteAuxObject(KDObjectHandle aux, KDObjectHandle owner) {
  if (RecordsOf().detached.count(reinterpret_cast<JDHandle>(aux))) return;  // in no list
  Object* a = Obj(DocHandle(aux));
  Object* o = Obj(DocHandle(owner));
  if (!a || !o || a->links.list != ListKind::Aux || a->links.owner != o->id) return;
  const bool keep = Doc().EventOpen();
  const std::vector<ObjectId> handled = keep ? std::vector<ObjectId>() : HandledNodesOf(a->id);
  Doc().Delete(a->id);
  ForgetDeleted(handled);
}

void InstallAttachedData(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::FindAttachedData>(&FindAttachedData);
  sdk.On<YDFC::SDKOps::CreateAttachedData>(&CreateAttachedData);
  sdk.On<YDFC::SDKOps::DeleteAttachedData>(&DeleteAttachedData);
  sdk.On<YDFC::SDKOps::DeleteAuxObject>(&DeleteAuxObject);
  sdk.On<YDFC::SDKOps::FindAttachedDataFrom>(&FindAttachedDataFrom);
  // The undo operations take object handles and record handles alike; an
  // undone deletion brings the record back with its bytes.
  sdk.On<YDFC::SDKOps::RecordObjectBeforeDelete>(
      [](KDObjectHandle object) { return Routine<Info::RecordObjectBeforeDelete>()(DocHandle(object)); });
  // Routine 81 takes either kind of handle (see DeleteEitherKind).
  sdk.On<YDFC::SDKOps::DeleteObject>(
      [](KDObjectHandle object, bool withUndo) { Routine<Info::DeleteObject>()(object, withUndo); });
  sdk.On<YDFC::SDKOps::RecordNewObjectForUndo>(
      [](KDObjectHandle object) { return Routine<Info::RecordNewObjectForUndo>()(DocHandle(object)); });
}

HostPart partAttachedData("attached data records", &InstallAttachedData);

// fail-attached-data <tag> <count>: the next creations of records of the
// four-character tag fail.
int CmdFailAttachedData(Session& s, const std::vector<std::string>& args) {
  int32_t count = 0;
  if (args.size() != 2 || args[0].size() != 4 || !ParseInteger(args[1], count)) {
    s.Fail("usage: fail-attached-data <tag> <count>");
    return 1;
  }
  const auto& t = args[0];
  FailAttachedDataCreations(s.host, int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
                                            uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]))),
                            count);
  return 0;
}
SessionCommand failAttachedDataCmd("fail-attached-data", "fail-attached-data <tag> <count>", &CmdFailAttachedData);

}  // namespace

void FailAttachedDataCreations(Host& host, int32_t tag, int32_t count) {
  FailuresOf(host).failNext[tag] = count < 0 ? 0 : count;
}
int32_t FailedAttachedDataCreations(Host& host, int32_t tag) {
  auto& r = FailuresOf(host);
  auto it = r.failed.find(tag);
  return it == r.failed.end() ? 0 : it->second;
}

KDObjectHandle AttachedDataNodeHandle(KDObjectHandle handle) { return DocHandle(handle); }

void SyncAttachedDataNodes() {
  Document& doc = Doc();
  for (const auto& [node, handle] : RecordsOf().handles) {
    Object* o = doc.Find(node);
    if (!o || o->type != kDataNode) continue;
    size_t bytes = 0;
    Routine<Info::GetHandleSize>()(handle, &bytes);
    const auto* p = static_cast<const uint8_t*>(*reinterpret_cast<void**>(handle));
    o->data.assign(p, p + bytes);
  }
}

namespace {

// A duplicate keeps the bytes of its attached records (and of its members'
// records): the copy's data nodes stand where the original's stand, in the
// same order.
void CopyRecordBytes(ObjectId from, ObjectId to) {
  Document& doc = Doc();
  auto& r = RecordsOf();
  for (ListKind list : {ListKind::Members, ListKind::Aux}) {
    std::vector<ObjectId> a = doc.ListOf(from, list), b = doc.ListOf(to, list);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const Object* source = doc.Find(a[i]);
      auto it = r.handles.find(a[i]);
      if (source && source->type == kDataNode && it != r.handles.end()) {
        size_t bytes = 0;
        Routine<Info::GetHandleSize>()(it->second, &bytes);
        JDHandle copy = HandleFor(b[i], bytes);
        if (copy) std::memcpy(*reinterpret_cast<void**>(copy), *reinterpret_cast<void**>(it->second), bytes);
      }
      CopyRecordBytes(a[i], b[i]);
    }
  }
}

Info::DuplicateObject::Fn gDuplicateBefore = nullptr;
// A record duplicated by its record handle gives a record handle of a
// copy with the same bytes and tag. The copy stands outside any list, so
// its owner's list stays as it was, and it becomes a document object only
// when it is attached: a copy kept for a while and deleted again leaves
// the document as it was.
KDObjectHandle DuplicateRecord(ObjectId node) {
  auto& r = RecordsOf();
  const Object* original = Doc().Find(node);
  size_t bytes = 0;
  Routine<Info::GetHandleSize>()(r.handles.at(node), &bytes);
  JDHandle h = Routine<Info::NewHandle>()(bytes);
  if (!h || !original) return nullptr;
  std::memcpy(*reinterpret_cast<void**>(h), *reinterpret_cast<void**>(r.handles.at(node)), bytes);
  r.detached[h] = original->tag;
  return reinterpret_cast<KDObjectHandle>(h);
}
KDObjectHandle DuplicateKeepingRecords(KDObjectHandle object) {
  if (ObjectId node = NodeOf(object)) return DuplicateRecord(node);
  KDObjectHandle copy = gDuplicateBefore ? gDuplicateBefore(object) : nullptr;
  if (copy && Obj(object)) CopyRecordBytes(Document::IdOf(object), Document::IdOf(copy));
  return copy;
}

void InstallDuplicate(Host& host) {
  gDuplicateBefore = host.Routines().Get<Info::DuplicateObject>();
  if (gDuplicateBefore) host.Routines().Set<Info::DuplicateObject>(&DuplicateKeepingRecords);
}
HostPart duplicatePart("attached data records of duplicates", &InstallDuplicate, 2);

// A record taken out of its owner's auxiliary list by its record handle, as
// an object is by its own: the record stays, outside any list.
Info::RemoveAuxObject::Fn gRemoveAuxBefore = nullptr;
void RemoveAuxRecord(KDObjectHandle aux, KDObjectHandle owner) {
  if (gRemoveAuxBefore) gRemoveAuxBefore(DocHandle(aux), DocHandle(owner));
}
void InstallAuxRemoval(Host& host) {
  gRemoveAuxBefore = host.Routines().Get<Info::RemoveAuxObject>();
  if (gRemoveAuxBefore) host.Routines().Set<Info::RemoveAuxObject>(&RemoveAuxRecord);
}
HostPart auxRemovalPart("attached data records leaving an auxiliary list", &InstallAuxRemoval, 2);

// A record (again) attached by its record handle, as an object is by its
// own.
Info::AttachAuxObject::Fn gAttachAuxBefore = nullptr;
void AttachAuxRecord(KDObjectHandle aux, KDObjectHandle owner) {
  auto& r = RecordsOf();
  auto it = r.detached.find(reinterpret_cast<JDHandle>(aux));
  if (it == r.detached.end()) {
    if (gAttachAuxBefore) gAttachAuxBefore(DocHandle(aux), DocHandle(owner));
    return;
  }
  // A copy not yet in the document becomes its owner's record now.
  Object* o = Obj(DocHandle(owner));
  if (!o) return;
  const ObjectId ownerId = o->id;
  Object& node = Doc().NewObject(kDataNode, 0);
  Doc().Unlink(node.id);
  node.tag = it->second;
  Doc().LinkAtEnd(node.id, ownerId, ListKind::Aux);
  r.handles[node.id] = it->first;
  r.nodes[it->first] = node.id;
  r.detached.erase(it);
}
void InstallAuxAttach(Host& host) {
  gAttachAuxBefore = host.Routines().Get<Info::AttachAuxObject>();
  if (gAttachAuxBefore) host.Routines().Set<Info::AttachAuxObject>(&AttachAuxRecord);
}
HostPart auxAttachPart("attached data records joining an auxiliary list", &InstallAuxAttach, 2);

// A tagged block made by routine 128 is answered by its memory handle,
// whose first word points to its bytes, as every record the host hands out
// is. Without an owner the block stands in no list: it becomes one when it
// is attached (routine 130), so a caller that makes it and attaches it
// itself puts it where it chooses.
Info::NewTaggedAuxData::Fn gNewTaggedBefore = nullptr;
KDObjectHandle NewTaggedRecord(KDObjectHandle owner, OSType tag, size_t bytes) {
  if (bytes > (size_t(1) << 30)) return nullptr;
  if (owner) {
    KDObjectHandle node = gNewTaggedBefore ? gNewTaggedBefore(DocHandle(owner), tag, bytes) : nullptr;
    return node ? reinterpret_cast<KDObjectHandle>(HandleFor(Document::IdOf(node), bytes)) : nullptr;
  }
  const size_t size = bytes < kRecordHeader ? kRecordHeader : bytes;
  JDHandle h = Routine<Info::NewHandle>()(size);
  if (!h) return nullptr;
  std::memset(*reinterpret_cast<void**>(h), 0, size);
  RecordsOf().detached[h] = tag;
  return reinterpret_cast<KDObjectHandle>(h);
}
// A tagged block found by routine 133 is answered by its memory handle too,
// the same one routine 128 gave, so the finder reaches the block's bytes
// through it; walks of the list (routines 135, 77) keep meeting the node.
Info::FindTaggedAuxData::Fn gFindTaggedBefore = nullptr;
KDObjectHandle FindTaggedRecord(KDObjectHandle owner, OSType tag) {
  KDObjectHandle node = gFindTaggedBefore ? gFindTaggedBefore(owner ? DocHandle(owner) : nullptr, tag) : nullptr;
  return node ? reinterpret_cast<KDObjectHandle>(HandleFor(Document::IdOf(node), 0)) : nullptr;
}
// An object deleted by routine 81 may be given by its object handle or, for
// a tagged block, by its memory handle: the node goes either way, and its
// memory with it unless an undo can bring it back.
Info::DeleteObject::Fn gDeleteBefore = nullptr;
void DeleteEitherKind(KDObjectHandle object, bool withUndo) {
  // A copy that was never attached is only its memory.
  auto& r = RecordsOf();
  if (auto it = r.detached.find(reinterpret_cast<JDHandle>(object)); it != r.detached.end()) {
    Routine<Info::DisposeHandle>()(it->first);
    r.detached.erase(it);
    return;
  }
  ObjectId node = NodeOf(object);
  // The records attached to what goes (below the object itself) are
  // forgotten only where nothing can bring them back.
  std::vector<ObjectId> handled;
  if (!withUndo && !Doc().EventOpen())
    if (const Object* o = Obj(DocHandle(object))) handled = HandledNodesOf(o->id);
  gDeleteBefore(DocHandle(object), withUndo);
  if (node && !withUndo) Forget(node);
  ForgetDeleted(handled);
}
// The first object of a block's own auxiliary list, the block asked by
// either handle.
Info::FirstAuxObject::Fn gFirstAuxBefore = nullptr;
KDObjectHandle FirstAuxOfEither(KDObjectHandle owner) {
  return gFirstAuxBefore ? gFirstAuxBefore(DocHandle(owner)) : nullptr;
}
// The tag and the owner of a record asked by its record handle, as by the
// node.
Info::Routine138::Fn gTagBefore = nullptr;
Info::GetAuxOwner::Fn gAuxOwnerBefore = nullptr;
void InstallTaggedBlocks(Host& host) {
  gNewTaggedBefore = host.Routines().Get<Info::NewTaggedAuxData>();
  host.Routines().Set<Info::NewTaggedAuxData>(&NewTaggedRecord);
  gFindTaggedBefore = host.Routines().Get<Info::FindTaggedAuxData>();
  if (gFindTaggedBefore) host.Routines().Set<Info::FindTaggedAuxData>(&FindTaggedRecord);
  gDeleteBefore = host.Routines().Get<Info::DeleteObject>();
  if (gDeleteBefore) host.Routines().Set<Info::DeleteObject>(&DeleteEitherKind);
  gFirstAuxBefore = host.Routines().Get<Info::FirstAuxObject>();
  if (gFirstAuxBefore) host.Routines().Set<Info::FirstAuxObject>(&FirstAuxOfEither);
  gTagBefore = host.Routines().Get<Info::Routine138>();
  if (gTagBefore)
    host.Routines().Set<Info::Routine138>([](KDObjectHandle h) -> int32_t {
      if (auto it = RecordsOf().detached.find(reinterpret_cast<JDHandle>(h)); it != RecordsOf().detached.end())
        return int32_t(it->second);
      return gTagBefore(DocHandle(h));
    });
  gAuxOwnerBefore = host.Routines().Get<Info::GetAuxOwner>();
  if (gAuxOwnerBefore)
    host.Routines().Set<Info::GetAuxOwner>([](KDObjectHandle h) -> KDObjectHandle {
      if (RecordsOf().detached.count(reinterpret_cast<JDHandle>(h))) return nullptr;  // in no list yet
      return gAuxOwnerBefore(DocHandle(h));
    });
}
HostPart taggedBlocksPart("tagged blocks by their memory handles", &InstallTaggedBlocks, 2);

// Walks of an attached list go on from a record handle as from the node.
void InstallWalk(Host& host) {
  auto& sdk = host.SDK();
  const auto* next = sdk.Get<YDFC::SDKOps::GetNextObject>();
  if (!next) return;
  auto inner = *next;
  sdk.On<YDFC::SDKOps::GetNextObject>([inner](KDObjectHandle h) { return inner(DocHandle(h)); });
}
HostPart walkPart("attached data records: list walks", &InstallWalk, 2);

}  // namespace
}  // namespace ydhost
