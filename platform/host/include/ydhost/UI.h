// The host's headless user interface: layout dialogs with their controls and
// list browsers, dialog runs driven by a scripted user, and alerts answered
// from a queue. Nothing waits for a person: every run takes its steps from a
// script queued beforehand, and what happened is kept for tests and dumps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// Texts are kept as the boundary carries them: UTF-16 units (ToUtf8 and
// FromUtf8 of the document convert them for scripts and dumps).
using UIText = std::u16string;

// Host event codes of a dialog run.
inline constexpr int32_t kUIItemOK = 1;
inline constexpr int32_t kUIItemCancel = 2;
inline constexpr int32_t kUIEventSetUp = -12605;
inline constexpr int32_t kUIEventSetDown = -12607;
inline constexpr int32_t kUIEventListBrowser = -12760;

// Kinds of the current list-browser event (GetListBrowserEventInfo): a click
// in a cell, a click on a column header (the host sorts), a change of the
// selection, a double click, rows dropped onto a row (a drag in the list).
// The value a three-state check box keeps its state under (2: mixed).
inline constexpr int32_t kUIThreeStateKey = 586;
inline constexpr int32_t kUIListClick = -2;
inline constexpr int32_t kUIListHeaderClick = -3;
inline constexpr int32_t kUIListSelection = -4;
inline constexpr int32_t kUIListDoubleClick = -5;
inline constexpr int32_t kUIListDrop = -51;
// A drag of rows reaches the dialog as three control events of the list: the
// start (event data -50), one event whose data points to the drag record
// below, and the drop (-51).
inline constexpr int32_t kUIListDragStart = -50;
// The drag record; the counts lead, so its first 32-bit value is never a
// negative event code.
struct UIListDragRecord {
  int32_t rowCount = 0;
  int32_t sourceRow = -1;  // the row the drag began on
  int32_t dropRow = -1;    // the row the rows were dropped on
  int32_t further = 0;
  const int32_t* rows = nullptr;  // the dragged row indexes
};
static_assert(offsetof(UIListDragRecord, dropRow) == 8 && offsetof(UIListDragRecord, rows) == 16,
              "the SDK reads the drag record in this layout");
// Kinds of a list-browser event record (-12760): a cell value changed, the
// choices of a cell are asked for, a further cell event.
inline constexpr int32_t kUIListValueChange = -19;
inline constexpr int32_t kUIListChoicesRequest = -18;
inline constexpr int32_t kUIListCellEvent = -17;

enum class UIControlKind {
  PushButton,
  StaticText,
  CheckBox,
  RadioButton,
  EditText,
  EditInteger,
  EditReal,
  GroupBox,
  CheckBoxGroupBox,
  RadioButtonGroupBox,
  ListBox,
  PullDown,
  ListBrowser,
  ColorPopup,
  ColorButton,
  Slider,
  MarkerPopup,
  LineAttributePopup,
  LineStylePopup,
  LineWeightPopup,
  PatternPopup,
  ImagePopup,
  TabControl,
  SwapControl,
  Separator,
  StandardIcon,
  Custom,
  Generic,  // a numbered kind of the generic creation routine the host does not know
};
YDHOST_API const char* UIKindName(UIControlKind kind);

// How a control is placed in a layout built from code.
enum class UIPlacement { None, First, FirstInGroup, Below, Right };

struct UIRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// An RGB triple of a list-browser cell, components 0-255; -1 when not set.
struct UIRGB {
  int32_t red = -1;
  int32_t green = -1;
  int32_t blue = -1;
};

struct UIListCell {
  UIText text;
  int16_t image = -1;
  UIRGB fillFore, fillBack, penFore, penBack;
  int32_t pattern = 0;
  int32_t refNumber = 0;
  int32_t images[3] = {-1, -1, -1};
  // Values of the routines whose meaning the host leaves open, by the
  // selector of their setter.
  std::map<int32_t, int64_t> values;
};

struct UIListRow {
  std::vector<UIListCell> cells;
  bool selected = false;
  bool group = false;     // a container row the hierarchical display made itself
};

struct UIColumnDataItem {
  UIText text;
  int16_t value1 = -1;
  int16_t value2 = -1;
  int32_t value3 = -1;
};

struct UIListColumn {
  UIText header;
  int16_t width = 0;
  std::vector<UIColumnDataItem> dataItems;
  std::map<int32_t, int64_t> values;
  UIText text;  // the column text of routines 1036/1037
  UIText tip;   // the header's tool tip, the first text of routines 1036/1037
};

struct UIListEvent {
  int32_t type = 0;
  int32_t row = -1;
  int32_t column = -1;
  bool valid = false;
};

class YDHOST_API UIListBrowser {
 public:
  std::vector<UIListColumn> columns;
  std::vector<UIListRow> rows;
  int16_t sortColumn = -1;
  int16_t sortDirection = 0;  // 0 ascending, 1 descending
  UIListEvent event;          // the list-browser event being handled
  std::vector<UIText> choices;  // what the handler offered at the last choices request
  std::map<int32_t, int64_t> flags;

  // Index of the inserted column or row, -1 when the index is out of range.
  int32_t InsertColumn(int32_t index, const UIText& header, int16_t width);
  bool DeleteColumn(int32_t index);
  int32_t InsertRow(int32_t index, const UIText& text);
  bool DeleteRow(int32_t index);
  // The cell, or null when row or column does not exist.
  UIListCell* Cell(int32_t row, int32_t column);
  bool ValidColumn(int32_t column) const { return column >= 0 && column < int32_t(columns.size()); }
  bool ValidRow(int32_t row) const { return row >= 0 && row < int32_t(rows.size()); }
  // Reorders the rows by the texts of one column: numbers by value, other
  // texts ignoring case; rows that compare equal keep their order.
  bool Sort(int16_t column, int16_t direction);
};

// The record of a list-browser event (-12760) as the host hands it over.
struct UIListEventRecord {
  int32_t kind = 0;
  int32_t control = 0;
  int32_t row = 0;
  int32_t column = 0;
  uint8_t reserved1[16] = {};
  void* container = nullptr;  // a value container of the dialog events, or null
  uint8_t reserved2[8] = {};
  int32_t result = 0;
  int32_t reserved3 = 0;
};
static_assert(offsetof(UIListEventRecord, control) == 4 && offsetof(UIListEventRecord, row) == 8 &&
                  offsetof(UIListEventRecord, column) == 12 && offsetof(UIListEventRecord, container) == 32 &&
                  offsetof(UIListEventRecord, result) == 48,
              "list-browser event record layout");

// An item of an image pop-up that a categorised resource list filled: an
// entry of a host resource list, or a separator showing its text.
struct UIImageItem {
  int32_t listID = 0;
  int32_t index = 0;  // 1-based entry of the list
  bool separator = false;
  UIText text;  // the separator's text, or the entry's name
};

// The category menu of an image pop-up.
struct UIImageCategories {
  bool ready = false;  // set up for categories
  UIText title;
  std::vector<UIText> names;
  int64_t shown = -1;  // menu position shown
};

struct UIAlignment {
  char edge = 'R';  // 'L'eft, 'R'ight, 'B'ottom
  int16_t group = 0;
  int16_t mode = 0;  // 0 resize, 1 shift
};

class YDHOST_API UIControl {
 public:
  UIControl(int32_t id, UIControlKind kind) : id(id), kind(kind) {}

  int32_t id;
  UIControlKind kind;
  int32_t genericKind = 0;  // the kind number of the generic creation routine
  UIText text;              // label, title or edit text
  UIText help;
  bool enabled = true;
  bool visible = true;
  bool hostFlag = false;
  bool hasFrame = true;
  int16_t widthChars = 0;
  int16_t heightLines = 0;
  int32_t explicitWidth = -1;
  int32_t explicitHeight = -1;

  // Values.
  bool state = false;  // check box, radio button, check or radio group box
  int32_t editKind = 0;
  std::vector<UIText> choices;
  std::set<int16_t> selection;  // selected choice indexes
  bool multiSelect = false;
  RGBColor rgb{};
  int16_t colorIndex = 0;
  int16_t lineWeight = 0;
  int32_t lineStyle = 0;
  int16_t pattern[3] = {0, 0, 0};
  SMarkerStyle marker{};
  int32_t value = 0;                // slider value, icon, separator length, generic data
  std::vector<int32_t> panes;       // tab and swap controls: their group controls
  int32_t selectedPane = 0;         // index into panes
  std::vector<int32_t> imageItems;  // image pop-up items (1-based for callers)
  int16_t imageSelected = 0;
  std::vector<UIImageItem> imageRows;  // what each item shows, beside imageItems
  UIImageCategories imageCategories;
  std::unique_ptr<UIListBrowser> list;
  std::map<int32_t, int64_t> values;  // open-meaning routines, by setter selector
  // A self-drawn control's scroll bars as its module last set them: the
  // content size, the offsets and the line step. Once set, the control
  // answers its offsets where others answer their position.
  struct Scroll {
    bool set = false;
    int32_t contentWidth = 0, contentHeight = 0, x = 0, y = 0, line = 0;
  } scroll;

  // Layout.
  UIPlacement placement = UIPlacement::None;
  int32_t reference = 0;  // the control placed against, or the group of a first group item
  int16_t indent = 0;
  int16_t spacing = 0;
  int32_t group = 0;  // the group control this one sits in (0: the dialog)
  int32_t dx = 0;
  int32_t dy = 0;
  bool bindings[4] = {false, false, false, false};  // left, right, top, bottom
  std::vector<UIAlignment> alignments;
  UIRect rect;

  bool IsChoiceControl() const { return kind == UIControlKind::ListBox || kind == UIControlKind::PullDown; }
  bool IsBoolean() const;
  bool IsEdit() const {
    return kind == UIControlKind::EditText || kind == UIControlKind::EditInteger || kind == UIControlKind::EditReal;
  }
  int16_t SelectedChoice() const { return selection.empty() ? int16_t(-1) : *selection.begin(); }
};

// One event the host sent during a run, and the item code it found afterwards.
struct UIEventRecord {
  int32_t code = 0;
  int32_t value = 0;
  int32_t after = 0;
  std::string note;
};

enum class UIDialogState { Building, Running, Closed };

class YDHOST_API UIDialog {
 public:
  int32_t id = 0;
  std::string source;  // "code" or the layout resource
  std::string owner;   // the module that created it
  UIText title;
  UIText okText;
  UIText cancelText;
  bool flag = false;
  bool resizeWidth = false;
  bool resizeHeight = false;
  int32_t firstItem = 0;
  int16_t left = 100;
  int16_t top = 100;
  int16_t width = -1;  // -1: computed from the layout
  int16_t height = -1;
  UIDialogState state = UIDialogState::Building;
  std::vector<std::string> errors;  // a layout with errors fails the host's check
  std::vector<std::unique_ptr<UIControl>> controls;
  int runs = 0;
  int32_t result = 0;
  UIText context;
  std::vector<UIEventRecord> events;
  std::map<int32_t, int64_t> values;

  UIControl* Find(int32_t control);
  const UIControl* Find(int32_t control) const;
  // Creates a control; a second control of one ID is a layout error.
  UIControl* Add(int32_t control, UIControlKind kind);
  void Error(const std::string& what) { errors.push_back(what); }
  // The container a control sits in: the group of its first item, or that of
  // the control it is placed against; 0 for the dialog itself.
  int32_t ContainerOf(const UIControl& control) const;
  // Placement of a layout built from code.
  bool PlaceFirst(int32_t control);
  bool PlaceFirstInGroup(int32_t group, int32_t control);
  bool PlaceNext(UIPlacement how, int32_t reference, int32_t control, int16_t indent, int16_t spacing);
  // Computes every control's rectangle and the dialog's size.
  void Layout();
  int16_t Width();
  int16_t Height();
};

struct UIAlert {
  std::string kind;  // "inform", "question", "notice"
  std::vector<UIText> texts;
  int32_t flag = 0;  // the minor flag of an information, the kind of a question
  int32_t answer = 0;
  bool answered = true;  // false when no answer was queued
};

// One action of the scripted user. Steps come from text (ParseSteps) or from
// code; a step of kind "call" runs a test's function on the open dialog.
struct UIStep {
  std::string verb;
  std::vector<std::string> args;
  std::function<void(UIDialog&)> call;
};

struct UIDialogScript {
  std::string match;  // context name or title of the dialog it is for; empty: the next dialog run
  std::vector<UIStep> steps;
};

class YDHOST_API UIModel {
 public:
  explicit UIModel(Host& host) : fHost(host) {}
  static UIModel& Of(Host& host);

  Host& GetHost() { return fHost; }

  // Dialogs.
  UIDialog* CreateDialog(const UIText& title, bool flag, const UIText& okText, const UIText& cancelText,
                         bool resizeWidth, bool resizeHeight);
  // Builds a dialog from a layout resource (a path below the resource root,
  // '/' or '\\' separated; a last part "N *" names the file that starts with
  // "N "). Answers the dialog ID, 0 when the resource cannot be read.
  int32_t CreateFromResource(const std::string& path);
  // Builds a dialog from layout statements; errors go to the dialog.
  UIDialog* CreateFromText(const std::string& text, const std::string& source);
  // A dialog that exists and whose run has not ended; null (and a violation)
  // otherwise.
  UIDialog* Live(int32_t dialog);
  // Any dialog the host made, also closed ones (tests, dumps).
  UIDialog* Find(int32_t dialog);
  UIDialog* Last();
  const std::vector<std::unique_ptr<UIDialog>>& Dialogs() const { return fDialogs; }
  // The control of a live dialog; null (and a violation) when either is missing.
  UIControl* Control(int32_t dialog, int32_t control);
  // A live list browser; null (and a violation) when it is not one.
  UIListBrowser* List(int32_t dialog, int32_t control);

  // The scripted user.
  void QueueScript(UIDialogScript script) { fScripts.push_back(std::move(script)); }
  size_t PendingScripts() const { return fScripts.size(); }
  const std::deque<UIDialogScript>& QueuedScripts() const { return fScripts; }
  // Steps separated by ';', words as in session scripts:
  //   set C V | click C | select C I | lbselect C R... | lbclick C R K | lbdouble C R K | lbsort C K | lbdrop C R
  //   lbdrag C FROM TO
  //   lbedit C R K TEXT | lbchoices C R K | event CODE [VALUE [WORD2]] | ok | cancel
  static bool ParseSteps(const std::string& text, std::vector<UIStep>& out, std::string* error = nullptr);
  using EventCallback = void (*)(int32_t dialog, int32_t* itemCode, void* data, void* environment);
  // Runs a dialog modally: set-up, the script's steps, set-down. Answers the
  // item that ended it (1 OK, 2 Cancel), 0 when it could not run.
  int32_t Run(int32_t dialog, EventCallback callback, void* environment, const UIText& context, bool flag);
  // What an unscripted dialog run or unanswered question answers.
  void SetDefaultAnswer(int32_t item) { fDefaultAnswer = item; }

  // Alerts.
  void QueueAnswer(int32_t answer) { fAnswers.push_back(answer); }
  size_t PendingAnswers() const { return fAnswers.size(); }
  int32_t Alert(UIAlert alert);
  const std::vector<UIAlert>& Alerts() const { return fAlerts; }

  // Creates the dialog on behalf of the current module.
  UIDialog* Adopt(std::unique_ptr<UIDialog> dialog);

  // Text dump of one dialog: controls, values, list browsers, events.
  void Dump(const UIDialog& dialog, std::ostream& out) const;

 private:
  struct RunState;
  void Send(RunState& run, int32_t code, int32_t value, void* data = nullptr, const std::string& note = {});
  bool Perform(RunState& run, const UIStep& step);
  bool UserChange(RunState& run, UIControl& control, const std::string& value);
  bool ListRecordEvent(RunState& run, UIControl& control, const std::string& verb, int32_t row, int32_t column,
                       const std::string& text);

  Host& fHost;
  std::vector<std::unique_ptr<UIDialog>> fDialogs;
  int32_t fNextDialog = 20001;
  std::deque<UIDialogScript> fScripts;
  std::deque<int32_t> fAnswers;
  std::vector<UIAlert> fAlerts;
  int32_t fDefaultAnswer = kUIItemCancel;
};

// Finds a resource file below root by a path of the resource set: parts
// compared ignoring case, a last part "N *" matching the first file whose name
// starts with "N ". Paths that would leave the root are refused. Empty when
// nothing matches.
YDHOST_API std::string ResolveResourcePath(const std::string& root, const std::string& path);

}  // namespace ydhost
