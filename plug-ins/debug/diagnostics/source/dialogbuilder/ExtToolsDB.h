// The Dialog Builder's drawing tools: one placement tool per common control
// kind (a click places one control of the kind) and the layout tools palette
// "DBTools", whose mode bar regenerates, edits, arranges, imports and
// exports the layout of the active layer.
#pragma once

#include <vector>

#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace DialogBuilder {

// The placement tools, in the order of the module's table.
struct PlacementToolRow {
  const char* universalName;
  const char* kind;
  YDIID classID;
  int16_t stringList;
  const char* icon;
};
const PlacementToolRow* PlacementTools(size_t& count);

class CToolPlaceControl_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  CToolPlaceControl_EventSink(IYDUnknown* owner, const char* kind) : YDTool_EventSink(owner), fKind(kind) {}
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) override {}
  void OnComplete() override;

 private:
  const char* fKind;
};

// One sink class per placement tool, made by that tool's extension; the
// classes differ only in the kind their row places.
template <int Row>
class CToolPlaceControlOf_EventSink : public CToolPlaceControl_EventSink {
 public:
  explicit CToolPlaceControlOf_EventSink(IYDUnknown* owner);
};

using CToolCheckBox_EventSink = CToolPlaceControlOf_EventSink<0>;
using CToolEditBox_EventSink = CToolPlaceControlOf_EventSink<1>;
using CToolGroupBox_EventSink = CToolPlaceControlOf_EventSink<2>;
using CToolImagePanel_EventSink = CToolPlaceControlOf_EventSink<3>;
using CToolImagePopup_EventSink = CToolPlaceControlOf_EventSink<4>;
using CToolListBrowser_EventSink = CToolPlaceControlOf_EventSink<5>;
using CToolPopup_EventSink = CToolPlaceControlOf_EventSink<6>;
using CToolPushButton_EventSink = CToolPlaceControlOf_EventSink<7>;
using CToolRadioButton_EventSink = CToolPlaceControlOf_EventSink<8>;
using CToolSlider_EventSink = CToolPlaceControlOf_EventSink<9>;
using CToolStaticText_EventSink = CToolPlaceControlOf_EventSink<10>;
using CToolSwap_EventSink = CToolPlaceControlOf_EventSink<11>;
using CToolTab_EventSink = CToolPlaceControlOf_EventSink<12>;

// One extension class per placement tool, told apart by its row.
template <int Row>
class CExtToolPlaceControl : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolPlaceControl(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

using CExtToolCheckBox = CExtToolPlaceControl<0>;
using CExtToolEditBox = CExtToolPlaceControl<1>;
using CExtToolGroupBox = CExtToolPlaceControl<2>;
using CExtToolImagePanel = CExtToolPlaceControl<3>;
using CExtToolImagePopup = CExtToolPlaceControl<4>;
using CExtToolListBrowser = CExtToolPlaceControl<5>;
using CExtToolPopup = CExtToolPlaceControl<6>;
using CExtToolPushButton = CExtToolPlaceControl<7>;
using CExtToolRadioButton = CExtToolPlaceControl<8>;
using CExtToolSlider = CExtToolPlaceControl<9>;
using CExtToolStaticText = CExtToolPlaceControl<10>;
using CExtToolSwap = CExtToolPlaceControl<11>;
using CExtToolTab = CExtToolPlaceControl<12>;

class CToolDBTools_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  using YDTool_EventSink::YDTool_EventSink;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) override {}
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnComplete() override;
};

inline constexpr YDIID kDBToolsClass = YDIID::FromString("{8C9F6045-E2D1-42C9-BF60-0051752C1E38}");

class CExtToolDBTools : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolDBTools(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// The renumber tool "DBTool": in the automatic mode completing it renumbers
// the whole layout from the next number; in the pick mode each click gives
// the clicked control the next number, written when the tool completes.
struct RenumberPick {
  int64_t number = 0;
  KDObjectHandle object = nullptr;
};

class CToolDBRenumber_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  using YDTool_EventSink::YDTool_EventSink;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;  // a click
  void OnPointRemoved(bool all) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;

  int64_t GetNextNumber() const { return fNext; }
  const std::vector<RenumberPick>& GetPicks() const { return fPicks; }

 private:
  int32_t Mode() const;
  void ShowMessage(int32_t mode) const;
  void UpdateButtons() const;

  int32_t fRememberedMode = 0;
  std::vector<RenumberPick> fPicks;
  int64_t fNext = 4;
};

inline constexpr YDIID kDBRenumberClass = YDIID::FromString("{E6359C55-4506-478C-9120-69F6190589FA}");

class CExtToolDBRenumber : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolDBRenumber(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace DialogBuilder
