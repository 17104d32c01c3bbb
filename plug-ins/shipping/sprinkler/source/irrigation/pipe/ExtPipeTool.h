// The pipe tool: draws a path with the host's polygon tool; the new pipe
// joins what lies at its two ends, takes the type chosen in the mode bar
// and, with auto-connect on, joins every free point object it touches.
#pragma once

#include <memory>

#include "data/DataPipe.h"
#include "network/ToolSinks.h"
#include "tools/ResourceContent.h"

namespace Irrigation::Extensions {

class CExtPipeTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtPipeTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtPipeTool_EventSink : public CConnectedPolygonTool_EventSink {
 public:
  explicit CExtPipeTool_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void SetToolName(const TXString& name) override;
  void OnObjectCreated(KDObjectHandle pipe) override;

  int32_t GetTypeMode() const { return fTypeMode; }
  bool GetAutoConnect() const { return fAutoConnect; }
  // The chosen saved pipe's catalogue data into the pipe type's defaults:
  // unforced, only while the document has no defaults yet.
  void ApplyPresetToDefaults(bool force);
  // The tool's defaults: a pipe record over the document's record format of
  // that name, defined when missing (host variable 9871 set around the
  // definition unless silent); null when the host gives none.
  static std::shared_ptr<Data::CDataPipe> GetToolDefaults(const TXString& recordName, bool silent);

 private:
  void UpdateModeHelpText();
  void OpenPreferences();
  void SetUpModeBarHelp();

  int32_t fVertexMode = 0;
  int32_t fTypeMode = 0;
  bool fAutoConnect = true;
  // The saved pipes of the mode bar's pop-up.
  Tools::CResourceContent fContent;
};

// "Main" for 0, "Drip Tubing" for 2, "Lateral" for any other type mode.
TXString PipeTypeOfMode(int32_t mode);

}  // namespace Irrigation::Extensions
