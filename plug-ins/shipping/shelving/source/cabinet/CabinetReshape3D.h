// The cabinet's 3D reshape: the handles stand for "Width", "Height" and
// "Depth", and a drag moves the fittings of the side it displaces (the right
// side for the width, the top for the height, the back for the depth).
#pragma once

#include "PartIDRegistry.h"
#include "Reshape3D.h"

namespace Shelving {

// Its operations keep the names of the reshape presenter it derives from:
// the cabinet's BeforeChange is OnBeforeChange, WidthParameter,
// HeightParameter and DepthParameter are the Get...ParameterName getters,
// FollowDimensionChange is OnParameterChanged and FollowMove is OnMoveParts.
class CabinetReshape3DPresenter : public Reshape3DPresenter {
 public:
  // The custom parts are brought up to date before the change.
  void OnBeforeChange(KDObjectHandle object) override;
  TXString GetWidthParameterName() override { return TXString("Width"); }
  TXString GetHeightParameterName() override { return TXString("Height"); }
  TXString GetDepthParameterName() override { return TXString("Depth"); }
  void OnParameterChanged(KDObjectHandle object, const TXString& parameter, double delta) override;
  // The object's model is loaded and given the move.
  void OnMoveParts(KDObjectHandle object, const DrawerTransformData& data, bool) override;
};

// The part names whose fittings follow a change of the parameter (compared
// without case); none for another parameter.
TXStringArray PartNamesForHandle(Reshape3DPresenter& presenter, const TXString& parameter,
                                 const IPartIDRegistry& registry);
// The move of those fittings: the change along x for the width, y for the
// depth, z for the height.
YDPoint3D MoveVectorForHandle(Reshape3DPresenter& presenter, const TXString& parameter, double delta);

}  // namespace Shelving
