// Which edges of a part's profile are treated (take the edge material) and
// which are plain: one flag per edge in the profile's edge order, and the
// factories of the standard configurations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Shelving {

class EdgesConfiguration {
 public:
  explicit EdgesConfiguration(size_t count = 0) { fFlags.reserve(count); }
  EdgesConfiguration(std::initializer_list<int16_t> flags) : fFlags(flags) {}
  EdgesConfiguration(const EdgesConfiguration&) = default;
  EdgesConfiguration& operator=(const EdgesConfiguration&) = default;
  virtual ~EdgesConfiguration() = default;

  virtual EdgesConfiguration FrontMemberEdges() const { return {1, 0, 1, 0}; }
  virtual EdgesConfiguration AllEdges() const { return Uniform(4, 1); }
  virtual EdgesConfiguration NoEdges() const { return Uniform(4, 0); }
  virtual EdgesConfiguration PanelEdges() const { return {1, 0, 0, 0}; }
  virtual EdgesConfiguration PlinthEdges() const { return {0, 1, 1, 1}; }
  virtual EdgesConfiguration ScribeEdges() const { return {0, 1, 1, 1}; }
  virtual EdgesConfiguration FrontEdgeOnly() const { return {1, 0, 0, 0}; }
  virtual EdgesConfiguration Uniform(size_t count, int flag) const;
  virtual EdgesConfiguration NoEdgesAlias() const { return NoEdges(); }
  virtual EdgesConfiguration FrontEdgeOnlyAlias() const { return FrontEdgeOnly(); }

  const std::vector<int16_t>& Flags() const { return fFlags; }
  void Append(int16_t flag) { fFlags.push_back(flag); }
  bool operator==(const EdgesConfiguration& other) const { return fFlags == other.fFlags; }

 private:
  std::vector<int16_t> fFlags;
};

// A top or bottom board that runs through: its end edges show outside the
// carcass and are treated too.
class EdgesConfigurationContiniousUnitshelf : public EdgesConfiguration {
 public:
  EdgesConfigurationContiniousUnitshelf() = default;
  EdgesConfiguration FrontMemberEdges() const override { return {1, 1, 1, 1}; }
  EdgesConfiguration PanelEdges() const override { return {1, 1, 0, 1}; }
};

}  // namespace Shelving
