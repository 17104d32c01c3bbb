// The pathcopies tool: its extension, its state with the saved settings and
// the placement record, and its event sink.
#pragma once

#include <memory>

#include "Placement.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace DupAlongPath {

inline constexpr YDIID kPathcopiesClass = YDIID::FromString("{3904F3F1-3D2A-45D7-8460-D7D610D94D47}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kPathcopiesDefinition;

struct PathcopiesState {
  double distance = 0;  // inches
  bool drag = true;
  bool fixedDistance = true;
  int32_t number = 0;
  double startOffset = 0;
  bool startAtClick = true;
  bool tangent = false;
  int32_t mode = 1;
  PlacementRecord record;

  // The seven saved settings; what is absent keeps the table's value.
  void Load();
  // The settings into the record (the distance in world units); at the
  // first click also an empty path, selection and box.
  void FillRecord(bool firstClick);
  void StoreRecord();
  bool RunOptions();
};

class CDupAlongPathExt : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CDupAlongPathExt(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CDupAlongPathApp : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CDupAlongPathApp(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnEvent8() override;
  void OnEvent100() override;
  bool OnEvent102() override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnComplete() override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnPointRemoved(bool flag) override;
  void OnEvent107() override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  PathcopiesState* State() const { return fState.get(); }

 private:
  void ResetAction();
  std::unique_ptr<PathcopiesState> fState;
};

}  // namespace DupAlongPath
