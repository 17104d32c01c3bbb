// The thin control classes over the host's simplest dialog items: edit
// fields, choice items (pull-down menus, list boxes), check boxes, buttons,
// static texts, group boxes and the page containers. None keeps a copy of
// what the host holds; every operation is one host call with the owning
// dialog's ID and the control's ID first. Only the pull-down and the list box
// keep a 32-bit value per item beside the host's items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/ui/YDControl.h"

namespace Yardlow {
// A forward declaration is enough here because this header only passes the pointer on and never
// calls through it or deletes it.
class IResourceManagerContent;
}

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDUI {

class YDDialog;

// The small polymorphic record some host calls exchange instead of values.
struct SControlDataBase {
  SControlDataBase() = default;
  // The virtual destructor is what puts a table pointer at the start of the record. Without it,
  // every field below would move down by eight bytes.
  virtual ~SControlDataBase() = default;
  uint64_t reserved = 0;
  uint8_t flag = 0;
  uint8_t reserved2[7] = {};
  int32_t value = 0;
};
// The two derived records add no fields, so they keep the 32-byte layout and differ from the base
// only in their dynamic type.
struct SControlData_StaticText : SControlDataBase {};
struct SControlData_Slider : SControlDataBase {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// With 64-bit pointers the table pointer fills bytes 0 to 7, reserved 8 to 15, flag 16, reserved2
// 17 to 23 and value 24 to 27; tail padding brings the size to 32. A further virtual function
// would change the table without tripping this check. The warning is silenced because offsetof is
// applied to a polymorphic type.
static_assert(sizeof(SControlDataBase) == 32 && offsetof(SControlDataBase, flag) == 16 &&
                  offsetof(SControlDataBase, value) == 24,
              "control data record layout");
#pragma GCC diagnostic pop

class YDEditTextCtrl : public YDControl {
 public:
  // Construction only stores the ID. The parent dialog stays null until SetParentDialog runs, and
  // DialogID needs an attached control, so attach before any host operation.
  explicit YDEditTextCtrl(TControlID id) : YDControl(id) {}
  // YDControl declares no CreateControl. Each class adds its own with its own parameters, so
  // creation needs the concrete type and cannot go through a base pointer.
  virtual bool CreateControl(YDDialog* dialog, const TXString& text, int16_t widthChars, int16_t heightLines);
  TXString GetEditText() const;
  void SetEditText(const TXString& text);
  void SelectText();
  int32_t UpdateText();
  int32_t GetSelection(int32_t& start, int32_t& end) const;
  int32_t SetSelection(const int32_t& start, const int32_t& end);
};

// The per-item data both choice controls keep in step with the host's items.
class YDChoiceItemData {
 public:
  int32_t GetItemData(int16_t index) const;
  void SetItemData(int16_t index, int32_t data);
  // This is a reference to the live vector, not a snapshot: iterators and element references taken
  // from it can become invalid when items are added or removed.
  const std::vector<int32_t>& Data() const { return fItemData; }

 protected:
  // Inserting and erasing are protected because positions here must match the host's item
  // positions. With data 10, 20, 30, dropping the host's first item without EraseData(0) would
  // leave the second item paired with 10.
  void InsertData(int16_t index, int32_t data);
  void EraseData(int16_t index);
  // With three entries, 0 to 2 pass while -1 and 3 fail; an empty vector rejects every index. The
  // size is compared as size_t, so it is not cut down to 16 bits.
  bool Inside(int16_t index) const { return index >= 0 && size_t(index) < fItemData.size(); }
  std::vector<int32_t> fItemData;
};

// YDChoiceItemData has no virtual destructor, so an object must not be deleted through a pointer
// to that base; YDControl's destructor is virtual.
class YDPullDownMenuCtrl : public YDControl, public YDChoiceItemData {
 public:
  explicit YDPullDownMenuCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t widthChars, bool enhanced, int32_t value);
  virtual int32_t SetItem1203(int16_t index, bool flag);

  void DeleteAllItems();
  // The default index -1 is one that Inside rejects, so it can never name an existing item. Calls
  // that leave out data all pass 0, which makes those items indistinguishable by data.
  void AddItem(const TXString& text, int16_t index = -1, int32_t data = 0);
  void InsertItemSorted(const TXString& text, int32_t data = 0);
  void AddItemWithImage(const TXString& text, const TXString& image, int32_t data = 0);
  void RemoveItem(int16_t index);
  int16_t GetItemCount() const;
  int16_t FindItem(const TXString& text) const;
  void GetItemText(int16_t index, TXString& out) const;
  int16_t GetSelectedIndex() const;
  void SelectItem(int16_t index);
  TXString GetSelectedItemText() const;
  void SelectItemByText(const TXString& text);
  int32_t GetSelectedItemData() const;
  bool SelectItemByData(int32_t value);

  bool Get1448() const;
  void Call519All();
  bool Call519(int16_t first, int16_t last = -1);
  bool Set589(bool flag);
  int32_t Set1952(int64_t value);
  // Attaches a resource-content service to the pop-up (slot 1952): the
  // pop-up then lists and chooses that content's resources.
  int32_t SetResourceContent(Yardlow::IResourceManagerContent* content) {
    // Only the address travels, widened to 64 bits; a null content arrives as 0.
    return Set1952(int64_t(reinterpret_cast<intptr_t>(content)));
  }
  int32_t Set1954(const TXString& text);
  TXString Get1953() const;
};

class YDListBoxCtrl : public YDControl, public YDChoiceItemData {
 public:
  explicit YDListBoxCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t widthChars, int16_t heightLines);

  void DeleteAllItems();
  void AddItem(const TXString& text, int16_t index = -1, int32_t data = 0);
  void RemoveItem(int16_t index);
  int16_t GetItemCount() const;
  int16_t FindItem(const TXString& text) const;
  void GetItemText(int16_t index, TXString& out) const;
  void SetItemText(int16_t index, const TXString& text);
  int16_t GetSelectedIndex() const;
  void SelectItem(int16_t index);
  void DeselectAll();
  int32_t GetSelectedItemData() const;
  bool SelectItemsByData(int32_t value);
  int16_t GetSelectedCount() const;
  // Indexes come back as size_t, while the other item methods take int16_t, so passing one on
  // narrows it.
  void GetSelectedIndexes(std::vector<size_t>& out) const;
  void Set775(int16_t value);
  void Call776();
};

class YDCheckButtonCtrl : public YDControl {
 public:
  explicit YDCheckButtonCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& text, bool threeState);
  bool GetState() const;
  void SetState(bool on);
  // A bool can tell only two states apart, so a box created with threeState set needs this pair to
  // read or write the third.
  int32_t GetThreeState() const;
  void SetThreeState(int32_t state);
};

// Controls added through AddFirstGroupControl are registered but not owned, so the group does not
// destroy them.
class YDGroupBoxCtrl : public YDControlsContainer {
 public:
  explicit YDGroupBoxCtrl(TControlID id) : YDControlsContainer(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& title, bool frame);
};

class YDPushButtonCtrl : public YDControl {
 public:
  explicit YDPushButtonCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& text);
  int32_t SetImage(const TXString& image);
  int32_t SetImageEx(const TXString& image);
  int32_t SetState(bool state);
  bool GetState() const;
};

class YDRadioButtonCtrl : public YDControl {
 public:
  explicit YDRadioButtonCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& text);
  bool GetState() const;
  void SetState(bool on);
};

class YDStaticTextCtrl : public YDControl {
 public:
  explicit YDStaticTextCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& text, int16_t widthChars);
  int32_t SetStyle(int16_t style);
  // This is a second name for SetStyle with no state of its own; the later call of either one
  // decides.
  int32_t SetTextStyle(int16_t style) { return SetStyle(style); }
  // direct: the colour's 8-bit components; otherwise its colour class.
  int32_t SetColor(const Tools::CRGBColor& color, bool direct);
  int32_t SetStyleFlag(bool flag);
  // A text that reports clicks as a control event: the style flag.
  int32_t SetClickable(bool clickable) { return SetStyleFlag(clickable); }
};

// The pane classes are defined further down; the tab and swap controls need only their names to
// take them by reference.
class YDTabPaneCtrl;
class YDSwapPaneCtrl;

class YDTabCtrl : public YDControl {
 public:
  explicit YDTabCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  void AddTabPane(YDTabPaneCtrl& pane);
  int32_t GetSelectedTabPane() const;
  void SelectTabPane(int32_t pane);
};

class YDSwapCtrl : public YDControl {
 public:
  explicit YDSwapCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  void AddSwapPane(YDSwapPaneCtrl& pane);
  int32_t GetSelectedSwapPane() const;
  void SelectSwapPane(int32_t pane);
};

class YDColorButtonCtrl : public YDControl {
 public:
  explicit YDColorButtonCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  RGBColor& GetColor(RGBColor& color) const;
  void SetColor(const RGBColor& color);
};

class YDEditIntegerCtrl : public YDControl {
 public:
  explicit YDEditIntegerCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int32_t value, int16_t widthChars);
  int32_t GetEditInteger() const;
  bool GetEditInteger(int32_t& out) const;
  void SetEditInteger(int32_t value);
  void SelectText();
};

class YDEditRealCtrl : public YDControl {
 public:
  // The class stores no edit type, so each read and write has to name it. A field created with
  // kEditControlAngle should also be read and set with 2.
  static constexpr int16_t kEditControlReal = 1;
  static constexpr int16_t kEditControlAngle = 2;
  static constexpr int16_t kEditControlDimension = 3;
  static constexpr int16_t kEditControlCoordinateX = 4;
  static constexpr int16_t kEditControlCoordinateY = 5;

  explicit YDEditRealCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, double value, int16_t widthChars, int16_t editType);
  double GetEditReal(int16_t editType) const;
  bool GetEditReal(int16_t editType, double& out) const;
  void SetEditReal(double value, int16_t editType);
  void SelectText();
};

class YDEditPasswordCtrl : public YDControl {
 public:
  explicit YDEditPasswordCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t widthChars);
  // GetText, SetText and SetFocus hide the base versions rather than override them, as those are
  // not virtual. A call through a YDControl pointer or reference reaches the base version instead.
  TXString GetText() const;
  void SetText(const TXString& text);
  int32_t SetFocus();
  int32_t UpdateText();
};

class YDRadioGroupBoxCtrl : public YDControlsContainer {
 public:
  explicit YDRadioGroupBoxCtrl(TControlID id) : YDControlsContainer(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& text, int32_t flag);
  bool GetState() const;
  void SetState(bool on);
};

class YDCheckGroupBoxCtrl : public YDControlsContainer {
 public:
  explicit YDCheckGroupBoxCtrl(TControlID id) : YDControlsContainer(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& text, int32_t flag);
  bool GetState() const;
  void SetState(bool on);
};

// A subclass with its own handlers uses DEFINE_EVENT_DISPATH_MAP. The object has one map slot,
// filled by the most-derived declaring class, so a further subclass using the macro must list
// inherited handlers again. It must not forward to its parent's mapped DispatchEvent, which would
// read the slot as a map of another type.
class YDTabPaneCtrl : public YDControlsContainer {
 public:
  explicit YDTabPaneCtrl(TControlID id) : YDControlsContainer(id) {}
  virtual bool CreateControl(YDDialog* dialog, const TXString& title, int32_t frame);
};

class YDSwapPaneCtrl : public YDControlsContainer {
 public:
  explicit YDSwapPaneCtrl(TControlID id) : YDControlsContainer(id) {}
  // Unlike a tab pane, this page takes no title.
  virtual bool CreateControl(YDDialog* dialog, int32_t frame);
};

}  // namespace YDFC::YDUI
