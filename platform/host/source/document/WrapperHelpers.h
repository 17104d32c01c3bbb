// Shared helpers of the host parts that serve the object wrappers.
#pragma once

#include <cstring>

#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost::wrappers {

// Values the host keeps for the wrappers in an object's tagged data: a
// private tag per topic, one entry per value.
template <class T>
bool ReadTagged(const Object& o, OSType tag, int32_t key, T& out) {
  auto t = o.tagged.find(tag);
  if (t == o.tagged.end()) return false;
  auto e = t->second.items.find(key);
  if (e == t->second.items.end() || e->second.bytes.size() != sizeof(T)) return false;
  std::memcpy(&out, e->second.bytes.data(), sizeof(T));
  return true;
}
template <class T>
void WriteTagged(Document& doc, ObjectId id, OSType tag, int32_t key, const T& value) {
  auto& bytes = doc.Change(id).tagged[tag].items[key].bytes;
  bytes.resize(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
}
template <class T>
T TaggedOr(const Object& o, OSType tag, int32_t key, T fallback) {
  T value;
  return ReadTagged(o, tag, key, value) ? value : fallback;
}

// Numbered object properties: a store of their own, beside the object
// variables, kept in the object so that undo and copies carry them. The
// texture of part p is property -1000 - p.
constexpr OSType kPropertiesTag = MakeOSType("ydPR");
constexpr int32_t TexturePartProperty(int32_t part) { return -1000 - part; }

// Layers: elevation and thickness above it.
constexpr OSType kLayerTag = MakeOSType("ydLY");
double LayerElevation(ObjectId layer);

// a followed by b.
TransformMatrix Compose(const TransformMatrix& a, const TransformMatrix& b);
// Scales an object and everything inside it about a point; z about cz.
void ScaleAbout(KDObjectHandle h, const WorldPt& center, double sx, double sy, double sz, double cz);

}  // namespace ydhost::wrappers
