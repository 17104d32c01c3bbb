// Host routines on the document's object lists and undo events.
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {
using namespace routines;

// A wall holds the objects inserted in it (its doors, windows and
// symbols) as its members.
bool IsContainer(const Object* o) {
  return o && (o->type == kLayerNode || o->type == kGroupNode || o->type == kSymDefNode ||
               o->type == kExtrudeNode || o->type == kCSGTreeNode || o->type == kParametricNode ||
               o->type == kFolderNode || o->type == kSweepNode || o->type == kWallNode ||
               o->type == kRoundWallNode || o->type == 71 ||
               o->type == 83);  // 71, 83: roof faces and roofs
}
bool Inside(ObjectId id, ObjectId container) {
  Document& doc = Doc();
  for (ObjectId at = container; at; at = doc.Find(at) ? doc.Find(at)->links.owner : 0)
    if (at == id) return true;
  return false;
}

// Moves an object to the end of a container; an object never goes into
// itself or into something it contains. An extrude is made from its profile:
// the first profile put into an empty extrude gives it its attributes, so
// the body is drawn as its profile was.
void AddObjectToContainer(KDObjectHandle obj, KDObjectHandle container) {
  Object* o = Obj(obj);
  Object* c = Obj(container);
  if (!o || !IsContainer(c) || Inside(o->id, c->id) || o->type == kLayerNode) return;
  const bool profile = c->type == kExtrudeNode && !c->links.first && geom::IsPlanarLineKind(o->type);
  const ObjectId body = c->id;
  const Attributes attributes = o->attrs;
  Doc().LinkAtEnd(o->id, body, ListKind::Members);
  if (profile) Doc().Change(body).attrs = attributes;
}
// Whether an object may be placed beside another one in that one's list:
// layers only among layers, and never into something the object contains.
bool CanPlaceBeside(const Object* o, const Object* r) {
  if (!o || !r || o == r || r->links.list == ListKind::None || Inside(o->id, r->links.owner)) return false;
  return (o->type == kLayerNode) == (r->links.list == ListKind::Layers);
}
// Places an object right after another one, in that one's list: routines
// 111 and its twin 110. The offsetting tool (walls and offset copies right
// behind their sources) and the catalogue's record placement (a new record
// behind the last one) rely on 110 placing behind; the object wrapper's
// summary calls its member InsertBefore the placing before. The routine
// table, which gives the meaning of a routine number, makes 110 the twin of
// 111 with the same arguments, so both place behind.
void PlaceAfter(KDObjectHandle obj, KDObjectHandle ref) {
  Object* o = Obj(obj);
  Object* r = Obj(ref);
  if (CanPlaceBeside(o, r)) Doc().LinkAfter(o->id, r->id);
}

KDObjectHandle GetAuxOwner(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o && o->links.list == ListKind::Aux ? H(o->links.owner) : nullptr;
}
// A plug-in object's path and profile groups lie inside the object: the
// object is their parent. Other auxiliary objects have none. The drawing's
// layers are held by its header, which is the top.
KDObjectHandle GetParentObject(KDObjectHandle obj) {
  Object* o = Obj(obj);
  if (!o) return nullptr;
  if (o->links.list == ListKind::Layers) return H(Doc().Header());
  return o->links.list == ListKind::Members || geom::IsPathOrProfileGroup(*o) ? H(o->links.owner) : nullptr;
}
// An empty folder's list is its end object alone.
KDObjectHandle FirstMemberObject(KDObjectHandle container) {
  Object* c = Obj(container);
  if (c && c->type == kFolderNode && !c->links.first) return H(Doc().ListEnd());
  return c ? H(c->links.first) : nullptr;
}
KDObjectHandle LastMemberObject(KDObjectHandle container) {
  Object* c = Obj(container);
  return c ? H(c->links.last) : nullptr;
}
KDObjectHandle NextObject(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o ? H(o->links.next) : nullptr;
}
KDObjectHandle PrevObject(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o ? H(o->links.prev) : nullptr;
}
KDObjectHandle GetDocumentHeader() { return H(Doc().Header()); }

// Deleting with undo expects the object to have been recorded first.
void DeleteObject(KDObjectHandle obj, bool withUndo) {
  Object* o = Obj(obj);
  if (!o) return;
  Document& doc = Doc();
  if (withUndo && doc.EventOpen() && !doc.RecordedForDelete(o->id))
    Host::Current()->Violation("object deleted with undo without JD_RecordObjectBeforeDelete");
  if (o->type == kLayerNode && doc.ListOf(0, ListKind::Layers).size() == 1) return;  // a document keeps a layer
  // The update supports hear of it while it is still there.
  const ObjectId id = o->id;
  if (Host* host = Host::Current()) TellObjectDeleting(*host, id);
  // A record format takes its records with it: none may be left pointing at
  // a format that is gone.
  if (o->type == kFormatNode)
    for (ObjectId record : RecordsOfFormat(id)) doc.Delete(record);
  if (doc.Find(id)) doc.Delete(id);
}

bool RecordNewObjectForUndo(KDObjectHandle obj) { return Obj(obj) && Doc().RecordNew(Document::IdOf(obj)); }
bool RecordObjectBeforeDelete(KDObjectHandle obj) { return Obj(obj) && Doc().RecordDelete(Document::IdOf(obj)); }
bool RecordObjectBeforeChange(KDObjectHandle obj) { return Obj(obj) && Doc().RecordChange(Document::IdOf(obj)); }
void BeginUndoEvent(int16_t mode) { Doc().BeginUndoEvent(mode); }
bool EndUndoEvent() { return Doc().EndUndoEvent(); }
// Whatever is open closes, the events nested in it with it.
void EndPreviousUndoEvent() {
  while (Doc().EndUndoEvent()) {
  }
}
void UndoAndDiscardEvent() { Doc().UndoAndDiscardEvent(); }

// The host's on/off (updating) state that callers switch off around batches
// and preview drawing: the session's, not the document's, so switching it
// records nothing for undo.
struct HostUpdating {
  bool on = true;
};
HostUpdating& Updating() { return PartStateOf<HostUpdating>(*Host::Current(), "document.host updating"); }
bool GetHostState() { return Updating().on; }
void SetHostState(bool on) { Updating().on = on; }

void InstallLists(Host& host) {
  YD_ROUTINE_SET(host, AddObjectToContainer, AddObjectToContainer);
  YD_ROUTINE_SET(host, Routine111, PlaceAfter);
  YD_ROUTINE_SET(host, Routine110, PlaceAfter);
  YD_ROUTINE_SET(host, GetAuxOwner, GetAuxOwner);
  YD_ROUTINE_SET(host, GetParentObject, GetParentObject);
  YD_ROUTINE_SET(host, FirstMemberObject, FirstMemberObject);
  YD_ROUTINE_SET(host, LastMemberObject, LastMemberObject);
  YD_ROUTINE_SET(host, NextObject, NextObject);
  YD_ROUTINE_SET(host, PrevObject, PrevObject);
  YD_ROUTINE_SET(host, GetDocumentHeader, GetDocumentHeader);
  YD_ROUTINE_SET(host, DeleteObject, DeleteObject);
  YD_ROUTINE_SET(host, RecordNewObjectForUndo, RecordNewObjectForUndo);
  YD_ROUTINE_SET(host, RecordObjectBeforeDelete, RecordObjectBeforeDelete);
  YD_ROUTINE_SET(host, RecordObjectBeforeChange, RecordObjectBeforeChange);
  YD_ROUTINE_SET(host, BeginUndoEvent, BeginUndoEvent);
  YD_ROUTINE_SET(host, EndUndoEvent, EndUndoEvent);
  YD_ROUTINE_SET(host, EndPreviousUndoEvent, EndPreviousUndoEvent);
  YD_ROUTINE_SET(host, UndoAndDiscardEvent, UndoAndDiscardEvent);
  YD_ROUTINE_SET(host, Routine175, GetHostState);
  YD_ROUTINE_SET(host, Routine174, SetHostState);
}

HostPart partLists("document lists", &InstallLists);

}  // namespace
}  // namespace ydhost
