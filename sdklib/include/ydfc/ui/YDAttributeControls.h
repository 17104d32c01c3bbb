// Controls that let a user pick a document attribute or a named thing:
// colour, pattern, line and marker pop-ups, the slider, pictures, thumbnail
// and image pop-ups, the class and layer choosers and the searchable
// pull-down. Beside the host calls they convert between RGB colours and
// document colour indices, between the host's 1-based item numbers and the
// SDK's 0-based indexes (-1 for none), and add missing names to a chooser
// before selecting them.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "ydfc/ui/YDControl.h"

namespace YDFC::Tools {
class CRGBColor;
}  // namespace YDFC::Tools

namespace YDFC::YDUI {

class YDDialog;

// The value of a marker pop-up, field by field as its host routines take it.
using SMarkerPopupValue = ::SMarkerStyle;


// The three operations of the extra choice that stands for an attribute taken
// from the object's class.
class YDClassChoiceOps {
 public:
  int32_t ShowClassChoice();
  void SelectClassChoice(bool select);
  bool IsClassChoiceSelected() const;

 protected:
  virtual ~YDClassChoiceOps() = default;
  virtual const YDControl& ChoiceControl() const = 0;
};

class YDColorPopupCtrl : public YDControl, public YDClassChoiceOps {
 public:
  explicit YDColorPopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  virtual bool CreateControl(YDDialog* dialog, int16_t width);
  Tools::CRGBColor& GetColor(Tools::CRGBColor& color) const;
  void SetColor(const Tools::CRGBColor& color);

 protected:
  const YDControl& ChoiceControl() const override { return *this; }
};

class YDColorPopupCustomCtrl : public YDControl {
 public:
  explicit YDColorPopupCustomCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  int32_t GetColorIndex() const;
  void SetColorIndex(const int16_t& colorIndex);
};

class YDPatternPopupCtrl : public YDControl {
 public:
  explicit YDPatternPopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  void GetPattern(int16_t& pattern, Tools::CRGBColor& foreground, Tools::CRGBColor& background) const;
  void SetPattern(int16_t pattern, const Tools::CRGBColor& foreground, const Tools::CRGBColor& background);
};

class YDLineAttributePopupCtrl : public YDControl, public YDClassChoiceOps {
 public:
  explicit YDLineAttributePopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  void GetLineAttribs(int32_t& lineStyle, int16_t& lineWeight) const;
  void SetLineAttribs(int32_t lineStyle, int16_t lineWeight);

 protected:
  const YDControl& ChoiceControl() const override { return *this; }
};

class YDLineStylePopupCtrl : public YDControl, public YDClassChoiceOps {
 public:
  explicit YDLineStylePopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  int32_t GetLineStyle() const;
  void SetLineStyle(int32_t lineStyle);

 protected:
  const YDControl& ChoiceControl() const override { return *this; }
};

class YDLineWeightPopupCtrl : public YDControl, public YDClassChoiceOps {
 public:
  explicit YDLineWeightPopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  int32_t GetLineWeight() const;
  void SetLineWeight(int16_t lineWeight);

 protected:
  const YDControl& ChoiceControl() const override { return *this; }
};

class YDMarkerPopupCtrl : public YDControl, public YDClassChoiceOps {
 public:
  explicit YDMarkerPopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog);
  void GetMarker(SMarkerPopupValue& value) const;
  void SetMarker(const SMarkerPopupValue& value);

 protected:
  const YDControl& ChoiceControl() const override { return *this; }
};

class YDSliderCtrl : public YDControl {
 public:
  explicit YDSliderCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int32_t data);
  int32_t GetSliderValue() const;
  void SetSliderValue(int32_t position);
  int32_t SetFlag(bool flag);
};

class YDPictureCtrl : public YDControl {
 public:
  explicit YDPictureCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int32_t width, int32_t height);
  virtual bool CreateControl(YDDialog* dialog, const TXString& image);
  int32_t SetImage(const TXString& image);
  int32_t SetImageEx(const TXString& image);
  // The holder's reference goes to the call: it is released once and the
  // holder emptied, whatever the host does.
  void SetImageObject(IYDUnknown*& holder);
};

class YDThumbnailPopupCtrl : public YDControl {
 public:
  explicit YDThumbnailPopupCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t value);
  bool RemoveAllItems();
  int32_t AddItem(int32_t value);
  int32_t AddResourceItem(int32_t listID, int32_t index);
  bool SelectItem(int32_t item);
  bool SetSelectedItem(int32_t item);
  bool SelectItemByValue(int32_t value);
  int32_t GetItemValue(int32_t item) const;
  int32_t FindItemByValue(int32_t value) const;
  int32_t GetSelectedItem() const;
  int32_t GetSelectedItemValue() const;
  int32_t GetItemCount() const;
};

class YDImagePopupCtrl : public YDControl {
 public:
  explicit YDImagePopupCtrl(TControlID id) : YDControl(id) {}
  // Image pop-ups exist only in layout resources.
  virtual bool CreateControl() { return false; }
  int32_t Update();
  int32_t RemoveAllItems();
  bool GetFlag() const;
  bool RemoveItem(int32_t item);
  int32_t FindItemByValue(int32_t value) const;
  // Entry index (0-based) of the host resource list listID.
  int32_t AddResourceItem(int32_t listID, int32_t index);
  // Entries 0 to count - 1; the last answer.
  int32_t AddAllResourceItems(int32_t listID, int32_t count);
  // The same for a resource list object (GetListID, GetCount).
  template <class ResourceList>
  int32_t AddResourceItem(const ResourceList& list, int32_t index) {
    return AddResourceItem(int32_t(list.GetListID()), index);
  }
  template <class ResourceList>
  int32_t AddAllResourceItems(const ResourceList& list) {
    return AddAllResourceItems(int32_t(list.GetListID()), int32_t(list.GetCount()));
  }
  int32_t AddObjectItem(KDObjectHandle object);
  int32_t GetItemCount() const;
  int32_t GetItemObject(int32_t item) const;
  int32_t GetItemIndexEx(int32_t value) const;
  int32_t GetSelectedItem() const;
  bool SelectItem(int32_t item);
  int32_t AddItemEx(int32_t a, int32_t b, void* c);
  int32_t SetResourceList(void* list);
  TXString& GetSelectedResourceName(TXString& out) const;
  void SelectResourceByName(const TXString& name);
};

// What the class and layer choosers have in common.
class YDChooserCtrl : public YDControl {
 public:
  int16_t GetSelectedIndex() const;
  void SelectIndex(int16_t index);
  void AddChoice(const TXString& text);
  bool FindChoice(const TXString& text, int64_t& index) const;
  int32_t GetChoiceCount() const;

 protected:
  explicit YDChooserCtrl(TControlID id) : YDControl(id) {}
  void SelectedChoiceText(TXString& out) const;
  // Selects text; a name that the host does not know as an object (isKnown
  // false) is added first when missing.
  void SelectByName(const TXString& text, bool isKnown);
};

class YDChooseClassPopupCtrl : public YDChooserCtrl, public YDClassChoiceOps {
 public:
  explicit YDChooseClassPopupCtrl(TControlID id) : YDChooserCtrl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t width);
  // The class list's own selection query; the layer chooser asks the wide
  // interface.
  int16_t GetSelectedIndex() const;
  void GetSelectedClassName(TXString& out) const { SelectedChoiceText(out); }
  void SelectClass(const TXString& name);
  // Two accounts differ on a name the chooser does not list: one has it
  // appended and then selected; the chooser's own account appends only a
  // name that is no existing class, and an existing class the chooser does
  // not list is neither added nor selected. The chooser's account defines
  // it.
  void SelectClassByName(const TXString& name) { SelectClass(name); }
  // Appends a class name as an entry, with no image.
  void AddClassChoice(const TXString& name) { AddChoice(name); }
  // The host brings the chooser's classes up to date (after entries of the
  // plug-in's own were added).
  void Refresh() { (void)GetChoiceCount(); }

 protected:
  const YDControl& ChoiceControl() const override { return *this; }
};

class YDChooseLayerPopupCtrl : public YDChooserCtrl {
 public:
  explicit YDChooseLayerPopupCtrl(TControlID id) : YDChooserCtrl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t width, int32_t kind);
  void GetSelectedLayerName(TXString& out) const { SelectedChoiceText(out); }
  void SelectLayer(const TXString& name);
};

class YDSearchablePulldownCtrl : public YDControl {
 public:
  explicit YDSearchablePulldownCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t width);
  // Two accounts name the clearing: the georeferencing dialogs' calls it
  // DeleteAllItems; the control's own, ClearItems (host operation 2109 with
  // false; ClearItemsEx passes true). The control's name holds.
  int32_t ClearItems();
  int32_t ClearItemsEx();
  int32_t AddItem(const TXString& name, const TXString& text, const TXString& extra1, const TXString& extra2);
  int32_t InsertItem(const TXString& name, const TXString& text, const TXString& extra1, const TXString& extra2);
  int32_t AddItemEx(const TXString& name, const TXString& text, const TXString& extra1, const TXString& extra2,
                    int32_t value);
  // An item listed under the group item whose key is parentKey.
  int32_t AddSubItem(const TXString& name, const TXString& text, const TXString& parentKey);
  int32_t GetItemText(const TXString& name, TXString& out) const;
  int32_t SetItemText(const TXString& name, const TXString& text);
  TXString& GetSelectedItem(TXString& out) const;
  bool SelectItem(const TXString& name);
};

}  // namespace YDFC::YDUI
