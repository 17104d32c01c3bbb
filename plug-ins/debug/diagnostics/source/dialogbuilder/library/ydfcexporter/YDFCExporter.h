// The C++ export of a layout: a dialog class of the SDK dialog framework in a
// header and a source file, and the control ID constants shown in a dialog.
// The per-control sections come from three writers: constants, data-exchange
// members with their bindings, and the push buttons' event handlers.
#pragma once

#include <string>

#include "dialogbuilder/controls/ControlVisitor.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/ysexporter/ExportContext.h"

namespace DialogBuilder::Library::YDFCExporter {

using Controls::CControlData;
using YSExporter::ExportContext;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IStdFile;

// Turns the controls of a layout into pieces of C++ text, one control at a time. The three element
// listeners receive each control through OnElement, and two of them are also visitors, so the
// control's kind picks the Visit method that supplies the generated type and call names. Their
// settings come from a shared ExportContext held by reference, which must outlive them.
// CYDFCExporter owns that context and takes the traverser that supplies the controls as an
// argument of its writing methods.
class CConstantExporter : public IElementsListener {
 public:
  CConstantExporter(IStdFile* file, const ExportContext& context) : fFile(file), fContext(context) {}
  // Leaves fFile null, so results of this form are read from the text getters rather than from a
  // file.
  CConstantExporter(const std::string& separator, const ExportContext& context)
      : fContext(context), fSeparator(separator) {}
  void SetNameWidth(uint64_t width) { fWidth = width; }
  void OnElement(CDBControl* control) override;
  // Builds a new string from what has been gathered so far: empty before a traversal, complete
  // only after it.
  TXString GetDefineText() const { return TXString(fDefines); }
  TXString GetEnumText() const { return TXString(fEnums); }
  uint64_t GetMaxControlID() const { return fMaxID; }

 private:
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  std::string fSeparator;
  uint64_t fWidth = 0;
  uint64_t fMaxID = 0;
  std::string fDefines, fEnums;
};

class CDDXExporter : public IElementsListener, public Controls::CUniformControlVisitor {
 public:
  // The mode is fixed here and has no setter, so declarations and bindings each need their own
  // exporter object and traversal.
  CDDXExporter(IStdFile* file, const ExportContext& context, bool declare)
      : fFile(file), fContext(context), fDeclare(declare) {}
  void OnElement(CDBControl* control) override;
  // Empty on purpose: a control that ends up here adds nothing to the generated class.
  void VisitAny(CControlData&) override {}
  // The strings are text for the generated source, not types used here; a check box passes "bool"
  // as the value type and "CheckButton" as the call name.
  void VisitCheckBox(CControlData& d) override { One(d, "bool", "CheckButton"); }
  void VisitRadioButton(CControlData& d) override { One(d, "bool", "RadioButton"); }
  void VisitEditIntegerBox(CControlData& d) override { One(d, "Sint32", "EditInteger"); }
  void VisitEditRealBox(CControlData& d) override;
  void VisitEditTextBox(CControlData& d) override { One(d, "TXString", "EditText"); }
  void VisitEditSearchBox(CControlData& d) override { One(d, "TXString", "SearchEditBox"); }
  void VisitEditPasswordBox(CControlData& d) override { One(d, "TXString", "EditPassword"); }
  void VisitTextPopup(CControlData& d) override { One(d, "short", "PulldownMenu"); }
  void VisitMarkerPopup(CControlData& d) override { One(d, "SMarkerPopupValue", "MarkerPopup"); }
  void VisitPatternPopup(CControlData& d) override {
    // One control carries two values here: a "short" with the suffix "Index" and a
    // "Tools::CRGBColor" with the suffix "Color", both under the single call name "PatternPopup".
    Two(d, "short", "Index", "Tools::CRGBColor", "Color", "PatternPopup");
  }
  void VisitLWPopup(CControlData& d) override { One(d, "short", "LineWeightPopup"); }
  void VisitLSPopup(CControlData& d) override { One(d, "short", "LineStylePopup"); }
  void VisitLineAttrPopup(CControlData& d) override {
    Two(d, "short", "LineStyle", "short", "LineWeight", "LineAttribsPopup");
  }
  void VisitColorPopup(CControlData& d) override { One(d, "Tools::CRGBColor", "ColorPopup"); }
  void VisitSlider(CControlData& d) override { One(d, "Sint32", "Slider"); }
  void VisitCheckGroup(CControlData& d) override { One(d, "bool", "CheckGroupBox"); }
  void VisitRadioGroup(CControlData& d) override { One(d, "bool", "RadioGroupBox"); }
  void VisitClassPopup(CControlData& d) override {
    Two(d, "TXString", "Value", "short", "Selection", "ChooseClassPopup");
  }
  void VisitSearchablePopup(CControlData& d) override { One(d, "short", "SearchablePulldownMenu"); }

 private:
  // The inline visits leave extra empty.
  void One(const CControlData& d, const char* type, const char* call, const std::string& extra = std::string());
  // Each type is followed by its own suffix, which keeps the two names of one control apart.
  void Two(const CControlData& d, const char* type1, const char* suffix1, const char* type2, const char* suffix2,
           const char* call);
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  bool fDeclare;
};

class CEventHandlersExporter : public IElementsListener, public Controls::CUniformControlVisitor {
 public:
  CEventHandlersExporter(IStdFile* file, const ExportContext& context, bool declare, bool dispatch)
      : fFile(file), fContext(context), fDeclare(declare), fDispatch(dispatch) {}
  void OnElement(CDBControl* control) override;
  void VisitAny(CControlData&) override {}
  // The one visit in this class that can write; VisitAny does nothing.
  void VisitPushButton(CControlData& d) override;

 private:
  YCOMPtr<IStdFile> fFile;
  const ExportContext& fContext;
  bool fDeclare, fDispatch;
};

class CYDFCExporter {
 public:
  CYDFCExporter();
  virtual ~CYDFCExporter() = default;
  void Export();
  void ShowControlIDs();
  // The two texts the constants dialog shows: #define lines and an enum.
  void BuildControlIDs(const CLayerTraverser& traverser, TXString& defines, TXString& enumeration);
  // The traverser brings the controls, while layout-wide settings such as the controls prefix sit
  // in fContext, so both must come from the same layer. Keep the context unchanged between this
  // call and WriteSource, or the two files may disagree on names.
  void WriteHeader(IFileIdentifier* file, const CLayerTraverser& traverser);
  void WriteSource(IFileIdentifier* file, const CLayerTraverser& traverser);
  // Hands out the exporter's own context, not a copy, so a change made through it affects later
  // writes.
  ExportContext& Context() { return fContext; }

 private:
  std::string ClassName() const;
  ExportContext fContext;
};

}  // namespace DialogBuilder::Library::YDFCExporter
