// Request 21130: a text object moved and turned by a transform matrix (its
// anchor carried by the matrix, its angle turned by the matrix's x axis; a
// mirroring matrix mirrors its reading direction and its justification so
// that it still reads from left to right).
#include <cmath>

#include "HostRequestBlock.h"
#include "TextTransformRequest.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

bool TransformText(void* in, void*) {
  if (!in) return false;
  const auto* block = static_cast<const HostRequestBlock*>(in);
  if (block->count < kTextTransformRecords) return false;
  Object* text = ObjOf(block->records[0].Handle(), {kTextNode});
  if (!text) return false;
  double m[12];  // rows x, y, z, then the offset
  for (int i = 0; i < 12; ++i) m[i] = block->records[1 + i].real;
  const WorldPt at{text->location.y, text->location.x};
  const double x = m[0] * at.x + m[3] * at.y + m[9];
  const double y = m[1] * at.x + m[4] * at.y + m[10];
  const ObjectId id = Document::IdOf(block->records[0].Handle());
  geom::Move(Doc(), id, x - at.x, y - at.y, 0);
  if (m[0] * m[4] - m[1] * m[3] < 0) {
    // A mirror keeps the text readable: it runs along its mirrored reading
    // direction turned half round, from the other side of its anchor.
    const double a = (text->text ? text->text->angle : 0) * M_PI / 180.0;
    const double dx = m[0] * std::cos(a) + m[3] * std::sin(a), dy = m[1] * std::cos(a) + m[4] * std::sin(a);
    TextData& d = Own(Doc().Change(id).text);
    d.angle = std::atan2(-dy, -dx) * 180.0 / M_PI;
    if (std::fabs(d.angle) < 1e-9) d.angle = 0;
    if (d.justification == 1 || d.justification == 3) d.justification = int16_t(4 - d.justification);
    return true;
  }
  const double degrees = std::atan2(m[1], m[0]) * 180.0 / M_PI;
  if (std::fabs(degrees) > 1e-9) geom::Rotate(Doc(), id, WorldPt{y, x}, degrees);
  return true;
}

void InstallTextTransforms(Host& host) { host.Requests()[kTextTransformRequest] = &TransformText; }

HostPart partTextTransforms("text transforms", &InstallTextTransforms);

}  // namespace
}  // namespace ydhost
