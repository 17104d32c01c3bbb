/*
 * Applies a matrix to one host object by one of two routes: text goes out as a block of tagged
 * records, any other object through the wrapper's TransformObject.
 */
#include "TextTransformRequest.h"


#include "HostRequestBlock.h"
#include "HostTypes.h"
#include "ObjectsHost.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"

void TransformObjectOrText(KDObjectHandle h, bool isText, const TransformMatrix& matrix, bool transform3D,
                           bool transform2D) {
  if (!h) return;
  if (isText) {
    if (!gSDK) return;
    HostRequestBlock block;
    block.count = kTextTransformRecords;
    for (int64_t i = 0; i < kTextTransformRecords; ++i) block.records[i].type = 0;
    block.records[0].SetHandle(h);
    const double* values = &matrix.mat[0][0];
    // Record 0 holds the handle, so value i goes to record i + 1: the twelfth value ends in record
    // 12.
    for (int i = 0; i < 12; ++i) block.records[1 + i].real = values[i];
    gSDK->HostRequest(kTextTransformRequest, &block, nullptr);
    return;
  }
  YDFC::YDObjects::YDObject(h).TransformObject(YDFC::Math::YDTransformMatrix(matrix), transform3D, transform2D);
}
