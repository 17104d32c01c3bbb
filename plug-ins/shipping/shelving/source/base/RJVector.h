// The module's vector: a standard vector under the module's own name, the
// base of its lists of values (handle lists, construction-group materials).
#pragma once

#include <vector>

namespace Shelving {

template <class T>
class RJVector : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  RJVector() = default;
};

}  // namespace Shelving
