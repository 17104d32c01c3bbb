// What the host keeps of the KX library's requests that have no other home:
// the kind of the cursor shown and every kind asked for, in order; the
// language the host runs in; the drawing's reference point, when it has one;
// the active working plane, reported problems, pair answers and own values.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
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
  // The working plane new objects and tool points lie on (0 the ground).
  int32_t activePlanarRef = 0;
  // Problems reported by code, in order.
  std::vector<int16_t> problems;
  // The host's answers to the pair query by its two inputs; no entry leaves
  // the caller's values.
  std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> pairAnswers;
  // The own values of objects without a style, by object index.
  std::map<int32_t, double> ownValues;
  // The colour palette pop-up: each showing in order, and the user's choices
  // to come (colour index, by class); none left means the user closes it.
  struct PaletteShowing {
    int32_t dialog = 0, control = 0, top = 0, left = 0;
    bool classOffered = false;
    int16_t startColor = 0;
    bool startByClass = false;
  };
  std::vector<PaletteShowing> paletteShowings;
  std::deque<std::pair<int16_t, bool>> paletteChoices;
};

YDHOST_API KxHostSettings& KxHostSettingsOf(Host& host);

}  // namespace ydhost
