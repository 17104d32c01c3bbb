// The input of host request 21130, which transforms a text object the way
// the host moves and turns texts: the object, the twelve values of a host
// transform matrix and three zero entries.
#pragma once

#include <cstdint>

#include "YDTypes.h"

inline constexpr int16_t kTextTransformRequest = 21130;

struct TextTransformRequest {
  KDObjectHandle object = nullptr;
  double matrix[12] = {};
  double zeros[3] = {};
};
static_assert(sizeof(TextTransformRequest) == 16 * 8);

struct TransformMatrix;

// Transforms an object by a host matrix: a text through request 21130 (the
// host moves and turns texts itself), any other object through
// `YDObject::TransformObject` with the two switches.
void TransformObjectOrText(KDObjectHandle h, bool isText, const TransformMatrix& matrix, bool transform3D,
                           bool transform2D);
