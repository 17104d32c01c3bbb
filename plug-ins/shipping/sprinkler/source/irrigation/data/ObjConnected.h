// The stored network data of one irrigation object: its kind, the start and
// end lists of the objects it is connected to (the host's reference numbers,
// kept in the object's tagged data 'ConN'), its connection points and path,
// and for a pipe its crossing records, jumps and sleeves.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "IYDUnknown.h"
#include "ObjectProviders.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/TaggedData.h"

namespace Irrigation::Data {

// Irrigation kinds: the 16-bit value of object property 1165.
enum EIrrigationKind : int16_t {
  kKindController = 530,
  kKindPOC = 531,
  kKindOutlet = 533,
  kKindPipe = 534,
  kKindSysComp = 535,
  kKindDesignZone = 536,
  kKindDrip = 539,
  kKindValve = 540,
  kKindHydroZone = 541,
};

// 0 when the object is no parametric object or the property is not a 16-bit
// value.
int16_t GetIrrigationKind(KDObjectHandle h);
bool IsNetworkObject(KDObjectHandle h);
bool IsPointLikeObject(KDObjectHandle h);
bool IsPathLikeObject(KDObjectHandle h);
bool IsPipeObject(KDObjectHandle h);
bool IsPOCObject(KDObjectHandle h);
bool IsOutletObject(KDObjectHandle h);
bool IsDripOutletObject(KDObjectHandle h);
bool IsDripArea(KDObjectHandle h);
bool IsPointLikeKind(int16_t kind);
bool IsPathLikeKind(int16_t kind);

// The tag of the stored network data and its items. Each item is an id with
// one host data type: 0, 1 and 2 integer arrays (start list, end list, the
// crossed objects), 3 two reals (a drip area's connection point), 4 and 5 a
// byte each (crossings locked, crossings kept), 6 five reals per jump
// (centre, arc point, station), 7 a 32-bit crossing index per jump, 8 two
// reals per sleeve, and from 9 on nine items per crossed object (point x,
// point y, hidden, jump radius, jump direction x, y, region end, region end
// at a vertex, second pass), one value per record.
inline constexpr OSType kNetworkDataTag = 0x436F6E4E;  // 'ConN'
inline constexpr int32_t kStartListItem = 0;
inline constexpr int32_t kEndListItem = 1;
inline constexpr int32_t kCrossedObjectsItem = 2;
inline constexpr int32_t kDripPointItem = 3;
inline constexpr int32_t kCrossingsLockedItem = 4;
inline constexpr int32_t kCrossingsKeptItem = 5;
inline constexpr int32_t kJumpPointsItem = 6;
inline constexpr int32_t kJumpIndicesItem = 7;
inline constexpr int32_t kPipeSleevesItem = 8;
inline constexpr int32_t kFirstCrossingItem = 9;
inline constexpr int32_t kCrossingItemsEach = 9;
inline constexpr int32_t kJumpPointFields = 5;

// One crossing of a pipe's path with a path (its own or another pipe's),
// the point in the pipe's own frame.
struct SPipeCrossing {
  YDFC::Math::YDPoint2D point;
  bool isHidden = false;
  // The jump last drawn for it: its radius (0 until one is drawn) and the
  // unit vector from the crossing towards the jump's arc point.
  double jumpRadius = 0;
  YDFC::Math::YDPoint2D jumpDirection;
  // The station up to which this crossing's stretch of the path reaches,
  // and whether it is a vertex's station (else the midpoint between two
  // crossings).
  double regionEnd = 0;
  bool regionEndAtVertex = false;
  // The second passage of the path through a point where it crosses itself.
  bool isSecondPass = false;
};

// The working records of a pipe's crossing search: a crossing point found
// by geometry (own frame) before it becomes a record, and a record of one
// pipe with the record of the same crossing on the other pipe.
struct SCrossingPoint {
  YDFC::Math::YDPoint2D point;
  bool isSecondPass = false;
};
struct SCrossingPair {
  SPipeCrossing first;
  SPipeCrossing second;
};
// An entry of a pipe's visible or hidden crossing list: the record (point in
// the pipe's own frame), its global crossing index and its station.
struct SJumpCandidate : SPipeCrossing {
  int64_t crossingIndex = 0;
  double station = 0;
};

// One jump drawn on a pipe (own frame): the crossing point, a point on the
// jump arc (the radius is their distance), the global crossing index of
// its crossing (-1 for none) and its station.
struct SPipeJump {
  YDFC::Math::YDPoint2D centre;
  YDFC::Math::YDPoint2D arcPoint;
  int32_t crossingIndex = -1;
  double station = 0;
};

// A sleeve of a pipe: its start and end stations (distances along the path
// from its first vertex, mm).
struct SSleeveInterval {
  double start = 0;
  double end = 0;
};
// The most sleeves one pipe is given. "Sleeve Quantity" is any 32-bit count
// a document holds, and laid as asked on a long path (or with no gap, where
// they all shrink to fit) two thousand million sleeves would exhaust the
// memory while the pipe regenerates: the count is capped.
inline constexpr int32_t kMaxPipeSleeves = 1000;

// The wrapper is the object's parametric object itself; the network data
// live in the container it owns, read once at construction and written by
// Save only.
class CObjConnected : public YDFC::YDObjects::YDParametricObj {
 public:
  explicit CObjConnected(KDObjectHandle h);
  // Of an object whose irrigation kind the caller read already.
  CObjConnected(KDObjectHandle h, int16_t kind);
  // The object the host finds by the reference number; the number is taken
  // as given.
  explicit CObjConnected(int32_t refNumber);
  // A new parametric object of the name at the point, turned by 0.
  CObjConnected(const char* universalName, const YDFC::Math::YDPoint2D& location);
  // A copy wraps the same object with a container of its own.
  CObjConnected(const CObjConnected& other);
  CObjConnected& operator=(const CObjConnected& other);
  // Drops the container and the lists; nothing is saved.
  ~CObjConnected() override;

  int32_t GetObjectId() const { return fIndex; }
  int32_t GetRefNumber() const { return fIndex; }
  // The number the host refers to an object by (its request 21010), which
  // the object-by-index query turns back into the object; 0 for none.
  // The network's map and lists (CConnectedObjMap) speak of the host's
  // internal index of an object, while this connected-object base, which
  // owns the lists and their numbers, takes them from request 21010: the
  // base's rule holds, and the map numbers its wrappers by it too.
  static int32_t GetObjectRefNumber(KDObjectHandle h);
  int16_t GetKind() const { return fKind; }
  bool IsPointLike() const { return IsPointLikeKind(fKind); }
  bool IsPathLike() const { return IsPathLikeKind(fKind); }
  // The kind tests by kind code, on the wrapped object and on a handle: a
  // connected kind (530, 531, 533, 534, 535, 539, 540), one placed at a
  // point, one drawn along a path; no kind is defined by two end points.
  bool IsConnectedKind() const { return IsPointLikeKind(fKind) || IsPathLikeKind(fKind); }
  bool IsPointKind() const { return IsPointLikeKind(fKind); }
  bool IsPathKind() const { return IsPathLikeKind(fKind); }
  bool IsLineKind() const { return false; }
  static bool IsConnectedKind(KDObjectHandle h) { return IsNetworkObject(h); }
  static bool IsPointKind(KDObjectHandle h) { return IsPointLikeObject(h); }
  static bool IsPathKind(KDObjectHandle h) { return IsPathLikeObject(h); }
  static bool IsLineKind(KDObjectHandle) { return false; }
  static bool IsPipe(KDObjectHandle h) { return IsPipeObject(h); }
  static bool IsPointOfConnection(KDObjectHandle h) { return IsPOCObject(h); }
  static bool IsOutlet(KDObjectHandle h) { return IsOutletObject(h); }
  static bool IsDripOutlet(KDObjectHandle h) { return IsDripOutletObject(h); }
  static bool IsDripArea(KDObjectHandle h) { return Data::IsDripArea(h); }

  std::vector<int32_t>& GetConnections(bool start) { return start ? fStart : fEnd; }
  const std::vector<int32_t>& GetConnections(bool start) const { return start ? fStart : fEnd; }
  // True when the index is in a list; start tells which.
  bool FindConnection(int32_t index, bool& start) const;
  // Appends the number, as often as it is given.
  void AddConnection(KDObjectHandle h, bool toStart);
  void AddConnection(int32_t index, bool toStart);
  bool RemoveConnection(KDObjectHandle h, bool fromStart);
  bool RemoveConnection(int32_t index, bool fromStart);
  void ClearConnections(bool fromStart) { GetConnections(fromStart).clear(); }
  // The further objects the neighbour lists where it meets this one join
  // this object's list there; those that list the neighbour list this object
  // in turn and are saved. This object is left to its caller to save.
  void MergeConnections(CObjConnected& neighbour);
  // Rewrites the whole stored network data from this wrapper: both lists
  // and, for a pipe, its crossings, jumps, sleeves and flags.
  void Save();
  // The name the network's callers use for Save.
  void StoreConnections() { Save(); }

  // World point of a side, with its elevation.
  YDFC::Math::YDPoint3D GetConnectionPoint(bool start) const;
  // The stored connection point of a drip area, in the object frame; false
  // (nothing stored) for an object of another kind.
  bool SetDripAreaPoint(const YDFC::Math::YDPoint2D& point);
  YDFC::Math::YDPoint2D GetDripConnectionPoint() const { return fDripPoint; }
  // The path in the object frame, a pipe's curves flattened into corner
  // vertices; read anew on every call (a pipe wrapper keeps its own copy).
  YDFC::Math::YDPolygon2D GetPath() const;
  // The path object's polygon in the object frame as drawn, its curve
  // vertices kept (a bend is one of these vertices, not a flattening step);
  // empty without a polygon path object. Read anew on every call.
  YDFC::Math::YDPolygon2D GetDrawnPath() const;
  bool HasPolygonPath() const;
  // Whether a point of the object's frame lies inside its path object, as
  // the host tests it.
  bool IsInsidePath(const YDFC::Math::YDPoint2D& local) const;
  // Edits of the path object (object frame).
  bool SetPathVertex(size_t i, const YDFC::Math::YDPoint2D& local);
  bool SetPathPolygon(const YDFC::Math::YDPolygon2D& local);
  YDFC::Math::YDTransformMatrix GetMatrix() const;
  bool IsFlowReversed() const;
  // The world path of a path object, read without its connection data.
  static void PathOnly(KDObjectHandle h, YDFC::Math::YDPolygon2D& world);

  // Crossing store: the records kept for each crossed object, whose numbers
  // are in crossedObjects in insertion order.
  using CrossingList = std::vector<SPipeCrossing>;
  void AddCrossings(KDObjectHandle object, const CrossingList& records);
  void AddCrossings(int32_t refNumber, const CrossingList& records);
  void SetCrossings(int32_t refNumber, const CrossingList& records) { fCrossings[refNumber] = records; }
  bool GetCrossings(int32_t refNumber, CrossingList& out) const;
  bool GetCrossing(int32_t refNumber, size_t position, SPipeCrossing& out) const;
  // The position must exist; an unknown one changes nothing.
  void SetCrossing(int32_t refNumber, size_t position, const SPipeCrossing& record);
  bool RemoveCrossings(KDObjectHandle object);
  bool RemoveCrossings(int32_t refNumber);
  void ClearCrossings();
  std::vector<int32_t>& GetCrossedObjects() { return fCrossed; }
  const std::vector<int32_t>& GetCrossedObjects() const { return fCrossed; }
  // The crossed object and position of a global crossing index (all records
  // counted from 0, crossed object by crossed object); the outputs stay as
  // they were past the last record.
  void GetCrossingAt(size_t globalIndex, int32_t& refNumber, size_t& position) const;
  size_t GetCrossingCount() const;
  // Whether an object's stored record lists the number among its crossed
  // objects, read without the rest of the record.
  static bool StoredCrossedObjectsHold(KDObjectHandle h, int32_t refNumber);
  void SetCrossingsLocked(bool on) { fLocked = on; }
  void SetCrossingsKept(bool on) { fKept = on; }
  bool GetCrossingsLocked() const { return fLocked; }
  bool GetCrossingsKept() const { return fKept; }

  // Jumps drawn on the pipe.
  size_t GetJumpCount() const { return fJumps.size(); }
  bool GetJump(size_t i, SPipeJump& out) const;
  bool RemoveJump(size_t i);
  void ClearJumps() { fJumps.clear(); }
  std::vector<SPipeJump>& GetJumps() { return fJumps; }
  const std::vector<SPipeJump>& GetJumps() const { return fJumps; }

  // Sleeves laid along the pipe.
  size_t GetSleeveCount() const { return fSleeves.size(); }
  void ClearSleeves() { fSleeves.clear(); }
  double GetSleeveEnd(size_t i, bool start) const;
  bool SetSleeveEnd(size_t i, double station, bool start);
  bool InsertSleeve(size_t i, double start, double end);
  void AddSleeve(double start, double end) { fSleeves.push_back({start, end}); }
  bool RemoveSleeve(size_t i);
  const std::vector<SSleeveInterval>& GetSleeves() const { return fSleeves; }
  std::vector<SSleeveInterval>& GetSleeves() { return fSleeves; }

 protected:
  void Read(int16_t kind);
  // Reads the stored form back; the constructors call it.
  void Load();

  int32_t fIndex = 0;
  std::unique_ptr<YDFC::Tools::CTaggedDataContainer> fDataContainer;
  std::vector<int32_t> fStart;
  std::vector<int32_t> fEnd;
  std::vector<int32_t> fCrossed;
  std::vector<SPipeJump> fJumps;
  std::vector<SSleeveInterval> fSleeves;
  std::map<int32_t, CrossingList> fCrossings;
  bool fLocked = false;
  bool fKept = false;
  YDFC::Math::YDPoint2D fDripPoint;
  // The object's irrigation kind and whether it is a drip area, read once
  // with the object.
  int16_t fKind = 0;
  bool fDripArea = false;
};


// Items placed along a pipe (distances from its first vertex, mm), ranges
// of it (pairs of such distances) and pairs of items, each pair on this pipe
// and a partner pipe (or on this pipe twice). A pair record holds the two
// item points, the first on this pipe, the second on the partner, each in
// the frame of the pipe it lies on. The network's updates keep these and an
// update mark on the pipe, while the connection record 'ConN' is exactly its
// table of items and is removed whole by every save; so they live in a
// container of their own, 'PipD', which a save of the connection record
// leaves alone.
inline constexpr OSType kPipeDataTag = 0x50697044;  // 'PipD'
inline constexpr int32_t kPipeItemsItem = 0;
inline constexpr int32_t kPipeRangesItem = 1;
inline constexpr int32_t kPipePairsItem = 2;
inline constexpr int32_t kPipeUpdateMarkItem = 3;
inline constexpr int32_t kPipePairFields = 5;  // partner, first x, y, second x, y

struct SPipeRange {
  double from = 0;
  double to = 0;
};
struct SItemPair {
  YDFC::Math::YDPoint2D first;
  YDFC::Math::YDPoint2D second;
};

// The network record of a pipe: the connection data with its crossing
// store, jumps and sleeves, its update mark, and its items, ranges and item
// pairs.
class CObjPipe : public CObjConnected {
 public:
  struct SSleeveSegment {
    YDFC::Math::YDPoint2D start;
    YDFC::Math::YDPoint2D end;
  };
  using PairMap = std::map<int32_t, std::vector<SItemPair>>;

  // The path is left unread until it is first asked for.
  explicit CObjPipe(KDObjectHandle h);
  // The straightened path in the pipe's frame, read on first use and kept
  // for the wrapper's life: after the path changes, callers build a new
  // wrapper.
  const YDFC::Math::YDPolygon2D& GetPath() const;
  // The connection record, then the pipe data. Called on a pipe wrapper
  // held as a plain network object, only the connection record is saved.
  void Save();
  void StoreConnections() { Save(); }
  // The pipe data alone: items, ranges, item pairs and the update mark.
  void StorePipeData();
  // A pipe's two crossing flags (locked by a neighbour's update, kept) as
  // its record holds them, read without the rest of the record; false for
  // both when it holds none.
  static void ReadCrossingFlags(KDObjectHandle h, bool& neighbour, bool& frozen);
  // Searches this pipe's crossings again unless one of its flags holds them,
  // updates and saves the other pipes it meets, and hands back the crossings
  // shown (in index order) and the pipes touched. This pipe is left to its
  // caller to save.
  void UpdateCrossings(std::vector<SJumpCandidate>& visible, std::vector<KDObjectHandle>& affectedPipes);
  // The points where first crosses this pipe's path, in world coordinates,
  // as the host's geometry service finds them on a temporary polygon object
  // of the path that is deleted again. The ends of both paths, and with
  // excludeVertices every vertex of first, are no crossings.
  bool IntersectWithPath(const YDFC::YDObjects::YDObject& first, std::vector<YDFC::Math::YDPoint2D>& points,
                         bool excludeVertices) const;
  // This pipe's path as a new polygon object in world coordinates, for the
  // caller to delete; null without a path.
  KDObjectHandle MakeWorldPathObject() const;
  // The hidden crossings that can get a show-jump handle: those no stored
  // jump covers (farther along the path from the jump's crossing than its
  // radius), by station; of two nearer each other than minSpacing only the
  // first.
  void GetHiddenJumpCandidates(double minSpacing, std::vector<SJumpCandidate>& out) const;
  // Turns crossing points of this pipe (own frame) into records for it and
  // for q (q may be this pipe): a crossing found at its old place on both
  // keeps its attributes; a new one is shown here and hidden on q (at a
  // crossing with itself the second passage is hidden), or inherits a
  // moved crossing's.
  void MatchCrossings(const std::vector<SCrossingPoint>& points, CObjPipe& q, CrossingList& recordsP,
                      CrossingList& recordsQ);
  // The first record of a crossed object at the same place as the point
  // (and, for the pipe's own crossings, of the same passage).
  bool FindCrossingRecord(int32_t refNumber, const YDFC::Math::YDPoint2D& point, bool isSecondPass,
                          SPipeCrossing& out) const;
  // A crossing that moved takes over the records of the old crossing whose
  // stretch of path it is now in (on either pipe).
  void InheritCrossing(double stationP, double stationQ, const std::vector<SCrossingPair>& pairsP,
                       const std::vector<SCrossingPair>& pairsQ, SPipeCrossing& recordP,
                       SPipeCrossing& recordQ) const;
  // Every crossing of a list of this pipe owns the stretch of the path from
  // the previous crossing's region end up to its own: the midpoint between
  // two crossings on one segment, else the station of the vertex halfway
  // between their segments; the last reaches the end of the path.
  void SetCrossingRegions(CrossingList& records) const { SetCrossingRegions(GetPath(), records); }
  static void SetCrossingRegions(const YDFC::Math::YDPolygon2D& path, CrossingList& records);
  // The records of one crossing on both pipes side by side, by the first's
  // region end.
  std::vector<SCrossingPair> PairCrossings(const CrossingList& a, const CrossingList& b) const;

  // Brings the sleeves to the count of "Sleeve Quantity": fewer keep the
  // first ones; more are laid after the last one, sleeveLength long with gap
  // between them, shrunk (or fewer) where the rest of the path is too short.
  // Existing sleeves never move. Rebuilds the segments (object frame).
  void LayOutSleeves(double sleeveLength, double gap);
  const std::vector<SSleeveSegment>& GetSleeveSegments() const { return fSleeveSegments; }
  // Whether a sleeve from start to end fits on the path between the others
  // (touching counts as fitting), and where it goes in the list.
  bool FindSleeveSlot(double start, double end, size_t& index) const;
  // Jumps stored as given; a station nearly 0 becomes that of the path
  // point nearest the jump's centre, at its first passage. SetJump changes
  // nothing for a position that does not exist.
  void AddJump(const SPipeJump& jump);
  void InsertJumpFirst(const SPipeJump& jump);
  void SetJump(size_t i, const SPipeJump& jump);
  void SetNeighbourFlag(bool on) { fLocked = on; }
  void SetCrossingsFrozen(bool on) { fKept = on; }
  void SetUpdateMark(int32_t mark) { fUpdateMark = mark; }
  bool GetNeighbourFlag() const { return fLocked; }
  bool GetCrossingsFrozen() const { return fKept; }
  int32_t GetUpdateMark() const { return fUpdateMark; }

  std::vector<double>& GetItems() { return fItems; }
  const std::vector<double>& GetItems() const { return fItems; }
  void AddItem(double position) { fItems.push_back(position); }
  std::vector<SPipeRange>& GetRanges() { return fRanges; }
  const std::vector<SPipeRange>& GetRanges() const { return fRanges; }
  // The pairs shared with a partner (this pipe's own index for the pairs
  // within this pipe); empty when there are none.
  const std::vector<SItemPair>& GetPairs(int32_t partner) const;
  std::vector<SItemPair>& EditPairs(int32_t partner) { return fPairs[partner]; }
  void AddPair(int32_t partner, const SItemPair& pair) { fPairs[partner].push_back(pair); }
  bool HasSelfPairs() const { return !GetPairs(fIndex).empty(); }
  // The other pipes this one shares pairs with, ascending.
  std::vector<int32_t> GetPairPartners() const;
  // Drops a partner with its pairs; true when it had any.
  bool RemovePairPartner(int32_t partner) { return fPairs.erase(partner) > 0; }
  void ClearItemsAndPairs() {
    fItems.clear();
    fPairs.clear();
  }

 private:
  void ReadItemsAndPairs();
  // The crossing search of UpdateCrossings: this pipe against every other
  // pipe of the document and against itself.
  void Search(std::vector<KDObjectHandle>& affectedPipes);

  mutable YDFC::Math::YDPolygon2D fPath;
  mutable bool fPathCached = false;
  std::vector<SSleeveSegment> fSleeveSegments;
  // The pipe data the network's updates keep on a pipe (see kPipeDataTag).
  // The pipe record's own account gives the wrapper only its path, cache and
  // sleeves and saves the connection record alone; the network services'
  // account of the pipe wrapper adds these items, ranges, pairs and update
  // mark with their own saved container. They are the network services'
  // members, so they stay, beside the connection record.
  int32_t fUpdateMark = 0;
  std::vector<double> fItems;
  std::vector<SPipeRange> fRanges;
  PairMap fPairs;
};

// Saves what a wrapper holds: a pipe wrapper its connection record and its
// pipe data, any other its connection record. For the network's maps, which
// hold pipe wrappers among plain ones.
void SaveRecord(CObjConnected& wrapper);

// The sleeve layout on a path of a length: the intervals brought to the
// wanted count (hasVertex: the path has a vertex to put the last one on).
void LayOutSleeveIntervals(std::vector<SSleeveInterval>& intervals, int32_t wanted, double pathLength, bool hasVertex,
                           double sleeveLength, double gap);
bool FindSleeveSlot(const std::vector<SSleeveInterval>& intervals, double pathLength, double start, double end,
                    size_t& index);

// The host's access to the reference numbers of the stored network data: the
// start list, the end list and the crossed objects, each handed in place.
class CObjConnectedDataRefNumberProvider : public YCOMImpl<Yardlow::Extension::IProviderDataRefNumber> {
 public:
  void ForEachRefNumberArrayPair(KDObjectHandle first, KDObjectHandle second, PairCallback callback) override;
  void ForEachRefNumberArray(KDObjectHandle object, ArrayCallback callback) override;
};

// Nearly equal: within 1e-13 relative, or absolute when either is that small.
bool NearlyEqual(double a, double b);
// A distance within a tolerance: below it, or nearly equal to it.
bool WithinTolerance(double distance, double tolerance);

}  // namespace Irrigation::Data
