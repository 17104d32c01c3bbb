// The point-of-connection and system-component tools: one click places the
// object, joined to the pipe under the cursor; a circle of the object's size
// follows the cursor. The two tools differ only in the names of one table.
#pragma once

#include "network/ToolSinks.h"

namespace Irrigation::Extensions {

struct SPointToolKind {
  enum EKind { kPOC, kSysComps, kValve, kOutlet };
  const char* toolName;    // "IrrigationPOCTool"
  const char* objectName;  // "IrrigationPOC"
  const char* strings;     // "ExtPOC"
  EKind kind;
  const int16_t* endKinds;  // what joins the object at its end
};
extern const SPointToolKind kPOCToolKind;
extern const SPointToolKind kSysCompsToolKind;
extern const SPointToolKind kValveToolKind;
extern const SPointToolKind kOutletToolKind;

class CExtPointObjTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  CExtPointObjTool(CallBackBlock* block, const SPointToolKind& kind);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  const SPointToolKind& fKind;
  TXString fName;
};

class CExtPointObjTool_EventSink : public CConnectedPointTool_EventSink {
 public:
  CExtPointObjTool_EventSink(IYDUnknown* owner, const SPointToolKind& kind);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnObjectCreated(KDObjectHandle object) override;

  double GetPreviewRadius() const { return fPreviewRadius; }

 private:
  const SPointToolKind& fKind;
  double fPreviewRadius = 6 * 25.4;
};

}  // namespace Irrigation::Extensions
