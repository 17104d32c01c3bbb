/*
 * Walks an object hierarchy with an explicit stack instead of recursion, and formats single
 * objects as text. The constructor stands on the start node and queues its neighbours; each
 * Advance pops one node and queues that node's neighbours in turn. Current becomes null once the
 * stack is empty, which is how a loop knows to stop.
 */
#include "device/NodeWalker.h"

#include <cstring>

#include "TXString.h"
#include "Win32Debug.h"
#include "tessera/BaseList2D.h"
#include "tessera/Memory.h"

namespace Lumatrace {

NodeTreeWalker::NodeTreeWalker(Tessera::BaseList4D* start) : fCurrent(start) {
  fVisited.insert(start);
  if (start) Expand(start);
}

void NodeTreeWalker::Push(Tessera::BaseList4D* node) {
  // Nodes are marked when queued, not when taken, so one reachable by two routes is queued once
  // and a cycle cannot keep the walk going.
  if (!node || !fVisited.insert(node).second) return;
  fPending.push_back(node);
}

// This runs for the start node too, so the walk also covers the siblings that follow it, not just
// its subtree.
void NodeTreeWalker::Expand(Tessera::BaseList4D* node) {
  // The sibling first, so the child is taken first.
  Push(dynamic_cast<Tessera::BaseList4D*>(node->GetNext()));
  Push(dynamic_cast<Tessera::BaseList4D*>(node->GetFirstChild()));
}

NodeTreeWalker& NodeTreeWalker::Advance() {
  if (fPending.empty()) {
    fCurrent = nullptr;
    return *this;
  }
  fCurrent = fPending.back();
  fPending.pop_back();
  Expand(fCurrent);
  return *this;
}

NodeTreeWalker* MakeNodeTreeWalker(Tessera::BaseList4D* start) { return new NodeTreeWalker(start); }
void NodeTreeWalker::Destroy(NodeTreeWalker* walker) { delete walker; }

std::string ObjectNameOrDefault(const Tessera::BaseList2D* element, const char* fallback) {
  if (!element) return fallback;
  char* text = element->GetName().EncodeCopy(Tessera::CodePage);
  // The text is copied into the string before the encoded buffer is freed; a null or empty name
  // gives the fallback.
  std::string out = text && *text ? text : fallback;
  if (text) Tessera::FreeMem(text);
  return out;
}

std::string DescribeObject(const Tessera::BaseList2D* object) {
  if (!object) return std::string();
  const char* type = "unknown type";
  switch (object->GetType()) {
    case 5100: type = "Opolygon"; break;
    case 5126: type = "Oinstance"; break;
    case 5140: type = "Onull"; break;
    default: break;
  }
  std::string text = ObjectNameOrDefault(object, "<no name>") + " (" + type + "):";
  for (int32_t i = 0; i < object->GetUniqueIDCount(); ++i) {
    int32_t app = 0;
    const uint8_t* data = nullptr;
    int64_t length = 0;
    if (!object->GetUniqueIDIndex(i, &app, &data, &length)) continue;
    text += "\n  - " + std::to_string(app) + ":";
    // Takes whole 4-byte words and ignores a remainder: 10 bytes print two numbers. An 8-byte id
    // therefore appears as two numbers.
    for (int64_t k = 0; data && k + 4 <= length; k += 4) {
      int32_t v = 0;
      std::memcpy(&v, data + k, 4);
      text += " " + std::to_string(v);
    }
  }
  return text + "\n";
}

void DescribeObjectForDebugger(const Tessera::BaseList2D* object) {
  if (!object) return;
  const TXString text(DescribeObject(object).c_str());
  OutputDebugStringW(text.GetData());
}

}  // namespace Lumatrace
