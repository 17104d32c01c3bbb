// Shared helpers of the host routines that work on the document.
#pragma once

#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
// The first palette entry nearest a colour (components 0..1); of entries
// nearly as near, the first. -1 for a colour that is no number.
int16_t NearestPaletteIndex(double red, double green, double blue);
// Types drawn in a layer, which carry a class; layers, the header, classes,
// formats, records and resources do not.
bool DrawnObjectType(int16_t type);
}  // namespace ydhost

namespace ydhost::routines {

inline Document& Doc() { return Host::Current()->Doc(); }
// The object of a handle; an unknown handle is reported and gives null.
inline Object* Obj(KDObjectHandle handle) { return handle ? Doc().Get(handle) : nullptr; }
inline Object* ObjOf(KDObjectHandle handle, std::initializer_list<int16_t> types) {
  Object* o = Obj(handle);
  if (!o) return nullptr;
  for (int16_t t : types)
    if (o->type == t) return o;
  return nullptr;
}
inline KDObjectHandle H(ObjectId id) { return Document::HandleOf(id); }
// The drawing header's attached resource list (type 57), whose members are
// the document's resources; made the first time it is needed.
KDObjectHandle ResourceListNode();
// A new arc with its start and sweep as given (a negative sweep runs
// clockwise).
KDObjectHandle CreateArcAsGiven(const WorldRect& box, double start, double sweep);
inline KDObjectHandle H(const Object* o) { return o ? Document::HandleOf(o->id) : nullptr; }
inline Object& Change(const Object* o) { return Doc().Change(o->id); }

template <class T>
void Put(T* out, const T& value) {
  if (out) *out = value;
}

// The list whose selection the selection routines answer: the group being
// edited in place, else the active layer.
ObjectId SelectionContainer();

// Every record of a record format, in the order of the document's slots.
std::vector<ObjectId> RecordsOfFormat(ObjectId format);

}  // namespace ydhost::routines

// Registers a host routine against its catalogue row; the row's derived
// function type must match, or this does not compile.
#define YD_ROUTINE_SET(host, Name, fn) (host).Routines().Set<YDFC::Routines::Info::Name>(&(fn))
