// The tree control, its container and item values, and the registry through
// which the host's item call-backs reach the control.
#include "ydfc/ui/YDTreeCtrl.h"

#include <map>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

namespace {

using Key = std::pair<int32_t, int32_t>;

// The host's call-backs bring only ids, so this map leads from dialog and control id back to the
// object. It holds plain pointers and owns nothing; the control's destructor takes its entry out.
std::map<Key, YDTreeCtrl*>& Registry() {
  static std::map<Key, YDTreeCtrl*> registry;
  return registry;
}

}  // namespace

// ---- container ----

YDTreeCtrlItem YDTreeCtrlContainer::GetParent() const {
  int32_t parent = -1;
  if (!IsValid() || !gSDK || !gSDK->GetTreeControlItemParent(fDialogID, fControlID, fItemID, parent))
    return YDTreeCtrlItem();
  return YDTreeCtrlItem(fDialogID, fControlID, parent);
}

int32_t YDTreeCtrlContainer::GetChildCount() const {
  if (!IsValid() || !gSDK) return 0;
  return gSDK->GetTreeControlChildCount(fDialogID, fControlID, fItemID);
}

// Indexes count from 0, and one at or past the child count gives a default item without asking the
// host for a child.
YDTreeCtrlItem YDTreeCtrlContainer::GetChild(int32_t index) const {
  if (!IsValid() || !gSDK || index >= GetChildCount()) return YDTreeCtrlItem();
  return YDTreeCtrlItem(fDialogID, fControlID, gSDK->GetTreeControlChild(fDialogID, fControlID, fItemID, index));
}

YDTreeCtrlItem YDTreeCtrlContainer::InsertItem(const TXString& text, bool first) const {
  if (!IsValid() || !gSDK) return YDTreeCtrlItem();
  // The host takes the id of the item to insert after, and -1 means there is none. With three
  // children, an append looks up child 2 and inserts after it; an empty container or a count of -1
  // keeps -1.
  int32_t after = -1;
  if (!first) {
    int32_t count = GetChildCount();
    if (count != 0 && count != -1) after = gSDK->GetTreeControlChild(fDialogID, fControlID, fItemID, count - 1);
  }
  return YDTreeCtrlItem(fDialogID, fControlID,
                        gSDK->InsertTreeControlItem(fDialogID, fControlID, text, fItemID, after));
}

YDTreeCtrlItem YDTreeCtrlContainer::InsertItemAfter(const TXString& text, const YDTreeCtrlItem& after) const {
  if (!IsValid() || !gSDK) return YDTreeCtrlItem();
  return YDTreeCtrlItem(fDialogID, fControlID,
                        gSDK->InsertTreeControlItem(fDialogID, fControlID, text, fItemID, after.GetItemID()));
}

void YDTreeCtrlContainer::Remove() const {
  if (IsValid() && gSDK) gSDK->RemoveTreeControlItem(fDialogID, fControlID, fItemID);
}

// ---- item ----

TXString& YDTreeCtrlItem::GetText(TXString& out) const {
  // Cleared first so that an invalid item or an absent host leaves an empty text and not the
  // caller's old one.
  out.Clear();
  if (IsValid() && gSDK) gSDK->GetTreeControlItemText(fDialogID, fControlID, fItemID, out);
  return out;
}
void YDTreeCtrlItem::SetText(const TXString& text) const {
  if (IsValid() && gSDK) gSDK->SetTreeControlItemText(fDialogID, fControlID, fItemID, text);
}
void YDTreeCtrlItem::SetAttribute(void* value) const {
  if (IsValid() && gSDK) gSDK->Slot1556(fDialogID, fControlID, fItemID, value);
}
void YDTreeCtrlItem::SetAttributeEx(void* value) const {
  if (IsValid() && gSDK) gSDK->Slot1557(fDialogID, fControlID, fItemID, value);
}
void YDTreeCtrlItem::SetFlag(bool flag) const {
  if (IsValid() && gSDK) gSDK->Slot1656(fDialogID, fControlID, fItemID, flag);
}
void YDTreeCtrlItem::SetFlagEx(bool flag) const {
  if (IsValid() && gSDK) gSDK->Slot1659(fDialogID, fControlID, fItemID, flag);
}
// Accepts only states from kTreeUnchecked to kTreeMixed. On failure, or for a state outside that
// range, out keeps the caller's value.
bool YDTreeCtrlItem::GetCheckState(int32_t& out) const {
  int32_t state = 0;
  if (!IsValid() || !gSDK || !gSDK->GetTreeControlItemCheckState(fDialogID, fControlID, fItemID, state)) return false;
  if (state < kTreeUnchecked || state > kTreeMixed) return false;
  out = state;
  return true;
}
// A failed query reads as unchecked here; call the overload that returns bool where the difference
// matters.
int32_t YDTreeCtrlItem::GetCheckState() const {
  int32_t state = 0;
  return GetCheckState(state) ? state : kTreeUnchecked;
}
void YDTreeCtrlItem::SetCheckState(int32_t state) const {
  if (IsValid() && gSDK) gSDK->SetTreeControlItemCheckState(fDialogID, fControlID, fItemID, state);
}
void YDTreeCtrlItem::SetExpanded(bool expand) const {
  if (IsValid() && gSDK) gSDK->ExpandTreeControlItem(fDialogID, fControlID, fItemID, expand);
}
void YDTreeCtrlItem::Select() const {
  if (IsValid() && gSDK) gSDK->SelectTreeControlItem(fDialogID, fControlID, fItemID);
}
void YDTreeCtrlItem::SetData(void* data) const {
  if (IsValid() && gSDK) gSDK->SetTreeControlItemData(fDialogID, fControlID, fItemID, data);
}
// Gives null when the item is invalid, when there is no host, or when the host leaves the pointer
// unset.
void* YDTreeCtrlItem::GetData() const {
  void* data = nullptr;
  if (IsValid() && gSDK) gSDK->GetTreeControlItemData(fDialogID, fControlID, fItemID, data);
  return data;
}

// ---- control ----

YDTreeCtrl::~YDTreeCtrl() {
  // Takes the control out of the registry so that a late call-back finds no entry instead of a
  // destroyed object. The container ids must still be those under which SetItemHandlers registered
  // it.
  auto& registry = Registry();
  auto it = registry.find(Key(YDTreeCtrlContainer::fDialogID, YDTreeCtrlContainer::fControlID));
  if (it != registry.end()) registry.erase(it);
}

void YDTreeCtrl::OnControlAttached() {
  YDDialog* dialog = GetParentDialog();
  // Item id -1 makes the control, seen as a container, stand for the tree itself and not for one
  // of its items.
  SetIDs(dialog ? dialog->GetControlID() : 0, YDControl::fControlID, -1);
}

bool YDTreeCtrl::CreateControl(YDDialog* dialog, int16_t width, int16_t height) {
  int32_t d = dialog ? dialog->GetControlID() : 0;
  if (gSDK) gSDK->CreateTreeControl(d, YDControl::fControlID, width, height);
  // The ids are set even without a host, because the container methods and the registry key depend
  // on them.
  SetIDs(d, YDControl::fControlID, -1);
  return SetParentDialog(dialog);
}

bool YDTreeCtrl::SetOption(bool flag) {
  return gSDK && gSDK->SetTreeControlOption(DialogID(), YDControl::fControlID, flag);
}

int32_t YDTreeCtrl::AttachControl(const YDControl& other) {
  return gSDK ? gSDK->AttachTreeControlPartner(DialogID(), YDControl::fControlID, other.GetControlID()) : 0;
}

// CreateControl or OnControlAttached must have set the container ids before this, since they form
// the registry key. The control is registered before the request goes out, so a call-back made
// during the request already finds it. A second call under the same ids replaces both handlers.
void YDTreeCtrl::SetItemHandlers(const TXString& text, TTreeItemQuery first, TTreeItemNotify second) {
  fFirstHandler = std::move(first);
  fSecondHandler = std::move(second);
  Registry()[Key(YDTreeCtrlContainer::fDialogID, YDTreeCtrlContainer::fControlID)] = this;
  STreeItemHandlersRequest request{DialogID(), YDControl::fControlID, text, &YDTreeCtrl::OnItemCallback,
                                   &YDTreeCtrl::OnItemNotify};
  if (gSDK) gSDK->HostRequest(kTreeItemHandlersRequest, &request, nullptr);
}

int32_t YDTreeCtrl::RemoveAllItems() {
  return gSDK ? gSDK->RemoveAllTreeControlItems(DialogID(), YDControl::fControlID) : 0;
}

// Without a parent dialog or a host, or when the host reports failure, the result is a default
// item.
YDTreeCtrlItem YDTreeCtrl::GetSelectedItem() const {
  int32_t item = -1;
  if (!GetParentDialog() || !gSDK || !gSDK->GetTreeControlSelectedItem(DialogID(), YDControl::fControlID, item))
    return YDTreeCtrlItem();
  return GetItem(item);
}

bool YDTreeCtrl::SetReference(void* value) {
  return gSDK && gSDK->SetTreeControlReference(DialogID(), YDControl::fControlID, value);
}

// The host receives the id of the target's parent along with the target, so the parent is looked
// up before the transfer, while the target is still in its old place.
void YDTreeCtrl::TransferItem(const YDControl& other, const YDTreeCtrlItem& item, const YDTreeCtrlItem& target) {
  if (!gSDK) return;
  gSDK->TransferTreeControlItem(DialogID(), YDControl::fControlID, other.GetControlID(), item.GetItemID(),
                                target.GetItemID(), target.GetParent().GetItemID());
}

bool YDTreeCtrl::CallFirstHandler(int32_t itemID) {
  if (!fFirstHandler) return false;
  return fFirstHandler(GetItem(itemID));
}

// The notification is passed on only when both handlers are set; a second handler alone is not
// called.
void YDTreeCtrl::CallSecondHandler(int32_t itemID) {
  if (!fFirstHandler || !fSecondHandler) return;
  fSecondHandler(GetItem(itemID));
}

YDTreeCtrl* YDTreeCtrl::FindRegistered(int32_t dialogID, int32_t controlID) {
  auto& registry = Registry();
  auto it = registry.find(Key(dialogID, controlID));
  return it == registry.end() ? nullptr : it->second;
}

// The host calls a plain function, so this static method finds the object through the registry. An
// unregistered control or an empty first handler answers 0; otherwise the handler's true becomes 1
// and its false 0.
uint8_t YDTreeCtrl::OnItemCallback(int32_t dialogID, int32_t controlID, int32_t itemID) {
  YDTreeCtrl* tree = FindRegistered(dialogID, controlID);
  if (!tree) return 0;
  return tree->CallFirstHandler(itemID) ? 1 : 0;
}

void YDTreeCtrl::OnItemNotify(int32_t dialogID, int32_t controlID, int32_t itemID) {
  // A notification for a control no longer in the registry is dropped.
  if (YDTreeCtrl* tree = FindRegistered(dialogID, controlID)) tree->CallSecondHandler(itemID);
}

}  // namespace YDFC::YDUI
