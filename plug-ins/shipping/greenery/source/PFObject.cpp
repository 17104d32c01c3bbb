// The plant object's event sink: the object type's set-up, the
// regeneration from the plant record and the six parameters, the special
// edit, and the Object Info pop-ups that offer only the catalogue's
// combinations of name, height, resolution and season.
#include <memory>
#include <new>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFLists.h"
#include "PFSinks.h"
#include "kx/kxalerts.h"
#include "kx/kxhostsignals.h"
#include "kx/kxlayerscale.h"
#include "kx/kxlocale.h"
#include "kx/kxmembers.h"
#include "kx/kxobjecttree.h"
#include "kx/kxpiotable.h"
#include "kx/kxregen.h"
#include "kx/kxstringfiles.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/WidgetsProvider.h"

using namespace YDFC::ExtensionSupport;

namespace {

constexpr uint32_t kFirstWidget = 8000;
constexpr int16_t kUndoList = 11000;
// The plant object's entry in the KX list of localized object names.
constexpr int32_t kPlantObjectNameEntry = 34;

// Stored plant data that a newer version wrote: the KX notice naming the
// plant object by its entry in the localized object names.
void ShowNewerObjectMessage() {
  kx_pio_message message;
  message.set_index(kPlantObjectNameEntry);
  kx_show_newer_object_message(gHostCallBack, message);
}


TXString StringOf(int16_t list, int16_t index) { return pflanze_3d_fr_string(list, index); }

IExtendedProps* QueryProps() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0) return nullptr;
  return static_cast<IExtendedProps*>(out);
}

IWidgetDataPopup* PopupOf(const CWidgetsEditProvider::CWidget& w) {
  return w.GetRecord() ? dynamic_cast<IWidgetDataPopup*>(w.GetRecord()->data) : nullptr;
}
bool PopupHolds(IWidgetDataPopup* p, const TXString& text) {
  TXString key, shown;
  for (size_t i = 0; i < p->GetChoiceCount(); ++i)
    if (p->GetChoice(i, key, shown) && shown.Compare(text) == 0) return true;
  return false;
}
void AddOnce(IWidgetDataPopup* p, const TXString& text) {
  if (!PopupHolds(p, text)) p->AddChoice(text, text);
}

bool Matches(const pflanze_3d_fr_entry& e, const pflanze_3d_fr_texts& key, int fields) {
  if (fields >= 1 && e.m_name.Compare(key.t[2]) != 0) return false;
  if (fields >= 2 && e.m_size.Compare(key.t[3]) != 0) return false;
  if (fields >= 3 && e.m_resolution.Compare(key.t[4]) != 0) return false;
  if (fields >= 4 && e.m_season.Compare(key.t[5]) != 0) return false;
  return true;
}

struct TPFRegenState {
  pflanzen_3d_fr current, backup;
  pflanze_3d_fr_texts key;
  bool allow_import = false;
  bool same_name = true;
  TXString first_name;
  bool lists_changed = false;
};

// Run for each object of the host's traversal; 0 to go on, non-zero once
// the names differ.
int32_t SelectionCallback(KDObjectHandle o, CallBackBlock*, void* env) {
  auto* s = static_cast<TPFRegenState*>(env);
  if (!o || !gSDK->IsObjectSelected(o)) return 0;
  if (!pflanze_3d_fr_is_plant_object(o)) {
    s->same_name = true;
    return 0;
  }
  if (s->first_name.IsEmpty()) {
    pflanze_3d_fr_read_parameters(o, s->key);
    s->first_name = s->key.t[2];
  }
  pflanze_3d_fr_read_parameters(o, s->key);
  const int32_t differs = s->key.t[2].Compare(s->first_name);
  if (differs != 0) s->same_name = false;
  return differs;
}

class TPFRegenSink : public YDParametric_EventSink {
 public:
  explicit TPFRegenSink(IYDUnknown* owner) : YDParametric_EventSink(owner), state(new (std::nothrow) TPFRegenState) {
    if (state) {
      state->key.clear();
      state->current.clear();
      state->backup.clear();
    }
  }
  ~TPFRegenSink() override { delete state; }

  int32_t OnRecalculate() override {
    if (!state) {
      skip_next_recalculation = false;
      return -2;
    }
    if (skip_next_recalculation) {
      skip_next_recalculation = false;
      return 0;
    }
    KDObjectHandle o = GetCurrentObject();
    const int32_t answer = Regenerate(o, o ? gSDK->GetParentObject(o) : nullptr);
    if (state->lists_changed) {
      state->current.update_lists();
      state->lists_changed = false;
    }
    skip_next_recalculation = false;
    return answer;
  }

  int32_t OnPreferences() override { return -3; }

  int32_t OnInitProperties(int32_t type) override {
    kxerror ignored;
    // The plant object's account sets property 20 with the KX routine
    // set_object_property_boolean; the KX library's own account defines
    // kx_set_object_property_boolean20 as exactly that call for property 20
    // with the module's call-back, and that name holds.
    kx_set_object_property_boolean20(ignored, type, true);
    // Both type properties are set whatever the first answers; either
    // failing fails the set-up.
    const bool drawn = gSDK->SetObjectTypeProperty(type, 8, true);
    const bool plain = gSDK->SetObjectTypeProperty(type, 3, false);
    if (!drawn || !plain) return -2;
    IExtendedProps* props = QueryProps();
    if (!props) return 0;
    props->setObjectProperty(type, 8, true);
    {
      CWidgetsEditProvider widgets(props, type, 0);
      for (int16_t i = 0; i < 6; ++i) {
        CWidgetsEditProvider::CWidget w = widgets.AddParamWidget(kFirstWidget + uint32_t(i), StringOf(11004, i + 1));
        w.SetEnabled(true).SetVisible(i >= 1 && i <= 4);
      }
    }
    props->setObjectProperty(type, 12, true);
    const int16_t one = 1;
    gSDK->SetHostVariable(590, &one);
    props->setObjectProperty(type, 18, true);
    // The service's byte-valued property setter.
    props->setObjectProperty(type, 77, uint8_t(3));
    props->setObjectProperty(type, 78, uint8_t(3));
    props->Release();
    return 0;
  }

  int32_t OnSpecialEditDefault() override {
    KDObjectHandle o = GetCurrentObject();
    if (!state || !o) return -2;
    const kxerror read = state->current.read_from_object(o);
    if (read.failed() && read.is_marked()) {
      ShowNewerObjectMessage();
      return -2;
    }
    kx_begin_undo(kUndoList, 2);
    std::unique_ptr<pflanzen_3d_fr> temporary(new (std::nothrow) pflanzen_3d_fr);
    if (!temporary) {
      pflanze_3d_fr_show_alert(2);
      kx_end_undo();
      return -2;
    }
    temporary->clear();
    pflanze_3d_fr_refresh refreshed;
    refreshed.pio_name = YDFC::YDObjects::YDObject(o).GetType() == 86
                             ? YDFC::YDObjects::YDParametricObj(o).GetParametricName()
                             : TXString();
    temporary->refresh_object(o, &refreshed);
    temporary.reset();
    kx_end_undo();
    return -2;
  }

  bool OnWidgetPrep(void* provider) override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* change) override;
  TXString GetToolName() override { return TXString("greenery"); }
  // Two further operations of the plant object's own; nothing calls them.
  virtual int32_t PlantOperation1() { return 0; }
  virtual int32_t PlantOperation2() { return 0; }

 private:
  int32_t Regenerate(KDObjectHandle o, KDObjectHandle parent);
  void ComposeSymbolName(pflanze_3d_fr_texts& key, const TXString& placeholder, const TXString& separator);
  void ApplyMatches(pflanze_3d_fr_texts& key, const pflanze_3d_fr_lists& lists, KDObjectHandle o);

  TPFRegenState* state;
  bool skip_next_recalculation = false;
};

int32_t TPFRegenSink::Regenerate(KDObjectHandle o, KDObjectHandle parent) {
  TPFRegenState& s = *state;
  s.key.clear();
  if (!o) return 0;
  const kxerror r = s.current.read_from_object(o);
  // A record a newer version wrote stays, and so do the object's members.
  if (r.failed() && r.is_marked()) {
    ShowNewerObjectMessage();
    return 0;
  }
  // The plant regeneration's account calls this KX routine kx_delete_members;
  // the KX library's own account names it kx_delete_group_members (members
  // of types 0, 16 and 90 stay, each deletion recorded for undo) and gives
  // kx_delete_members another rule (every member of a non-zero type goes),
  // so kx_delete_group_members is the routine.
  kx_delete_group_members(o, true);
  if (r.is_ok()) s.backup.copy_from(s.current);
  kxerror blocked;
  if (r.failed()) {
    if (pflanze_3d_fr_is_plant_error(r)) {
      s.current.clear();
    } else {
      if (r.get_index() != 3) s.current.clear();
      if (r.get_index() == 3 || r.get_index() == 4) blocked = r;
    }
  }
  KDObjectHandle record = nullptr, format = nullptr;
  if (!kx_find_parametric_record(gHostCallBack, o, record, format)) return 0;
  // The scale of the container (layer) that owns the parent, or the object
  // when it has none; 1.0 without one. The plant regeneration's account
  // calls this KX routine kx_get_container_scale; the KX library's own
  // account, which defines its layer scales, names it kx_object_layer_scale,
  // and that name holds.
  double scale = kx_object_layer_scale(gHostCallBack, parent ? parent : o);
  if (!(scale > 0)) scale = 1.0;
  if (blocked.is_ok()) {
    pflanze_3d_fr_read_parameters(o, s.key);
    s.current.set_texts(s.key);
  }
  kx_regen_request request;
  request.init();
  request.set(parent, scale);
  // The plant regeneration's account calls this take_object_class; the KX
  // attribute model's own account, which defines the class attribute, names
  // it klassenkram14::read_from_object, and that name holds.
  if (s.current.kk.flags() & klassenkram14::kUse) s.current.kk.read_from_object(gHostCallBack, o);
  if (kx_is_auto_classing_on()) {
    TXString standard;
    kx_get_string(gHostCallBack, standard, TXString("RUZovededIzedodizu1/Strings/14575 kKXStandardClassNames.ydstrings"),
                  TXString("k_standard_class_plant_fronda"));
    kx_auto_class_object(o, standard);
  }
  const kxerror e = s.current.generate(&request, o, s.allow_import);
  if (e.failed())
    s.current.fehler = e;
  else
    s.current.reset_error();
  if (blocked.is_ok() && s.current.write_to_object(o, true).failed() && r.is_ok()) {
    // The new error stays with the current record; the object gets the
    // record it had before, as it was.
    if (e.failed())
      s.current.fehler = e;
    else
      s.current.reset_error();
    s.backup.write_to_object(o, false);
    s.backup.clear();
  }
  s.current.reset_error();
  return 0;
}

bool TPFRegenSink::OnWidgetPrep(void* provider) {
  if (!state) return true;
  TPFRegenState& s = *state;
  KDObjectHandle o = GetCurrentObject();
  if (o) pflanze_3d_fr_read_parameters(o, s.key);
  IExtendedProps* props = QueryProps();
  if (!props) return true;
  {
    CWidgetsEditProvider widgets(props, provider);
    CWidgetsEditProvider::CWidget w[6];
    bool all = true;
    for (int i = 0; i < 6; ++i) {
      w[i] = widgets.GetWidget(kFirstWidget + uint32_t(i));
      all = all && !w[i].IsEmpty();
    }
    if (all) {
      pflanze_3d_fr_lists lists;
      pflanze_3d_fr_load_lists(lists, false);
      w[0].SetVisible(false);
      for (int i = 1; i <= 4; ++i) w[i].SetVisible(true);
      w[5].SetVisible(false);
      if (IWidgetDataPopup* names = PopupOf(w[1])) {
        names->ClearChoices();
        for (int i = 0; i < lists.document_mode_bar.size(); ++i) AddOnce(names, lists.document_mode_bar.at(i).m_name);
        if (lists.document_mode_bar.size() > 0 && lists.defaults_mode_bar.size() > 0) names->AddChoice("-", "-");
        for (int i = 0; i < lists.defaults_mode_bar.size(); ++i) AddOnce(names, lists.defaults_mode_bar.at(i).m_name);
        names->AddChoice("-", "-");
        const TXString more = StringOf(11000, 3);
        names->AddChoice(more, more);
      }
      IWidgetDataPopup* heights = PopupOf(w[2]);
      IWidgetDataPopup* resolutions = PopupOf(w[3]);
      IWidgetDataPopup* seasons = PopupOf(w[4]);
      if (heights && resolutions && seasons) {
        s.same_name = true;
        s.first_name.Clear();
        gSDK->ForEachObject(0, &SelectionCallback, &s);
        if (s.same_name) {
          for (int i = 2; i <= 4; ++i) w[i].SetEnabled(true);
          popup_info_palette_array scratch;
          auto fill = [&](IWidgetDataPopup* p) {
            for (int i = 0; i < scratch.size(); ++i) AddOnce(p, scratch.text(i));
          };
          heights->ClearChoices();
          for (int i = 0; i < lists.document.size(); ++i)
            if (Matches(lists.document.at(i), s.key, 1)) scratch.append(lists.document.at(i).m_size);
          for (int i = 0; i < lists.defaults.size(); ++i)
            if (Matches(lists.defaults.at(i), s.key, 1)) scratch.append(lists.defaults.at(i).m_size);
          scratch.sort();
          fill(heights);

          resolutions->ClearChoices();
          scratch.clear_and_reset();
          for (int i = 0; i < lists.document.size(); ++i)
            if (Matches(lists.document.at(i), s.key, 2)) scratch.append(lists.document.at(i).m_resolution);
          for (int i = 0; i < lists.defaults.size(); ++i)
            if (Matches(lists.defaults.at(i), s.key, 2)) scratch.append(lists.defaults.at(i).m_resolution);
          scratch.sort();
          fill(resolutions);

          seasons->ClearChoices();
          scratch.clear_and_reset();
          for (int i = 0; i < lists.document.size(); ++i)
            if (Matches(lists.document.at(i), s.key, 3)) scratch.append(lists.document.at(i).m_season);
          for (int i = 0; i < lists.defaults.size(); ++i)
            if (Matches(lists.defaults.at(i), s.key, 3) && !scratch.holds(lists.defaults.at(i).m_season))
              scratch.append(lists.defaults.at(i).m_season);
          // In the order of the stored season keys; at most the first four
          // collected take part.
          TXString collected[4];
          int n = 0;
          for (int i = 0; i < scratch.size() && n < 4; ++i) collected[n++] = scratch.text(i);
          scratch.clear_and_reset();
          for (int16_t k = 1; k <= 4; ++k) {
            const TXString wanted = StringOf(11005, k);
            for (int i = 0; i < n; ++i) {
              TXString stored = collected[i];
              pflanze_3d_fr_text_to_key(stored);
              if (stored.Compare(wanted) == 0) {
                scratch.append(collected[i]);
                break;
              }
            }
          }
          fill(seasons);
          for (int i = 2; i <= 4; ++i)
            if (PopupOf(w[i])->GetChoiceCount() < 2) w[i].SetEnabled(false);
        } else {
          for (IWidgetDataPopup* p : {heights, resolutions, seasons}) p->ClearChoices();
          for (int i = 2; i <= 4; ++i) w[i].SetEnabled(false);
        }
      }
    }
  }
  props->Release();
  return true;
}

void TPFRegenSink::ComposeSymbolName(pflanze_3d_fr_texts& key, const TXString& p, const TXString& sep) {
  TXString part = key.t[2];
  pflanze_3d_fr_text_to_key(part);
  TXString name = part;
  auto stored = [](const TXString& t) {
    TXString k = t;
    pflanze_3d_fr_text_to_key(k);
    return k;
  };
  const bool height = key.t[3].Compare(p) != 0, resolution = key.t[4].Compare(p) != 0,
             season = key.t[5].Compare(p) != 0;
  if (height) {
    name += sep;
    name += stored(key.t[3]);
  } else if (resolution || season) {
    name += sep;
    name += p;
  }
  if (resolution) {
    name += sep;
    name += stored(key.t[4]);
  } else if (season) {
    name += sep;
    name += p;
  }
  if (season) {
    name += sep;
    name += stored(key.t[5]);
  }
  key.t[0] = name;
}

void TPFRegenSink::ApplyMatches(pflanze_3d_fr_texts& key, const pflanze_3d_fr_lists& l, KDObjectHandle o) {
  for (int i = 0; i < l.defaults.size(); ++i) {
    if (!Matches(l.defaults.at(i), key, 4)) continue;
    state->lists_changed = true;
    key.t[0] = l.defaults.at(i).m_str_kompl;
    pflanze_3d_fr_write_parameters(key, o);
  }
  for (int i = 0; i < l.document.size(); ++i) {
    if (!Matches(l.document.at(i), key, 4)) continue;
    key.t[0] = l.document.at(i).m_str_kompl;
    pflanze_3d_fr_write_parameters(key, o);
  }
}

int32_t TPFRegenSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* change) {
  KDObjectHandle o = GetCurrentObject();
  if (!state || !change) return 0;
  TPFRegenState& s = *state;
  if (o) {
    pflanzen_3d_fr stored;
    const kxerror read = stored.read_from_object(o);
    if (read.failed() && read.is_marked()) {
      pflanze_3d_fr_write_parameters(s.key, o);
      return 0;
    }
  }
  // Kind 0 holds back the next recalculation, with or without an object.
  if (change->fState == 0) {
    skip_next_recalculation = true;
    return 0;
  }
  if (!o || change->fState != 3 || !change->fData) return 0;
  const int32_t widget = *static_cast<const int32_t*>(change->fData);
  pflanze_3d_fr_lists l;
  pflanze_3d_fr_load_lists(l, false, &s.current);
  const TXString p = pflanze_3d_fr_list_string(11002, 3), sep = StringOf(11003, 2);
  if (widget == int32_t(kFirstWidget) + 1) {
    const pflanze_3d_fr_texts before = s.key;
    pflanze_3d_fr_read_parameters(o, s.key);
    pflanze_3d_fr_texts& key = s.key;
    if (key.t[2].Compare(StringOf(11000, 3)) == 0) {
      if (!gSDK->OpenURL(StringOf(11000, 4))) pflanze_3d_fr_alert(16, 17);
      s.key = before;
      pflanze_3d_fr_write_parameters(s.key, o);
    } else {
      auto firstSize = [&](const auto& list, TXString& out) {
        for (int i = 0; i < list.size(); ++i)
          if (list.at(i).m_name.Compare(key.t[2]) == 0) {
            out = list.at(i).m_size;
            return true;
          }
        return false;
      };
      if (key.t[3].Compare(p) == 0 && !firstSize(l.document, key.t[3])) firstSize(l.defaults, key.t[3]);
      if (key.t[4].Compare(p) == 0) key.t[4] = pflanze_3d_fr_list_string(11002, 2);
      if (key.t[5].Compare(p) == 0) key.t[5] = pflanze_3d_fr_list_string(11002, 1);
      // Each of height, resolution and season that no entry of the name
      // has becomes the first other value the catalogue holds for it.
      bool has[3] = {false, false, false};
      TXString other[3];
      bool remembered[3] = {false, false, false};
      auto scan = [&](const auto& list) {
        for (int i = 0; i < list.size(); ++i) {
          const pflanze_3d_fr_entry& e = list.at(i);
          if (e.m_name.Compare(key.t[2]) != 0) continue;
          const TXString* values[3] = {&e.m_size, &e.m_resolution, &e.m_season};
          for (int f = 0; f < 3; ++f) {
            if (values[f]->Compare(key.t[3 + f]) == 0) {
              has[f] = true;
            } else if (!remembered[f] && values[f]->Compare(p) != 0) {
              other[f] = *values[f];
              remembered[f] = true;
            }
          }
        }
      };
      scan(l.document);
      scan(l.defaults);
      for (int f = 0; f < 3; ++f)
        if (!has[f]) key.t[3 + f] = remembered[f] ? other[f] : p;
      ComposeSymbolName(key, p, sep);
      ApplyMatches(key, l, o);
    }
  } else if (widget >= int32_t(kFirstWidget) + 2 && widget <= int32_t(kFirstWidget) + 4) {
    pflanze_3d_fr_read_parameters(o, s.key);
    ComposeSymbolName(s.key, p, sep);
    ApplyMatches(s.key, l, o);
  }
  // Whatever field changed, the file name is resolved.
  if (!s.key.t[0].IsEmpty()) {
    // Where the symbol comes from: a symbol the document already holds is
    // named by itself (its entry has no plant document), a default entry
    // by its plant document.
    bool found = false;
    TXString file;
    for (int i = 0; i < l.document.size(); ++i)
      if (l.document.at(i).m_str_kompl.Compare(s.key.t[0]) == 0) {
        file = l.document.at(i).m_str_kompl;
        found = true;
      }
    if (!found)
      for (int i = 0; i < l.defaults.size(); ++i)
        if (l.defaults.at(i).m_str_kompl.Compare(s.key.t[0]) == 0) {
          file = l.defaults.at(i).m_tx_file_name;
          found = true;
        }
    if (found) {
      s.key.t[1] = file;
      pflanze_3d_fr_write_parameters(s.key, o);
    }
    s.allow_import = true;
  }
  return 0;
}

}  // namespace

Yardlow::Extension::IParametricEventSink* pf_new_regen_sink(IYDUnknown* owner) {
  return new (std::nothrow) TPFRegenSink(owner);
}
