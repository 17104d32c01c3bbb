/*
 * Builds a configuration of count equal flags; a flag of 257 is stored as 1.
 */
#include "EdgesConfiguration.h"

namespace Shelving {

EdgesConfiguration EdgesConfiguration::Uniform(size_t count, int flag) const {
  EdgesConfiguration out(count);
  for (size_t i = 0; i < count; ++i) out.Append(int16_t(uint8_t(flag)));
  return out;
}

}  // namespace Shelving
