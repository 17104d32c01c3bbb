// The shelf's extensions: the parametric object "RJ KX Shelf" with its event
// sink, the shelf tool "RJ KX Shelf Tool" on the furniture tools' sink base,
// and the availability service other modules ask for.
#pragma once

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"
#include "IYDSingletonUnknown.h"

// {7625B7B6-247C-4D9F-9E85-68382E2F0AF0}
inline constexpr YDIID IID_IShelfPluginIsAvailable = YDIID::FromString("{7625B7B6-247C-4D9F-9E85-68382E2F0AF0}");

class YD_EXPORT_TYPE IShelfPluginIsAvailable : public IYDSingletonUnknown {
 public:
  virtual int32_t IsShelfPluginAvailable() = 0;
};

// The object the host asks for to learn that the shelf module is present;
// its count never deletes it (the module does at -5).
class ShelfPluginIsAvailable : public IShelfPluginIsAvailable {
 public:
  explicit ShelfPluginIsAvailable(CallBackBlock* callBack) : fCallBack(callBack) {}
  virtual ~ShelfPluginIsAvailable() = default;
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    if (fCount > 0) --fCount;
    return uint32_t(fCount);
  }
  int32_t IsShelfPluginAvailable() override { return 0; }
  int32_t GetCount() const { return fCount; }

 private:
  int32_t fCount = 0;
  CallBackBlock* fCallBack;
};

namespace Shelf {

class CExtShelf : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtShelf(CallBackBlock* callBack);
  ~CExtShelf() override = default;
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;
  static const YDIID* ClassID();

 private:
  TXString fUniversalName;
};

class CShelf_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t objectType) override;
  int32_t OnPreferences() override;
  int32_t OnSpecialEditDefault() override;
  TXString GetToolName() override { return TXString("RJ KX Shelf Tool"); }
};

}  // namespace Shelf

// The base of the furniture tools: the host's point tool places the object
// kind; initialising the tool from an object prepares the kind's definition
// from it, and completing it first makes sure the kind's definition exists.
class CExtFurnitureTool_EventSink : public YDFC::ExtensionSupport::YDToolDefaultPoint_EventSink {
 public:
  CExtFurnitureTool_EventSink(IYDUnknown* owner, const char* universalName);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnInitByObject(KDObjectHandle object, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnComplete() override;
  void EnsureDefinition();
};

namespace ShelfTool {

class CExtShelfTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtShelfTool(CallBackBlock* callBack);
  ~CExtShelfTool() override = default;
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;
  static const YDIID* ClassID();

 private:
  TXString fUniversalName;
};

// The shelf tool answers two messages in its own way: initialised from an
// object it stores the object's class and furniture data as the defaults of
// the next shelf (where the furniture tool base only prepares the kind's
// definition), and its cursor is the small crosshair (where the base leaves
// the point tool's). The shelf tool and its event sink disagree here: the
// shelf tool's messages give it these two answers, while its sink would
// override nothing but its destructor. The messages are the shelf tool's to
// define, so the sink answers them; the furniture tool base keeps its own
// steps for the kinds built on it alone.
class CExtShelfTool_EventSink : public CExtFurnitureTool_EventSink {
 public:
  explicit CExtShelfTool_EventSink(IYDUnknown* owner) : CExtFurnitureTool_EventSink(owner, "RJ KX Shelf") {}
  void OnInitByObject(KDObjectHandle object, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
};

}  // namespace ShelfTool

// The other furniture kinds' tools share the shelf tool's sink; the module
// registers none of them.
namespace CabinetTool {
class CExtCabinetTool_EventSink : public CExtFurnitureTool_EventSink {
 public:
  explicit CExtCabinetTool_EventSink(IYDUnknown* owner) : CExtFurnitureTool_EventSink(owner, "RJ Cabinet") {}
};
}  // namespace CabinetTool

namespace CupboardTool {
class CExtCupboardTool_EventSink : public CExtFurnitureTool_EventSink {
 public:
  explicit CExtCupboardTool_EventSink(IYDUnknown* owner) : CExtFurnitureTool_EventSink(owner, "RJ KX Cupboard") {}
};
}  // namespace CupboardTool

namespace WardrobeTool {
class CExtWardrobeTool_EventSink : public CExtFurnitureTool_EventSink {
 public:
  explicit CExtWardrobeTool_EventSink(IYDUnknown* owner) : CExtFurnitureTool_EventSink(owner, "RJ KX Wardrobe") {}
};
}  // namespace WardrobeTool
