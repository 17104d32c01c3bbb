// Dialog runs driven by the scripted user, and alerts answered from a queue.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "ydhost/AttributeControls.h"
#include "ydhost/Session.h"
#include "ydhost/RunningSession.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"
#include "ydhost/UIValues.h"

namespace ydhost {

struct UIModel::RunState {
  UIDialog& dialog;
  EventCallback callback;
  void* environment;
  int32_t result = 0;
  bool ended = false;
  std::set<int32_t> typedNumbers;  // number fields the scripted user typed into
  std::set<int32_t> typedOverNumbers;  // text fields showing a number the scripted user typed into
  bool okRefused = false;           // the scripted user's OK left the dialog open
  std::set<std::pair<int32_t, std::string>> wordsAtOk;  // words in number fields as OK was pressed
};

namespace {

bool ParseBool(const std::string& text, bool current, bool& out) {
  if (text == "1" || text == "true" || text == "on") {
    out = true;
  } else if (text == "0" || text == "false" || text == "off") {
    out = false;
  } else if (text == "toggle") {
    out = !current;
  } else {
    return false;
  }
  return true;
}

// Integers separated by commas.
bool ParseInts(const std::string& text, std::vector<int32_t>& out) {
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    int32_t v;
    if (!ParseInteger(part, v)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

struct VerbRow {
  const char* verb;
  size_t minArgs;
  size_t maxArgs;
};
const VerbRow kVerbs[] = {
    {"set", 2, 2},      {"click", 1, 1},    {"select", 2, 2},   {"lbselect", 2, 64}, {"lbclick", 3, 3},
    {"lbdouble", 3, 3}, {"lbsort", 2, 2},   {"lbdrop", 2, 64},  {"lbdrag", 3, 3},   {"lbedit", 4, 4},   {"lbchoices", 3, 3}, {"event", 1, 3},
    {"ok", 0, 0},       {"cancel", 0, 0},   {"do", 1, 64},      {"type", 2, 2},
    {"search", 2, 2},
};

// Event data of a control event: a record that starts with the 32-bit event
// value; the rest stays zero.
struct EventBlock {
  alignas(8) unsigned char bytes[64] = {};
};

}  // namespace

bool UIModel::ParseSteps(const std::string& text, std::vector<UIStep>& out, std::string* error) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (quoted) {
    if (error) *error = "a quote is not closed in the dialog steps '" + text + "'";
    return false;
  }
  parts.push_back(part);
  for (const auto& p : parts) {
    auto words = SplitWords(p);
    if (words.empty()) continue;
    const VerbRow* row = nullptr;
    for (const auto& v : kVerbs)
      if (words[0] == v.verb) row = &v;
    size_t n = words.size() - 1;
    if (!row || n < row->minArgs || n > row->maxArgs) {
      if (error) *error = "bad dialog step '" + p + "'";
      return false;
    }
    UIStep step;
    step.verb = words[0];
    step.args.assign(words.begin() + 1, words.end());
    out.push_back(std::move(step));
  }
  return true;
}

void UIModel::Send(RunState& run, int32_t code, int32_t value, void* data, const std::string& note) {
  UIDialog& d = run.dialog;
  EventBlock block;
  bool control = code != kUIItemOK && code != kUIItemCancel && code != kUIEventSetUp && code != kUIEventSetDown &&
                 code != kUIEventListBrowser;
  if (control && !data) {
    std::memcpy(block.bytes, &value, sizeof value);
    data = block.bytes;
  }
  int32_t item = code;
  if (run.callback) run.callback(d.id, &item, data, run.environment);
  d.events.push_back(UIEventRecord{code, value, item, note});
  if (code != kUIEventSetDown && (item == kUIItemOK || item == kUIItemCancel) && !run.ended) {
    run.ended = true;
    run.result = item;
  }
}

namespace {

// The number fields the scripted user typed into that hold a word (a number
// may have a unit after it), with the word.
std::vector<std::pair<int32_t, std::string>> WordsIn(const UIDialog& d, const std::set<int32_t>& typedNumbers) {
  std::vector<std::pair<int32_t, std::string>> words;
  for (int32_t id : typedNumbers) {
    const UIControl* c = d.Find(id);
    const std::string text = c ? ToUtf8(c->text) : std::string();
    char* end = nullptr;
    (void)std::strtod(text.c_str(), &end);
    if (c && !text.empty() && end == text.c_str()) words.emplace_back(id, text);
  }
  return words;
}

}  // namespace

bool UIModel::UserChange(RunState& run, UIControl& c, const std::string& value) {
  UIDialog& d = run.dialog;
  auto refuse = [&](const std::string& why) {
    fHost.Violation("scripted user: control " + std::to_string(c.id) + " of dialog " + std::to_string(d.id) + ": " +
                    why);
    return false;
  };
  int32_t eventValue = 0;
  int32_t n = 0;
  // Attribute pop-ups offer "by class" beside their values: the user picks
  // it with the value "class"; picking a value leaves it.
  const bool showsAttribute = c.kind == UIControlKind::ColorPopup || c.kind == UIControlKind::PatternPopup ||
                              c.kind == UIControlKind::MarkerPopup || c.kind == UIControlKind::LineWeightPopup ||
                              c.kind == UIControlKind::LineStylePopup ||
                              c.kind == UIControlKind::LineAttributePopup;
  if (showsAttribute) {
    const bool byClass = value == "class";
    if (byClass || c.values.count(kAttributeByClass)) c.values[kAttributeByClass] = byClass ? 1 : 0;
    if (byClass) {
      Send(run, c.id, 0);
      return true;
    }
  }
  switch (c.kind) {
    case UIControlKind::CheckBox:
    case UIControlKind::RadioButton:
    case UIControlKind::CheckBoxGroupBox:
    case UIControlKind::RadioButtonGroupBox: {
      bool v;
      if (!ParseBool(value, c.state, v)) return refuse("'" + value + "' is not a state");
      c.state = v;
      // The user's choice ends a mixed (three-state) display.
      c.values.erase(kUIThreeStateKey);
      // A radio button turned on turns off the others of its container.
      if (v && (c.kind == UIControlKind::RadioButton || c.kind == UIControlKind::RadioButtonGroupBox)) {
        int32_t container = d.ContainerOf(c);
        for (auto& other : d.controls)
          if (other.get() != &c && other->kind == c.kind && d.ContainerOf(*other) == container) other->state = false;
      }
      // A check box's event carries its new state, which the layout
      // dialogs read a category's bit from. A radio button is only ever
      // turned on by a click, so its event carries no data: panes act on a
      // radio button's event only when its data is 0.
      eventValue = (c.kind == UIControlKind::CheckBox || c.kind == UIControlKind::CheckBoxGroupBox) && v ? 1 : 0;
      break;
    }
    case UIControlKind::EditInteger:
    case UIControlKind::EditReal:
      // A word reaches the module as the user typed it (the module may
      // refuse it); the dialog's end checks what the field holds then.
      run.typedNumbers.insert(c.id);
      c.text = FromUtf8(value);
      break;
    case UIControlKind::EditText: {
      // A text field that shows a number (one the module put there) may be
      // a number field the module reads itself, as the layout-manager
      // dialogs do, or a field that takes letters too (a numbering's start
      // "A"): a word typed over its number is named only when the module
      // then refuses OK.
      const std::string shown = ToUtf8(c.text);
      char* end = nullptr;
      (void)std::strtod(shown.c_str(), &end);
      if (!shown.empty() && end != shown.c_str() && *end == 0) run.typedOverNumbers.insert(c.id);
      c.text = FromUtf8(value);
      break;
    }
    case UIControlKind::PullDown:
    case UIControlKind::ListBox: {
      std::vector<int32_t> indexes;
      UIText asText = FromUtf8(value);
      auto byText = std::find(c.choices.begin(), c.choices.end(), asText);
      if (byText != c.choices.end())
        indexes.push_back(int32_t(byText - c.choices.begin()));
      else if (!ParseInts(value, indexes))
        return refuse("no choice '" + value + "'");
      if (c.kind == UIControlKind::PullDown && indexes.size() != 1) return refuse("a pull-down takes one choice");
      for (int32_t i : indexes)
        if (i < 0 || i >= int32_t(c.choices.size())) return refuse("no choice " + std::to_string(i));
      if (c.kind == UIControlKind::PullDown &&
          IsSearchableGroup(UIExtra::Of(fHost).Searchable(d.id, c.id), size_t(indexes.front())))
        return refuse("choice " + std::to_string(indexes.front()) + " is a group heading");
      c.selection.clear();
      for (int32_t i : indexes) c.selection.insert(int16_t(i));
      eventValue = indexes.front();
      break;
    }
    case UIControlKind::TabControl:
    case UIControlKind::SwapControl:
      if (!ParseInteger(value, n) || n < 0 || n >= int32_t(c.panes.size())) return refuse("no pane " + value);
      c.selectedPane = n;
      eventValue = n;
      break;
    case UIControlKind::ImagePopup:
      if (!ParseInteger(value, n) || n < 1 || n > int32_t(c.imageItems.size())) return refuse("no item " + value);
      c.imageSelected = int16_t(n);
      eventValue = n;
      break;
    case UIControlKind::ColorButton: {
      std::vector<int32_t> rgb;
      if (!ParseInts(value, rgb) || rgb.size() != 3) return refuse("a colour is red,green,blue");
      c.rgb = RGBColor{uint16_t(rgb[0]), uint16_t(rgb[1]), uint16_t(rgb[2])};
      break;
    }
    case UIControlKind::LineAttributePopup: {
      std::vector<int32_t> sw;
      if (!ParseInts(value, sw) || (sw.size() != 2 && sw.size() != 3))
        return refuse("a line attribute is style,weight or style,weight,value");
      c.lineStyle = sw[0];
      c.lineWeight = int16_t(sw[1]);
      if (sw.size() == 3) c.values[kLineAttributeValue] = sw[2];
      break;
    }
    case UIControlKind::ColorPopup:
    case UIControlKind::LineWeightPopup:
    case UIControlKind::LineStylePopup:
    case UIControlKind::PatternPopup:
    case UIControlKind::MarkerPopup:
    case UIControlKind::Slider:
    case UIControlKind::Custom:
    case UIControlKind::Generic:
      if (!ParseInteger(value, n)) return refuse("'" + value + "' is not a number");
      if (c.kind == UIControlKind::ColorPopup) c.colorIndex = int16_t(n);
      if (c.kind == UIControlKind::LineWeightPopup) c.lineWeight = int16_t(n);
      if (c.kind == UIControlKind::LineStylePopup) c.lineStyle = n;
      if (c.kind == UIControlKind::PatternPopup) c.pattern[0] = int16_t(n);
      if (c.kind == UIControlKind::MarkerPopup) c.marker.style = int16_t(n);
      if (c.kind == UIControlKind::Slider || c.kind == UIControlKind::Custom || c.kind == UIControlKind::Generic)
        c.value = n;
      eventValue = n;
      break;
    case UIControlKind::PushButton:
      break;
    default:
      return refuse(std::string("a ") + UIKindName(c.kind) + " cannot be changed by the user");
  }
  Send(run, c.id, eventValue);
  return true;
}

bool UIModel::Perform(RunState& run, const UIStep& step) {
  UIDialog& d = run.dialog;
  if (step.call) {
    step.call(d);
    return true;
  }
  const auto& a = step.args;
  auto badNumber = [&](const std::string& word) {
    fHost.Violation("scripted user: '" + word + "' in step " + step.verb + " is not a number");
    return false;
  };
  if (step.verb == "ok" || step.verb == "cancel") {
    int32_t item = step.verb == "ok" ? kUIItemOK : kUIItemCancel;
    UIControl* button = d.Find(item);
    // A dialog without a default button cannot be confirmed; Cancel, as the
    // escape key, ends any dialog.
    const bool hidden = button && !button->visible && item == kUIItemOK;
    if (button && (!button->enabled || hidden)) {
      fHost.Violation("scripted user: " + step.verb + " of dialog " + std::to_string(d.id) + " is " +
                      (hidden ? "hidden" : "disabled"));
      return false;
    }
    // The words in number fields as OK is pressed: a module that refuses
    // them may put its field right before the dialog ends.
    if (item == kUIItemOK)
      for (const std::set<int32_t>* typed : {&run.typedNumbers, &run.typedOverNumbers})
        for (const auto& word : WordsIn(d, *typed)) run.wordsAtOk.insert(word);
    Send(run, item, 0, nullptr, run.ended ? "" : "");
    if (!run.ended) d.events.back().note = "kept open";
    if (!run.ended && item == kUIItemOK) run.okRefused = true;
    return true;
  }
  // The user does something else while the dialog is open: a session
  // command (a drag of a control point, a shape-pane edit, a reshape).
  if (step.verb == "do") {
    Session* session = RunningSession();
    std::string line;
    for (const auto& word : a) line += (line.empty() ? "" : " ") + word;
    if (!session) {
      fHost.Violation("scripted user: no session to run '" + line + "'");
      return false;
    }
    if (session->RunLine(line) != 0) {
      fHost.Violation("scripted user: '" + line + "' failed: " + session->lastError);
      return false;
    }
    return true;
  }
  if (step.verb == "event") {
    int32_t code = 0, value = 0, second = 0;
    if (!ParseInteger(a[0], code)) return badNumber(a[0]);
    if (a.size() > 1 && !ParseInteger(a[1], value)) return badNumber(a[1]);
    if (a.size() > 2 && !ParseInteger(a[2], second)) return badNumber(a[2]);
    if (a.size() < 3) {
      Send(run, code, value);
      return true;
    }
    // A third number is the record's second 32-bit word (a tree event: the
    // item's check mark changed).
    EventBlock block;
    std::memcpy(block.bytes, &value, sizeof value);
    std::memcpy(block.bytes + sizeof value, &second, sizeof second);
    Send(run, code, value, block.bytes);
    return true;
  }
  int32_t id = 0;
  if (!ParseInteger(a[0], id)) return badNumber(a[0]);
  UIControl* c = d.Find(id);
  if (!c) {
    fHost.Violation("scripted user: dialog " + std::to_string(d.id) + " has no control " + a[0]);
    return false;
  }
  if (!c->enabled || !c->visible) {
    fHost.Violation("scripted user: control " + a[0] + " of dialog " + std::to_string(d.id) + " is " +
                    (c->enabled ? "hidden" : "disabled"));
    return false;
  }
  if (step.verb == "set") return UserChange(run, *c, a[1]);
  // Typing appends to an edit box's text; "\n" and "\r" stand for the keys.
  if (step.verb == "type") {
    std::string typed;
    for (size_t i = 0; i < a[1].size(); ++i) {
      if (a[1][i] == '\\' && i + 1 < a[1].size() && (a[1][i + 1] == 'n' || a[1][i + 1] == 'r')) {
        typed += a[1][++i] == 'n' ? '\n' : '\r';
      } else {
        typed += a[1][i];
      }
    }
    return UserChange(run, *c, ToUtf8(c->text) + typed);
  }
  if (step.verb == "select") return UserChange(run, *c, a[1]);
  // Typing into a searchable pull-down's search field and taking the first
  // item it offers.
  if (step.verb == "search") {
    const int32_t found = FindSearchableItem(UIExtra::Of(fHost).Searchable(d.id, c->id), FromUtf8(a[1]));
    if (found < 0) {
      fHost.Violation("scripted user: control " + a[0] + " of dialog " + std::to_string(d.id) + " offers nothing for '" +
                      a[1] + "'");
      return false;
    }
    return UserChange(run, *c, std::to_string(found));
  }
  if (step.verb == "click") {
    if (c->IsBoolean())
      return UserChange(run, *c, c->kind == UIControlKind::RadioButton ? "1" : "toggle");
    // A static text the dialog shows as a link: a click is an item event
    // that changes nothing.
    if (c->kind == UIControlKind::StaticText) {
      Send(run, c->id, 0);
      return true;
    }
    return UserChange(run, *c, "0");
  }
  // List-browser steps.
  if (!c->list) {
    fHost.Violation("scripted user: control " + a[0] + " is not a list browser");
    return false;
  }
  UIListBrowser& list = *c->list;
  std::vector<int32_t> nums;
  for (size_t i = 1; i < a.size() && (step.verb != "lbedit" || i < 3); ++i) {
    int32_t v;
    if (!ParseInteger(a[i], v)) return badNumber(a[i]);
    nums.push_back(v);
  }
  auto event = [&](int32_t type, int32_t row, int32_t column) {
    list.event = UIListEvent{type, row, column, true};
    // A double-click on a row comes with the negated control id.
    Send(run, type == kUIListDoubleClick ? -c->id : c->id, type);
    list.event = UIListEvent{};
  };
  // The start of a drag of rows and the event that carries its record; the
  // drop follows once the host has done its part.
  auto dragStart = [&](const std::vector<int32_t>& rows, int32_t source, int32_t drop) {
    event(kUIListDragStart, source, 0);
    UIListDragRecord record;
    record.rowCount = int32_t(rows.size());
    record.sourceRow = source;
    record.dropRow = drop;
    record.rows = rows.data();
    Send(run, c->id, 0, &record, "drag record");
  };
  if (step.verb == "lbselect") {
    for (int32_t r : nums)
      if (!list.ValidRow(r)) {
        fHost.Violation("scripted user: list browser " + a[0] + " has no row " + std::to_string(r));
        return false;
      }
    for (auto& row : list.rows) row.selected = false;
    for (int32_t r : nums) list.rows[size_t(r)].selected = true;
    event(kUIListSelection, nums.front(), 0);
    return true;
  }
  if (step.verb == "lbsort") {
    int16_t column = int16_t(nums[0]);
    int16_t direction = list.sortColumn == column ? int16_t(1 - list.sortDirection) : int16_t(0);
    if (!list.Sort(column, direction)) {
      fHost.Violation("scripted user: list browser " + a[0] + " has no column " + a[1]);
      return false;
    }
    event(kUIListHeaderClick, -1, column);
    return true;
  }
  // The selected rows are dragged, from the first of them, onto a row: the
  // selection stays. Rows given after the target are the drag record's rows
  // as they stand, in their order and with any repeats, as a host may send.
  if (step.verb == "lbdrop") {
    for (int32_t r : nums)
      if (!list.ValidRow(r)) {
        fHost.Violation("scripted user: list browser " + a[0] + " has no row " + std::to_string(r));
        return false;
      }
    std::vector<int32_t> dragged(nums.begin() + 1, nums.end());
    if (dragged.empty())
      for (size_t r = 0; r < list.rows.size(); ++r)
        if (list.rows[r].selected) dragged.push_back(int32_t(r));
    dragStart(dragged, dragged.empty() ? -1 : dragged.front(), nums[0]);
    event(kUIListDrop, nums[0], 0);
    return true;
  }
  // One row dragged to a new place in a list its dialog made reorderable
  // (list setting 934): the host moves the row, selects it where it landed
  // and reports, as the event's row, where it came from.
  if (step.verb == "lbdrag") {
    const int32_t from = nums[0], to = nums[1];
    if (!list.ValidRow(from) || !list.ValidRow(to)) {
      fHost.Violation("scripted user: list browser " + a[0] + " has no row " + (list.ValidRow(from) ? a[2] : a[1]));
      return false;
    }
    // A list is reorderable by its setting 934, or by a first column of
    // kind 6 (routine 931), the drag column of lists that keep 934 off.
    auto reorderable = list.flags.find(934);
    const bool byFlag = reorderable != list.flags.end() && reorderable->second;
    const bool byColumn = !list.columns.empty() && list.columns[0].values.count(931) &&
                          list.columns[0].values.at(931) == 6;
    if (!byFlag && !byColumn) {
      fHost.Violation("scripted user: the rows of list browser " + a[0] + " cannot be dragged");
      return false;
    }
    dragStart({from}, from, to);
    UIListRow moved = std::move(list.rows[size_t(from)]);
    list.rows.erase(list.rows.begin() + from);
    list.rows.insert(list.rows.begin() + to, std::move(moved));
    for (auto& r : list.rows) r.selected = false;
    list.rows[size_t(to)].selected = true;
    event(kUIListDrop, from, 0);
    return true;
  }
  int32_t row = nums[0], column = nums[1];
  if (!list.Cell(row, column)) {
    fHost.Violation("scripted user: list browser " + a[0] + " has no cell " + a[1] + "," + a[2]);
    return false;
  }
  if (step.verb == "lbclick" || step.verb == "lbdouble") {
    for (auto& r : list.rows) r.selected = false;
    list.rows[size_t(row)].selected = true;
    // A click in a column of choices shown as images (display kind 3) steps
    // the cell to the next choice's image, as the host's own list does.
    if (step.verb == "lbclick" && size_t(column) < list.columns.size()) {
      const UIListColumn& col = list.columns[size_t(column)];
      auto kind = col.values.find(931);
      if (kind != col.values.end() && kind->second == 3 && !col.dataItems.empty()) {
        UIListCell* cell = list.Cell(row, column);
        size_t next = 0;
        for (size_t i = 0; i < col.dataItems.size(); ++i)
          if (col.dataItems[i].value1 == cell->image) next = (i + 1) % col.dataItems.size();
        cell->image = col.dataItems[next].value1;
      }
    }
    event(step.verb == "lbclick" ? kUIListClick : kUIListDoubleClick, row, column);
    return true;
  }
  return ListRecordEvent(run, *c, step.verb, row, column, step.verb == "lbedit" ? a[3] : std::string());
}

int32_t UIModel::Run(int32_t dialogID, EventCallback callback, void* environment, const UIText& context, bool flag) {
  UIDialog* d = Live(dialogID);
  if (!d) return 0;
  if (d->state == UIDialogState::Running) {
    fHost.Violation("dialog " + std::to_string(dialogID) + " run while it is already running");
    return 0;
  }
  if (!d->errors.empty()) {
    fHost.Violation("dialog " + std::to_string(dialogID) + " run although its layout failed: " + d->errors.front());
    return 0;
  }
  // The script for this run: the first queued one meant for it.
  std::string name = ToUtf8(context);
  std::string title = ToUtf8(d->title);
  UIDialogScript script;
  auto it = std::find_if(fScripts.begin(), fScripts.end(), [&](const UIDialogScript& s) {
    return s.match.empty() || s.match == name || s.match == title;
  });
  if (it != fScripts.end()) {
    script = std::move(*it);
    fScripts.erase(it);
  } else {
    fHost.Violation("dialog " + std::to_string(dialogID) + " (" + (name.empty() ? title : name) +
                    ") run without a scripted user");
    UIStep answer;
    answer.verb = fDefaultAnswer == kUIItemOK ? "ok" : "cancel";
    script.steps.push_back(answer);
  }
  d->state = UIDialogState::Running;
  d->context = context;
  ++d->runs;
  d->Layout();
  RunState run{*d, callback, environment};
  const size_t alertsBefore = fAlerts.size();
  Send(run, kUIEventSetUp, 0);
  for (const auto& step : script.steps) {
    if (run.ended) break;
    Perform(run, step);
  }
  if (!run.ended) {
    // The user gives up: Cancel. A dialog that refuses even that is ended by
    // the host, which a test should know about.
    Send(run, kUIItemCancel, 0, nullptr, "after the last step");
    // The script confirmed the dialog and the module refused what it held
    // (a word in a number field, a width of 0, with its alert): the script
    // ends cancelled, not as it meant, which fails the run. A word in a
    // number field as OK was pressed (the module read it as 0, or as what
    // the field had) is named first, in the host's own words: the module
    // may have put the field right since.
    if (run.okRefused)
      for (const auto& [id, text] : run.wordsAtOk) {
        const std::string why = "scripted user: dialog " + std::to_string(dialogID) + " was given OK with '" + text +
                                "' in its number field " + std::to_string(id) + ", which takes a number";
        if (Session* session = RunningSession())
          session->FailLater(why);
        else
          fHost.Violation(why);
      }
    if (run.okRefused)
      if (Session* session = RunningSession()) {
        // What the module said while the dialog was open is the reason.
        std::string said;
        for (size_t i = alertsBefore; i < fAlerts.size(); ++i)
          for (const UIText& t : fAlerts[i].texts)
            if (!t.empty()) said += (said.empty() ? ", saying \"" : " \"") + ToUtf8(t) + "\"";
        session->FailLater("scripted user: dialog " + std::to_string(dialogID) + " refused OK (its module kept it open" +
                           said + ") and was cancelled after the last step");
      }
    if (!run.ended) {
      fHost.Violation("dialog " + std::to_string(dialogID) + " stayed open after the scripted user's last step");
      run.result = kUIItemCancel;
      run.ended = true;
    }
  }
  // A number field the scripted user typed a word into, confirmed with OK
  // and not mended by the module: the module goes on as if a number had
  // been typed (0, or what it had), which is the script's mistake.
  if (run.result == kUIItemOK)
    for (const auto& [id, text] : WordsIn(*d, run.typedNumbers)) {
      const std::string why = "scripted user: dialog " + std::to_string(dialogID) + " was confirmed with '" + text +
                              "' in its number field " + std::to_string(id);
      if (Session* session = RunningSession())
        session->FailLater(why);
      else
        fHost.Violation(why);
    }
  Send(run, kUIEventSetDown, 0);
  d->state = UIDialogState::Closed;
  d->result = run.result;
  (void)flag;
  return run.result;
}

// A cell event with a record: a changed value, which the host shows unless
// a handler refused it by writing 0 into the record's result (a module with
// no handler for the list, or one that leaves the result alone, lets the
// user's edit stand), or a request for the choices of a cell, which the
// handler fills into the collection it is handed.
bool UIModel::ListRecordEvent(RunState& run, UIControl& c, const std::string& verb, int32_t row, int32_t column,
                              const std::string& text) {
  const UIText before = c.list->Cell(row, column)->text;
  UIListEventRecord record;
  record.kind = verb == "lbedit" ? kUIListValueChange : kUIListChoicesRequest;
  record.control = c.id;
  record.row = row;
  record.column = column;
  UIText value = FromUtf8(text);
  std::unique_ptr<CJDBaseDataContainer, void (*)(CJDBaseDataContainer*)> container(
      verb == "lbedit" ? values::NewStringValueChange(value, before) : values::NewMenuItemCollection(),
      &values::Delete);
  record.container = container.get();
  if (record.kind == kUIListValueChange) record.result = 1;
  c.list->event = UIListEvent{record.kind, row, column, true};
  Send(run, kUIEventListBrowser, record.kind, &record, verb);
  c.list->event = UIListEvent{};
  UIEventRecord& sent = run.dialog.events.back();
  if (verb == "lbedit") {
    // The handler may have refilled the list: the cell is looked up again.
    if (UIListCell* cell = record.result == 1 ? c.list->Cell(row, column) : nullptr) cell->text = value;
    sent.note += record.result == 1 ? " accepted" : " refused";
  } else {
    c.list->choices.clear();
    for (const auto& t : values::MenuItemTexts(container.get())) c.list->choices.push_back(t);
    sent.note += " " + std::to_string(c.list->choices.size()) + " choices";
  }
  return true;
}

int32_t UIModel::Alert(UIAlert alert) {
  if (alert.kind == "question") {
    if (!fAnswers.empty()) {
      alert.answer = fAnswers.front();
      fAnswers.pop_front();
    } else {
      alert.answered = false;
      alert.answer = 0;
      fHost.Violation("question \"" + (alert.texts.empty() ? std::string() : ToUtf8(alert.texts[0])) +
                      "\" asked with no answer queued");
    }
  }
  fAlerts.push_back(alert);
  return alert.answer;
}

}  // namespace ydhost
