// The railing plug-in's entry: the path tool "KXRailings" and the
// path-based railing object "balustrade", their event sinks and the
// object's special-groups provider.
#include <atomic>
#include <cmath>
#include <new>
#include <string>

#include "GZGeometry.h"
#include "GZEdit.h"
#include "GZObjectInfo.h"
#include "GZPositionDialogs.h"
#include "GZPositions.h"
#include "GZSettings.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IResourceManagerContent.h"
#include "IProviderSpecialGroups.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxlocale.h"
#include "kx/kxsymbolchooser.h"
#include "kx/kxmembers.h"
#include "kx/kxobjecttree.h"
#include "kx/kxparameterstates.h"
#include "kx/kxpiotable.h"
#include "kx/kxstringfiles.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;
using YDFC::YDObjects::YDObject;

namespace {

constexpr YDIID kToolClass = YDIID::FromString("{19F17DB6-9743-4F9D-88F9-44AFF332119F}");
constexpr YDIID kObjectClass = YDIID::FromString("{48C8E872-AE95-4AE5-9B9C-CF5959A05E2A}");
constexpr const char* kNames = "12002 kGelZaunToolNameAndCategoryStrings";
constexpr const char* kObjectNames = "12001 CGelaender_ZaunRegen DB in regen";
constexpr const char* kChoiceNames = "13005 Basiseinstellungen PopUp Anzeigeart";
constexpr const char* kPresets = "12007 Gelaender Zaun Presets";

// Set while a tool handler runs, so host call-backs that re-enter the sink
// do not start a second handler.
constexpr uint32_t kBusy = 0x2A7588D4;
uint32_t gBusy = 0;

struct BusyScope {
  bool entered = false;
  BusyScope() {
    if (gBusy == 0) {
      gBusy = kBusy;
      entered = true;
    }
  }
  ~BusyScope() {
    if (entered) gBusy = 0;
  }
};

const ToolDefinitionByName kToolDefinition = {
    0,       "",      {1, 0, 0, 0, 0, 0, 0, 1}, kNames, "1", 0, 0, 0, 0, kNames, "1", kNames, "2",
    "Balloon Help Tool", "kBallonHelpTool", 22, 22, 0, "", "balustrade/Images/Gelaender Zaun KX.png",
    "Yardlow/Cursors/WinArrow.png"};

const ParametricDefinitionByName kObjectDefinition = {kObjectNames, "1", 30, false, false, true, true, false, false};

// The railing object's parameter table and its choice table: sixteen rows
// ending in the empty row, and the two choices of "Component".
struct gz_parameter_table {
  static const ParamEntryByName* parameters();
  static const ChoiceEntryByName* choices();
};

const ParamEntryByName* gz_parameter_table::parameters() {
  static const ParamEntryByName table[] = {
      {"Component", kObjectNames, "2", "2D and 3D", "2D und 3D", 8, 128},
      {"Height Point 1", kObjectNames, "3", "0,0cm", "0,0cm", 7, 0},
      {"Height Point 2", kObjectNames, "4", "0,0cm", "0,0cm", 7, 0},
      {"Height Rail", kObjectNames, "5", "0,0", "0,0", 7, 0},
      {"Top Rail", kObjectNames, "6", "true", "true", 2, 0},
      {"Top Rail ends at Posts", kObjectNames, "7", "true", "true", 2, 0},
      {"Height Posts", kObjectNames, "8", "0,0", "0,0", 7, 0},
      {"Show Posts in 2D", kObjectNames, "9", "true", "true", 2, 0},
      {"Show Posts Excess End in 2D", kObjectNames, "10", "true", "true", 2, 0},
      {"Show Hangings in 2D", kObjectNames, "11", "true", "true", 2, 0},
      {"Show Hangings Excess End in 2D", kObjectNames, "12", "true", "true", 2, 0},
      {"Frame Bars", kObjectNames, "13", "true", "true", 2, 0},
      {"Vertices", kObjectNames, "14", "0", "0", 14, 0},
      {"Perim", kObjectNames, "15", "0", "0", 14, 0},
      {"Area", kObjectNames, "16", "0", "0", 14, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return table;
}

const ChoiceEntryByName* gz_parameter_table::choices() {
  static const ChoiceEntryByName table[] = {
      {128, "2D", kChoiceNames, "1"},
      {128, "2D and 3D", kChoiceNames, "2"},
      {0, "", nullptr, nullptr},
  };
  return table;
}

}  // namespace

namespace {

// ---- the object's event sink ----

class TGZRegenSink : public YDParametric_EventSink {
 public:
  explicit TGZRegenSink(IYDUnknown* owner) : YDParametric_EventSink(owner) { fValues.init(); }

  int32_t OnRecalculate() override {
    if (fSkipNext) {
      fSkipNext = false;
      return 0;
    }
    KDObjectHandle o = GetCurrentObject();
    if (!o) return 0;
    const bool selected = YDObject::IsSelected(o);
    gelaender_zaun local;
    local.read_from_object(o);
    if (!local.has(GZ_SET_UP)) FirstSetUp(o);
    Regenerate(o);
    if (selected) JD_SetObjectSelected(gHostCallBack, o, true);
    fSkipNext = false;
    return 0;
  }

  int32_t OnInitProperties(int32_t objectType) override { return gz_init_object_info(objectType); }

  bool OnWidgetPrep(void* widgetProvider) override {
    KDObjectHandle o = GetCurrentObject();
    fValues.init();
    if (o) {
      fValues.read_from_object(gHostCallBack, o);
      fA.read_from_object(o);
    }
    KDObjectHandle path = o ? JD_GetCustomObjectPath(gHostCallBack, o) : nullptr;
    gz_prepare_widgets(widgetProvider, fA, path && JD_GetPolyClosed(gHostCallBack, path));
    return true;
  }

  // Every button hit is one undo step; the ids of no button answer 0 in it.
  int32_t OnButtonHit(int32_t id) override {
    kx_begin_undo(kGZUndoStrings, 2);
    KDObjectHandle o = GetCurrentObject();
    const bool button = id == int32_t(kGZSettingsButton) || id == int32_t(kGZPositionsButton);
    const int32_t answer = o && button ? ButtonHit(o, id) : 0;
    kx_end_undo();
    return answer;
  }

  int32_t OnObjectStateChanged(ObjectState* state) override {
    KDObjectHandle o = GetCurrentObject();
    if (!state || !o) return 0;
    switch (state->fState) {
      case 0:
        fSkipNext = true;
        break;
      case 3: {
        // A parameter changed (its 1-based number): the rail and post
        // heights follow each other by the handrail's height.
        const auto number = reinterpret_cast<intptr_t>(state->fData);
        if (number != 4 && number != 7) break;
        fA.read_from_object(o);
        fValues.init();
        if (!fValues.read_from_object(gHostCallBack, o)) break;
        if (number == 4) {
          fA.m_et_hoehe_handlauf = gz_m(fValues.rail_height);
          fA.m_hoehe_pfosten = fA.m_et_hoehe_handlauf - gz_handrail_height(fA);
        } else {
          fA.m_hoehe_pfosten = gz_m(fValues.post_height);
          fA.m_et_hoehe_handlauf = fA.m_hoehe_pfosten + gz_handrail_height(fA);
        }
        fA.write_to_object(o, true);
        break;
      }
      case 6: {
        // The shape changed: a railing drawn as a line keeps two vertices.
        fA.read_from_object(o);
        KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, o);
        if (fA.has(GZ_SLOPED) && path && JD_GetPolyVertexCount(gHostCallBack, path) > 2) {
          gz_alert(gHostCallBack, 14, 15);
          JD_DeletePolyVertex(gHostCallBack, path, 2);
          JD_SetPolyClosed(gHostCallBack, path, false);
          JD_SetCustomObjectPath(gHostCallBack, o, path);
        }
        gz_calculate_positions(fA, o, false);
        break;
      }
      default:
        break;
    }
    return 0;
  }

  TXString GetToolName() override { return TXString("KXRailings"); }
  // The two operations the railing's sink adds after the base's; the host
  // asks nothing of them here.
  virtual int32_t OnFurtherEvent1() { return 0; }
  virtual int32_t OnFurtherEvent2() { return 0; }

 private:
  int32_t ButtonHit(KDObjectHandle o, int32_t id) {
    // A record a newer version wrote is edited only when the user agrees to
    // start again from the application's defaults.
    kxerror read = fA.read_from_object(o);
    if (read.failed() && read.is_marked()) {
      kx_newer_pio_dialog_par ask;
      ask.set_kx_object_id(39);
      if (!ask.ask()) return -2;
      fA.load_defaults();
      fA.write_to_object(o, true);
    }
    if (id == int32_t(kGZSettingsButton)) {
      gelaender_zaun edited;
      edited.set_defaults();
      railing_edit_result result;
      result.clear();
      return railing_edit_settings(gHostCallBack, o, &edited, &result, true) ? 0 : -2;
    }
    // The positions button: the list of the posts or of the wall
    // attachments, whichever the railing stands on; regenerated afterwards
    // whatever the dialog answered.
    if (fA.m_pop_pfosten_groubbox == 2) {
      Position_Pfosten_Dlg::edit_positions(fA, o);
    } else if (fA.m_pop_pfosten_groubbox == 3) {
      Position_Wandbef_Dlg::edit_positions(fA, o);
    } else {
      return 0;
    }
    gSDK->ResetObject(o);
    return 0;
  }

  // A copy of the path moved so that its first vertex is the local origin
  // becomes the path, the object's matrix compensating; then the defaults
  // and the positions.
  void FirstSetUp(KDObjectHandle o) {
    CallBackBlock* cb = gHostCallBack;
    KDObjectHandle path = JD_GetCustomObjectPath(cb, o);
    if (!path) return;
    const int16_t n = JD_GetPolyVertexCount(cb, path);
    KDObjectHandle copy = gSDK->CreatePolyline();
    if (copy && n >= 1) {
      for (int16_t i = 1; i <= n; ++i) {
        WorldPt p{};
        int16_t kind = 0;
        double radius = 0;
        JD_GetPolyVertex(cb, path, i, &p, &kind, &radius);
        gSDK->AddPolylineVertex(copy, p, kind, radius, false);
      }
      gSDK->SetPolyClosed(copy, JD_GetPolyClosed(cb, path));
      WorldPt first{};
      int16_t kind = 0;
      double radius = 0;
      JD_GetPolyVertex(cb, path, 1, &first, &kind, &radius);
      JD_MoveObject(cb, copy, -first.x, -first.y);
      JD_SetCustomObjectPath(cb, o, copy);
      // Even a path that starts at the origin stands on its layer: the
      // object's height is the layer's.
      TransformMatrix m;
      JD_GetEntityMatrix(cb, o, &m);
      m.mat[3][0] += first.x;
      m.mat[3][1] += first.y;
      KDObjectHandle layer = YDObject(o).GetParentLayer();
      if (layer) m.mat[3][2] -= YDFC::YDObjects::YDLayerObj(layer).GetElevation();
      JD_SetEntityMatrix(cb, o, m);
    } else if (copy) {
      JD_DeleteObject(cb, copy, false);
    }
    fA.read_settings_file(true);
    fA.set(GZ_SET_UP, true);
    fA.write_to_object(o, true);
    gz_calculate_positions(fA, o, false);
  }

  void Regenerate(KDObjectHandle o) {
    fValues.init();
    kxerror read = fA.read_from_object(o);
    // A record a newer version wrote stays as it is: its parameters cannot
    // be edited either.
    if (read.failed() && read.is_marked()) {
      kx_disable_all_parameters(o);
      return;
    }
    // The path goes back into the emptied railing as a fresh copy.
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, o);
    KDObjectHandle pathCopy = path ? JD_DuplicateObject(gHostCallBack, path) : nullptr;
    // A preview's duplicate (property 9752 set) is drawn without undo
    // records; a real railing's old members are recorded. Members of types
    // 0, 16 and 90 stay.
    TaggedValueRecord preview{};
    const bool isPreview = gSDK->GetObjectProperty(o, 9752, &preview) && preview.type == 0 && preview.value[0] != 0;
    // The KX member deletion that keeps types 0, 16 and 90 and records for
    // undo when asked (the railing's recalculation calls it the members'
    // deletion, kx_delete_members).
    kx_delete_group_members(o, !isPreview);
    if (pathCopy) JD_SetCustomObjectPath(gHostCallBack, o, pathCopy);
    JD_SetObjectSelected(gHostCallBack, o, true);
    bool pendingWarning = false;
    if (read.is_ok()) {
      fB = fA;
    } else {
      const int32_t index = read.get_index();
      if (read.is_file(TXString(kGZAlerts)) || index != 3) fA.set_defaults();
      pendingWarning = index == 3 || index == 4;
    }
    // Without its parameter record the railing stays empty.
    KDObjectHandle record = nullptr, format = nullptr;
    if (!kx_find_parametric_record(gHostCallBack, o, record, format)) return;
    if (!pendingWarning && fValues.read_from_object(gHostCallBack, o)) fA.from_parameter_values(fValues);
    fA.kk.read_from_object(gHostCallBack, o);
    if (kx_is_auto_classing_on()) {
      TXString standard;
      kx_get_string(gHostCallBack, standard, TXString(kKXStandardClassNames), TXString("k_standard_class_railing_fence"));
      kx_auto_class_object(o, standard);
    }
    if (fA.old_version) gz_migrate_post_alignment(fA, o);
    // The recalculation would hand the drawing the generation request the KX
    // plug-ins share; the railing geometry's entry, which defines what it
    // takes, takes its own regeneration context (the parent, the layer scale,
    // the check switched on), and that holds. The context is a local of this
    // driver: its error goes with it when the driver ends.
    regen_context context = gz_regen_context(o);
    kxerror result;
    fA.regenerate(result, context, o);
    if (!pendingWarning) {
      if (fA.write_to_object(o, true).failed() && read.is_ok()) {
        fB.write_to_object(o, false);
        fB.set_defaults();
      }
    }
  }

  gelaender_zaun fA, fB;
  railing_parameter_values fValues;
  bool fSkipNext = false;
};

// ---- the special-groups provider ----

// The railing names no groups of its own: every text keeps the interface's
// empty answer. Its groups and its path are edited through its settings
// only, so both edit requests are refused with an alert.
class CProvideSpecialGroups : public YCOMImpl<IProviderSpecialGroups> {
 public:
  explicit CProvideSpecialGroups(IYDUnknown* owner) : YCOMImpl(owner) {}
  bool OnEditGroup(KDObjectHandle, KDObjectHandle, bool&) override {
    gz_alert(gHostCallBack, 20, 21);
    return false;
  }
  bool CanEditPath() override {
    gz_alert(gHostCallBack, 18, 19);
    return false;
  }
  bool CanExitGroup() override { return true; }
};

// ---- the extensions ----

class CGelaender_ZaunRegen : public YDExtensionParametric {
 public:
  explicit CGelaender_ZaunRegen(CallBackBlock* block)
      : YDExtensionParametric(block, kObjectDefinition, gz_parameter_table::parameters(), gz_parameter_table::choices()) {}
  const TXString& GetUniversalName() override {
    fName = TXString("balustrade");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  // The railing entry's account calls this factory CreateParametricEventSink;
  // the SDK's parametric extension base, which defines the hook it calls
  // once from GetEventSink, names it CreateEventSink, and that name holds.
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new (std::nothrow) TGZRegenSink(owner); }
  void CreateProvider() override {
    if (GetRequestedProviderID() == IID_IProviderSpecialGroups)
      SetProducedProvider(new (std::nothrow) CProvideSpecialGroups(this));
  }

 private:
  TXString fName;
};

// The tool does nothing without a document to draw in.
bool HasOpenDocument() {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool untitled = false;
  return file && gSDK->GetActiveDocument(file.Get(), untitled);
}

// The tool's state, one per sink.
struct TGZGlobals {
  TXString object_name;   // the universal name of the object the tool makes
  int16_t path_mode = 0;  // mode-bar group 1: 0 polyline, 1 line
  int16_t vertex_mode = 0;  // mode-bar group 2
  gelaender_zaun settings;  // the next railing's; its preset name the chosen preset
  YDFC::Math::YDPoint3D line_start{1e100, 1e100, 1e100}, line_end{1e100, 1e100, 1e100};
  bool defaults_loaded = false;
  bool object_defaults_written = false;
};

class TGZGlobals_ToolSink : public YDToolDefault2DPoly_EventSink {
 public:
  // The railing tool's account builds this sink with the tool's universal
  // name "KXRailings" and has the default-tool initialisation hand the host
  // the object name "balustrade" instead. The SDK sink's own account makes
  // the name given to its constructor the object name that every start
  // message carries, so the sink is built with "balustrade": the host's
  // default tool still draws railing objects, and the tool's universal name
  // "KXRailings" is still the one SetToolName stores.
  explicit TGZGlobals_ToolSink(IYDUnknown* owner) : YDToolDefault2DPoly_EventSink(owner, TXString("balustrade")) {
    fContent = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
    BusyScope busy;
    if (!busy.entered) return;
    kx_suspend_color_lookup();
    fGlobals.settings.set_defaults();
    fGlobals.object_name = TXString("balustrade");
    kx_resume_color_lookup();
  }
  ~TGZGlobals_ToolSink() override { gBusy = 0; }

  // The host's default polygon tool learns where the polygon controls of
  // this mode bar are (group 2 its vertex modes, button 3 its fillet
  // settings) and draws the path of a railing object.
  void SetToolName(const TXString& name) override {
    BusyScope busy;
    if (!busy.entered) return;
    SetModeBarData(Default2DPolyModeBarData{{1, 2, 0, 1, 2, 3, 4, 5}});
    YDToolDefault2DPoly_EventSink::SetToolName(name);
  }
  // The sink's string operation after the default-tool initialisation: the
  // railing tool has no text to give there.
  virtual TXString GetDefaultToolText() { return TXString(); }

  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    BusyScope busy;
    if (!busy.entered) {
      // Re-entered from a host call-back: the mode bar only.
      BuildModeBar(provider);
      return true;
    }
    // Without a document nothing is set up, and the host is answered 0.
    if (!HasOpenDocument()) return true;
    gSDK->DefaultToolGetCursor();
    kx_begin_undo(kGZUndoStrings, 1);
    if (!restore) gz_tool_ensure_object_defaults();
    BuildModeBar(provider);
    gelaender_zaun& s = fGlobals.settings;
    if (!fGlobals.defaults_loaded && !restore) {
      if (s.read_settings_file(true).failed()) {
        s.set_defaults();
        s.write_settings_file();
      }
      fGlobals.defaults_loaded = true;
    }
    // At every set-up: the document may have lost the settings' symbols
    // since the last one.
    s.import_missing_symbols();
    const bool result = YDToolDefault2DPoly_EventSink::OnSetup(true, provider);
    kx_end_undo();
    return result;
  }

  void OnSetDown(bool restore, IToolModeBarInitProvider* provider) override {
    BusyScope busy;
    if (!busy.entered) return;
    if (provider) {
      fGlobals.path_mode = int16_t(provider->GetGroupValue(0));
      fGlobals.vertex_mode = int16_t(provider->GetGroupValue(1));
    }
    gSDK->DefaultToolGetCursor();
  }

  void OnGetCursor(TXString& cursor) override {
    if (fGlobals.path_mode == 1) {
      cursor = TXString("RUZovededIzedodizu1/Images/cross_cursor.png");
    } else if (fGlobals.path_mode == 0) {
      const char* spec = "Yardlow/Cursors/SmallCrosshair.png";
      if (GetToolPointCount() > 0) {
        if (fGlobals.vertex_mode == 1) spec = "Yardlow/Cursors/PolylineBezier.png";
        if (fGlobals.vertex_mode == 2) spec = "Yardlow/Cursors/Polyline_CubicMode.png";
        if (fGlobals.vertex_mode == 5) spec = "Yardlow/Cursors/Move_Vertical.png";
      }
      cursor = TXString(spec);
    }
  }

  void OnEvent100() override {
    if (fGlobals.path_mode == 0) {
      DoDefault();
    } else {
      const int32_t n = GetToolPointCount();
      const YDFC::Math::YDPoint3D p = GetToolPoint3D(n - 1, false);
      if (n == 1) {
        fGlobals.line_start = p;
        gSDK->SetToolStartPoint3D(WorldPt3{p.x, p.y, p.z});
        fGlobals.settings.m_et_hoehe_1 = gz_m(p.z);
      } else if (n == 2) {
        fGlobals.line_end = p;
        fGlobals.settings.m_et_hoehe_2 = gz_m(p.z);
      }
    }
    ShowHelp();
  }

  void OnModeChanged(size_t group, size_t low, size_t high) override {
    BusyScope busy;
    if (!busy.entered) return;
    kx_begin_undo(kGZUndoStrings, 1);
    // Group 0 is the path mode: polyline (0) or a two-point line (1).
    const int16_t before = fGlobals.path_mode;
    IToolModeBarProvider* bar = GetModeBarProvider();
    if (bar) fGlobals.path_mode = int16_t(bar->GetGroupValue(0));
    ShowHelp();
    if (fGlobals.path_mode != before) ClearToolPoints();
    EnableVertexGroups(bar);
    if (group == 3) gz_tool_settings_dialog();
    if (group == 4 && fContent) {
      TXString chosen;
      fContent->GetSelectedName(chosen);
      fGlobals.settings.m_str_vorgabe = chosen;
      fContent->Refresh(3);
    }
    DoDefault();
    kx_end_undo();
  }

  void OnInitProperties(IToolPropertiesProvider* provider) override {
    if (provider) provider->SetProperty(5, true);
  }

  // The host's status of the polygon tool in polyline mode, of the
  // two-point input in line mode.
  int32_t OnGetStatus(IToolStatusProvider* provider) override {
    BusyScope busy;
    if (!busy.entered || !provider) return 0;
    if (fGlobals.path_mode == 0) return provider->GetStatusD();
    if (fGlobals.path_mode == 1) return provider->GetStatusB();
    return 0;
  }

  // In line mode the line from the first click follows the cursor in 3D.
  void OnDraw(IToolDrawProvider* provider) override {
    BusyScope busy;
    if (!busy.entered || fGlobals.path_mode != 1 || !provider || GetToolPointCount() < 1) return;
    YDFC::Math::YDPoint3D current;
    if (!GetCurrentToolPoint3D(current)) return;
    fGlobals.line_end = current;
    provider->DrawLine3D(YDFC::Math::YDLine3D(fGlobals.line_start, fGlobals.line_end));
  }

  void OnEvent101() override {
    BusyScope busy;
    if (busy.entered && fGlobals.path_mode == 0) DoDefault();
  }

  // A railing picked up with the tool gives the tool its settings and the
  // user's defaults. The railing tool would answer what closing its undo
  // step answered; the SDK's tool dispatcher, which defines the answers of
  // the tool events, answers 0 for this event and its handler answers
  // nothing, and the dispatcher holds: the closing's answer is not passed on.
  void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider*) override {
    if (!object) return;
    kx_begin_undo(kGZUndoStrings, 1);
    fGlobals.settings.read_from_object(object);
    fGlobals.settings.write_settings_file();
    kx_end_undo();
  }

  void OnEvent8() override {
    BusyScope busy;
    if (!busy.entered) return;
    kx_begin_undo(kGZUndoStrings, 1);
    gz_tool_settings_dialog();
    kx_end_undo();
  }

  void OnComplete() override {
    BusyScope busy;
    if (!busy.entered) return;
    gelaender_zaun& s = fGlobals.settings;
    s.set(GZ_SET_UP, true);
    kx_begin_undo(kGZUndoStrings, 1);
    if (fGlobals.path_mode == 1) {
      gz_tool_apply_preset();
      YDFC::Math::YDPoint3D end = fGlobals.line_end;
      const YDFC::Math::YDPoint3D& start = fGlobals.line_start;
      if (std::fabs(end.x - start.x) < 1e-8 && std::fabs(end.y - start.y) < 1e-8) end.x += 1;
      fGlobals.settings.set(GZ_SLOPED, true);
      KDObjectHandle line = gSDK->CreatePolyline();
      if (line) {
        WorldPt a{}, b{};
        a.x = start.x;
        a.y = start.y;
        b.x = end.x;
        b.y = end.y;
        gSDK->AddPolylineVertex(line, a, 0, 0, true);
        gSDK->AddPolylineVertex(line, b, 0, 0, true);
        gSDK->SetPolyClosed(line, false);
        JD_SetEntityMatrix(gHostCallBack, line, TransformMatrix{});
        gSDK->RecordNewObjectForUndo(line);
        gz_tool_create_railing(line);
      }
    } else {
      s.set(GZ_SLOPED, false);
      // The user's defaults are no line either.
      gelaender_zaun saved;
      saved.set_defaults();
      if (saved.read_settings_file(true).is_ok() && saved.has(GZ_SLOPED)) {
        saved.set(GZ_SLOPED, false);
        saved.write_settings_file();
      }
      gSDK->PrepareDefaultToolCompletion();
      auto made = reinterpret_cast<KDObjectHandle>(SendComplete());
      gz_tool_apply_preset();
      if (made) Accept(made);
    }
    kx_end_undo();
  }

 private:
  // Path mode, the polygon tool's vertex modes, its fillet settings, the
  // options and the preset pop-up.
  void BuildModeBar(IToolModeBarInitProvider* provider) {
    if (!provider) return;
    TXStringArray paths, vertices;
    paths.Append(TXString("balustrade/Images/Polyline_ModeBar.png"));
    paths.Append(TXString("balustrade/Images/Line_ModeBar.png"));
    for (const char* image :
         {"2DReshape_Mode1", "2DReshape_Mode2", "2DReshape_Mode3", "2DPolyline_Mode4", "2DPolyline_Mode5",
          "2DReshape_Mode6"})
    {
      TXString spec("Yardlow/Images/ModeViewBar/");
      spec += image;
      spec += ".png";
      vertices.Append(spec);
    }
    provider->AddRadioGroup(fGlobals.path_mode, paths, 0);
    provider->AddRadioGroup(fGlobals.vertex_mode, vertices, 0);
    provider->AddButton(TXString("Yardlow/Images/ModeViewBar/FilletSettings_ModeBarButton.png"), TXString(), 0);
    provider->AddButton(TXString("Yardlow/Images/Standard Images/5010_Options_ModeBarButton.png"), TXString(), 0);
    TXString label, none;
    kx_get_string_nr(gHostCallBack, label, TXString(kPresets), 1);
    kx_get_string_nr(gHostCallBack, none, TXString(kPresets), 2);
    provider->AddResourcePopup(label, nullptr, 0);
    const TXString& preset = fGlobals.settings.m_str_vorgabe;
    const TXString shown = preset.IsEmpty() ? none : preset;
    provider->SetGroupText(4, shown);
    // The railing presets: symbol definitions holding one railing, from the
    // document and the resource folder of the railing presets.
    if (fContent) {
      fContent->SetUpForPluginObject(TXString("balustrade"));
      fContent->AddLibraryFolder(kGZDefaultFolderCode);
      fContent->SetPromptText(shown);
      gSDK->SetModeBarResourceContent(HostGroupNumber(4), fContent.Get());
    }
    EnableVertexGroups(provider);
    ShowHelp();
    ModeBarHelp();
  }
  // The mode-bar buttons' names and balloon help: path modes, vertex modes,
  // fillet settings, options, preset.
  void ModeBarHelp() {
    Yardlow::SModeBarButtonHelp help[11];
    for (int i = 0; i < 11; ++i) {
      kx_get_string_nr(gHostCallBack, help[i].name, TXString(kNames), int16_t(i + 3));
      TXString key("kBallonHelpMode");
      key += TXString(std::to_string(i + 1).c_str());
      kx_get_string(gHostCallBack, help[i].help, TXString("Balloon Help Tool"), key);
      help[i].kind = i < 8 ? 0 : i == 8 ? 1 : i == 9 ? 2 : 5;
    }
    gSDK->SetModeBarHelpTexts(help, 11);
  }
  // The vertex modes and the fillet settings serve the polyline only.
  void EnableVertexGroups(IToolModeBarProvider* bar) {
    if (!bar) return;
    bar->EnableGroup(1, fGlobals.path_mode == 0);
    bar->EnableGroup(2, fGlobals.path_mode == 0);
  }
  void ShowHelp() {
    TXString mode, text;
    const bool line = fGlobals.path_mode == 1;
    kx_get_string_nr(gHostCallBack, mode, TXString(kNames), line ? 4 : 3);
    kx_get_string_nr(gHostCallBack, text, TXString(kNames), line ? 15 : 14);
    gSDK->SetToolHelpText(mode, text);
  }

  // The host gives the railing kind's parameter format (defining the kind
  // when the document has none yet).
  bool HasParameterFormat() {
    KDObjectHandle format = JD_DefineCustomObject(gHostCallBack, fGlobals.object_name, 0);
    return format && YDObject(format).GetType() == 47;
  }
  // New railings take the tool's settings as their parameters' defaults.
  bool WriteObjectDefaults() {
    // The host gives the kind's parameter format (defining it when the
    // document has none yet).
    KDObjectHandle format = JD_DefineCustomObject(gHostCallBack, fGlobals.object_name, 0);
    if (!format || YDObject(format).GetType() != 47) return false;
    railing_parameter_values values;
    fGlobals.settings.to_parameter_values(values);
    return values.write_as_defaults(gHostCallBack, format);
  }
  // Written once per tool, as soon as the host knows the railing's kind.
  bool gz_tool_ensure_object_defaults() {
    if (fGlobals.object_defaults_written && JD_GetNamedObject(gHostCallBack, fGlobals.object_name)) return true;
    if (WriteObjectDefaults()) fGlobals.object_defaults_written = true;
    return true;
  }

  // The options: the settings dialog on the tool's settings; on OK they are
  // the user's defaults from now on.
  bool gz_tool_settings_dialog() {
    if (!HasParameterFormat()) return false;
    gelaender_zaun& s = fGlobals.settings;
    if (!gz_settings_dialog_for_tool(s, nullptr)) return false;
    s.write_settings_file();
    WriteObjectDefaults();
    s.import_missing_symbols();
    if (fContent) fContent->SelectItem(s.m_str_vorgabe);
    return true;
  }

  // The chosen preset's railing settings become the tool's (and the user's
  // defaults); a preset brought in only to be read goes again.
  void gz_tool_apply_preset() {
    gelaender_zaun& s = fGlobals.settings;
    if (s.m_str_vorgabe.IsEmpty()) return;
    TXString folders[2];
    gz_default_folders(folders[0], folders[1]);
    bool imported = false;
    KDObjectHandle preset = nullptr;
    for (const TXString& folder : folders)
      if ((preset = gz_find_preset(s.m_str_vorgabe, folder, imported))) break;
    if (!preset) return;
    KDObjectHandle first = JD_FirstMemberObject(gHostCallBack, preset);
    if (first && YDObject(first).GetType() == 86) {
      gelaender_zaun taken;
      taken.set_defaults();
      taken.read_from_object(first);
      taken.m_str_vorgabe = s.m_str_vorgabe;
      s = taken;
      s.write_settings_file();
      WriteObjectDefaults();
      s.import_missing_symbols();
    }
    if (imported) {
      JD_RecordObjectBeforeDelete(gHostCallBack, preset);
      YDObject::DeleteObject(preset, true);
    }
  }

  // The host's polygon tool answered the clicked path: a rectangle, polygon
  // or polyline that crosses itself is refused and removed; any other
  // answer makes no railing.
  void Accept(KDObjectHandle made) {
    const int16_t type = YDObject(made).GetType();
    if (type != 3 && type != 5 && type != 21) return;
    YDFC::YDObjects::YDPolygon2DObj drawn(made);
    YDFC::Math::YDPolygon2D polygon;
    drawn.GetPolygon(polygon);
    bool crosses = false;
    if (drawn.IsClosed()) {
      polygon.SetClosed(true);
      crosses = polygon.IsSelfIntersecting(true);
    } else {
      gz_path path;
      for (const auto& v : polygon.GetVertices()) path.pts.push_back(*v.point.AsHostPoint());
      crosses = gz_path_crosses_itself(path);
    }
    JD_SetEntityMatrix(gHostCallBack, made, TransformMatrix{});
    gSDK->RecordNewObjectForUndo(made);
    if (crosses) {
      gz_alert(gHostCallBack, 16, 17);
      JD_RecordObjectBeforeDelete(gHostCallBack, made);
      YDObject::DeleteObject(made, true);
      return;
    }
    gz_tool_create_railing(made);
  }

  // A railing along the path with a copy of the tool's settings, in the
  // class they name (the active class when they take it), and its positions.
  void gz_tool_create_railing(KDObjectHandle path) {
    gz_tool_ensure_object_defaults();
    YDFC::YDObjects::YDParametricObj railing(fGlobals.object_name, path);
    KDObjectHandle o = railing.GetHandle();
    if (!o) {
      kxerror e;
      gz_set_error(e, 1);
      gz_show_error(gHostCallBack, e);
      return;
    }
    gelaender_zaun copy = fGlobals.settings;
    klassenkram14 active;
    active.init();
    active.set_flags(active.flags() | klassenkram14::kUse);
    active.set_active_class(gHostCallBack);
    copy.take_class(&active);
    copy.kk.apply_to_object(gHostCallBack, o, nullptr);
    copy.write_to_object(o, true);
    gz_calculate_positions(copy, o, false);
    YDObject::ResetObject(o);
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, o, true);
  }

  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  TGZGlobals fGlobals;
};

class CGelaender_ZaunTool : public YDExtensionTool {
 public:
  explicit CGelaender_ZaunTool(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition) {}
  const TXString& GetUniversalName() override {
    fName = TXString("KXRailings");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  // The railing entry's account calls this factory CreateToolEventSink; the
  // SDK's tool extension base, which defines the hook it calls once from
  // GetEventSink, names it CreateEventSink, and that name holds.
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return new (std::nothrow) TGZGlobals_ToolSink(owner); }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "balustrade"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // The SDK's per-call set-up, given the call-back block (ModuleLink.cpp
  // says why it takes nothing more); it also drops the cached services.
  ModuleInit(block);
  int result = 0;
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kToolClass, IID_ExtensionKindTool, moduleInfo, true);
      RegisterExtension(kObjectClass, IID_ExtensionKindParametric, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      if (iid == kToolClass) {
        inOut = new (std::nothrow) CGelaender_ZaunTool(block);
        if (!inOut) result = 12;
      } else if (iid == kObjectClass) {
        inOut = new (std::nothrow) CGelaender_ZaunRegen(block);
        if (!inOut || result != 0) return 12;
      }
      return result;
    case kYDActionDelete:
      if (iid == kToolClass) {
        auto* tool = dynamic_cast<CGelaender_ZaunTool*>(inOut);
        if (!tool) return 12;
        delete tool;
      } else if (iid == kObjectClass) {
        auto* object = dynamic_cast<CGelaender_ZaunRegen*>(inOut);
        if (!object) return 12;
        delete object;
      }
      return 0;
    default:
      return 0;
  }
}
