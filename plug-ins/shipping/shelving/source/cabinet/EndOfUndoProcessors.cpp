#include "EndOfUndoProcessors.h"

#include "CompanionServices.h"
#include "CustomPartProcessor.h"

namespace Shelving {

using namespace Yardlow::Furniture;

void EndOfUndoModifyRestoreProcessor::Process(const KDObjectHandles& customParts, const CabinetWrappers& wrappers) {
  CabinetDataTracker().TrackObjects(wrappers);
  WithCompanion<ICustomPartData>(IID_ICustomPartData, [&](ICustomPartData& s) { s.TrackAgain(&customParts); });
}

void EndOfUndoRemoveProcessor::Process(const KDObjectHandles& customParts, const CabinetWrappers& wrappers) {
  CabinetDataTracker().RemoveObjects(wrappers);
  WithCompanion<ICustomPartData>(IID_ICustomPartData, [&](ICustomPartData& s) { s.Refreshed(&customParts); });
}

void ProcessWrappedCabinets(IEndOfUndoProcessor& processor, const CabinetWrappers& wrappers) {
  std::vector<KDObjectHandle> cabinets;
  KDObjectHandles parts;
  {
    // The processor lists the parts and lets go of its services once the
    // end-of-undo step has run.
    YDCustomPartProcessor lister;
    for (ObjectWithID* w : wrappers) {
      if (!w || !w->GetHandle()) continue;
      cabinets.push_back(w->GetHandle());
      lister.ListCustomParts(w->GetHandle(), parts);
    }
    CabinetWrappers second = WrapCabinets(cabinets);
    processor.Process(parts, second);
    DeleteWrappers(second);
  }
}

void ProcessModifiedCabinets(const CabinetWrappers& wrappers) {
  EndOfUndoModifyRestoreProcessor processor;
  ProcessWrappedCabinets(processor, wrappers);
}

void ProcessRestoredCabinets(const CabinetWrappers& wrappers) {
  EndOfUndoModifyRestoreProcessor processor;
  ProcessWrappedCabinets(processor, wrappers);
}

void ProcessCabinetsAtEndOfUndo(IEndOfUndoProcessor& processor, const TXStringArray& identifiers) {
  CabinetWrappers wrappers = WrapCabinets(CabinetsOfIdentifiers(identifiers));
  ProcessWrappedCabinets(processor, wrappers);
  DeleteWrappers(wrappers);
}

void CabinetEndOfUndoProcessor::ObjectRemoved(KDObjectHandle object) {
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking, [&](IPartDataTracking& t) {
    t.RemoveDeleted(object);
    t.Recalculating(object);
  });
}

void CabinetEndOfUndoProcessor::ObjectsModified(const TXStringArray& identifiers) {
  EndOfUndoModifyRestoreProcessor processor;
  ProcessCabinetsAtEndOfUndo(processor, identifiers);
}

void CabinetEndOfUndoProcessor::ObjectsRestored(const TXStringArray& identifiers) {
  EndOfUndoModifyRestoreProcessor processor;
  ProcessCabinetsAtEndOfUndo(processor, identifiers);
}

void YardlowCabinetInternalStateListener::OnNotification1() {
  CabinetEndOfUndoProcessor processor;
  fReceiver.HandEndOfUndo(processor);
}

void YardlowCabinetInternalStateListener::OnNotification2() {
  CabinetEndOfUndoProcessor processor;
  fReceiver.HandEndOfUndo(processor);
}

}  // namespace Shelving
