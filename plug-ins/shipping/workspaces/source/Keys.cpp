/*
 * Builds the key constants and the tables that look them up. Keys.def is expanded twice, once into
 * the TXString objects and once into a list of their addresses, so a key added there reaches both
 * in the same order. The two binding tables are ordered by hand, and NameAt reads both with one
 * bounds check.
 */
#include "Keys.h"

namespace WSKeys {
#define WS_KEY(name, text) const TXString k##name(text);
#include "Keys.def"
#undef WS_KEY

namespace {
const TXString* const kAll[] = {
#define WS_KEY(name, text) &k##name,
#include "Keys.def"
#undef WS_KEY
};
// The position is the binding index: 0 gives kSnapToGrid and 7 gives kConstrainTangent, so
// reordering entries changes what an index means.
const TXString* const kConstraintNames[] = {&kSnapToGrid,     &kSnapToObject,   &kConstrainAngle,
                                            &kSnapToIntersection, &kSmartPoints, &kSnapToDistance,
                                            &kSmartEdge,      &kConstrainTangent};
const TXString* const kMiscNames[] = {&kGroupMode1,        &kGroupMode2,          &kGroupMode3,
                                      &kGroupMode4,        &kGroupMode5,          &kGroupMode6,
                                      &kScreenHintsToggle, &kSetDatum,            &kSetSmartPointEdgeVectorSnap,
                                      &kSnapLoupe,         &kRelativeAnglesToggle, &kSuspendSnapping,
                                      &kAutomaticWorkingPlaneToggle, &kXRayEdgeSelection, &kCoincidentSelection,
                                      &kClosePoly,         &kEnableMultipleviewpanes};
template <size_t N>
TXString NameAt(const TXString* const (&table)[N], int32_t index) {
  if (index < 0 || size_t(index) >= N) return TXString();
  return *table[index];
}
}  // namespace

const TXString* const* AllKeys(size_t& count) {
  count = sizeof kAll / sizeof kAll[0];
  return kAll;
}
TXString ConstraintKeyName(int32_t index) { return NameAt(kConstraintNames, index); }
TXString MiscellaneousKeyName(int32_t index) { return NameAt(kMiscNames, index); }
}  // namespace WSKeys
