/*
 * Keeps the document's objects in one map that owns them by handle, while raw parent and member
 * pointers form the tree. Create and Delete change both together, resolving handles through Get.
 */
#include "ydhost/Document.h"

#include <algorithm>

#include "ydhost/Host.h"

namespace ydhost {

KDObjectHandle Document::Create(int16_t type, KDObjectHandle parent) {
  auto object = std::make_unique<Object>();
  object->type = type;
  Object* raw = object.get();
  KDObjectHandle handle = HandleOf(raw);
  fObjects.emplace(handle, std::move(object));
  if (parent) {
    // With a parent handle that is not live, Get reports a violation and the object is still made,
    // without a parent.
    if (Object* p = Get(parent)) {
      raw->parent = p;
      p->members.push_back(raw);
    }
  }
  return handle;
}

bool Document::IsValid(KDObjectHandle handle) const { return handle && fObjects.count(handle) != 0; }

Object* Document::Get(KDObjectHandle handle) const {
  auto it = fObjects.find(handle);
  if (it == fObjects.end()) {
    // A null handle yields null without a violation.
    if (handle)
      if (Host* host = Host::Current()) host->Violation("invalid object handle");
    return nullptr;
  }
  return it->second.get();
}

void Document::Delete(KDObjectHandle handle) {
  Object* object = Get(handle);
  if (!object) return;
  // Walks a copy, because each nested Delete erases its member from this object's own list.
  for (Object* member : std::vector<Object*>(object->members)) Delete(HandleOf(member));
  if (object->parent) {
    auto& siblings = object->parent->members;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  }
  // Destroys the object, so it must follow the unlinking, which still reads its parent.
  fObjects.erase(handle);
}

}  // namespace ydhost
