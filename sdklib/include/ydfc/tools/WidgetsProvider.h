// The SDK's handle on the host's object-info widget list of one plug-in
// object kind, for the length of one widget-preparation handler: adds
// widgets and hands out CWidget views through which a widget's settings and
// pop-up choices change. Without the host's service or list every operation
// does nothing and every CWidget is empty.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/WidgetsProviderInterfaces.h"

class IExtendedProps;

namespace YDFC::ExtensionSupport {

class CWidgetsEditProvider {
 public:
  // A short-lived view of one host widget record; setters chain and do
  // nothing on an empty view.
  class CWidget {
   public:
    CWidget() = default;
    explicit CWidget(WidgetRecord* record) : fRecord(record) {}
    CWidget(const CWidgetsEditProvider& provider, uint32_t id);
    virtual ~CWidget() = default;

    WidgetRecord* GetRecord() const { return fRecord; }
    bool IsEmpty() const { return fRecord == nullptr; }
    uint32_t GetHeadValue() const { return fRecord ? fRecord->headValue : 0; }
    CWidget& SetLevel(int32_t level);
    CWidget& SetFlag1(bool value);
    CWidget& SetFlag2(bool value);
    CWidget& SetFlag3(bool value);
    CWidget& SetFlag4(bool value);
    CWidget& SetFlag5(bool value);
    // The meanings the shape panes give the first two flags and the level:
    // the record's first flag byte shows the widget, the second enables it,
    // and the level indents it under a group header.
    CWidget& SetVisible(bool value) { return SetFlag1(value); }
    CWidget& SetEnabled(bool value) { return SetFlag2(value); }
    CWidget& SetIndent(int32_t level) { return SetLevel(level); }
    CWidget& ClearPopupChoices();
    CWidget& AddPopupChoice(const TXString& key, const TXString& text);

   private:
    template <class T>
    CWidget& Set(T WidgetRecord::*field, T value);
    IWidgetDataPopup* Popup() const;

    WidgetRecord* fRecord = nullptr;
  };

  CWidgetsEditProvider(int32_t codeRef, int32_t second);
  CWidgetsEditProvider(IExtendedProps* props, int32_t codeRef, int32_t second);
  CWidgetsEditProvider(KDObjectHandle object, int32_t second);
  CWidgetsEditProvider(IExtendedProps* props, void* hostContext);
  virtual ~CWidgetsEditProvider();
  CWidgetsEditProvider(const CWidgetsEditProvider&) = delete;
  CWidgetsEditProvider& operator=(const CWidgetsEditProvider&) = delete;

  IWidgetProvider* GetWidgetProvider() const { return fWidgets; }
  IWidgetProvider* GetWidgetList() const { return fWidgets; }

  CWidget AddParamWidget(uint32_t id, const TXString& paramName);
  CWidget AddParamWidget(const TXString& key, const TXString& paramName);
  // A parameter's widget under the given label.
  CWidget AddParamWidget(uint32_t id, const TXString& paramName, const TXString& label);
  CWidget AddWidget(uint32_t id, uint32_t kind, const TXString& text);
  CWidget AddWidget(const TXString& key, uint32_t kind, const TXString& text);
  CWidget AddNamedWidget(uint32_t id, uint32_t kind, const TXString& name, const TXString& text);
  CWidget AddNamedWidget(const TXString& key, uint32_t kind, const TXString& name, const TXString& text);
  CWidget AddWidgetWithValues(uint32_t id, intptr_t value1, intptr_t value2);
  CWidget AddWidgetWithValues(const TXString& key, intptr_t value1, intptr_t value2);
  CWidget AddBoundWidget(uint32_t id, uint32_t value, bool flag, const TXString& text);
  CWidget AddBoundWidget(const TXString& key, uint32_t value, bool flag, const TXString& text);
  CWidget AddBoundParamWidget(uint32_t id, uint32_t value, const TXString& text, const TXString& name);
  CWidget AddBoundParamWidget(const TXString& key, uint32_t value, const TXString& text, const TXString& name);
  CWidget AddBoundParamWidget(uint32_t id, uint32_t value, const TXString& text);
  CWidget AddBoundParamWidget(const TXString& key, uint32_t value, const TXString& text);
  CWidget GetWidget(uint32_t id) const;
  // Every widget of the list removed; nothing without the host's list.
  void RemoveAllWidgets();
  CWidget GetWidget(const TXString& key) const;
  // Replaces the pop-up's choices by the parameter's choices, in order.
  CWidget FillPopupFromParam(uint32_t id, KDObjectHandle object, const TXString& paramName);
  CWidget FillPopupFromParam(const TXString& key, KDObjectHandle object, const TXString& paramName);
  // The parameter-bound widgets and the pop-up fill under the names the
  // map tools' panes use: with a label, labelled by the parameter, and the
  // fill of a pop-up of the given widget provider.
  CWidget AddWidget(uint32_t id, const TXString& paramName, const TXString& label) {
    return AddBoundParamWidget(id, 0, label, paramName);
  }
  CWidget AddWidget(uint32_t id, const TXString& paramName) { return AddParamWidget(id, paramName); }
  static CWidget FillPopupFromParamChoices(CWidgetsEditProvider& provider, uint32_t id, KDObjectHandle object,
                                           const TXString& paramName) {
    return provider.FillPopupFromParam(id, object, paramName);
  }
  intptr_t Forward(intptr_t value1 = 0, intptr_t value2 = 0, intptr_t value3 = 0);

 private:
  uint32_t IDOf(const TXString& key) const;
  IWidgetDataBound* BoundData(uint32_t id) const;

  IExtendedProps* fProps = nullptr;      // counted
  IWidgetProvider* fWidgets = nullptr;   // borrowed
};

}  // namespace YDFC::ExtensionSupport
