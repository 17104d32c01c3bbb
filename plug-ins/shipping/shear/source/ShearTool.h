// The shear tool: the selected 2D objects slanted about a reference point
// with the resize tool's three clicks; horizontal movement of the "from"
// point against its height gives the horizontal shear, vertical movement
// against its distance the vertical one.
#pragma once

#include <memory>

#include "TransformState.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Shear {

inline constexpr YDIID kShearToolClass = YDIID::FromString("{3062ED80-0656-11E2-892E-0800200C9A66}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kShearDefinition;

class CShearTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CShearTool(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CShearTool_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CShearTool_EventSink(IYDUnknown* owner);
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
  // Clicked point index, or the cursor, by the screen-plane rules.
  bool ReadPoint(int32_t index, bool cursor, WorldPt& out) const;
  void Compute(const WorldPt& from, const WorldPt& to);
  void RevertOpenEvent();

  std::unique_ptr<ToolFrames::TransformState> fState;
};

}  // namespace Shear
