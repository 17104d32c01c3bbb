/*
 * Supplies the tag's parameter and choice tables and reads and writes what ties a tag to the
 * object it describes. That tie has two parts: a pair of host links, which TagsLinkedTo follows
 * from the object's side, and an optional component identifier in a record on the tag, which
 * FindTaggedComponent looks up inside an object. Parameters are reached by name, so the strings
 * used in StoreWallPlace have to match rows of the parameter table. Apart from the constant tables
 * nothing is kept here; the links, records and parameters live on the host's objects.
 */
#include "datamark/data/ObjDatamark.h"

#include <cmath>

#include <cstring>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectUpdateSupport.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagStyles.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/tools/DataSerializerSimple.h"

namespace Datamark::Data {

using YDFC::ExtensionSupport::ChoiceEntryByName;
using YDFC::ExtensionSupport::ParamEntryByName;
using YDFC::ExtensionSupport::ParametricDefinitionByName;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::Tools::YDDataSerializerSimple;

namespace {

// Host parameter kinds of the table.
enum : int32_t {
  // These numbers fill the kind column of the parameter table. Only kPopup rows also use the
  // column after it, which holds the id of their choice list; the other rows have 0 there.
  kInteger = 1,
  kBoolean = 2,
  kReal = 3,
  kText = 4,
  kLength = 7,
  kPopup = 8,
  kCoordX = 10,
  kCoordY = 11,
  kKind14 = 14,
  kClass = 18,
  kAngle = 20,
};

// GetComponentID and SetComponentID have to share this path and key, or an identifier that was
// written would not be found again.
const YDDataSerializerSimple::Path kComponentPath{0x1000, -1};
constexpr size_t kComponentKey = 0;

// Hands out an interface that the caller has to release after use, or null when the query fails or
// yields nothing.
Yardlow::Extension::IObjectLinkSupport* LinkSupport() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IObjectLinkSupport, &out) != 0 || !out) return nullptr;
  return static_cast<Yardlow::Extension::IObjectLinkSupport*>(out);
}

}  // namespace

// The static is built once, on the first call, and the reference stays valid afterwards, so
// callers may keep it.
const ParametricDefinitionByName& DatamarkDefinition() {
  static const ParametricDefinitionByName definition{kObjectStrings, "DatamarkObjectName", 0, false, false,
                                                     false,          false,                false};
  return definition;
}

// Each row gives the parameter's name, the resource pair for its shown text (null for the "__"
// rows), the imperial and the metric default, the kind and the choice list id. The two defaults of
// a length are the same measure: 15mm / 25.4 is 0.5905 inch. The row with the empty name ends the
// table, so new rows go before it. The array is static and must not be freed by the caller.
const ParamEntryByName* DatamarkParams() {
  const char* o = kObjectStrings;
  // The imperial lengths carry the inch mark.
  static const ParamEntryByName params[] = {
      {"Use Leader", o, "UseLeader", "True", "True", kBoolean, 0},
      {"Leader Type", o, "LeaderType", "Line", "Line", kPopup, 128},
      {"Shoulder Length", o, "ShoulderLength", "0.5905\"", "15mm", kLength, 0},
      {"Leader Radius", o, "LeaderRadius", "0.5905\"", "15mm", kLength, 0},
      {"Use Marker", o, "UseMarker", "False", "False", kBoolean, 0},
      {"Leader/Shoulder Class", o, "LeaderShoulderClass", "", "", kClass, 0},
      {"Horizontal Position", o, "HorizontalPosition", "Auto", "Auto", kPopup, 129},
      {"Move Behaviour", o, "MoveBehaviour", "Leader End", "Leader End", kPopup, 130},
      {"Allow Mult Att Points", o, "MultAttPoints", "False", "False", kBoolean, 0},
      {"X Offset", o, "XOffset", "0", "0", kCoordX, 0},
      {"Y Offset", o, "YOffset", "0", "0", kCoordY, 0},
      {"Leader Length", o, "LeaderLength", "1.1811\"", "30mm", kLength, 0},
      {"Leader Angle", o, "LeaderAngle", "45", "45", kAngle, 0},
      {"Align to Walls", o, "AlignToWalls", "False", "False", kBoolean, 0},
      {"Always Display ETD Dialog", o, "AlwaysDisplayETDDialog", "False", "False", kBoolean, 0},
      {"__Marker", nullptr, nullptr, "", "", kText, 0},
      {"__Marker Style", nullptr, nullptr, "0", "0", kInteger, 0},
      {"__Marker Angle", nullptr, nullptr, "15", "15", kInteger, 0},
      {"__Marker Size", nullptr, nullptr, "0.125", "0.125", kReal, 0},
      {"__Marker Width", nullptr, nullptr, "0", "0", kReal, 0},
      {"__Marker Thickness Basis", nullptr, nullptr, "34", "34", kInteger, 0},
      {"__Marker Thickness", nullptr, nullptr, "0.05", "0.05", kReal, 0},
      {"__RefOffsetX", nullptr, nullptr, "0", "0", kLength, 0},
      {"__RefOffsetY", nullptr, nullptr, "0", "0", kLength, 0},
      {"__RefOffsetZ", nullptr, nullptr, "0", "0", kLength, 0},
      {"__Bezier Length Factor 1", nullptr, nullptr, "-1", "-1", kReal, 0},
      {"__Bezier Length Factor 2", nullptr, nullptr, "-1", "-1", kReal, 0},
      {"__Bezier Offset1", nullptr, nullptr, "0", "0", kLength, 0},
      {"__Bezier Offset2", nullptr, nullptr, "0", "0", kLength, 0},
      {"__Edit Tag Layout", nullptr, nullptr, "", "", kKind14, 0},
      {"__Was Moved", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"__Is For Updating", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"__Is For Moving", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"__Was Rotated From OIP", nullptr, nullptr, "True", "True", kBoolean, 0},
      {"__MoveOffsetX", nullptr, nullptr, "0", "0", kLength, 0},
      {"__MoveOffsetY", nullptr, nullptr, "0", "0", kLength, 0},
      {"__MoveOffsetZ", nullptr, nullptr, "0", "0", kLength, 0},
      {"__LeaderEndX", nullptr, nullptr, "0", "0", kLength, 0},
      {"__LeaderEndY", nullptr, nullptr, "0", "0", kLength, 0},
      {"__Version", nullptr, nullptr, "2400", "2400", kInteger, 0},
      {"__RefCenterX", nullptr, nullptr, "0", "0", kLength, 0},
      {"__RefCenterY", nullptr, nullptr, "0", "0", kLength, 0},
      {"__RefCenterZ", nullptr, nullptr, "0", "0", kLength, 0},
      {"__RefWallOffset", nullptr, nullptr, "0", "0", kLength, 0},
      {"__IsRefWallCenterLeftSide", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"__RefCenterOffsetFromWall", nullptr, nullptr, "0", "0", kLength, 0},
      // Stored files carry this name cut after "Offse".
      {"__RefWallCenterOffse", nullptr, nullptr, "0", "0", kLength, 0},
      {"__IsRefWallLeftSide", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"__RefOffsetFromWall", nullptr, nullptr, "0", "0", kLength, 0},
      {"__IsCompensateAngleUsed", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"__IsBubbleFlipped", nullptr, nullptr, "False", "False", kBoolean, 0},
      {"Offset Mode", o, "OffsetMode", "Local", "Local", kPopup, 131},
      {"Wall Alignment", o, "WallAlignment", "Center Line", "Center Line", kPopup, 132},
      {"Scaling", o, "Scaling", "None", "None", kPopup, 133},
      {"Scale Text", o, "ScaleText", "False", "False", kBoolean, 0},
      {"X Scale", o, "XScale", "2", "2", kReal, 0},
      {"Y Scale", o, "YScale", "2", "2", kReal, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return params;
}

// The first column is the list id that a kPopup row of DatamarkParams names, and the second is the
// stored value, which the defaults there must match exactly: "Move Behaviour" points to list 130
// and defaults to its "Leader End". The row with id 0 ends the table.
const ChoiceEntryByName* DatamarkChoices() {
  const char* o = kObjectStrings;
  static const ChoiceEntryByName choices[] = {
      {128, "Line", o, "Line"},
      {128, "Arc", o, "Arc"},
      {128, "Bezier", o, "Bezier"},
      {129, "Left", o, "Left"},
      {129, "Right", o, "Right"},
      {129, "Auto", o, "Auto"},
      {130, "Entire Tag", o, "EntireTag"},
      {130, "Leader End", o, "LeaderEnd"},
      {131, "Global", o, "Global"},
      {131, "Local", o, "Local"},
      {132, "Unconstrained", o, "Unconstrained"},
      {132, "Center Line", o, "CenterLine"},
      {132, "Left Edge", o, "LeftEdge"},
      {132, "Right Edge", o, "RightEdge"},
      {133, "None", o, "None"},
      {133, "Symmetric", o, "Symmetric"},
      {133, "Asymmetric", o, "Asymmetric"},
      {0, "", nullptr, nullptr},
  };
  return choices;
}

// Document codes and increment texts are left out of the test, so a tag whose fields use only
// those still counts as needing nothing.
bool CTagData::NeedsNothing() const {
  return fPIONamesSet.empty() && fFormatNamesSet.empty() && fIFCEntitiesSet.empty() && fIFCPSetsSet.empty() &&
         fObjectFunctionSet.empty();
}

void CollectFieldRequirements(KDObjectHandle tagOrStyle, bool checkRecords, CTagData& out) {
  Utilities::CollectFieldReferences(tagOrStyle, checkRecords, out);
}

void CollectFieldRequirements(KDObjectHandle tagOrStyle, CTagData& out) {
  CollectFieldRequirements(tagOrStyle, kRecordCheckMode, out);
}

// Also answers 0 while the host interface is not set, so comparing the result with one of the type
// constants simply fails.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

// The tags are gathered into a list of their own, so a caller can unlink them while walking the
// result without shifting the link indexes this loop relies on. A null object gives an empty list.
std::vector<KDObjectHandle> TagsLinkedTo(KDObjectHandle object) {
  std::vector<KDObjectHandle> tags;
  const int16_t count = object && gSDK ? gSDK->GetObjectLinkCount(object) : int16_t(0);
  for (int16_t i = 0; i < count; ++i) {
    int16_t kind = 0;
    int32_t second = 0;
    KDObjectHandle other = gSDK->GetObjectLink(object, i, kind, second);
    // The object may carry links of other kinds, and the kind alone does not show that the other
    // end is a data tag, so both are tested.
    if (kind == kLinkObjectToTag && IsDatamark(other)) tags.push_back(other);
  }
  return tags;
}

// The type test comes first, so the parametric wrapper is only built and asked for its name on a
// handle that is a parametric object; null ends at the first test.
bool IsPluginObjectNamed(KDObjectHandle h, const char* universalName) {
  return h && TypeOf(h) == kParametricType &&
         YDFC::YDObjects::YDParametricObj(h).GetParametricName().EqualNoCase(TXString(universalName));
}

bool IsDatamark(KDObjectHandle h) { return YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, kDatamarkTypeID); }

// Sets one link in each direction, so that the tag can be found from the object and the object
// from the tag. Without the link interface neither is set.
void LinkTagToObject(KDObjectHandle object, KDObjectHandle tag) {
  Yardlow::Extension::IObjectLinkSupport* links = LinkSupport();
  if (!links) return;
  links->AddLink(object, kLinkObjectToTag, tag);
  links->AddLink(tag, kLinkTagToObject, object);
  links->Release();
}

// Removes exactly the pair that LinkTagToObject adds; leaving one behind would keep one side
// pointing at the other. The component record on the tag is not touched.
void UnlinkTagFromObject(KDObjectHandle object, KDObjectHandle tag) {
  Yardlow::Extension::IObjectLinkSupport* links = LinkSupport();
  if (!links) return;
  links->RemoveLink(object, kLinkObjectToTag, tag);
  links->RemoveLink(tag, kLinkTagToObject, object);
  links->Release();
}

// On false, out keeps the value it had. HasValue is asked before reading, so a stored 0 is told
// apart from no identifier at all.
bool CObjDatamark::GetComponentID(uint64_t& out) const {
  YDDataSerializerSimple record(GetHandle(), kComponentTag);
  if (!GetHandle() || !record.Load() || !record.HasValue(kComponentPath, kComponentKey)) return false;
  out = record.GetBytes8(kComponentPath, kComponentKey, uint64_t(0));
  return true;
}

void CObjDatamark::SetComponentID(uint64_t id) {
  YDDataSerializerSimple record(GetHandle(), kComponentTag);
  // Loaded before the write so that what the record already holds is present when it is saved
  // again. The result is not checked, so a failed load does not keep the new identifier from being
  // set.
  record.Load();
  record.SetBytes8(kComponentPath, kComponentKey, id);
  record.Save(false);
}

void CObjDatamark::StoreWallPlace(KDObjectHandle tagged, const YDPoint3D& leaderEnd) {
  // Round walls have their own type and leave here, as does any tag that does not use the wall's
  // start point; the three parameters then keep their earlier values.
  if (!tagged || YDObject(tagged).GetType() != kWallType || !Utilities::UsesWallStartPoint(GetHandle(), true)) return;
  double along = 0, distance = 0;
  bool left = false;
  // Only x and y of the leader end count; its height plays no part in the place on the wall.
  Utilities::ProjectOnWall(tagged, YDFC::Math::YDPoint2D(leaderEnd.x, leaderEnd.y),
                           Utilities::GetTagViewTransforms(tagged, GetHandle()), along, left, distance);
  // The three values describe one place together, the distance along the wall, the side and the
  // distance from it, so they are written as a set.
  SetParamReal("__RefWallOffset", along);
  SetParamBool("__IsRefWallLeftSide", left);
  SetParamReal("__RefOffsetFromWall", distance);
}

// The placement of a tag or another plug-in object through routines 297 /
// 298, which also tell the object's update supports of a placement set
// here. The host's GetObjectMatrix (operation 106) answers the same only
// while the object's own matrix is identity; a mirrored or tilted object's
// own matrix is composed into it, and that is not its placement.
YDTransformMatrix MatrixOf(KDObjectHandle h) {
  TransformMatrix m;
  // A null handle skips the host call and gives back the matrix as it was constructed.
  if (h) JD_GetEntityMatrix(gHostCallBack, h, &m);
  return YDTransformMatrix(m);
}

void SetMatrixOf(KDObjectHandle h, const YDTransformMatrix& m) {
  if (h) JD_SetEntityMatrix(gHostCallBack, h, *m.GetHostMatrix());
}

KDObjectHandle FindTaggedComponent(KDObjectHandle object, uint64_t componentID) {
  // Null for a lost component (or an extension that no longer names
  // components): the tag is then unassociated.
  return Utilities::FindComponentById(object, componentID);
}

double GetTagDrawingScale(KDObjectHandle tag) {
  // In a viewport's annotations the viewport's scale applies, else the
  // layer's.
  const double scale = Utilities::GetObjectScale(tag);
  // Zero, negative, infinite and NaN scales all become 1.0, so callers can divide by the result.
  // NaN already fails the comparison with 0, and isfinite catches infinity.
  return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

bool IsTagInStyleDefinition(KDObjectHandle tag) { return Utilities::IsInDatamarkStyle(tag); }

}  // namespace Datamark::Data
