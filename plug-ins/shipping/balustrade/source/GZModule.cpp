// The railing plug-in's entry: the path tool "KXRailings" and the
// path-based railing object "balustrade", their event sinks and the
// object's special-groups provider.
#include <atomic>
#include <cmath>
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

const ParamEntryByName* Parameters() {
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

const ChoiceEntryByName* Choices() {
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

  int32_t OnButtonHit(int32_t id) override {
    KDObjectHandle o = GetCurrentObject();
    if (!o || (id != int32_t(kGZSettingsButton) && id != int32_t(kGZPositionsButton))) return 0;
    kx_begin_undo(kGZUndoStrings, 2);
    const int32_t answer = ButtonHit(o, id);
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

  // The path moved so that its first vertex is the local origin, the
  // object's matrix compensating; then the defaults and the positions.
  void FirstSetUp(KDObjectHandle o) {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, o);
    if (path) {
      const int16_t n = JD_GetPolyVertexCount(gHostCallBack, path);
      if (n >= 1) {
        WorldPt first{};
        int16_t kind = 0;
        double radius = 0;
        JD_GetPolyVertex(gHostCallBack, path, 1, &first, &kind, &radius);
        if (first.x != 0 || first.y != 0) {
          for (int16_t i = 1; i <= n; ++i) {
            WorldPt p{};
            JD_GetPolyVertex(gHostCallBack, path, i, &p, &kind, &radius);
            p.x -= first.x;
            p.y -= first.y;
            JD_SetPolyVertex(gHostCallBack, path, i, p, kind, radius, true);
          }
        }
        // Even a path that starts at the origin stands on its layer: the
        // object's height is the layer's.
        TransformMatrix m;
        JD_GetEntityMatrix(gHostCallBack, o, &m);
        m.mat[3][0] += first.x;
        m.mat[3][1] += first.y;
        KDObjectHandle layer = YDObject(o).GetParentLayer();
        if (layer) m.mat[3][2] -= YDFC::YDObjects::YDLayerObj(layer).GetElevation();
        JD_SetEntityMatrix(gHostCallBack, o, m);
      }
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
    // records; a real railing's old members are recorded.
    TaggedValueRecord preview{};
    const bool isPreview = gSDK->GetObjectProperty(o, 9752, &preview) && preview.type == 0 && preview.value[0] != 0;
    if (!isPreview)
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, o); m; m = JD_NextObject(gHostCallBack, m))
        if (YDObject(m).GetType() != 0) JD_RecordObjectBeforeDelete(gHostCallBack, m);
    kx_delete_members(o, !isPreview);
    if (pathCopy) JD_SetCustomObjectPath(gHostCallBack, o, pathCopy);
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
    regen_context context = gz_regen_context(o);
    kxerror result;
    gz_regenerate(fA, result, context, o);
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
  bool OnEditGroup(KDObjectHandle) override {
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
      : YDExtensionParametric(block, kObjectDefinition, Parameters(), Choices()) {}
  const TXString& GetUniversalName() override {
    fName = TXString("balustrade");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new TGZRegenSink(owner); }
  void CreateProvider() override {
    if (GetRequestedProviderID() == IID_IProviderSpecialGroups) SetProducedProvider(new CProvideSpecialGroups(this));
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

class TGZGlobals_ToolSink : public YDToolDefault2DPoly_EventSink {
 public:
  explicit TGZGlobals_ToolSink(IYDUnknown* owner) : YDToolDefault2DPoly_EventSink(owner, TXString("balustrade")) {
    fContent = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
    fSettings.set_defaults();
    // The host polygon tool's roles in this mode bar: group 2 holds its
    // vertex modes, button 3 its fillet settings.
    SetModeBarData(Default2DPolyModeBarData{{1, 2, 0, 1, 2, 3, 4, 5}});
  }

  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    BusyScope busy;
    if (!busy.entered) {
      // Re-entered from a host call-back: the mode bar only.
      BuildModeBar(provider);
      return true;
    }
    if (!HasOpenDocument()) return false;
    gSDK->DefaultToolGetCursor();
    kx_begin_undo(kGZUndoStrings, 1);
    if (!restore) EnsureObjectDefaults();
    BuildModeBar(provider);
    if (!fDefaultsLoaded && !restore) {
      if (fSettings.read_settings_file(true).failed()) {
        fSettings.set_defaults();
        fSettings.write_settings_file();
      }
      fDefaultsLoaded = true;
      fSettings.import_missing_symbols();
    }
    const bool result = YDToolDefault2DPoly_EventSink::OnSetup(true, provider);
    kx_end_undo();
    return result;
  }

  void OnSetDown(bool restore, IToolModeBarInitProvider* provider) override {
    BusyScope busy;
    if (!busy.entered) return;
    if (provider) {
      fPathMode = int16_t(provider->GetGroupValue(0));
      fVertexMode = int16_t(provider->GetGroupValue(1));
    }
    gSDK->DefaultToolGetCursor();
  }

  void OnGetCursor(TXString& cursor) override {
    if (fPathMode == 1) {
      cursor = TXString("RUZovededIzedodizu1/Images/cross_cursor.png");
    } else if (fPathMode == 0) {
      const char* spec = "Yardlow/Cursors/SmallCrosshair.png";
      if (GetToolPointCount() > 0) {
        if (fVertexMode == 1) spec = "Yardlow/Cursors/PolylineBezier.png";
        if (fVertexMode == 2) spec = "Yardlow/Cursors/Polyline_CubicMode.png";
        if (fVertexMode == 5) spec = "Yardlow/Cursors/Move_Vertical.png";
      }
      cursor = TXString(spec);
    }
  }

  void OnEvent100() override {
    if (fPathMode == 0) {
      DoDefault();
      return;
    }
    const int32_t n = GetToolPointCount();
    const YDFC::Math::YDPoint3D p = GetToolPoint3D(n - 1, false);
    if (n == 1) {
      fStart = p;
      gSDK->SetToolStartPoint3D(WorldPt3{p.x, p.y, p.z});
      fSettings.m_et_hoehe_1 = gz_m(p.z);
    } else if (n == 2) {
      fEnd = p;
      fSettings.m_et_hoehe_2 = gz_m(p.z);
    }
    ShowHelp();
  }

  void OnModeChanged(size_t group, size_t low, size_t high) override {
    BusyScope busy;
    if (!busy.entered) return;
    // Group 0 is the path mode: polyline (0) or a two-point line (1).
    const int16_t before = fPathMode;
    if (group == 0) fPathMode = int16_t(low);
    if (group == 1) fVertexMode = int16_t(low);
    ShowHelp();
    if (fPathMode != before) ClearToolPoints();
    EnableVertexGroups();
    if (group == 3) SettingsDialog();
    if (group == 4 && fContent) {
      TXString chosen;
      fContent->GetSelectedName(chosen);
      fSettings.preset_name = chosen;
      fContent->Refresh(3);
    }
    DoDefault();
  }

  void OnInitProperties(IToolPropertiesProvider* provider) override {
    if (provider) provider->SetProperty(5, true);
  }

  // The host's status of the polygon tool in polyline mode, of the
  // two-point input in line mode.
  int32_t OnGetStatus(IToolStatusProvider* provider) override {
    BusyScope busy;
    if (!busy.entered || !provider) return 0;
    if (fPathMode == 0) return provider->GetStatusD();
    if (fPathMode == 1) return provider->GetStatusB();
    return 0;
  }

  // In line mode the line from the first click follows the cursor in 3D.
  void OnDraw(IToolDrawProvider* provider) override {
    BusyScope busy;
    if (!busy.entered || fPathMode != 1 || !provider || GetToolPointCount() < 1) return;
    YDFC::Math::YDPoint3D current;
    if (!GetCurrentToolPoint3D(current)) return;
    fEnd = current;
    provider->DrawLine3D(YDFC::Math::YDLine3D(fStart, fEnd));
  }

  void OnEvent101() override {
    BusyScope busy;
    if (busy.entered && fPathMode == 0) DoDefault();
  }

  // A railing picked up with the tool gives the tool its settings and the
  // user's defaults.
  void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider*) override {
    if (!object) return;
    kx_begin_undo(kGZUndoStrings, 1);
    fSettings.read_from_object(object);
    fSettings.write_settings_file();
    kx_end_undo();
  }

  void OnEvent8() override {
    BusyScope busy;
    if (!busy.entered) return;
    kx_begin_undo(kGZUndoStrings, 1);
    SettingsDialog();
    kx_end_undo();
  }

  void OnComplete() override {
    BusyScope busy;
    if (!busy.entered) return;
    fSettings.set(GZ_SET_UP, true);
    kx_begin_undo(kGZUndoStrings, 1);
    JD_DefineCustomObject(gHostCallBack, TXString("balustrade"), 0);
    if (fPathMode == 1) {
      ApplyPreset();
      fSettings.set(GZ_SLOPED, true);
      YDFC::Math::YDPoint3D end = fEnd;
      if (std::fabs(end.x - fStart.x) < 1e-8 && std::fabs(end.y - fStart.y) < 1e-8) end.x += 1;
      KDObjectHandle line = JD_CreatePolygon(gHostCallBack);
      WorldPt a{}, b{};
      a.x = fStart.x;
      a.y = fStart.y;
      b.x = end.x;
      b.y = end.y;
      JD_AddPolyVertex(gHostCallBack, line, a, 0, 0, true);
      JD_AddPolyVertex(gHostCallBack, line, b, 0, 0, true);
      JD_SetPolyClosed(gHostCallBack, line, false);
      CreateRailing(line);
    } else {
      fSettings.set(GZ_SLOPED, false);
      // The user's defaults are no line either.
      gelaender_zaun saved;
      saved.set_defaults();
      if (saved.read_settings_file(true).is_ok() && saved.has(GZ_SLOPED)) {
        saved.set(GZ_SLOPED, false);
        saved.write_settings_file();
      }
      DoDefault();
      auto made = reinterpret_cast<KDObjectHandle>(GetTopMessageValue());
      ApplyPreset();
      if (made) Accept(made);
    }
    kx_end_undo();
  }

  int16_t fPathMode = 0;
  int16_t fVertexMode = 0;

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
    provider->AddRadioGroup(fPathMode, paths, 0);
    provider->AddRadioGroup(fVertexMode, vertices, 0);
    provider->AddButton(TXString("Yardlow/Images/ModeViewBar/FilletSettings_ModeBarButton.png"), TXString(), 0);
    provider->AddButton(TXString("Yardlow/Images/Standard Images/5010_Options_ModeBarButton.png"), TXString(), 0);
    TXString label, none;
    kx_get_string_nr(gHostCallBack, label, TXString(kPresets), 1);
    kx_get_string_nr(gHostCallBack, none, TXString(kPresets), 2);
    provider->AddResourcePopup(label, nullptr, 0);
    const TXString shown = fSettings.preset_name.IsEmpty() ? none : fSettings.preset_name;
    provider->SetGroupText(4, shown);
    // The railing presets: symbol definitions holding one railing, from the
    // document and the railing library folders.
    if (fContent) {
      fContent->SetUpForPluginObject(TXString("balustrade"));
      TXString railings, fences;
      gz_default_folders(railings, fences);
      fContent->AddLibraryFolder(kGZDefaultFolderCode, railings);
      fContent->AddLibraryFolder(kGZDefaultFolderCode, fences);
      fContent->SetPromptText(shown);
      fContent->SelectItem(fSettings.preset_name);
      gSDK->SetModeBarResourceContent(HostGroupNumber(4), fContent.Get());
    }
    EnableVertexGroups();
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
  void EnableVertexGroups() {
    gSDK->EnableModeBarGroup(2, fPathMode == 0);
    gSDK->EnableModeBarGroup(3, fPathMode == 0);
  }
  void ShowHelp() {
    TXString mode, text;
    kx_get_string_nr(gHostCallBack, mode, TXString(kNames), fPathMode == 1 ? 4 : 3);
    kx_get_string_nr(gHostCallBack, text, TXString(kNames), fPathMode == 1 ? 15 : 14);
    gSDK->SetToolHelpText(mode, text);
  }

  // New railings take the tool's settings as their parameters' defaults.
  bool WriteObjectDefaults() {
    railing_parameter_values values;
    fSettings.to_parameter_values(values);
    return values.write_as_defaults(gHostCallBack, TXString("balustrade"));
  }
  // Written once per tool, as soon as the host knows the railing's kind.
  bool EnsureObjectDefaults() {
    if (fObjectDefaultsWritten && JD_GetNamedObject(gHostCallBack, TXString("balustrade"))) return true;
    if (WriteObjectDefaults()) fObjectDefaultsWritten = true;
    return true;
  }

  // The options: the settings dialog on the tool's settings; on OK they are
  // the user's defaults from now on.
  bool SettingsDialog() {
    if (!gz_main_dialog_edit_settings(fSettings, nullptr)) return false;
    fSettings.write_settings_file();
    WriteObjectDefaults();
    fSettings.import_missing_symbols();
    if (fContent) fContent->SelectItem(fSettings.preset_name);
    return true;
  }

  // The chosen preset's railing settings become the tool's (and the user's
  // defaults); a preset brought in only to be read goes again.
  void ApplyPreset() {
    if (fSettings.preset_name.IsEmpty()) return;
    bool imported = false;
    KDObjectHandle preset = gz_find_default(fSettings.preset_name, imported);
    if (!preset) return;
    KDObjectHandle first = JD_FirstMemberObject(gHostCallBack, preset);
    if (first && YDObject(first).GetType() == 86) {
      gelaender_zaun taken;
      taken.set_defaults();
      taken.read_from_object(first);
      taken.preset_name = fSettings.preset_name;
      fSettings = taken;
      fSettings.write_settings_file();
      WriteObjectDefaults();
      fSettings.import_missing_symbols();
    }
    if (imported) {
      JD_RecordObjectBeforeDelete(gHostCallBack, preset);
      YDObject::DeleteObject(preset, true);
    }
  }

  // The host's polygon tool answered a railing on the clicked path (or the
  // path itself): a path that crosses itself is refused and removed.
  void Accept(KDObjectHandle made) {
    const bool isObject = YDObject(made).GetType() == 86;
    gz_path path;
    if (isObject) {
      path = gz_path::of_object(made);
    } else {
      const int16_t n = JD_GetPolyVertexCount(gHostCallBack, made);
      for (int16_t i = 1; i <= n; ++i) {
        WorldPt p{};
        int16_t kind = 0;
        double radius = 0;
        JD_GetPolyVertex(gHostCallBack, made, i, &p, &kind, &radius);
        path.pts.push_back(p);
        path.kinds.push_back(kind);
      }
      path.closed = JD_GetPolyClosed(gHostCallBack, made);
    }
    if (gz_path_crosses_itself(path)) {
      gz_alert(gHostCallBack, 16, 17);
      JD_RecordObjectBeforeDelete(gHostCallBack, made);
      YDObject::DeleteObject(made, true);
      return;
    }
    if (isObject)
      Store(made);
    else
      CreateRailing(made);
  }

  void CreateRailing(KDObjectHandle path) {
    EnsureObjectDefaults();
    YDFC::YDObjects::YDParametricObj railing(TXString("balustrade"), path);
    if (!railing.GetHandle()) {
      kxerror e;
      gz_set_error(e, 1);
      gz_show_error(gHostCallBack, e);
      return;
    }
    Store(railing.GetHandle());
  }

  void Store(KDObjectHandle o) {
    // A railing set to go into the active class goes into the class that
    // is active now.
    gelaender_zaun copy = fSettings;
    klassenkram14 active;
    active.init();
    active.set_flags(active.flags() | klassenkram14::kUse);
    active.set_active_class(gHostCallBack);
    copy.take_class(&active);
    if (copy.kk.flags() & klassenkram14::kUse) copy.kk.apply_to_object(gHostCallBack, o, nullptr);
    copy.write_to_object(o, true);
    gz_calculate_positions(copy, o, false);
    YDObject::ResetObject(o);
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, o, true);
  }

  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  gelaender_zaun fSettings;
  bool fDefaultsLoaded = false;
  bool fObjectDefaultsWritten = false;
  YDFC::Math::YDPoint3D fStart{1e100, 1e100, 1e100}, fEnd{1e100, 1e100, 1e100};
};

class CGelaender_ZaunTool : public YDExtensionTool {
 public:
  explicit CGelaender_ZaunTool(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition) {}
  const TXString& GetUniversalName() override {
    fName = TXString("KXRailings");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return new TGZGlobals_ToolSink(owner); }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "balustrade"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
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
        inOut = nullptr;
      } else if (iid == kObjectClass) {
        auto* object = dynamic_cast<CGelaender_ZaunRegen*>(inOut);
        if (!object) return 12;
        delete object;
        inOut = nullptr;
      }
      return 0;
    default:
      return 0;
  }
}
