// The library's own object node-data factory.
#include "tessera/Camera.h"
#include "tessera/Joints.h"
#include "tessera/Light.h"
#include "tessera/ObjectKinds.h"
#include "tessera/Sky.h"
#include "tessera/Takes.h"
#include "tessera/TagNodeData.h"
#include "tessera/Variation.h"
#include "tessera/WeightTag.h"
#include "tessera/Memory.h"
#include "tessera/NodeGraph.h"

namespace Tessera {

NodeData* LibraryObjectNodeData(int32_t type, bool& known, BaseList2D*) {
  known = false;
  switch (type) {
    case CameraIds::kType: known = true; return new CameraObjectData();
    case LightIds::kType: known = true; return new LightObjectData();
    case SkyIds::kObjectType: known = true; return new SkyShaderObjectData();
    case ObjectKindIds::kCloud: known = true; return new CloudData();
    case ObjectKindIds::kCloudGroup: known = true; return new CloudGroupData();
    case ObjectKindIds::kLevelOfDetail: known = true; return new LodObjectData();
    case ObjectKindIds::kMeshDeformer: known = true; return new MeshDeformerObjectData();
    case ObjectKindIds::kInstance: known = true; return new InstanceObjectData();
    case ObjectKindIds::kVolumeBuilder: known = true; return new VolumeBuilderData();
    case ObjectKindIds::kVolumeGroup: known = true; return new VolumeGroupData();
    // The rendering module's table of object kinds calls this data class
    // ZoVavozFractureVoronoiObject; the library's class list, which defines
    // the class, names it CloneryFractureVoronoiObject, and that name holds.
    case ObjectKindIds::kFracture: known = true; return new CloneryFractureVoronoiObject();
    case ObjectKindIds::kPointGenerator: known = true; return new PointGenerator();
    case ObjectKindIds::kSkin: known = true; return new SkinObjectData();
    case JointIds::kJoint: known = true; return new JointObjectData();
    default: return nullptr;
  }
}

NodeData* LibraryTagNodeData(int32_t type, bool& known, BaseList2D*) {
  known = true;
  switch (type) {
    case TagDataIds::kHairLight: return new HairLightTagData();
    // The rendering module's table of tag kinds calls this class
    // HNWeightTagData; the library's class list, which defines it, names it
    // SDWeightTagData, and that name holds.
    case TagDataIds::kSubdivisionWeights: return new SDWeightTagData();
    case GvIds::kExpressionTag: return new GvExpressionData();
    case WeightTagIds::kWeightTag: return new WeightTagData();
    default: known = false; return nullptr;
  }
}

NodeData* LibraryShaderNodeData(int32_t type, bool& known, BaseList2D*) {
  known = type == kVariationShaderType;
  return known ? new VariationShaderData() : nullptr;
}

}  // namespace Tessera
