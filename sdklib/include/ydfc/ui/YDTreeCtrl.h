// The tree control: the host owns the items and names each by an integer ID
// within its tree. A container value names the children of one place
// (dialog, control, item; item -1 is the root), an item value names one item,
// and the control is at once a control and the root container of its tree.
// Two item handlers let the host call back into the plug-in through a
// registry keyed by (dialog ID, control ID).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "TXString.h"
#include "ydfc/ui/YDControl.h"

namespace YDFC::YDUI {

class YDDialog;
class YDTreeCtrlItem;

class YDTreeCtrlContainer {
 public:
  YDTreeCtrlContainer() = default;
  YDTreeCtrlContainer(int32_t dialogID, int32_t controlID, int32_t itemID)
      : fDialogID(dialogID), fControlID(controlID), fItemID(itemID) {}
  virtual ~YDTreeCtrlContainer() = default;
  YDTreeCtrlContainer(const YDTreeCtrlContainer&) = default;
  YDTreeCtrlContainer& operator=(const YDTreeCtrlContainer&) = default;

  bool operator==(const YDTreeCtrlContainer& other) const {
    return fDialogID == other.fDialogID && fControlID == other.fControlID && fItemID == other.fItemID;
  }
  bool operator!=(const YDTreeCtrlContainer& other) const { return !(*this == other); }
  bool IsValid() const { return fDialogID != -1 && fControlID != -1; }

  YDTreeCtrlItem GetParent() const;
  int32_t GetChildCount() const;
  YDTreeCtrlItem GetChild(int32_t index) const;
  YDTreeCtrlItem InsertItem(const TXString& text, bool first = false) const;
  YDTreeCtrlItem InsertItemAfter(const TXString& text, const YDTreeCtrlItem& after) const;
  void Remove() const;

  int32_t GetContainerDialogID() const { return fDialogID; }
  int32_t GetContainerControlID() const { return fControlID; }

 protected:
  void SetIDs(int32_t dialogID, int32_t controlID, int32_t itemID) {
    fDialogID = dialogID;
    fControlID = controlID;
    fItemID = itemID;
  }
  int32_t fDialogID = -1;
  int32_t fControlID = -1;
  int32_t fItemID = -1;
};

class YDTreeCtrlItem : public YDTreeCtrlContainer {
 public:
  YDTreeCtrlItem() = default;
  YDTreeCtrlItem(int32_t dialogID, int32_t controlID, int32_t itemID)
      : YDTreeCtrlContainer(dialogID, controlID, itemID) {}

  int32_t GetItemID() const { return fItemID; }
  TXString& GetText(TXString& out) const;
  void SetText(const TXString& text) const;
  void SetAttribute(void* value) const;
  void SetAttributeEx(void* value) const;
  void SetFlag(bool flag) const;
  void SetFlagEx(bool flag) const;
  bool GetCheckState(int32_t& out) const;
  int32_t GetCheckState() const;
  void SetCheckState(int32_t state) const;
  void SetExpanded(bool expand) const;
  void Select() const;
  void SetData(void* data) const;
  void* GetData() const;
};

inline constexpr int32_t kTreeUnchecked = 0;
inline constexpr int32_t kTreeChecked = 1;
inline constexpr int32_t kTreeMixed = 2;
// The host request that hands the host the tree's two item call-backs.
inline constexpr short kTreeItemHandlersRequest = -32002;

using TTreeItemQuery = std::function<bool(const YDTreeCtrlItem&)>;
using TTreeItemNotify = std::function<void(const YDTreeCtrlItem&)>;

// The block of host request -32002.
struct STreeItemHandlersRequest {
  int32_t dialogID;
  int32_t controlID;
  TXString text;
  uint8_t (*itemCallback)(int32_t dialogID, int32_t controlID, int32_t itemID);
  void (*itemNotify)(int32_t dialogID, int32_t controlID, int32_t itemID);
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(STreeItemHandlersRequest, text) == 8 && offsetof(STreeItemHandlersRequest, itemCallback) == 64 &&
                  offsetof(STreeItemHandlersRequest, itemNotify) == 72,
              "tree handler request layout");
#pragma GCC diagnostic pop

class YDTreeCtrl : public YDControl, public YDTreeCtrlContainer {
 public:
  explicit YDTreeCtrl(TControlID id) : YDControl(id) {}
  ~YDTreeCtrl() override;

  void OnControlAttached() override;
  virtual bool CreateControl(YDDialog* dialog, int16_t width, int16_t height);
  virtual bool SetOption(bool flag);
  virtual int32_t AttachControl(const YDControl& other);
  virtual void SetItemHandlers(const TXString& text, TTreeItemQuery first, TTreeItemNotify second);

  int32_t RemoveAllItems();
  YDTreeCtrlItem GetItem(int32_t itemID) const {
    return YDTreeCtrlItem(YDTreeCtrlContainer::fDialogID, YDTreeCtrlContainer::fControlID, itemID);
  }
  YDTreeCtrlItem GetSelectedItem() const;
  bool SetReference(void* value);
  void TransferItem(const YDControl& other, const YDTreeCtrlItem& item, const YDTreeCtrlItem& target);

  bool CallFirstHandler(int32_t itemID);
  void CallSecondHandler(int32_t itemID);

  // The call-backs the host receives with request -32002.
  static uint8_t OnItemCallback(int32_t dialogID, int32_t controlID, int32_t itemID);
  static void OnItemNotify(int32_t dialogID, int32_t controlID, int32_t itemID);
  // The control registered for (dialog ID, control ID), or null.
  static YDTreeCtrl* FindRegistered(int32_t dialogID, int32_t controlID);

  using YDControl::GetControlID;

 private:
  TTreeItemQuery fFirstHandler;
  TTreeItemNotify fSecondHandler;
};

}  // namespace YDFC::YDUI
