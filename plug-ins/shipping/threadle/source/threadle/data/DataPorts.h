// A node's input and output ports with their wires, stored on the node object
// in the tagged containers "TPIN" and "TPOT". Every wire is kept on both of its
// nodes; links name nodes by their identifiers in the document.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Threadle::Data {

struct SInputLink {
  int32_t sourceNodeID = 0;
  uint8_t sourceOutput = 0;
};

struct SInputPort {
  TXString name;
  std::vector<SInputLink> links;
};

struct SOutputLink {
  int32_t targetNodeID = 0;
  int32_t targetInput = 0;  // stored in 8 bits
  double endX = 0, endY = 0;
};

struct SOutputPort {
  TXString name;
  std::vector<SOutputLink> links;
};

class CDataPorts {
 public:
  explicit CDataPorts(KDObjectHandle node);
  virtual ~CDataPorts() = default;

  std::vector<SInputPort>& GetInputPorts() { return fInputs; }
  std::vector<SOutputPort>& GetOutputPorts() { return fOutputs; }
  const std::vector<SInputPort>& GetInputPorts() const { return fInputs; }
  const std::vector<SOutputPort>& GetOutputPorts() const { return fOutputs; }
  void Clear() {
    fInputs.clear();
    fOutputs.clear();
  }
  void Save();
  KDObjectHandle GetNode() const { return fNode.GetHandle(); }

 private:
  void Load();

  YDFC::YDObjects::YDParametricObj fNode;
  std::vector<SInputPort> fInputs;
  std::vector<SOutputPort> fOutputs;
};

// The counts come from the document: a damaged or hostile one that says it
// holds millions of ports (or a negative number) would make the load build
// that many empty ports. A store that says more is cut here, a negative
// count reads as none.
inline constexpr int32_t kMaxStoredPorts = 1024;

}  // namespace Threadle::Data
