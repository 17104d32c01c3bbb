// A units service of another module, for the tests that check a caller
// takes whichever units service the host offers.
#pragma once

#include "IIrrigationUnits.h"
#include "TXString.h"

namespace {

// A units service of another module: every value in its own words, so
// that what a label shows tells whose service formatted it.
class ForeignUnits final : public Yardlow::Extension::IIrrigationUnits {
 public:
  uint32_t AddRef() override { return ++count; }
  uint32_t Release() override { return --count; }
  int count = 1;
#define YD_UNIT_KIND_OPS(Kind)                                             \
  void Set##Kind##Unit(int32_t) override {}                                \
  void Get##Kind##Unit(int32_t& u) override { u = 0; }                     \
  TXString Get##Kind##UnitName(int32_t) override { return TXString(); }    \
  void Format##Kind(int32_t, double, TXString& out, bool) override { out = "?"; } \
  double Kind##ToUnit(int32_t, double v) override { return v; }            \
  double Kind##FromUnit(int32_t, double v) override { return v; }          \
  double Parse##Kind(int32_t, const TXString&) override { return 0; }
  YD_UNIT_KIND_OPS(Velocity)
  YD_UNIT_KIND_OPS(Pressure)
  YD_UNIT_KIND_OPS(Flow)
  YD_UNIT_KIND_OPS(Distance)
  YD_UNIT_KIND_OPS(Size)
#undef YD_UNIT_KIND_OPS
  int32_t GetPrecision(int32_t) override { return 0; }
  void SetPrecision(int32_t, int32_t) override {}
  void SetFractionDisplay(bool) override {}
  bool GetParamUnitKind(int16_t, const TXString&, int32_t& kind) override { return (kind = 0) != 0; }
  TXString GetUnitName(int32_t) override { return TXString(); }
  void FormatValue(int32_t kind, double value, TXString& out, bool) override {
    out = TXString("foreign ") << int(kind) << " " << int(value);
  }
  double ToUnit(int32_t, double v) override { return v; }
  double FromUnit(int32_t, double v) override { return v; }
  double ParseValue(int32_t, const TXString&) override { return 0; }
  void ReleaseOwner() override {}
};

}  // namespace
