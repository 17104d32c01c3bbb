// A layout dialog that checks its controls' texts before it closes with OK
// and on every control event. Validators are registered per control ID; a
// failed check shows a balloon tool-tip with an error icon under the control
// (it stays until the next control event) and, on OK, keeps the dialog open
// with the failing field's text selected.
#pragma once

#include <cstdint>
#include <map>

#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

struct HWND__;
struct TOOLINFOW;

namespace YDFC::YDUI {

class IDDXValidator {
 public:
  virtual ~IDDXValidator() = default;
  virtual TXString GetTitle() = 0;
  virtual TXString GetMessage() = 0;
  // True: the text is acceptable.
  virtual bool Validate(const TXString& text) = 0;
};

class YDComplexDialog : public YDDialog {
 public:
  YDComplexDialog();
  ~YDComplexDialog() override;

  void PreDispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) override;
  void OnDefaultButtonEvent() override;

  // Drops every data-exchange binding and has the dialog bind its controls
  // again.
  virtual void RebindDDX();
  virtual intptr_t ShowValidationTip(int32_t controlID, IDDXValidator* validator);
  virtual void HideValidationTip();

  // The dialog takes the validator; a control that has one already keeps it
  // (and the new one is not taken: the caller still owns it).
  bool AddValidator(int32_t controlID, IDDXValidator* validator);
  // Checks one control's entry (0: every entry, ascending by control ID).
  // A control without a validator passes.
  bool ValidateControl(int32_t controlID);

  // What the balloon holds now (tests and callers that look).
  HWND__* GetBalloonWindow() const { return fBalloonWindow; }
  const char16_t* GetBalloonText() const { return fBalloonText; }

 private:
  bool Passes(int32_t controlID, IDDXValidator* validator) const;

  std::map<int32_t, IDDXValidator*>* fValidators;
  TOOLINFOW* fToolInfo = nullptr;
  HWND__* fBalloonWindow = nullptr;
  char16_t* fBalloonText = nullptr;
};

}  // namespace YDFC::YDUI
