// The drip outlet tool: draws a drip line or drip area with the host's
// polygon tool (joined to the pipe or valve where it starts), picks up the
// parameters of an existing drip outlet into the defaults, or turns a path
// object into a drip outlet (mass create).
#pragma once

#include "network/ToolSinks.h"
#include "tools/ResourceContent.h"

namespace Irrigation::Extensions {

class CExtOutletDripTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtOutletDripTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtOutletDripTool_EventSink : public CConnectedPolygonTool_EventSink {
 public:
  explicit CExtOutletDripTool_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void SetToolName(const TXString& name) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnGetCursor(TXString& cursorSpec) override;
  void OnObjectCreated(KDObjectHandle drip) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;

  // 0 insert, 1 pick up, 2 mass create.
  int32_t GetAction() const { return fAction; }
  // 0 drip line, 1 drip area.
  int32_t GetDripType() const { return fDripType; }

 private:
  void UpdateHelpText();
  void SetUpModeBarHelp();
  // The resource pop-up in insert and mass create, the drip type, polygon
  // modes and fillet only in insert.
  void EnableGroups();
  // The chosen drip tubing's catalogue data into the default record, read
  // inside an undo step thrown away; without force only where the document
  // lacks the default record.
  void LoadDefaults(bool force);
  void PickUp(KDObjectHandle picked);
  void MassCreate(KDObjectHandle picked);

  int32_t fAction = 0;
  int32_t fPreviousAction = 0;
  int32_t fDripType = 0;
  int32_t fPolygonMode = 0;
  Tools::CResourceContent fContent;
};

}  // namespace Irrigation::Extensions
