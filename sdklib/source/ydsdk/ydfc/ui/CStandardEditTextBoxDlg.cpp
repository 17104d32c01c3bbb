// The standard edit-text box: its layout is built in code by kind, its fields
// are bound by data exchange, and OK stays off while a required field shows no
// text.
#include "ydfc/ui/CStandardEditTextBoxDlg.h"

#include "TXResourceString.h"

namespace YDFC::YDUI {

namespace {
// The host's list of the default group labels (entries 4, 5, 6).
constexpr int16_t kDefaultLabelList = 204;
}  // namespace

// The starting text is stored twice: fResultText is what the field shows and edits, while
// fInitialText stays untouched so that OnEditTextChanged can restore it.
CStandardEditTextBoxDlg::CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt,
                                                 const TXString& initialText, const TXString& okText,
                                                 const TXString& cancelText) {
  Init(title, prompt, okText, cancelText);
  fInitialText = initialText;
  fResultText = initialText;
}

CStandardEditTextBoxDlg::CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt,
                                                 const TXString& initialText, uint64_t widthChars,
                                                 uint64_t heightLines, const TXString& okText,
                                                 const TXString& cancelText) {
  Init(title, prompt, okText, cancelText);
  fInitialText = initialText;
  fResultText = initialText;
  // Width and height are kept in full here and cut to 16 bits only when the controls are created.
  fWidth = widthChars;
  fHeight = heightLines;
}

CStandardEditTextBoxDlg::CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt, const int32_t& kind,
                                                 const TXString& okText, const TXString& cancelText) {
  Init(title, prompt, okText, cancelText);
  // The kind decides which controls are created, which members they are bound to and which fields
  // OK waits for. It must be set before the layout is built.
  fKind = kind;
}

CStandardEditTextBoxDlg::CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt, const int32_t& kind,
                                                 const TXString& okText, const TXString& cancelText, int32_t,
                                                 int32_t)
    : CStandardEditTextBoxDlg(title, prompt, kind, okText, cancelText) {}

CStandardEditTextBoxDlg::~CStandardEditTextBoxDlg() = default;

void CStandardEditTextBoxDlg::Init(const TXString& title, const TXString& prompt, const TXString& okText,
                                   const TXString& cancelText) {
  fTitle = title;
  fPrompt = prompt;
  fOKText = okText;
  fCancelText = cancelText;
}

// A label left empty is not shown blank: CreateGroupLayout puts the host's default label in its
// place. The labels matter only for the kinds with two or three fields.
void CStandardEditTextBoxDlg::SetLabels(const TXString& label1, const TXString& label2, const TXString& label3) {
  fLabels[0] = label1;
  fLabels[1] = label2;
  fLabels[2] = label3;
}

// Gives the number format for the current kind. Both the creation of the controls and the data
// exchange ask here, so a field is shown and read back in the same format. The text and integer
// kinds get 0 and do not use it.
int16_t CStandardEditTextBoxDlg::EditType() const {
  switch (fKind) {
    case kReal:
    case kTwoReals:
    case kThreeReals:
      return YDEditRealCtrl::kEditControlReal;
    case kAngle:
    case kTwoAngles:
    case kThreeAngles:
      return YDEditRealCtrl::kEditControlAngle;
    case kDimension:
      return YDEditRealCtrl::kEditControlDimension;
    default:
      return 0;
  }
}

bool CStandardEditTextBoxDlg::CreateDialogLayout() {
  // This range check relies on kText being the lowest kind and kDimension the highest. A kind
  // inside the range without a case of its own would be laid out as three fields by the default
  // branch below.
  if (fKind < kText || fKind > kDimension) return false;
  if (!CreateLayout(fTitle, fOKText, fCancelText, false, true, false)) return false;
  // The prompt is created for every kind before the switch, because both the single and the group
  // layouts place their fields relative to it.
  if (!fPromptCtrl.CreateControl(this, fPrompt, -1)) return false;
  // Only the low 16 bits count: 40 stays 40, while 65546 becomes 10.
  const int16_t width = int16_t(fWidth & 0xFFFF);
  const int16_t height = int16_t(fHeight & 0xFFFF);
  YDControl* field = nullptr;
  bool made = false;
  switch (fKind) {
    case kText:
      // The field starts with fResultText, the same member that OnDDXInitialize binds to it.
      made = fTextCtrl.CreateControl(this, fResultText, width, height);
      field = &fTextCtrl;
      break;
    case kInteger:
      made = fIntegerCtrl.CreateControl(this, fValues[0].integer, width);
      field = &fIntegerCtrl;
      break;
    case kReal:
    case kAngle:
    case kDimension:
      made = fNumberCtrl.CreateControl(this, fValues[0].real, width, EditType());
      field = &fNumberCtrl;
      break;
    case kTwoAngles:
    case kTwoReals:
      // The group kinds finish their whole layout in CreateGroupLayout, so they return here and
      // skip the single-field placement below.
      return CreateGroupLayout(2, EditType());
    default:
      return CreateGroupLayout(3, EditType());
  }
  if (!made) return false;
  field->SetEdgeBinding(true, true, false, false);
  AddFirstLayoutControl(fPromptCtrl);
  // A single angle sits beside its prompt, while the other single fields go below it.
  if (fKind == kAngle)
    AddRightControl(fPromptCtrl, *field, 0, 0);
  else
    AddBelowControl(fPromptCtrl, *field, 0, 0);
  return true;
}

bool CStandardEditTextBoxDlg::CreateGroupLayout(size_t count, int16_t editType) {
  // Expects the prompt to exist already and count to be 2 or 3. All controls are created before
  // any is placed, and the first failure ends the layout with false.
  const int16_t width = int16_t(fWidth & 0xFFFF);
  bool made = true;
  for (size_t i = 0; i < count && made; ++i)
    made = fGroupCtrls[i].CreateControl(this, fValues[i].real, width, editType);
  if (!made) return false;

  TXString labels[3];
  size_t longest = 0;
  bool allEmpty = true;
  // The width is the longest of the three labels, the third one too when
  // only two fields are shown.
  for (size_t i = 0; i < 3; ++i) {
    // Label i falls back to list entry 4 + i, so the first field uses entry 4 and the third entry
    // 6.
    labels[i] = fLabels[i].IsEmpty() ? TXString(TXIndexedResourceString(kDefaultLabelList, int16_t(4 + i), 0).GetText())
                                     : fLabels[i];
    if (!labels[i].IsEmpty()) allEmpty = false;
    if (labels[i].GetLength() > longest) longest = labels[i].GetLength();
  }
  // The shared width lines the fields up in one column. It is counted in characters: lengths of 2,
  // 5 and 9 give 9. If all labels are empty, -1 is passed, as for the prompt.
  const int16_t labelWidth = allEmpty ? int16_t(-1) : int16_t(longest);
  for (size_t i = 0; i < count; ++i)
    if (!fLabelCtrls[i].CreateControl(this, labels[i], labelWidth)) return false;

  for (size_t i = 0; i < count; ++i) fGroupCtrls[i].SetEdgeBinding(true, true, false, false);
  AddFirstLayoutControl(fPromptCtrl);
  // Placement is a chain: the first label hangs below the prompt, each later label below the one
  // before, and each field to the right of its own label. A control must therefore be placed
  // before another refers to it.
  AddBelowControl(fPromptCtrl, fLabelCtrls[0], 0, 0);
  AddRightControl(fLabelCtrls[0], fGroupCtrls[0], 0, 0);
  for (size_t i = 1; i < count; ++i) {
    AddBelowControl(fLabelCtrls[i - 1], fLabelCtrls[i], 0, 0);
    AddRightControl(fLabelCtrls[i], fGroupCtrls[i], 0, 0);
  }
  return true;
}

void CStandardEditTextBoxDlg::OnSetUpEvent() { YDDialog::OnSetUpEvent(); }

void CStandardEditTextBoxDlg::OnDDXInitialize() {
  // Binds only the fields that CreateDialogLayout made for this kind, so the two switches must be
  // kept in step. The integer kind uses the integer member of fValues[0] and the number kinds the
  // real member, so a reader of the result must choose by kind too.
  switch (fKind) {
    case kText:
      AddDDX_EditText(kTextField, &fResultText);
      break;
    case kInteger:
      AddDDX_EditInteger(kIntegerField, &fValues[0].integer);
      break;
    case kReal:
    case kAngle:
    case kDimension:
      AddDDX_EditReal(kNumberField, &fValues[0].real, EditType());
      break;
    default: {
      size_t count = (fKind == kThreeAngles || fKind == kThreeReals) ? 3 : 2;
      for (size_t i = 0; i < count; ++i)
        AddDDX_EditReal(fGroupCtrls[i].GetControlID(), &fValues[i].real, EditType());
      break;
    }
  }
}

// A field counts as filled when it shows text: the number fields too, on
// their text and not on their values.
bool CStandardEditTextBoxDlg::FieldHasValue(TControlID id) const {
  // The text kind is judged by the bound member, so its answer is as current as the last data
  // exchange. The other kinds ask the control itself.
  if (id == kTextField) return !fResultText.IsEmpty();
  // Any id that is neither the integer nor the number field is taken as a group field and turned
  // into an index by subtraction. The group ids must therefore be consecutive, and no other id may
  // be passed in.
  const YDControl* control = id == kIntegerField   ? static_cast<const YDControl*>(&fIntegerCtrl)
                             : id == kNumberField ? static_cast<const YDControl*>(&fNumberCtrl)
                                                  : static_cast<const YDControl*>(&fGroupCtrls[id - kGroupField1]);
  return !control->GetText().IsEmpty();
}

void CStandardEditTextBoxDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  // When empty fields are allowed, the state of OK is not touched here at all.
  if (fAllowEmpty) return;
  bool enable = false;
  switch (fKind) {
    case kText:
      enable = FieldHasValue(kTextField);
      break;
    case kInteger:
      enable = FieldHasValue(kIntegerField);
      break;
    case kReal:
    case kAngle:
    case kDimension:
      enable = FieldHasValue(kNumberField);
      break;
    case kTwoAngles:
    case kTwoReals:
      // In the group kinds every field shown must be filled: one empty field is enough to turn OK
      // off.
      enable = FieldHasValue(kGroupField1) && FieldHasValue(kGroupField2);
      break;
    default:
      enable = FieldHasValue(kGroupField1) && FieldHasValue(kGroupField2) && FieldHasValue(kGroupField3);
      break;
  }
  EnableControl(kDialogItemOK, enable);
}

void CStandardEditTextBoxDlg::OnEditTextChanged(TControlID, YDDialogEventArgs&) {
  // In read-only mode an edit is answered by setting the result back to the starting text, so what
  // was typed does not stay in fResultText. Otherwise the change is left alone.
  if (!fReadOnly) return;
  fResultText = fInitialText;
  UpdateData(true);
}

// Only the text field is routed to OnEditTextChanged, so the read-only handling does not reach the
// number fields.
EVENT_DISPATCH_MAP_BEGIN(CStandardEditTextBoxDlg)
ADD_DISPATCH_EVENT(kTextField, OnEditTextChanged)
EVENT_DISPATCH_MAP_END

}  // namespace YDFC::YDUI
