// What the host keeps of the KX library's requests that have no other home:
// the kind of the cursor shown and every kind asked for, in order; the
// language the host runs in; the drawing's reference point, when it has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostTypes.h"

#include "ydhost/Host.h"

namespace ydhost {

struct KxCursorState {
  int16_t kind = 0;
  std::vector<int16_t> requests;
};

YDHOST_API KxCursorState& KxCursorOf(Host& host);

struct KxHostSettings {
  std::u16string language = u"ENG";
  std::u16string languageDetail;
  bool hasReferencePoint = false;
  WorldPt referencePoint{};
  // Request 2022 in order: -1 opened (no input), else the input's low byte.
  std::vector<int16_t> importBrackets;
  // The document's identifier text (request 5582).
  std::u16string documentId;
};

YDHOST_API KxHostSettings& KxHostSettingsOf(Host& host);

}  // namespace ydhost
