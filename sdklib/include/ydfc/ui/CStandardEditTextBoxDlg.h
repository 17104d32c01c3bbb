// The ready-made dialog that asks for one value: a prompt line and, by kind,
// a text field, an integer, a real, angle or dimension field, or two or three
// labelled number fields. Construct it, set flags, labels or values, run it
// with RunDialogLayout and read the result when the run answers 1 (OK).
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

class CStandardEditTextBoxDlg : public YDDialog {
 public:
  enum EKind : int32_t {
    kText = 0,
    kReal = 1,
    kInteger = 2,
    kAngle = 3,
    kTwoAngles = 4,
    kThreeAngles = 5,
    kTwoReals = 6,
    kThreeReals = 7,
    kDimension = 8,
  };
  enum : TControlID {
    kPrompt = 4,
    kTextField = 5,
    kNumberField = 6,
    kIntegerField = 7,
    kGroupField1 = 8,
    kGroupField2 = 9,
    kGroupField3 = 10,
    kGroupLabel1 = 11,
    kGroupLabel2 = 12,
    kGroupLabel3 = 13,
  };

  CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt, const TXString& initialText,
                          const TXString& okText, const TXString& cancelText);
  CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt, const TXString& initialText,
                          uint64_t widthChars, uint64_t heightLines, const TXString& okText,
                          const TXString& cancelText);
  CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt, const int32_t& kind,
                          const TXString& okText, const TXString& cancelText);
  // As the kind form; the two further arguments are not used.
  CStandardEditTextBoxDlg(const TXString& title, const TXString& prompt, const int32_t& kind,
                          const TXString& okText, const TXString& cancelText, int32_t, int32_t);
  ~CStandardEditTextBoxDlg() override;

  void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }
  void SetAllowEmpty(bool allowEmpty) { fAllowEmpty = allowEmpty; }
  // The same switch under the name the irrigation lists give it: false
  // validates the entry, so OK stays disabled while it is empty.
  void SetNoValidation(bool noValidation) { SetAllowEmpty(noValidation); }
  void SetLabels(const TXString& label1, const TXString& label2, const TXString& label3);

  void SetValue(double v) { fValues[0].real = v; }
  void SetValue1(double v) { fValues[0].real = v; }
  double GetValue() const { return fValues[0].real; }
  double GetValue1() const { return fValues[0].real; }
  // The integer of the integer kind lives in the low 32 bits of value 1.
  void SetIntValue(int32_t v) { fValues[0].integer = v; }
  int32_t GetIntValue() const { return fValues[0].integer; }
  // A 2D point sets values 1 and 2 only: value 3 keeps what it holds.
  void SetValues(const WorldPt& point) { fValues[0].real = point.x, fValues[1].real = point.y; }
  void SetValues(const WorldPt3& point) { SetValues(point.x, point.y, point.z); }
  void SetValues(double v1, double v2, double v3) {
    fValues[0].real = v1, fValues[1].real = v2, fValues[2].real = v3;
  }
  void SetValues(double v1, double v2) { SetValues(v1, v2, 0.0); }
  void GetValues(double& v1, double& v2) const { v1 = fValues[0].real, v2 = fValues[1].real; }
  void GetValues(double& v1, double& v2, double& v3) const {
    v1 = fValues[0].real, v2 = fValues[1].real, v3 = fValues[2].real;
  }
  Math::YDPoint2D GetPoint2D() const { return Math::YDPoint2D(fValues[0].real, fValues[1].real); }
  Math::YDPoint3D GetPoint3D() const { return Math::YDPoint3D(fValues[0].real, fValues[1].real, fValues[2].real); }
  TXString GetText() const { return fResultText; }
  int32_t GetKind() const { return fKind; }
  // The same values under the names of the other callers.
  void SetRealValue(double v) { SetValue(v); }
  double GetRealValue() const { return GetValue(); }
  void SetIntegerValue(int32_t v) { SetIntValue(v); }
  int32_t GetIntegerValue() const { return GetIntValue(); }
  void SetPoint2D(const Math::YDPoint2D& p) { fValues[0].real = p.x, fValues[1].real = p.y; }
  void SetPoint3D(const Math::YDPoint3D& p) { SetValues(p.x, p.y, p.z); }

  void OnSetUpEvent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  DEFINE_EVENT_DISPATH_MAP

 protected:
  void OnEditTextChanged(TControlID id, YDDialogEventArgs& args);

 private:
  union Value {
    double real;
    int32_t integer;
  };
  void Init(const TXString& title, const TXString& prompt, const TXString& okText, const TXString& cancelText);
  bool CreateGroupLayout(size_t count, int16_t editType);
  bool FieldHasValue(TControlID id) const;
  int16_t EditType() const;

  YDStaticTextCtrl fPromptCtrl{kPrompt};
  YDStaticTextCtrl fLabelCtrls[3] = {YDStaticTextCtrl(kGroupLabel1), YDStaticTextCtrl(kGroupLabel2),
                                     YDStaticTextCtrl(kGroupLabel3)};
  YDEditIntegerCtrl fIntegerCtrl{kIntegerField};
  YDEditRealCtrl fNumberCtrl{kNumberField};
  YDEditRealCtrl fGroupCtrls[3] = {YDEditRealCtrl(kGroupField1), YDEditRealCtrl(kGroupField2),
                                   YDEditRealCtrl(kGroupField3)};
  YDEditTextCtrl fTextCtrl{kTextField};

  bool fReadOnly = false;
  bool fAllowEmpty = false;
  TXString fTitle, fPrompt, fOKText, fCancelText, fInitialText;
  TXString fLabels[3];
  uint64_t fWidth = 35;
  uint64_t fHeight = 1;
  int32_t fKind = kText;
  TXString fResultText;
  Value fValues[3] = {{0.0}, {0.0}, {0.0}};
};

}  // namespace YDFC::YDUI
