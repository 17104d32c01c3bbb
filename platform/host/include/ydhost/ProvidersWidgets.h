// The host's object-info widget lists, one per parametric kind (its code
// reference), as plug-ins fill them through the extended-properties service.
// Records live as long as their list (or until the plug-in removes all its
// widgets), so the pointers handed out stay valid.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ydfc/tools/WidgetsProviderInterfaces.h"
#include "ydhost/Host.h"

namespace ydhost {

class YDHOST_API WidgetPopupData : public YDFC::ExtensionSupport::IWidgetDataPopup {
 public:
  void ClearChoices() override;
  void AddChoice(const TXString& key, const TXString& text) override;
  size_t GetChoiceCount() const override { return choices.size(); }
  bool GetChoice(size_t n, TXString& key, TXString& text) const override;
  std::vector<std::pair<std::u16string, std::u16string>> choices;
  int clears = 0;
};

// A resource pop-up's content, counted while the row holds it.
class YDHOST_API WidgetResourcePopupData final : public YDFC::ExtensionSupport::IWidgetDataResourcePopup {
 public:
  WidgetResourcePopupData() = default;
  WidgetResourcePopupData(const WidgetResourcePopupData&) = delete;
  WidgetResourcePopupData& operator=(const WidgetResourcePopupData&) = delete;
  ~WidgetResourcePopupData() override;
  void SetContent(Yardlow::IResourceManagerContent* content) override;
  Yardlow::IResourceManagerContent* content = nullptr;
};

// The last entry option a resource content of the host was given: the
// entry's name and the option; false when it was given none.
YDHOST_API bool ResourceItemOption(Yardlow::IResourceManagerContent* content, std::u16string& name, int32_t& option);

class YDHOST_API WidgetBoundData : public YDFC::ExtensionSupport::IWidgetDataBound {
 public:
  void SetBoundValue(uint32_t value) override { boundValue = value; }
  void SetBoundFlag(bool flag) override { boundFlag = flag; }
  uint32_t boundValue = 0;
  bool boundFlag = false;
};

// A bound widget of a pop-up parameter: bound, and a pop-up whose choices
// the plug-in fills.
class YDHOST_API WidgetBoundPopupData final : public WidgetPopupData, public WidgetBoundData {};

struct HostWidget {
  YDFC::ExtensionSupport::WidgetRecord record;
  uint32_t id = 0;
  uint32_t kind = 0;
  std::u16string name;   // a named widget's name, a parameter widget's parameter
  std::u16string text;
  intptr_t values[2] = {0, 0};
  std::unique_ptr<YDFC::ExtensionSupport::IWidgetData> data;
};

// Kinds of the widgets the host makes itself.
constexpr uint32_t kWidgetKindParam = 1;
constexpr uint32_t kWidgetKindWithValues = 2;
// Kinds a plug-in adds whose choices it fills.
constexpr uint32_t kWidgetKindPopup = 8;
constexpr uint32_t kWidgetKindRadio = 9;
constexpr uint32_t kWidgetKindResourcePopup = 107;

class YDHOST_API WidgetList final : public YDFC::ExtensionSupport::IWidgetProvider {
 public:
  explicit WidgetList(int32_t codeRef) : fCodeRef(codeRef) {}
  YDFC::ExtensionSupport::WidgetRecord* GetWidget(uint32_t id) override;
  YDFC::ExtensionSupport::WidgetRecord* GetWidgetForData(uint32_t id) override { return GetWidget(id); }
  bool AddWidget(uint32_t id, uint32_t kind, const TXString& text) override;
  bool AddNamedWidget(uint32_t id, uint32_t kind, const TXString& name, const TXString& text) override;
  bool AddWidgetWithValues(uint32_t id, intptr_t value1, intptr_t value2) override;
  bool AddParamWidget(uint32_t id, const TXString& paramName) override;
  bool AddParamWidget(uint32_t id, const TXString& paramName, const TXString& label) override;
  intptr_t ForwardedOperation(intptr_t value1, intptr_t value2, intptr_t value3) override;
  uint32_t GetWidgetIDForKey(const TXString& key) override;
  void RemoveAllWidgets() override { fWidgets.clear(); }
  uint32_t GetWidgetCount() override { return uint32_t(fWidgets.size()); }
  bool SetWidgetText(uint32_t id, const TXString& text) override;
  bool GetWidgetText(uint32_t id, KDObjectHandle object, TXString& text) override;
  int32_t GetCurrentWidgetID() override { return fCurrentWidget; }
  bool AreObjectsShown() override { return fObjectsShown; }
  bool SetWidgetStyleMark(uint32_t id, bool marked) override;
  bool StyleMarked(uint32_t id) const { return fStyleMarks.count(id) != 0; }
  // The host marks the widget being edited and whether an object is shown
  // while it runs the pane's handlers.
  void SetCurrentWidgetID(int32_t id) { fCurrentWidget = id; }
  void SetObjectsShown(bool shown) { fObjectsShown = shown; }

  int32_t CodeRef() const { return fCodeRef; }
  const std::vector<std::unique_ptr<HostWidget>>& Widgets() const { return fWidgets; }
  HostWidget* Find(uint32_t id) const;
  const std::vector<std::vector<intptr_t>>& Forwarded() const { return fForwarded; }

 private:
  HostWidget* Add(uint32_t id, uint32_t kind, std::u16string name, std::u16string text);

  int32_t fCodeRef;
  std::vector<std::unique_ptr<HostWidget>> fWidgets;
  std::map<std::u16string, uint32_t> fKeys;
  std::vector<std::vector<intptr_t>> fForwarded;
  int32_t fCurrentWidget = -1;
  bool fObjectsShown = false;
  std::set<uint32_t> fStyleMarks;
};

// A pop-up widget's choices as the plug-in filled them, one line ("  choices"
// and the quoted texts); nothing for a widget without choices.
YDHOST_API void WriteChoices(std::ostream& out, const HostWidget& widget);

// The widget list of a parametric kind's code reference, made on first
// request; null for a code reference that names no parametric kind.
YDHOST_API WidgetList* WidgetListOf(Host& host, int32_t codeRef);
// The list a host context names; null unless it is one of this host's lists.
YDHOST_API WidgetList* WidgetListForContext(Host& host, void* context);

}  // namespace ydhost
