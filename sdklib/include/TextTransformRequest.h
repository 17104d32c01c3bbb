// Host request 21130, which transforms a text object the way the host moves
// and turns texts. Its input is a request block (HostRequestBlock.h) of
// sixteen records: record 0 refers to the object, records 1 to 12 hold the
// twelve values of a host transform matrix, records 13 to 15 zero.
#pragma once

#include <cstdint>

#include "YDTypes.h"

inline constexpr int16_t kTextTransformRequest = 21130;
inline constexpr int64_t kTextTransformRecords = 16;

struct TransformMatrix;

// Transforms an object by a host matrix: a text through request 21130 (the
// host moves and turns texts itself), any other object through
// `YDObject::TransformObject` with the two switches.
void TransformObjectOrText(KDObjectHandle h, bool isText, const TransformMatrix& matrix, bool transform3D,
                           bool transform2D);
