// The slave lists of one cabinet and the steps that make its slave objects
// follow when the cabinet moves.
#pragma once

#include <vector>

#include "CabinetSlaves.h"
#include "FittingsTransformer.h"
#include "ObjectTransform.h"

namespace Shelving {

class CabinetSlaveKeeper {
 public:
  explicit CabinetSlaveKeeper(KDObjectHandle cabinet = nullptr);

  // When the object was just copied into a symbol definition the document
  // did not have when the keeper was built, copies of the slaves (current or
  // previous, by the copy-current switch) go into it with their part names.
  void CopySlavesIntoSymbolDefinition(KDObjectHandle object) const;
  // Each slave's object is recorded for undo, then transformed by the matrix;
  // slaves without an object are skipped.
  static void TransformSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m);
  // The same by the placement the keeper was filled with.
  void TransformSlavesByPlacement(const CabinetSlaveList& slaves) const { TransformSlaves(slaves, fPlacement); }
  // The slave records stored on the cabinet, read into the stored slaves in
  // reverse order of reading.
  void LoadStored(KDObjectHandle cabinet);
  // Removes the records and empties the stored slaves.
  void ClearStored(KDObjectHandle cabinet);
  // Replaces the records by one per stored slave, then empties the list.
  void SaveStored(KDObjectHandle cabinet);
  void AppendStored(const CabinetSlaveList& slaves) { fStored.insert(fStored.end(), slaves.begin(), slaves.end()); }

  KDObjectHandle GetCabinet() const { return fCabinet; }
  const CabinetSlaveList& GetCurrent() const { return fCurrent; }
  const CabinetSlaveList& GetPrevious() const { return fPrevious; }
  const CabinetSlaveList& GetChanged() const { return fChanged; }
  const CabinetSlaveList& GetStored() const { return fStored; }
  void SetCurrent(const CabinetSlaveList& slaves) { fCurrent = slaves; }
  void SetPrevious(const CabinetSlaveList& slaves) { fPrevious = slaves; }
  bool IsPending() const { return fPending; }
  const RJTransformMatrix& GetPlacement() const { return fPlacement; }
  void SetPlacement(const RJTransformMatrix& m) { fPlacement = m; }
  bool CopiesCurrent() const { return fCopyCurrent; }
  void SetCopyCurrent(bool on) { fCopyCurrent = on; }
  const std::vector<KDObjectHandle>& GetKnownSymbolDefinitions() const { return fKnownSymbols; }
  FittingsTransformer& GetTransformer() { return fTransformer; }

 private:
  static constexpr int16_t kSymbolDefinitionType = 16;
  KDObjectHandle fCabinet;
  CabinetSlaveList fCurrent, fPrevious, fChanged;
  bool fPending = true;
  RJTransformMatrix fPlacement;
  bool fCopyCurrent = false;
  FittingsTransformer fTransformer;
  CabinetSlaveList fStored;
  std::vector<KDObjectHandle> fKnownSymbols;
};

}  // namespace Shelving
