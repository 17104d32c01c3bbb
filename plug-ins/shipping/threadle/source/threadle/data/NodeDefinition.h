// What a node's own script declares about the node: its type, localized
// name, help, list-absorb flag, controls and data ports. Learned by running
// the script alone in the NodeDef mode and kept on the node as JSON.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "threadle/controller/ChartData.h"
#include "threadle/data/RunContexts.h"
#include "threadle/data/ScriptCodeMap.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/YDVariant.h"

namespace Threadle::Data {

struct SOIPControl {
  TXString varName;
  TXString text;
  TXString description;
  int32_t type = 0;
  YDVariant value;
  std::vector<TXString> popupChoices;
  YDVariant minValue;
  YDVariant maxValue;
};

struct SPortDefinition {
  TXString name;
  TXString locName;
  TXString description;
  int32_t valSize = -1;
};

class CNodeDefinition {
 public:
  // A null handle gives an empty definition: nothing is read or run.
  explicit CNodeDefinition(KDObjectHandle node);
  CNodeDefinition(const CNodeDefinition&) = default;
  CNodeDefinition& operator=(const CNodeDefinition&) = default;
  virtual ~CNodeDefinition() = default;

  void Rebuild();
  void RefreshKeepingValues();
  // The definition as it stands into the node's five parameters (type,
  // localized type, help, controls, ports), without running the script.
  void WriteAll();
  void SaveControls();
  // The script functions call this ReadNodeDefinition; the definition that
  // declares it names it RunDefinition, and that name holds.
  void RunDefinition(bool controls, bool ports);
  bool ReadControls(const TXString& text);
  bool ReadPorts(const TXString& text);
  TXString WriteControls() const;
  TXString WritePorts() const;

  const TXString& GetNodeType() const { return fNodeType; }
  const TXString& GetNodeLocalizedType() const { return fNodeLocalizedType; }
  const TXString& GetNodeHelp() const { return fNodeHelp; }
  std::vector<SOIPControl>& GetControls() { return fControls; }
  const std::vector<SOIPControl>& GetControls() const { return fControls; }
  const std::vector<SPortDefinition>& GetInputPorts() const { return fInputs; }
  const std::vector<SPortDefinition>& GetOutputPorts() const { return fOutputs; }
  const TXString& GetInputPortLocalizedName(size_t index) const { return fInputs.at(index).locName; }
  const TXString& GetOutputPortLocalizedName(size_t index) const { return fOutputs.at(index).locName; }
  bool IsListAbsorb();
  bool SetPortValueSize(bool input, size_t index, int32_t size);
  int32_t GetPortValueSize(bool input, size_t index);
  void SetStoredControlValue(size_t index, uint32_t value);
  SScriptCodeMap& GetCodeMap() { return fCodeMap; }
  // Chart records that travel with the definition; the definition run
  // leaves them to the chart code.
  std::vector<Controller::NodeChartData>& GetChartRecords() { return fChartRecords; }

 private:
  void Run(bool controls, bool ports, bool refresh);

  YDFC::YDObjects::YDParametricObj fNode;
  TXString fNodeType, fNodeLocalizedType, fNodeHelp;
  std::vector<SOIPControl> fControls;
  std::vector<SPortDefinition> fInputs, fOutputs;
  std::vector<Controller::NodeChartData> fChartRecords;
  SScriptCodeMap fCodeMap;
};

}  // namespace Threadle::Data
