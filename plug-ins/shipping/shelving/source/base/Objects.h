// Lists of host object handles, the selection, the undo scope, and the
// recognition of the module's objects by universal name with the searches
// built on it.
#pragma once

#include <ostream>
#include <vector>

#include "ObjectIdentity.h"
#include "RJVector.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace Shelving {

class KDObjectHandles : public RJVector<KDObjectHandle> {
 public:
  KDObjectHandles() = default;
  KDObjectHandles(const std::vector<KDObjectHandle>& handles)
      : RJVector<KDObjectHandle>(handles.begin(), handles.end()) {}
  void ResetAll() const;
  void SortUnique();
  KDObjectHandle RemoveAt(size_t index);
  void ClearHandles() { clear(); }
  void AssignSingle(KDObjectHandle h) { assign(1, h); }
  void HandlesOfObjects(const PluginObjectList& objects);
  bool ContainsHandle(KDObjectHandle h) const;
  size_t CountGroups() const;
  void HandlesInsideSymbolDefinitions(KDObjectHandles& out) const;
  void RemoveHandlesInsideSymbolDefinitions();
  void CabinetsOf(KDObjectHandles& out) const;
  std::ostream& Dump(std::ostream& out) const;
};

KDObjectHandles SymmetricDifferenceOfHandles(const KDObjectHandles& a, const KDObjectHandles& b);
// One identity per handle of the list, in order, each with its stored UUID
// read (the handle list's form of IdentitiesOf).
PluginObjectList IdentitiesOf(const KDObjectHandles& handles);
bool IsInsideSymbolDefinition(KDObjectHandle h);

// A snapshot of the host's selection at construction.
class YDSelection : public KDObjectHandles {
 public:
  YDSelection();
  virtual ~YDSelection() = default;
  KDObjectHandle FindFirstWithUniversalName(const TXString& name) const;
  void ReselectAll() const;
};
bool AnySelected();
KDObjectHandles SelectedCabinets();

// One undo step for everything changed while it lives.
class UndoEventScope {
 public:
  explicit UndoEventScope(int16_t mode);
  UndoEventScope(int16_t mode, const TXString& name);
  ~UndoEventScope();
  UndoEventScope(const UndoEventScope&) = delete;
  UndoEventScope& operator=(const UndoEventScope&) = delete;
};

inline constexpr const char* kCabinetName = "RJ Cabinet";
inline constexpr const char* kDrawerName = "RJ Drawer";
inline constexpr const char* kCustomPartName = "RJ Custom Part";
inline constexpr const char* kDrillingName = "RJ CPDrilling";
inline constexpr const char* kCenterPunchName = "RJ CPCenterPunch";
inline constexpr const char* kDadoName = "RJ CPDado";
inline constexpr const char* kMiterName = "RJ CPMiter";
inline constexpr const char* kContourName = "RJ CPContour";
inline constexpr const char* kGridName = "RJ Grid";
const std::vector<TXString>& MachiningNames();

bool HasUniversalName(KDObjectHandle h, const TXString& name);
bool IsCabinet(KDObjectHandle h);
bool IsDrawer(KDObjectHandle h);
bool IsCustomPart(KDObjectHandle h);
bool IsDrilling(KDObjectHandle h);
bool IsCenterPunch(KDObjectHandle h);
bool IsDado(KDObjectHandle h);
bool IsMiter(KDObjectHandle h);
bool IsContour(KDObjectHandle h);
bool IsGrid(KDObjectHandle h);
// By the parametric name, compared with case (in table order).
bool IsMachining(KDObjectHandle h);
// By the five kind tests, without case.
bool IsMachiningByKind(KDObjectHandle h);
bool IsCustomPartOrMachining(KDObjectHandle h);
bool IsCustomPartMachiningOrCabinet(KDObjectHandle h);

bool IsShiftDown();
bool IsControlDown();
bool IsAltDown();
bool IsEscapeDown();

class ObjectFinder {
 public:
  explicit ObjectFinder(KDObjectHandle root) : fRoot(root) {}
  void FindByUniversalName(const TXString& name, KDObjectHandles& out) const;
  void FindByUniversalName(const std::vector<TXString>& names, KDObjectHandles& out) const;
  void FindByRecordName(const TXString& name, KDObjectHandles& out) const;

 private:
  KDObjectHandle fRoot;
};

KDObjectHandle FindEnclosingDrawer(KDObjectHandle h);
KDObjectHandle FindEnclosingCabinet(KDObjectHandle h);
inline bool IsInsideDrawer(KDObjectHandle h) { return FindEnclosingDrawer(h) != nullptr; }
inline bool IsInsideCabinet(KDObjectHandle h) { return FindEnclosingCabinet(h) != nullptr; }
inline bool IsInsideCabinetOrDrawer(KDObjectHandle h) { return IsInsideCabinet(h) || IsInsideDrawer(h); }

YDFC::Math::YDRectangle2D BoundingRectangle(const std::vector<YDFC::Math::YDPoint3D>& points);
bool DirectionsParallel(const YDFC::Math::YDPoint3D& a, const YDFC::Math::YDPoint3D& b);
double ClampedDot(const YDFC::Math::YDPoint3D& a, const YDFC::Math::YDPoint3D& b);
bool DefinitelyGreater(double a, double b);
bool DefinitelyLess(double a, double b);

}  // namespace Shelving
