// The irrigation controller: the timer and station controller of a system,
// a point object drawn from its symbol (or a locus where it has none), with
// catalogue data and nothing in the network to join. Its tool places it
// with the symbol and catalogue data of the chosen resource or the defaults.
#pragma once

#include "tools/ResourceContent.h"

#include "network/ExtConnectedObj.h"
#include "network/ObjectSinks.h"
#include "network/ToolSinks.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtControllerObjClass = YDIID::FromString("{EE4B6C4E-2FC3-4CFD-948B-08F542E49B59}");
inline constexpr YDIID kExtControllerToolClass = YDIID::FromString("{455FF1C8-ECF6-42F2-8D03-F17F49E0B6B1}");
inline constexpr const char* kControllerName = "IrrigationController";
// The circle that follows the cursor before a symbol is known: six inches.
inline constexpr double kControllerPreviewRadius = 6 * 25.4;

class CExtControllerObj_EventSink : public CConnectedObjectParametric_EventSink {
 public:
  explicit CExtControllerObj_EventSink(IYDUnknown* owner);
  int32_t OnInitProperties(int32_t codeRef) override;
  int32_t OnRecalculate() override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) override;
  // The symbol copied from the profile group, scaled by "Symbol Scale";
  // "Symbol Name" set to its definition's name.
  virtual void UpdateSymbol(KDObjectHandle object);
};

class CExtControllerObj : public CExtConnectedObj<CExtControllerObj_EventSink> {
 public:
  explicit CExtControllerObj(CallBackBlock* block);
  // Its pane; a controller has no network handles.
  void CreateProvider() override;
};

// The controller's object-info pane.
Yardlow::Extension::IEventSink* CreateControllerShapePane(IYDUnknown* extension);

class CExtControllerTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtControllerTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtControllerTool_EventSink : public CConnectedPointTool_EventSink {
 public:
  explicit CExtControllerTool_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnObjectCreated(KDObjectHandle object) override;
  double GetPreviewRadius() const { return fPreviewRadius; }

 private:
  // The chosen controller's catalogue data into the type's defaults (from
  // the pop-up always, at set-up only where the document lacks the type),
  // read inside an undo step thrown away.
  void RefreshFromResource(bool fromPopup);

  double fPreviewRadius = kControllerPreviewRadius;
  Tools::CResourceContent fContent;
};

}  // namespace Irrigation::Extensions
