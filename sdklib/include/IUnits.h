// The host's units interface: one set of unit settings (units, precisions,
// marks, units per inch) and the formatting of values with it. Queried by
// IID_IUnits; a fresh interface is handed out per query.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXStringFwd.h"

class IUnits;
// The units interface under the name the data tag's formatting uses.
using IHostUnits = IUnits;

class YD_EXPORT_TYPE IUnits : public IYDUnknown {
 public:
  // The length, area and volume unit codes at once.
  virtual void SetUnitCodes(int16_t length, int16_t area, int16_t volume) = 0;
  // Fills the settings from the active document.
  virtual void LoadFromDocument() = 0;
  virtual int32_t QueryState() = 0;

  // Each setting as a setter and a getter, in this order.
  virtual void SetShowUnitMark(bool value) = 0;
  virtual bool GetShowUnitMark() = 0;
  virtual void SetSetting191(bool value) = 0;
  virtual bool GetSetting191() = 0;
  virtual void SetSetting165(bool value) = 0;
  virtual bool GetSetting165() = 0;
  virtual void SetSetting164(bool value) = 0;
  virtual bool GetSetting164() = 0;
  virtual void SetSetting168(bool value) = 0;
  virtual bool GetSetting168() = 0;
  virtual void SetExtraFlag(bool value) = 0;
  virtual bool GetExtraFlag() = 0;
  virtual void SetSetting162(int32_t value) = 0;
  virtual int32_t GetSetting162() = 0;
  // The length precision.
  virtual void SetSetting169(int32_t value) = 0;
  virtual int32_t GetSetting169() = 0;
  virtual void SetSetting171(int32_t value) = 0;
  virtual int32_t GetSetting171() = 0;
  virtual void SetSetting172(int32_t value) = 0;
  virtual int32_t GetSetting172() = 0;
  // Host variables 179 and 183: the area and volume precisions.
  virtual void SetAreaUnitCode(int32_t value) = 0;
  virtual int32_t GetAreaUnitCode() = 0;
  virtual void SetVolumeUnitCode(int32_t value) = 0;
  virtual int32_t GetVolumeUnitCode() = 0;
  virtual void SetExtraNumber1(int32_t value) = 0;
  virtual int32_t GetExtraNumber1() = 0;
  virtual void SetExtraNumber2(int32_t value) = 0;
  virtual int32_t GetExtraNumber2() = 0;
  virtual void SetExtraNumber3(int32_t value) = 0;
  virtual int32_t GetExtraNumber3() = 0;
  virtual void SetUnitMark(const TXString& value) = 0;
  virtual void GetUnitMark(TXString& out) = 0;
  virtual void SetExtraText1(const TXString& value) = 0;
  virtual void GetExtraText1(TXString& out) = 0;
  virtual void SetExtraText2(const TXString& value) = 0;
  virtual void GetExtraText2(TXString& out) = 0;
  virtual void SetAreaUnitMark2(const TXString& value) = 0;
  virtual void GetAreaUnitMark2(TXString& out) = 0;
  virtual void SetVolumeUnitMark2(const TXString& value) = 0;
  virtual void GetVolumeUnitMark2(TXString& out) = 0;
  virtual void SetAreaUnitMark(const TXString& value) = 0;
  virtual void GetAreaUnitMark(TXString& out) = 0;
  virtual void SetVolumeUnitMark(const TXString& value) = 0;
  virtual void GetVolumeUnitMark(TXString& out) = 0;
  virtual bool GetSetting173() = 0;
  virtual void SetSetting173(bool value) = 0;
  virtual void SetUnitsPerInch(double value) = 0;
  virtual double GetUnitsPerInch() = 0;
  virtual void SetAreaUnitsPerSquareInch(double value) = 0;
  virtual double GetAreaUnitsPerSquareInch() = 0;
  virtual void SetVolumeUnitsPerCubicInch(double value) = 0;
  virtual double GetVolumeUnitsPerCubicInch() = 0;

  // Further operations the number texts use.
  virtual void SetOptionFlag(bool value) = 0;
  virtual void SetAngleUnitCode(int16_t code) = 0;
  // The angle unit of the settings (of the document after LoadFromDocument):
  // 0 degrees, 1 radians, 2 grads.
  virtual int16_t GetAngleUnitCode() { return 0; }

  // The KX library's name for setting the three unit kinds at once.
  void SetUnitKinds(int16_t length, int16_t area, int16_t volume) { SetUnitCodes(length, area, volume); }

  // The names the SDK's number texts use for settings above.
  void SetExtraText(const TXString& text) { SetExtraText1(text); }
  void SetLengthPrecision(int32_t precision) { SetSetting169(precision); }
  void SetAreaPrecision(int32_t precision) { SetAreaUnitCode(precision); }
  void SetVolumePrecision(int32_t precision) { SetVolumeUnitCode(precision); }
  void SetCallerFlag(bool flag) { SetExtraFlag(flag); }
};
