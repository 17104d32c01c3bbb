// Style buttons of a KX dialog: small operations by control id over the SDK
// dialog's style-button machinery. Changes raise the event guard, so that
// they cause no dialog events. Controls are looked up, never created: an id
// that is no style button does nothing.
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/ui/YDStyleButtons.h"

using YDFC::Tools::YDStyleSupport;
using YDFC::YDUI::SStyleButtonEntry;
using YDFC::YDUI::YDStyleButtonCtrl;
using YDFC::YDUI::YDStyleGroupButtonCtrl;

namespace {

// The dialog's style support, when it has one.
const YDStyleSupport* SupportOf(const YDFC::YDUI::YDDialog& dialog) { return dialog.GetStyleSupport(); }

}  // namespace

namespace {
// An id of 0 or less is refused before the lookup. The cast gives null for a control of another
// type as well as for no control at all, so callers need only the one null test.
YDStyleButtonCtrl* StyleButton(YDFC::YDUI::YDDialog& d, int32_t id) {
  return id > 0 ? dynamic_cast<YDStyleButtonCtrl*>(d.FindControl(id)) : nullptr;
}
YDStyleGroupButtonCtrl* GroupButton(YDFC::YDUI::YDDialog& d, int32_t id) {
  return id > 0 ? dynamic_cast<YDStyleGroupButtonCtrl*>(d.FindControl(id)) : nullptr;
}
// The dialog's record of a style button (the SDK reads its state back into
// the style support at OK).
SStyleButtonEntry* Entry(YDFC::YDUI::YDDialog& d, int32_t id) {
  // The accessor hands the map out as const; the cast makes the entry writable in place. The
  // pointer returned stays good only as long as the map keeps that entry, so fetch it anew for
  // each use.
  auto& map = const_cast<std::map<TControlID, SStyleButtonEntry>&>(d.GetStyleButtons());
  auto it = map.find(TControlID(id));
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

// The first two links go in with the registration whatever their value; the third and fourth are
// added afterwards, and only when positive, so a caller passes 0 or -1 for a link that is not
// wanted.
void kx_lm_dlg::add_style_button(int32_t button, int32_t value, const TXString& parameter, int32_t link1,
                                 int32_t link2, int32_t link3, int32_t link4) {
  EventGuard guard(*this);
  AddStyleButton(button, value, parameter, link1, link2, 0, 0);
  AddStyleButtonParameter(button, parameter);
  if (link3 > 0) AddStyleButtonControl(button, link3);
  if (link4 > 0) AddStyleButtonControl(button, link4);
}

// The group cast is tried before the plain one, in the same order as in set_style_state(), so both
// treat an id alike. An unknown id gives 0, which can't be told from a real state of 0.
int16_t kx_lm_dlg::get_style_state(int32_t id) {
  if (YDStyleGroupButtonCtrl* g = GroupButton(*this, id)) return g->GetGroupState();
  if (YDStyleButtonCtrl* b = StyleButton(*this, id)) return b->GetStyleState();
  return 0;
}

void kx_lm_dlg::set_style_state(int32_t id, int16_t state) {
  EventGuard guard(*this);
  if (YDStyleGroupButtonCtrl* g = GroupButton(*this, id)) {
    g->SetGroupState(state);
  } else if (YDStyleButtonCtrl* b = StyleButton(*this, id)) {
    b->SetStyleState(state);
    // A plain button keeps its state in two places, control and record. Both must change together,
    // or the record would still hold the old state when it is read back. Group buttons have only
    // the control's state here.
    if (SStyleButtonEntry* e = Entry(*this, id)) e->state = state;
  }
}

void kx_lm_dlg::set_style_state_from_flags(int32_t id, bool byStyle, bool mixed) {
  if (id <= 0) return;
  // Not by style wins over mixed: false with true gives 0, true with true gives 2, true with false
  // gives 1.
  set_style_state(id, !byStyle ? 0 : mixed ? 2 : 1);
}

void kx_lm_dlg::toggle_group_state(int32_t id) {
  YDStyleGroupButtonCtrl* g = GroupButton(*this, id);
  if (!g) return;
  EventGuard guard(*this);
  // Only state 1 goes to 0. Both 0 and the mixed state 2 go to 1, so a mixed group first becomes
  // uniform.
  g->SetGroupState(g->GetGroupState() == 1 ? 0 : 1);
}

void kx_lm_dlg::clear_linked_parameters(int32_t id) {
  EventGuard guard(*this);
  if (YDStyleButtonCtrl* b = StyleButton(*this, id)) b->ClearLinkedParameters();
}

void kx_lm_dlg::clear_linked_controls(int32_t id) {
  EventGuard guard(*this);
  if (YDStyleButtonCtrl* b = StyleButton(*this, id)) b->ClearLinkedControls();
}

void kx_lm_dlg::clear_style_links(int32_t id) {
  EventGuard guard(*this);
  clear_linked_parameters(id);
  clear_linked_controls(id);
}

// Gives the first match in the map's order. The result 0 means none found and is no usable id, so
// callers can test it directly; an empty parameter is turned away first, or it would match an
// entry whose own parameter is empty.
int32_t kx_lm_dlg::find_style_button(const TXString& parameter) const {
  if (parameter.IsEmpty()) return 0;
  for (const auto& [id, entry] : GetStyleButtons())
    if (entry.parameter == parameter) return int32_t(id);
  return 0;
}

// Without style support, or while a style itself is being edited, values are open. Otherwise only
// a style value of 0 leaves them open; a value of 5, say, gives false.
bool kx_lm_dlg::style_values_editable() const {
  if (!GetStyleSupport() || IsEditingStyle()) return true;
  const YDStyleSupport* support = SupportOf(*this);
  return !support || support->QueryStyleValue() == 0;
}

void kx_lm_dlg::apply_style_support(const YDStyleSupport& support) {
  {
    // The inner braces end this guard before on_style_record_applied() is called below, so the
    // hook does not run under it.
    EventGuard guard(*this);
    for (const auto& [id, entry] : GetStyleButtons()) {
      int16_t setting = 0;
      // A parameter the support has no setting for keeps its present state. Below, only an entry's
      // state is changed and the map itself is not, so the running loop stays valid.
      if (!support.GetParamSetting(entry.parameter, setting)) continue;
      if (SStyleButtonEntry* e = Entry(*this, int32_t(id))) e->state = setting;
      YDStyleButtonCtrl* b = StyleButton(*this, int32_t(id));
      if (!b) continue;
      b->SetStyleState(setting);
      // The linked controls follow the new state only outside style editing; while a style is
      // edited they are left as they are.
      if (!IsEditingStyle()) b->UpdateLinkedControls();
    }
  }
  on_style_record_applied(support);
}

void kx_lm_dlg::write_style_state(int32_t id) {
  if (id <= 0 || !IsEditingStyle() || !GetStyleSupport()) return;
  YDStyleButtonCtrl* b = StyleButton(*this, id);
  if (!b) return;
  const TXString name = b->GetParameterName();
  const int16_t state = b->GetStyleState();
  GetStyleSupport()->SetParamSetting(name, state);
  for (size_t i = 0; i < b->GetLinkedParameterCount(); ++i) {
    const TXString linked = b->GetLinkedParameter(i);
    // The button's own parameter was written above, so a link that repeats it is skipped, as is an
    // empty one.
    if (!linked.IsEmpty() && linked != name) GetStyleSupport()->SetParamSetting(linked, state);
  }
}

// Settings 1 and 1 give 1, 0 and 0 give 0, 1 and 0 give 2. Parameters without a setting, or with
// one other than 0 and 1, count for neither side; if nothing counts, or the style value is below
// 1, the result is 0.
void kx_lm_dlg::update_group_state(int32_t id, const TXStringArray& parameters) {
  if (id <= 0 || !GetStyleSupport() || parameters.GetSize() == 0) return;
  const YDStyleSupport* support = SupportOf(*this);
  int16_t result = 0;
  if (support && support->QueryStyleValue() >= 1) {
    int32_t instances = 0, styled = 0;
    for (size_t i = 0; i < parameters.GetSize() && result != 2; ++i) {
      int16_t setting = -1;
      if (!GetStyleSupport()->GetParamSetting(parameters.GetAt(i), setting)) continue;
      if (setting == 0) ++instances;
      if (setting == 1) ++styled;
      if (instances > 0 && styled > 0) result = 2;
    }
    if (result != 2) result = instances == 0 && styled > 0 ? 1 : 0;
  }
  // The button is written only when its state differs from the result.
  if (result != get_style_state(id)) set_style_state(id, result);
}

void kx_lm_dlg::apply_group_state(int32_t id, const TXStringArray& parameters) {
  if (id <= 0 || !IsEditingStyle() || !GetStyleSupport() || parameters.GetSize() == 0) return;
  const int16_t state = get_style_state(id);
  // A mixed state holds no single value that could be handed to the parameters.
  if (state != 0 && state != 1) return;
  EventGuard guard(*this);
  for (size_t i = 0; i < parameters.GetSize(); ++i) {
    const TXString& p = parameters.GetAt(i);
    GetStyleSupport()->SetParamSetting(p, state);
    // The support is written for each parameter, but a button is set only where one stands for it.
    if (const int32_t button = find_style_button(p)) set_style_state(button, state);
  }
}

void kx_lm_dlg::load_style_states(const TXStringArray& parameters, const YDStyleSupport& support) {
  EventGuard guard(*this);
  for (size_t i = 0; i < parameters.GetSize(); ++i) {
    const TXString& p = parameters.GetAt(i);
    int16_t setting = 0;
    // A parameter passes only if it is named, known to the support and readable; otherwise its
    // button keeps its state. Unlike apply_style_support(), this does not update linked controls.
    if (p.IsEmpty() || !support.HasParam(p) || !support.GetParamSetting(p, setting)) continue;
    if (const int32_t button = find_style_button(p)) set_style_state(button, setting);
  }
}

// The type, the style value and the two numbers a and b lead to a resource index, and that to a
// symbol definition, which must also be of the wanted type. If one of these steps fails, the
// function returns without calling on_style_symbol(). The value is only passed through to it.
void kx_lm_dlg::style_symbol(int32_t button, int16_t type, int32_t value, int32_t a, int32_t b) {
  if (button <= 0 || !IsEditingStyle() || !gSDK) return;
  const YDStyleSupport* support = SupportOf(*this);
  if (!support) return;
  const int32_t index = gSDK->GetStyleResource(type, support->QueryStyleValue(), a, b);
  if (index <= 0) return;
  YDFC::YDObjects::YDSymbolDefObj definition(gSDK->GetObjectByIndex(index));
  if (!YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(definition.GetHandle()) ||
      gSDK->GetSymbolDefinitionKind(definition.GetHandle()) != type) return;
  // The dialog hears of the symbol whether or not its style could be read;
  // a support that did not load holds no parameters.
  YDStyleSupport loaded;
  loaded.LoadFromStyle(definition.GetHandle());
  on_style_symbol(button, loaded.GetStyleObject(), loaded, value);
}
