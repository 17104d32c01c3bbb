// Cabinet objects reported to the outside part-data tracking service: one
// record per cabinet, keyed by the cabinet's identifier text, with its type,
// unique name, description, job data, outer dimensions and door and drawer
// counts; and the cabinet's part description text.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ObjectIdentity.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Yardlow::Furniture {
class IPartDataTracking;
}

namespace Shelving {

using CabinetWrappers = std::vector<ObjectWithID*>;

class ITracker {
 public:
  virtual ~ITracker() = default;
  virtual void TrackNames(const TXStringArray& identifiers) = 0;
  virtual void TrackObjects(const CabinetWrappers& wrappers) = 0;
  virtual void Unused() = 0;
  virtual void RemoveObjects(const CabinetWrappers& wrappers) = 0;
  virtual void RemoveKeys(const TXStringArray& keys) = 0;
  virtual void RemoveObjectsByKeys(const CabinetWrappers& wrappers) = 0;
  // Collects the wrappers' keys: each wrapper refreshes its identity, then
  // its identifier text is appended.
  virtual void CollectIds(const CabinetWrappers& wrappers, TXStringArray& ids);
};

class CabinetDataTracker : public ITracker {
 public:
  void TrackNames(const TXStringArray& identifiers) override;
  void TrackObjects(const CabinetWrappers& wrappers) override;
  void Unused() override {}
  void RemoveObjects(const CabinetWrappers& wrappers) override;
  void RemoveKeys(const TXStringArray& keys) override;
  void RemoveObjectsByKeys(const CabinetWrappers& wrappers) override;

  void UpdateRecords(const CabinetWrappers& wrappers);
  // The records of the wrappers written into records the caller opened for
  // the keys (the loop of UpdateRecords alone).
  void UpdateRecordsForKeys(const TXStringArray& keys, const CabinetWrappers& wrappers);
  void WriteRecord(ObjectWithID& wrapper);
  // The project id and position number of the object under the key; nothing
  // without the job-data service.
  static void WriteJobFields(const TXString& key, KDObjectHandle object, Yardlow::Furniture::IPartDataTracking& tracking);
  // Open for the keys, remove their records, close.
  static void RemoveWithService(Yardlow::Furniture::IPartDataTracking& tracking, const TXStringArray& keys);
};

// The existing "RJ Cabinet" objects that the identifier texts name, in text
// order; texts that name nothing are dropped.
std::vector<KDObjectHandle> CabinetsOfIdentifiers(const TXStringArray& identifiers);
CabinetWrappers WrapCabinets(const std::vector<KDObjectHandle>& handles);
void DeleteWrappers(CabinetWrappers& wrappers);
// True when climbing the parents of the object meets a symbol definition.
bool InsideSymbolDefinition(KDObjectHandle object);

// The cabinet's description text (string list 11000, index 2), "CABINET"
// when the list has none; fetched once and kept, cut to at most 255 bytes on
// a character boundary.
TXString CabinetPartDescription();
// The first-call fetch of the description on its own: the text read and kept
// (nothing when it was fetched already).
void FetchCabinetPartDescription();
// Forgets the kept text (the module's strings were reloaded, or a test).
void ResetCabinetPartDescription();
// The longest prefix of a UTF-8 text of at most maxBytes bytes that ends on
// a character boundary.
std::string CutOnCharacterBoundary(const std::string& utf8, size_t maxBytes);

// A host memory handle holding a 16-bit count at offset 0 and 32-bit
// integers from offset 2, as the tracking service's opening call takes it.
class HostIntegerList {
 public:
  HostIntegerList();
  ~HostIntegerList();
  HostIntegerList(const HostIntegerList&) = delete;
  HostIntegerList& operator=(const HostIntegerList&) = delete;
  // False (and the list unchanged) when the handle cannot grow.
  bool Append(int32_t value);
  size_t Count() const { return fCount; }
  size_t Capacity() const { return fCapacity; }
  int32_t At(size_t i) const;
  JDHandle Handle() const { return fHandle; }
  static constexpr size_t kMaxElements = 32767;

 private:
  bool Reserve(size_t needed);
  JDHandle fHandle = nullptr;
  size_t fCount = 0;
  size_t fCapacity = 0;
};

}  // namespace Shelving
