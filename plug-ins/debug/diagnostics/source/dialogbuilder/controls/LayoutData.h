// The layout-wide data of one dialog, kept on its layer as a serializer tree
// in a block tagged "LDOD", and the translator of those blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "IYDUnknown.h"
#include "dialogbuilder/controls/ControlData.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace DialogBuilder::Controls {

constexpr OSType kLayoutDataTag = 0x4C444F44;  // "LDOD"

struct SStringEntry {
  TXString name;
  TXString constant;
};
struct SStringTable {
  int32_t id = 0;
  TXString name;
  std::vector<SStringEntry> strings;
};
struct SVariable {
  TXString name, type, winValue, macValue;
};

class CLayoutData : public CSerializableData {
 public:
  CLayoutData();
  void WriteTo(YDFC::Tools::YDDataSerializer& serializer) const override;
  bool ReadFrom(YDFC::Tools::YDDataSerializer& serializer) override;
  virtual void Normalize();

  bool LoadFromLayer(KDObjectHandle layer);
  bool SaveToLayer(KDObjectHandle layer) const { return SaveToAuxData(layer, kLayoutDataTag); }
  static bool HasLayoutData(KDObjectHandle layer);

  bool GetShowControlIDs() const { return showControlIDs; }
  void SetShowControlIDs(bool v) { showControlIDs = v; }
  bool GetExportXmlInScript() const { return exportXmlInScript; }
  void SetExportXmlInScript(bool v) { exportXmlInScript = v; }
  bool GetInsertResIncludes() const { return insertResIncludes; }
  void SetInsertResIncludes(bool v) { insertResIncludes = v; }
  void GetTables(std::vector<SStringTable>& out) const { out = tables; }
  // Sorted by id as unsigned numbers.
  void SetTables(const std::vector<SStringTable>& in);
  void GetVariables(std::vector<SVariable>& out) const { out = variables; }
  void SetVariables(const std::vector<SVariable>& in) { variables = in; }

  TXString name;
  TXString nameSpace;
  TXString title;
  TXString okText;
  TXString okHelp;
  TXString cancelText;
  TXString cancelHelp;
  bool hasHelpBox = true;
  bool resizableWidth = false;
  bool resizableHeight = false;
  int32_t stringStartID = 0;
  bool helpStringsInTable = false;
  int32_t helpStringStartID = 0;
  bool altStringSupport = false;
  int32_t altStringStartID = 0;
  bool addTablesToDialogResource = true;
  TXString controlsPrefix;
  TXString resourceConstantPrefix;
  TXString precode;
  TXString functions;
  bool exportIndexedResource = false;
  TXString resourceRoot;

 private:
  std::vector<SStringTable> tables;
  bool showControlIDs = true;
  bool exportXmlInScript = true;
  bool insertResIncludes = true;
  std::vector<SVariable> variables;
};

inline constexpr YDIID kLayoutDataTranslateClass = YDIID::FromString("{DCFFF62E-1820-4F88-950A-8F93D6564FEA}");

// Re-stores every text of a layout data tree as a text value.
void TranslateLayoutTree(YDFC::Tools::YDDataSerializer& tree);

class CLayoutDataTranslate : public YCOMImmediateImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  explicit CLayoutDataTranslate(CallBackBlock* = nullptr) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override { tags.push_back(int32_t(kLayoutDataTag)); }
  // 0: the blocks are serializer trees, translated by TranslateTree.
  int32_t GetTranslationMode(int32_t) override { return 0; }
  void TranslateData(int32_t, YDFC::Tools::YDDataSerializerSimple&) override {}
  void TranslateTree(void*, YDFC::Tools::YDDataSerializer& tree) override { TranslateLayoutTree(tree); }
  void ReleaseOwner() override {
    if (IYDUnknown* owner = fOwner) {
      fOwner = nullptr;
      owner->Release();
    }
  }
};

}  // namespace DialogBuilder::Controls
