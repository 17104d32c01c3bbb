// The design-layer viewport object: its parameters and the layout of its
// object-info palette are the plug-in's; its content, its buttons and its
// widgets are the host's (a recalculation only asks the host to regenerate
// it, button and widget messages go to host request 4001).
#include <new>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/WidgetsProvider.h"

using namespace YDFC::ExtensionSupport;

namespace {

// Registers one parametric object class and answers its events. The entry point passes the host's
// action to the class table, whose single row creates or destroys a CLayerviewport. That object
// hands the static definition and parameter table to its base class and makes an event sink when
// asked. The sink sorts messages by action: a recalculation resets the object, property set-up
// builds the palette from kPalette, and button and widget messages are forwarded to the host.
constexpr YDIID kLayerviewportClass = YDIID::FromString("{3ADAA531-7191-4D41-9998-21F62C961F70}");
constexpr int16_t kViewportRequest = 4001;

const SParametricDefinition kDefinition{11001, 1, 0, true, true, false, false, false, false};

// The third column counts up from 1 with the rows, and the row with the empty name closes the
// table, so a new parameter goes before it. The names are repeated as text in kPalette and must
// match there.
const SParamDefinition kParams[] = {
    {TXString("fLockPosition"), 11002, 1, TXString("0"), TXString("0"), 2, 0},
    {TXString("fHasCrop"), 11002, 2, TXString(), TXString(), 14, 0},
    {TXString("fProject2D"), 11002, 3, TXString("1"), TXString("1"), 2, 0},
    {TXString("fSource"), 11002, 4, TXString(), TXString(), 14, 0},
    {TXString("fDescription"), 11002, 5, TXString(), TXString(), 4, 0},
    {TXString("fPlanarObjs"), 11002, 6, TXString("1"), TXString("1"), 2, 0},
    {TXString("fCropVisible"), 11002, 7, TXString("0"), TXString("0"), 2, 0},
    {TXString("fDetailLevel"), 11002, 8, TXString("0"), TXString("0"), 8, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

// The palette, in the order its widgets are added: a parameter, or a label
// (kind 12) with a string of list 11000.
struct PaletteRow {
  uint32_t id;
  const char* parameter;  // null for a label
  int16_t label;
};
// Row order, not id, sets the order of adding: label 28 comes before widget 27. A label row such
// as {24, nullptr, 4} shows string 4 of list 11000; in parameter rows the last number is not read.
const PaletteRow kPalette[] = {
    {20, "fLockPosition", 0}, {21, "fHasCrop", 0},     {22, "fCropVisible", 0}, {24, nullptr, 4},
    {25, "fPlanarObjs", 0},   {26, "fProject2D", 0},   {28, nullptr, 6},        {27, "fDetailLevel", 0},
    {29, nullptr, 7},         {30, "fSource", 0},
};
// Must stay equal to the id of the fDetailLevel row in kPalette, since InitProperties compares row
// ids with it to decide which widget receives the popup choices.
constexpr uint32_t kDetailLevelWidget = 27;
constexpr uint32_t kLabelKind = 12;
// The detail levels: the stored text and the key of the host's display text.
struct DetailLevel {
  const char* stored;
  const char* hostKey;
};
const DetailLevel kDetailLevels[] = {{"Low", "499"}, {"Medium", "501"}, {"High", "502"}};

class CLayerviewport_EventSink : public YCOMImpl<Yardlow::Extension::IParametricEventSink> {
 public:
  explicit CLayerviewport_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}

  // A null message and an action without a case both answer 0; -2 reports a refused host call.
  int32_t Event(Yardlow::Extension::ParametricMessage* message) override {
    if (!message) return 0;
    switch (message->fAction) {
      case kParametricRecalculate:
        JD_ResetObject(gHostCallBack, message->fObject);
        return 0;
      case kParametricInitXProperties:
        // The action code alone does not prove the message's type, so the cast is checked; a
        // message of another type answers 0 and sets nothing up.
        if (auto* init = dynamic_cast<Yardlow::Extension::ParametricInitXPropsMessage*>(message))
          return InitProperties(init->fID);
        return 0;
      case kParametricUIButtonHit:
      case kParametricWidgetPrep: {
        int32_t result = 0;
        // Two answers are kept apart here: a false return means the request itself failed and
        // gives -2, while on success the value the host wrote to result is passed on unchanged.
        if (!JD_HostRequest(gHostCallBack, kViewportRequest, message, &result)) return -2;
        return result;
      }
      default:
        return 0;
    }
  }

 private:
  // The palette is built only if the properties interface is obtained, but the two type properties
  // at the end are set either way and alone decide the answer.
  static int32_t InitProperties(int32_t type) {
    IExtendedProps* props = nullptr;
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IExtendedProps, &out) == 0) props = static_cast<IExtendedProps*>(out);
    if (props) {
      props->setObjectProperty(type, 8, true);
      CWidgetsEditProvider widgets(props, type, -1);
      for (const PaletteRow& row : kPalette) {
        if (row.parameter)
          widgets.AddParamWidget(row.id, TXString(row.parameter));
        else
          widgets.AddWidget(row.id, kLabelKind, TXIndexedResourceString(11000, row.label, 1));
        // The choices are added straight after the widget, because GetWidget looks it up by an id
        // that must already have been added; all other rows skip this step.
        if (row.id != kDetailLevelWidget) continue;
        CWidgetsEditProvider::CWidget popup = widgets.GetWidget(kDetailLevelWidget);
        for (const DetailLevel& level : kDetailLevels)
          popup.AddPopupChoice(TXString(level.stored),
                               TXResourceString("Yardlow/Strings/700 *", level.hostKey, 1).GetText());
      }
      props->Release();
    }
    CallBackBlock* cb = gHostCallBack;
    // If property 7 is refused, property 12 is not tried.
    if (!JD_SetObjectTypeProperty(cb, type, 7, true)) return -2;
    return JD_SetObjectTypeProperty(cb, type, 12, true) ? 0 : -2;
  }
};

class CLayerviewport : public YDExtensionParametric {
 public:
  explicit CLayerviewport(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, nullptr) {}
  const TXString& GetUniversalName() override {
    // Kept in a member because the method returns a reference, which a local string would leave
    // dangling.
    fUniversalName = TXString("HRX_Layerviewport");
    return fUniversalName;
  }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CLayerviewport_EventSink(owner);
  }

 private:
  TXString fUniversalName;
};

const ModuleClassRow kRows[] = {
    {&kLayerviewportClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CLayerviewport(block); },
     &DestroyModuleObjectAs<CLayerviewport>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Layerviewport"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
