// The tag label's object-info pane: its side and leader settings, the
// leader length as text or as a value (a custom length), the radius of an
// arc leader, and the button that opens the label's edit dialog.
#include <new>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/DocumentTagLabelFormat.h"
#include "data/ShapePaneWidgets.h"
#include "taglabel/ExtTagLabelObj.h"
#include "ui/DlgTagLabelEdit.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using namespace Irrigation::Data::TagLabelNames;
using YDFC::ExtensionSupport::CWidgetsEditProvider;
using YDFC::ExtensionSupport::IWidgetProvider;

namespace {

// UpdateWidgets compares the shown object's type with this; an object of another type gets neither
// the length text nor the edit button.
constexpr int16_t kParametricType = 86;
constexpr int32_t kButtonRow = 12;

TXString Label(const char* key) { return TXString(TXModuleStringResource("ExtTagLabel", key, 2)); }

// InitWidgets fills fWidgets under row names, and the later calls find their rows by those same
// names, so a name changed in one place must change in the others. Between Activate and
// Deactivate, fObject is the object the rows read and write.
class CExtTagLabelObj_ShapePane final : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CExtTagLabelObj_ShapePane(IYDUnknown* extension) : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension) {}

  // Unlike the network objects' panes, the type's property 81 is left alone.
  void InitWidgets(int32_t codeRef, IExtendedProps* props) override {
    CWidgetsEditProvider provider(props, codeRef, -1);
    CWidgetsEditProvider::CWidget row;
    auto add = [&](const TXString& name, CAbstractShapePaneWidgetBase* widget) {
      fWidgets.AddWidget(row, provider, 0, name, widget, 0);
    };
    // These rows use the parameter's own name as their row name; the list holds pointers so that
    // no string is copied.
    for (const TXString* n : {&kHorizontalPosition, &kLeaderType, &kCustomLeaderLength})
      add(*n, new CShapePaneWidgetParam(*n));
    // Two rows show the one length parameter, a static text and an edit field. Their names differ
    // so that each can be shown or hidden on its own.
    add(TXString("Leader Length Text"),
        new CShapePaneWidgetParam(kWidgetStatic, kLeaderLength, Label("param_LeaderLength")));
    add(TXString("Leader Length Edit"), new CShapePaneWidgetParam(kLeaderLength));
    add(kLeaderRadius, new CShapePaneWidgetParam(kLeaderRadius));
    add(TXString("edit_button"), new CShapePaneWidgetRaw(kButtonRow, Label("edit_button")));
  }
  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }
  void Deactivate() override { fObject = nullptr; }

  void UpdateWidgets(IWidgetProvider* widgets) override {
    if (!widgets || !fObject) return;
    // This runs before the Show calls, so the visibility they set is what stands on return.
    fWidgets.UpdateWidgets(fObject, widgets);
    YDFC::Tools::CGenericParamProvider params(fObject);
    const bool custom = params.GetParamBool(kCustomLeaderLength);
    // Case does not matter here: "arc" shows the radius row just as "Arc" does.
    const bool arc = params.GetParamString(kLeaderType).EqualNoCase(TXString("Arc"));
    const bool placed = gSDK->GetObjectType(fObject) == kParametricType;
    // With custom off and type 86 only the text row shows; with custom on only the edit row shows,
    // whatever the type; with custom off and another type neither does.
    Show(widgets, TXString("Leader Length Text"), !custom && placed);
    Show(widgets, TXString("Leader Length Edit"), custom);
    Show(widgets, kLeaderRadius, arc);
    Show(widgets, TXString("edit_button"), placed);
  }

  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool&, bool&) override {
    // The button's dialog runs first, then the same change still goes through the container like
    // that of any other row.
    if (fObject && fWidgets.IsWidget(int32_t(change.widgetID), TXString("edit_button"))) UI::EditTagLabel(fObject);
    bool flag = true;
    fWidgets.DispatchWidgetChange(fObject, change, flag);
    return true;
  }

  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override {
    // The event arrives const, so a copy takes the pane's object when the event names none; an
    // object already named is kept.
    Yardlow::Extension::ShapePaneWidgetEvent copy = event;
    if (!copy.object) copy.object = fObject;
    return fWidgets.DispatchWidgetEvent(false, copy);
  }

 private:
  void Show(IWidgetProvider* widgets, const TXString& name, bool visible) const {
    // A name with no row in this provider is passed over silently.
    if (auto* row = fWidgets.GetWidgetRow(widgets, name)) row->flag1 = visible;
  }

  KDObjectHandle fObject = nullptr;
  CShapePaneWidgetContainer fWidgets;
};

}  // namespace

Yardlow::Extension::IEventSink* CreateTagLabelShapePane(IYDUnknown* extension) {
  // The result is null when memory runs out, since nothrow new does not throw.
  return new (std::nothrow) CExtTagLabelObj_ShapePane(extension);
}

}  // namespace Irrigation::Extensions
