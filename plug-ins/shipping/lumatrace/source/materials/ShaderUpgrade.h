// Legacy shader records into current ones on the same texture and back.
#pragma once

#include "YDTypes.h"

namespace Lumatrace {

// The current record that approximates a legacy one (made on the texture),
// or null when the legacy kind has none or the host made no record. A glass
// reflectivity also leaves a Fresnel reflectivity record; the answer is the
// glass record.
KDObjectHandle UpgradeShaderRecord(KDObjectHandle texture, KDObjectHandle legacy);
// The legacy record that stands for a current one, or null.
KDObjectHandle DowngradeShaderRecord(KDObjectHandle texture, KDObjectHandle current);

}  // namespace Lumatrace
