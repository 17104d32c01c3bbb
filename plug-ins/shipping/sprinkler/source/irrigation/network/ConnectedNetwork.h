// The connected-object network: which objects touch a point, how a found
// object is joined to another (splitting a line where something is joined
// along it) and the map of object wrappers one editing operation works on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/ObjConnected.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/tools/FindObjectAtPoint.h"

namespace Irrigation::Extensions {

using Data::CObjConnected;
using Data::CObjPipe;

// Connection sides.
enum EConnectionSide : int32_t { kSideStart = 0, kSideEnd = 1, kSideAlong = 2 };

// One search result.
struct SFoundConnection {
  KDObjectHandle object = nullptr;
  int32_t side = kSideStart;
  YDFC::Math::YDPoint3D point;
};
using FoundList = std::vector<SFoundConnection>;

// Kind lists are zero-terminated arrays of kind codes.
bool KindInList(const int16_t* kinds, int16_t kind);

// True when the object or a container above it (up to its layer) is selected.
bool IsSelectedOrInSelectedContainer(KDObjectHandle h);

// The points of two objects are the same within this distance.
inline constexpr double kSamePoint = 1e-7;
// A found point matches a stored connection point within this distance.
inline constexpr double kConnectionMatch = 0.01;

// The wrapper of one network object that the updaters and the preview
// shapes start from.
class CConnectedObjFinder : public CObjConnected {
 public:
  explicit CConnectedObjFinder(KDObjectHandle h) : CObjConnected(h) {}
  ~CConnectedObjFinder() override = default;
};

// The wrappers of one editing operation by internal index; the map owns
// them. A new wrapper under an index replaces (and deletes) the old one.
class CConnectedObjMap {
 public:
  CConnectedObjMap() = default;
  CConnectedObjMap(const CConnectedObjMap&) = delete;
  CConnectedObjMap& operator=(const CConnectedObjMap&) = delete;
  virtual ~CConnectedObjMap() = default;

  CObjConnected& GetOrCreate(int32_t index);
  CObjConnected& GetOrCreate(KDObjectHandle h);
  // Pipes as pipe records; other objects as plain wrappers.
  CObjConnected& GetOrCreateTyped(int32_t index);
  CObjConnected& Put(std::unique_ptr<CObjConnected> wrapper);
  CObjConnected* Find(int32_t index);
  void StoreAll();
  void ResetAll();
  void DeleteAll() { fObjects.clear(); }
  size_t Size() const { return fObjects.size(); }
  std::map<int32_t, std::unique_ptr<CObjConnected>>& Objects() { return fObjects; }

 private:
  std::map<int32_t, std::unique_ptr<CObjConnected>> fObjects;
};

// One search at a point: the objects within ten times the host's pick
// length (host variable 1215) in search order.
class CFindObjectContext {
 public:
  CFindObjectContext(const YDFC::Math::YDPoint3D& point, int32_t filterOption, bool intoGroups);
  virtual ~CFindObjectContext() = default;

  double GetTolerance() const { return fTolerance; }
  const YDFC::Math::YDPoint3D& GetPoint() const { return fPoint; }
  size_t Count() const { return fSearch.GetCount(); }
  // Null past the end.
  KDObjectHandle Item(size_t i) const { return i < Count() ? fSearch.GetObject(i) : nullptr; }

  // The found objects from the last to the first.
  class ReverseIterator {
   public:
    ReverseIterator(const CFindObjectContext& context, size_t left) : fContext(&context), fLeft(left) {}
    KDObjectHandle operator*() const { return fContext->Item(fLeft - 1); }
    ReverseIterator& operator++() {
      --fLeft;
      return *this;
    }
    bool operator==(const ReverseIterator& other) const { return fLeft == other.fLeft; }
    bool operator!=(const ReverseIterator& other) const { return fLeft != other.fLeft; }

   private:
    const CFindObjectContext* fContext;
    size_t fLeft;  // items still to come
  };
  ReverseIterator rbegin() const { return ReverseIterator(*this, Count()); }
  ReverseIterator rend() const { return ReverseIterator(*this, 0); }

  // Appends what can be joined at the point: line kinds in alongKinds at
  // their ends or along their path, kinds in endKinds at their ends or
  // connection point; excluded objects are not reported.
  void FindConnectable(const int16_t* alongKinds, const int16_t* endKinds, FoundList& results,
                       const FoundList* excluded) const;
  // Start, then end connection point of the object within the tolerance.
  bool MatchEndPoint(const CObjConnected& object, double tolerance, SFoundConnection& record) const;

 private:
  double CandidateTolerance(KDObjectHandle h) const;

  YDFC::Math::YDPoint3D fPoint;
  double fTolerance = 0;
  YDFC::Tools::CFindObjectAtPoint fSearch;
};

// The elevation of a pipe's sloped centre plane above a point; false, with
// the start's elevation, for a pipe whose ends meet in plan (no plane).
bool PipePlaneElevationAt(const CObjConnected& pipe, const YDFC::Math::YDPoint2D& point, double& z);
double GetPipeElevationAt(const CObjConnected& pipe, const YDFC::Math::YDPoint2D& point);

// The nearest point of a path object's path (its own frame), as the tools'
// nearest-point routine finds it on that path through the host's geometry
// service: its last vertex when the point lies within 0.01 of it; false when
// there is no path.
bool GetNearestPathPoint(const CObjConnected& object, const YDFC::Math::YDPoint2D& localPoint,
                         YDFC::Math::YDPoint2D& nearest, double& distance);

// A joined object other than a pipe takes the point it joins as its origin.
// Its path stays where it was drawn, taken into the moved frame. Writing the
// new offset into the matrix alone would be wrong: the outline, and with it
// the ends just placed on their joints, would jump by the distance from the
// old origin to the joint, so the object would no longer touch what it is
// listed as joined to.
void MoveOriginKeepingPath(CObjConnected& object, const YDFC::Math::YDPoint3D& origin);

// Joins the object to the record's object; see the network's rules. The
// elevation flag is shared by every call for one end of the object.
void ConnectFoundObject(CConnectedObjMap& map, CObjConnected& object, const SFoundConnection& record, bool toStart,
                        bool& elevationTaken);

}  // namespace Irrigation::Extensions
