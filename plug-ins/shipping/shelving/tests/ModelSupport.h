// Helpers of the model tests: stream round trips of stored objects, a part
// registry over its own construction parts, and part extents.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DataObject.h"
#include "FurniturePart.h"
#include "PartIDRegistry.h"

namespace ShelvingTesting {

// The whole stream (version, name, fields) of an object.
inline std::vector<uint8_t> StreamBytes(Shelving::YDNamedDataObject& object) {
  Shelving::YDDataObjectSizer sizer;
  object.Write(sizer);
  std::vector<uint8_t> out(sizer.GetSize());
  Shelving::YDDataObjectWriter writer(out.data());
  object.Write(writer);
  EXPECT_EQ(writer.Position(), out.data() + out.size());
  return out;
}

inline bool ReadBytes(Shelving::YDNamedDataObject& object, const std::vector<uint8_t>& bytes) {
  Shelving::YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  return object.Read(reader);
}

template <class T>
T RoundTrip(T& source, T fresh = T()) {
  EXPECT_TRUE(ReadBytes(fresh, StreamBytes(source)));
  return fresh;
}

// A stream of one version: the version, an empty name, then what fields
// writes.
template <class Fields>
std::vector<uint8_t> VersionedStream(int32_t version, Fields fields) {
  struct Writer : Shelving::YDNamedDataObject {
    Fields f;
    int v;
    Writer(int v, Fields f) : YDNamedDataObject(0), f(f), v(v) {}
    void WriteFields(Shelving::YDDataObjectStreamer& s) override { f(s); }
    void ReadFields(Shelving::YDDataObjectReader&) override {}
    int GetVersion() const override { return v; }
  } writer(version, fields);
  return StreamBytes(writer);
}

// Names are made unique by appending a number when the outside naming
// service is absent in a test.
class CountingNameCreator : public Shelving::IPartNameCreator {
 public:
  TXString CreateUniqueName(const TXString& base, const TXStringArray& inUse) override {
    ++calls;
    TXString name = base;
    for (int n = 2;; ++n) {
      bool used = false;
      for (size_t i = 0; i < inUse.GetSize(); ++i) used |= inUse[i].EqualNoCase(name);
      if (!used) return name;
      name = base + TXString(" ") + TXString::FromInt64(n);
    }
  }
  int calls = 0;
};

struct Registry {
  Shelving::ConstructionParts parts;
  CountingNameCreator names;
  Shelving::PartIDRegistry registry{parts, names};
};

// A registry held ahead of a model's base, for fixtures that derive from the
// furniture model and hand it their registry.
struct RegistryMember {
  Registry registry;
};

struct Extent {
  double minX, maxX, minY, maxY, minZ, maxZ;
};

// The box of a part's solid: the profile's corners at depth 0 and at the
// thickness, placed.
inline Extent PartExtent(const Shelving::FurniturePart& part) {
  const auto& shape = part.GetShape();
  Extent e{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  const double t = std::fabs(shape.GetThickness());
  for (size_t i = 0; i < shape.GetProfile().GetVertexCount(); ++i)
    for (double d : {0.0, t}) {
      const auto& v = shape.GetProfile().GetVertexAt(i);
      const auto p = shape.GetPlacement().TransformXYZ(v.x, v.y, d);
      e.minX = std::min(e.minX, p.x), e.maxX = std::max(e.maxX, p.x);
      e.minY = std::min(e.minY, p.y), e.maxY = std::max(e.maxY, p.y);
      e.minZ = std::min(e.minZ, p.z), e.maxZ = std::max(e.maxZ, p.z);
    }
  return e;
}

inline const Shelving::FurniturePart* FindPart(const Shelving::FurniturePartList& parts, const char* name) {
  for (const auto& p : parts)
    if (p->GetName().EqualNoCase(TXString(name))) return p.get();
  return nullptr;
}

inline std::vector<std::string> PartNames(const Shelving::FurniturePartList& parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.push_back(p->GetName().GetStdString());
  return out;
}

}  // namespace ShelvingTesting
