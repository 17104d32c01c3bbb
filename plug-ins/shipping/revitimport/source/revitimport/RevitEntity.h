// The "RevitEntity" object: what no element reader turns into native objects
// arrives as one of these, its content a group of the element's geometry.
// Its regeneration marks it as an IFC building-element proxy and joins solid
// pieces into one solid, once. Its shape pane has one button that opens the
// geometry for editing, as a special edit of the object does.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ObjectProviders.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace Revit {

// A "RevitEntity" object: made at a point (host request 20262 follows), or
// wrapped by handle.
class CRevitEntityObject : public YDFC::YDObjects::YDParametricObj {
 public:
  explicit CRevitEntityObject(const WorldPt& location);
  explicit CRevitEntityObject(KDObjectHandle h);
};

// Opens the entity's content group for editing (host request 5614); nothing
// without an entity or content.
void EditEntityGeometry(KDObjectHandle entity);

class CRevitEntityObject_ShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CRevitEntityObject_ShapePane(IYDUnknown* owner);
  void InitWidgets(int32_t objectType, IExtendedProps* props) override;
  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }
  void Deactivate() override { fObject = nullptr; }
  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& first, bool& second) override;
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent&) override { return false; }
  KDObjectHandle ShownObject() const { return fObject; }

 private:
  KDObjectHandle fObject = nullptr;
};

}  // namespace Revit

namespace RevitImport {

inline constexpr YDIID kRevitEntityClass = YDIID::FromString("{CE237802-4866-488C-8EE2-C795C815944F}");

class CExtObjRevitEntity : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjRevitEntity(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

class CRevitEntityObjectApp : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  explicit CRevitEntityObjectApp(IYDUnknown* owner) : YDParametric_EventSink(owner) {}
  int32_t OnInitProperties(int32_t objectType) override;
  int32_t OnRecalculate() override;
  int32_t OnSpecialEditDefault() override;
};

// The regeneration of one entity (the sink's recalculation, by handle).
void RegenerateRevitEntity(KDObjectHandle entity);

}  // namespace RevitImport
