// The warnings the network calculation stores on network objects, in their
// hidden text parameter "__Warnings" ("4;9;" for the kinds 4 and 9).
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"

namespace Irrigation::Data {

enum class EWarning : int32_t {
  UnexpectedObjectOnTheMainLoop = 1,
  UnexpectedObjectOnTheLateralLoop = 2,
  ObjectNotConnectedToNetwork = 3,
  Designed_ExcessVelocity = 4,
  Designed_ExceedMaxPressure = 5,
  Designed_ExceedMinPressure = 6,
  Designed_ExceedMaxFlow = 7,
  Designed_ExceedMinFlow = 8,
  Calculated_ExcessVelocity = 9,
  Calculated_ExceedMaxPressure = 10,
  Calculated_ExceedMinPressure = 11,
  Calculated_ExceedMaxFlow = 12,
  Calculated_ExceedMinFlow = 13,
  Calculated_ExceedMaxPipeLength = 14,
};

bool HasObjectWarnings(KDObjectHandle object);
// Selects the object when it carries warnings; leaves it as it is otherwise.
void SelectIfWarnings(KDObjectHandle object);
void ClearObjectWarnings(KDObjectHandle object);
void SetObjectWarnings(KDObjectHandle object, const std::vector<int32_t>& kinds);
void GetObjectWarnings(KDObjectHandle object, std::vector<int32_t>& kinds);
// The kinds a stored warnings text holds (the parameter's name and the text
// as GetObjectWarnings reads them).
extern const char* const kWarningsParameter;
void ParseObjectWarnings(const TXString& text, std::vector<int32_t>& kinds);

// The warning rows of the object-info panes (and their texts,
// CShapePaneWidgetWarning::GetWarningText) are in data/ShapePaneWidgets.h.

}  // namespace Irrigation::Data
