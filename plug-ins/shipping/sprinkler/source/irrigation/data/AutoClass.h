// The document classes of the irrigation object kinds, and the class
// settings the units service keeps for them.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

namespace Irrigation::Data {

enum EAutoClassKind : int32_t {
  kClassController,
  kClassHydrozone,
  kClassIrrigationDesignZone,
  kClassOutletDripLine,
  kClassOutletDripNozzle,
  kClassOutletRotor,
  kClassOutletSpray,
  kClassOutletCoverageDesign,
  kClassOutletCoverageCalc,
  kClassPipeDripTubing,
  kClassPipeLateral,
  kClassPipeMain,
  kClassPipeSleeve,
  kClassPointOfConnection,
  kClassSystemComponent,
  kClassValve,
  kClassReportInfoDesign,
  kClassReportInfoCalculated,
  kAutoClassKindCount
};

// The localised class name of a kind ("ClassNames" string of its key, or the
// key itself); for a kind outside the table the active class's name.
TXString GetDefaultKindClassName(int32_t kind);
// The localised class name of a coverage level 0 to 4.
TXString GetCoverageLevelClassName(int32_t level);

// The class of a kind or coverage level: a class of the document, imported
// from the host's default class resources, or asked of the host by name.
class CAutomatricClass {
 public:
  CAutomatricClass();
  virtual ~CAutomatricClass() = default;

  void SetSuffix(const TXString& suffix) { fSuffix = suffix; }
  static TXString GetDefaultKindClassName(int32_t kind) { return Data::GetDefaultKindClassName(kind); }
  void ApplyKindClass(KDObjectHandle object, int32_t kind);
  void ApplyCoverageClass(KDObjectHandle object, int32_t level);
  void InitClassPairVisibility(bool designed, int32_t a, int32_t b);
  void SetClassPairVisibility(bool designed, int32_t a, int32_t b);

  // A key and its localised class name.
  struct SClassPair {
    TXString key;
    TXString name;
  };
  static bool ClassExists(const SClassPair& pair);
  static int32_t GetOrCreateClass(const SClassPair& pair, const TXString& preferred);
  // The pair of a kind (false when the table lacks it) and of a level.
  static bool KindPair(int32_t kind, SClassPair& pair);
  static SClassPair LevelPair(int32_t level);

 private:
  static void Classify(KDObjectHandle object, int32_t index);
  TXString fSuffix;
};

}  // namespace Irrigation::Data
