// A depth-first, pre-order walk over a ZMD object hierarchy that visits each
// node once and depends only on the hierarchy's shape, and the one-object
// description the render device writes to the debugger output.
#pragma once

#include <list>
#include <string>
#include <unordered_set>

namespace Tessera {
class BaseList2D;
class BaseList4D;
}  // namespace Tessera

namespace Lumatrace {

class NodeTreeWalker {
 public:
  explicit NodeTreeWalker(Tessera::BaseList4D* start);
  Tessera::BaseList4D* Current() const { return fCurrent; }
  NodeTreeWalker& Advance();
  bool operator!=(const NodeTreeWalker& other) const { return fCurrent != other.fCurrent; }
  // Frees a walker made by MakeNodeTreeWalker; null is ignored.
  static void Destroy(NodeTreeWalker* walker);

 private:
  void Expand(Tessera::BaseList4D* node);
  void Push(Tessera::BaseList4D* node);

  std::list<Tessera::BaseList4D*> fPending;
  Tessera::BaseList4D* fCurrent;
  std::unordered_set<const void*> fVisited;
};

NodeTreeWalker* MakeNodeTreeWalker(Tessera::BaseList4D* start);

std::string ObjectNameOrDefault(const Tessera::BaseList2D* element, const char* fallback);
// The text that DescribeObjectForDebugger writes.
std::string DescribeObject(const Tessera::BaseList2D* object);
void DescribeObjectForDebugger(const Tessera::BaseList2D* object);

}  // namespace Lumatrace
