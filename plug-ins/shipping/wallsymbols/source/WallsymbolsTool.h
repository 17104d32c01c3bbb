// The wallsymbols tool: its extension, its state (kept for the sink's life,
// never saved) and its event sink.
#pragma once

#include <memory>

#include "WallPlacement.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace DupSymInWall {

inline constexpr YDIID kWallsymbolsClass = YDIID::FromString("{3904F3F7-3D2A-45D7-8460-D7D610D94D47}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kWallsymbolsDefinition;

struct WallsymbolsState {
  double offset = 0;  // inches
  bool offsetByClick = true;
  double spacing = 0;  // inches
  bool spacingByDrag = true;
  bool optionsPending = true;
  bool mode1 = false;
  int32_t count = 0;
  bool limitCount = false;
  PlacementRecord record;

  void FillRecord();
  void StoreRecord();
};

// The options dialog on a copy of the record; the copy replaces it on OK.
bool RunOptions(PlacementRecord& record);
// The screen's vertical pixels per inch over 96, measured once.
double ScreenScale();

class CDupSymInWallExt : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CDupSymInWallExt(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CDupSymInWallApp : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CDupSymInWallApp(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnEvent8() override;
  void OnEvent100() override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnComplete() override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent107() override;
  void OnGetCursor(TXString& cursorSpec) override;

  WallsymbolsState* State() const { return fState.get(); }

 private:
  void EndAction();
  std::unique_ptr<WallsymbolsState> fState;
};

}  // namespace DupSymInWall
