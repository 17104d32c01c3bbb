// The plant tool's event sink: the mode bar's plant pull-down, the box of
// the plant's size under the cursor, and one click that places a plant
// object with the tool's plant record.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFLists.h"
#include "PFSinks.h"
#include "PFSymbols.h"
#include "kx/kxalerts.h"
#include "kx/kxconversions.h"
#include "kx/kxfilepath.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxpiotable.h"
#include "kx/kxstringfiles.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "HostResourceContent.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

using namespace YDFC::ExtensionSupport;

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

class TPFGlobals_ToolSink : public YDToolDefaultPoint_EventSink {
 public:
  explicit TPFGlobals_ToolSink(IYDUnknown* owner)
      : YDToolDefaultPoint_EventSink(owner, TXString(kPFObjectName)), fObjectName(kPFObjectName) {
    fRecord.clear();
    // The plant folder is made sure of once, when the tool starts.
    kx_file_path folder;
    if (pflanze_3d_fr_plant_folder(folder)) folder.create_folder(gHostCallBack);
    DefaultPointModeBarData data{};
    const int16_t groups[11] = {0, -1, -1, -1, -1, 1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 11; ++i) data.groups[i] = groups[i];
    data.value = 0;
    data.matrix = TransformMatrix{};
    for (int i = 0; i < 3; ++i) data.matrix.mat[i][i] = 1;
    SetModeBarData(data);
  }

  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    if (!provider) return false;
    kx_begin_undo(kUndoList, 2);
    gSDK->DefaultToolGetCursor();
    if (!restore) WriteDefaultsOnce();
    pflanze_3d_fr_lists l;
    pflanze_3d_fr_load_lists(l, true, &fRecord);
    BuildModeBar(provider, l);
    if (fRecord.m_sym_name.IsEmpty()) ChooseStartingPlant(l);
    SelectItem(provider, l);
    YDToolDefaultPoint_EventSink::OnSetup(restore, provider);
    kx_end_undo();
    return true;
  }

  void OnSetDown(bool restore, IToolModeBarInitProvider* provider) override {
    gSDK->DefaultToolGetCursor();
    YDToolDefaultPoint_EventSink::OnSetDown(restore, provider);
  }

  // Nothing to do for message 102; the host's default tool is not asked.
  bool OnEvent102() override { return true; }

  void OnGetCursor(TXString& cursor) override {
    gSDK->DefaultToolGetCursor();
    cursor = TXString("RUZovededIzedodizu1/Images/cross_cursor.png");
  }

  void OnEvent100() override {}

  void OnModeChanged(size_t group, size_t low, size_t) override {
    if (group != 0) return;
    kx_begin_undo(kUndoList, 2);
    pflanze_3d_fr_lists l;
    pflanze_3d_fr_load_lists(l, false, &fRecord);
    const int i = int(low);
    fChosen = i;
    const int m = l.document_mode_bar.size(), p = l.defaults_mode_bar.size();
    const int separator = (m > 0 && p > 0) ? 1 : 0;
    pflanze_3d_fr_entry e;
    if (i >= 0 && i < m) {
      l.document_mode_bar.read(i, e);
      e.copy_to(fRecord);
    } else if (i >= m + separator && i < m + separator + p) {
      l.defaults_mode_bar.read(i - m - separator, e);
      e.copy_to(fRecord);
    } else if (i == m + separator + p + 1) {
      if (!gSDK->OpenURL(StringOf(11000, 4))) pflanze_3d_fr_alert(16, 17);
      fChosen = 0;
    } else {
      e.reset();
      e.copy_to(fRecord);
    }
    kx_end_undo();
  }

  void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider* provider) override {
    kx_begin_undo(kUndoList, 2);
    pflanze_3d_fr_lists l;
    pflanze_3d_fr_load_lists(l, true, &fRecord);
    if (object) fRecord.read_from_object(object);
    int d = -1;
    for (int i = 0; i < l.document_mode_bar.size() && d < 0; ++i)
      if (l.document_mode_bar.at(i).m_name.Compare(fRecord.m_name) == 0 &&
          l.document_mode_bar.at(i).m_size.Compare(fRecord.m_hoehe) == 0)
        d = i;
    // Item d is selected whatever it is (none: -1), and group 0's value set
    // again so that the bar shows it.
    if (provider) {
      provider->SetGroupChoice(0, int16_t(d));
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

  // The box of the plant's size about the cursor: its outline in the plan,
  // its twelve edges in 3D.
  void OnDraw(IToolDrawProvider* provider) override {
    if (!provider) return;
    const double hx = kx_scale_by_1000(fRecord.m_x / 2), hy = kx_scale_by_1000(fRecord.m_y / 2),
                 h = kx_scale_by_1000(fRecord.m_z);
    YDFC::Math::YDPoint3D c;
    if (!GetCurrentToolPoint3D(c)) return;
    const double xs[2] = {c.x - hx, c.x + hx}, ys[2] = {c.y - hy, c.y + hy};
    if (gSDK->GetViewProjection() == 7) {
      const YDFC::Math::YDPoint2D corners[4] = {{xs[0], ys[0]}, {xs[1], ys[0]}, {xs[1], ys[1]}, {xs[0], ys[1]}};
      for (int i = 0; i < 4; ++i) provider->DrawLine(YDFC::Math::YDLine2D(corners[i], corners[(i + 1) % 4]));
      return;
    }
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
    kx_begin_undo(kUndoList, 2);
    WriteDefaultsOnce();
    kxerror error;
    WorldPt p2{};
    WorldPt3 p3{};
    KDObjectHandle made = nullptr;
    if (kx_get_tool_point(0, p2, p3)) {
      if (!fRecord.m_sym_name.IsEmpty()) fRecord.import_symbol(fRecord.m_sym_name, fRecord.m_tx_file_name);
      // A host without the 3D point gives the plan point on the layer plane.
      if (!kx_is_defined(p3.x) || !kx_is_defined(p3.y) || !kx_is_defined(p3.z)) p3 = WorldPt3{p2.x, p2.y, 0};
      made = kx_create_pio_at(gHostCallBack, fObjectName, p3, 0, false);
    }
    if (made) {
      pflanzen_3d_fr copy = fRecord;
      klassenkram14 active;
      active.init();
      active.set_flags(active.flags() | klassenkram14::kUse);
      active.set_active_class(gHostCallBack);
      copy.adopt_class(active);
      if (copy.kk.flags() & klassenkram14::kUse) copy.kk.apply_to_object(gHostCallBack, made, nullptr);
      error = copy.write_to_object(made, true);
      if (error.is_ok()) {
        const double turn = kx_get_preference_real(gHostCallBack, 93);
        if (turn != 0) gSDK->RotateObject(made, WorldPt{p3.y, p3.x}, -turn);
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

 private:
  // The tool's plant as the plant object's parameter defaults, once while
  // the object's kind stays in the document.
  void WriteDefaultsOnce() {
    if (fDefaultsWritten && gSDK->GetNamedObject(fObjectName)) return;
    pflanze_3d_fr_texts texts;
    fRecord.get_texts(texts);
    if (pflanze_3d_fr_set_parameter_defaults(texts, fObjectName)) fDefaultsWritten = true;
  }

  void BuildModeBar(IToolModeBarInitProvider* provider, const pflanze_3d_fr_lists& l) {
    const TXString noSize = StringOf(11003, 1);
    TXStringArray items;
    for (int i = 0; i < l.document_mode_bar.size(); ++i) items.Append(ItemText(l.document_mode_bar.at(i), noSize));
    if (l.document_mode_bar.size() > 0 && l.defaults_mode_bar.size() > 0) items.Append(TXString("-"));
    for (int i = 0; i < l.defaults_mode_bar.size(); ++i) items.Append(ItemText(l.defaults_mode_bar.at(i), noSize));
    items.Append(TXString("-"));
    items.Append(StringOf(11000, 3));
    provider->AddValueGroup(0, items, 0);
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
    e.copy_to(fRecord);
  }

  void SelectItem(IToolModeBarInitProvider* provider, const pflanze_3d_fr_lists& l) {
    int index = -1;
    if (l.document_mode_bar.size() == 0) {
      index = 1;
      for (int i = 0; i < l.defaults_mode_bar.size(); ++i)
        if (l.defaults_mode_bar.at(i).m_str_kompl.Compare(fRecord.m_sym_name) == 0) {
          index = i;
          break;
        }
    } else {
      for (int i = 0; i < l.document_mode_bar.size(); ++i)
        if (l.document_mode_bar.at(i).m_str_kompl.Compare(fRecord.m_sym_name) == 0) {
          index = i;
          break;
        }
    }
    // A document list without the tool's plant shows no item chosen.
    fChosen = index;
    provider->SetGroupChoice(0, int16_t(index));
  }

  TXString fObjectName;
  pflanzen_3d_fr fRecord;
  bool fDefaultsWritten = false;
  int fChosen = 0;
};

}  // namespace

Yardlow::Extension::IToolEventSink* pf_new_tool_sink(IYDUnknown* owner) {
  return new (std::nothrow) TPFGlobals_ToolSink(owner);
}
