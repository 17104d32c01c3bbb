// What the object inspector asks of a node besides its lists: its size in
// memory, the tag of a user-data node and the data type of a data-map node,
// the flags of its type, the two description requests (a line on its list
// and owner, a line on its order) and the two node requests (object and
// resource), which the stand-in records.
#include <cstdio>
#include <cstring>
#include <string>

#include "ISDK.h"
#include "document/NodeMemory.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"

namespace ydhost {

bool ObjectBytes(Host& host, const void* handle, size_t& bytes) {
  Document& doc = host.Doc();
  Object* o = doc.Find(Document::IdOf(static_cast<KDObjectHandle>(const_cast<void*>(handle))));
  if (!o) return false;
  // A user-data node's block is its 84-byte header and its payload.
  if (o->type == kUserDataNode) {
    bytes = kUserDataHeaderBytes + o->data.size();
    return true;
  }
  size_t n = sizeof(Object) + o->name.size() * 2 + o->verts.size() * sizeof(Vertex) +
             o->verts3.size() * sizeof(WorldPt3) + o->data.size();
  if (o->text) n += sizeof(TextData) + o->text->chars.size() * 2 + o->text->runs.size() * sizeof(TextRun);
  if (o->record) n += o->record->values.size() * sizeof(FieldValue);
  if (o->format) n += o->format->fields.size() * sizeof(FieldDef);
  if (o->view) n += sizeof(ViewData) + (o->view->layers.size() + o->view->classes.size()) * sizeof(ViewEntry);
  bytes = n;
  return true;
}

bool DrawnObjectType(int16_t t) {
  switch (t) {
    case 0: case 31: case 32: case 43: case 47: case 48: case 57: case 76: case 94:
    case 16: case 18: case 49: case 66: case 96: case 97: case 102: case 106: case 107: case 108:
    case 109: case 115: case 119: case 120: case 127:
      return false;
    default:
      return t > 0 && t < 128;
  }
}

namespace {
using namespace routines;

constexpr OSType kDataMapTag = MakeOSType("DMDT");
constexpr short kListLineRequest = 4243, kOrderLineRequest = 520;
constexpr short kObjectRequest = 7000, kResourceRequest = 7009;

const char* ListName(ListKind k) {
  switch (k) {
    case ListKind::Members: return "members";
    case ListKind::Aux: return "attached";
    case ListKind::Layers: return "layers";
    case ListKind::Resources: return "resources";
    default: return "none";
  }
}

void InstallInspectorQueries(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<GetAttacheddatamark>([](KDObjectHandle h) -> OSType {
    Object* o = Obj(h);
    return o ? o->tag : 0;
  });
  sdk.On<GetDataMapDataType>([](KDObjectHandle h) -> OSType {
    Object* o = Obj(h);
    if (!o || o->tag != kDataMapTag || o->data.size() < 4) return 0;
    return OSType(o->data[0]) << 24 | OSType(o->data[1]) << 16 | OSType(o->data[2]) << 8 | o->data[3];
  });
  sdk.On<GetObjectTypeFlags>([](int16_t type) -> uint32_t { return DrawnObjectType(type) ? 1u : 0u; });
  // in: the node; out: a 512-byte character buffer.
  host.Requests()[kListLineRequest] = [](void* in, void* out) {
    Object* o = Obj(static_cast<KDObjectHandle>(in));
    if (!o || !out) return false;
    std::snprintf(static_cast<char*>(out), 512, "\r\nList: %s Owner: %u", ListName(o->links.list), o->links.owner);
    return true;
  };
  // in: the node; out: a TXString.
  host.Requests()[kOrderLineRequest] = [](void* in, void* out) {
    Object* o = Obj(static_cast<KDObjectHandle>(in));
    if (!o || !out) return false;
    SetText(*static_cast<TXString*>(out), FromUtf8("\r\nOrder: " + std::to_string(o->links.order)));
    return true;
  };
  host.Requests()[kObjectRequest] = [&host](void* in, void*) {
    Object* o = Obj(static_cast<KDObjectHandle>(in));
    if (!o) return false;
    host.Record("request", "object request " + std::to_string(o->id), kObjectRequest);
    return true;
  };
  host.Requests()[kResourceRequest] = [&host](void* in, void*) {
    Object* o = Obj(static_cast<KDObjectHandle>(in));
    if (!o) return false;
    host.Record("request", "resource request " + std::to_string(o->id), kResourceRequest);
    return true;
  };
}
HostPart partInspectorQueries("inspector queries", &InstallInspectorQueries);

}  // namespace
}  // namespace ydhost
