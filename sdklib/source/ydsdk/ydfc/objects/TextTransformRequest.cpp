#include "TextTransformRequest.h"

#include <algorithm>

#include "HostTypes.h"
#include "ObjectsHost.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"

void TransformObjectOrText(KDObjectHandle h, bool isText, const TransformMatrix& matrix, bool transform3D,
                           bool transform2D) {
  if (!h) return;
  if (isText) {
    if (!gSDK) return;
    TextTransformRequest block;
    block.object = h;
    const double* values = &matrix.mat[0][0];
    std::copy(values, values + 12, block.matrix);
    gSDK->HostRequest(kTextTransformRequest, &block, nullptr);
    return;
  }
  YDFC::YDObjects::YDObject(h).TransformObject(YDFC::Math::YDTransformMatrix(matrix), transform3D, transform2D);
}
