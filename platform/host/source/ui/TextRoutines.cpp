// Host routines and wide-interface operations of the headless UI that pass
// texts: layout creation, controls with labels, item texts, choices, alerts,
// list-browser texts, the data bar, worksheet cells and dialog runs.
#include <algorithm>

#include "text/HostText.h"
#include "ydhost/UIOps.h"
#include "ydhost/UIToolState.h"
#include "ydhost/UIWorksheets.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines::Info;

// The routines are plain functions without a host parameter, so they reach the model through the
// current host. The pointer is dereferenced untested: a host must be current whenever one of them
// is called.
UIModel& UI() { return UIModel::Of(*Host::Current()); }

// ---- layouts and controls ----

int32_t CreateLayoutDialogR(const TXString& title, bool flag, const TXString& ok, const TXString& cancel) {
  // The last two flags are the ones the resizable variant below takes from its caller; here both
  // are off. Otherwise the two routines share one path.
  return uiops::CreateLayout(UI(), Text(title), flag, Text(ok), Text(cancel), false, false);
}
int32_t CreateResizableLayoutR(const TXString& title, bool flag, const TXString& ok, const TXString& cancel, bool w,
                               bool h) {
  return uiops::CreateLayout(UI(), Text(title), flag, Text(ok), Text(cancel), w, h);
}
void CreateCheckBoxR(int32_t d, int32_t c, const TXString& text) {
  uiops::Create(UI(), d, c, UIControlKind::CheckBox, Text(text));
}
void CreateCheckBoxGroupBoxR(int32_t d, int16_t c, const TXString& text, bool flag) {
  // The creation can yield null, so the frame flag is set only on a control that was really made.
  // The other group boxes follow the same pattern.
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::CheckBoxGroupBox, Text(text))) x->hasFrame = flag;
}
void CreateRadioButtonGroupBoxR(int32_t d, int16_t c, const TXString& text, bool flag) {
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::RadioButtonGroupBox, Text(text))) x->hasFrame = flag;
}
void CreateControlR(int32_t d, int32_t c, int32_t kind, const TXString& text, void* data) {
  // The kind stays the module's number and is not turned into a UIControlKind here. The data
  // pointer is passed on as an integer and not followed, so it may just as well hold a plain
  // number.
  uiops::CreateNumbered(UI(), d, c, kind, Text(text), reinterpret_cast<intptr_t>(data));
}
void CreateEditTextR(int32_t d, int32_t c, const TXString& text, int16_t w, int16_t h) {
  uiops::Create(UI(), d, c, UIControlKind::EditText, Text(text), w, h);
}
void CreateGroupBoxR(int32_t d, int32_t c, const TXString& title, bool hasFrame) {
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::GroupBox, Text(title))) x->hasFrame = hasFrame;
}
void CreatePushButtonR(int32_t d, int32_t c, const TXString& text) {
  uiops::Create(UI(), d, c, UIControlKind::PushButton, Text(text));
}
void CreateRadioButtonR(int32_t d, int32_t c, const TXString& text) {
  uiops::Create(UI(), d, c, UIControlKind::RadioButton, Text(text));
}
void CreateStaticTextR(int32_t d, int32_t c, const TXString& text, int16_t w) {
  // The routine has no height parameter, so the height is left to the default of the creation
  // call, unlike for the edit text above.
  uiops::Create(UI(), d, c, UIControlKind::StaticText, Text(text), w);
}

// ---- texts and choices ----

void SetItemTextR(int32_t d, int32_t c, const TXString& text) { uiops::SetItemText(UI(), d, c, Text(text)); }
void GetItemTextR(int32_t d, int32_t c, TXString& text) {
  UIText t;
  // The caller's string is written only when the item gave a text; otherwise it keeps what it held
  // before the call. GetChoiceTextR treats its string the same way.
  if (uiops::GetItemText(UI(), d, c, t)) SetText(text, t);
}
void SetHelpTextR(int32_t d, int32_t c, const TXString& text) { uiops::SetHelpText(UI(), d, c, Text(text)); }
void InsertChoiceR(int32_t d, int32_t c, const TXString& text, int16_t index) {
  uiops::InsertChoice(UI(), d, c, Text(text), index);
}
void GetChoiceIndexR(int32_t d, int32_t c, const TXString& text, int16_t* index) {
  // Without a place for the result the lookup is skipped altogether.
  if (index) *index = uiops::ChoiceIndex(UI(), d, c, Text(text));
}
void GetChoiceTextR(int32_t d, int32_t c, int16_t index, TXString& text) {
  UIText t;
  if (uiops::ChoiceText(UI(), d, c, index, t)) SetText(text, t);
}

// ---- alerts ----

void AlertInformR(const TXString& text, const TXString& advice, bool minor, const TXString& s4, const TXString& s5,
                  const TXString& s6) {
  // All five texts are stored in parameter order, empty ones included, so that each keeps its
  // index; the alerts command skips the empty ones only when printing.
  UI().Alert(UIAlert{"inform", {Text(text), Text(advice), Text(s4), Text(s5), Text(s6)}, minor ? 1 : 0});
}
int16_t AlertQuestionR(const TXString& question, const TXString& advice, int16_t kind, const TXString& t1,
                       const TXString& t2, const TXString& t3, const TXString& t4, const TXString& t5,
                       const TXString& t6, const TXString& t7) {
  // The question comes at index 0, the advice at 1 and t1 to t7 at 2 to 8. The kind goes into the
  // member in which an inform alert holds its minor flag.
  UIAlert alert{"question",
                {Text(question), Text(advice), Text(t1), Text(t2), Text(t3), Text(t4), Text(t5), Text(t6), Text(t7)},
                kind};
  // The model supplies the answer as a wider number; the cast brings it to the 16 bits this
  // routine returns.
  return int16_t(UI().Alert(alert));
}
// The dialog class's notice alert: its text and advice.
void AlertNoticeR(void* text, void* advice) {
  // The texts come as untyped addresses of module strings, and either may be null. A null adds an
  // empty text, so the text is at index 0 and the advice at index 1 in every case.
  UIAlert alert{"notice", {}, 0};
  alert.texts.push_back(text ? Text(*static_cast<const TXString*>(text)) : UIText());
  alert.texts.push_back(advice ? Text(*static_cast<const TXString*>(advice)) : UIText());
  UI().Alert(alert);
}

// ---- list browsers ----

UIListBrowser* L(int32_t d, int32_t c) { return UI().List(d, c); }

int32_t InsertListBrowserColumnR(int32_t d, int32_t c, int16_t index, const TXString& header, int16_t width) {
  UIListBrowser* l = L(d, c);
  // Here and for a new row, -1 says that the dialog has no such list browser; otherwise the list's
  // own result is passed through.
  return l ? l->InsertColumn(index, Text(header), width) : -1;
}
int32_t InsertListBrowserItemR(int32_t d, int32_t c, int16_t index, const TXString& text) {
  UIListBrowser* l = L(d, c);
  return l ? l->InsertRow(index, Text(text)) : -1;
}
bool SetListBrowserItemInfoR(int32_t d, int32_t c, int16_t row, int16_t column, const TXString& text, int16_t image) {
  UIListBrowser* l = L(d, c);
  // A missing list and a missing cell both end as a null cell, so one test covers the two, and
  // nothing is changed when false is returned.
  UIListCell* cell = l ? l->Cell(row, column) : nullptr;
  if (!cell) return false;
  cell->text = Text(text);
  cell->image = image;
  return true;
}
bool GetListBrowserItemInfoR(int32_t d, int32_t c, int16_t row, int16_t column, TXString& text, int16_t* image) {
  UIListBrowser* l = L(d, c);
  UIListCell* cell = l ? l->Cell(row, column) : nullptr;
  if (!cell) return false;
  // The outputs are touched only once the cell is found. The image may be declined with a null
  // pointer, the text may not.
  SetText(text, cell->text);
  if (image) *image = cell->image;
  return true;
}
int16_t InsertLBColumnDataItemR(int32_t d, int32_t c, int16_t column, const TXString& text, int16_t a5, int16_t a6,
                                int32_t a7) {
  UIListBrowser* l = L(d, c);
  // The column must be checked before the cast to size_t below, which would turn a negative number
  // into a huge index.
  if (!l || !l->ValidColumn(column)) return -1;
  auto& items = l->columns[size_t(column)].dataItems;
  items.push_back(UIColumnDataItem{Text(text), a5, a6, a7});
  // Items are only appended here, so the result is the index of the new one: 0 for the first, 2
  // for the third. The three numbers a5 to a7 are stored as given.
  return int16_t(items.size() - 1);
}
bool SetColumnTextR(int32_t d, int32_t c, int32_t column, void* in, const TXString& text) {
  UIListBrowser* l = L(d, c);
  if (!l || !l->ValidColumn(column)) return false;
  // The header text is always replaced, whereas the tip keeps its old value when no address was
  // passed.
  l->columns[size_t(column)].text = Text(text);
  // The first text comes as the address of a module string, or none.
  if (in) l->columns[size_t(column)].tip = Text(*static_cast<const TXString*>(in));
  return true;
}
bool GetColumnTextR(int32_t d, int32_t c, int32_t column, void* in, TXString& text) {
  UIListBrowser* l = L(d, c);
  if (!l || !l->ValidColumn(column)) return false;
  SetText(text, l->columns[size_t(column)].text);
  // Despite its name the pointer is an output here: it is the address of a module string that
  // receives the tip, and null when the caller does not want it.
  if (in) SetText(*static_cast<TXString*>(in), l->columns[size_t(column)].tip);
  return true;
}

// ---- data bar and worksheets ----

void SetDataBarFieldR(int16_t field, int32_t kind, const TXString& label) {
  ToolState& tool = ToolState::Of(*Host::Current());
  // Kind 0 with an empty label clears the field.
  if (kind == 0 && label.IsEmpty()) {
    tool.dataBar.erase(field);
    return;
  }
  // The lookup adds the field on first use. Only kind and label are set, so a value given earlier
  // by SetDataBarFieldValueR survives a new label.
  UIDataBarField& f = tool.dataBar[field];
  f.kind = kind;
  f.label = Text(label);
}
void SetDataBarFieldValueR(int16_t field, const TXString& value) {
  // This also adds a field that does not exist yet, so the value may come before the label, and a
  // value set after clearing brings the field back.
  ToolState::Of(*Host::Current()).dataBar[field].value = Text(value);
}
void GetWorksheetCellStringR(KDObjectHandle worksheet, const WorksheetCell& at, TXString& text) {
  // Row and column are passed on as they come, counted from 1 as in the range handler at the end
  // of the installer. Without a cell the caller's string stays as it was.
  const UIWorksheetCell* cell = Worksheets::Of(*Host::Current()).Cell(worksheet, at.row, at.column);
  if (cell) SetText(text, cell->text);
}

void InstallTextRoutines(Host& host) {
  RoutineTable& r = host.Routines();
  // Callers can fetch a routine by its selector and cast it to the function type of its tag, as
  // the symbol placement does. Parameters and return type of each function must therefore match
  // that type exactly.
  r.Set<CreateLayoutDialog>(&CreateLayoutDialogR);
  r.Set<CreateResizableLayout>(&CreateResizableLayoutR);
  r.Set<CreateCheckBox>(&CreateCheckBoxR);
  r.Set<CreateCheckBoxGroupBox>(&CreateCheckBoxGroupBoxR);
  r.Set<CreateRadioButtonGroupBox>(&CreateRadioButtonGroupBoxR);
  r.Set<CreateControl>(&CreateControlR);
  r.Set<CreateEditText>(&CreateEditTextR);
  r.Set<CreateGroupBox>(&CreateGroupBoxR);
  r.Set<CreatePushButton>(&CreatePushButtonR);
  r.Set<CreateRadioButton>(&CreateRadioButtonR);
  r.Set<CreateStaticText>(&CreateStaticTextR);
  r.Set<SetItemText>(&SetItemTextR);
  r.Set<GetItemText>(&GetItemTextR);
  r.Set<SetHelpText>(&SetHelpTextR);
  r.Set<InsertChoice>(&InsertChoiceR);
  r.Set<GetChoiceIndex>(&GetChoiceIndexR);
  r.Set<GetChoiceText>(&GetChoiceTextR);
  r.Set<AlertInform>(&AlertInformR);
  r.Set<AlertQuestion>(&AlertQuestionR);
  r.Set<Routine995>(&AlertNoticeR);
  r.Set<InsertListBrowserColumn>(&InsertListBrowserColumnR);
  r.Set<InsertListBrowserItem>(&InsertListBrowserItemR);
  r.Set<SetListBrowserItemInfo>(&SetListBrowserItemInfoR);
  r.Set<GetListBrowserItemInfo>(&GetListBrowserItemInfoR);
  r.Set<InsertLBColumnDataItem>(&InsertLBColumnDataItemR);
  r.Set<Routine1036>(&SetColumnTextR);
  r.Set<Routine1037>(&GetColumnTextR);
  r.Set<SetDataBarField>(&SetDataBarFieldR);
  r.Set<SetDataBarFieldValue>(&SetDataBarFieldValueR);
  r.Set<GetWorksheetCellString>(&GetWorksheetCellStringR);

  // The wide interface.
  namespace Op = YDFC::SDKOps;
  // These handlers capture the host by reference instead of asking for the current one, so the
  // host has to outlive them. They go through the same uiops and model calls as the routines
  // above, which keeps both interfaces working on the same dialogs.
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::CreateLayoutDialogFromResource>([&host](const char* path) -> int32_t {
    // A null path gives 0, the id that also stands for a layout that could not be created.
    return path ? UIModel::Of(host).CreateFromResource(path) : 0;
  });
  sdk.On<Op::VerifyLayoutDialog>([&host](int32_t d) { return uiops::CheckLayout(UIModel::Of(host), d); });
  // The module's callback and environment are handed through unchanged; the dialog-run command
  // takes the same path with both null.
  sdk.On<Op::RunLayoutDialog>([&host](int32_t d, UIModel::EventCallback callback, void* env, const TXString& context,
                                      bool flag) { return UIModel::Of(host).Run(d, callback, env, Text(context), flag); });
  sdk.On<Op::GetControlText>([&host](int32_t d, int32_t c, TXString& text) {
    UIText t;
    if (uiops::GetItemText(UIModel::Of(host), d, c, t)) SetText(text, t);
  });
  sdk.On<Op::SetControlText>(
      [&host](int32_t d, int32_t c, const TXString& text) { uiops::SetItemText(UIModel::Of(host), d, c, Text(text)); });
  // The extra number has no effect here, so this acts just like SetControlText.
  sdk.On<Op::SetControlTextEx>([&host](int32_t d, int32_t c, const TXString& text, int32_t) {
    uiops::SetItemText(UIModel::Of(host), d, c, Text(text));
  });
  // A pull-down menu is made without a label, hence the empty text; its entries are added as
  // choices afterwards.
  sdk.On<Op::CreatePullDownMenu>([&host](int32_t d, int32_t c, int16_t w) {
    uiops::Create(UIModel::Of(host), d, c, UIControlKind::PullDown, {}, w);
  });
  sdk.On<Op::GetSelectedChoiceIndex>(
      [&host](int32_t d, int32_t c, int16_t& index) { index = uiops::SelectedChoice(UIModel::Of(host), d, c); });
  sdk.On<Op::SelectControlChoice>([&host](int32_t d, int32_t c, int16_t index, bool select) {
    uiops::SelectChoice(UIModel::Of(host), d, c, index, select);
  });
  sdk.On<Op::SetListBrowserSortColumn>([&host](int32_t d, int32_t c, int16_t column, int16_t direction) {
    UIListBrowser* l = UIModel::Of(host).List(d, c);
    // A negative direction is turned into 0 before sorting, so -1 arrives as 0 while 1 stays 1. A
    // missing list gives false without a sort.
    return l && l->Sort(column, direction < 0 ? int16_t(0) : direction);
  });
  sdk.On<Op::GetListBrowserSortColumn>([&host](int32_t d, int32_t c) -> int16_t {
    UIListBrowser* l = UIModel::Of(host).List(d, c);
    return l ? l->sortColumn : int16_t(-1);
  });
  sdk.On<Op::GetListBrowserSortDirection>([&host](int32_t d, int32_t c, int16_t column) -> int16_t {
    UIListBrowser* l = UIModel::Of(host).List(d, c);
    // A list has one sort column, and only that one has a direction. Sorted by column 2 with
    // direction 1, it answers 1 for column 2 and 0 for column 3; a missing list also gives 0.
    return l && l->sortColumn == column ? l->sortDirection : int16_t(0);
  });
  // The set-up values are kept with the list (keys -1 to -5) and the finish
  // of an update counted (key -6), for what a session or a test asks of them.
  sdk.On<Op::ConfigureListBrowser>(
      [&host](int32_t d, int32_t c, bool first, int32_t second, int32_t third, bool finish, bool last) {
        UIListBrowser* l = UIModel::Of(host).List(d, c);
        if (!l) return;
        l->flags[-1] = first, l->flags[-2] = second, l->flags[-3] = third, l->flags[-4] = finish, l->flags[-5] = last;
        // The counter rises with each set-up call too, whatever finish says, so one set-up and one
        // finished update together add 2.
        ++l->flags[-6];
      });
  sdk.On<Op::FinishListBrowserUpdate>([&host](int32_t d, int32_t c, int32_t) {
    if (UIListBrowser* l = UIModel::Of(host).List(d, c)) ++l->flags[-6];
  });
  sdk.On<Op::SetWorksheetCellString>(
      [&host](KDObjectHandle ws, const WorksheetCell& from, const WorksheetCell& to, const TXString& text) {
        Worksheets& sheets = Worksheets::Of(host);
        Worksheets::Sheet* sheet = sheets.Find(ws);
        // The range is clipped to the sheet, counted from 1: from (0,0) to (2,5) in a sheet of 10
        // rows and 3 columns fills rows 1 to 2 and columns 1 to 3, six cells. A range whose end
        // lies before its start fills none. The 32-bit counters let the loops end even at row
        // 32767, where a 16-bit one could not step past the limit.
        if (!sheet) return;
        // Only the cells of the range that lie in the worksheet.
        for (int32_t row = std::max<int32_t>(from.row, 1); row <= std::min<int32_t>(to.row, sheet->rows); ++row)
          for (int32_t column = std::max<int32_t>(from.column, 1); column <= std::min<int32_t>(to.column, sheet->columns);
               ++column)
            sheets.Enter(ws, int16_t(row), int16_t(column), Text(text));
      });
}

// Constructed during static initialization, this object hands over the installer, which has no
// direct caller here.
HostPart partTextRoutines("ui texts", &InstallTextRoutines);

}  // namespace
}  // namespace ydhost
