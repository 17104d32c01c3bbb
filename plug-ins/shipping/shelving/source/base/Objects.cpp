/*
 * Tells what kind of drawing object a handle stands for, from the host's type number and a plug-in
 * object's universal name, and builds handle lists, selections and tree searches on the answer.
 * The kind tests mostly go through HasUniversalName; KDObjectHandles filters with them,
 * ObjectFinder walks down the tree and the FindEnclosing functions walk up. Handles are borrowed
 * from the host and are not freed here. The host link gSDK must be set before ResetAll,
 * ReselectAll or an UndoEventScope is used, since these call it directly.
 */
#include "Objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Geometry.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Window.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"

namespace Shelving {
namespace {
constexpr int16_t kGroupType = 11;
constexpr int16_t kSymbolDefinitionType = 16;
constexpr int16_t kParametricType = 86;
// Gives 0 for a null handle or a missing host link, which equals none of the type constants above,
// so the kind tests answer false.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
KDObjectHandle ParentOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetParentObject(h) : nullptr; }
void CollectSelection(KDObjectHandle h, CallBackBlock*, void* env) { static_cast<KDObjectHandles*>(env)->push_back(h); }
bool ModuleEqual(double a, double b) { return RJCompare::Equal(a, b, RJCompare::kZeroTolerance); }
}  // namespace

// --- handle lists ----------------------------------------------------------------

void KDObjectHandles::ResetAll() const {
  for (KDObjectHandle h : *this) gSDK->ResetObject(h);
}

void KDObjectHandles::SortUnique() {
  // Sorting must come first, because unique drops only equal neighbours. The original order is
  // lost; std::less gives handles a well-defined order.
  std::sort(begin(), end(), std::less<KDObjectHandle>());
  erase(std::unique(begin(), end()), end());
}

KDObjectHandle KDObjectHandles::RemoveAt(size_t index) {
  // An index past the end gives null and changes nothing. After a removal the later handles move
  // down by one, so a loop that removes must look at the same index again.
  if (index >= size()) return nullptr;
  KDObjectHandle h = (*this)[index];
  erase(begin() + std::ptrdiff_t(index));
  return h;
}

void KDObjectHandles::HandlesOfObjects(const PluginObjectList& objects) {
  clear();
  // One handle per object in the same order; an object that cannot be resolved leaves a null
  // entry.
  for (IYDPluginObject* o : objects) push_back(o->GetHandle());
}

bool KDObjectHandles::ContainsHandle(KDObjectHandle h) const { return std::find(begin(), end(), h) != end(); }

size_t KDObjectHandles::CountGroups() const {
  return size_t(std::count_if(begin(), end(), [](KDObjectHandle h) { return TypeOf(h) == kGroupType; }));
}

void KDObjectHandles::HandlesInsideSymbolDefinitions(KDObjectHandles& out) const {
  // Cleared before the loop, so out must not be this same list, or there would be nothing left to
  // read.
  out.clear();
  for (KDObjectHandle h : *this)
    if (IsInsideSymbolDefinition(h)) out.push_back(h);
}

void KDObjectHandles::RemoveHandlesInsideSymbolDefinitions() {
  // remove_if moves the kept handles to the front in their old order, and erase cuts off the
  // leftover tail.
  erase(std::remove_if(begin(), end(), IsInsideSymbolDefinition), end());
}

void KDObjectHandles::CabinetsOf(KDObjectHandles& out) const {
  out.clear();
  for (KDObjectHandle h : *this)
    if (IsCabinet(h)) out.push_back(h);
}

std::ostream& KDObjectHandles::Dump(std::ostream& out) const {
  std::string text = "KDObjectHandles(";
  for (KDObjectHandle h : *this) {
    // The "%#x, " form over the whole handle: handles are pointer-sized, and
    // a 32-bit "%#x" would print only their low half, so that two handles
    // that differ above it would read alike.
    char item[40];
    std::snprintf(item, sizeof item, "%#llx, ", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
    text += item;
  }
  // Cuts the last separator: handles 0x10 and 0x20 give "KDObjectHandles(0x10, 0x20)". An empty
  // list ends in the bracket, so nothing is cut.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0) text.resize(text.size() - 2);
  return out << text << ")";
}

KDObjectHandles SymmetricDifferenceOfHandles(const KDObjectHandles& a, const KDObjectHandles& b) {
  KDObjectHandles x = a, y = b, out;
  std::sort(x.begin(), x.end(), std::less<KDObjectHandle>());
  std::sort(y.begin(), y.end(), std::less<KDObjectHandle>());
  size_t i = 0, j = 0;
  // Steps through both sorted copies together. Equal handles cancel in pairs, so repeats count: 1,
  // 1, 2 against 1, 3 gives 1, 2, 3.
  while (i < x.size() && j < y.size()) {
    if (x[i] == y[j]) {
      ++i;
      ++j;
    } else if (std::less<KDObjectHandle>()(x[i], y[j])) {
      out.push_back(x[i++]);
    } else {
      out.push_back(y[j++]);
    }
  }
  // The loop ends when one list is used up, so at most one of these two inserts adds anything, and
  // the result stays sorted.
  out.insert(out.end(), x.begin() + std::ptrdiff_t(i), x.end());
  out.insert(out.end(), y.begin() + std::ptrdiff_t(j), y.end());
  return out;
}

bool IsInsideSymbolDefinition(KDObjectHandle h) {
  // Starts with the object itself, so a symbol definition counts as inside one.
  for (KDObjectHandle o = h; o; o = ParentOf(o))
    if (TypeOf(o) == kSymbolDefinitionType) return true;
  return false;
}

// --- selection and undo -------------------------------------------------------------

YDSelection::YDSelection() {
  // The callback turns the untyped pointer back into KDObjectHandles*, so it must be given exactly
  // that type and not a YDSelection*.
  if (gSDK) gSDK->ForEachObject(0, &CollectSelection, static_cast<KDObjectHandles*>(this));
}

KDObjectHandle YDSelection::FindFirstWithUniversalName(const TXString& name) const {
  for (KDObjectHandle h : *this)
    if (HasUniversalName(h, name)) return h;
  return nullptr;
}

void YDSelection::ReselectAll() const {
  for (KDObjectHandle h : *this) {
    // Recorded before the two selection calls, so that the state from before the change is what
    // gets recorded. The loop runs over handles gathered earlier, so deselecting does not disturb
    // it.
    gSDK->RecordObjectBeforeChange(h);
    gSDK->SetObjectSelected(h, false);
    gSDK->SetObjectSelected(h, true);
  }
}

// Gathers the whole traversal for one answer; keep a YDSelection if the objects are needed as
// well.
bool AnySelected() { return !YDSelection().empty(); }

KDObjectHandles SelectedCabinets() {
  KDObjectHandles out;
  YDSelection().CabinetsOf(out);
  return out;
}

UndoEventScope::UndoEventScope(int16_t mode) { gSDK->BeginUndoEvent(mode); }
UndoEventScope::UndoEventScope(int16_t mode, const TXString& name) {
  gSDK->BeginUndoEvent(mode);
  // The event has to be open before it can be named.
  gSDK->NameUndoEvent(name);
}
// Closes the event on every way out of the scope, early returns and exceptions included, so a
// begun event does not stay open.
UndoEventScope::~UndoEventScope() { gSDK->EndUndoEvent(); }

// --- kinds --------------------------------------------------------------------------------

const std::vector<TXString>& MachiningNames() {
  // Built once, on the first call. The list names the same five kinds as IsMachiningByKind, so a
  // new kind must be added in both places.
  static const std::vector<TXString> names = {TXString(kDrillingName), TXString(kContourName), TXString(kDadoName),
                                              TXString(kMiterName), TXString(kCenterPunchName)};
  return names;
}

bool HasUniversalName(KDObjectHandle h, const TXString& name) {
  // The type is tested first, so the record format is asked for only on plug-in objects.
  return h && TypeOf(h) == kParametricType && YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(h, name);
}
bool IsCabinet(KDObjectHandle h) { return HasUniversalName(h, TXString(kCabinetName)); }
bool IsDrawer(KDObjectHandle h) { return HasUniversalName(h, TXString(kDrawerName)); }
bool IsCustomPart(KDObjectHandle h) { return HasUniversalName(h, TXString(kCustomPartName)); }
bool IsDrilling(KDObjectHandle h) { return HasUniversalName(h, TXString(kDrillingName)); }
bool IsCenterPunch(KDObjectHandle h) { return HasUniversalName(h, TXString(kCenterPunchName)); }
bool IsDado(KDObjectHandle h) { return HasUniversalName(h, TXString(kDadoName)); }
bool IsMiter(KDObjectHandle h) { return HasUniversalName(h, TXString(kMiterName)); }
bool IsContour(KDObjectHandle h) { return HasUniversalName(h, TXString(kContourName)); }
bool IsGrid(KDObjectHandle h) { return HasUniversalName(h, TXString(kGridName)); }

bool IsMachining(KDObjectHandle h) {
  if (!h || TypeOf(h) != kParametricType) return false;
  // Reads the name once and compares it with the list, where IsMachiningByKind asks the host anew
  // for each kind.
  TXString name = YDFC::YDObjects::YDParametricObj(h).GetParametricName();
  for (const TXString& n : MachiningNames())
    if (name.Compare(n) == 0) return true;
  return false;
}
bool IsMachiningByKind(KDObjectHandle h) {
  return IsDrilling(h) || IsDado(h) || IsContour(h) || IsCenterPunch(h) || IsMiter(h);
}
bool IsCustomPartOrMachining(KDObjectHandle h) { return IsCustomPart(h) || IsMachiningByKind(h); }
bool IsCustomPartMachiningOrCabinet(KDObjectHandle h) { return IsCustomPartOrMachining(h) || IsCabinet(h); }

// GetKeyState sets the top bit of its 16-bit result while a key is down, which makes the value
// negative; the toggle state in the low bit has no effect on this test.
bool IsShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool IsControlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool IsAltDown() { return GetKeyState(VK_MENU) < 0; }
bool IsEscapeDown() { return GetKeyState(VK_ESCAPE) < 0; }

// --- searches -------------------------------------------------------------------------------

namespace {
void FindDown(KDObjectHandle s, const std::function<bool(KDObjectHandle)>& test, KDObjectHandles& out) {
  if (!s || TypeOf(s) <= 0) return;
  // The root is tested too. A match ends its branch, so a matching object nested inside another
  // match is not reported.
  if (test(s)) {
    out.push_back(s);
    return;
  }
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(s); m; m = gSDK->GetNextObject(m)) FindDown(m, test, out);
}

KDObjectHandle FindUp(KDObjectHandle p, bool (*test)(KDObjectHandle)) {
  // Begins at the parent, so the object itself is never the answer: for a cabinet the search looks
  // for another one around it.
  KDObjectHandle c = ParentOf(p);
  while (c && YDFC::YDObjects::YDGroupObj::IsContainerObject(ParentOf(c)) && !test(c)) c = ParentOf(c);
  // The climb also ends at the last object whose parent is not a container, without having tested
  // it, so the test is made again here.
  return c && test(c) ? c : nullptr;
}
}  // namespace

void ObjectFinder::FindByUniversalName(const TXString& name, KDObjectHandles& out) const {
  // Matches are added behind what out already holds; unlike CabinetsOf, this does not clear it.
  FindDown(fRoot, [&](KDObjectHandle h) { return HasUniversalName(h, name); }, out);
}

void ObjectFinder::FindByUniversalName(const std::vector<TXString>& names, KDObjectHandles& out) const {
  // One full walk per name, so the results are grouped by name and not in tree order, and a name
  // listed twice gives its objects twice.
  for (const TXString& n : names) FindByUniversalName(n, out);
}

void ObjectFinder::FindByRecordName(const TXString& name, KDObjectHandles& out) const {
  FindDown(fRoot, [&](KDObjectHandle h) { return YDFC::YDObjects::YDRecordObj::FindRecordByFormatName(h, name) != nullptr; },
           out);
}

KDObjectHandle FindEnclosingDrawer(KDObjectHandle h) { return FindUp(h, &IsDrawer); }
KDObjectHandle FindEnclosingCabinet(KDObjectHandle h) { return FindUp(h, &IsCabinet); }

// --- geometry helpers ---------------------------------------------------------------------

YDFC::Math::YDRectangle2D BoundingRectangle(const std::vector<YDFC::Math::YDPoint3D>& points) {
  // Without points there is no first one to start from, so the default rectangle is returned.
  if (points.empty()) return YDFC::Math::YDRectangle2D();
  double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (const auto& p : points) {
    // An edge moves only for a point beyond it by more than the tolerance, so rounding noise does
    // not shift it. Only x and y count, and top is the larger y: (0, 0), (4, 3) and (-1, 2) give
    // left -1, right 4, top 3, bottom 0.
    if (p.x < left && !ModuleEqual(p.x, left)) left = p.x;
    if (p.x > right && !ModuleEqual(p.x, right)) right = p.x;
    if (p.y > top && !ModuleEqual(p.y, top)) top = p.y;
    if (p.y < bottom && !ModuleEqual(p.y, bottom)) bottom = p.y;
  }
  return YDFC::Math::YDRectangle2D(left, right, top, bottom);
}

bool DirectionsParallel(const YDFC::Math::YDPoint3D& a, const YDFC::Math::YDPoint3D& b) {
  // Both directions must have length 1: (2, 0, 0) with itself gives 4 and counts as not parallel.
  // Opposite directions do count, because of the absolute value.
  return RJCompare::Equal(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z), 1, 1e-6);
}

double ClampedDot(const YDFC::Math::YDPoint3D& a, const YDFC::Math::YDPoint3D& b) {
  // For unit vectors rounding can push the product just past 1, where acos would give NaN; the
  // clamp keeps it within its domain.
  return std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0);
}

// Values equal within the tolerance are neither greater nor less, so a false from this function
// does not mean that the other one is true.
bool DefinitelyGreater(double a, double b) { return a > b && !ModuleEqual(a, b); }
bool DefinitelyLess(double a, double b) { return a < b && !ModuleEqual(a, b); }

}  // namespace Shelving
