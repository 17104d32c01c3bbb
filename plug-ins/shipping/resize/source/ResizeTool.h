// The resize tool: the selected 2D objects scaled by independent horizontal
// and vertical factors about a reference point, with three clicks
// (reference, "from", "to"); previewed while the third point moves and
// applied in one named undo event.
#pragma once

#include <memory>

#include "TransformState.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Resize {

inline constexpr YDIID kResizeToolClass = YDIID::FromString("{4F9F6820-08A1-11E2-892E-0800200C9A66}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kResizeDefinition;

class CResizeTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CResizeTool(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CResizeTool_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CResizeTool_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnComplete() override;

  const ToolFrames::TransformState* State() const { return fState.get(); }

 private:
  void Reset();
  void ShowHelp(int16_t index);
  bool ReadPoint(int32_t index, bool cursor, WorldPt& out) const;
  void LayOutDataBar();
  void Compute(const WorldPt& from, const WorldPt& to);
  void RevertOpenEvent();

  std::unique_ptr<ToolFrames::TransformState> fState;
};

}  // namespace Resize
