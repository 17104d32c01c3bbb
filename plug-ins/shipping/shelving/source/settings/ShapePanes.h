// The shelf's shape pane in the object-info palette: a settings button that
// opens the furniture settings dialog on the shown shelf, one field per
// outer size, and a second button that selects the object the linked-object
// service ({364BC831}) links to the shelf, shown only while that service is
// there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FurniturePluginObject.h"
#include "KindParameters.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "ObjectProviders.h"
#include "ShapePaneSelection.h"
#include "ObjectTransform.h"
#include "IYDUnknown.h"

namespace Shelving {

// Runs the furniture settings dialog with a kind's components and the
// dialog's resource lists; true when the user confirmed. The components go
// first, before the resource lists their panes borrow.
template <class Components>
bool RunKindSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix, bool flag) {
  FurnitureDialogResources resources;
  Components components;
  return RunFurnitureSettingsDialog(resources, object, matrix, components, flag);
}

class CProviderCommonShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane>, public IParameterChanger {
 public:
  CProviderCommonShapePane(IYDUnknown* extension, int32_t settingsButton, int32_t secondButton);

  void Activate(KDObjectHandle object, const uint8_t* activation) override;
  void Deactivate() override { fSelection.Clear(); }
  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override;
  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& first, bool& second) override;
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override;

  virtual std::unique_ptr<FurniturePluginObject> CreatePluginObject(KDObjectHandle object) = 0;
  virtual void SelectLinkedObject(const Yardlow::Extension::ShapePaneWidgetEvent& event);
  virtual KDObjectHandle GetLinkedObject(KDObjectHandle object) = 0;
  virtual void RefreshWidgetStates(const Yardlow::Extension::ShapePaneWidgetEvent& event);
  virtual bool OpenSettings();
  virtual bool RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix, bool flag) = 0;
  virtual void OnBeforeSettings(const Yardlow::Extension::ShapePaneWidgetChange&, bool&, bool&) {}
  // The parameter fields are the host's: the pane changes nothing itself.
  void ChangeParameters() override {}

  const ShapePaneSelection& Selection() const { return fSelection; }

 protected:
  static YDFC::ExtensionSupport::WidgetRecord* Widget(YDFC::ExtensionSupport::IWidgetProvider* widgets, int32_t id);

  bool fSecondButtonPressed = false;
  // The object the pane shows, with the host's traversal when it was
  // activated.
  ShapePaneSelection fSelection;
  bool fRefreshPending = false;
  bool fSameObject = false;
  int32_t fSettingsButton;
  int32_t fSecondButton;
};

class CProviderShelfBaseShapePane : public CProviderCommonShapePane {
 public:
  explicit CProviderShelfBaseShapePane(IYDUnknown* extension) : CProviderCommonShapePane(extension, 3, 4) {}
  void InitWidgets(int32_t objectType, IExtendedProps* props) override;
  KDObjectHandle GetLinkedObject(KDObjectHandle object) override;
  void RefreshWidgetStates(const Yardlow::Extension::ShapePaneWidgetEvent& event) override;
  bool RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix, bool flag) override;
  virtual int32_t GetParameterCount() const = 0;
  virtual TXString GetParameterName(int32_t index) const = 0;
};

class CProviderShelfShapePane : public CProviderShelfBaseShapePane {
 public:
  using CProviderShelfBaseShapePane::CProviderShelfBaseShapePane;
  std::unique_ptr<FurniturePluginObject> CreatePluginObject(KDObjectHandle object) override;
  // The shelf's parameter table: "Height", "Width", "Depth".
  int32_t GetParameterCount() const override;
  TXString GetParameterName(int32_t index) const override;
};

// The shape panes of the kinds the module builds but does not register:
// each wraps the shown object for its kind, walks its kind's parameter table
// and opens the settings dialog with its kind's components.
template <class Kind, const ParamEntryByIndex* (*Table)(), class Components>
class CProviderKindShapePane : public CProviderShelfBaseShapePane {
 public:
  using CProviderShelfBaseShapePane::CProviderShelfBaseShapePane;
  std::unique_ptr<FurniturePluginObject> CreatePluginObject(KDObjectHandle object) override {
    return std::make_unique<ShelfPluginObject<Kind>>(object);
  }
  int32_t GetParameterCount() const override { return CountParameters(Table()); }
  TXString GetParameterName(int32_t index) const override { return ParameterName(Table(), index); }
  bool RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix, bool flag) override {
    return RunKindSettingsDialog<Components>(object, matrix, flag);
  }
};

class CProviderCupboardShapePane
    : public CProviderKindShapePane<CupboardUniversalName, &CupboardParameters, CupboardSettingsDialogComponents> {
 public:
  using CProviderKindShapePane::CProviderKindShapePane;
};
class CProviderWardrobeShapePane
    : public CProviderKindShapePane<WardrobeUniversalName, &WardrobeParameters, WardrobeSettingsDialogComponents> {
 public:
  using CProviderKindShapePane::CProviderKindShapePane;
};

}  // namespace Shelving
