// The statement writers of the script exports: creation statements, the
// relations that place the controls, control constants, width groups,
// alignments, edge bindings and the set-up case of the test dialog's handler.
// Each walks the layout as an elements or relations listener and writes its
// lines, in the Yardscript or the Python form, into the export's open file.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogbuilder/controls/ControlVisitor.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/ysexporter/ExportContext.h"

namespace DialogBuilder::Library::YSExporter {

using Controls::CControlData;
using Yardlow::Filing::IStdFile;

// The dialog item number of the layout's left control in generated scripts.
constexpr int32_t kLeftControlItem = 12605;

class CCreationExporter : public IElementsListener, public Controls::IControlVisitor {
 public:
  CCreationExporter(IStdFile* file, const ExportContext& context, bool python)
      : fPython(python), fFile(file), fContext(context) {}
  void OnElement(CDBControl* control) override;

  void VisitSeparator(CControlData& d) override;
  void VisitStaticText(CControlData& d) override;
  void VisitCenteredStaticText(CControlData& d) override;
  void VisitRightStaticText(CControlData& d) override;
  void VisitStyledStaticText(CControlData& d) override;
  void VisitPushButton(CControlData& d) override;
  void VisitColorButton(CControlData& d) override;
  void VisitCheckBox(CControlData& d) override;
  void VisitThreeStateCheckBox(CControlData& d) override;
  void VisitRadioButton(CControlData& d) override;
  void VisitEditIntegerBox(CControlData& d) override;
  void VisitEditRealBox(CControlData& d) override;
  void VisitEditTextBox(CControlData& d) override;
  void VisitEditSearchBox(CControlData& d) override;
  void VisitEditPasswordBox(CControlData& d) override;
  void VisitListBox(CControlData& d) override;
  void VisitListBrowser(CControlData& d) override;
  void VisitTextPopup(CControlData& d) override;
  void VisitTextEnhancedPopup(CControlData& d) override;
  void VisitMarkerPopup(CControlData& d) override;
  void VisitPatternPopup(CControlData& d) override;
  void VisitLWPopup(CControlData& d) override;
  void VisitLSPopup(CControlData& d) override;
  void VisitLineAttrPopup(CControlData& d) override;
  void VisitColorPopup(CControlData& d) override;
  void VisitImagePopup(CControlData& d) override;
  void VisitSlider(CControlData& d) override;
  void VisitGradientSlider(CControlData& d) override;
  void VisitStaticTextGroup(CControlData& d) override;
  void VisitCheckGroup(CControlData& d) override;
  void VisitRadioGroup(CControlData& d) override;
  void VisitPullDownMenuGroup(CControlData& d) override;
  void VisitTabControl(CControlData& d) override;
  void VisitTabPane(CControlData& d) override;
  void VisitSwapControl(CControlData& d) override;
  void VisitSwapPane(CControlData& d) override;
  void VisitStandardIconControl(CControlData& d) override;
  void VisitImagePanel(CControlData& d) override;
  void VisitSymbolDisplayControl(CControlData& d) override;
  void VisitCustomControl(CControlData& d) override;
  void VisitTreeControl(CControlData& d) override;
  void VisitPushButtonIcon(CControlData& d) override;
  void VisitClassPopup(CControlData& d) override;
  void VisitDesignLayerPopup(CControlData& d) override;
  void VisitSheetLayerPopup(CControlData& d) override;
  void VisitImageControlPath(CControlData& d) override;
  void VisitSearchablePopup(CControlData& d) override;

  std::string FormatControlIdExpression(const CControlData& d) const;

 private:
  void Emit(const std::string& statement);
  std::string Key(const CControlData& d, bool pane = false) const;
  // The text argument: the variable of a "$" label, else GetStr(key).
  std::string Text(const CControlData& d, bool pane = false) const;
  std::string Bool(bool value) const;
  void Labelled(const char* call, CControlData& d, const std::string& tail = std::string());
  std::string ClampedWidth(const CControlData& d) const;
  std::string ValueLiteral(const CControlData& d) const;

  bool fPython;
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
};

class CObjectRelationsExporter : public IElementRelationsListener, public Controls::CUniformControlVisitor {
 public:
  CObjectRelationsExporter(IStdFile* file, const ExportContext& context, bool python);
  void OnInnerRelation(CDBControl* parent, CDBControl* container, CDBControl* inner) override;
  void OnRightRelation(CDBControl* parent, CDBControl* control, CDBControl* right) override;
  void OnBelowRelation(CDBControl* parent, CDBControl* control, CDBControl* below) override;

  void VisitAny(CControlData&) override { WriteRelation(); }
  void VisitTabControl(CControlData&) override { WritePaneOfControl("Tab"); }
  void VisitSwapControl(CControlData&) override { WritePaneOfControl("Swap"); }
  void VisitTabPane(CControlData&) override { WritePaneRelation("Tab"); }
  void VisitSwapPane(CControlData&) override { WritePaneRelation("Swap"); }

 private:
  struct Conditional {
    TXString anchorName;
    TXString condition;
  };
  void Side(int32_t kind, CDBControl* parent, CDBControl* control, CDBControl* other);
  std::string Condition(const TXString& condition, bool negated) const;
  std::string FormatRelationStatement(const std::string& condition, int32_t kind, const std::string& first,
                                      const CControlData& related) const;
  std::string FormatPaneStatement(const std::string& condition, const char* word, const std::string& control,
                                  const std::string& pane) const;
  void WriteRelation();
  void WritePaneOfControl(const char* word);
  void WritePaneRelation(const char* word);

  bool fPython;
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  int32_t fKind = 0;
  CControlData* fParent = nullptr;
  CControlData* fAnchor = nullptr;
  CControlData* fRelated = nullptr;
  std::unordered_map<int64_t, Conditional> fConditionals;
};

class CConstantExporter : public IElementsListener {
 public:
  CConstantExporter(IStdFile* file, const ExportContext& context, bool python)
      : fFile(file), fContext(context), fPython(python) {}
  void SetNameWidth(uint64_t width) { fWidth = width; }
  void OnElement(CDBControl* control) override;
  TXString GetLeftControlHelpLine() const { return fLeftHelp; }

 private:
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  bool fPython;
  uint64_t fWidth = 0;
  TXString fLeftHelp;
};

class CControlWidthGroupsExporter : public IElementsListener {
 public:
  CControlWidthGroupsExporter(IStdFile* file, const ExportContext& context, bool python = false)
      : fFile(file), fContext(context), fPython(python) {}
  void SetDeclareMode();
  void SetComputeMode();
  void OnElement(CDBControl* control) override;
  void WriteWidthAssignments();

 private:
  struct NoCase {
    bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
  };
  void DeclareWidthGroup(const CControlData& d);
  void AddWidthSource(const CControlData& d);

  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  bool fPython;
  bool fDeclare = false, fCompute = false;
  std::map<TXString, std::vector<std::string>, NoCase> fGroups;
};

class CAlignmentsExporter : public IElementsListener {
 public:
  CAlignmentsExporter(const ExportContext& context, bool python) : fPython(python), fContext(context) {}
  void OnElement(CDBControl* control) override;
  void WriteAlignments(IStdFile* file);

 private:
  struct AlignmentExportEntry {
    TXString group;
    int32_t edge = 0, mode = 0;
    std::string control;
  };
  std::vector<AlignmentExportEntry> fEntries;
  bool fPython;
  const ExportContext& fContext;
};

class CYSBindingsExporter : public IElementsListener {
 public:
  CYSBindingsExporter(IStdFile* file, const ExportContext& context, bool python)
      : fPython(python), fFile(file), fContext(context) {}
  void OnElement(CDBControl* control) override;

 private:
  bool fPython;
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
};

class CYSHandlerExporter : public IElementsListener, public Controls::CUniformControlVisitor {
 public:
  CYSHandlerExporter(IStdFile* file, const ExportContext& context) : fFile(file), fContext(context) {}
  void SetPass(int32_t pass) { fPass = pass; }
  void OnBegin() override;
  void OnEnd() override;
  void OnElement(CDBControl* control) override;

  void VisitAny(CControlData& d) override { Common(d); }
  void VisitCheckBox(CControlData& d) override { Boolean(d); }
  void VisitThreeStateCheckBox(CControlData& d) override { Boolean(d); }
  void VisitRadioButton(CControlData& d) override { Boolean(d); }
  void VisitCheckGroup(CControlData& d) override { Boolean(d); }
  void VisitRadioGroup(CControlData& d) override { Boolean(d); }
  void VisitListBox(CControlData& d) override { Choices(d); }
  void VisitTextPopup(CControlData& d) override { Choices(d); }
  void VisitPullDownMenuGroup(CControlData& d) override { Choices(d); }
  void VisitListBrowser(CControlData& d) override;
  void VisitSwapControl(CControlData& d) override;

 private:
  std::string Item(const CControlData& d) const;
  bool Common(const CControlData& d);
  void Boolean(const CControlData& d);
  void Choices(const CControlData& d);

  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  int32_t fPass = 0;
};

}  // namespace DialogBuilder::Library::YSExporter
