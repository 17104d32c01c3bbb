// The base of every plug-in dialog. A plug-in dialog builds its layout in
// CreateDialogLayout, binds controls to its variables in OnDDXInitialize,
// fills its controls in OnInitializeContent and handles control events through
// its event map; YDDialog turns the host's single event call-back of a modal
// layout dialog into that sequence, keeps data exchange, saved settings and
// style buttons up to date, and owns the control objects its accessors make.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "HostTypes.h"
#include "TXStringArray.h"
#include "ydfc/ui/YDControl.h"

namespace Yardlow {
class IResourceManagerContent;
}
namespace YDFC::Tools {
class YDSelectionSupport;
class YDStyleSupport;
}  // namespace YDFC::Tools

namespace YDFC::YDUI {

class YDCheckButtonCtrl;
class YDGroupBoxCtrl;
class YDListBoxCtrl;
class YDPullDownMenuCtrl;
class YDMarkerPopupCtrl;
class YDPictureCtrl;
class YDPushButtonCtrl;
class YDRadioButtonCtrl;
class YDRadioGroupBoxCtrl;
class YDStaticTextCtrl;
class YDTabPaneCtrl;
class YDTabCtrl;
class YDSwapPaneCtrl;
class YDSwapCtrl;
class YDThumbnailPopupCtrl;
class YDCheckGroupBoxCtrl;
class YDColorButtonCtrl;
class YDEditIntegerCtrl;
class YDEditRealCtrl;
class YDEditTextCtrl;
class YDEditPasswordCtrl;
class YDSliderCtrl;
class YDColorPopupCtrl;
class YDColorPopupCustomCtrl;
class YDPatternPopupCtrl;
class YDLineAttributePopupCtrl;
class YDLineStylePopupCtrl;
class YDLineWeightPopupCtrl;
class YDTreeCtrl;
class YDChooseClassPopupCtrl;
class YDChooseLayerPopupCtrl;
class YDImagePopupCtrl;
class YDSearchablePulldownCtrl;
class YDListBrowserCtrl;
class YDStyleButtonCtrl;
class YDStyleGroupButtonCtrl;
// The value of a marker pop-up, field by field as its host routines take it.
using SMarkerPopupValue = ::SMarkerStyle;

// Host event codes the dialog handles itself.
inline constexpr int32_t kDialogItemOK = 1;
inline constexpr int32_t kDialogItemCancel = 2;
inline constexpr int32_t kDialogEventSetUp = -12605;
inline constexpr int32_t kDialogEventSetDown = -12607;
inline constexpr int32_t kDialogEventListBrowser = -12760;
inline constexpr int32_t kDialogEvent12612 = -12612;
inline constexpr int32_t kDialogEvent12625 = -12625;
inline constexpr int32_t kDialogEvent12626 = -12626;
inline constexpr int32_t kDialogEvent12629 = -12629;
inline constexpr int32_t kDialogEvent12630 = -12630;
inline constexpr int32_t kDialogEvent12631 = -12631;
inline constexpr int32_t kDialogEvent12632 = -12632;
inline constexpr int32_t kDialogEvent12745 = -12745;

// Data-exchange kinds: which control class and variable type a binding has.
enum EDDXKind : int32_t {
  kDDXStaticText = 0,
  kDDXCheckBool = 1,
  kDDXCheckBoolean = 2,
  kDDXCheckThreeState = 3,
  kDDXCheckGroupBox = 4,
  kDDXColorButton = 5,
  kDDXEditInteger = 6,
  kDDXEditReal = 7,
  kDDXEditText = 8,
  kDDXEditPassword = 9,
  kDDXSlider = 10,
  kDDXRadioBool = 11,
  kDDXRadioBoolean = 12,
  kDDXRadioValue = 13,
  kDDXRadioGroupBox = 14,
  kDDXPulldownIndex16 = 15,
  kDDXPulldownIndex = 16,
  kDDXPulldownText = 17,
  kDDXPulldownData = 18,
  kDDXListBoxIndex16 = 19,
  kDDXListBoxIndex = 20,
  kDDXColorPopup = 21,
  kDDXColorPopupCustom = 22,
  kDDXPatternPopup = 23,
  kDDXLineAttribs = 24,
  kDDXLineStyle = 25,
  kDDXLineWeight = 26,
  kDDXMarkerPopup = 27,
  kDDXClassPopup16 = 28,
  kDDXClassPopup = 29,
  kDDXEditTextValue = 30,
  kDDXSearchEditBox = 31,
  kDDXLayerPopup = 32,
  kDDXSearchablePulldown = 33,
};

using TDDXToText = std::function<void(double value, TXString& text)>;
using TDDXFromText = std::function<double(const TXString& text)>;

// One binding of a control to plug-in variables.
struct SDDXEntry {
  int32_t kind = 0;
  TControlID controlID = 0;
  void* variable = nullptr;
  void* second = nullptr;
  void* third = nullptr;
  int32_t extra = 0;
  TXString secondName;
  TXString selectionName;
  uint32_t bitMask = 0;
  TDDXToText toText;
  TDDXFromText fromText;
};

// Converts a list index into its stored value (toStored) and back.
using TSavedValueMapper = std::function<int64_t(bool toStored, int64_t value)>;

// One remembered column width or selection.
struct SSavedValueEntry {
  TControlID controlID = 0;
  TControlID linkedID = 0;
  int64_t kindOrColumn = 0;  // column widths: the column; selections: 0 list box, 1 tab control
  TXString name;
  bool link = false;
  TSavedValueMapper mapper;
};

// What the dialog records per style button.
struct SStyleButtonEntry {
  TControlID controlID = 0;
  TXString parameter;
  int16_t state = 0;
  YDStyleButtonCtrl* button = nullptr;
  int32_t group = 0;
};

// Style states of a style button, and of a group of them.
inline constexpr int16_t kStyleByInstance = 0;
inline constexpr int16_t kStyleByStyle = 1;
inline constexpr int16_t kStyleByCatalog = 3;
inline constexpr int16_t kStyleGroupNone = 0;
inline constexpr int16_t kStyleGroupAll = 1;
inline constexpr int16_t kStyleGroupMixed = 2;

// The position of a dialog: vertical, then horizontal.
using SDialogPosition = ShortPoint;

class YDDialog : public YDControlsContainer {
 public:
  YDDialog();
  ~YDDialog() override;

  TControlID GetControlID() const override { return fControlID; }
  void AddFirstGroupControl(YDControl& control) override { AddFirstLayoutControl(control); }
  void OnSetUpEvent() override;
  void OnSetDownEvent() override;
  void OnInitializeContent() override {}
  void OnUpdateUI() override {}
  bool IsDataValid() override { return true; }
  void OnDDXInitialize() override = 0;
  void PreDispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) override {}
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override;
  void DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) override;
  void DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) override;

  virtual int32_t RunDialogLayout(const TXString& context, bool flag);
  virtual int32_t RunDialogLayout(const TXString& context);
  virtual TXString GetDialogTitle();
  virtual void SetDialogTitle(const TXString& title);
  virtual void EnableDefaultButton(bool enable);
  virtual void EnableCancelButton(bool enable);
  virtual void EnableControl(TControlID id, bool enable);
  virtual void ShowControl(TControlID id, bool show);
  // Binds a resource-manager content to a resource pop-up: the pop-up then
  // lists the content's entries and shows its choice.
  void SetControlResourceContent(TControlID id, Yardlow::IResourceManagerContent* content);
  virtual void SetControlHelpText(TControlID id, const TXString& text);
  virtual void AddBelowControl(YDControl& reference, YDControl& control, int16_t indent, int16_t spacing);
  virtual void AddRightControl(YDControl& reference, YDControl& control, int16_t indent, int16_t spacing);
  virtual void UpdateData(bool toControls);
  // The dialog's own form: with a control, that control alone. Callers that
  // write UpdateData (direction, control to leave out) mean every bound
  // control but that one: UpdateDataExcept, or the form with the option below.
  virtual void UpdateData(bool toControls, TControlID id);
  virtual void UpdateDataExcept(bool toControls, TControlID id);
  // With the option set, every bound control but the given one in that
  // direction; without it, that control alone.
  void UpdateData(bool toControls, TControlID id, bool allButThis) {
    if (allButThis)
      UpdateDataExcept(toControls, id);
    else
      UpdateData(toControls, id);
  }
  // The style support is the plug-in's; the dialog only points to it.
  virtual void SetStyleSupport(YDFC::Tools::YDStyleSupport* support, bool editingStyle);
  virtual ShortRect GetDialogRect();
  virtual SDialogPosition GetDialogPosition();
  virtual bool SetDialogPosition(int16_t left, int16_t top);
  virtual void GetDialogSize(int16_t& width, int16_t& height);
  virtual void SetDialogSize(int16_t width, int16_t height);
  virtual bool CreateDialogLayout() = 0;
  virtual void OnBeforeInitContent() {}
  virtual void OnDialogClosed(bool ok) {}
  virtual void OnRegisteredControlEvent(YDControl& control) {}
  virtual void OnHostEvent12612() {}
  virtual bool OnHostEvent12745(void* data) { return false; }
  virtual void OnStyleButtonEvent(TControlID id);
  virtual void OnStyleGroupButtonEvent(TControlID id);
  virtual bool OnHostEvent12629(int32_t a, int32_t b) { return false; }
  virtual void OnHostEvent12630(int32_t a, int32_t b) {}
  virtual bool OnHostEvent12631(int32_t a, int32_t b) { return false; }
  virtual void OnHostEvent12632(int32_t a, int32_t b) {}
  virtual void OnHostEvent12625(int32_t a, void* record) {}
  virtual void OnHostEvent12626(int32_t a, void* record) {}
  virtual void LoadStyleButtonStrings();
  virtual void AddStyleButton(TControlID button, int32_t group, const TXString& parameter, TControlID linked1 = 0,
                              TControlID linked2 = 0, TControlID linked3 = 0, TControlID linked4 = 0);
  virtual void AddStyleGroupButton(TControlID button, int32_t group, TControlID companion = 0);
  virtual void AddStyleButtonControl(TControlID button, TControlID linked);
  virtual void AddStyleButtonParameter(TControlID button, const TXString& parameter);
  virtual void ApplyStyleButtonStates();
  virtual void UpdateStyleControls();
  virtual void UpdateStyleGroupButtons();
  virtual void UpdateStyleGroupButton(int32_t group);
  virtual void RefreshStyleButtons();
  virtual void ReservedDialog61() {}
  virtual void ReservedDialog62() {}
  // The last hook: the enlarged image view hands it the preview it attaches.
  virtual void ReservedDialog63(YDControl&) {}

  // Lifecycle and dispatch.
  int32_t GetDialogID() const { return fControlID; }
  static void HostEventCallback(int32_t dialogID, int32_t* itemCode, void* data, void* environment);
  void HandleHostEvent(int32_t* itemCode, void* data);
  void CloseDialog(bool ok);
  // Writes an item code into every code the host is waiting for (0 keeps the
  // dialog open).
  void SetPendingItemCode(int32_t item) {
    for (int32_t* code : fItemCodes)
      if (code) *code = item;
  }
  void RegisterControl(YDControl* control, bool owned);
  YDControl* FindControl(TControlID id) const;
  void AddSubHandler(YDControlsContainer* container);
  void AddSubHandler(YDControlsContainer& container) { AddSubHandler(&container); }
  YDDialogEventArgs MakeEventArgs(int32_t itemCode) const { return YDDialogEventArgs(GetDialogID(), itemCode, nullptr); }
  YDDialogEventArgs MakeEventArgs(const YDControl& control) const {
    return YDDialogEventArgs(GetDialogID(), control.GetControlID(), nullptr);
  }
  bool IsSetUpDone() const { return fSetUpDone; }
  // The dialog's own event map (a dialog never uses the container's).
  std::shared_ptr<void>& EventMapSlot() { return fDialogEventMap; }

  // Layout creation.
  bool CreateLayout(const TXString& title, const TXString& okText, const TXString& cancelText, bool flag,
                    bool resizeWidth, bool resizeHeight);
  bool CreateLayoutFromStrings(int16_t stringList, int16_t titleIndex, int16_t okIndex, int16_t cancelIndex, bool flag,
                               bool resizeWidth, bool resizeHeight);
  bool CreateDialogLayoutFromRsrc(int16_t resourceID);
  bool CreateDialogLayoutFromRsrc(int16_t resourceID, char* buffer);
  bool CreateDialogLayoutFromYDR(const char* layoutPath);
  void AddFirstLayoutControl(YDControl& control);

  // OK and Cancel help texts, further host requests about the dialog.
  void SetDefaultButtonHelpText(const TXString& text);
  void SetCancelButtonHelpText(const TXString& text);
  void SetDefaultButtonHelpText(int16_t stringList, int16_t index);
  void SetCancelButtonHelpText(int16_t stringList, int16_t index);
  void SetContextText(const TXString& text);
  int32_t StartTimer(int32_t interval);
  int32_t StopTimer(int32_t a = 0, int32_t b = 0);
  void SetHostDialogFlag(bool value);

  // Alerts.
  static void AlertInform(const TXString& text, const TXString& advice, bool minor);
  static int32_t AlertQuestion(const TXString& question, const TXString& advice, int32_t defaultType,
                               const TXString& t1, const TXString& t2, const TXString& t3, const TXString& t4);
  static void AlertNotice(const TXString& text, const TXString& advice);
  // The same alert (host routine 995) under the name the layout editor's
  // commands call it by.
  static void AlertMessage(const TXString& text, const TXString& advice) { AlertNotice(text, advice); }
  // The host's error alert; returns when the user has closed it.
  static void AlertError(const TXString& text, const TXString& advice);
  static int32_t AlertInformEx(const TXString& text, const TXString& advice, int32_t a, int32_t b, int32_t c);
  static int32_t AlertQuestionEx(const TXString& text, const TXString& advice, int32_t a, int32_t b, int32_t c,
                                 bool flag);

  // Saved settings and geometry.
  void SetSavedSettingsTag(const TXString& category);
  void SetSavedSettingsTag(const TXString& category, const TXString& name);
  const TXString& GetSavedSettingsKey() const { return fSavedKey; }
  void SetSavedSettingValue(const TXString& name, const TXString& value);
  bool GetSavedSettingValue(const TXString& name, TXString& value);
  TXString GetSavedSettingValue(const TXString& name, const TXString& defaultValue);
  void TransferSavedGeometry(bool load);
  void StoreSavedControlValues();
  void AddSavedColumnWidth(TControlID listBrowser, int16_t column, const TXString& name);
  void AddSavedListSelection(TControlID listBox, TControlID swapControl, const TXString& name, bool link,
                             TSavedValueMapper mapper = {});
  void AddSavedTabSelection(TControlID tabControl, const TXString& name);
  // The same remembered pane of a tab control under its other name.
  void AddSavedPaneControl(TControlID tabControl, const TXString& name) { AddSavedTabSelection(tabControl, name); }
  // And under the name of a saved control value: the selected pane is the
  // value a tab control keeps.
  void AddSavedControlValue(TControlID tabControl, const TXString& name) { AddSavedTabSelection(tabControl, name); }
  TSavedValueMapper GetSavedSelectionMapper(TControlID listBox, TControlID swapControl) const;
  const ShortRect& GetSavedRect() const { return fSavedRect; }

  // Typed control accessors: the registered control of the ID when it has the
  // class, null when it has another, else a new owned one.
  YDCheckButtonCtrl* GetCheckButtonCtrlByID(TControlID id);
  YDCheckButtonCtrl* GetCheckBoxCtrlByID(TControlID id);
  YDGroupBoxCtrl* GetGroupBoxCtrlByID(TControlID id);
  YDListBoxCtrl* GetListBoxCtrlByID(TControlID id);
  YDPullDownMenuCtrl* GetPullDownMenuCtrlByID(TControlID id);
  YDMarkerPopupCtrl* GetMarkerPopupCtrlByID(TControlID id);
  YDPictureCtrl* GetPictureCtrlByID(TControlID id);
  YDPushButtonCtrl* GetPushButtonCtrlByID(TControlID id);
  YDRadioButtonCtrl* GetRadioButtonCtrlByID(TControlID id);
  YDRadioGroupBoxCtrl* GetRadioGroupBoxCtrlByID(TControlID id);
  YDStaticTextCtrl* GetStaticTextCtrlByID(TControlID id);
  YDTabPaneCtrl* GetTabPaneCtrlByID(TControlID id);
  YDTabCtrl* GetTabCtrlByID(TControlID id);
  YDSwapPaneCtrl* GetSwapPaneCtrlByID(TControlID id);
  YDSwapCtrl* GetSwapCtrlByID(TControlID id);
  YDThumbnailPopupCtrl* GetThumbnailPopupCtrlByID(TControlID id);
  YDCheckGroupBoxCtrl* GetCheckGroupBoxCtrlByID(TControlID id);
  YDColorButtonCtrl* GetColorButtonCtrlByID(TControlID id);
  YDEditIntegerCtrl* GetEditIntegerCtrlByID(TControlID id);
  YDEditRealCtrl* GetEditRealCtrlByID(TControlID id);
  YDEditTextCtrl* GetEditTextCtrlByID(TControlID id);
  YDEditPasswordCtrl* GetEditPasswordCtrlByID(TControlID id);
  YDSliderCtrl* GetSliderCtrlByID(TControlID id);
  YDColorPopupCtrl* GetColorPopupCtrlByID(TControlID id);
  YDColorPopupCustomCtrl* GetColorPopupCustomCtrlByID(TControlID id);
  YDPatternPopupCtrl* GetPatternPopupCtrlByID(TControlID id);
  YDLineAttributePopupCtrl* GetLineAttributePopupCtrlByID(TControlID id);
  YDLineStylePopupCtrl* GetLineStylePopupCtrlByID(TControlID id);
  YDLineWeightPopupCtrl* GetLineWeightPopupCtrlByID(TControlID id);
  YDTreeCtrl* GetTreeCtrlByID(TControlID id);
  YDChooseClassPopupCtrl* GetChooseClassPopupCtrlByID(TControlID id);
  YDChooseLayerPopupCtrl* GetChooseLayerPopupCtrlByID(TControlID id);
  YDImagePopupCtrl* GetImagePopupCtrlByID(TControlID id);
  YDSearchablePulldownCtrl* GetSearchablePulldownCtrlByID(TControlID id);
  YDListBrowserCtrl* GetListBrowserCtrlByID(TControlID id);
  YDStyleButtonCtrl* GetStyleButtonCtrlByID(TControlID id);
  YDStyleGroupButtonCtrl* GetStyleGroupButtonCtrlByID(TControlID id);

  // Data exchange: registration (in OnDDXInitialize).
  void AddDDX_StaticText(TControlID id, TXString* text, const TXString& name = {});
  void AddDDX_CheckButton(TControlID id, bool* value, const TXString& name = {});
  void AddDDX_CheckButton(TControlID id, uint8_t* value, const TXString& name = {});
  void AddDDX_CheckButton(TControlID id, int16_t* threeState, const TXString& name = {});
  void AddDDX_CheckButton(TControlID id, bool* value, uint32_t bitMask, const TXString& name);
  void AddDDX_CheckButton(TControlID id, uint8_t* value, uint32_t bitMask, const TXString& name);
  void AddDDX_CheckButton(TControlID id, int16_t* threeState, uint32_t bitMask, const TXString& name);
  void AddDDX_CheckGroupBox(TControlID id, bool* value, const TXString& name = {});
  void AddDDX_CheckGroupBox(TControlID id, bool* value, uint32_t bitMask, const TXString& name);
  void AddDDX_ColorButton(TControlID id, RGBColor* color, const TXString& name = {});
  void AddDDX_EditInteger(TControlID id, int32_t* value, const TXString& name = {});
  void AddDDX_EditReal(TControlID id, double* value, int32_t editType, const TXString& name = {});
  void AddDDX_EditText(TControlID id, TXString* text, const TXString& name = {});
  void AddDDX_EditPassword(TControlID id, TXString* text, const TXString& name = {});
  void AddDDX_Slider(TControlID id, int32_t* value, const TXString& name = {});
  void AddDDX_RadioButton(TControlID id, bool* value, const TXString& name = {});
  void AddDDX_RadioButton(TControlID id, uint8_t* value, const TXString& name = {});
  void AddDDX_RadioButton(TControlID id, int32_t* variable, int32_t value, const TXString& name = {});
  void AddDDX_RadioButtonValue(TControlID id, int32_t* variable, int32_t value, const TXString& name = {}) {
    AddDDX_RadioButton(id, variable, value, name);
  }
  void AddDDX_RadioGroupBox(TControlID id, bool* value, const TXString& name = {});
  void AddDDX_PulldownMenu(TControlID id, int16_t* index, const TXString& name = {});
  void AddDDX_PulldownMenu(TControlID id, size_t* index, const TXString& name = {});
  void AddDDX_PulldownMenuText(TControlID id, TXString* text, const TXString& name = {});
  void AddDDX_PulldownMenuData(TControlID id, int32_t* data, const TXString& name = {});
  void AddDDX_ListBox(TControlID id, int16_t* index, const TXString& name = {});
  void AddDDX_ListBox(TControlID id, size_t* index, const TXString& name = {});
  void AddDDX_ColorPopup(TControlID id, RGBColor* color, bool exchangeBlackAndWhite, const TXString& name = {});
  void AddDDX_ColorPopupCustom(TControlID id, int16_t* colorIndex, const TXString& name = {});
  void AddDDX_PatternPopup(TControlID id, int16_t* pattern, RGBColor* foreground, RGBColor* background,
                           const TXString& name = {});
  void AddDDX_LineAttribsPopup(TControlID id, int32_t* lineStyle, int16_t* lineWeight);
  void AddDDX_LineAttribsPopup(TControlID id, int32_t* lineStyle, int16_t* lineWeight, const TXString& name,
                               const TXString& secondName);
  void AddDDX_LineStylePopup(TControlID id, int32_t* lineStyle, const TXString& name = {});
  void AddDDX_LineWeightPopup(TControlID id, int16_t* lineWeight, const TXString& name = {});
  void AddDDX_MarkerPopup(TControlID id, SMarkerPopupValue* marker, const TXString& name = {});
  // Two accounts differ on the fourth argument: one gives a saved-setting
  // name; the dialog's own account of the class-chooser bindings gives an
  // extra entry appended to the chooser, and that one defines it. No
  // class-chooser binding keeps a saved setting.
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection);
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection, const TXString& extraEntry);
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection, const TXString& extraEntry,
                               const TXStringArray& entries);
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection, const TXStringArray& entries);
  // A class chooser with items of its own appended before the document's
  // classes, bound to a 1-based position: 1 is the first item; 0 or less
  // selects the class by its name and takes that class's position.
  void AddDDX_ChooseClassPopupWithItems(TControlID id, TXString* value, int16_t* position, const TXStringArray& items,
                                        const TXString& name = {});
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection);
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection, const TXString& extraEntry);
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection, const TXString& extraEntry,
                               const TXStringArray& entries);
  void AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection, const TXStringArray& entries);
  void AddDDX_ChooseLayerPopup(TControlID id, TXString* value, int16_t* selection);
  void AddDDX_ChooseLayerPopup(TControlID id, TXString* value, int16_t* selection, const TXStringArray& entries);
  void AddDDX_EditTextValue(TControlID id, double* value, TDDXToText toText, TDDXFromText fromText,
                            const TXString& name = {});
  void AddDDX_SearchEditBox(TControlID id, TXString* text, const TXString& name = {});
  void AddDDX_SearchablePulldownMenu(TControlID id, TXString* text, const TXString& name = {});

  // Data exchange: the engine and its queries.
  void ClearDDX();
  void TransferDDXData(bool toControls, TControlID control, uint8_t option);
  const std::vector<SDDXEntry>& GetDDXEntries() const { return *fBindings; }
  // The selection support is the plug-in's; the dialog only points to it.
  // Attaching empties the radio-group map; null detaches.
  void SetSelectionSupport(YDFC::Tools::YDSelectionSupport* support) {
    fSelection = support;
    fRadioGroups.clear();
  }
  YDFC::Tools::YDSelectionSupport* GetSelectionSupport() const { return fSelection; }
  void AddSelectionRadioGroup(const TXString& name, int32_t group);
  bool SetDDXSelectionName(TControlID control, const TXString& name);
  bool IsSelectionValueMixed(TControlID control) const;
  bool IsSelectionValueChanged(TControlID control) const;
  void MarkSelectionChanged(TControlID id, YDDialogEventArgs& args);
  bool SetDDXValueFromText(TControlID id, const TXString& text);
  bool GetDDXValueAsText(TControlID id, TXString& out) const;

  // Style buttons.
  YDFC::Tools::YDStyleSupport* GetStyleSupport() const { return fStyleSupport; }
  bool IsEditingStyle() const { return fEditingStyle; }
  const std::map<TControlID, SStyleButtonEntry>& GetStyleButtons() const { return fStyleButtons; }

 protected:
  template <class C>
  C* GetCtrlByID(TControlID id);
  void AppendDDX(SDDXEntry entry) { fBindings->push_back(std::move(entry)); }
  int16_t GroupStateOf(int32_t group) const;
  void MarkCatalogControlled(const SStyleButtonEntry& entry);

 private:
  struct RegisteredControl {
    YDControl* control;
    bool owned;
  };
  void AfterEvent();
  void StoreSelection(const SSavedValueEntry& entry);
  void RestoreSelections();
  void TransferEntry(SDDXEntry& entry, bool toControls);
  template <class C>
  void FillChooser(TControlID id, const TXString* extra, const TXStringArray* entries);

  std::shared_ptr<void> fDialogEventMap;
  bool fSetUpDone = false;
  std::vector<int32_t*> fItemCodes;
  std::unique_ptr<std::vector<RegisteredControl>> fRegistry;
  std::unique_ptr<std::vector<YDControlsContainer*>> fSubHandlers;
  std::unique_ptr<std::vector<SDDXEntry>> fBindings;
  YDFC::Tools::YDSelectionSupport* fSelection = nullptr;
  std::map<TXString, int32_t> fRadioGroups;
  TXString fSavedCategory;
  TXString fSavedName;
  TXString fSavedKey;
  std::list<SSavedValueEntry> fSavedColumns;
  std::list<SSavedValueEntry> fSavedSelections;
  ShortRect fSavedRect;
  std::vector<YDStyleGroupButtonCtrl*> fStyleGroupButtons;
  std::map<TControlID, SStyleButtonEntry> fStyleButtons;
  YDFC::Tools::YDStyleSupport* fStyleSupport = nullptr;
  bool fEditingStyle = false;
  TXString fStyleHelpText;
  TXString fStyleByStyleText;
  TXString fStyleByInstanceText;
  TXString fStyleByCatalogText;
};

template <class C>
C* YDDialog::GetCtrlByID(TControlID id) {
  if (YDControl* found = FindControl(id)) return dynamic_cast<C*>(found);
  C* made = new C(id);
  made->SetParentDialog(this);
  RegisterControl(made, true);
  return made;
}

}  // namespace YDFC::YDUI
