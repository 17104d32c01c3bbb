// Operations on the UI model shared by the dialog routines, the wide interface
// and the layout resources.
#include "ydhost/UIOps.h"

#include "ydhost/Document.h"
#include "ydhost/Host.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace ydhost::uiops {

namespace {
UIControl* Of(UIModel& ui, int32_t dialog, int32_t control, bool (*wanted)(const UIControl&), const char* what) {
  UIControl* c = ui.Control(dialog, control);
  if (c && wanted && !wanted(*c)) {
    ui.GetHost().Violation("control " + std::to_string(control) + " of dialog " + std::to_string(dialog) + " is a " +
                           UIKindName(c->kind) + ", not " + what);
    return nullptr;
  }
  return c;
}
bool IsChoice(const UIControl& c) { return c.IsChoiceControl(); }
bool IsEdit(const UIControl& c) { return c.IsEdit(); }
bool IsPaned(const UIControl& c) { return c.kind == UIControlKind::TabControl || c.kind == UIControlKind::SwapControl; }

// The whole text of an edit field as one number: blanks around it and a
// leading plus sign allowed, nothing else.
template <class T>
bool ReadNumber(const UIText& text, T& value) {
  std::string t = ToUtf8(text);
  size_t b = t.find_first_not_of(' '), e = t.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  t = t.substr(b, e - b + 1);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  T v{};
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  value = v;
  return true;
}
}  // namespace

int32_t CreateLayout(UIModel& ui, const UIText& title, bool flag, const UIText& okText, const UIText& cancelText,
                     bool resizeWidth, bool resizeHeight) {
  return ui.CreateDialog(title, flag, okText, cancelText, resizeWidth, resizeHeight)->id;
}

UIControl* Create(UIModel& ui, int32_t dialog, int32_t control, UIControlKind kind, const UIText& text,
                  int16_t widthChars, int16_t heightLines) {
  UIDialog* d = ui.Live(dialog);
  if (!d) return nullptr;
  if (d->state != UIDialogState::Building) {
    d->Error("control " + std::to_string(control) + " created while the dialog runs");
    return nullptr;
  }
  UIControl* c = d->Add(control, kind);
  if (!c) return nullptr;
  c->text = text;
  c->widthChars = widthChars;
  c->heightLines = heightLines;
  return c;
}

UIControl* CreateNumbered(UIModel& ui, int32_t dialog, int32_t control, int32_t kind, const UIText& text,
                          intptr_t data) {
  UIControlKind k = kind == 2 ? UIControlKind::ColorButton
                    : kind == 3 ? UIControlKind::Slider
                    : kind == 8 ? UIControlKind::MarkerPopup
                                : UIControlKind::Generic;
  UIControl* c = Create(ui, dialog, control, k, text);
  if (!c) return nullptr;
  c->genericKind = kind;
  c->value = int32_t(data);
  return c;
}

// Class choosers are pull-downs with this mark.
constexpr int32_t kClassChooserKind = 1690;

UIControl* CreateClassChooser(UIModel& ui, int32_t dialog, int32_t control, int16_t width) {
  UIControl* c = Create(ui, dialog, control, UIControlKind::PullDown, {}, width);
  if (c) c->genericKind = kClassChooserKind;
  return c;
}

int32_t RefreshClassChooser(UIModel& ui, int32_t dialog, int32_t control) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c) return 0;
  if (c->kind == UIControlKind::PullDown && c->genericKind == kClassChooserKind) {
    const Document& doc = Host::Current()->Doc();
    for (ObjectId id : doc.State().classes) {
      const Object* o = id ? doc.Find(id) : nullptr;
      if (!o || o->name.empty()) continue;
      if (std::find(c->choices.begin(), c->choices.end(), o->name) == c->choices.end()) c->choices.push_back(o->name);
    }
  }
  return int32_t(c->choices.size());
}

void AddTabPane(UIModel& ui, int32_t dialog, int32_t tabControl, int32_t group) {
  UIControl* tab = Of(ui, dialog, tabControl, IsPaned, "a tab control");
  UIControl* pane = ui.Control(dialog, group);
  if (!tab || !pane) return;
  if (std::find(tab->panes.begin(), tab->panes.end(), group) == tab->panes.end()) tab->panes.push_back(group);
  // Every pane starts at the top of the tab control.
  pane->placement = UIPlacement::FirstInGroup;
  pane->reference = tabControl;
}

bool CheckLayout(UIModel& ui, int32_t dialog) {
  UIDialog* d = ui.Find(dialog);
  if (!d || d->state == UIDialogState::Closed) return false;
  d->Layout();
  return d->errors.empty();
}

bool SetFirstLayoutItem(UIModel& ui, int32_t dialog, int32_t control) {
  UIDialog* d = ui.Live(dialog);
  return d && d->PlaceFirst(control);
}

bool SetFirstGroupItem(UIModel& ui, int32_t dialog, int32_t group, int32_t control) {
  UIDialog* d = ui.Live(dialog);
  return d && d->PlaceFirstInGroup(group, control);
}

bool SetBelowItem(UIModel& ui, int32_t dialog, int32_t reference, int32_t control, int16_t indent, int16_t spacing) {
  UIDialog* d = ui.Live(dialog);
  return d && d->PlaceNext(UIPlacement::Below, reference, control, indent, spacing);
}

bool SetRightItem(UIModel& ui, int32_t dialog, int32_t reference, int32_t control, int16_t indent, int16_t spacing) {
  UIDialog* d = ui.Live(dialog);
  return d && d->PlaceNext(UIPlacement::Right, reference, control, indent, spacing);
}

bool AlignItemEdge(UIModel& ui, int32_t dialog, int32_t control, char edge, int16_t group, int16_t mode) {
  UIControl* c = ui.Control(dialog, control);
  if (!c) return false;
  c->alignments.push_back(UIAlignment{edge, group, mode});
  return true;
}

bool OffsetItem(UIModel& ui, int32_t dialog, int32_t control, int32_t dx, int32_t dy) {
  UIControl* c = ui.Control(dialog, control);
  if (!c) return false;
  c->dx += dx;
  c->dy += dy;
  return true;
}

bool SetItemSize(UIModel& ui, int32_t dialog, int32_t control, int32_t width, int32_t height) {
  UIControl* c = ui.Control(dialog, control);
  if (!c || width < 0 || height < 0) return false;
  c->explicitWidth = width;
  c->explicitHeight = height;
  return true;
}

// An id without a control has no rectangle: false, as the host answers a
// dialog that asks after a control it may not have.
bool GetItemRect(UIModel& ui, int32_t dialog, int32_t control, UIRect& rect) {
  UIDialog* d = ui.Live(dialog);
  UIControl* c = d ? d->Find(control) : nullptr;
  if (!c) return false;
  d->Layout();
  rect = c->rect;
  return true;
}

void SetEdgeBinding(UIModel& ui, int32_t dialog, int32_t control, bool left, bool right, bool top, bool bottom) {
  if (UIControl* c = ui.Control(dialog, control)) {
    c->bindings[0] = left;
    c->bindings[1] = right;
    c->bindings[2] = top;
    c->bindings[3] = bottom;
  }
}

void SetItemText(UIModel& ui, int32_t dialog, int32_t control, const UIText& text) {
  if (control == dialog) {
    if (UIDialog* d = ui.Live(dialog)) d->title = text;
    return;
  }
  if (UIControl* c = ui.Control(dialog, control)) c->text = text;
}

bool GetItemText(UIModel& ui, int32_t dialog, int32_t control, UIText& text) {
  if (control == dialog) {
    UIDialog* d = ui.Live(dialog);
    if (d) text = d->title;
    return d != nullptr;
  }
  UIControl* c = ui.Control(dialog, control);
  if (c) text = c->text;
  return c != nullptr;
}

// Help for an item that is no control of a live dialog (a dialog may name
// its own items, such as its title) has nothing to show it: no violation.
void SetHelpText(UIModel& ui, int32_t dialog, int32_t control, const UIText& text) {
  UIDialog* d = ui.Live(dialog);
  if (UIControl* c = d ? d->Find(control) : nullptr) c->help = text;
}

void EnableItem(UIModel& ui, int32_t dialog, int32_t control, bool enable) {
  if (UIControl* c = ui.Control(dialog, control)) c->enabled = enable;
}

void ShowItem(UIModel& ui, int32_t dialog, int32_t control, bool show) {
  if (UIControl* c = ui.Control(dialog, control)) c->visible = show;
}

void SetBooleanItem(UIModel& ui, int32_t dialog, int32_t control, bool value) {
  UIControl* c = Of(ui, dialog, control, [](const UIControl& x) { return x.IsBoolean(); }, "a check box or radio button");
  if (!c) return;
  c->state = value;
}

bool GetBooleanItem(UIModel& ui, int32_t dialog, int32_t control, bool& value) {
  UIControl* c = Of(ui, dialog, control, [](const UIControl& x) { return x.IsBoolean(); }, "a check box or radio button");
  if (c) value = c->state;
  return c != nullptr;
}

void SetEditInteger(UIModel& ui, int32_t dialog, int32_t control, int32_t value) {
  if (UIControl* c = Of(ui, dialog, control, IsEdit, "an edit field")) c->text = FromUtf8(std::to_string(value));
}

bool GetEditInteger(UIModel& ui, int32_t dialog, int32_t control, int32_t& value) {
  UIControl* c = Of(ui, dialog, control, IsEdit, "an edit field");
  return c && ReadNumber(c->text, value);
}

std::string FormatReal(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void SetEditReal(UIModel& ui, int32_t dialog, int32_t control, int32_t editKind, double value) {
  UIControl* c = Of(ui, dialog, control, IsEdit, "an edit field");
  if (!c) return;
  c->editKind = editKind;
  c->text = FromUtf8(FormatReal(value));
}

bool GetEditReal(UIModel& ui, int32_t dialog, int32_t control, double& value) {
  UIControl* c = Of(ui, dialog, control, IsEdit, "an edit field");
  return c && ReadNumber(c->text, value);
}

void InsertChoice(UIModel& ui, int32_t dialog, int32_t control, const UIText& text, int16_t index) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c) return;
  size_t at = index < 0 || size_t(index) > c->choices.size() ? c->choices.size() : size_t(index);
  c->choices.insert(c->choices.begin() + long(at), text);
  std::set<int16_t> moved;
  for (int16_t s : c->selection) moved.insert(size_t(s) >= at ? int16_t(s + 1) : s);
  c->selection = moved;
}

void DeleteChoice(UIModel& ui, int32_t dialog, int32_t control, int16_t index) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c || index < 0 || size_t(index) >= c->choices.size()) return;
  c->choices.erase(c->choices.begin() + index);
  std::set<int16_t> moved;
  for (int16_t s : c->selection)
    if (s != index) moved.insert(s > index ? int16_t(s - 1) : s);
  c->selection = moved;
}

void DeleteAllChoices(UIModel& ui, int32_t dialog, int32_t control) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c) return;
  c->choices.clear();
  c->selection.clear();
}

void SelectChoice(UIModel& ui, int32_t dialog, int32_t control, int16_t index, bool select) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c) return;
  if (index == -1) {
    if (select) c->selection.clear();
    return;
  }
  if (index < 0 || size_t(index) >= c->choices.size()) return;
  if (!select) {
    c->selection.erase(index);
    return;
  }
  if (!c->multiSelect) c->selection.clear();
  c->selection.insert(index);
}

int16_t SelectedChoice(UIModel& ui, int32_t dialog, int32_t control) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  return c ? c->SelectedChoice() : int16_t(-1);
}

int16_t ChoiceIndex(UIModel& ui, int32_t dialog, int32_t control, const UIText& text) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c) return -1;
  auto it = std::find(c->choices.begin(), c->choices.end(), text);
  return it == c->choices.end() ? int16_t(-1) : int16_t(it - c->choices.begin());
}

bool ChoiceText(UIModel& ui, int32_t dialog, int32_t control, int16_t index, UIText& text) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  if (!c || index < 0 || size_t(index) >= c->choices.size()) return false;
  text = c->choices[size_t(index)];
  return true;
}

int16_t ChoiceCount(UIModel& ui, int32_t dialog, int32_t control) {
  UIControl* c = Of(ui, dialog, control, IsChoice, "a list or pull-down");
  return c ? int16_t(c->choices.size()) : int16_t(0);
}

void SelectPane(UIModel& ui, int32_t dialog, int32_t control, int32_t pane) {
  UIControl* c = Of(ui, dialog, control, IsPaned, "a tab or swap control");
  if (c && pane >= 0 && pane < int32_t(c->panes.size())) c->selectedPane = pane;
}

int32_t SelectedPane(UIModel& ui, int32_t dialog, int32_t control) {
  UIControl* c = Of(ui, dialog, control, IsPaned, "a tab or swap control");
  return c ? c->selectedPane : -1;
}

}  // namespace ydhost::uiops
