// The offset tool's state: its settings and their saved form, the job of one
// action (the working copies of the selected objects, the signed distance,
// the cursor point) and the offset engine that makes the parallel copies.
//
// Sign convention: a positive distance lies to the right of a line's
// direction (start to end) and outside a closed shape; a negative one to the
// left of a line and inside a closed shape.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"

namespace Offset {

// Object type codes the tool handles.
enum : int16_t {
  kLine = 2,
  kRect = 3,
  kOval = 4,
  kPolygon = 5,
  kArc = 6,
  kVertexPath = 8,
  kGroup = 11,
  kRoundRect = 13,
  kPolyline = 21,
  kPoly3D = 25,
  kWall = 68,
  kParametric = 86,
  kRoundWall = 89,
  kSkippedMember = 90,
  kNurbsCurve = 111,
  kCurveKind113 = 113,
};

inline constexpr double kTolerance = 1e-13;
// a equals b within kTolerance, relative to the larger magnitude unless
// either is that small.
bool NearlyEqual(double a, double b);
bool NearlyZero(double v);

struct OffsetSettings {
  double distance = 0;
  bool byPoint = false;
  bool byPointConfirmed = false;
  bool smoothCorners = false;
  bool closedShape = false;
  bool nearEdge = false;
  bool offsetSource = false;

  // Writes the six saved keys, the distance first.
  void Save() const;
  // The distance and the five saved switches; what is missing or does not
  // parse keeps the defaults.
  void Load();
};

inline constexpr const char* kCategory = "OffsetterPreferences";
void WriteSavedFlag(bool value, const char* category, const char* key);
void ReadSavedFlag(bool& out, const char* category, const char* key);
void WriteSavedDistance(double distance);
bool ReadSavedDistance(double& out);

struct OffsetJobItem {
  KDObjectHandle workingCopy = nullptr;
  int16_t storedType = -1;
  uint8_t processed = 0;
  KDObjectHandle source = nullptr;
};

struct OffsetJob {
  std::vector<OffsetJobItem> items;  // capacity entries
  int16_t capacity = 0;
  int16_t visited = 0;
  double distance = 0;
  OffsetSettings settings;
  int16_t itemCount = 0;
  WorldPt cursor{1e100, 1e100};
  int16_t nearestIndex = 0;
  KDObjectHandle firstWall = nullptr;
  KDObjectHandle wallPath = nullptr;  // the host's paths of the walls' centre lines
  int32_t wallPathCount = 0;
  bool lockError = false;
  bool byPointCommit = false;  // the commit of a by-point action (its flag is off meanwhile)
  std::vector<KDObjectHandle> created;

  // Offsets every item at the job's distance, turned to the cursor's side;
  // with commit the results stay as undoable objects, without they are
  // drawn and deleted. nothingMade is cleared once an object was made.
  void Run(bool commit, bool& nothingMade);
  // The job's distance := the signed distance of the cursor from the union
  // of the items' shapes; unchanged when a 3D item takes part.
  void DetectSide();
  void SelectCreated();
  void DiscardWorkingCopies(bool commit);
  bool ByPoint() const { return settings.byPoint; }
};

// The signed distance of p from a group's members: the smallest non-zero
// magnitude, 1e20 when no member gives one.
double GroupSignedDistance(KDObjectHandle group, const WorldPt& p);
// Sets the job's distance for object o from point p; status 1 found, 0 on
// the object itself, 2 a curve without distance.
void SignedOffsetForPoint(const WorldPt& p, OffsetJob& job, int16_t& status, KDObjectHandle o);
// The cursor (index -1) or clicked point index on o's working plane.
bool CurrentPointOnObjectPlane(int32_t index, KDObjectHandle o, WorldPt& out);

// The per-kind routines (OffsetKinds.cpp).
KDObjectHandle OffsetLine(OffsetJobItem& item, OffsetJob& job, double d, bool converted, KDObjectHandle tempLine,
                          bool commit, bool& nothingMade);
KDObjectHandle OffsetRectangle(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade);
KDObjectHandle OffsetOval(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade);
KDObjectHandle OffsetRoundRect(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade);
KDObjectHandle OffsetArc(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade);
KDObjectHandle OffsetPolygon(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade, bool commit,
                             bool& finished);
KDObjectHandle OffsetGroup(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade, bool commit,
                           bool& finished);
KDObjectHandle OffsetCurve3D(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade, bool commit);
KDObjectHandle MakeClosedCurveShape(KDObjectHandle source, KDObjectHandle offset);
// One straight wall: a copy of it along the offset of its centre line on the
// cursor's side (the near-edge switch counts the thickness); without commit
// the new centre line is only drawn.
KDObjectHandle OffsetStraightWall(OffsetJobItem& item, OffsetJob& job, bool commit);
// One round wall: a copy of it on the arc offset radially on the cursor's
// side, as for a straight wall.
KDObjectHandle OffsetRoundWall(OffsetJobItem& item, OffsetJob& job, bool commit);
// The walls of a run, after every other item: one wall by itself; several
// through the path the host gives for their centre lines, offset and turned
// back into walls, each a copy of the source wall it parallels, joined
// corner to corner. The new walls stand after the first wall's source.
void OffsetWalls(OffsetJob& job, KDObjectHandle firstSource, bool commit);
struct WallPathVertex {
  WorldPt p;
  int16_t type;
  double radius;
};
// An offset wall path made ready for walls: collinear and doubled corners
// removed, and arc vertices between corners closer than 1% of the length.
void CleanWallPath(std::vector<WallPathVertex>& v, bool closed, double length);
bool IsFullCircleArc(KDObjectHandle arc);
void DrawObjectFeedback(KDObjectHandle o);
void DrawPolygonFeedback(KDObjectHandle o);
// The site-model service is told of a new (1) or deleted (4) object.
void NotifySiteModel(KDObjectHandle object, int16_t kind);

class OffsetState {
 public:
  OffsetState();
  ~OffsetState();

  OffsetSettings settings;
  OffsetJob* job = nullptr;
  void* drawCallback = nullptr;
  bool drawRegistered = false;
  int32_t askedFor = 0;  // objects asked for at the last collection

  int32_t OnClick();
  int32_t DrawPreview(const double* lockedValue);
  void Complete();
  void Reset();
  bool CollectObjects(int32_t count);
  void RegisterPreviewDrawing();
  void UnregisterPreviewDrawing();
  void FreeJob();

  void SetupModeBar();
  void UpdateHelpText();
  int32_t GetStatus() const;
  bool RunPreferences();
  void OnModeChanged(int32_t group, int32_t value);
};

// Working copies are made before the action's undo event; they are deleted
// once no event is open, so that undoing or discarding the event cannot
// bring them back. Each sink handler ends with a flush.
void DeleteScratchLater(KDObjectHandle object);
void FlushScratch();

// The undo-open flag of the plug-in: an undo event the tool opened and may
// still discard.
extern bool gUndoOpen;

TXString Text(int16_t list, int16_t index);
void Alert(int16_t text, int16_t advice);

}  // namespace Offset
