// Request 21130: a text object moved and turned by a transform matrix (its
// anchor carried by the matrix, its angle turned by the matrix's x axis).
#include <cmath>

#include "TextTransformRequest.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

bool TransformText(void* in, void*) {
  if (!in) return false;
  const auto* block = static_cast<const TextTransformRequest*>(in);
  Object* text = ObjOf(block->object, {kTextNode});
  if (!text) return false;
  const double* m = block->matrix;  // rows x, y, z, then the offset
  const WorldPt at{text->location.y, text->location.x};
  const double x = m[0] * at.x + m[3] * at.y + m[9];
  const double y = m[1] * at.x + m[4] * at.y + m[10];
  const ObjectId id = Document::IdOf(block->object);
  geom::Move(Doc(), id, x - at.x, y - at.y, 0);
  const double degrees = std::atan2(m[1], m[0]) * 180.0 / M_PI;
  if (std::fabs(degrees) > 1e-9) geom::Rotate(Doc(), id, WorldPt{y, x}, degrees);
  return true;
}

void InstallTextTransforms(Host& host) { host.Requests()[kTextTransformRequest] = &TransformText; }

HostPart partTextTransforms("text transforms", &InstallTextTransforms);

}  // namespace
}  // namespace ydhost
