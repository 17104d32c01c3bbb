/*
 * Turns a reshape of a furniture object into moves of its fittings. One helper maps the changed
 * parameter to part names and the other to a vector, both through the presenter's own getters, and
 * OnParameterChanged applies the two together to a model loaded for that call.
 */
#include "CabinetReshape3D.h"

#include "CabinetPartFittings.h"
#include "CabinetPluginObject.h"
#include "CabinetSlaveKeeper.h"
#include "FurnitureModel.h"

namespace Shelving {

void CabinetReshape3DPresenter::OnBeforeChange(KDObjectHandle object) { RefreshCustomParts(object); }

TXStringArray PartNamesForHandle(Reshape3DPresenter& presenter, const TXString& parameter,
                                 const IPartIDRegistry& registry) {
  if (parameter.EqualNoCase(presenter.GetWidthParameterName())) return RightPartNames(registry);
  if (parameter.EqualNoCase(presenter.GetHeightParameterName())) return TopPartNames(registry);
  if (parameter.EqualNoCase(presenter.GetDepthParameterName())) return BackPartNames(registry);
  return TXStringArray();
}

YDPoint3D MoveVectorForHandle(Reshape3DPresenter& presenter, const TXString& parameter, double delta) {
  if (parameter.EqualNoCase(presenter.GetWidthParameterName())) return {delta, 0, 0};
  if (parameter.EqualNoCase(presenter.GetDepthParameterName())) return {0, delta, 0};
  if (parameter.EqualNoCase(presenter.GetHeightParameterName())) return {0, 0, delta};
  return {0, 0, 0};
}

void CabinetReshape3DPresenter::OnMoveParts(KDObjectHandle object, const DrawerTransformData& data, bool) {
  if (!object) return;
  FurnitureModelHolder holder;
  if (FurnitureModel* model = holder.Load(object)) model->MoveHook(data);
}

void CabinetReshape3DPresenter::OnParameterChanged(KDObjectHandle object, const TXString& parameter, double delta) {
  if (!object) return;
  FurnitureModelHolder holder;
  FurnitureModel* model = holder.Load(object);
  // The registry is dereferenced just below, so a model without one ends the change here, before a
  // fitting moves.
  if (!model || !model->GetPartIDRegistry()) return;
  const TXStringArray names = PartNamesForHandle(*this, parameter, *model->GetPartIDRegistry());
  // A width change of 50 moves the right part's fittings by (50, 0, 0). A parameter that matches
  // no getter gives no names and a zero vector, yet MoveFittings and EndOfChangeHook still run.
  model->MoveFittings(FittingsTransformData(MoveVectorForHandle(*this, parameter, delta)), names);
  model->EndOfChangeHook();
}

}  // namespace Shelving
