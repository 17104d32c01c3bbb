// The slave lists of one cabinet and the steps that make its slave objects
// follow when the cabinet moves.
#pragma once

#include <vector>

#include "CabinetSlaves.h"
#include "PartIDRegistry.h"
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
  // The current slaves' objects are deleted (with undo) and the list
  // emptied; when the object now sits in a symbol definition the current
  // slaves become copies of the slave objects found there.
  void RecollectSlaves(KDObjectHandle object);
  // The custom parts and machining objects beside the object (under its
  // parent), resolved to slave entries; each entry's object is duplicated
  // into the container for new objects (recorded as new for undo) and the
  // copies are listed with the entries' master names.
  CabinetSlaveList CollectSlavesUnder(KDObjectHandle object);
  // Adds the slave to the list: nothing for an object inside a cabinet; the
  // enclosing drawer fitting group (type 20), else the nearest fitting
  // group, in its place; an entry of the same object gains the master name
  // instead of a second entry.
  static void AddSlaveOf(const CabinetSlaveObject& slave, CabinetSlaveList& list);
  // After the cabinet changed: the custom parts and previous slaves go to the
  // custom-part list service, the previous slaves are resolved afresh, the
  // single-part fittings (not drawers) move to the changed slaves, and every
  // previous slave follows the change of the cabinet's placement. Once.
  void ProcessChanges();
  // After a move that copied the slaves: the previous slaves' objects are
  // deleted, the current slaves' objects announced to the companion
  // services and moved by the placement, and the current list emptied.
  void FinishMove();
  // The drawer fittings (type 20) among the previous slaves that hang on the
  // cabinet's left or right side: the names of both side lists, each mapped
  // through the registry.
  std::vector<KDObjectHandle> SlavesForPartNames(const IPartIDRegistry& registry) const;
  // The same for a ready list of names.
  std::vector<KDObjectHandle> SlavesForPartNames(const TXStringArray& names) const;
  // The stored slaves not kept and not claimed by the custom-part list
  // service as parts of the cabinet are deleted; the records are removed.
  void RestoreStored(KDObjectHandle cabinet, const CabinetSlaveList& keep);
  // Each slave's object is recorded for undo, then transformed by the matrix;
  // slaves without an object are skipped.
  static void TransformSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m);
  // The same, and each transformed object is rebuilt by the host.
  static void TransformAndResetSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m);
  // The same by the placement the keeper was filled with.
  void TransformSlavesByPlacement(const CabinetSlaveList& slaves) const { TransformSlaves(slaves, fPlacement); }
  // The slave records stored on the cabinet, read into the stored slaves in
  // reverse order of reading.
  void LoadStored(KDObjectHandle cabinet);
  // The slave records stored on the cabinet, in the same order.
  static CabinetSlaveList StoredSlavesOf(KDObjectHandle cabinet);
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
  static constexpr int16_t kParametricType = 86;
  KDObjectHandle fCabinet;
  CabinetSlaveList fCurrent, fPrevious, fChanged;
  bool fPending = true;
  RJTransformMatrix fPlacement;
  bool fCopyCurrent = false;
  FittingsTransformer fTransformer;
  CabinetSlaveList fStored;
  std::vector<KDObjectHandle> fKnownSymbols;
};

// The cabinet's fittings move with its parts: the stored slaves that belong
// to one of the named parts are moved by the data, each once.
void MoveFittingsOfParts(KDObjectHandle cabinet, const FittingsTransformData& data, const TXStringArray& names);

}  // namespace Shelving
