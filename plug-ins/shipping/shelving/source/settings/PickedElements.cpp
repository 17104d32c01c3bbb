/*
 * Reads and changes the fronts of the columns and boxes picked in a section, and moves their
 * drawer front fittings to match. Access to an element runs through ResolveElement, which turns a
 * column index or box address into a section box or null, so the accessors and queries above it
 * need no null checks of their own. The shift functions work out an offset along y per picked
 * element and hand it to one helper that moves the fittings. ShiftFittingsToDistance needs the
 * distances collected before new ones are written, because the model keeps only the current value.
 */
#include "PickedElements.h"

#include <algorithm>

#include "CabinetPartFittings.h"
#include "FurnitureModel.h"
#include "SectionModel.h"

namespace Shelving {

// The four overloads pair const and mutable models with the two kinds of address. A null model
// gives null here, so a furniture model without a section behaves like one whose elements are all
// missing.
const SectionBoxBase* ResolveElement(const SectionModel* model, int32_t column) {
  return model ? model->GetColumn(column) : nullptr;
}
const SectionBoxBase* ResolveElement(const SectionModel* model, const BoxAddress& box) {
  return model ? model->GetElement(box) : nullptr;
}
SectionBoxBase* ResolveElement(SectionModel* model, int32_t column) {
  return model ? model->GetColumn(column) : nullptr;
}
SectionBoxBase* ResolveElement(SectionModel* model, const BoxAddress& box) {
  return model ? model->GetElement(box) : nullptr;
}

namespace {

// A read of an element: the answer of the element, fallback for none.
template <class Element, class Read, class R>
R ReadOf(const SectionModel* model, const Element& element, Read read, R fallback) {
  // R is deduced from the fallback, not from the read. The fallback must therefore have the
  // result's full type: an int 0 in place of 0.0 would cut a distance of 2.5 to 2.
  const SectionBoxBase* e = ResolveElement(model, element);
  return e ? read(*e) : fallback;
}
// Counterpart of ReadOf for changes. It takes a mutable model, so overload resolution picks the
// ResolveElement that returns a writable element; a missing element is skipped without any report
// to the caller.
template <class Element, class Write>
void WriteTo(SectionModel* model, const Element& element, Write write) {
  if (SectionBoxBase* e = ResolveElement(model, element)) write(*e);
}

const SectionModel* SectionOf(const FurnitureModel& model) { return model.GetSectionModel(); }

// Both parts are needed: an element may carry a handle name while it has no front, and that does
// not count as a handle.
bool HasHandle(const SectionBoxBase& e) { return e.HasFront() && !e.GetHandleName().IsEmpty(); }

// Whether some picked column or box satisfies the test.
template <class Test>
bool AnyPicked(const PickedElements& picked, const FurnitureModel& model, Test test) {
  // May be null; each lookup below then yields null, and the answer is false, as it is with
  // nothing picked.
  const SectionModel* section = SectionOf(model);
  // Columns are tried before boxes and the search ends at the first hit. Elements that do not
  // resolve are passed over, so the test never receives a null element.
  for (int32_t c : picked.columns)
    if (const SectionBoxBase* e = ResolveElement(section, c); e && test(*e)) return true;
  for (const BoxAddress& b : picked.boxes)
    if (const SectionBoxBase* e = ResolveElement(section, b); e && test(*e)) return true;
  return false;
}

}  // namespace

// Defines the front accessors for one way of naming an element, so both overload sets stay
// identical. The setters capture name and material by reference, which holds because WriteTo runs
// the lambda before it returns. SetFrontDistance changes a copy of the gap and writes the whole
// gap back, which keeps the gap's other values; changing the copy alone would have no effect on
// the element.
#define SHELVING_FRONT_ACCESSORS(Element)                                                                    \
  int32_t GetFrontKind(const SectionModel* m, Element e) {                                                   \
    return ReadOf(m, e, [](const SectionBoxBase& x) { return x.GetFrontKind(); }, int32_t(0));               \
  }                                                                                                          \
  void SetFrontKind(SectionModel* m, Element e, int32_t kind) {                                              \
    WriteTo(m, e, [kind](SectionBoxBase& x) { x.SetFrontKind(kind); });                                      \
  }                                                                                                          \
  int32_t GetHandlePosition(const SectionModel* m, Element e) {                                              \
    return ReadOf(m, e, [](const SectionBoxBase& x) { return x.GetHandlePosition(); }, int32_t(0));          \
  }                                                                                                          \
  void SetHandlePosition(SectionModel* m, Element e, int32_t position) {                                     \
    WriteTo(m, e, [position](SectionBoxBase& x) { x.SetHandlePosition(position); });                         \
  }                                                                                                          \
  TXString GetHandleName(const SectionModel* m, Element e) {                                                 \
    return ReadOf(m, e, [](const SectionBoxBase& x) { return x.GetHandleName(); }, TXString());              \
  }                                                                                                          \
  void SetHandleName(SectionModel* m, Element e, const TXString& name) {                                     \
    WriteTo(m, e, [&name](SectionBoxBase& x) { x.SetHandleName(name); });                                    \
  }                                                                                                          \
  void SetFrontMaterial(SectionModel* m, Element e, const Material& material) {                              \
    WriteTo(m, e, [&material](SectionBoxBase& x) { x.SetFrontMaterial(material); });                         \
  }                                                                                                          \
  double GetFrontDistance(const SectionModel* m, Element e) {                                                \
    return ReadOf(m, e, [](const SectionBoxBase& x) { return x.GetFrontGap().FrontDistance(); }, 0.0);       \
  }                                                                                                          \
  void SetFrontDistance(SectionModel* m, Element e, double distance) {                                       \
    WriteTo(m, e, [distance](SectionBoxBase& x) {                                                            \
      FrontGap gap = x.GetFrontGap();                                                                        \
      gap.SetFrontDistance(distance);                                                                        \
      x.SetFrontGap(gap);                                                                                    \
    });                                                                                                      \
  }                                                                                                          \
  int32_t GetFrontOption(const SectionModel* m, Element e) {                                                 \
    return ReadOf(m, e, [](const SectionBoxBase& x) { return x.GetMounting(); }, int32_t(0));                \
  }                                                                                                          \
  void SetFrontOption(SectionModel* m, Element e, int32_t option) {                                          \
    WriteTo(m, e, [option](SectionBoxBase& x) { x.SetMounting(option); });                                   \
  }

// One expansion per element kind. An accessor added to the macro appears in both sets and needs
// both declarations in the header.
SHELVING_FRONT_ACCESSORS(int32_t)
SHELVING_FRONT_ACCESSORS(const BoxAddress&)
#undef SHELVING_FRONT_ACCESSORS

PickedElements MakePicked(const std::vector<int32_t>& columnSource, const BoxAddresses& boxes) {
  PickedElements picked;
  picked.columns = columnSource;
  if (!boxes.empty()) picked.boxes = boxes;
  return picked;
}

PickedElements CopyPicked(const PickedElements& picked, const BoxAddresses& boxes) {
  PickedElements copy;
  copy.columns = picked.columns;
  copy.boxes = boxes;
  return copy;
}

int32_t FirstFrontKind(const PickedElements& picked, const FurnitureModel& model) {
  // An unresolved first column ends the search with 0; the boxes are not consulted as a
  // substitute.
  if (!picked.columns.empty()) return GetFrontKind(SectionOf(model), picked.columns.front());
  if (!picked.boxes.empty()) return GetFrontKind(SectionOf(model), picked.boxes.front());
  return 0;
}

TXString FirstHandleName(const PickedElements& picked, const FurnitureModel& model) {
  if (!picked.columns.empty()) return GetHandleName(SectionOf(model), picked.columns.front());
  if (!picked.boxes.empty()) return GetHandleName(SectionOf(model), picked.boxes.front());
  return TXString();
}

bool AnyHasFront(const PickedElements& picked, const FurnitureModel& model) {
  return AnyPicked(picked, model, [](const SectionBoxBase& e) { return e.HasFront(); });
}

bool AnyHasHandle(const PickedElements& picked, const FurnitureModel& model) {
  return AnyPicked(picked, model, &HasHandle);
}

double MaxColumnFrontThickness(const FurnitureModel& model, const std::vector<int32_t>& columns) {
  // Starting from 0 gives an empty list the answer 0. Columns with fronts of 16 and 19 and one
  // that does not resolve give 19, since the missing one counts as 0.0.
  double most = 0;
  for (int32_t c : columns)
    most = std::max(most, ReadOf(SectionOf(model), c, [](const SectionBoxBase& e) { return e.GetFrontThickness(); },
                                 0.0));
  return most;
}

double MaxBoxFrontThickness(const FurnitureModel& model, const BoxAddresses& boxes) {
  double most = 0;
  for (const BoxAddress& b : boxes)
    most = std::max(most, ReadOf(SectionOf(model), b, [](const SectionBoxBase& e) { return e.GetFrontThickness(); },
                                 0.0));
  return most;
}

double MaxFrontThickness(const PickedElements& picked, const FurnitureModel& model) {
  return std::max(MaxColumnFrontThickness(model, picked.columns), MaxBoxFrontThickness(model, picked.boxes));
}

// Looks at the picked boxes alone; the entries in picked.columns are not merged in.
std::vector<int32_t> DistinctColumns(const PickedElements& picked) { return picked.boxes.DistinctColumns(); }

BoxAddresses ExpandColumns(const PickedElements& picked, const FurnitureModel& model) {
  BoxAddresses all;
  const SectionModel* section = SectionOf(model);
  // Unlike the reads above, GetBoxCount is called on the section itself, so null has to be caught
  // here.
  if (!section) return all;
  for (int32_t c : picked.columns)
    for (int32_t row = 0, n = section->GetBoxCount(c); row < n; ++row) all.emplace_back(c, row);
  return all;
}

// Gives one value per picked column in the same order, with 0 for a column that does not resolve.
// No entry may be dropped, because ShiftFittingsToDistance matches old values to elements by
// position and compares the list lengths.
std::vector<double> ColumnDistances(const PickedElements& picked, const FurnitureModel& model) {
  std::vector<double> out;
  for (int32_t c : picked.columns) out.push_back(GetFrontDistance(SectionOf(model), c));
  return out;
}

// The same one-to-one rule as for ColumnDistances, here for the picked boxes.
std::vector<double> BoxDistances(const PickedElements& picked, const FurnitureModel& model) {
  std::vector<double> out;
  for (const BoxAddress& b : picked.boxes) out.push_back(GetFrontDistance(SectionOf(model), b));
  return out;
}

namespace {

// Moves the drawer front fittings of a column (row -1) or a box.
void MoveFrontFittings(FurnitureModel* fittings, int32_t column, int32_t row, const YDPoint3D& offset) {
  // Callers may pass no fittings model; all the shift functions then do nothing.
  if (!fittings) return;
  DrawerFrontFittings front(fittings);
  // The target has to be chosen before the move, as MoveByOffset takes only the offset.
  front.SetBox(column, row);
  front.MoveByOffset(offset);
}

// Thickness plus distance, towards the carcass for an inset front (option
// 1), away from it otherwise and for an element that is none.
template <class Element>
double FrontShift(const SectionModel* section, const Element& element) {
  const SectionBoxBase* e = ResolveElement(section, element);
  // A front 19 thick at distance 2 gives 21, which becomes +21 for an inset front and -21 for one
  // before the carcass. A missing element gives zero, so its fittings stay in place.
  const double d = e ? e->GetFrontThickness() + e->GetFrontGap().FrontDistance() : 0.0;
  return e && e->GetMounting() != 0 ? d : -d;
}

}  // namespace

// Thickness, distance and mounting are read from model while the moves go to fittings, so the two
// arguments can be different objects.
void ShiftFittingsByFront(const PickedElements& picked, const FurnitureModel& model,
                          FurnitureModel* fittings) {
  const SectionModel* section = SectionOf(model);
  for (int32_t c : picked.columns) MoveFrontFittings(fittings, c, -1, YDPoint3D(0, FrontShift(section, c), 0));
  for (const BoxAddress& b : picked.boxes)
    MoveFrontFittings(fittings, b.GetColumn(), b.GetRow(), YDPoint3D(0, FrontShift(section, b), 0));
}

void ShiftFittingsToDistance(const PickedElements& picked, FurnitureModel* fittings,
                             const std::vector<double>& oldColumnValues, const std::vector<double>& oldBoxValues,
                             double distance) {
  // The length check protects the indexing below. Columns and boxes are checked separately, so a
  // caller can leave one kind unmoved by passing a list that does not match it.
  if (oldColumnValues.size() == picked.columns.size())
    for (size_t i = 0; i < picked.columns.size(); ++i)
      MoveFrontFittings(fittings, picked.columns[i], -1, YDPoint3D(0, distance - oldColumnValues[i], 0));
  if (oldBoxValues.size() == picked.boxes.size())
    for (size_t i = 0; i < picked.boxes.size(); ++i) {
      // With an old distance of 2 and a new one of 5 the box's fittings move by +3; a smaller new
      // distance moves them back.
      const BoxAddress& b = picked.boxes[i];
      MoveFrontFittings(fittings, b.GetColumn(), b.GetRow(), YDPoint3D(0, distance - oldBoxValues[i], 0));
    }
}

// Moves one box's fittings by any offset, without reading the front.
void ShiftBoxFittings(FurnitureModel* fittings, const BoxAddress& box, const YDPoint3D& offset) {
  MoveFrontFittings(fittings, box.GetColumn(), box.GetRow(), offset);
}

}  // namespace Shelving
