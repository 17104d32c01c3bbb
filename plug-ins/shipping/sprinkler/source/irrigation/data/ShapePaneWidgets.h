// The rows (widgets) of the irrigation objects' object-info panes and the
// container a pane keeps them in. A pane adds named widgets to its
// container, which numbers them 1, 2, 3... in the order they were added
// (a name added again replaces its widget in place, with a new id), and
// hands the host's changes and events to them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "IIrrigationUnits.h"
#include "ObjectProviders.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/WidgetsProvider.h"

class ICatalog;

namespace Irrigation::Data {

class CIrrigationUnitsImpl;
class CShapePaneWidgetContainer;

using Yardlow::Extension::IIrrigationUnits;
using Yardlow::Extension::IShapePaneValue;
using Yardlow::Extension::ShapePaneWidgetChange;
using Yardlow::Extension::ShapePaneWidgetEvent;
using YDFC::ExtensionSupport::CWidgetsEditProvider;
using YDFC::ExtensionSupport::IWidgetProvider;

// Host row kinds the widgets create.
inline constexpr int32_t kWidgetCheckBox = 2;
inline constexpr int32_t kWidgetEdit = 4;
inline constexpr int32_t kWidgetPopup = 8;
inline constexpr int32_t kWidgetMessage = 13;
inline constexpr int32_t kWidgetStatic = 14;
inline constexpr int32_t kWidgetSlider = 104;
inline constexpr int32_t kWidgetResourcePopup = 107;

class CAbstractShapePaneWidgetBase {
 public:
  virtual ~CAbstractShapePaneWidgetBase() = default;
  virtual void CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level) = 0;
  virtual bool OnWidgetChange(KDObjectHandle object, const ShapePaneWidgetChange& change, bool& flag) { return false; }
  virtual bool OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) { return false; }
  virtual void UpdateWidget(KDObjectHandle object, IWidgetProvider* widgets) {}

  int32_t GetId() const { return id; }
  void SetIdAndContainer(int32_t id, CShapePaneWidgetContainer* container) {
    this->id = id;
    this->container = container;
  }

 protected:
  int32_t id = 0;
  CShapePaneWidgetContainer* container = nullptr;
};

// A row of a given kind and label.
class CShapePaneWidgetRaw : public CAbstractShapePaneWidgetBase {
 public:
  CShapePaneWidgetRaw(int32_t type, const TXString& label) : fType(type), fLabel(label) {}
  void CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level) override;
  // A resource pop-up row with the widget's label, whatever its own kind,
  // listing the content it is handed.
  virtual void CreateResourcePopup(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level,
                                   Yardlow::IResourceManagerContent* content);
  const TXString& GetLabel() const { return fLabel; }

 protected:
  int32_t fType;
  TXString fLabel;
};

// The check box that tells whether a tag label is attached to the object:
// ticked, it attaches a new label at the object's anchor; cleared, it
// deletes the attached labels.
class CShapePaneWidgetAttachTag : public CShapePaneWidgetRaw {
 public:
  explicit CShapePaneWidgetAttachTag(const TXString& label) : CShapePaneWidgetRaw(2, label) {}
  // The name of the content file of the object kind's tag symbols.
  static void GetTagSymbolFile(TXString& out, KDObjectHandle object);
  // Files a symbol definition in the folder of the document's tag symbols.
  static void MoveToTagSymbolFolder(KDObjectHandle definition);
  bool OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) override;
  static bool HasAttachedTag(KDObjectHandle object);
  static KDObjectHandle AttachNewTag(KDObjectHandle object);
  static void DeleteAttachedTags(KDObjectHandle object);
};

// The pop-up that switches the drawing between designed and calculated
// values ("Design", "Calc").
class CShapePaneWidgetDisplayInDrawing : public CShapePaneWidgetRaw {
 public:
  CShapePaneWidgetDisplayInDrawing(int32_t type, const TXString& label);
  ~CShapePaneWidgetDisplayInDrawing() override;
  bool OnWidgetChange(KDObjectHandle object, const ShapePaneWidgetChange& change, bool& flag) override;
  bool OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) override;

 private:
  IIrrigationUnits* fUnits = nullptr;         // counted
  CIrrigationUnitsImpl* fUnitsImpl = nullptr;  // the same object, when it is this module's
};

// A parameter row: the host shows the record field of the parameter.
class CShapePaneWidgetParam : public CAbstractShapePaneWidgetBase {
 public:
  explicit CShapePaneWidgetParam(const TXString& param) : fParam(param) {}
  CShapePaneWidgetParam(const TXString& param, const TXString& label) : fParam(param), fHasLabel(true), fLabel(label) {}
  CShapePaneWidgetParam(int32_t type, const TXString& param, const TXString& label)
      : fParam(param), fHasLabel(true), fLabel(label), fHasType(true), fType(type) {}
  void CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level) override;
  bool OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) override;
  const TXString& GetLabel() const { return fLabel; }

 private:
  TXString fParam;
  bool fHasLabel = false;
  TXString fLabel;
  bool fHasType = false;
  int32_t fType = 0;
};

// A value shown and edited in the user's units (edit field, static text,
// slider or pop-up of choices).
class CShapePaneWidgetUnit : public CAbstractShapePaneWidgetBase {
 public:
  struct SCatalogueEntry {
    double value = 0;
    TXString text;
    std::vector<TXString> row;
  };
  struct SPlainChoice {
    double value = 0;
    TXString text;
  };

  // Without a catalogue; a row of kind edit unless a type is given.
  CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label);
  CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label, int32_t type);
  CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label, bool showCalculating);
  CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label, bool showCalculating, int32_t type);
  // With the catalogue whose entries the pop-up offers.
  CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label, int32_t unitKind);
  CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label, int32_t type, int32_t unitKind);
  CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label, bool showCalculating,
                       int32_t unitKind);
  CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label, bool showCalculating,
                       int32_t type, int32_t unitKind);
  ~CShapePaneWidgetUnit() override;

  void CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level) override;
  bool OnWidgetChange(KDObjectHandle object, const ShapePaneWidgetChange& change, bool& flag) override;
  bool OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) override;

  CShapePaneWidgetUnit* SetSecondParam(const char* param) {
    secondParamName = param;
    return this;
  }
  void SetSliderRange(int32_t maximum, int32_t step) {
    sliderMax = maximum;
    sliderStep = step;
  }
  void SetShowPlusSign() { showPlusSign = true; }
  void SetDecimalSizes(bool on) { decimalSizes = on; }
  std::vector<SPlainChoice>& GetPlainChoices() { return plainChoices; }
  const std::vector<SCatalogueEntry>& GetCatalogueEntries() const { return catalogueEntries; }
  void MarkChoicesChanged() { choicesChanged = true; }
  bool ChoicesChanged() const { return choicesChanged; }
  void FillChoices(IWidgetProvider* widgets);
  const TXString& GetLabel() const { return label; }
  ICatalog* GetCatalogue() const { return catalogue; }
  int32_t GetUnitKind() const { return unitKind; }
  int32_t GetWidgetType() const { return widgetType; }
  bool GetShowCalculating() const { return showCalculating; }
  // The text of a value pair split into its two values.
  void SplitValuePair(const TXString& text, double& first, double& second) const;
  // The displayed text of the parameter (edit and static rows).
  TXString FormatText(KDObjectHandle object, bool pairMode) const;
  void LoadCatalogueEntries();

 private:
  ICatalog* catalogue = nullptr;
  int32_t unitKind = 0;
  bool showCalculating = false;
  const char* paramName;
  const char* secondParamName = nullptr;
  TXString label;
  int32_t widgetType = kWidgetEdit;
  int32_t sliderMax = 100;
  int32_t sliderStep = 10;
  bool showPlusSign = false;
  bool decimalSizes = false;
  IIrrigationUnits* units = nullptr;  // counted
  bool choicesChanged = false;
  std::vector<SCatalogueEntry> catalogueEntries;
  std::vector<SPlainChoice> plainChoices;
};

// A static row that always shows its source's value (the catalogue rows'
// read-only twins).
class CShapePaneWidgetDuplicateStatic : public CAbstractShapePaneWidgetBase {
 public:
  explicit CShapePaneWidgetDuplicateStatic(CShapePaneWidgetParam* source) : fParam(source) {}
  explicit CShapePaneWidgetDuplicateStatic(CShapePaneWidgetUnit* source) : fUnit(source) {}
  void CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level) override;
  bool OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) override;
  CShapePaneWidgetParam* GetParamSource() const { return fParam; }
  CShapePaneWidgetUnit* GetUnitSource() const { return fUnit; }

 private:
  CAbstractShapePaneWidgetBase* Source() const;
  CShapePaneWidgetParam* fParam = nullptr;
  CShapePaneWidgetUnit* fUnit = nullptr;
};

// A message row showing the first of the object's warnings that it lists;
// one without kinds takes every kind no other warning row of its pane lists.
class CShapePaneWidgetWarning : public CAbstractShapePaneWidgetBase {
 public:
  CShapePaneWidgetWarning() = default;
  // The kinds are kept in the order given.
  explicit CShapePaneWidgetWarning(int32_t kind) : fKinds{kind} {}
  CShapePaneWidgetWarning(int32_t first, int32_t second) : fKinds{first, second} {}
  CShapePaneWidgetWarning(int32_t first, int32_t second, int32_t third) : fKinds{first, second, third} {}
  CShapePaneWidgetWarning(int32_t first, int32_t second, int32_t third, int32_t fourth)
      : fKinds{first, second, third, fourth} {}
  void AddKind(int32_t kind);
  void AddKindRange(int32_t first, int32_t last);
  const std::vector<int32_t>& GetKinds() const { return fKinds; }
  void CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level) override;
  void UpdateWidget(KDObjectHandle object, IWidgetProvider* widgets) override;
  static TXString GetWarningText(int32_t kind);

 private:
  std::vector<int32_t> fKinds;
};

class CShapePaneWidgetContainer {
 public:
  CShapePaneWidgetContainer() = default;
  virtual ~CShapePaneWidgetContainer();
  CShapePaneWidgetContainer(const CShapePaneWidgetContainer&) = delete;
  CShapePaneWidgetContainer& operator=(const CShapePaneWidgetContainer&) = delete;

  // Registers the widget (taken over) and creates its row. A parameter or
  // unit widget with a group key also gets a static twin, registered as its
  // name followed by "_StaticDouble".
  CWidgetsEditProvider::CWidget& AddWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider,
                                           int32_t level, const TXString& name, CAbstractShapePaneWidgetBase* widget,
                                           uint64_t group = 0);
  CWidgetsEditProvider::CWidget& AddResourcePopupWidget(CWidgetsEditProvider::CWidget& out,
                                                        CWidgetsEditProvider& provider, int32_t level,
                                                        const TXString& name, CAbstractShapePaneWidgetBase* widget,
                                                        Yardlow::IResourceManagerContent* content);
  CAbstractShapePaneWidgetBase* FindWidget(const TXString& name) const;
  bool IsWidget(int32_t rowId, const TXString& name) const;
  YDFC::ExtensionSupport::WidgetRecord* GetWidgetRow(IWidgetProvider* widgets, const TXString& name) const;
  void ForEachWidget(std::function<void(CAbstractShapePaneWidgetBase*)> fn) const;
  void DispatchWidgetChange(KDObjectHandle object, const ShapePaneWidgetChange& change, bool& flag);
  bool DispatchWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event);
  void UpdateWidgets(KDObjectHandle object, IWidgetProvider* widgets);
  void SetGroupStatic(IWidgetProvider* widgets, uint64_t group, bool useStatic);
  size_t GetEntryCount() const { return entries.size(); }

 private:
  void Register(const TXString& name, CAbstractShapePaneWidgetBase* widget, uint64_t group);

  int32_t nextId = 1;
  std::vector<std::pair<uint64_t, std::unique_ptr<CAbstractShapePaneWidgetBase>>> entries;
  // By name in the texts' own order, which ignores case.
  std::map<TXString, size_t> positions;
};

}  // namespace Irrigation::Data
