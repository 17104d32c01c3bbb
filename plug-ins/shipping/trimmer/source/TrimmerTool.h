// The trimmer tool: one click cuts away the clicked piece of a 2D object or
// wall. The host computes the cut; the tool picks the object, turns the
// pieces into document objects (undo, attributes, selection, auxiliary
// polylines, the site model's notices) and highlights what it would cut.
#pragma once

#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace TrimModule {

inline constexpr YDIID kTrimmerToolClass = YDIID::FromString("{93DED245-D073-476C-836D-6D3EBAA4C5DC}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kTrimmerDefinition;

// Types 2, 3, 4, 5, 6, 8, 13 and 21 as bits over the types 0 to 21.
inline constexpr uint32_t kTrimmableTypes = 0x20217C;
inline bool IsTrimmable(int16_t type) { return type >= 0 && type <= 21 && ((kTrimmableTypes >> type) & 1) != 0; }

class CExtTrimmer : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtTrimmer(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CTrimmer_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CTrimmer_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {}
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnInitByObject(KDObjectHandle object, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnComplete() override;
  bool OnEvent102() override { return true; }
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  uint8_t Mode() const { return fMode; }

 private:
  void ShowModeHelp();
  void Highlight();
  void TrimShape(KDObjectHandle object);
  void TrimWall(KDObjectHandle wall);

  uint8_t fMode = 0;
};

}  // namespace TrimModule
