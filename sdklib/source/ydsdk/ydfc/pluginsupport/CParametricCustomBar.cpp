// The custom data bar, its lock variables and hot spots over the wide host
// interface.
#include "ydfc/pluginsupport/CParametricCustomBar.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::ExtensionSupport {

namespace {
constexpr short kBarLockX = 6812;
constexpr short kBarLockY = 6813;
constexpr short kHostNumber435 = 435;
constexpr short kHostNumber437 = 437;

void SetVariable(short number, const double* value) {
  if (gSDK) gSDK->SetHostVariable(number, value);
}
}  // namespace

void CParametricCustomBar::AddItem(const TXString& label) {
  SCustomBarItem item;
  item.label = label;
  item.enabled = true;
  item.locked = false;
  fItems.push_back(item);
}

bool CParametricCustomBar::Create() {
  if (!gSDK) return false;
  return gSDK->CreateCustomBar(uint32_t(fItems.size()), &fID, this) != 0;
}

void CParametricCustomBar::Show() {
  if (IsCreated() && gSDK) gSDK->ActivateCustomBar(fID);
}

// Two accounts differ: the GIS module's account of the framework has every
// operation but the list ones do nothing before the bar is created; the
// custom bar's own account has deactivating ask
// the host to show no custom bar (877 with none) whether or not this bar
// exists. The class's account holds.
void CParametricCustomBar::Suspend(bool suspend) {
  if (!suspend) {
    Show();
    return;
  }
  if (gSDK) gSDK->ActivateCustomBar(0);
}

void CParametricCustomBar::Remove() {
  if (IsCreated() && gSDK) gSDK->DeleteCustomBar(fID);
  fID = 0;
}

void CParametricCustomBar::UpdateItems() {
  if (!IsCreated() || !gSDK) return;
  for (size_t i = 0; i < fItems.size(); ++i) gSDK->SetCustomBarItem(fID, uint16_t(i), &fItems[i]);
}

void CParametricCustomBar::GetItem(uint16_t index, SCustomBarItem& item) const {
  if (IsCreated() && gSDK) gSDK->GetCustomBarItem(fID, index, item);
}

void CParametricCustomBar::SetItem(uint16_t index, const SCustomBarItem& item) {
  if (IsCreated() && gSDK) gSDK->SetCustomBarItem(fID, index, &item);
}

void CParametricCustomBar::SetItemText(uint16_t index, const TXString& text) {
  if (!IsCreated() || !gSDK) return;
  SCustomBarItem item;
  gSDK->GetCustomBarItem(fID, index, item);
  item.value = text;
  gSDK->SetCustomBarItem(fID, index, &item);
}

void CParametricCustomBar::SetItemLocked(uint16_t index, bool locked) {
  if (!IsCreated() || !gSDK) return;
  SCustomBarItem item;
  gSDK->GetCustomBarItem(fID, index, item);
  item.locked = locked;
  gSDK->SetCustomBarItem(fID, index, &item);
}

void CParametricCustomBar::SetItemNumber(uint16_t index, double value) {
  if (IsCreated() && gSDK) gSDK->SetCustomBarItemNumber(fID, index, &value);
}

void CParametricCustomBar::SetItemNumberAlt(uint16_t index, double value) {
  if (IsCreated() && gSDK) gSDK->SetCustomBarItemNumberAlt(fID, index, &value);
}

void SetBarLockX(double value) { SetVariable(kBarLockX, &value); }
void SetBarLockY(double value) { SetVariable(kBarLockY, &value); }
void SetHostNumber437(double value) { SetVariable(kHostNumber437, &value); }
void SetHostNumber435(double value) { SetVariable(kHostNumber435, &value); }
void ClearBarLockX() { SetVariable(kBarLockX, nullptr); }
void ClearBarLockY() { SetVariable(kBarLockY, nullptr); }
void ClearHostNumber437() { SetVariable(kHostNumber437, nullptr); }
void ClearHostNumber435() { SetVariable(kHostNumber435, nullptr); }

CParametricHotSpot::CParametricHotSpot(int16_t kind, const WorldPt3& location, const TXString& tip, int32_t value)
    : fKind(kind), fLocation(location), fTip(tip), fValue(value) {}

CParametricHotSpot::CParametricHotSpot(int16_t kind, const WorldPt3& location, const TXString& cursor,
                                       const TXString& tip, int32_t value)
    : fKind(kind), fLocation(location), fCursor(cursor), fTip(tip), fValue(value) {}

void CParametricHotSpot::Register() {
  if (!gSDK) return;
  if (fID != 0) {
    gSDK->RemoveHotSpot(fID);
    fID = 0;
  }
  fID = gSDK->AddHotSpot(fKind, &fLocation, fCursor, fTip, int32_t(fValue));
}

void CParametricHotSpot::Remove() {
  if (fID != 0 && gSDK) gSDK->RemoveHotSpot(fID);
  fID = 0;
}

void CParametricHotSpot::Reregister() {
  if (fID == 0) return;
  Remove();
  Register();
}

void CParametricHotSpot::Set(int16_t kind, const WorldPt3& location, const TXString& tip) {
  Set(kind, location, TXString(), tip);
}

void CParametricHotSpot::Set(int16_t kind, const WorldPt3& location, const TXString& cursor, const TXString& tip) {
  fKind = kind;
  fLocation = location;
  fCursor = cursor;
  fTip = tip;
  Reregister();
}

void CParametricHotSpot::SetLocation(const WorldPt3& location) {
  fLocation = location;
  Reregister();
}

}  // namespace YDFC::ExtensionSupport
