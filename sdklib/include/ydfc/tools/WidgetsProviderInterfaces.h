// The host's object-info widget list of one plug-in object kind, as the SDK
// sees it: the list (IWidgetProvider, borrowed, never counted), the host's
// widget record with the byte positions the SDK reads and writes, and the
// widget data classes reached from a record by a run-time checked downcast.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXStringFwd.h"
#include "YDTypes.h"
#include "IYDUnknown.h"

namespace Yardlow {
class IResourceManagerContent;
}

namespace YDFC::ExtensionSupport {

class YD_EXPORT_TYPE IWidgetData {
 public:
  virtual ~IWidgetData() = default;
};

// Pop-up widgets.
class YD_EXPORT_TYPE IWidgetDataPopup : public IWidgetData {
 public:
  virtual void ClearChoices() = 0;
  virtual void AddChoice(const TXString& key, const TXString& text) = 0;
  // The choices held, and choice n (from 0) with its key and text; false
  // for an n not below the count.
  virtual size_t GetChoiceCount() const = 0;
  virtual bool GetChoice(size_t n, TXString& key, TXString& text) const = 0;
};

// Resource pop-up widgets (kind 107): the row lists the resources of the
// content it is handed.
class YD_EXPORT_TYPE IWidgetDataResourcePopup : public IWidgetData {
 public:
  virtual void SetContent(Yardlow::IResourceManagerContent* content) = 0;
};

// Bound widgets (kinds 102 and 103).
class YD_EXPORT_TYPE IWidgetDataBound : public IWidgetData {
 public:
  virtual void SetBoundValue(uint32_t value) = 0;
  virtual void SetBoundFlag(bool flag) = 0;
};

// The host-side widget record. Only the named positions are the SDK's; the
// rest is the host's.
struct WidgetRecord {
  uint32_t headValue = 0;
  uint8_t hostReserved1[60] = {};
  bool flag1 = false;
  bool flag2 = false;
  bool flag3 = false;
  bool flag4 = false;
  int32_t level = 0;
  bool flag5 = false;
  uint8_t hostReserved2[15] = {};
  IWidgetData* data = nullptr;
};
static_assert(offsetof(WidgetRecord, flag1) == 64 && offsetof(WidgetRecord, flag2) == 65 &&
              offsetof(WidgetRecord, flag3) == 66 && offsetof(WidgetRecord, flag4) == 67 &&
              offsetof(WidgetRecord, level) == 68 && offsetof(WidgetRecord, flag5) == 72 &&
              offsetof(WidgetRecord, data) == 88);

// Bound widget kinds the SDK itself adds.
constexpr uint32_t kWidgetKindBound = 102;
constexpr uint32_t kWidgetKindBoundParam = 103;

class YD_EXPORT_TYPE IWidgetProvider {
 public:
  virtual ~IWidgetProvider() = default;
  virtual WidgetRecord* GetWidget(uint32_t id) = 0;
  virtual WidgetRecord* GetWidgetForData(uint32_t id) = 0;
  virtual bool AddWidget(uint32_t id, uint32_t kind, const TXString& text) = 0;
  virtual bool AddNamedWidget(uint32_t id, uint32_t kind, const TXString& name, const TXString& text) = 0;
  virtual bool AddWidgetWithValues(uint32_t id, intptr_t value1, intptr_t value2) = 0;
  virtual bool AddParamWidget(uint32_t id, const TXString& paramName) = 0;
  virtual intptr_t ForwardedOperation(intptr_t value1, intptr_t value2, intptr_t value3) = 0;
  virtual uint32_t GetWidgetIDForKey(const TXString& key) = 0;
  // Every widget of the list goes; the records handed out before are gone
  // with them.
  virtual void RemoveAllWidgets() {}
  // A parameter's widget, as the two-argument form, under the given label in
  // place of the host's label for the parameter.
  virtual bool AddParamWidget(uint32_t id, const TXString& paramName, const TXString& label) {
    return AddParamWidget(id, paramName) && SetWidgetText(id, label);
  }
  // The text (label) of a widget replaced; false for an id it does not know.
  virtual bool SetWidgetText(uint32_t id, const TXString& text) { return false; }
  // The text a widget holds for an object the pane shows (what the user
  // typed into an edit widget); false for an id it does not know.
  virtual bool GetWidgetText(uint32_t id, KDObjectHandle object, TXString& text) { return false; }
  // The widget the user is working in; -1 when there is none.
  virtual int32_t GetCurrentWidgetID() { return -1; }
  // Whether the pane shows at least one object.
  virtual bool AreObjectsShown() { return false; }
  // The mark of a widget whose value the object's style fixes; false for an
  // id it does not know.
  virtual bool SetWidgetStyleMark(uint32_t id, bool marked) { return false; }
  // How many widgets the list holds.
  virtual uint32_t GetWidgetCount() { return 0; }
};

}  // namespace YDFC::ExtensionSupport
