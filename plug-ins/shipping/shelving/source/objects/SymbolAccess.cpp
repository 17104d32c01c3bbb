/*
 * Wraps the host's symbol library: it lists and creates symbol folders, holds and deletes
 * definitions, and measures a symbol and its drillings. Everything rests on two lookups, by name
 * to handle and by handle to type, which yield null or 0 instead of failing, so callers need few
 * checks of their own. An inspector must first be given a symbol through Inspect, which stores the
 * handle and both boxes that the size queries and the rotated copy rely on.
 */
#include "SymbolAccess.h"

#include <algorithm>
#include <cfloat>

#include "Comparators.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Objects.h"
#include "StringResLoader.h"
#include "TextUtils.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/tools/NumberUtils.h"

namespace Shelving {
namespace {
constexpr int16_t kSymbolDefinitionType = 16;
constexpr int16_t kSymbolFolderType = 92;

// A null handle or an absent SDK gives 0, which matches neither type constant, so the type tests
// built on this simply answer false.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetHandleType(h) : 0; }
KDObjectHandle Named(const TXString& name) { return gSDK && !name.IsEmpty() ? gSDK->GetNamedObject(name) : nullptr; }
TXString TemporaryRootFolder() { return StringResLoader::GetLoader(11009)->LoadString(4); }
}  // namespace

TXString TemporaryNameText() {
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::NewUUID(uuid);
  TXString text = YDFC::Tools::UUIDToText(uuid, false);
  // Only the hex letters change, for example 'c' becomes 'a' + 2 shifted to 'C'; digits and
  // separators stay as they are.
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text[i] >= u'a' && text[i] <= u'f') text.SetAt(i, char16_t(text[i] - u'a' + u'A'));
  return text;
}

YDPoint3D SymbolBox::Size() const {
  if (IsEmpty()) return {0, 0, 0};
  return {maxX - minX, maxY - minY, maxZ - minZ};
}

YDSymbolDefObject::YDSymbolDefObject() = default;
YDSymbolDefObject::~YDSymbolDefObject() = default;
void YDSymbolDefObject::Init(const TXString& name) {
  fDefinition = std::make_unique<YDFC::YDObjects::YDSymbolDefObj>(name);
}
KDObjectHandle YDSymbolDefObject::GetHandle() const { return fDefinition ? fDefinition->GetHandle() : nullptr; }
KDObjectHandle YDSymbolDefObject::GetFirstMember() const {
  return GetHandle() && gHostCallBack ? JD_FirstMemberObject(gHostCallBack, GetHandle()) : nullptr;
}
void YDSymbolDefObject::Delete() {
  if (!GetHandle()) return;
  YDFC::YDObjects::YDObject::DeleteObject(GetHandle(), true);
  // The wrapper is replaced by one around a null handle, so GetHandle no longer hands out the
  // deleted object.
  fDefinition = std::make_unique<YDFC::YDObjects::YDSymbolDefObj>(static_cast<KDObjectHandle>(nullptr));
}

bool YDSymbolFolder::IsSymbolFolder(KDObjectHandle h) const { return h && TypeOf(h) == kSymbolFolderType; }

namespace {
// Walks the sibling chain from the given object, so a null start adds nothing. The sort covers the
// whole array, including names the caller had already put there.
void FolderNamesFrom(KDObjectHandle first, TXStringArray& names) {
  const YDSymbolFolder folders;
  const TXString temporaryRoot = TemporaryRootFolder();
  for (KDObjectHandle h = first; h; h = gSDK->GetNextObject(h)) {
    if (!folders.IsSymbolFolder(h)) continue;
    TXString name;
    gSDK->GetObjectName(h, name);
    // The folder for temporary symbols is kept out of the list, whatever its letter case.
    if (!temporaryRoot.IsEmpty() && name.EqualNoCase(temporaryRoot)) continue;
    names.Append(name);
  }
  SortAsStrings(names);
}
}  // namespace

void YDSymbolFolders::GetSubfolderNames(const TXString& folder, TXStringArray& names) const {
  KDObjectHandle h = Named(folder);
  // An empty or unknown folder name falls back to the top level instead of giving an empty list.
  if (!h) return GetTopLevelFolderNames(names);
  FolderNamesFrom(gSDK->GetFirstMemberObject(h), names);
}
void YDSymbolFolders::GetTopLevelFolderNames(TXStringArray& names) const {
  if (gSDK) FolderNamesFrom(gSDK->GetSymbolLibraryRoot(), names);
}
KDObjectHandle YDSymbolFolders::CreateFolder(const TXString& name) {
  return gSDK ? gSDK->CreateSymbolFolder(name) : nullptr;
}
KDObjectHandle YDSymbolFolders::CreateFolderIn(const TXString& name, const TXString& parent) {
  KDObjectHandle folder = CreateFolder(name);
  // The folder exists before the parent is looked up, so with an unknown parent it stays where it
  // was created and is still returned.
  if (folder)
    if (KDObjectHandle container = Named(parent)) YDFC::YDObjects::YDObject(folder).AddToContainer(container);
  return folder;
}

bool YDIsSymbolDefObj::IsSymbolDefinition(const TXString& name) const {
  return TypeOf(Named(name)) == kSymbolDefinitionType;
}

YDSymbolInspector::YDSymbolInspector() {
  // The box starts inside out, with each maximum below its minimum, until Inspect finds drillings.
  fDrillingBox.maxX = fDrillingBox.maxY = fDrillingBox.maxZ = -DBL_MAX;
  fDrillingBox.minX = fDrillingBox.minY = fDrillingBox.minZ = DBL_MAX;
}

YDSymbolInspector::~YDSymbolInspector() {
  // A definition without a name is a scratch one of this inspector.
  if (fDefinition && fName.IsEmpty()) YDFC::YDObjects::YDObject::DeleteObject(fDefinition, false);
}

bool YDSymbolInspector::Has3D() const {
  // Kind 0 is a symbol without a 3D part; 1 and 2 have one.
  return fDefinition && gSDK && gSDK->GetSymbolDefinitionKind(fDefinition) > 0;
}

YDPoint3D YDSymbolInspector::Get2DSize() const {
  if (!fDefinition || !gSDK) return {0, 0, 0};
  WorldRect box{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  gSDK->GetObjectBounds(fDefinition, box);
  // Bounds that are still inside out mean nothing was measured; without this test the size would
  // come out negative.
  if (box.left > box.right || box.bottom > box.top) return {0, 0, 0};
  return {box.right - box.left, box.top - box.bottom, 0};
}

void YDSymbolInspector::Inspect(const TXString& name) {
  // A name that is no symbol definition returns before any member changes, so an earlier
  // inspection stays in force.
  if (!YDIsSymbolDefObj().IsSymbolDefinition(name)) return;
  fDefinition = Named(name);
  fName = name;
  WorldCube cube;
  gSDK->GetObjectCube(fDefinition, cube);
  fBox = SymbolBox{cube.maxX, cube.maxY, cube.maxZ, cube.minX, cube.minY, cube.minZ};
  KDObjectHandles drillings;
  ObjectFinder(fDefinition).FindByUniversalName(TXString(kDrillingName), drillings);
  if (drillings.empty()) return;
  SymbolBox box;
  bool first = true;
  for (KDObjectHandle h : drillings) {
    YDFC::YDObjects::YDObject drilling(h);
    YDTransformMatrix m;
    drilling.GetEntityMatrix(m);
    const YDPoint3D p = m.GetOffset();
    // The first drilling sets both ends of each range, and later ones only widen it. Insertion
    // points count, not hole diameters: drillings at x -48 and 48 give a width of 96, a single one
    // gives 0.
    if (first || p.x < box.minX) box.minX = p.x;
    if (first || p.x > box.maxX) box.maxX = p.x;
    if (first || p.y < box.minY) box.minY = p.y;
    if (first || p.y > box.maxY) box.maxY = p.y;
    first = false;
  }
  fDrillingBox = box;
}

bool YDSymbolInspector::HasDrillings() const {
  // Searches the definition afresh and does not consult the stored drilling box.
  if (!fDefinition) return false;
  KDObjectHandles drillings;
  ObjectFinder(fDefinition).FindByUniversalName(TXString(kDrillingName), drillings);
  return !drillings.empty();
}

YDPoint3D YDSymbolInspector::GetDrillingSize() const {
  if (fDrillingBox.IsEmpty()) return {0, 0, 0};
  return {fDrillingBox.maxX - fDrillingBox.minX, fDrillingBox.maxY - fDrillingBox.minY, 0};
}

TXString YDSymbolInspector::CreateRotatedCopy(double degrees) {
  if (!fDefinition || !gSDK) return TXString();
  YDFC::YDObjects::YDSymbolDefObj source(fDefinition);
  // Rotation works on a duplicate, so the inspected symbol keeps its orientation. The turned group
  // then goes into a new definition under a generated name, which the caller needs to find it
  // again, as the inspector goes on pointing at the source.
  YDFC::YDObjects::YDGroupObj group = source.DuplicateAsGroup();
  group.RotateObject(YDPoint2D(0, 0), -degrees);
  const TXString name = TemporaryNameText();
  KDObjectHandle copy = gSDK->CreateSymbolDefinition(name);
  if (!copy) return TXString();
  YDFC::YDObjects::YDGroupObj(copy).AddObject(group.GetHandle());
  gSDK->ResetObject(copy);
  return name;
}

}  // namespace Shelving
