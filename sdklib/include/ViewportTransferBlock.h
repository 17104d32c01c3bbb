// The block of host request 3604, in and out: a viewport's settings copied
// at a pick-up (make-copy form), moved from that copy onto a target (apply
// form) or the host's copy dropped (release form).
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"

struct ViewportTransferBlock {
  KDObjectHandle first = nullptr;   // the source viewport, or the copy
  KDObjectHandle second = nullptr;  // out: the copy; or the target
  uint8_t makeCopy = 0;             // 16
  uint8_t otherDocument = 0;        // 17
  uint8_t classVisibility = 0;      // 18
  uint8_t layerVisibility = 0;      // 19
  uint8_t classOverrides = 0;       // 20
  uint8_t layerOverrides = 0;       // 21
  uint8_t dataVisualization = 0;    // 22
  uint8_t renderProperties = 0;     // 23
  uint8_t reserved = 0;             // 24
  uint8_t otherProperties = 0;      // 25
  uint8_t release = 0;              // 26
  uint8_t resultA = 0, resultB = 0, resultC = 0, resultD = 0;  // 27-30
};
static_assert(offsetof(ViewportTransferBlock, makeCopy) == 16 && offsetof(ViewportTransferBlock, resultD) == 30,
              "the request's byte offsets");
