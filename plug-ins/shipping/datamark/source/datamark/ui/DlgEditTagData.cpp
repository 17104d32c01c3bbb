#include "datamark/ui/DlgEditTagData.h"

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldCodes.h"
#include "datamark/ui/DlgManageSequence.h"
#include "datamark/utilities/FieldRelations.h"
#include "HostRoutines.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace Datamark::UI {

using namespace YDFC::YDUI;
using namespace Utilities;

namespace {
constexpr const char* kStrings = "DlgEditTagData";
constexpr int16_t kValueWidth = 16;
TXString Text(const char* key) { return TXString(TXModuleStringResource(kStrings, key, 1)); }
}  // namespace

CDlgEditTagData::CDlgEditTagData(KDObjectHandle tag)
    : fTag(tag), fTagged(tag ? Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false) : nullptr) {
  SetSavedSettingsTag(TXString("Datamark"), TXString("DlgEditTagData"));
  fRows = BuildTagDataRows(fTag, fTagged, fIfcNames, fIfcNamesLoaded);
  // The check boxes of undefined values start in their third state.
  for (const STagDataRow& row : fRows)
    if (row.kind == eBooleanRow && !row.value.defined) fSelection.SetBool(row.value.undefinedKey, false);
  SetSelectionSupport(&fSelection);
}

CDlgEditTagData::~CDlgEditTagData() = default;

// A real row is edited as text when the real field does not read its style,
// or when its reference shows it in a unit format. The layout rule for the
// rows would put a real edit field there for styles 5 and 6 and bind text
// to it, and bind a real for style 0 even with a unit format; but the
// dialog data exchange, which defines how bindings meet controls, skips a
// text binding on a control of another class, and OK reads such a row as a
// text field: bound as a real instead, the user's number would never reach
// the text that is written, and the edit would be lost while OK reports
// success.
bool CDlgEditTagData::IsRealText(const STagDataRow& row) const {
  return !IsRealFieldStyle(row.value.style) || row.element.GetUnitFormat().unit != 0;
}
bool CDlgEditTagData::IsRealFieldStyle(uint8_t style) { return style == 0 || style == 5 || style == 6; }

bool CDlgEditTagData::CreateDialogLayout() {
  if (!CreateLayout(Text("dialog_title"), Text("ok_button"), Text("cancel_button"), false, true, false)) return false;
  // The label column is as wide as the widest label with its indent.
  int16_t width = 0;
  for (auto& row : fRows) {
    if (row.kind != eBooleanRow) row.label += TXString(":");
    const int16_t measured = gSDK ? gSDK->MeasureLayoutText(row.label) : int16_t(row.label.GetLength());
    width = std::max<int16_t>(width, int16_t(measured + row.indent));
  }
  // The controls are made, placed, aligned and bound through the SDK's
  // control classes, which call the host's dialog operations under the
  // host's own names (AddStaticTextItem is the static-text routine,
  // PlaceItemBelow the below-item routine, and so on).
  YDControl* previousLabel = nullptr;
  int16_t previousIndent = 0;
  auto keep = [&](auto control) {
    auto* raw = control.get();
    fControls.push_back(std::move(control));
    return raw;
  };
  for (size_t i = 0; i < fRows.size(); ++i) {
    const STagDataRow& row = fRows[i];
    const TControlID label = kLabelBase + TControlID(i), value = kValueBase + TControlID(i);
    YDControl* labelControl = nullptr;
    YDControl* valueControl = nullptr;  // what stands right of the label
    YDControl* field = nullptr;         // the value control itself
    YDControl* manage = nullptr;
    YDGroupBoxCtrl* group = nullptr;
    if (row.kind == eBooleanRow) {
      auto check = std::make_unique<YDCheckButtonCtrl>(label);
      check->CreateControl(this, row.label, true);
      labelControl = keep(std::move(check));
    } else {
      auto text = std::make_unique<YDStaticTextCtrl>(label);
      text->CreateControl(this, row.label, int16_t(width - row.indent));
      labelControl = keep(std::move(text));
      switch (row.kind) {
        case eReadOnlyRow: {
          auto c = std::make_unique<YDStaticTextCtrl>(value);
          c->CreateControl(this, row.value.text, -1);
          field = keep(std::move(c));
          break;
        }
        case eIntegerRow: {
          auto c = std::make_unique<YDEditIntegerCtrl>(value);
          c->CreateControl(this, row.value.integer, kValueWidth);
          field = keep(std::move(c));
          break;
        }
        case ePopupRow: {
          auto c = std::make_unique<YDPullDownMenuCtrl>(value);
          c->CreateControl(this, kValueWidth, false, 0);
          field = keep(std::move(c));
          break;
        }
        case eClassRow: {
          auto c = std::make_unique<YDChooseClassPopupCtrl>(value);
          c->CreateControl(this, kValueWidth);
          field = keep(std::move(c));
          break;
        }
        case eLayerRow: {
          auto c = std::make_unique<YDChooseLayerPopupCtrl>(value);
          c->CreateControl(this, kValueWidth, 0);
          field = keep(std::move(c));
          break;
        }
        case eIncrementingRow: {
          // The sequence's field and its manage button share one group.
          auto box = std::make_unique<YDGroupBoxCtrl>(kGroupBase + TControlID(i));
          box->CreateControl(this, TXString(), false);
          group = keep(std::move(box));
          valueControl = group;
          auto button = std::make_unique<YDPushButtonCtrl>(kManageBase + TControlID(i));
          button->CreateControl(this, Text("manage_button"));
          manage = keep(std::move(button));
          auto c = std::make_unique<YDEditTextCtrl>(value);
          c->CreateControl(this, row.value.text, kValueWidth, 1);
          field = keep(std::move(c));
          break;
        }
        case eRealRow:
          // Bound as text, the field is a text field (see IsRealText).
          if (!IsRealText(row)) {
            auto c = std::make_unique<YDEditRealCtrl>(value);
            const int16_t kind = row.value.style == 5 ? 3 : row.value.style == 6 ? 2 : 1;
            c->CreateControl(this, row.value.real, kValueWidth, kind);
            field = keep(std::move(c));
            break;
          }
          [[fallthrough]];
        case eTextRow:
        default: {
          auto c = std::make_unique<YDEditTextCtrl>(value);
          c->CreateControl(this, row.value.text, kValueWidth, 1);
          field = keep(std::move(c));
          break;
        }
      }
      if (!valueControl) valueControl = field;
    }
    if (!previousLabel)
      AddFirstLayoutControl(*labelControl);
    else
      AddBelowControl(*previousLabel, *labelControl, int16_t(row.indent - previousIndent), 0);
    if (valueControl) {
      AddRightControl(*labelControl, *valueControl, 0, 0);
      valueControl->AlignLeftEdge(0, 0);
      valueControl->SetEdgeBinding(true, true, false, false);
    }
    if (group && manage && field) {
      group->AddFirstGroupControl(*field);
      AddRightControl(*field, *manage, 0, 0);
      field->SetEdgeBinding(true, true, false, false);
      manage->SetEdgeBinding(false, true, false, false);
    }
    previousLabel = labelControl;
    previousIndent = row.indent;
  }
  return true;
}

void CDlgEditTagData::OnSetUpEvent() {
  // Only the width and the place are remembered: the height follows the rows.
  int16_t width = 0, height = 0, restoredWidth = 0, restoredHeight = 0;
  GetDialogSize(width, height);
  YDDialog::OnSetUpEvent();
  GetDialogSize(restoredWidth, restoredHeight);
  SetDialogSize(restoredWidth, height);
}

void CDlgEditTagData::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  for (size_t i = 0; i < fRows.size(); ++i)
    if (fRows[i].kind == ePopupRow)
      if (auto* pulldown = GetPullDownMenuCtrlByID(kValueBase + TControlID(i)))
        for (const TXString& choice : fRows[i].value.choices) pulldown->AddItem(choice, -1, 0);
}

void CDlgEditTagData::OnDDXInitialize() {
  fLayerChoices.assign(fRows.size(), int16_t(-1));
  TXStringArray objectClass;
  objectClass.Append(Text("kObjectClass"));
  for (size_t i = 0; i < fRows.size(); ++i) {
    STagDataRow& row = fRows[i];
    const TControlID value = kValueBase + TControlID(i);
    switch (row.kind) {
      case eBooleanRow:
        AddDDX_CheckButton(kLabelBase + TControlID(i), &row.value.boolean, row.value.undefinedKey);
        break;
      case eClassRow:
        // Position 1 is the chooser's extra first item; another row's class
        // is selected by its name once the host has listed the document's
        // classes.
        if (row.value.classSelection != 1) row.value.classSelection = -1;
        AddDDX_ChooseClassPopupWithItems(value, &row.value.text, &row.value.classSelection, objectClass);
        if (auto* chooser = GetChooseClassPopupCtrlByID(value)) chooser->Refresh();
        break;
      // The layout rule for the rows binds the layer chooser as a pull-down
      // text, but the dialog data exchange, which defines how bindings meet
      // controls, skips a binding that finds a control of another class under
      // its ID: the user's layer would never be shown nor stored. The layer
      // chooser's own binding moves the same name both ways: selected by
      // name (the selection starts unknown), read back as the chosen name.
      case eLayerRow: AddDDX_ChooseLayerPopup(value, &row.value.text, &fLayerChoices[i]); break;
      case eReadOnlyRow: AddDDX_StaticText(value, &row.value.text); break;
      case eIntegerRow: AddDDX_EditInteger(value, &row.value.integer); break;
      case eRealRow:
        // A number shown in a unit format is read back from its text.
        if (IsRealText(row))
          AddDDX_EditText(value, &row.value.text);
        else
          AddDDX_EditReal(value, &row.value.real, row.value.style == 5 ? 3 : row.value.style == 6 ? 2 : 1);
        break;
      case ePopupRow: AddDDX_PulldownMenuText(value, &row.value.text); break;
      default: AddDDX_EditText(value, &row.value.text); break;
    }
  }
}

void CDlgEditTagData::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  for (size_t i = 0; i < fRows.size(); ++i)
    EnableControl(fRows[i].kind == eBooleanRow ? kLabelBase + TControlID(i) : kValueBase + TControlID(i),
                  fRows[i].value.editable);
  for (size_t i = 0; i < fRows.size(); ++i)
    if (fRows[i].kind == eIncrementingRow) EnableControl(kManageBase + TControlID(i), fRows[i].value.manage);
}

void CDlgEditTagData::PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (controlID < kManageBase || controlID >= kManageBase + 1000 || size_t(controlID - kManageBase) >= fRows.size())
    return;
  // The sequence of the row is managed on a copy that OK hands back.
  STagDataRow& row = fRows[size_t(controlID - kManageBase)];
  KDObjectHandle style = GetStyleText(row.text);
  if (!style || !Interfaces::CDatamarkText(style).IsCalculated()) return;
  CDlgManageSequence manage(row);
  if (manage.RunDialogLayout(TXString("ManageSequence")) != 1) return;
  row = manage.GetRow();
  // The value text, the sequence's new value and the field all hold the
  // value the manage dialog chose.
  row.value.text = row.sequence.ownNewValue;
  JD_SetItemText(gHostCallBack, GetDialogID(), kValueBase + (controlID - kManageBase), row.value.text);
}

void CDlgEditTagData::OnDefaultButtonEvent() {
  // A number field left empty is refused: a beep, the focus there, nothing
  // written, the dialog stays open. So is a field the user edits holding
  // what its kind does not read: the field takes any text, and written as
  // it stands such a text would replace the stored number with 0 while OK
  // reports success.
  for (size_t i = 0; i < fRows.size(); ++i) {
    STagDataRow& row = fRows[i];
    // A value outside its sequence (or no letters for a letter sequence)
    // has beeped and taken the focus.
    if (row.kind == eIncrementingRow && !ValidateSequenceRow(GetDialogID(), fRows, i)) return;
    if (row.kind != eIntegerRow && row.kind != eRealRow) continue;
    YDControl* control = nullptr;
    for (auto& c : fControls)
      if (c->GetControlID() == kValueBase + TControlID(i)) control = c.get();
    if (!control) continue;
    TXString typed = control->GetText();
    double number = 0;
    const bool refused =
        typed.IsEmpty() ||
        (row.value.editable && row.kind == eIntegerRow &&
         !CheckFieldValue(Interfaces::eIntegerField, 0, 0, TXStringArray(), typed)) ||
        (row.value.editable && row.kind == eRealRow && !IsRealFieldStyle(row.value.style) &&
         !Formula::HostNumbers::ParseNumber(row.value.style, typed, number));
    if (refused) {
      gSDK->Beep(1);
      control->SetFocus();
      return;
    }
  }
  // An undefined value the user set is written as the user left it; the
  // class chooser's extra item stands for no class.
  for (size_t i = 0; i < fRows.size(); ++i) {
    STagDataRow& row = fRows[i];
    // The selection support reads the changed mark of an entry with
    // IsChanged; this dialog reads that mark from "the second map" with
    // GetBool. The support declares the read, so its name holds.
    if (!row.value.defined && fSelection.IsChanged(row.value.undefinedKey)) row.value.defined = true;
    if (row.kind == eClassRow && row.value.classSelection == 1) row.value.text.Clear();
  }
  RewriteSequenceSources(fTag, fTagged, fRows);
  WriteTagData(fTag, fTagged, fRows);
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Datamark::UI
