// The data tag object: a parametric object of the host ("Data Tag") that
// annotates one other object with texts computed from that object's data.
// CObjDatamark is the record every other part of the tag reads and writes
// the tag through: its parameters by name, its association with the tagged
// object (host links 36 and 37, and the component record 'sutc'), and where
// the tag's leader ends.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/utilities/FieldReferences.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace Datamark::Data {

inline constexpr const char* kDatamarkName = "Data Tag";
inline constexpr const char* kObjectStrings = "ExtObjDatamark";
inline constexpr const char* kToolStrings = "ExtToolDatamark";
// The host's type identifier of data tags (object property 1165).
inline constexpr int16_t kDatamarkTypeID = 599;
inline constexpr int16_t kLinkObjectToTag = 36;
inline constexpr int16_t kLinkTagToObject = 37;
inline constexpr int32_t kComponentTag = 0x73757463;  // 'sutc'

// Host object types the tag code tests.
enum : int16_t {
  kLineType = 2,
  kLocusType = 17,
  kTextType = 10,
  kGroupType = 11,
  kSymbolType = 15,
  kLayerType = 31,
  kRootType = 32,
  kRecordType = 48,
  kWallType = 68,
  kParametricType = 86,
  kRoundWallType = 89,
  kViewportType = 122,
};

// The parameter table (57 entries and the closing one) and the six choice
// lists, built on first use (the texts need the module's string partition).
const YDFC::ExtensionSupport::ParamEntryByName* DatamarkParams();
const YDFC::ExtensionSupport::ChoiceEntryByName* DatamarkChoices();
const YDFC::ExtensionSupport::ParametricDefinitionByName& DatamarkDefinition();

// What the fields of a tag (or a tag style) need of a tagged object.
// The tag data's sets are the scan's sets under the names the tag's own
// checks use: fPIONamesSet is objectTypes, fFormatNamesSet recordFormats,
// fIFCEntitiesSet ifcEntities (its entity flag is ownIfcEntities),
// fIFCPSetsSet ifcPropertySets, fObjectFunctionSet objectCodes,
// fGeneralFunctionSet documentCodes, fIncrementingValueSet incrementTexts.
class CTagData : public Utilities::CFieldReferences {
 public:
  CTagData() = default;
  CTagData(const CTagData& other) : CFieldReferences(other), ownIfcEntities(other.ownIfcEntities) {}
  CTagData& operator=(const CTagData& other) {
    CFieldReferences::operator=(other);
    ownIfcEntities = other.ownIfcEntities;
    return *this;
  }

  Utilities::NameSet& fPIONamesSet = objectTypes;
  Utilities::NameSet& fFormatNamesSet = recordFormats;
  Utilities::NameSet& fIFCEntitiesSet = ifcEntities;
  Utilities::NameSet& fIFCPSetsSet = ifcPropertySets;
  Utilities::NameSet& fObjectFunctionSet = objectCodes;
  Utilities::NameSet& fGeneralFunctionSet = documentCodes;
  Utilities::NameSet& fIncrementingValueSet = incrementTexts;

  TXString GetValidPIOName() const { return Utilities::GetSingleObjectType(*this); }
  TXString GetValidIFCEntity() const { return Utilities::GetCommonIfcEntity(*this); }
  bool HasConflicts() const { return Utilities::HasIncompatibleReferences(*this); }
  bool NeedsNothing() const;
  void Clear() override {
    Utilities::CFieldReferences::Clear();
    ownIfcEntities.clear();
  }
  void OnOwnIfcEntity(const TXString& entity) override { ownIfcEntities.insert(entity); }

  // The entity flag: entities whose own attributes a field reads. An object
  // that has such an entity only from its second source lacks those
  // attributes.
  Utilities::NameSet ownIfcEntities;
};

// The requirements of a tag's layout (or of a group) in a mode: with the
// record check the data check looks record formats up in the document, as
// for an existing tag or a style (mode 1).
inline constexpr bool kRecordCheckMode = true;
void CollectFieldRequirements(KDObjectHandle tagOrStyle, bool checkRecords, CTagData& out);
// The same in the mode for an existing tag.
void CollectFieldRequirements(KDObjectHandle tagOrStyle, CTagData& out);

// The host type of an object; 0 for null.
int16_t TypeOf(KDObjectHandle h);
// The data tags linked to an object (kind 36), in link order.
std::vector<KDObjectHandle> TagsLinkedTo(KDObjectHandle object);

// A data tag: a plug-in object whose type identifier is 599.
bool IsDatamark(KDObjectHandle h);

void LinkTagToObject(KDObjectHandle object, KDObjectHandle tag);
void UnlinkTagFromObject(KDObjectHandle object, KDObjectHandle tag);

class CObjDatamark : public YDFC::YDObjects::YDParametricObj {
 public:
  explicit CObjDatamark(KDObjectHandle h) : YDParametricObj(h) {}
  CObjDatamark(const TXString& universalName, const YDFC::Math::YDPoint2D& location, double angle)
      : YDParametricObj(universalName, location, angle) {}
  ~CObjDatamark() override = default;

  // The tagged object (or, with useComponent, the component the 'sutc'
  // record names; null when that component is gone). location receives the
  // reference point of what was found, in world coordinates or, with
  // toTagSpace, in the tag's own. The tag object's own interface names
  // this GetAssociatedObject; the tag module's use of it, used by the
  // tag's update support, field relations and style routines, calls it
  // GetTaggedObject: the class's own name holds.
  KDObjectHandle GetAssociatedObject(YDFC::Math::YDPoint3D* location, bool toTagSpace, bool useComponent);
  // The component identifier of the 'sutc' record; false when there is none.
  bool GetComponentID(uint64_t& out) const;
  void SetComponentID(uint64_t id);

  // On a straight wall in plan, the leader end's place relative to the wall.
  void StoreWallPlace(KDObjectHandle tagged, const YDFC::Math::YDPoint3D& leaderEnd);
};

// A plug-in object of the type of that universal name (case ignored).
bool IsPluginObjectNamed(KDObjectHandle h, const char* universalName);
// A "Slab": its members are what a tag describes.
// A slab: a parametric object whose parameter record format is "Slab".
inline bool IsSlab(KDObjectHandle h) {
  return YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(h, TXString("Slab"));
}

// The placement matrix of an object (its entity matrix) and its setter.
YDFC::Math::YDTransformMatrix MatrixOf(KDObjectHandle h);
void SetMatrixOf(KDObjectHandle h, const YDFC::Math::YDTransformMatrix& m);

// The member of an object that carries the component identifier; null when
// none, or when the object's type offers no component identifiers.
KDObjectHandle FindTaggedComponent(KDObjectHandle object, uint64_t componentID);
// The scale the tag is drawn at: the scale of its layer (the active layer
// when it has none).
double GetTagDrawingScale(KDObjectHandle tag);
// A tag inside a plug-in style's symbol definition.
bool IsTagInStyleDefinition(KDObjectHandle tag);

}  // namespace Datamark::Data
