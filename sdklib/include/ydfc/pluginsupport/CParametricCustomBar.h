// The module's side of a tool's custom data bar and of hot spots. A bar keeps
// the host's id and the list of its fields; a hot spot keeps the host's id and
// what is needed to create it again. Both call the host on every change that
// concerns it, and treat id 0 as "nothing in the host". Neither destructor
// talks to the host: the owner removes the bar or the hot spot first.
#pragma once

#include <cstdint>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"

#include "CustomBarItem.h"
#include "HostTypes.h"
#include "TXString.h"

namespace YDFC::ExtensionSupport {

class CParametricCustomBar {
 public:
  CParametricCustomBar() = default;
  virtual ~CParametricCustomBar() = default;

  // Module side only.
  void AddItem(const TXString& label);
  void ClearItems() { fItems.clear(); }
  size_t GetItemCount() const { return fItems.size(); }

  // Asks the host for a bar of as many fields as there are items; the host
  // writes the new id. False when the host refuses.
  bool Create();
  bool IsCreated() const { return fID != 0; }
  int64_t GetID() const { return fID; }
  void Show();
  // Suspending shows no custom bar, created or not; resuming is Show.
  void Suspend(bool suspend);
  void Remove();
  // Sends the module-side items to the host, in field order.
  void UpdateItems();
  void GetItem(uint16_t index, SCustomBarItem& item) const;
  void SetItem(uint16_t index, const SCustomBarItem& item);
  // Read-modify-write of the host's field; the module-side items stay.
  void SetItemText(uint16_t index, const TXString& text);
  void SetItemLocked(uint16_t index, bool locked);
  void SetItemNumber(uint16_t index, double value);
  void SetItemNumberAlt(uint16_t index, double value);

  // The names the data bars of the map tools call these operations by.
  void Clear() { ClearItems(); }
  void AddField(const TXString& label) { AddItem(label); }
  void Activate() { Show(); }
  void Deactivate() { Suspend(true); }
  void Release() { Remove(); }
  void RefreshFields() { UpdateItems(); }
  void SetFieldText(uint16_t index, const TXString& text) { SetItemText(index, text); }
  void SetFieldLock(uint16_t index, bool locked) { SetItemLocked(index, locked); }
  void SetFieldDimension(uint16_t index, double value) { SetItemNumber(index, value); }
  int64_t GetBarId() const { return GetID(); }

 private:
  int64_t fID = 0;
  std::vector<SCustomBarItem> fItems;
};

// The host variables through which a tool locks the coordinates typed into
// its custom bar.
void SetBarLockX(double value);
void SetBarLockY(double value);
void SetHostNumber437(double value);
void SetHostNumber435(double value);
void ClearBarLockX();
void ClearBarLockY();
void ClearHostNumber437();
void ClearHostNumber435();
// The same locks under the names the map tools use.
inline void LockCursorX(double value) { SetBarLockX(value); }
inline void LockCursorY(double value) { SetBarLockY(value); }
inline void ReleaseCursorX() { ClearBarLockX(); }
inline void ReleaseCursorY() { ClearBarLockY(); }

class CParametricHotSpot {
 public:
  // The coordinate by which the SDK marks a point as unset.
  static constexpr double kUnset = 1e100;

  CParametricHotSpot() = default;
  CParametricHotSpot(int16_t kind, const WorldPt3& location, const TXString& tip, int32_t value);
  CParametricHotSpot(int16_t kind, const WorldPt3& location, const TXString& cursor, const TXString& tip,
                     int32_t value);
  virtual ~CParametricHotSpot() = default;

  // Registers the hot spot anew (a registered one is removed first).
  void Register();
  void Remove();
  // Forgets the host's hot spot without removing it, when a copy of this
  // one has taken the registration over.
  void Forget() { fID = 0; }
  bool IsRegistered() const { return fID != 0; }
  void Set(int16_t kind, const WorldPt3& location, const TXString& tip);
  void Set(int16_t kind, const WorldPt3& location, const TXString& cursor, const TXString& tip);
  void SetLocation(const WorldPt3& location);
  int64_t GetID() const { return fID; }
  const WorldPt3& GetLocation() const { return fLocation; }
  int32_t GetValue() const { return int32_t(fValue); }
  int16_t GetKind() const { return fKind; }
  const TXString& GetCursor() const { return fCursor; }
  const TXString& GetTip() const { return fTip; }
  // Takes effect at the next registration.
  void SetValue(int32_t value) { fValue = value; }

 private:
  void Reregister();

  int64_t fID = 0;
  int16_t fKind = 0;
  WorldPt3 fLocation{kUnset, kUnset, kUnset};
  TXString fCursor;
  TXString fTip;
  int64_t fValue = 0;
};

// The handles of one reshape: each hot spot with the id it answers to. The
// host reports the hot spot it tracks by that id; the array answers the
// handle whose index equals it.
template <class T>
class CParametricHotSpotArray {
 public:
  void Append(const CParametricHotSpot& spot, T id) {
    fSpots.push_back(spot);
    fIDs.push_back(int32_t(id));
  }
  size_t GetCount() const { return fSpots.size(); }
  CParametricHotSpot& At(size_t index) { return fSpots[index]; }
  const CParametricHotSpot& At(size_t index) const { return fSpots[index]; }
  int32_t GetIDAt(size_t index) const { return fIDs[index]; }
  // Null when the host tracks none or an id outside the array.
  CParametricHotSpot* GetTrackedHotSpot() {
    int32_t id = -1;
    if (!gSDK || !gSDK->GetTrackedHotSpot(id) || id < 0 || size_t(id) >= fSpots.size()) return nullptr;
    return &fSpots[size_t(id)];
  }
  void RemoveAll() {
    for (CParametricHotSpot& spot : fSpots) spot.Remove();
    fSpots.clear();
    fIDs.clear();
  }

 private:
  std::vector<CParametricHotSpot> fSpots;
  std::vector<int32_t> fIDs;
};

}  // namespace YDFC::ExtensionSupport
