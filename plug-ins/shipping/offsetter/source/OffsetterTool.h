// The offset tool: parallel copies of the selected objects, or the objects
// themselves moved, at a typed distance on the side of a click (by distance)
// or at the distance of a dragged point (by point).
#pragma once

#include <memory>

#include "OffsetState.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Offset {

inline constexpr YDIID kOffsetterClass = YDIID::FromString("{55F0F7B0-1789-11E2-892E-0800200C9A66}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kOffsetterDefinition;

class COffsetter : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit COffsetter(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class COffsetter_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit COffsetter_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnCustomBarEvent1() override;
  void OnCustomBarEvent3() override;
  void OnCustomBarEvent4Item(int16_t itemID, const void* itemData) override;
  void OnCustomBarEvent5Id(int16_t itemID) override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnEvent8() override;
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  OffsetState* State() const { return fState.get(); }

  // The custom data bar of one action: its id (0 none) and the distance the
  // user typed into its field and locked (the pointer null while none is).
  struct DataBarState {
    int64_t barID = 0;
    double* locked = nullptr;
    double lockedValue = 0;
  };

 private:
  void ReleaseBar();
  std::unique_ptr<OffsetState> fState;
  DataBarState fBar;
};

}  // namespace Offset
