// What the user picked in the section grid (columns, then boxes) and the
// operations that read or change the fronts of the picked elements. An
// element is a column index or a box address; one that names no column or
// box of the section model is none: reads of it answer 0 (or the empty text)
// and writes do nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "BoxAddress.h"
#include "Geometry.h"
#include "TXString.h"

namespace Shelving {

class FurnitureModel;
class Material;
class SectionBoxBase;
class SectionModel;

struct PickedElements {
  std::vector<int32_t> columns;
  BoxAddresses boxes;
};

// The element a column index or a box address resolves to (row -1: the
// column itself), or null.
const SectionBoxBase* ResolveElement(const SectionModel* model, int32_t column);
const SectionBoxBase* ResolveElement(const SectionModel* model, const BoxAddress& box);
SectionBoxBase* ResolveElement(SectionModel* model, int32_t column);
SectionBoxBase* ResolveElement(SectionModel* model, const BoxAddress& box);

// Front accessors, one pair per element kind.
int32_t GetFrontKind(const SectionModel* model, int32_t column);
int32_t GetFrontKind(const SectionModel* model, const BoxAddress& box);
void SetFrontKind(SectionModel* model, int32_t column, int32_t kind);
void SetFrontKind(SectionModel* model, const BoxAddress& box, int32_t kind);
int32_t GetHandlePosition(const SectionModel* model, int32_t column);
int32_t GetHandlePosition(const SectionModel* model, const BoxAddress& box);
void SetHandlePosition(SectionModel* model, int32_t column, int32_t position);
void SetHandlePosition(SectionModel* model, const BoxAddress& box, int32_t position);
TXString GetHandleName(const SectionModel* model, int32_t column);
TXString GetHandleName(const SectionModel* model, const BoxAddress& box);
void SetHandleName(SectionModel* model, int32_t column, const TXString& name);
void SetHandleName(SectionModel* model, const BoxAddress& box, const TXString& name);
void SetFrontMaterial(SectionModel* model, int32_t column, const Material& material);
void SetFrontMaterial(SectionModel* model, const BoxAddress& box, const Material& material);
// The front's distance from the carcass, in millimetres.
double GetFrontDistance(const SectionModel* model, int32_t column);
double GetFrontDistance(const SectionModel* model, const BoxAddress& box);
void SetFrontDistance(SectionModel* model, int32_t column, double distance);
void SetFrontDistance(SectionModel* model, const BoxAddress& box, double distance);
// The front option is the front's mounting: 1 an inset front (its distance
// measured to the shelf), 0 a front before the carcass.
int32_t GetFrontOption(const SectionModel* model, int32_t column);
int32_t GetFrontOption(const SectionModel* model, const BoxAddress& box);
void SetFrontOption(SectionModel* model, int32_t column, int32_t option);
void SetFrontOption(SectionModel* model, const BoxAddress& box, int32_t option);

// The columns come from the source; the boxes only when the list given is
// not empty.
PickedElements MakePicked(const std::vector<int32_t>& columnSource, const BoxAddresses& boxes);
// The columns of picked, the boxes given.
PickedElements CopyPicked(const PickedElements& picked, const BoxAddresses& boxes);

// Of the first picked column (even when it is none); with no column picked,
// of the first picked box; 0 (empty) with nothing picked.
int32_t FirstFrontKind(const PickedElements& picked, const FurnitureModel& model);
TXString FirstHandleName(const PickedElements& picked, const FurnitureModel& model);
bool AnyHasFront(const PickedElements& picked, const FurnitureModel& model);
// A front with a handle name.
bool AnyHasHandle(const PickedElements& picked, const FurnitureModel& model);
// At least 0.
double MaxFrontThickness(const PickedElements& picked, const FurnitureModel& model);
double MaxColumnFrontThickness(const FurnitureModel& model, const std::vector<int32_t>& columns);
double MaxBoxFrontThickness(const FurnitureModel& model, const BoxAddresses& boxes);
// The columns of the picked boxes, each once, in the order first met.
std::vector<int32_t> DistinctColumns(const PickedElements& picked);
// Every box of every picked column, (c, 0) to (c, n-1).
BoxAddresses ExpandColumns(const PickedElements& picked, const FurnitureModel& model);
std::vector<double> ColumnDistances(const PickedElements& picked, const FurnitureModel& model);
std::vector<double> BoxDistances(const PickedElements& picked, const FurnitureModel& model);

// The drawer front fittings of every picked column, then of every picked
// box, move along y by the front's thickness plus its distance: into the
// carcass for an inset front (option 1), out of it otherwise.
void ShiftFittingsByFront(const PickedElements& picked, const FurnitureModel& model,
                          FurnitureModel* fittings);
// Each picked column's (box's) fittings move by the new distance less its old
// value; a list of old values of another length than the picked elements is
// not used.
void ShiftFittingsToDistance(const PickedElements& picked, FurnitureModel* fittings,
                             const std::vector<double>& oldColumnValues, const std::vector<double>& oldBoxValues,
                             double distance);
void ShiftBoxFittings(FurnitureModel* fittings, const BoxAddress& box, const YDPoint3D& offset);

}  // namespace Shelving
