/*
 * Turns the host's change events for cabinets into heap-allocated wrappers, acts on some at once
 * and keeps others queued until a flush reports them to the data tracker.
 * YardlowCabinetObjectListener translates host records into CabinetObjectChange values and
 * forwards them to the CabinetObjectListener it holds, whose OnObjectChange either deletes the
 * wrapper or queues it. The first 'CyCt' notification after an 'AFTE' can mark a flush as pending,
 * and the adapter then runs it within the same notification call. A flush empties the queues first
 * and afterwards tracks the identifier texts that were collected separately. Init must come first,
 * because it subscribes to both codes.
 */
#include "CabinetObjectListener.h"

#include <algorithm>
#include <cmath>

#include "CabinetPartFittings.h"
#include "CabinetPluginObject.h"
#include "CabinetSlaveKeeper.h"
#include "IUUIDLookup.h"
#include "CompanionServices.h"
#include "FurnitureModel.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Objects.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using namespace Yardlow::Furniture;
using namespace Yardlow::Extension;

namespace {
// Shared by all listeners in the module, not kept per instance: once one of them has seen 'CyCt',
// the others count the cycle as seen too, until 'AFTE' or ResetCycle clears it.
bool gCycleSeen = false;
constexpr uint32_t kCycleCode = 0x43794374;  // 'CyCt'
constexpr uint32_t kAfterCode = 0x41465445;  // 'AFTE'
constexpr int16_t kSymbolDefinitionType = 16;

void DeleteAll(CabinetWrappers& queue) {
  for (ObjectWithID* w : queue) delete w;
  queue.clear();
}

// Compares exactly, without a tolerance, so an axis component of 0.9999999 already fails. The
// offset is not looked at: a pure translation passes.
bool IsIdentity3x3(const YDTransformMatrix& m) {
  const YDPoint3D u = m.GetUVector(), v = m.GetVVector(), w = m.GetWVector();
  return u.x == 1 && u.y == 0 && u.z == 0 && v.x == 0 && v.y == 1 && v.z == 0 && w.x == 0 && w.y == 0 && w.z == 1;
}

// The queued objects that still exist, found again by their identity: a
// handle taken during an earlier host call is not trusted. The others are
// deleted.
CabinetWrappers StillPresent(CabinetWrappers& queue) {
  // Ownership moves from the queue to the returned vector, and the caller has to delete what it
  // receives.
  CabinetWrappers present;
  for (ObjectWithID* w : queue) {
    if (!w) continue;
    w->Refresh();
    if (w->HasHandle())
      present.push_back(w);
    else
      delete w;
  }
  // The queue must be emptied here, since its pointers are now either in the result or already
  // deleted; otherwise the destructor would delete them a second time.
  queue.clear();
  return present;
}

// Removed objects are reported by the identity they carried; their handles
// are dropped before anyone can use them.
CabinetWrappers ByIdentityOnly(CabinetWrappers& queue) {
  CabinetWrappers out;
  for (ObjectWithID* w : queue) {
    if (!w) continue;
    w->SetHandle(nullptr);
    out.push_back(w);
  }
  queue.clear();
  return out;
}
}  // namespace

std::vector<KDObjectHandle> CabinetHandlesFromIdentities(const TXStringArray& identities) {
  return CabinetsOfIdentifiers(identities);
}

bool CabinetObjectListener::CycleSeen() { return gCycleSeen; }
void CabinetObjectListener::ResetCycle() { gCycleSeen = false; }

// The wrappers in the queues are normally deleted when they are flushed.
// Nothing else holds them, so a listener destroyed before its flush deletes
// the ones still queued: freeing only the queues would lose them for good.
CabinetObjectListener::~CabinetObjectListener() {
  for (CabinetWrappers* q : {&fPendingNames, &fCreatedParts, &fChange14, &fUnused, &fChange15, &fReshaped})
    DeleteAll(*q);
}

// The queues are reported before the separately pending identifier texts, so a cabinet named in
// both is tracked last from its text.
void CabinetObjectListener::OnNotification1() {
  CabinetDataTracker tracker;
  Flush(tracker);
  FlushTrackedObjects();
}

void CabinetObjectListener::OnNotification3() {
  CabinetDataTracker tracker;
  Flush(tracker);
  FlushTrackedObjects();
}

void CabinetObjectListener::Init(IObjUpdateSupportInit* registration, void* owner) {
  // A null registration skips only the two host subscriptions; the listener still registers with
  // the cabinet notification service.
  if (registration) registration->WatchNotification(kCycleCode);
  WithCompanion<ICabinetNotification>(IID_ICabinetNotification,
                                      [this](ICabinetNotification& s) { s.RegisterListener(this); });
  fOwner = owner;
  if (registration) registration->WatchParametric(TXString(kCabinetName));
}

// The caller owns the result. A factory may return null, which OnObjectChange checks for.
ObjectWithID* CabinetObjectListener::Wrap(KDObjectHandle object) {
  ObjectWithID* w = fFactory ? fFactory->MakeWrapper(object) : new ObjectWithID(object);
  // The identity is read now, while the handle is good.
  if (w && w->HasHandle()) w->LoadIdentity();
  return w;
}

// Each branch has to end in exactly one of two ways: the wrapper is deleted, or it is in a queue
// that owns it until the flush. A new case that does neither leaks the wrapper, and one that does
// both leaves a dangling pointer for the flush.
void CabinetObjectListener::OnObjectChange(KDObjectHandle object, const CabinetObjectChange& change) {
  ObjectWithID* w = Wrap(object);
  if (!w) return;
  switch (change.type) {
    case CabinetObjectChange::kChanged:
      WithCompanion<ICabinetNotification>(IID_ICabinetNotification, [](ICabinetNotification& s) {
        s.ObjectChanged();
        s.BatchStarts();
      });
      delete w;
      return;
    case CabinetObjectChange::kMoved:
    case CabinetObjectChange::kTransformed:
      // A cabinet that was only shifted, with its axes unchanged, bypasses the processor and waits
      // in fReshaped to be tracked again at the flush. Rotated cabinets and objects that are not
      // cabinets go to the processor at once.
      if (IsIdentity3x3(change.transform) && IsCabinet(w->GetHandle())) {
        fReshaped.push_back(w);
        return;
      }
      if (fProcessor) {
        MoveTransform moved;
        moved.matrix = *change.transform.GetHostMatrix();
        moved.extra = change.transformExtra;
        fProcessor->OnObjectsMoved(
            MoveRecords{fFactory ? fFactory->MakeChangeRecord(w, moved) : MakeMoveRecord(w, moved)});
      }
      // The processor was handed this same pointer, so it is valid for it only during the call
      // above.
      delete w;
      return;
    case CabinetObjectChange::kReshaped:
      ProcessCustomParts(*w);
      ApplyReshape(*w, change);
      delete w;
      return;
    case CabinetObjectChange::kPartCreated: {
      // Stays false when the custom-parts service is absent, so the listener then names the part
      // itself.
      bool named = false;
      WithCompanion<ICustomParts>(IID_ICustomParts, [&](ICustomParts& s) { named = s.NamesNewParts(); });
      // The service names new parts on its own, so nothing is queued here. Otherwise NameNewPart
      // takes over the wrapper and puts it in one of two queues.
      if (named)
        delete w;
      else
        NameNewPart(w);
      return;
    }
    case CabinetObjectChange::kCreated:
      // A creation that follows a deletion is dropped once: the sequence deleted, created, created
      // queues only the second creation. Changes of other types in between leave the flag set, and
      // so does a flush.
      if (fSkipNextChange14) {
        delete w;
      } else {
        fChange14.push_back(w);
        // The processor receives the whole queue gathered since the last flush, not just the new
        // object, so it can meet the same wrapper again on later calls.
        if (fProcessor) fProcessor->OnObjectsCreated(PluginObjectList(fChange14.begin(), fChange14.end()));
      }
      fSkipNextChange14 = false;
      return;
    case CabinetObjectChange::kDeleted:
      fSkipNextChange14 = true;
      fChange15.push_back(w);
      if (fProcessor) {
        // Only the list is copied, so the processor cannot alter the queue through the pointer;
        // the wrappers themselves remain owned by fChange15.
        const CabinetWrappers copy = fChange15;
        fProcessor->OnObjectsDeleted(&copy);
      }
      return;
    case CabinetObjectChange::kRestored:
      ProcessCustomParts(*w);
      delete w;
      return;
    default:
      delete w;
      return;
  }
}

void CabinetObjectListener::NameNewPart(ObjectWithID* wrapper) {
  wrapper->Refresh();
  // When the refresh finds no handle, the one the wrapper reports through GetObjectHandle is taken
  // instead.
  if (!wrapper->HasHandle()) wrapper->SetHandle(wrapper->GetObjectHandle());
  // Custom parts are attached, given a name that is stored, and queued for tracking. Other objects
  // are only queued in fPendingNames: the name worked out for them is not stored, and the flush
  // deletes them without reporting them.
  if (IsCustomPart(wrapper->GetHandle())) {
    AttachToContainer(*wrapper);
    const TXString name = MakePartName(wrapper, fCreatedParts);
    SetPartName(*wrapper, name);
    WithCompanion<ICustomParts>(IID_ICustomParts, [&](ICustomParts& s) { s.PartNamed(wrapper); });
  } else {
    MakePartName(wrapper, fPendingNames);
  }
}

// The wrapper keeps the part's current name; the name given is the naming
// service's alone (empty without the service).
TXString CabinetObjectListener::MakePartName(ObjectWithID* wrapper, CabinetWrappers& queue) {
  // Without the SDK or a handle the current name stays empty and is still set on the wrapper.
  TXString current;
  if (gSDK && wrapper->GetHandle()) gSDK->GetObjectName(wrapper->GetHandle(), current);
  wrapper->SetCurrentName(current);
  wrapper->NormaliseCurrentName();
  const TXString name = GetPartName(*wrapper);
  // From here on the queue owns the wrapper; the caller may go on using it but must not delete it.
  queue.push_back(wrapper);
  return name;
}

TXString CabinetObjectListener::GetPartName(ObjectWithID& wrapper) {
  TXString name;
  const TXString description = CabinetPartDescription();
  WithCompanion<IPartNaming>(IID_IPartNaming,
                             [&](IPartNaming& s) { s.GetPartName(wrapper.GetHandle(), &description, name); });
  return name;
}

void CabinetObjectListener::SetPartName(ObjectWithID& wrapper, const TXString& name) {
  WithCompanion<IRecordNameStore>(IID_IRecordNameStore, [&](IRecordNameStore& s) { s.StoreName(&wrapper, name); });
}

void CabinetObjectListener::AttachToContainer(ObjectWithID& wrapper) {
  const KDObjectHandle self = wrapper.GetHandle();
  // A copy carries its original's identity: of the carriers, the first
  // that is not the object itself (when there are two or more).
  std::vector<KDObjectHandle> carriers;
  if (auto lookup = QueryHostInterface<IUUIDLookup>(IID_IUUIDLookup))
    lookup->FindObjectsByUUID(wrapper.GetUUID(), carriers);
  if (carriers.empty()) return;
  // With carriers [self, A] this picks A, with [A, self] also A. With [self] alone it picks self,
  // and the next test returns because there is no original to compare with.
  const KDObjectHandle other = carriers[0] == self && carriers.size() >= 2 ? carriers[1] : carriers[0];
  if (!other || other == self) return;
  KDObjectHandle ancestor = YDFC::YDObjects::YDObject(other).GetParentObject();
  // Climbs from the other carrier, not from the new object, to the nearest enclosing symbol
  // definition. Only when there is one is the new object reported to the custom-parts service.
  while (ancestor && YDFC::YDObjects::YDObject(ancestor).GetType() != kSymbolDefinitionType)
    ancestor = YDFC::YDObjects::YDObject(ancestor).GetParentObject();
  if (!ancestor) return;
  WithCompanion<ICustomParts>(IID_ICustomParts, [&](ICustomParts& s) { s.AttachedToSymbolDefinition(self); });
}

void CabinetObjectListener::ProcessCustomParts(ObjectWithID& wrapper) {
  if (fProcessor) fProcessor->OnObjectsChanged(PluginObjectList{&wrapper});
}

// The axis numbering matches ApplyReshape: 0 is z and moves the top, 1 is x and the right side, 2
// is y and the back. Any other value, including the default -1, gives an empty list.
TXStringArray CabinetObjectListener::PartNamesForAxis(const CabinetObjectChange& change,
                                                      const IPartIDRegistry& registry) {
  switch (change.axis) {
    case 0: return TopPartNames(registry);
    case 1: return RightPartNames(registry);
    case 2: return BackPartNames(registry);
    default: return TXStringArray();
  }
}

void CabinetObjectListener::ApplyReshape(ObjectWithID& wrapper, const CabinetObjectChange& change) {
  const KDObjectHandle h = wrapper.GetHandle();
  if (!h) return;
  FurnitureModelHolder holder;
  FurnitureModel* model = holder.Load(h);
  if (!model || !model->GetPartIDRegistry()) return;
  const TXStringArray names = PartNamesForAxis(change, *model->GetPartIDRegistry());
  // Only a resize (kind 3) carries a distance. Axis 1, kind 3 and distance 50 give the offset (50,
  // 0, 0) for the fittings of the right-hand parts; another kind gives a zero offset, yet
  // MoveFittings and the closing hook still run.
  const double d = change.kind == 3 ? change.distance : 0;
  YDPoint3D v(0, 0, 0);
  if (change.axis == 1) v.x = d;
  if (change.axis == 2) v.y = d;
  if (change.axis == 0) v.z = d;
  model->MoveFittings(FittingsTransformData(v), names);
  model->EndOfChangeHook();
}

void CabinetObjectListener::OnNotification(uint32_t code, int64_t value) {
  if (code == kAfterCode) {
    gCycleSeen = false;
  } else if (code == kCycleCode) {
    // Only the first cycle notification after a reset counts. If it carries 2, no flush is
    // requested, and a later 0 or 1 in the same cycle is ignored as well.
    if (!gCycleSeen && (value == 0 || value == 1)) fFlushPending = true;
    gCycleSeen = true;
  }
}

void CabinetObjectListener::Flush(ITracker& tracker) {
  // fUnused takes no part in the flush; only the destructor empties it.
  const bool any = !fPendingNames.empty() || !fCreatedParts.empty() || !fChange14.empty() || !fChange15.empty() ||
                   !fReshaped.empty();
  if (any) {
    DeleteAll(fPendingNames);
    // Order of the reports: removals for fChange14, then tracking of what still exists, then
    // removals by key for fChange15. An object that is both tracked and deleted in one batch
    // therefore ends up removed.
    CabinetWrappers removed = ByIdentityOnly(fChange14);
    if (!removed.empty()) tracker.RemoveObjects(removed);
    DeleteAll(removed);
    CabinetWrappers created = StillPresent(fCreatedParts);
    CabinetWrappers reshaped = StillPresent(fReshaped);
    // A batch that created parts reports only those: the reshaped cabinets
    // are tracked again through their parts.
    if (!created.empty()) tracker.TrackObjects(created);
    if (!reshaped.empty() && created.empty()) tracker.TrackObjects(reshaped);
    DeleteAll(created);
    DeleteAll(reshaped);
    CabinetWrappers keys = ByIdentityOnly(fChange15);
    if (!keys.empty()) tracker.RemoveObjectsByKeys(keys);
    DeleteAll(keys);
  }
  // Cleared even when the queues were empty; otherwise the adapter would flush again on every
  // later notification.
  fFlushPending = false;
}

void CabinetObjectListener::FlushTrackedObjects() {
  const TXStringArray* pending = PendingTracking();
  if (!pending) return;
  TXStringArray distinct;
  // Keeps the first occurrence of each text in its order: A, B, A becomes A, B. The pairwise
  // comparison grows with the square of the list length.
  for (size_t i = 0; i < pending->GetSize(); ++i) {
    bool seen = false;
    for (size_t j = 0; j < distinct.GetSize() && !seen; ++j) seen = distinct[j] == (*pending)[i];
    if (!seen) distinct.Append((*pending)[i]);
  }
  // The pending list is given up only after its texts are copied, and the pointer to it must not
  // be used from here on.
  DiscardPendingTracking();
  // Texts that no longer name an existing cabinet drop out in the lookup. The wrappers made here
  // belong to this method, not to the queues, so it deletes them itself.
  CabinetWrappers wrappers = WrapCabinets(CabinetHandlesFromIdentities(distinct));
  CabinetDataTracker().TrackObjects(wrappers);
  DeleteWrappers(wrappers);
}

// ---- the host's update support -----------------------------------------------------------

YardlowCabinetObjectListener::YardlowCabinetObjectListener(IYDUnknown* owner)
    : YCOMImpl(owner), fListener(&fProcessor, &fFactory) {}

// EndRegistration comes after all the watches are placed, and its result is returned. Without a
// context the result is 0.
int32_t YardlowCabinetObjectListener::Init(IObjUpdateSupportInit* context) {
  fListener.Init(context, this);
  // The end of each event re-arms the cycle.
  if (context) context->WatchNotification(kAfterCode);
  return context ? context->EndRegistration() : 0;
}

void YardlowCabinetObjectListener::OnObjectChange(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
  if (!context) return;
  const KDObjectHandle object = context->GetObject();
  CabinetObjectChange c;
  switch (change.kind) {
    case kObjChangeMoved: {
      c.type = CabinetObjectChange::kMoved;
      // A move without data keeps the default transform of the change record.
      if (const auto* d = static_cast<const ObjUpdateTransform*>(change.data)) {
        const WorldPt3 v = d->Offset();
        c.transform.SetOffset(v.x, v.y, v.z);
      }
      break;
    }
    case kObjChangeTransformed:
      c.type = CabinetObjectChange::kTransformed;
      if (const auto* d = static_cast<const ObjUpdateTransform*>(change.data)) c.transform = YDTransformMatrix(d->Matrix());
      break;
    case kObjChangeReshaped: {
      const auto* detail = static_cast<const int32_t*>(change.data);
      // A detail value of 2 marks a regeneration, which only alerts the notification service.
      // Missing detail data counts as a reshape.
      c.type = detail && *detail == 2 ? CabinetObjectChange::kChanged : CabinetObjectChange::kReshaped;
      break;
    }
    case kObjChangeCreated: c.type = CabinetObjectChange::kCreated; break;
    case kObjChangeRestored: c.type = CabinetObjectChange::kRestored; break;
    default: return;
  }
  fListener.OnObjectChange(object, c);
}

// Passes on restores alone; other kinds of notice are ignored here.
void YardlowCabinetObjectListener::OnObjectNotice(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
  if (change.kind == kObjChangeRestored) OnObjectChange(context, change);
}

void YardlowCabinetObjectListener::OnNotification(IObjUpdateSupportContext* notification) {
  if (!notification) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  fListener.OnNotification(code, int64_t(data));
  // Flush clears the pending flag, so one request leads to one flush.
  if (fListener.IsFlushPending()) fListener.OnNotification1();
}

}  // namespace Shelving
