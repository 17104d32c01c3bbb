// The offset tool's settings, their saved form and preferences dialog, the
// mode bar and help texts, and the interaction: collecting the selection,
// the click, the preview and the completion.
#include "OffsetState.h"

#include <cmath>
#include <new>

#include "HostResourceContent.h"
#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PlaneCheck.h"
#include "ydfc/tools/SavedNumbers.h"
#include "TXResourceString.h"
#include "TXStringArray.h"

namespace Offset {

// Complete raises this around its own undo event and lowers it once that event is closed or
// discarded. The event OnClick opens for a by-distance offset is not tracked here, because OnClick
// closes it before returning.
bool gUndoOpen = false;

namespace {

constexpr int16_t kAlerts = 11002;
constexpr int16_t kHelp = 11003;
constexpr int16_t kLabels = 12001;
constexpr int16_t kUndoNames = 11115;
constexpr int32_t kPreferencesLayout = 12000;

bool ReadSetting(const char* category, const char* key, double& out) {
  return YDFC::Tools::ReadSavedNumber(category, key, out);
}

void WriteSetting(const char* category, const char* key, double value) {
  YDFC::Tools::WriteSavedNumber(category, key, value, 3);
}

TXString FormatDistance(double d) {
  TXString out;
  // The host's dimension formatting in style 3.
  gSDK->FormatDimension(d, 3, out);
  return out;
}

}  // namespace

bool NearlyEqual(double a, double b) {
  const double m = std::fmax(std::fabs(a), std::fabs(b));
  // A purely relative test would almost never match near zero: for 0 and 5e-14 it would allow only
  // 5e-27. So if either value is within 1e-13 of zero, the plain difference decides and these two
  // are equal. For values around 1000 the allowed difference grows to 1e-10. A NaN on either side
  // compares as not equal.
  if (std::fabs(a) <= kTolerance || std::fabs(b) <= kTolerance) return std::fabs(a - b) <= kTolerance;
  return std::fabs(a - b) <= m * kTolerance;
}
bool NearlyZero(double v) { return std::fabs(v) <= kTolerance; }

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

// An advice index of 0 means no second text, so index 0 of the alert list cannot be used as
// advice.
void Alert(int16_t text, int16_t advice) {
  JD_AlertInform(gHostCallBack, Text(kAlerts, text), advice ? Text(kAlerts, advice) : TXString(), true, TXString(),
                 TXString(), TXString());
}

// Saved settings.

void WriteSavedFlag(bool value, const char* category, const char* key) { WriteSetting(category, key, value ? 1 : 0); }

void ReadSavedFlag(bool& out, const char* category, const char* key) {
  double v = 0;
  // The flag is written in every case: a missing or unreadable key gives false, as does a stored
  // number other than exactly 1. A caller's earlier value therefore does not survive a failed
  // read.
  out = ReadSetting(category, key, v) && v == 1;
}

void WriteSavedDistance(double distance) { WriteSetting(kCategory, "DistanceTextEdit", distance); }

bool ReadSavedDistance(double& out) { return ReadSetting(kCategory, "DistanceTextEdit", out); }

// byPointConfirmed is not among the saved keys, so it lasts only as long as the settings object. A
// key renamed here must be renamed in Load too, and the distance key is shared with the dialog and
// the mode bar.
void OffsetSettings::Save() const {
  WriteSavedDistance(distance);
  WriteSavedFlag(byPoint, kCategory, "OffsetByPointRadio");
  WriteSavedFlag(offsetSource, kCategory, "OffsetOriginalRadio");
  WriteSavedFlag(nearEdge, kCategory, "OffsetNearEdgeRadio");
  WriteSavedFlag(smoothCorners, kCategory, "SmoothCornersCheck");
  WriteSavedFlag(closedShape, kCategory, "CreateClosedShapeCheck");
}

void OffsetSettings::Load() {
  *this = OffsetSettings{};
  double d = 0;
  // An infinite or NaN number from the saved settings would spread through later distance
  // arithmetic, so it is replaced by 0, which OnClick treats as "no distance yet".
  distance = ReadSavedDistance(d) && std::isfinite(d) ? d : 0;
  ReadSavedFlag(byPoint, kCategory, "OffsetByPointRadio");
  ReadSavedFlag(offsetSource, kCategory, "OffsetOriginalRadio");
  ReadSavedFlag(nearEdge, kCategory, "OffsetNearEdgeRadio");
  ReadSavedFlag(smoothCorners, kCategory, "SmoothCornersCheck");
  ReadSavedFlag(closedShape, kCategory, "CreateClosedShapeCheck");
}

// The state.

OffsetState::OffsetState() { settings.Load(); }

OffsetState::~OffsetState() { FreeJob(); }

// The job lives in host memory.
void OffsetState::FreeJob() {
  // Only the memory goes here; the working copies are drawing objects and have to be discarded
  // first, since their handles are lost with the job. The destructor is called by hand because the
  // job was built with placement new in a host block, and plain delete would hand that block to
  // the wrong allocator. Clearing the pointer makes a second call harmless and lets CollectObjects
  // start afresh.
  if (!job) return;
  job->~OffsetJob();
  JD_FreeMemory(gHostCallBack, job);
  job = nullptr;
}

namespace {

// The host gets the raw job pointer at registration, so the drawing must be unregistered before
// the job is freed; otherwise the next feedback draw would read released memory.
void PreviewDrawingCallback(CallBackBlock*, void* env) {
  auto* job = static_cast<OffsetJob*>(env);
  const int16_t five = 5, one = 1;
  JD_SetPreference(gHostCallBack, 260, &five);
  JD_SetPreference(gHostCallBack, 258, &one);
  for (int16_t i = 0; i < job->itemCount; ++i) {
    OffsetJobItem& item = job->items[size_t(i)];
    if (!item.workingCopy) continue;
    // The plane is taken from the source again at each draw, so the copy is shown on the source's
    // plane even if either reference has changed since collection.
    gSDK->SetPlanarRef(item.workingCopy, gSDK->GetPlanarRef(item.source));
    DrawObjectFeedback(item.workingCopy);
  }
}

}  // namespace

void OffsetState::RegisterPreviewDrawing() {
  // At most one registration exists at a time; a second one would overwrite drawCallback and leave
  // the first handle with no way to release it.
  if (drawRegistered || !job) return;
  // The tool's own drawing, run with every
  // feedback draw until its handle is released.
  drawCallback = JD_RegisterDrawCallback(gHostCallBack, &PreviewDrawingCallback, job);
  drawRegistered = true;
}

void OffsetState::UnregisterPreviewDrawing() {
  if (!drawRegistered) return;
  JD_UnregisterDrawCallback(gHostCallBack, drawCallback);
  drawRegistered = false;
  drawCallback = nullptr;
}

void OffsetState::Reset() {
  // The order matters: the drawing callback reads the job's items, and the job holds the only list
  // of working copies. So first the callback goes, then the copies, then the memory.
  UnregisterPreviewDrawing();
  if (job) {
    job->DiscardWorkingCopies(false);
    FreeJob();
  }
  UpdateHelpText();
}

namespace {

struct CollectEnv {
  OffsetJob* job;
};

// Path objects are missing from this list on purpose of the flow below: CollectObjectCallback
// replaces them by their path and admits them through a separate test.
bool Qualifies(int16_t type) {
  switch (type) {
    case kLine: case kRect: case kOval: case kPolygon: case kArc: case kVertexPath: case kGroup: case kRoundRect:
    case kPolyline: case kPoly3D: case kWall: case kRoundWall: case kNurbsCurve: case kCurveKind113:
      return true;
    default:
      return false;
  }
}

bool FlattenedMember(int16_t type) {
  return (type >= 2 && type <= 6) || type == kVertexPath || type == kRoundRect || type == kPolyline || type == kWall ||
         type == kRoundWall;
}

// Nested groups are flattened by recursion: a group holding a line and an inner group with an arc
// ends as one group holding the line and the arc. Members of other types, such as 3D polygons,
// stay behind in the old group.
void MoveMembersToGroup(KDObjectHandle from, KDObjectHandle to) {
  KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, from);
  while (m) {
    // The next sibling is fetched before the member moves, because afterwards the member's sibling
    // link belongs to the new container and the walk would leave the old group.
    KDObjectHandle next = JD_NextObject(gHostCallBack, m);
    const int16_t type = gSDK->GetObjectType(m);
    if (FlattenedMember(type)) {
      KDObjectHandle io[1] = {m};
      JD_HostRequest(gHostCallBack, 2023, io, io);
      JD_AddObjectToContainer(gHostCallBack, m, to);
    } else if (type == kGroup) {
      MoveMembersToGroup(m, to);
    }
    m = next;
  }
}

// Runs once per object the host hands over and turns it into a job item with its own working copy.
// The two early returns, for a failed duplicate and a path object without a path, do not raise
// visited, so such objects pass unnoticed. Refused objects do raise it. With one line, one
// unsupported object and one path object lacking a path, visited is 2 and itemCount 1, which the
// later comparison reports as incomplete.
void CollectObjectCallback(KDObjectHandle o, CallBackBlock*, void* env) {
  OffsetJob& job = *static_cast<CollectEnv*>(env)->job;
  KDObjectHandle w = JD_DuplicateObject(gHostCallBack, o);
  if (!w) return;
  gSDK->SetPlanarRef(w, gSDK->GetPlanarRef(o));
  int16_t type = gSDK->GetObjectType(w);
  if (type == kGroup) {
    KDObjectHandle g = JD_CreateGroup(gHostCallBack);
    KDObjectHandle io[1] = {g};
    JD_HostRequest(gHostCallBack, 2023, io, io);
    MoveMembersToGroup(w, g);
    // Deleting the duplicated group also removes the members that were not moved, so only
    // supported shapes remain in the working copy.
    JD_DeleteObject(gHostCallBack, w, false);
    w = g;
  }
  if (type == kParametric) {
    // A path object stands for its path; without one it takes no part.
    // Host routine 1233: a new path object along the object's path.
    KDObjectHandle path = JD_GetObjectPath(gHostCallBack, w);
    JD_DeleteObject(gHostCallBack, w, false);
    if (!path) return;
    w = path;
  }
  // The variable type still holds the kind found before the replacement by the path, so a path
  // object qualifies whatever type its path has.
  const bool qualifies = Qualifies(gSDK->GetObjectType(w)) || type == kParametric;
  // The lock is tested on the source, not on the copy, and only matters when the source itself is
  // to be offset. One locked object sets the error for the whole job, but collection runs on to
  // the end.
  if (job.settings.offsetSource && JD_IsObjectLocked(gHostCallBack, o)) {
    job.lockError = true;
    JD_DeleteObject(gHostCallBack, w, false);
  } else if (qualifies && job.itemCount < job.capacity) {
    // The stored type stays kParametric although the working copy is now a plain path, so later
    // code can tell the two cases apart.
    const int16_t stored = type == kParametric ? int16_t(kParametric) : gSDK->GetObjectType(w);
    job.items[size_t(job.itemCount++)] = OffsetJobItem{w, stored, 0, o};
  } else {
    JD_DeleteObject(gHostCallBack, w, false);
  }
  ++job.visited;
}

}  // namespace

// An existing job is kept and reported as success, so a later click goes on with the objects
// already collected. Success does not mean that anything was accepted: the caller still has to
// check itemCount and lockError.
bool OffsetState::CollectObjects(int32_t count) {
  if (job) return true;
  askedFor = count;
  if (count <= 0) return false;
  void* block = JD_AllocateMemory(gHostCallBack, sizeof(OffsetJob));
  if (!block) return false;
  job = new (block) OffsetJob;
  // All entries are created up front; the callback fills them by index and stops accepting at
  // capacity, so the vector is never written past its end.
  job->items.assign(size_t(count), OffsetJobItem{});
  job->capacity = int16_t(count);
  job->distance = settings.distance;
  // The job works on its own copy of the settings. Complete can therefore switch byPoint off for
  // one run without touching the tool's settings, and OnModeChanged has to update both.
  job->settings = settings;
  CollectEnv env{job};
  JD_ForEachObject(gHostCallBack, 0, &CollectObjectCallback, &env);
  return true;
}

namespace {

void DiscardPendingUndo() {
  if (!gUndoOpen) return;
  JD_UndoAndDiscardEvent(gHostCallBack);
  gUndoOpen = false;
}

}  // namespace

// Handles one click according to the number of tool points P and selected objects S. By distance,
// the offset is made here within its own undo event. By point, only the preview is started, and
// Complete makes the objects later.
int32_t OffsetState::OnClick() {
  CallBackBlock* cb = gHostCallBack;
  const int32_t P = JD_GetToolPointCount(cb);
  const int32_t S = JD_GetSelectionCount(cb);
  if (P > 0 && !ToolPlanes::SelectionOnOnePlane()) {
    gSDK->ShowAlert(Text(kAlerts, 18), TXString(), false, TXString(), TXString(), TXString());
    gSDK->CancelToolAction();
    return 0;
  }
  if (S <= 0 && P == 1) {
    Alert(2, 10);
    JD_EndToolAction(cb);
    DiscardPendingUndo();
    return 0;
  }
  int32_t n = S;
  // With nothing selected, the second click is the one that counts: by point it returns at once,
  // by distance it collects a single object. With a selection, only the first click goes on;
  // before it nothing happens, and after it 8 is returned.
  if (S <= 0 && P == 2) {
    if (settings.byPoint) return 8;
    n = 1;
  } else if (S >= 1 && P != 1) {
    return P == 0 ? 0 : 8;
  }
  if (!CollectObjects(n)) return 0;
  if (job->lockError || job->itemCount == 0) {
    // The reason is copied out before the job is freed, because the alert is chosen afterwards.
    const bool locked = job->lockError;
    job->DiscardWorkingCopies(false);
    FreeJob();
    Alert(locked ? 15 : 6, 12);
    JD_EndToolAction(cb);
    DiscardPendingUndo();
    return 0;
  }
  if (job->ByPoint()) {
    if (S > 0) {
      double best = 0;
      bool any = false;
      // Finds the item with the smallest signed distance from the cursor and moves it to the
      // front, since DrawPreview measures from items[0]. The comparison keeps the sign: distances
      // 3, -2 and 5 pick the second item, and -4 would win over 1. Items whose plane gives no
      // cursor point are passed over.
      for (int16_t i = 0; i < job->itemCount; ++i) {
        WorldPt p;
        if (!CurrentPointOnObjectPlane(-1, job->items[size_t(i)].workingCopy, p)) continue;
        job->cursor = p;
        int16_t status = 0;
        SignedOffsetForPoint(p, *job, status, job->items[size_t(i)].workingCopy);
        if (!any || job->distance < best) {
          best = job->distance;
          job->nearestIndex = i;
          any = true;
        }
      }
      if (job->nearestIndex >= 1 && job->nearestIndex <= job->capacity - 1)
        std::swap(job->items[0], job->items[size_t(job->nearestIndex)]);
    }
    RegisterPreviewDrawing();
    const uint8_t on = 1;
    JD_SetPreference(cb, 254, &on);
    return 0;
  }
  bool cancelled = false;
  // By distance with nothing set yet, the user is asked for a value first. Cancelling does not
  // leave at once; it is remembered so that the zero-distance messages below stay silent, except
  // for status 3.
  if (JD_GetModeBarGroupValue(cb, 1) == 1 && job->distance == 0) {
    if (RunPreferences())
      job->distance = settings.distance;
    else
      cancelled = true;
  }
  WorldPt side;
  // The point that decides the side is the first click when objects were selected beforehand, and
  // the second click otherwise.
  if (!CurrentPointOnObjectPlane(S >= 1 ? 0 : 1, job->items[0].workingCopy, side)) return 0;
  job->cursor = side;
  int16_t status = 0;
  const int16_t type0 = job->items[0].storedType;
  if (type0 == kPoly3D || type0 == kNurbsCurve) {
    // The request receives the address of this struct, so the order and types of its two fields
    // are part of the call and must stay as they are.
    struct {
      KDObjectHandle object;
      double tolerance;
    } planar{job->items[0].workingCopy, 1e-5};
    if (!JD_HostRequest(cb, 3469, &planar, nullptr)) {
      status = 3;
      job->distance = 0;
    } else {
      SignedOffsetForPoint(side, *job, status, job->items[0].workingCopy);
    }
  } else {
    SignedOffsetForPoint(side, *job, status, job->items[0].workingCopy);
    // The two id pairs start out different, so they match only if both calls succeed and report
    // the same id. Two such clicks name no side, and the distance is set to 0 to end the action
    // below.
    int16_t id0[2] = {0, 0}, id1[2] = {1, 1};
    if (S <= 0 && JD_GetToolPointId(cb, 0, id0) && JD_GetToolPointId(cb, 1, id1) && id0[0] == id1[0] &&
        id0[1] == id1[1]) {
      job->distance = 0;
      status = 0;
    }
  }
  // A zero distance ends the action before any undo event is begun, so nothing appears in the undo
  // list. The message follows status; only the last one, for a plain zero, can be silenced by the
  // preference.
  if (job->distance == 0) {
    if (!cancelled || status == 3) {
      if (status == 3) {
        if (type0 == kNurbsCurve)
          Alert(8, 14);
        else
          Alert(20, 21);
      } else if (status == 1) {
        Alert(1, 9);
      } else if (status == 2) {
        Alert(8, 14);
      } else {
        uint8_t quiet = 0;
        JD_GetPreference(cb, 0, &quiet);
        if (!quiet) Alert(7, 13);
      }
    }
    job->DiscardWorkingCopies(false);
    FreeJob();
    JD_EndToolAction(cb);
    DiscardPendingUndo();
    return 0;
  }
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(Text(kUndoNames, 1));
  gSDK->RecordObjectBeforeChange(nullptr);
  JD_DeselectAll(cb);
  bool nothingMade = true;
  job->Run(true, nothingMade);
  job->SelectCreated();
  bool anyProcessed = false;
  // Three outcomes follow. Nothing processed and nothing created discards the event. If some
  // visited object was not collected, the event is discarded as well, even though others were
  // offset: with visited 2 and itemCount 1 no result is kept. Otherwise the results stay and only
  // the job is cleaned up.
  for (int16_t i = 0; i < job->itemCount; ++i) anyProcessed = anyProcessed || job->items[size_t(i)].processed;
  if (!anyProcessed && job->created.empty()) {
    Reset();
    gSDK->UndoAndDiscardEvent();
    Alert(19, 4);
  } else if (job->itemCount != job->visited) {
    Reset();
    gSDK->UndoAndDiscardEvent();
    Alert(5, 12);
  } else {
    job->DiscardWorkingCopies(true);
    FreeJob();
  }
  gSDK->EndUndoEvent();
  UpdateHelpText();
  return 0;
}

namespace {

// Narrower than the test used when groups are flattened: walls may enter a working group there but
// are refused here, so a group containing a wall is stopped by DrawPreview.
bool DrawableMember(int16_t type) {
  return type == 0 || (type >= 2 && type <= 6) || type == kVertexPath || type == kRoundRect || type == kPolyline ||
         type == kSkippedMember;
}

}  // namespace

// Measures the distance at the cursor and draws a temporary offset, by point only. Passing a
// lockedValue skips the measuring, so the distance already in the job is used. A result of 2 means
// the job has been dropped.
int32_t OffsetState::DrawPreview(const double* lockedValue) {
  CallBackBlock* cb = gHostCallBack;
  if (!job || job->itemCount == 0) return 0;
  for (int16_t i = 0; i < job->itemCount; ++i) {
    KDObjectHandle w = job->items[size_t(i)].workingCopy;
    if (gSDK->GetObjectType(w) != kGroup) continue;
    // One level is enough here, because collection has already flattened nested groups. A single
    // unsuitable member ends the whole action before anything is drawn.
    for (KDObjectHandle m = JD_FirstMemberObject(cb, w); m; m = JD_NextObject(cb, m))
      if (!DrawableMember(gSDK->GetObjectType(m))) {
        UnregisterPreviewDrawing();
        job->DiscardWorkingCopies(false);
        FreeJob();
        Alert(5, 12);
        DiscardPendingUndo();
        return 2;
      }
  }
  WorldPt p;
  if (!CurrentPointOnObjectPlane(-1, job->items[0].workingCopy, p)) return 0;
  job->cursor = p;
  // Host updating is off while temporary objects are made and deleted, and the earlier value is
  // put back at the end. A return added in between would have to restore it too.
  const bool updating = JD_GetHostUpdating(cb);
  JD_SetHostUpdating(cb, false);
  if (job->ByPoint()) {
    if (!lockedValue) {
      int16_t status = 0;
      SignedOffsetForPoint(p, *job, status, job->items[0].workingCopy);
    }
    if (job->distance != 0) {
      bool nothingMade = true;
      job->Run(false, nothingMade);
    }
  }
  JD_SetHostUpdating(cb, updating);
  return 0;
}

// Commits a by-point action at the distance last stored in the job. Without a job it leaves at
// once and does not clear the tool points.
void OffsetState::Complete() {
  CallBackBlock* cb = gHostCallBack;
  if (!job) return;
  UnregisterPreviewDrawing();
  if (job->itemCount > 0) {
    gUndoOpen = true;
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(21);
    gSDK->NameUndoEvent(Text(kUndoNames, 1));
    gSDK->RecordObjectBeforeChange(nullptr);
    bool discard = false, mismatch = false;
    if (JD_GetToolPointCount(cb) > 0 && job->ByPoint()) {
      JD_DeselectAll(cb);
      // For the commit the job counts as a by-distance one, with byPointCommit marking the
      // difference for Run; both flags are put back right after it.
      job->settings.byPoint = false;
      if (job->nearestIndex >= 1 && job->nearestIndex <= job->capacity - 1)
        std::swap(job->items[0], job->items[size_t(job->nearestIndex)]);
      bool nothingMade = true;
      job->byPointCommit = true;
      job->Run(true, nothingMade);
      job->byPointCommit = false;
      job->settings.byPoint = true;
      int processed = 0;
      // Unlike OnClick, a partial result is kept: with 2 of 3 items processed the user gets an
      // alert and the two offsets stay. Only when nothing was processed or created is the event
      // discarded.
      for (int16_t i = 0; i < job->itemCount; ++i) processed += job->items[size_t(i)].processed ? 1 : 0;
      if (processed == 0 && job->created.empty()) {
        Alert(4, 12);
        discard = true;
      } else if (processed < job->itemCount) {
        Alert(5, 12);
      }
      // Noted now because the counts vanish with the job, while its alert waits until the undo
      // event is closed.
      mismatch = job->itemCount != job->visited;
    }
    job->SelectCreated();
    job->DiscardWorkingCopies(true);
    FreeJob();
    if (discard)
      JD_UndoAndDiscardEvent(cb);
    else
      JD_EndUndoEvent(cb);
    gUndoOpen = false;
    if (mismatch) Alert(5, 12);
  }
  JD_ClearToolPoints(cb);
  UpdateHelpText();
}

// Mode bar, help texts and status.

void OffsetState::UpdateHelpText() {
  const bool idle = JD_GetSelectionCount(gHostCallBack) <= 0 && JD_GetToolPointCount(gHostCallBack) <= 0;
  const int16_t description = idle ? 1 : settings.byPoint ? 5 : 3;
  gSDK->SetToolHelpText(Text(kHelp, settings.byPoint ? 8 : 7), Text(kHelp, description));
}

// The order of the calls fixes the group numbers used elsewhere: 1 distance or point, 2 copy or
// move, 3 the options button, 4 the distance field. Inserting a group shifts the cases in
// OnModeChanged and the calls that address group 4. Radio values count from 1, so by point is 2.
void OffsetState::SetupModeBar() {
  TXStringArray distanceOrPoint;
  distanceOrPoint.Append(TXString("YDCorestage/Offset/Mode1.png"));
  distanceOrPoint.Append(TXString("YDCorestage/Offset/Mode2.png"));
  gSDK->AddModeBarRadioGroup(settings.byPoint ? 2 : 1, distanceOrPoint, 0);
  UpdateHelpText();
  TXStringArray copyOrMove;
  copyOrMove.Append(TXString("YDCorestage/Offset/Mode3.png"));
  copyOrMove.Append(TXString("YDCorestage/Offset/Mode4.png"));
  gSDK->AddModeBarRadioGroup(settings.offsetSource ? 2 : 1, copyOrMove, 0);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  gSDK->AddModeBarEditText(Text(kLabels, 1), FormatDistance(settings.distance), 0);
  gSDK->EnableModeGroup(4, !settings.byPoint);
  // One entry per control in bar order: two for each radio group, one for the button and one for
  // the field. A new control needs an entry in each array.
  Yardlow::SModeBarButtonHelp help[6];
  const int16_t labels[6] = {7, 8, 9, 10, 11, 12};
  const int32_t kinds[6] = {0, 0, 0, 0, 2, 4};
  for (int i = 0; i < 6; ++i) {
    help[i].name = Text(kHelp, labels[i]);
    help[i].help = TXIndexedResourceString(200 + i);
    help[i].kind = kinds[i];
  }
  gSDK->SetModeBarHelpTexts(help, 6);
}

int32_t OffsetState::GetStatus() const {
  CallBackBlock* cb = gHostCallBack;
  if (settings.byPoint) return askedFor <= 0 ? JD_Routine648(cb) : JD_Routine645(cb);
  return askedFor >= 0 ? JD_Routine644(cb) : JD_Routine645(cb);
}

void OffsetState::OnModeChanged(int32_t group, int32_t value) {
  CallBackBlock* cb = gHostCallBack;
  // A change of mode drops the running action, except when nothing is selected and exactly one
  // point was clicked; then the user can switch modes before the second click.
  if (JD_GetSelectionCount(cb) > 0 || JD_GetToolPointCount(cb) != 1) {
    Reset();
    JD_ClearToolPoints(cb);
  }
  switch (group) {
    case 1:
      gSDK->EnableModeGroup(4, value == 1);
      // This choice and the one in group 2 change only the settings in memory; they are saved when
      // the dialog is next confirmed with OK.
      if (value == 1 || value == 2) {
        settings.byPoint = value == 2;
        if (job) job->settings.byPoint = settings.byPoint;
      }
      UpdateHelpText();
      break;
    case 2:
      if (value == 1 || value == 2) {
        settings.offsetSource = value == 2;
        if (job) job->settings.offsetSource = settings.offsetSource;
      }
      UpdateHelpText();
      break;
    case 3:
      RunPreferences();
      break;
    case 4: {
      // Typing a distance implies by-distance mode. Zero, infinite or unreadable input is refused:
      // with 5 set, typing 0 brings the field back to 5, and 5 is saved again.
      settings.byPoint = false;
      TXString text;
      gSDK->GetModeBarText(text, 4);
      double v = 0;
      if (gSDK->ParseNumber(5, text, v) && v != 0 && std::isfinite(v)) {
        settings.distance = v;
        gSDK->SetModeBarText(4, text);
      } else {
        gSDK->SetModeBarText(4, FormatDistance(settings.distance));
      }
      WriteSavedDistance(settings.distance);
      WriteSavedFlag(false, kCategory, "OffsetByPointRadio");
      break;
    }
    default:
      break;
  }
}

// The preferences dialog.

namespace {

enum : int32_t {
  kOK = 1,
  kByDistance = 4,
  kByPoint = 5,
  kDistance = 7,
  kCopies = 12,
  kMoveSource = 13,
  kCentreLine = 15,
  kNearEdge = 16,
  kSmooth = 17,
  kClosedShape = 18,
  kSetUp = -12605,
};

bool Checked(int32_t dialog, int32_t control) {
  bool v = false;
  JD_GetBooleanItem(gHostCallBack, dialog, control, &v);
  return v;
}

void OffsetPreferencesDialogHandler(int32_t dialog, int32_t* itemCode, void*, void* environment) {
  CallBackBlock* cb = gHostCallBack;
  auto* env = static_cast<OffsetSettings*>(environment);
  switch (*itemCode) {
    case kSetUp: {
      double saved = 0;
      // The field is filled from the saved distance, while the buttons and checks below come from
      // the settings passed in.
      if (!ReadSavedDistance(saved)) saved = 0;
      JD_SetEditReal(cb, dialog, kDistance, 3, saved);
      const bool byPoint = env && env->byPoint;
      JD_SetBooleanItem(cb, dialog, byPoint ? kByPoint : kByDistance, true);
      JD_EnableItem(cb, dialog, kDistance, !byPoint);
      if (!env) break;
      JD_SetBooleanItem(cb, dialog, env->offsetSource ? kMoveSource : kCopies, true);
      JD_SetBooleanItem(cb, dialog, env->nearEdge ? kNearEdge : kCentreLine, true);
      JD_SetBooleanItem(cb, dialog, kSmooth, env->smoothCorners);
      JD_SetBooleanItem(cb, dialog, kClosedShape, env->closedShape);
      if (!byPoint) JD_SelectEditText(cb, dialog, kDistance);
      break;
    }
    case kByDistance:
    case kByPoint:
      JD_EnableItem(cb, dialog, kDistance, *itemCode == kByDistance);
      break;
    case kOK: {
      if (!env) break;
      double d = 0;
      if (JD_GetEditReal(cb, dialog, kDistance, 3, &d) && std::isfinite(d)) {
        env->distance = d;
      } else {
        // Not a number: the dialog stays open on the field, and the
        // other choices are still taken and saved below.
        JD_SelectEditText(cb, dialog, kDistance);
        *itemCode = 0;
      }
      env->byPoint = Checked(dialog, kByPoint);
      env->offsetSource = Checked(dialog, kMoveSource);
      env->nearEdge = Checked(dialog, kNearEdge);
      env->smoothCorners = Checked(dialog, kSmooth);
      env->closedShape = Checked(dialog, kClosedShape);
      // Zero is acceptable only by point, where the cursor supplies the distance. After unreadable
      // input env still holds its earlier distance, so if that was 0 this alert appears as well.
      if (env->distance == 0 && !env->byPoint) {
        Alert(1, 9);
        JD_SelectEditText(cb, dialog, kDistance);
        *itemCode = 0;
      }
      // Saved on every OK press, also when the dialog stays open.
      env->Save();
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool OffsetState::RunPreferences() {
  // The dialog edits a copy, so the tool's settings change only when it closes with OK. A running
  // job is not updated here; OnClick copies the new distance itself.
  OffsetSettings env = settings;
  const int32_t dialog = JD_CreateLayoutFromResource(gHostCallBack, kPreferencesLayout);
  if (!dialog || !JD_CheckDialogLayout(gHostCallBack, dialog)) return false;
  if (gSDK->RunLayoutDialog(dialog, &OffsetPreferencesDialogHandler, &env, TXString("OffsetPreferences"), true) != 1)
    return false;
  settings = env;
  // Apart from the reset in Load, this is where the confirmed flag is set, so it reflects the last
  // accepted dialog and not a mode-bar change.
  settings.byPointConfirmed = env.byPoint;
  gSDK->SetModeBarText(4, FormatDistance(settings.distance));
  gSDK->EnableModeGroup(4, !settings.byPoint);
  return true;
}

}  // namespace Offset
