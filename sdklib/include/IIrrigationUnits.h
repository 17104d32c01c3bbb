// The irrigation module's units and settings service, registered by the
// irrigation module under IID_IIrrigationUnits and used by the data-tag
// module to show and read irrigation values in the user's units.
//
// Values passed in and answered as "internal" are in the internal unit of
// their kind: sizes and document lengths in millimetres, distances in metres,
// flows in litres per minute, pressures in kilopascals, velocities in metres
// per second, angles in degrees.
//
// Unit kind codes: 1 real, 2 percent, 3 angle, 4 size, 5 distance, 6 flow,
// 7 pressure, 8 velocity, 9 integer, 10 document length. Kinds 4 to 8 have a
// current unit chosen by the user; the per-kind operations take a unit index
// of their kind. The operations that exist once per selectable kind stand in
// the order velocity, pressure, flow, distance, size; the slot order is part
// of the interface.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDSingletonUnknown.h"
#include "TXString.h"

namespace Yardlow::Extension {

// Slots: 0 destructor, 1 AddRef, 2 Release, then 3 to 46 below in order,
// 47 ReleaseOwner.
class YD_EXPORT_TYPE IIrrigationUnits : public IYDSingletonUnknown {
 public:
  // 3-7: choose the current unit of a kind; the choice is stored in the
  // active document (undoable).
  virtual void SetVelocityUnit(int32_t unit) = 0;
  virtual void SetPressureUnit(int32_t unit) = 0;
  virtual void SetFlowUnit(int32_t unit) = 0;
  virtual void SetDistanceUnit(int32_t unit) = 0;
  virtual void SetSizeUnit(int32_t unit) = 0;

  // 8-12: the current unit of a kind, after following the active document.
  virtual void GetVelocityUnit(int32_t& unit) = 0;
  virtual void GetPressureUnit(int32_t& unit) = 0;
  virtual void GetFlowUnit(int32_t& unit) = 0;
  virtual void GetDistanceUnit(int32_t& unit) = 0;
  virtual void GetSizeUnit(int32_t& unit) = 0;

  // 13-15: decimals per kind (angle kinds also take special codes of 0 and
  // below) and the fraction display of sizes.
  virtual int32_t GetPrecision(int32_t kind) = 0;
  virtual void SetPrecision(int32_t kind, int32_t precision) = 0;
  virtual void SetFractionDisplay(bool on) = 0;

  // 16: the unit kind of a parameter of an irrigation object kind (names
  // compared ignoring case); false and kind 0 when the pair is not known.
  virtual bool GetParamUnitKind(int16_t objectKind, const TXString& name, int32_t& kind) = 0;

  // 17-21: the display name of a unit of a kind.
  virtual TXString GetVelocityUnitName(int32_t unit) = 0;
  virtual TXString GetPressureUnitName(int32_t unit) = 0;
  virtual TXString GetFlowUnitName(int32_t unit) = 0;
  virtual TXString GetDistanceUnitName(int32_t unit) = 0;
  virtual TXString GetSizeUnitName(int32_t unit) = 0;
  // 22: the name of the current unit of any kind; empty for unknown kinds.
  virtual TXString GetUnitName(int32_t kind) = 0;

  // 23-32: an internal value as text in a unit (with the unit's name when
  // asked), and converted into a unit.
  virtual void FormatVelocity(int32_t unit, double value, TXString& out, bool withName) = 0;
  virtual double VelocityToUnit(int32_t unit, double value) = 0;
  virtual void FormatPressure(int32_t unit, double value, TXString& out, bool withName) = 0;
  virtual double PressureToUnit(int32_t unit, double value) = 0;
  virtual void FormatFlow(int32_t unit, double value, TXString& out, bool withName) = 0;
  virtual double FlowToUnit(int32_t unit, double value) = 0;
  virtual void FormatDistance(int32_t unit, double value, TXString& out, bool withName) = 0;
  virtual double DistanceToUnit(int32_t unit, double value) = 0;
  virtual void FormatSize(int32_t unit, double value, TXString& out, bool withName) = 0;
  virtual double SizeToUnit(int32_t unit, double value) = 0;
  // The size kind's lengths under the names the units checks give them;
  // the service's own names are FormatSize, SizeToUnit, SizeFromUnit and
  // ParseSize, none of these a slot of its own.
  void FormatLength(int32_t unit, double value, TXString& out, bool withName) {
    FormatSize(unit, value, out, withName);
  }
  double LengthToUnit(int32_t unit, double value) { return SizeToUnit(unit, value); }
  // 33-34: the same in the current unit of any kind; unknown kinds leave the
  // text untouched and answer 0.
  virtual void FormatValue(int32_t kind, double value, TXString& out, bool withName) = 0;
  virtual double ToUnit(int32_t kind, double value) = 0;
  // The same conversion under the name its callers in the calculation use;
  // not a slot of its own.
  double ConvertToUnit(int32_t kind, double value) { return ToUnit(kind, value); }

  // 35-40: a value in a unit converted to the internal unit.
  virtual double VelocityFromUnit(int32_t unit, double value) = 0;
  virtual double PressureFromUnit(int32_t unit, double value) = 0;
  virtual double FlowFromUnit(int32_t unit, double value) = 0;
  virtual double DistanceFromUnit(int32_t unit, double value) = 0;
  virtual double SizeFromUnit(int32_t unit, double value) = 0;
  double LengthFromUnit(int32_t unit, double value) { return SizeFromUnit(unit, value); }
  virtual double FromUnit(int32_t kind, double value) = 0;

  // 41-46: a typed text (a number, optionally followed by a unit name) read
  // as an internal value; a bare number is taken in the given unit.
  virtual double ParseVelocity(int32_t unit, const TXString& text) = 0;
  virtual double ParsePressure(int32_t unit, const TXString& text) = 0;
  virtual double ParseFlow(int32_t unit, const TXString& text) = 0;
  virtual double ParseDistance(int32_t unit, const TXString& text) = 0;
  virtual double ParseSize(int32_t unit, const TXString& text) = 0;
  // A pipe size (the size kind's lengths) under its callers' name; not a
  // slot of its own.
  double ParseLength(int32_t unit, const TXString& text) { return ParseSize(unit, text); }
  virtual double ParseValue(int32_t kind, const TXString& text) = 0;

  // 47: releases the owner link, when there is one, and clears it.
  virtual void ReleaseOwner() = 0;
};

}  // namespace Yardlow::Extension
