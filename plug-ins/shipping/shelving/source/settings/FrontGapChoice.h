// The opening a column's or a box's front must fit and the choice between a
// new gap and the element's current one, over the furniture model.
#pragma once

#include <cstdint>

#include "BoxAddress.h"
#include "FrontGap.h"

namespace Shelving {

class FurnitureModel;

// The column's width and the corpus height; the furniture's width (height)
// where that is nearly 0.
FrontSize ColumnFrontSize(const FurnitureModel& model, int32_t column);
// The width of the box's column and the box's height, with the same
// fallbacks.
FrontSize BoxFrontSize(const FurnitureModel& model, const BoxAddress& box);
// The new gap when it fits the element with its front kind, else the
// element's current gap.
FrontGap GapForColumn(const FurnitureModel& model, int32_t column, const FrontGap& gap);
FrontGap GapForBox(const FurnitureModel& model, const BoxAddress& box, const FrontGap& gap);
// Whether the element's current gap fits it.
bool ColumnGapFits(const FurnitureModel& model, int32_t column);
bool BoxGapFits(const FurnitureModel& model, const BoxAddress& box);

}  // namespace Shelving
