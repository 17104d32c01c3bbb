// The tag label's object-info pane: its side and leader settings, the
// leader length as text or as a value (a custom length), the radius of an
// arc leader, and the button that opens the label's edit dialog.
#include <new>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/ShapePaneWidgets.h"
#include "taglabel/ExtTagLabelObj.h"
#include "ui/DlgTagLabelEdit.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using YDFC::ExtensionSupport::CWidgetsEditProvider;
using YDFC::ExtensionSupport::IWidgetProvider;

namespace {

constexpr int16_t kParametricType = 86;
constexpr int32_t kButtonRow = 12;

TXString Label(const char* key) { return TXString(TXModuleStringResource("ExtTagLabel", key, 2)); }

class CExtTagLabelObj_ShapePane final : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CExtTagLabelObj_ShapePane(IYDUnknown* extension) : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension) {}

  // Unlike the network objects' panes, the type's property 81 is left alone.
  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CWidgetsEditProvider provider(props, codeRef, -1);
    CWidgetsEditProvider::CWidget row;
    auto add = [&](const char* name, CAbstractShapePaneWidgetBase* widget) {
      fWidgets.AddWidget(row, provider, 0, TXString(name), widget, 0);
    };
    for (const char* n : {"Horizontal Position", "Leader Type", "Custom Leader Length"})
      add(n, new CShapePaneWidgetParam(TXString(n)));
    add("Leader Length Text",
        new CShapePaneWidgetParam(kWidgetStatic, TXString("Leader Length"), Label("param_LeaderLength")));
    add("Leader Length Edit", new CShapePaneWidgetParam(TXString("Leader Length")));
    add("Leader Radius", new CShapePaneWidgetParam(TXString("Leader Radius")));
    add("edit_button", new CShapePaneWidgetRaw(kButtonRow, Label("edit_button")));
  }
  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }
  void Deactivate() override { fObject = nullptr; }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    fWidgets.UpdateWidgets(fObject, widgets);
    YDFC::Tools::CGenericParamProvider params(fObject);
    const bool custom = params.GetParamBool(TXString("Custom Leader Length"));
    const bool arc = params.GetParamString(TXString("Leader Type")).EqualNoCase(TXString("Arc"));
    const bool placed = gSDK->GetObjectType(fObject) == kParametricType;
    Show(widgets, "Leader Length Text", !custom && placed);
    Show(widgets, "Leader Length Edit", custom);
    Show(widgets, "Leader Radius", arc);
    Show(widgets, "edit_button", placed);
  }

  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool&, bool&) override {
    if (fObject && fWidgets.IsWidget(int32_t(change.widgetID), TXString("edit_button"))) UI::EditTagLabel(fObject);
    bool flag = true;
    fWidgets.DispatchWidgetChange(fObject, change, flag);
    return true;
  }

  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override {
    Yardlow::Extension::ShapePaneWidgetEvent copy = event;
    if (!copy.object) copy.object = fObject;
    return fWidgets.DispatchWidgetEvent(false, copy);
  }

 private:
  void Show(IWidgetProvider* widgets, const char* name, bool visible) const {
    if (auto* row = fWidgets.GetWidgetRow(widgets, TXString(name))) row->flag2 = visible;
  }

  KDObjectHandle fObject = nullptr;
  CShapePaneWidgetContainer fWidgets;
};

}  // namespace

Yardlow::Extension::IEventSink* CreateTagLabelShapePane(IYDUnknown* extension) {
  return new (std::nothrow) CExtTagLabelObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
