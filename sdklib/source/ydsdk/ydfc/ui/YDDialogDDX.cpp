// Data exchange: bindings of controls to the plug-in dialog's variables, the
// engine that moves values both ways, and the selection-support flags that
// let one dialog edit several objects at once.
#include <cstdint>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/AutoClass.h"
#include "ydfc/tools/SelectionSupport.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/TextUtils.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

using Tools::CRGBColor;
using Tools::GetStandardClassName;
using Tools::GetStandardClassNameChecked;

namespace {

// Each AddDDX method packs a control ID, a kind and untyped pointers to the caller's variables
// into an SDDXEntry; TransferDDXData walks these entries, and TransferEntry switches on the kind
// to cast the pointers back and copy values to or from the control. The bound variables must
// therefore outlive their bindings. With a selection support in fSelection, its same and changed
// flags decide whether most values are shown or blanked and whether they are written back, and
// MarkSelectionChanged raises the changed flag after control events. The text functions at the end
// work on the bound variables directly and leave the control alone.
constexpr int16_t kBlackAndWhitePreference = 16;

// The variable loses its type here, and the kind is the one record of it: TransferEntry casts back
// by kind alone, so a kind that does not match the pointer corrupts memory without a compiler
// error. Fields not set here keep their SDDXEntry defaults until the caller fills them.
SDDXEntry Entry(int32_t kind, TControlID id, void* variable, const TXString& name) {
  SDDXEntry e;
  e.kind = kind;
  e.controlID = id;
  e.variable = variable;
  e.selectionName = name;
  return e;
}

// Gives the text of a double that has no converter of its own. The edit-text transfer and
// GetDDXValueAsText both use it, so they agree on the text of a value.
TXString FormatReal(double value) {
  TXString text;
  return FormatDouble(text, TXString("%f"), &value);
}

// Goes straight to the host by dialog and control ID, and does nothing when there is no gSDK.
void SetIndeterminate(int32_t dialog, TControlID id, bool on) {
  if (gSDK) gSDK->SetControlIndeterminate(dialog, id, on);
}

// Channels run from 0 to 65535, and the tests are exact: a color of {0, 0, 1} is not black and
// passes through the swap unchanged.
bool IsBlack(const RGBColor& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }
bool IsWhite(const RGBColor& c) { return c.red == 65535 && c.green == 65535 && c.blue == 65535; }
// The swap is its own inverse, so one function serves both directions: a black variable is shown
// as white, and white read from the popup is stored as black again.
RGBColor SwapBlackWhite(const RGBColor& c) {
  if (IsBlack(c)) return RGBColor{65535, 65535, 65535};
  if (IsWhite(c)) return RGBColor{0, 0, 0};
  return c;
}

// A preference that cannot be read counts as off, so colors are then exchanged unchanged.
bool BlackAndWhitePreference() {
  uint8_t on = 0;
  if (!JD_GetPreference(gHostCallBack, kBlackAndWhitePreference, &on)) return false;
  return on != 0;
}

}  // namespace

// ---- registration ----

void YDDialog::AddDDX_StaticText(TControlID id, TXString* text, const TXString& name) {
  AppendDDX(Entry(kDDXStaticText, id, text, name));
}
// The pointer type picks the kind among the check-button overloads: bool, uint8_t and int16_t
// variables are read and written differently, so a variable of another width must not be cast to
// fit.
void YDDialog::AddDDX_CheckButton(TControlID id, bool* value, const TXString& name) {
  AppendDDX(Entry(kDDXCheckBool, id, value, name));
}
void YDDialog::AddDDX_CheckButton(TControlID id, uint8_t* value, const TXString& name) {
  AppendDDX(Entry(kDDXCheckBoolean, id, value, name));
}
// The variable holds 0, 1 or -1 for the mixed state, while the control counts 0, 1 and 2;
// TransferEntry translates between them.
void YDDialog::AddDDX_CheckButton(TControlID id, int16_t* threeState, const TXString& name) {
  AppendDDX(Entry(kDDXCheckThreeState, id, threeState, name));
}
// The mask belongs to the selection name, not to the value: it is handed to GetSame, GetChanged
// and SetChanged, while the bool is still copied whole.
void YDDialog::AddDDX_CheckButton(TControlID id, bool* value, uint32_t bitMask, const TXString& name) {
  SDDXEntry e = Entry(kDDXCheckBool, id, value, name);
  e.bitMask = bitMask;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_CheckButton(TControlID id, uint8_t* value, uint32_t bitMask, const TXString& name) {
  SDDXEntry e = Entry(kDDXCheckBoolean, id, value, name);
  e.bitMask = bitMask;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_CheckButton(TControlID id, int16_t* threeState, uint32_t bitMask, const TXString& name) {
  SDDXEntry e = Entry(kDDXCheckThreeState, id, threeState, name);
  e.bitMask = bitMask;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_CheckGroupBox(TControlID id, bool* value, const TXString& name) {
  AppendDDX(Entry(kDDXCheckGroupBox, id, value, name));
}
void YDDialog::AddDDX_CheckGroupBox(TControlID id, bool* value, uint32_t bitMask, const TXString& name) {
  SDDXEntry e = Entry(kDDXCheckGroupBox, id, value, name);
  e.bitMask = bitMask;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_ColorButton(TControlID id, RGBColor* color, const TXString& name) {
  AppendDDX(Entry(kDDXColorButton, id, color, name));
}
void YDDialog::AddDDX_EditInteger(TControlID id, int32_t* value, const TXString& name) {
  AppendDDX(Entry(kDDXEditInteger, id, value, name));
}
// The edit type travels in extra and is used for both showing and reading the number, so the two
// directions treat it alike.
void YDDialog::AddDDX_EditReal(TControlID id, double* value, int32_t editType, const TXString& name) {
  SDDXEntry e = Entry(kDDXEditReal, id, value, name);
  e.extra = editType;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_EditText(TControlID id, TXString* text, const TXString& name) {
  AppendDDX(Entry(kDDXEditText, id, text, name));
}
void YDDialog::AddDDX_EditPassword(TControlID id, TXString* text, const TXString& name) {
  AppendDDX(Entry(kDDXEditPassword, id, text, name));
}
void YDDialog::AddDDX_Slider(TControlID id, int32_t* value, const TXString& name) {
  AppendDDX(Entry(kDDXSlider, id, value, name));
}
void YDDialog::AddDDX_RadioButton(TControlID id, bool* value, const TXString& name) {
  AppendDDX(Entry(kDDXRadioBool, id, value, name));
}
void YDDialog::AddDDX_RadioButton(TControlID id, uint8_t* value, const TXString& name) {
  AppendDDX(Entry(kDDXRadioBoolean, id, value, name));
}
// Several buttons can share one variable, each registered with its own value. With buttons for 1,
// 2 and 3 and a variable of 2, showing turns on the second button and turns off the others; if the
// user then picks the third, reading stores 3.
void YDDialog::AddDDX_RadioButton(TControlID id, int32_t* variable, int32_t value, const TXString& name) {
  SDDXEntry e = Entry(kDDXRadioValue, id, variable, name);
  e.extra = value;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_RadioGroupBox(TControlID id, bool* value, const TXString& name) {
  AppendDDX(Entry(kDDXRadioGroupBox, id, value, name));
}
void YDDialog::AddDDX_PulldownMenu(TControlID id, int16_t* index, const TXString& name) {
  AppendDDX(Entry(kDDXPulldownIndex16, id, index, name));
}
// An index of -1 has to pass through this unsigned variable as the largest size_t; the transfer
// narrows it back to -1 when showing.
void YDDialog::AddDDX_PulldownMenu(TControlID id, size_t* index, const TXString& name) {
  AppendDDX(Entry(kDDXPulldownIndex, id, index, name));
}
void YDDialog::AddDDX_PulldownMenuText(TControlID id, TXString* text, const TXString& name) {
  AppendDDX(Entry(kDDXPulldownText, id, text, name));
}
void YDDialog::AddDDX_PulldownMenuData(TControlID id, int32_t* data, const TXString& name) {
  AppendDDX(Entry(kDDXPulldownData, id, data, name));
}
void YDDialog::AddDDX_ListBox(TControlID id, int16_t* index, const TXString& name) {
  AppendDDX(Entry(kDDXListBoxIndex16, id, index, name));
}
void YDDialog::AddDDX_ListBox(TControlID id, size_t* index, const TXString& name) {
  AppendDDX(Entry(kDDXListBoxIndex, id, index, name));
}
// The flag alone does not swap anything: the exchange also needs the host's preference to be on at
// the time of the transfer.
void YDDialog::AddDDX_ColorPopup(TControlID id, RGBColor* color, bool exchangeBlackAndWhite, const TXString& name) {
  SDDXEntry e = Entry(kDDXColorPopup, id, color, name);
  e.extra = exchangeBlackAndWhite ? 1 : 0;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_ColorPopupCustom(TControlID id, int16_t* colorIndex, const TXString& name) {
  AppendDDX(Entry(kDDXColorPopupCustom, id, colorIndex, name));
}
// One control feeds three variables here. All three pointers must be set, or the transfer skips
// the binding in both directions.
void YDDialog::AddDDX_PatternPopup(TControlID id, int16_t* pattern, RGBColor* foreground, RGBColor* background,
                                   const TXString& name) {
  SDDXEntry e = Entry(kDDXPatternPopup, id, pattern, name);
  e.second = foreground;
  e.third = background;
  AppendDDX(std::move(e));
}
// With an empty selection name this binding ignores the selection flags: it is shown and read back
// like a binding in a dialog without a selection, unless SetDDXSelectionName names it later.
void YDDialog::AddDDX_LineAttribsPopup(TControlID id, int32_t* lineStyle, int16_t* lineWeight) {
  SDDXEntry e = Entry(kDDXLineAttribs, id, lineStyle, {});
  e.second = lineWeight;
  AppendDDX(std::move(e));
}
// Style and weight are two separate selection entries behind one control, so each gets its own
// name. TransferEntry combines their flags.
void YDDialog::AddDDX_LineAttribsPopup(TControlID id, int32_t* lineStyle, int16_t* lineWeight, const TXString& name,
                                       const TXString& secondName) {
  SDDXEntry e = Entry(kDDXLineAttribs, id, lineStyle, name);
  e.second = lineWeight;
  e.secondName = secondName;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_LineStylePopup(TControlID id, int32_t* lineStyle, const TXString& name) {
  AppendDDX(Entry(kDDXLineStyle, id, lineStyle, name));
}
void YDDialog::AddDDX_LineWeightPopup(TControlID id, int16_t* lineWeight, const TXString& name) {
  AppendDDX(Entry(kDDXLineWeight, id, lineWeight, name));
}
void YDDialog::AddDDX_MarkerPopup(TControlID id, SMarkerPopupValue* marker, const TXString& name) {
  AppendDDX(Entry(kDDXMarkerPopup, id, marker, name));
}

// Adds the given entries first and the extra one after them, under its standard class name; a null
// pointer leaves its part out. When the ID belongs to a control of another class nothing is added,
// although the caller has already appended the binding.
template <class C>
void YDDialog::FillChooser(TControlID id, const TXString* extra, const TXStringArray* entries) {
  C* chooser = GetCtrlByID<C>(id);
  if (!chooser) return;
  if (entries)
    for (size_t i = 0; i < entries->GetSize(); ++i) chooser->AddChoice(entries->GetAt(i));
  if (extra) chooser->AddChoice(GetStandardClassName(*extra));
}

// The binding has two variables that can each name the class. A selection of -1 makes the first
// showing look the class up by the name in value; with another selection the index leads and value
// is overwritten with the chooser's name. The selection must therefore be initialized before the
// first transfer.
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection) {
  SDDXEntry e = Entry(kDDXClassPopup16, id, value, {});
  e.second = selection;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection,
                                       const TXString& extraEntry) {
  SDDXEntry e = Entry(kDDXClassPopup16, id, value, {});
  e.second = selection;
  e.secondName = extraEntry;
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, &extraEntry, nullptr);
}
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection,
                                       const TXString& extraEntry, const TXStringArray& entries) {
  SDDXEntry e = Entry(kDDXClassPopup16, id, value, {});
  e.second = selection;
  e.secondName = extraEntry;
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, &extraEntry, &entries);
}
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, int16_t* selection,
                                       const TXStringArray& entries) {
  SDDXEntry e = Entry(kDDXClassPopup16, id, value, {});
  e.second = selection;
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, nullptr, &entries);
}
// Takes a selection name, which the other class overloads leave empty, and counts positions from 1
// so that 0 can mean no position. A zero-initialized position thus selects by the name in value.
void YDDialog::AddDDX_ChooseClassPopupWithItems(TControlID id, TXString* value, int16_t* position,
                                                const TXStringArray& items, const TXString& name) {
  SDDXEntry e = Entry(kDDXClassPopup16, id, value, name);
  e.second = position;
  e.extra = 1;  // the selection is the chooser's index + 1
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, nullptr, &items);
}
// To select by name through this overload, the unsigned selection has to hold size_t(-1), which
// the transfer sees as -1.
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection) {
  SDDXEntry e = Entry(kDDXClassPopup, id, value, {});
  e.second = selection;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection, const TXString& extraEntry) {
  SDDXEntry e = Entry(kDDXClassPopup, id, value, {});
  e.second = selection;
  e.secondName = extraEntry;
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, &extraEntry, nullptr);
}
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection, const TXString& extraEntry,
                                       const TXStringArray& entries) {
  SDDXEntry e = Entry(kDDXClassPopup, id, value, {});
  e.second = selection;
  e.secondName = extraEntry;
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, &extraEntry, &entries);
}
void YDDialog::AddDDX_ChooseClassPopup(TControlID id, TXString* value, size_t* selection,
                                       const TXStringArray& entries) {
  SDDXEntry e = Entry(kDDXClassPopup, id, value, {});
  e.second = selection;
  AppendDDX(std::move(e));
  FillChooser<YDChooseClassPopupCtrl>(id, nullptr, &entries);
}
// Follows the rule of the class chooser: a selection of -1 selects by the name in value, and
// another one selects by index and refreshes the name.
void YDDialog::AddDDX_ChooseLayerPopup(TControlID id, TXString* value, int16_t* selection) {
  SDDXEntry e = Entry(kDDXLayerPopup, id, value, {});
  e.second = selection;
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_ChooseLayerPopup(TControlID id, TXString* value, int16_t* selection,
                                       const TXStringArray& entries) {
  SDDXEntry e = Entry(kDDXLayerPopup, id, value, {});
  e.second = selection;
  AppendDDX(std::move(e));
  FillChooser<YDChooseLayerPopupCtrl>(id, nullptr, &entries);
}
// Binds a double to a plain edit-text control through the caller's own conversions. Either
// function may be empty, in which case FormatReal or atof takes its place.
void YDDialog::AddDDX_EditTextValue(TControlID id, double* value, TDDXToText toText, TDDXFromText fromText,
                                    const TXString& name) {
  SDDXEntry e = Entry(kDDXEditTextValue, id, value, name);
  e.toText = std::move(toText);
  e.fromText = std::move(fromText);
  AppendDDX(std::move(e));
}
void YDDialog::AddDDX_SearchEditBox(TControlID id, TXString* text, const TXString& name) {
  AppendDDX(Entry(kDDXSearchEditBox, id, text, name));
}
void YDDialog::AddDDX_SearchablePulldownMenu(TControlID id, TXString* text, const TXString& name) {
  AppendDDX(Entry(kDDXSearchablePulldown, id, text, name));
}

// Drops the bindings but leaves the controls and the bound variables as they are. It should run
// before bound variables go out of scope if transfers can still follow.
void YDDialog::ClearDDX() {
  if (fBindings) fBindings->clear();
}

// ---- the engine ----

void YDDialog::TransferDDXData(bool toControls, TControlID control, uint8_t option) {
  if (!fBindings) return;
  for (SDDXEntry& entry : *fBindings) {
    // A control of -1 transfers every binding. Otherwise option 0 keeps just the bindings of that
    // control and option 1 keeps all the others: with control 7, option 0 handles ID 7 alone and
    // option 1 skips it. Other options do not filter.
    if (control != -1) {
      if (option == 0 && entry.controlID != control) continue;
      if (option == 1 && entry.controlID == control) continue;
    }
    // Bindings run in the order they were added, so when two of them show a value in one control,
    // the later one is what remains.
    TransferEntry(entry, toControls);
  }
}

namespace {

// The registered control of the binding's class, made when missing; null
// when another class holds the ID.
template <class C>
C* ControlFor(YDDialog& dialog, TControlID id, C* (YDDialog::*accessor)(TControlID)) {
  return (dialog.*accessor)(id);
}

}  // namespace

// Whether the selection has the entry and whether its objects share one value
// are asked with the selection support's own look-ups, under the names their
// owner gives them, HasEntry and GetSame; the dialog, their caller here,
// would call them HasName and GetSameValue.
void YDDialog::TransferEntry(SDDXEntry& e, bool toControls) {
  // Both flags start as true, so a binding without a selection, without a name or with a name the
  // selection does not know acts as a plain one: it is shown and read back.
  bool same = true, changed = true;
  if (fSelection && !e.selectionName.IsEmpty()) {
    if (fSelection->HasEntry(e.selectionName)) {
      fSelection->GetSame(e.selectionName, same, e.bitMask);
      fSelection->GetChanged(e.selectionName, changed, e.bitMask);
    }
    // The test for the kind matters because class choosers keep their extra entry's text in
    // secondName, which must not be looked up as a selection entry.
    if (e.kind == kDDXLineAttribs && !e.secondName.IsEmpty() && fSelection->HasEntry(e.secondName)) {
      bool same2 = true, changed2 = true;
      fSelection->GetSame(e.secondName, same2, 0);
      fSelection->GetChanged(e.secondName, changed2, 0);
      // The pair counts as shared only if both halves are. With one style but several weights,
      // same becomes false and the whole control is shown as indeterminate until both entries are
      // marked changed.
      same = same && same2;
      changed = changed && changed2;
    }
  }
  if (!e.variable) return;
  // A value that differs between the objects is hidden until it has been changed, after which the
  // variable holds the new common value. While it is mixed and unchanged, reading back is skipped
  // as well for the kinds that test changed, so the blank in the control does not overwrite the
  // variable.
  const bool show = same || changed;
  const int32_t dialog = GetDialogID();
  const TControlID id = e.controlID;
  switch (e.kind) {
    case kDDXStaticText: {
      auto* c = GetStaticTextCtrlByID(id);
      // Static text moves one way: reading from the controls leaves the bound string untouched.
      if (!c || !toControls) return;
      c->SetText(show ? *static_cast<TXString*>(e.variable) : TXString());
      return;
    }
    case kDDXCheckBool:
    case kDDXCheckBoolean:
    case kDDXCheckThreeState: {
      auto* c = GetCheckButtonCtrlByID(id);
      if (!c) return;
      if (toControls) {
        if (!show) {
          // State 2 is the control's mixed state, which the bool and uint8_t variables cannot
          // express themselves.
          c->SetThreeState(2);
        } else if (e.kind == kDDXCheckBool) {
          c->SetState(*static_cast<bool*>(e.variable));
        } else if (e.kind == kDDXCheckBoolean) {
          c->SetState(*static_cast<uint8_t*>(e.variable) != 0);
        } else {
          int16_t v = *static_cast<int16_t*>(e.variable);
          // -1 becomes 2 and 1 becomes 1; anything else, such as 0 or 5, shows as unchecked.
          c->SetThreeState(v == -1 ? 2 : (v == 1 ? 1 : 0));
        }
      } else if (changed) {
        if (e.kind == kDDXCheckBool) {
          *static_cast<bool*>(e.variable) = c->GetState();
        } else if (e.kind == kDDXCheckBoolean) {
          *static_cast<uint8_t*>(e.variable) = c->GetState() ? 1 : 0;
        } else {
          // The reverse mapping stores -1 for state 2. A state outside 0 to 2 leaves the variable
          // as it was.
          int32_t state = c->GetThreeState();
          if (state == 0) *static_cast<int16_t*>(e.variable) = 0;
          if (state == 1) *static_cast<int16_t*>(e.variable) = 1;
          if (state == 2) *static_cast<int16_t*>(e.variable) = -1;
        }
      }
      return;
    }
    case kDDXCheckGroupBox: {
      auto* c = GetCheckGroupBoxCtrlByID(id);
      if (!c) return;
      if (toControls) {
        // SetState takes just on or off, so the mixed state is set through the host, with the same
        // value 2 that check buttons use.
        if (show)
          c->SetState(*static_cast<bool*>(e.variable));
        else if (gSDK)
          gSDK->SetCheckBoxState(dialog, id, 2);
      } else if (changed) {
        *static_cast<bool*>(e.variable) = c->GetState();
      }
      return;
    }
    case kDDXColorButton: {
      auto* c = GetColorButtonCtrlByID(id);
      if (!c) return;
      if (toControls) {
        c->SetColor(*static_cast<RGBColor*>(e.variable));
      } else {
        RGBColor color;
        *static_cast<RGBColor*>(e.variable) = c->GetColor(color);
      }
      return;
    }
    case kDDXEditInteger: {
      auto* c = GetEditIntegerCtrlByID(id);
      if (!c) return;
      if (toControls) {
        // A mixed number is shown as empty text rather than 0, so that it can be told from a real,
        // shared zero.
        if (show)
          c->SetEditInteger(*static_cast<int32_t*>(e.variable));
        else
          c->SetText(TXString());
      } else if (changed) {
        *static_cast<int32_t*>(e.variable) = c->GetEditInteger();
      }
      return;
    }
    case kDDXEditReal: {
      auto* c = GetEditRealCtrlByID(id);
      if (!c) return;
      if (toControls) {
        if (show)
          c->SetEditReal(*static_cast<double*>(e.variable), int16_t(e.extra));
        else
          c->SetText(TXString());
      } else if (changed) {
        *static_cast<double*>(e.variable) = c->GetEditReal(int16_t(e.extra));
      }
      return;
    }
    case kDDXEditText:
    // The search box has no control class of its own here; it is reached and transferred as an
    // ordinary edit-text control.
    case kDDXSearchEditBox: {
      auto* c = GetEditTextCtrlByID(id);
      if (!c) return;
      if (toControls) {
        if (show)
          c->SetEditText(*static_cast<TXString*>(e.variable));
        else
          c->SetText(TXString());
      } else if (changed) {
        *static_cast<TXString*>(e.variable) = c->GetEditText();
      }
      return;
    }
    case kDDXEditPassword: {
      auto* c = GetEditPasswordCtrlByID(id);
      if (!c) return;
      if (toControls) {
        if (show)
          c->SetText(*static_cast<TXString*>(e.variable));
        else
          static_cast<YDControl*>(c)->SetText(TXString());
      } else if (changed) {
        *static_cast<TXString*>(e.variable) = c->GetText();
      }
      return;
    }
    case kDDXSlider: {
      auto* c = GetSliderCtrlByID(id);
      if (!c) return;
      if (toControls)
        c->SetSliderValue(*static_cast<int32_t*>(e.variable));
      else
        *static_cast<int32_t*>(e.variable) = c->GetSliderValue();
      return;
    }
    case kDDXRadioBool:
    case kDDXRadioBoolean:
    case kDDXRadioValue: {
      auto* c = GetRadioButtonCtrlByID(id);
      if (!c) return;
      if (toControls) {
        // For a mixed selection each button of the group is turned off, so no choice appears to be
        // made.
        if (!show)
          c->SetState(false);
        else if (e.kind == kDDXRadioBool)
          c->SetState(*static_cast<bool*>(e.variable));
        else if (e.kind == kDDXRadioBoolean)
          c->SetState(*static_cast<uint8_t*>(e.variable) != 0);
        else
          c->SetState(*static_cast<int32_t*>(e.variable) == e.extra);
      } else if (changed) {
        // For the value kind an unchecked button writes nothing. If it did, a button transferred
        // after the checked one would overwrite the choice in the shared variable.
        if (e.kind == kDDXRadioBool)
          *static_cast<bool*>(e.variable) = c->GetState();
        else if (e.kind == kDDXRadioBoolean)
          *static_cast<uint8_t*>(e.variable) = c->GetState() ? 1 : 0;
        else if (c->GetState())
          *static_cast<int32_t*>(e.variable) = e.extra;
      }
      return;
    }
    case kDDXRadioGroupBox: {
      auto* c = GetRadioGroupBoxCtrlByID(id);
      if (!c) return;
      if (toControls) {
        if (show)
          c->SetState(*static_cast<bool*>(e.variable));
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        *static_cast<bool*>(e.variable) = c->GetState();
      }
      return;
    }
    case kDDXPulldownIndex16:
    case kDDXPulldownIndex:
    case kDDXPulldownText:
    case kDDXPulldownData: {
      auto* c = GetPullDownMenuCtrlByID(id);
      if (!c) return;
      if (toControls) {
        // Selecting -1 stands for no item, which is how a mixed value is shown in a menu.
        if (!show)
          c->SelectItem(-1);
        else if (e.kind == kDDXPulldownIndex16)
          c->SelectItem(*static_cast<int16_t*>(e.variable));
        else if (e.kind == kDDXPulldownIndex)
          c->SelectItem(int16_t(*static_cast<size_t*>(e.variable)));
        else if (e.kind == kDDXPulldownText)
          c->SelectItemByText(*static_cast<TXString*>(e.variable));
        else
          c->SelectItemByData(*static_cast<int32_t*>(e.variable));
      } else if (changed) {
        // For the size_t kind the index is widened through int64_t, so that -1 keeps its sign and
        // becomes the largest size_t. Showing it again casts it to int16_t, which gives -1 back.
        if (e.kind == kDDXPulldownIndex16)
          *static_cast<int16_t*>(e.variable) = c->GetSelectedIndex();
        else if (e.kind == kDDXPulldownIndex)
          *static_cast<size_t*>(e.variable) = size_t(int64_t(c->GetSelectedIndex()));
        else if (e.kind == kDDXPulldownText)
          *static_cast<TXString*>(e.variable) = c->GetSelectedItemText();
        else
          *static_cast<int32_t*>(e.variable) = c->GetSelectedItemData();
      }
      return;
    }
    case kDDXListBoxIndex16:
    case kDDXListBoxIndex: {
      auto* c = GetListBoxCtrlByID(id);
      if (!c) return;
      if (toControls) {
        // The list box shows a mixed value by clearing its selection instead of selecting -1 as
        // the menu does.
        if (!show)
          c->DeselectAll();
        else if (e.kind == kDDXListBoxIndex16)
          c->SelectItem(*static_cast<int16_t*>(e.variable));
        else
          c->SelectItem(int16_t(*static_cast<size_t*>(e.variable)));
      } else if (changed) {
        if (e.kind == kDDXListBoxIndex16)
          *static_cast<int16_t*>(e.variable) = c->GetSelectedIndex();
        else
          *static_cast<size_t*>(e.variable) = size_t(int64_t(c->GetSelectedIndex()));
      }
      return;
    }
    case kDDXColorPopup: {
      auto* c = GetColorPopupCtrlByID(id);
      if (!c) return;
      // The preference is asked anew at each transfer, and just for bindings that requested the
      // exchange. The variable keeps the real color; the swapped one exists only in the control.
      bool exchange = (e.extra & 0xFF) != 0 && BlackAndWhitePreference();
      auto* variable = static_cast<RGBColor*>(e.variable);
      if (toControls) {
        if (show)
          c->SetColor(CRGBColor(exchange ? SwapBlackWhite(*variable) : *variable));
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        CRGBColor color;
        c->GetColor(color);
        // A mixed value may have left the popup indeterminate. That state is cleared and the color
        // read a second time, and the second reading is the one stored.
        if (!same) {
          SetIndeterminate(dialog, id, false);
          c->GetColor(color);
        }
        *variable = exchange ? SwapBlackWhite(color) : RGBColor(color);
      }
      return;
    }
    case kDDXColorPopupCustom: {
      auto* c = GetColorPopupCustomCtrlByID(id);
      if (!c) return;
      auto* variable = static_cast<int16_t*>(e.variable);
      if (toControls) {
        if (show)
          c->SetColorIndex(*variable);
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        *variable = int16_t(c->GetColorIndex());
        // As with the color popup, the index is read again once the indeterminate state is gone,
        // and replaces the first reading.
        if (!same) {
          SetIndeterminate(dialog, id, false);
          *variable = int16_t(c->GetColorIndex());
        }
      }
      return;
    }
    case kDDXPatternPopup: {
      auto* c = GetPatternPopupCtrlByID(id);
      if (!c || !e.second || !e.third) return;
      auto* pattern = static_cast<int16_t*>(e.variable);
      auto* fore = static_cast<RGBColor*>(e.second);
      auto* back = static_cast<RGBColor*>(e.third);
      if (toControls) {
        if (show)
          c->SetPattern(*pattern, CRGBColor(*fore), CRGBColor(*back));
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        // The locals bridge the two color types. They start from the bound colors, and the
        // variables receive them only after the last read; the pattern number is written directly.
        CRGBColor f(*fore), b(*back);
        c->GetPattern(*pattern, f, b);
        if (!same) {
          SetIndeterminate(dialog, id, false);
          c->GetPattern(*pattern, f, b);
        }
        *fore = f;
        *back = b;
      }
      return;
    }
    case kDDXLineAttribs: {
      auto* c = GetLineAttributePopupCtrlByID(id);
      if (!c || !e.second) return;
      auto* style = static_cast<int32_t*>(e.variable);
      auto* weight = static_cast<int16_t*>(e.second);
      if (toControls) {
        if (show)
          c->SetLineAttribs(*style, *weight);
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        // Works the other way round from the color and pattern popups: the values are read once,
        // and after the indeterminate state is cleared they are set back into the control, so that
        // it shows what the variables hold.
        c->GetLineAttribs(*style, *weight);
        if (!same) {
          SetIndeterminate(dialog, id, false);
          c->SetLineAttribs(*style, *weight);
        }
      }
      return;
    }
    case kDDXLineStyle: {
      auto* c = GetLineStylePopupCtrlByID(id);
      if (!c) return;
      auto* style = static_cast<int32_t*>(e.variable);
      if (toControls) {
        if (show)
          c->SetLineStyle(*style);
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        *style = c->GetLineStyle();
        // The style just read is put back after clearing the indeterminate state, as for the line
        // attributes.
        if (!same) {
          SetIndeterminate(dialog, id, false);
          c->SetLineStyle(*style);
        }
      }
      return;
    }
    case kDDXLineWeight: {
      auto* c = GetLineWeightPopupCtrlByID(id);
      if (!c) return;
      auto* weight = static_cast<int16_t*>(e.variable);
      if (toControls) {
        if (show)
          c->SetLineWeight(*weight);
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        *weight = int16_t(c->GetLineWeight());
        // The weight is likewise set again, so control and variable agree once the state is
        // cleared.
        if (!same) {
          SetIndeterminate(dialog, id, false);
          c->SetLineWeight(*weight);
        }
      }
      return;
    }
    case kDDXMarkerPopup: {
      auto* c = GetMarkerPopupCtrlByID(id);
      if (!c) return;
      auto* marker = static_cast<SMarkerPopupValue*>(e.variable);
      if (toControls) {
        if (show)
          c->SetMarker(*marker);
        else
          SetIndeterminate(dialog, id, true);
      } else if (changed) {
        c->GetMarker(*marker);
        // The marker follows the same sequence of read, clear and set back.
        if (!same) {
          SetIndeterminate(dialog, id, false);
          c->SetMarker(*marker);
        }
      }
      return;
    }
    case kDDXClassPopup16:
    case kDDXClassPopup: {
      auto* c = GetChooseClassPopupCtrlByID(id);
      if (!c || !e.second) return;
      auto* value = static_cast<TXString*>(e.variable);
      // A position binding holds the chooser's index + 1 (0 for none), and
      // selects by name when it holds no position.
      const bool position = e.kind == kDDXClassPopup16 && e.extra == 1;
      // Brings the three forms of the selection to one signed index, with -1 for none. A position
      // of 3 gives index 2, and 0 or less gives -1; a size_t holding its largest value also gives
      // -1.
      auto getSelection = [&]() -> int64_t {
        if (position) {
          const int16_t p = *static_cast<int16_t*>(e.second);
          return p <= 0 ? -1 : int64_t(p) - 1;
        }
        return e.kind == kDDXClassPopup16 ? int64_t(*static_cast<int16_t*>(e.second))
                                          : int64_t(*static_cast<size_t*>(e.second));
      };
      // The inverse of getSelection: index 2 is stored as position 3 and -1 as position 0, while
      // the other forms store the index itself.
      auto setSelection = [&](int16_t index) {
        if (position)
          *static_cast<int16_t*>(e.second) = index < 0 ? int16_t(0) : int16_t(index + 1);
        else if (e.kind == kDDXClassPopup16)
          *static_cast<int16_t*>(e.second) = index;
        else
          *static_cast<size_t*>(e.second) = size_t(int64_t(index));
      };
      if (toControls) {
        if (!show) {
          SetIndeterminate(dialog, id, true);
        } else if (getSelection() == -1) {
          // With no index yet, the class is found by its standard name and the resulting index is
          // stored. Later transfers then go by index, so changing just the name has no effect
          // unless the selection is reset to none.
          c->SelectClass(GetStandardClassName(*value));
          setSelection(c->GetSelectedIndex());
        } else {
          // An index takes precedence over the name, which is replaced by that of the class the
          // chooser has selected.
          c->SelectIndex(int16_t(getSelection()));
          c->GetSelectedClassName(*value);
        }
      } else if (changed) {
        // The state is cleared before the reads, whether or not the value was mixed, so that they
        // see the actual selection.
        SetIndeterminate(dialog, id, false);
        setSelection(c->GetSelectedIndex());
        // The name is read into a local first, so the variable receives only the form that
        // GetStandardClassNameChecked returns.
        TXString name;
        c->GetSelectedClassName(name);
        *value = GetStandardClassNameChecked(name);
      }
      return;
    }
    case kDDXLayerPopup: {
      auto* c = GetChooseLayerPopupCtrlByID(id);
      if (!c || !e.second) return;
      auto* value = static_cast<TXString*>(e.variable);
      auto* selection = static_cast<int16_t*>(e.second);
      if (toControls) {
        if (!show) {
          // A mixed selection leaves both variables alone; the index and the name are settled only
          // when a layer is actually shown.
          SetIndeterminate(dialog, id, true);
        } else if (*selection == -1) {
          // Layer names are used as they stand, without the standard-name conversion that class
          // names go through.
          c->SelectLayer(*value);
          *selection = c->GetSelectedIndex();
        } else {
          c->SelectIndex(*selection);
          c->GetSelectedLayerName(*value);
        }
      } else if (changed) {
        SetIndeterminate(dialog, id, false);
        *selection = c->GetSelectedIndex();
        c->GetSelectedLayerName(*value);
      }
      return;
    }
    case kDDXEditTextValue: {
      auto* c = GetEditTextCtrlByID(id);
      if (!c) return;
      auto* value = static_cast<double*>(e.variable);
      if (toControls) {
        if (!show) {
          c->SetText(TXString());
        } else {
          // The converter gets an empty string to fill. Without one, the text comes from
          // FormatReal, and reading back falls to atof.
          TXString text;
          if (e.toText)
            e.toText(*value, text);
          else
            text = FormatReal(*value);
          c->SetEditText(text);
        }
      } else if (changed) {
        TXString text = c->GetEditText();
        *value = e.fromText ? e.fromText(text) : text.atof();
      }
      return;
    }
    case kDDXSearchablePulldown: {
      auto* c = GetSearchablePulldownCtrlByID(id);
      if (!c) return;
      auto* text = static_cast<TXString*>(e.variable);
      if (toControls) {
        // Text that SelectItem does not accept is shown like a mixed value, instead of leaving the
        // earlier item visible. For a mixed value SelectItem is not called at all.
        if (!show || !c->SelectItem(*text)) SetIndeterminate(dialog, id, true);
      } else if (changed) {
        SetIndeterminate(dialog, id, false);
        c->GetSelectedItem(*text);
      }
      return;
    }
    // A kind without a case is ignored, so a new one needs a case here before its binding moves
    // any data.
    default:
      return;
  }
}

// ---- selection support ----

void YDDialog::AddSelectionRadioGroup(const TXString& name, int32_t group) { fRadioGroups.emplace(name, group); }

// Names a binding after its registration, so the selection and the binding must both exist first.
// A false result means nothing was changed. Only the first binding of the control gets the name.
bool YDDialog::SetDDXSelectionName(TControlID control, const TXString& name) {
  if (name.IsEmpty() || !fSelection || !fSelection->HasEntry(name) || !fBindings) return false;
  for (SDDXEntry& e : *fBindings)
    if (e.controlID == control) {
      e.selectionName = name;
      return true;
    }
  return false;
}

// The first binding of the control whose name the selection knows decides. Without one the answer
// is false, since a single value cannot be mixed.
bool YDDialog::IsSelectionValueMixed(TControlID control) const {
  if (!fSelection || !fBindings) return false;
  for (const SDDXEntry& e : *fBindings)
    if (e.controlID == control && !e.selectionName.IsEmpty() && fSelection->HasEntry(e.selectionName)) {
      bool same = true;
      fSelection->GetSame(e.selectionName, same, e.bitMask);
      return !same;
    }
  return false;
}

// The default is the opposite of IsSelectionValueMixed: a value outside any selection counts as
// changed, matching TransferEntry, which then writes it back.
bool YDDialog::IsSelectionValueChanged(TControlID control) const {
  if (!fSelection || !fBindings) return true;
  for (const SDDXEntry& e : *fBindings)
    if (e.controlID == control && !e.selectionName.IsEmpty() && fSelection->HasEntry(e.selectionName)) {
      bool changed = true;
      fSelection->GetChanged(e.selectionName, changed, e.bitMask);
      return changed;
    }
  return true;
}

// Records that the user touched a control, so that TransferEntry shows its value and reads it back
// even though the objects differed. It must therefore run before the transfer that is to collect
// the new value.
void YDDialog::MarkSelectionChanged(TControlID id, YDDialogEventArgs& args) {
  if (!fBindings || !fSelection) return;
  const SDDXEntry* found = nullptr;
  for (const SDDXEntry& e : *fBindings)
    if (e.controlID == id && !e.selectionName.IsEmpty() && fSelection->HasEntry(e.selectionName)) {
      found = &e;
      break;
    }
  if (!found) return;
  const SDDXEntry& e = *found;
  switch (e.kind) {
    case kDDXEditInteger:
    case kDDXEditReal:
    case kDDXEditText:
    case kDDXEditPassword:
    case kDDXEditTextValue:
    case kDDXSearchEditBox:
      // Edit controls mark their entry just for events whose data is 0; other events end here
      // without touching the flag.
      if (args.GetEventData() == 0) fSelection->SetChanged(e.selectionName, true, 0);
      return;
    case kDDXRadioBool:
    case kDDXRadioBoolean:
    case kDDXRadioValue:
    case kDDXRadioGroupBox: {
      fSelection->SetChanged(e.selectionName, true, 0);
      // Picking one radio button alters the others of its group, whose bindings may have names of
      // their own. If A and B are both registered for group 1, an event on A marks B as changed
      // too, so both variables are read back.
      auto own = fRadioGroups.find(e.selectionName);
      if (own == fRadioGroups.end()) return;
      for (const auto& [name, group] : fRadioGroups)
        if (group == own->second && !name.EqualNoCase(e.selectionName) && fSelection->HasEntry(name))
          fSelection->SetChanged(name, true, 0);
      return;
    }
    case kDDXLineAttribs:
      fSelection->SetChanged(e.selectionName, true, 0);
      // Both entries have to be marked, because TransferEntry treats the pair as changed only when
      // each of them is.
      if (!e.secondName.IsEmpty()) fSelection->SetChanged(e.secondName, true, 0);
      return;
    default:
      // The remaining kinds pass the binding's mask on, so the flag is set under the same mask
      // that TransferEntry later asks with.
      fSelection->SetChanged(e.selectionName, true, e.bitMask);
      return;
  }
}

// ---- text access to bound variables ----

bool YDDialog::SetDDXValueFromText(TControlID id, const TXString& text) {
  if (!fBindings) return false;
  for (SDDXEntry& e : *fBindings) {
    // A control can have several bindings; those that are for another ID or have no variable are
    // passed over and the search goes on.
    if (e.controlID != id || !e.variable) continue;
    switch (e.kind) {
      case kDDXEditInteger:
        // The break leaves the switch, not the loop. Text that is not numeric keeps the variable
        // as it is, and the result is false unless a later binding of the same control accepts it.
        if (!IsNumericText(text)) break;
        *static_cast<int32_t*>(e.variable) = text.atoi();
        return true;
      case kDDXEditReal:
        if (!IsNumericText(text)) break;
        *static_cast<double*>(e.variable) = text.atof();
        return true;
      case kDDXEditText:
      case kDDXEditPassword:
      case kDDXSearchEditBox:
        *static_cast<TXString*>(e.variable) = text;
        return true;
      // No numeric check comes first here, because a converter may accept text that is not a plain
      // number, such as one with a unit.
      case kDDXEditTextValue:
        *static_cast<double*>(e.variable) = e.fromText ? e.fromText(text) : text.atof();
        return true;
      default:
        break;
    }
  }
  return false;
}

// Answers from the variable, not from the control, so typed text appears here only after a
// transfer from the controls. On false, out keeps its earlier content.
bool YDDialog::GetDDXValueAsText(TControlID id, TXString& out) const {
  if (!fBindings) return false;
  for (const SDDXEntry& e : *fBindings) {
    if (e.controlID != id || !e.variable) continue;
    switch (e.kind) {
      case kDDXEditInteger:
        out = TXString::FromInt64(*static_cast<int32_t*>(e.variable));
        return true;
      case kDDXEditReal:
        out = FormatReal(*static_cast<double*>(e.variable));
        return true;
      case kDDXEditText:
      case kDDXEditPassword:
      case kDDXSearchEditBox:
        out = *static_cast<TXString*>(e.variable);
        return true;
      case kDDXEditTextValue:
        if (e.toText) {
          // The caller's string may hold old text, so it is emptied to give the converter the same
          // empty start as in TransferEntry.
          out.Clear();
          e.toText(*static_cast<double*>(e.variable), out);
        } else {
          out = FormatReal(*static_cast<double*>(e.variable));
        }
        return true;
      default:
        break;
    }
  }
  // Reached when no binding of the ID has a kind with a text form; a check button, for example,
  // ends here.
  return false;
}

}  // namespace YDFC::YDUI
