// The hyperlink plug-in's entry: the tool "KXHyperlink", the button object
// "urlmarker" with its event sink, and the service that makes web-link
// buttons for other modules.
#include <memory>
#include <new>

#include "HLDraw.h"
#include "HLEdit.h"
#include "HLRecord.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IHyperlinkObjectSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxlocale.h"
#include "kx/kxpio.h"
#include "kx/kxfilepath.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstringvalues.h"
#include "kx/kxtipdialog.h"
#include "kx/kxutilities.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/WidgetsProvider.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;
using YDFC::YDObjects::YDObject;
using namespace urlmarker;

namespace TesterModule {

constexpr YDIID kToolClass = YDIID::FromString("{EB6008DA-5B1B-43A2-B71F-46D51DB571B7}");
constexpr YDIID kObjectClass = YDIID::FromString("{3035822E-0B48-44CA-8FD0-06F4FC6BA9FE}");
constexpr YDIID kServiceClass = IID_IHyperlinkObjectSupport;
constexpr const char* kToolNames = "11601 CHyperlinkTool";
constexpr const char* kObjectNames = "11600 CHyperlinkRegen";
constexpr const char* kFunctionNames = "11013 String PopUp zug. Funktion";
constexpr const char* kModeNames = "11001 Methodenhilfe";

// Pick and update; the 2D cursor, constrained, with screen hints, in a
// planar context (the inverted fields store 0 for true).
const ToolDefinitionByName kToolDefinition = {
    0,  "", {1, 0, 0, 0, 0, 0, 0, 0}, kToolNames, "3", 0, 0, 1, 900, kToolNames, "1", kToolNames, "2",
    "space balloon help", "k_hyperlink_balloon_help_tool", 18, 0, 0, "KXHyperlink", "urlmarker/Images/urlmarker.png",
    "Yardlow/Cursors/WinArrow.png"};

const ParametricDefinitionByName kObjectDefinition = {kObjectNames, "1", 0, true, true, false, false, false, false};

// The hyperlink object's entries take the choice-list number as a 32-bit
// value; the SDK's parameter entry, which defines this record for every
// parametric object, holds it as a 16-bit id (0 or less: none), and the
// entries follow the SDK's record. Both numbers fit in 16 bits.
const ParamEntryByName* Parameters() {
  static const ParamEntryByName table[] = {
      {"function", kObjectNames, "3", "", "", 14, 0},
      {"target", kObjectNames, "4", "", "", 14, 0},
      {"linkstate", kObjectNames, "5", "", "okay", 14, 0},
      {"EditableLabel", kObjectNames, "6", "", "", 4, 0},
      {"EditableFunction", kObjectNames, "7", "", "", 8, 222},
      {"EditableTarget", kObjectNames, "8", "", "", 4, 0},
      {"EditableSaveAs", kObjectNames, "9", "", "", 9, 223},
      {"LaunchDoubleClick", kObjectNames, "10", "FALSE", "FALSE", 2, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return table;
}

const ChoiceEntryByName* Choices() {
  static const ChoiceEntryByName table[] = {
      {222, "Open Webpage", kFunctionNames, "1"},
      {222, "Launch Application", kFunctionNames, "2"},
      {222, "Open Document", kFunctionNames, "3"},
      {222, "Open Folder", kFunctionNames, "4"},
      {222, "Activate Saved View", kFunctionNames, "5"},
      {222, "Activate Sheet Layer", kFunctionNames, "6"},
      // Entry 5 of the method list is the tool's help label for a QR-code
      // button ("QR code ^0", shown with its text): the tool's help-text table
      // owns that entry, so the path mode's "relative path" label is the
      // list's own "relative path" entry, 7, beside "absolute path" at 6.
      {223, "relative path", kModeNames, "7"},
      {223, "absolute path", kModeNames, "6"},
      {0, "", nullptr, nullptr},
  };
  return table;
}

TXString ListText(int16_t list, int16_t index) {
  TXString s;
  kx_get_string_ids(gHostCallBack, s, list, index);
  return s;
}

// Set while a handler runs, so that host call-backs re-entering a sink do
// not start a second one.
bool gObjectBusy = false;
bool gToolBusy = false;
struct Busy {
  bool& flag;
  bool entered;
  explicit Busy(bool& f) : flag(f), entered(!f) { flag = true; }
  ~Busy() {
    if (entered) flag = false;
  }
};

// ---- the object's event sink ----

class CObj_EventSink : public YDParametric_EventSink {
 public:
  explicit CObj_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner), fWork(new (std::nothrow) regen_state) {}
  ~CObj_EventSink() override { delete fWork; }

  int32_t OnRecalculate() override {
    if (!fWork) return -2;
    KDObjectHandle o = GetCurrentObject();
    return Regenerate(*fWork, o, o ? gSDK->GetParentObject(o) : nullptr);
  }
  int32_t OnPreferences() override { return -3; }
  // Through the base: the special-edit kind the host passed, on the current
  // object.
  int32_t OnSpecialEditDefault() override { return SpecialEdit(GetSpecialEditID()); }
  int32_t OnInitProperties(int32_t kind) override {
    const int16_t one = 1;
    gSDK->SetHostVariable(590, &one);
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return 0;
    auto* props = static_cast<IExtendedProps*>(out);
    bool ok = props->SetObjectTypeProperty(kind, 8, true) == 0;
    if (ok) ok = props->SetObjectTypePropertyChar(kind, 3, 1) == 0;
    for (int16_t p : {2, 12, 18, 3, 21, 36, 36})
      if (ok) ok = props->SetObjectTypeProperty(kind, p, true) == 0;
    if (ok) {
      CWidgetsEditProvider widgets(props, kind, -1);
      widgets.AddParamWidget(0, TXString("function"));
      widgets.AddParamWidget(1, TXString("target"));
      widgets.AddWidget(3777, 12, ListText(11000, 5));
      widgets.AddWidget(3778, 12, ListText(11000, 6));
      widgets.AddWidget(2, 100, TXString());
      widgets.AddWidget(3379, 13, ListText(11600, 5));
      widgets.GetWidget(3379).SetFlag3(true);
    }
    props->Release();
    return 0;
  }
  int32_t OnButtonHit(int32_t id) override {
    KDObjectHandle o = GetCurrentObject();
    KDObjectHandle temporary = nullptr;
    if (!o) {
      // Without an object of its own the button acts on a stand-in button
      // that carries the saved default settings, deleted again afterwards.
      YDFC::YDObjects::YDParametricObj made(TXString("urlmarker"), YDFC::Math::YDPoint2D(0, 0), 0);
      temporary = made.GetHandle();
      if (!temporary) return 0;
      if (!fWork) {
        gSDK->DeleteObject(temporary, true);
        return 0;
      }
      ReadDefaults(fWork->current, true);
      WriteToObject(fWork->current, temporary, true);
      o = temporary;
    }
    if (id == 3777) Edit(o);
    if (id == 3778) {
      Tip();
      Launch(o);
    }
    if (temporary) gSDK->DeleteObject(temporary, true);
    return 0;
  }
  // Two operations after the base's table, answering 0.
  virtual int32_t ExtraOperation1() { return 0; }
  virtual int32_t ExtraOperation2() { return 0; }
  // The link state: the two state widgets marked while the link fails its
  // check, the "linkstate" parameter naming the state.
  bool OnWidgetPrep(void* provider) override {
    KDObjectHandle o = GetCurrentObject();
    if (!o || !fWork) return true;
    ReadEditables(fWork->values, o);
    void* out = nullptr;
    if (!provider || JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return true;
    auto* props = static_cast<IExtendedProps*>(out);
    {
      CWidgetsEditProvider widgets(props, provider);
      for (uint32_t id : {2u, 3379u}) {
        CWidgetsEditProvider::CWidget w = widgets.GetWidget(id);
        if (w.IsEmpty()) continue;
        button_record r;
        ReadFromObject(r, o);
        const bool good = PerformLink(r, true).is_ok();
        YDFC::YDObjects::YDParametricObj(o).SetParamTextValue(TXString("linkstate"), ListText(11000, good ? 8 : 7));
        if (!good) w.SetFlag3(true);
        w.SetFlag1(!good);
      }
    }
    props->Release();
    return true;
  }
  TXString GetToolName() override { return TXString("KXHyperlink"); }
  int32_t OnObjectStateChanged(ObjectState*) override { return 0; }
  void OnContextMenu45(void* menu) override {
    if (!menu) return;
    gSDK->AddContextMenuEntry(menu, ListText(11000, 6), TXString("sda"), TXString("fewfwe"),
                              gSDK->GetSelectionCount() == 1);
  }
  void OnContextMenu46(ObjectContextMenuEvent* message) override {
    KDObjectHandle o = message ? message->fObject : nullptr;
    if (!o || message->fReserved != 0) return;
    Tip();
    Launch(o);
  }

 private:
  int32_t SpecialEdit(int32_t kind) {
    Busy busy(gObjectBusy);
    if (!busy.entered) return 0;
    KDObjectHandle o = GetCurrentObject();
    if (!o) return 0;
    const bool launch = YDFC::YDObjects::YDParametricObj(o).GetParamBool(TXString("LaunchDoubleClick"));
    if (kind == 0 || (kind == 1 && !launch)) Edit(o);
    else if (kind == 2 || (kind == 1 && launch)) Launch(o);
    return 0;
  }

  // Answers what the settings dialog's edit answers.
  bool Edit(KDObjectHandle o) {
    button_record r;
    SetDefaults(r);
    TXString name;
    kx_get_pio_name(gHostCallBack, o, name);
    error_holder holder;
    return EditObjects(gHostCallBack, o, &r, &holder);
  }

  // The KX tip that links are followed on request only.
  static void Tip() {
    kx_tipp_dialog_par tip;
    tip.set_tip_number(52);
    TXString text = ListText(11010, 38);
    // KX message formatting: the module's callers' list calls it
    // kx_format_message, the KX library names it kx_insert_params.
    kx_insert_params(text, ListText(11011, 5));
    tip.set_texts(text, TXString());
    tip.show(gHostCallBack);
  }

  void Launch(KDObjectHandle o) {
    gSDK->BeginUndoEvent(21);
    kx_name_undo_event(ListText(11000, 2));
    button_record r;
    SetDefaults(r);
    error_holder holder;
    LaunchObjectLink(gHostCallBack, o, &r, &holder);
    gSDK->EndUndoEvent();
  }

  regen_state* fWork;
};

class CUrlmarkerRegen : public YDExtensionParametric {
 public:
  explicit CUrlmarkerRegen(CallBackBlock* block) : YDExtensionParametric(block, kObjectDefinition, Parameters(), Choices()) {}
  const TXString& GetUniversalName() override {
    fName = TXString("urlmarker");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new CObj_EventSink(owner); }

 private:
  TXString fName;
};

// ---- the tool ----

class CTool_EventSink : public YDTool_EventSink {
 public:
  explicit CTool_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner), fWork(new (std::nothrow) tool_work) {
    Busy busy(gToolBusy);
    if (!fWork) return;
    SetDefaults(fWork->a);
    SetDefaults(fWork->b);
    if (busy.entered) EnsureButtonFolder();
  }

  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    Busy busy(gToolBusy);
    if (!fWork) return false;
    if (!busy.entered) return true;
    if (!restore) {
      if (!gSDK->GetDrawingHeader()) return false;
      gSDK->ClearHighlight();
      if (ReadDefaults(fWork->a, true).failed()) {
        SetDefaults(fWork->a);
        WriteDefaults(fWork->a);
        fWork->defaultsWritten = 1;
      }
    }
    LoadTexts();
    if (provider) provider->AddButton(TXString("Yardlow/Images/Standard Images/5010_Options_ModeBarButton.png"), TXString(), 0);
    Yardlow::SModeBarButtonHelp help[1];
    kx_get_string_nr(gHostCallBack, help[0].name, TXString(kToolNames), 4);
    kx_get_string(gHostCallBack, help[0].help, TXString("urlmarker/Strings/space balloon help.ydstrings"),
                  TXString("k_hyperlink_balloon_help_pref"));
    help[0].kind = 2;
    gSDK->SetModeBarHelpTexts(help, 1);
    HelpTexts();
    return true;
  }
  // The set-down is the host default tool's.
  void OnSetDown(bool restore, IToolModeBarInitProvider* provider) override {
    Busy busy(gToolBusy);
    if (busy.entered) gSDK->DefaultToolSetDown(restore, provider);
  }
  // Every handler leaves at once while another one runs (a dialog or the
  // placement can call back into the tool).
  void OnModeChanged(size_t group, size_t, size_t) override {
    Busy busy(gToolBusy);
    if (!busy.entered || !fWork) return;
    if (group == 0) Options();
    HelpTexts();
  }
  void OnEvent8() override {
    Busy busy(gToolBusy);
    if (busy.entered && fWork) Options();
  }
  void OnDraw(IToolDrawProvider*) override {
    Busy busy(gToolBusy);
    if (busy.entered) gSDK->ClearHighlight();
  }
  // The status is the host's default tool's.
  int32_t OnGetStatus(IToolStatusProvider* provider) override {
    Busy busy(gToolBusy);
    if (!busy.entered) return 0;
    return gSDK->DefaultToolStatus(provider);
  }
  void OnGetCursor(TXString& cursor) override {
    Busy busy(gToolBusy);
    if (!busy.entered) return;
    gSDK->ClearHighlight();
    cursor = TXString("RUZovededIzedodizu1/Images/cross_cursor.png");
  }
  void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider*) override {
    Busy busy(gToolBusy);
    if (!busy.entered || !fWork) return;
    ReadFromObject(fWork->a, object);
    WriteDefaults(fWork->a);
  }
  void OnComplete() override {
    Busy busy(gToolBusy);
    if (!busy.entered || !fWork) return;
    KDObjectHandle container = gSDK->GetCurrentContainer();
    if (container && YDObject(container).GetObjectName().EqualNoCase(fWork->a.m_symbol_name)) {
      gSDK->ShowAlert(ListText(kAlerts, 52), ListText(kAlerts, 53), false, TXString(), TXString(), TXString());
      return;
    }
    gSDK->BeginUndoEvent(21);
    kx_name_undo_event(fWork->undoName);
    button_record copy = fWork->a;
    const YDFC::Math::YDPoint2D at = GetToolPoint2D(0, false);
    YDFC::YDObjects::YDParametricObj made(fWork->universalName, at, 0);
    kxerror e;
    if (made.GetHandle()) {
      e = WriteToObject(copy, made.GetHandle(), true);
      if (e.is_ok()) {
        const double turn = kx_get_preference_real(gHostCallBack, 93);
        if (turn != 0) made.RotateObject(at, -turn);
      }
    }
    hl_show_error(e);
    gSDK->EndUndoEvent();
  }

  button_record& Defaults() { return fWork->a; }

  // Two operations after the base's table: the tool's name, and nothing.
  virtual TXString ToolName() { return TXString("KXHyperlink"); }
  virtual void Nothing() {}

 private:
  // The user's folder of button symbols (in standard folder 14), made level
  // by level when it is missing.
  static void EnsureButtonFolder() {
    kx_file_path folder;
    if (folder.get_from_standard_folder(gHostCallBack, 0, -1, 14).failed()) return;
    folder.append(ListText(11012, 1));
    if (!folder.folder_exists(gHostCallBack)) folder.create_folder(gHostCallBack);
  }
  void LoadTexts() {
    if (!fWork->text2.IsEmpty()) return;
    fWork->undoName = ListText(11000, 1);
    fWork->undoName.Replace(TXString(":"), TXString());
    fWork->text2 = ListText(11000, 2);
    fWork->text4 = ListText(11000, 4);
  }
  void Options() {
    bool newSymbol = false;
    // The tool hands the settings dialog the whole work block, while the
    // dialog itself runs on one button record, in and out. The dialog's form
    // holds: it gets record A, the work block's first member, which is all
    // of the block it reads or changes.
    if (!RunSettingsDialog(gHostCallBack, fWork->a, newSymbol)) return;
    WriteDefaults(fWork->a);
    if (newSymbol) RefreshChosenSymbol(fWork->a, true);
  }
  void HelpTexts() {
    if (!kx_get_string_flag(gHostCallBack, 11111, 1)) {
      gSDK->SetToolHelpText(TXString(), TXString());
      return;
    }
    static const int16_t labels[8] = {0, 4, 1, 3, 2, 8, 9, 5};
    // A function the table has no row for (a record of a later version) is
    // shown as the record's default function, the web link.
    const int16_t f = fWork->a.m_function >= 1 && fWork->a.m_function <= 7 ? fWork->a.m_function : 1;
    TXString label = ListText(11001, labels[f]);
    TXString target;
    switch (f) {
      case kFunctionApplication: target = GetPathName(fWork->a.m_application); break;
      case kFunctionDocument: target = GetPathName(fWork->a.m_document_path); break;
      case kFunctionFolder: target = GetPathName(fWork->a.m_ordnername); break;
      case kFunctionSavedView: target = fWork->a.m_saveview; break;
      case kFunctionSheetLayer: target = fWork->a.m_sheetLayer; break;
      case kFunctionQRCode: target = fWork->a.m_qrcode_text; break;
      default: target = fWork->a.m_url; break;
    }
    // Only the two free texts, the address and the QR-code text, are cut.
    if (f == kFunctionWebPage || f == kFunctionQRCode) target = ShortenedTarget(target, label.GetLength());
    // KX message formatting: the module's callers' list calls it
    // kx_format_message, the KX library's own text names it
    // kx_insert_params; the two texts differ and the library's defines it,
    // so its marker rule holds: it also replaces "^:" and "^;" (parameters
    // 10 and 11), which the callers' list would copy.
    kx_insert_params(label, target);
    label.Insert(0, TXString(" "));
    TXString description;
    if (kx_get_string_flag(gHostCallBack, 11112, 1)) description = ListText(11001, 10);
    gSDK->SetToolHelpText(label, description);
  }

  // The tool's work block, owned by the sink.
  struct tool_work {
    button_record a, b;
    int16_t defaultsWritten = 0;
    uint8_t secondFlag = 0;
    TXString undoName, text2, text4;
    TXString universalName{"urlmarker"};
    int32_t value = 0;                // kept empty
    std::shared_ptr<void> reference;  // kept empty
  };
  std::unique_ptr<tool_work> fWork;
};

class CUrlmarkerTool : public YDExtensionTool {
 public:
  explicit CUrlmarkerTool(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition) {}
  const TXString& GetUniversalName() override {
    fName = TXString("KXHyperlink");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return new CTool_EventSink(owner); }

 private:
  TXString fName;
};

}  // namespace TesterModule

using namespace TesterModule;

// ---- the service ----

namespace HyperlinkAPI {

class CHyperlinkObjectSupportImpl : public YCOMImpl<IHyperlinkObjectSupport> {
 public:
  CHyperlinkObjectSupportImpl() : YCOMImpl(nullptr) {}
  KDObjectHandle CreateHyperlinkObject(TXString label, TXString url, TXString symbolName,
                                       const WorldPt* location) override {
    gSDK->BeginUndoEvent(21);
    button_record r;
    SetDefaults(r);
    KDObjectHandle made = nullptr;
    KDObjectHandle symbol = symbolName.IsEmpty() ? nullptr : gSDK->GetNamedObject(symbolName);
    if (symbol && YDObject(symbol).GetType() == 16) {
      r.m_function = kFunctionWebPage;
      r.m_symbol_name = symbolName;
      r.m_label = label;
      r.m_url = url;
      YDObject::Routine29();
      const WorldPt at = location ? *location : WorldPt{};
      YDFC::YDObjects::YDParametricObj object(TXString("urlmarker"), YDFC::Math::YDPoint2D(at.x, at.y), 0);
      // The object the host made is the answer; it shows what its record holds.
      if (object.GetHandle()) {
        WriteToObject(r, object.GetHandle(), true);
        gSDK->ResetObject(object.GetHandle());
        made = object.GetHandle();
      }
    }
    gSDK->EndUndoEvent();
    return made;
  }
};

}  // namespace HyperlinkAPI

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "urlmarker"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kToolClass, IID_ExtensionKindTool, moduleInfo, true);
      RegisterExtension(kObjectClass, IID_ExtensionKindParametric, moduleInfo, true);
      RegisterProvider(kServiceClass, moduleInfo, true);
      return 0;
    case kYDActionCreate: {
      if (iid == kToolClass)
        inOut = new (std::nothrow) CUrlmarkerTool(block);
      else if (iid == kObjectClass)
        inOut = new (std::nothrow) CUrlmarkerRegen(block);
      else if (iid == kServiceClass)
        inOut = new (std::nothrow) HyperlinkAPI::CHyperlinkObjectSupportImpl();
      return inOut ? 0 : 12;
    }
    case kYDActionDelete: {
      if (iid == kToolClass) {
        auto* p = dynamic_cast<CUrlmarkerTool*>(inOut);
        if (!p) return 12;
        delete p;
      } else if (iid == kObjectClass) {
        auto* p = dynamic_cast<CUrlmarkerRegen*>(inOut);
        if (!p) return 12;
        delete p;
      } else if (iid == kServiceClass) {
        auto* p = dynamic_cast<HyperlinkAPI::CHyperlinkObjectSupportImpl*>(inOut);
        if (!p) return 12;
        delete p;
      } else {
        return 0;
      }
      return 0;
    }
    default:
      return 0;
  }
}
