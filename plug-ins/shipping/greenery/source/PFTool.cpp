// The plant tool's event sink: the mode bar's plant pull-down, the box of
// the plant's size under the cursor, and one click that places a plant
// object with the tool's plant record. The host's default point tool does
// the pointer handling: the sink hands it the start, set-up and set-down
// messages and messages 105 and 107, and nothing else.
#include <cmath>
#include <memory>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFLists.h"
#include "PFSinks.h"
#include "PFSymbols.h"
#include "kx/kxalerts.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxpiotable.h"
#include "kx/kxscreenfeedback.h"
#include "kx/kxstringfiles.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "HostResourceContent.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

using namespace YDFC::ExtensionSupport;
using Yardlow::Extension::ToolInitMessage;
using Yardlow::Extension::ToolMessage;
using Yardlow::Extension::ToolSetupMessage;

namespace {

constexpr int16_t kUndoList = 11000;

TXString StringOf(int16_t list, int16_t index) { return pflanze_3d_fr_string(list, index); }

// The pull-down text of an entry: its name, and its size unless that is
// the "no size" text.
TXString ItemText(const pflanze_3d_fr_entry& e, const TXString& noSize) {
  TXString t = e.m_name;
  if (e.m_size.Compare(noSize) != 0) {
    t += " ";
    t += e.m_size;
  }
  return t;
}

// The record the default point tool gets at the start and at every set-up.
// Its meaning is the host's; the plant hands it on exactly as it is.
struct TPFDefaultToolRecord {
  int16_t groups[11];
  int32_t value;
  TransformMatrix matrix;  // identity rotation, no offset
};

TPFDefaultToolRecord* DefaultToolRecord() {
  static TPFDefaultToolRecord record = {{0, -1, -1, -1, -1, 1, -1, -1, -1, -1, -1}, 0, TransformMatrix{}};
  return &record;
}

// What the tool keeps from one use to the next.
struct TPFToolState {
  pflanzen_3d_fr record;
  bool defaults_written = false;
  TXString object_name;
  int chosen_index = 0;
  void* default_tool_data = nullptr;  // the host's default tool state
  std::shared_ptr<void> shared_resource;
};

class TPFGlobals_ToolSink : public YDTool_EventSink {
 public:
  explicit TPFGlobals_ToolSink(IYDUnknown* owner) : YDTool_EventSink(owner) {
    state = new (std::nothrow) TPFToolState;
    if (!state) return;
    state->object_name = TXString(kPFObjectName);
    state->record.clear();
    state->defaults_written = false;
    state->chosen_index = 0;
    state->default_tool_data = nullptr;
    pflanze_3d_fr_create_plant_folder();
    ToolInitMessage init(-1, 0);
    init.fObjectName = state->object_name;
    init.fModeBarData[Yardlow::Extension::kDefaultToolPoint] = DefaultToolRecord();
    RunDefaultTool(&init);
  }
  ~TPFGlobals_ToolSink() override { delete state; }

  // The host's answer to message 107 is the sink's.
  int32_t Event(ToolMessage* message) override {
    const int32_t answer = YDTool_EventSink::Event(message);
    return message && message->fAction == kToolEvent107 ? fAnswer107 : answer;
  }

  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    if (!state || !provider) return false;
    kx_begin_undo(kUndoList, 2);
    gSDK->DefaultToolGetCursor();
    if (!restore) WriteDefaultsOnce();
    pflanze_3d_fr_lists l;
    pflanze_3d_fr_load_lists(l, true, &state->record);
    BuildModeBar(provider, l);
    if (state->record.m_sym_name.IsEmpty()) ChooseStartingPlant(l);
    SelectItem(provider, l);
    ToolSetupMessage setup(kToolSetup, 0);
    setup.fRestore = restore ? 1 : 0;
    setup.fModeBarData[Yardlow::Extension::kDefaultToolPoint] = DefaultToolRecord();
    RunDefaultTool(&setup);
    kx_end_undo();
    return true;
  }

  void OnSetDown(bool restore, IToolModeBarInitProvider*) override {
    gSDK->DefaultToolGetCursor();
    ToolSetupMessage down(kToolSetDown, 0);
    down.fRestore = restore ? 1 : 0;
    RunDefaultTool(&down);
  }

  // Nothing to do for message 102; the host's default tool is not asked.
  bool OnEvent102() override { return true; }

  void OnGetCursor(TXString& cursor) override {
    gSDK->DefaultToolGetCursor();
    cursor = TXString("RUZovededIzedodizu1/Images/cross_cursor.png");
  }

  int32_t OnGetStatus(IToolStatusProvider* provider) override { return gSDK->DefaultToolStatus(provider); }

  void OnEvent107() override {
    fAnswer107 = gSDK && state ? gSDK->DefaultToolEvent107(GetCurrentMessage(), &state->default_tool_data) : 0;
  }

  void OnEvent100() override {}

  void OnModeChanged(size_t group, size_t low, size_t) override {
    if (!state || group != 0) return;
    kx_begin_undo(kUndoList, 2);
    pflanze_3d_fr_lists l;
    pflanze_3d_fr_load_lists(l, false, &state->record);
    const int i = int(low);
    state->chosen_index = i;
    const int m = l.document_mode_bar.size(), p = l.defaults_mode_bar.size();
    const int separator = (m > 0 && p > 0) ? 1 : 0;
    pflanze_3d_fr_entry e;
    if (i >= 0 && i < m) {
      l.document_mode_bar.read(i, e);
      e.copy_to(state->record);
    } else if (i >= m + separator && i < m + separator + p) {
      l.defaults_mode_bar.read(i - m - separator, e);
      e.copy_to(state->record);
    } else if (i == m + separator + p + 1) {
      if (!gSDK->OpenURL(StringOf(11000, 4))) pflanze_3d_fr_alert(16, 17);
      state->chosen_index = 0;
    } else {
      e.reset();
      e.copy_to(state->record);
    }
    kx_end_undo();
  }

  void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider* provider) override {
    if (!state) return;
    kx_begin_undo(kUndoList, 2);
    pflanze_3d_fr_lists l;
    pflanze_3d_fr_load_lists(l, true, &state->record);
    pflanzen_3d_fr& record = state->record;
    if (object) record.read_from_object(object);
    int d = -1;
    for (int i = 0; i < l.document_mode_bar.size() && d < 0; ++i)
      if (l.document_mode_bar.at(i).m_name.Compare(record.m_name) == 0 &&
          l.document_mode_bar.at(i).m_size.Compare(record.m_hoehe) == 0)
        d = i;
    // Item d is selected whatever it is (none: -1), and group 0's value set
    // again so that the bar shows it.
    if (provider) {
      SelectPullDownItem(provider, d);
      // The value reads 0-based and is set 1-based, as the host counts.
      provider->SetGroupValue(0, uint8_t(provider->GetGroupValue(0) + 1));
    }
    kx_end_undo();
  }

  void OnEvent8() override {
    kx_begin_undo(kUndoList, 2);
    kx_show_standard_message(gHostCallBack, 1);
    kx_end_undo();
  }

  // The box of the plant's size about the cursor: its outline on the screen
  // in the plan, its twelve edges in 3D.
  void OnDraw(IToolDrawProvider* provider) override {
    if (!state || !provider) return;
    const pflanzen_3d_fr& record = state->record;
    const double hx = kx_scale_by_1000(record.m_x / 2), hy = kx_scale_by_1000(record.m_y / 2),
                 h = kx_scale_by_1000(record.m_z);
    if (gSDK->GetViewProjection() == 7) {
      WorldPt c{};
      gSDK->GetCursorPoint(c);
      gSDK->ConvertCursorPoint(c);
      // Points hold y first.
      WorldPt corners[4] = {
          {c.y - hy, c.x - hx}, {c.y - hy, c.x + hx}, {c.y + hy, c.x + hx}, {c.y + hy, c.x - hx}};
      for (WorldPt& corner : corners) gSDK->ConvertPoint2D(corner);
      // The plant tool's account calls this KX routine kx_draw_screen_line;
      // the KX library's own account, which defines its feedback drawing,
      // names it kx_draw_feedback_line_mode3, and that name holds.
      for (int i = 0; i < 4; ++i) kx_draw_feedback_line_mode3(gHostCallBack, corners[i], corners[(i + 1) % 4]);
      return;
    }
    YDFC::Math::YDPoint3D c;
    GetCurrentToolPoint3D(c);
    const double xs[2] = {c.x - hx, c.x + hx}, ys[2] = {c.y - hy, c.y + hy};
    // The cursor is seen from the layer's elevation: the box stands on the
    // plane the plant will be placed on.
    double base = c.z;
    if (KDObjectHandle container = gSDK->GetCurrentContainer()) {
      const double elevation = kx_get_object_variable_real(gHostCallBack, container, 157);
      if (elevation != -9876.0 && std::isfinite(elevation)) base -= kx_layer_value_to_document(gHostCallBack, elevation);
    }
    const double zs[2] = {base, base + h};
    for (int k = 0; k < 2; ++k) {
      const YDFC::Math::YDPoint3D q[4] = {
          {xs[0], ys[0], zs[k]}, {xs[1], ys[0], zs[k]}, {xs[1], ys[1], zs[k]}, {xs[0], ys[1], zs[k]}};
      for (int i = 0; i < 4; ++i) provider->DrawLine3D(YDFC::Math::YDLine3D(q[i], q[(i + 1) % 4]));
    }
    for (double x : xs)
      for (double y : ys)
        provider->DrawLine3D(YDFC::Math::YDLine3D(YDFC::Math::YDPoint3D{x, y, zs[0]}, YDFC::Math::YDPoint3D{x, y, zs[1]}));
  }

  void OnComplete() override {
    if (!state) return;
    pflanzen_3d_fr& record = state->record;
    kx_begin_undo(kUndoList, 2);
    WriteDefaultsOnce();
    kxerror error;
    WorldPt p2{};
    WorldPt3 p3{};
    KDObjectHandle made = nullptr;
    if (kx_get_tool_point(0, p2, p3)) {
      record.position_x = p2.x;
      record.position_y = p2.y;
      if (!record.m_sym_name.IsEmpty()) record.import_symbol(record.m_sym_name, record.m_tx_file_name);
      made = kx_create_pio_at(gHostCallBack, state->object_name, p3, 0, false);
    }
    if (made) {
      // The copy takes the document's active class; without it the tool's
      // own record is stored unchanged.
      std::unique_ptr<pflanzen_3d_fr> copy(new (std::nothrow) pflanzen_3d_fr(record));
      pflanzen_3d_fr* stored = copy ? copy.get() : &record;
      if (copy) {
        klassenkram14 active;
        active.init();
        active.set_flags(active.flags() | klassenkram14::kUse);
        active.set_active_class(gHostCallBack);
        copy->adopt_class(active);
      }
      stored->kk.apply_to_object(gHostCallBack, made, nullptr);
      error = stored->write_to_object(made, true);
      copy.reset();
      if (error.is_ok()) {
        const double turn = kx_get_preference_real(gHostCallBack, 93);
        gSDK->RotateObject(made, WorldPt{record.position_y, record.position_x}, -turn);
        gSDK->ResetObject(made);
      }
    } else {
      pflanze_3d_fr_set_error(error, 1);
    }
    if (error.is_ok()) {
      gSDK->DeselectAllObjects();
      JD_SetObjectSelected(gHostCallBack, made, true);
    } else {
      pflanze_3d_fr_show_error(error);
    }
    kx_end_undo();
  }

  // A further operation of the plant tool's own; it answers an empty text.
  virtual TXString GetPlantToolText() const { return TXString(); }

 private:
  // Hands a message to the host's default point tool with the tool's
  // default-tool state; the answer is the default tool's.
  int32_t RunDefaultTool(ToolMessage* message) {
    if (!gSDK || !state) return 0;
    return gSDK->RunDefaultTool(message, &state->default_tool_data);
  }

  // The tool's plant as the plant object's parameter defaults, once while
  // the object's kind stays in the document, and only when the host has the
  // object's parameter format.
  void WriteDefaultsOnce() {
    if (state->defaults_written && gSDK->GetNamedObject(state->object_name)) return;
    if (!gSDK->GetPluginObjectFormat(state->object_name)) return;
    pflanze_3d_fr_texts texts;
    state->record.get_texts(texts);
    pflanze_3d_fr_set_parameter_defaults(texts, state->object_name);
    state->defaults_written = true;
  }

  // The mode bar's pull-down (host routines 1251 to 1253, reached through
  // the provider's pass-through operations): its label, its items, and the
  // item selected (counted from 0, -1 for none).
  static void SelectPullDownItem(IToolModeBarInitProvider* provider, int index) {
    provider->GroupRoutineB(0, int16_t(index));
  }

  void BuildModeBar(IToolModeBarInitProvider* provider, const pflanze_3d_fr_lists& l) {
    const TXString noSize = StringOf(11003, 1);
    TXStringArray items;
    for (int i = 0; i < l.document_mode_bar.size(); ++i) items.Append(ItemText(l.document_mode_bar.at(i), noSize));
    if (l.document_mode_bar.size() > 0 && l.defaults_mode_bar.size() > 0) items.Append(TXString("-"));
    for (int i = 0; i < l.defaults_mode_bar.size(); ++i) items.Append(ItemText(l.defaults_mode_bar.at(i), noSize));
    items.Append(TXString("-"));
    items.Append(StringOf(11000, 3));
    TXString label = StringOf(11000, 1);
    provider->InitRoutineA(&label);
    for (size_t i = 0; i < items.GetSize(); ++i) {
      TXString item = items.GetAt(i);
      provider->GroupRoutineA(0, &item);
    }
    Yardlow::SModeBarButtonHelp help[1];
    help[0].name = StringOf(12000, 3);
    kx_get_string(gHostCallBack, help[0].help, TXString("greenery/Strings/Balloon Help Tool.ydstrings"),
                  TXString("kBallonHelpTool"));
    help[0].kind = 5;
    gSDK->SetModeBarHelpTexts(help, 1);
    gSDK->SetToolHelpText(TXString(), StringOf(12000, 4));
  }

  void ChooseStartingPlant(const pflanze_3d_fr_lists& l) {
    pflanze_3d_fr_entry e;
    if (l.document_mode_bar.size() > 0) {
      l.document_mode_bar.read(0, e);
    } else {
      if (l.defaults_mode_bar.size() > 1) l.defaults_mode_bar.read(1, e);
      const int n = int(pflanze_3d_fr_list_string(11002, 4).atoi());
      if (n >= 0 && n < l.defaults_mode_bar.size()) l.defaults_mode_bar.read(n, e);
    }
    e.copy_to(state->record);
  }

  void SelectItem(IToolModeBarInitProvider* provider, const pflanze_3d_fr_lists& l) {
    const TXString& symbol = state->record.m_sym_name;
    int index = -1;
    if (l.document_mode_bar.size() == 0) {
      index = 1;
      for (int i = 0; i < l.defaults_mode_bar.size(); ++i)
        if (l.defaults_mode_bar.at(i).m_str_kompl.Compare(symbol) == 0) {
          index = i;
          break;
        }
    } else {
      // A document list without the tool's plant shows no item chosen.
      for (int i = 0; i < l.document_mode_bar.size(); ++i)
        if (l.document_mode_bar.at(i).m_str_kompl.Compare(symbol) == 0) {
          index = i;
          break;
        }
    }
    SelectPullDownItem(provider, index);
  }

  TPFToolState* state = nullptr;
  int32_t fAnswer107 = 0;
};

}  // namespace

Yardlow::Extension::IToolEventSink* pf_new_tool_sink(IYDUnknown* owner) {
  return new (std::nothrow) TPFGlobals_ToolSink(owner);
}
