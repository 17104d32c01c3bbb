// The layout XML: the one exchange form of a layout (its layout data and the
// parametric objects of its layer), written to ".xml" files and embedded in
// generated scripts, read back from any of them through the host's XML
// service (no document type definition, no entities).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "dialogbuilder/controls/LayoutData.h"

namespace DialogBuilder::Library::Serializator {

// A text the host XML service reads from and writes into.
class CStringXMLData : public Yardlow::Filing::IXMLFileIOBuffer {
 public:
  CStringXMLData() = default;
  explicit CStringXMLData(const TXString& text) : fText(text.GetStdString()) {}
  Yardlow::Filing::YDError GetDataSize(size_t& size) override;
  Yardlow::Filing::YDError GetData(void* target, size_t count) override;
  Yardlow::Filing::YDError SetData(const void* source, size_t count) override;
  TXString GetText() const { return TXString(fText); }

 private:
  std::string fText;  // UTF-8
};

enum class ScriptKind { kYardscript, kPython };

// The XML text between the markers of a script, unescaped; empty when the
// markers are missing.
TXString ExtractScriptXML(const std::string& script, ScriptKind kind);
// The entries a script exporter appends after its own text, one written
// line each: the heading, then (with the layout text) the marked block, whose
// escaped layout text is one entry that keeps its own line breaks.
std::vector<TXString> ScriptXMLEntries(const TXString* xml, ScriptKind kind);
// The same entries as one text, each ended by a line break.
TXString EmbedInScript(const TXString& xml, ScriptKind kind);
// The heading alone: what a script keeps when the layout text cannot be made.
TXString ScriptXMLHeading(ScriptKind kind);

class CXMLSerializator {
 public:
  CXMLSerializator();
  virtual ~CXMLSerializator() = default;

  void ImportLayout();
  void ExportLayout();
  bool LayoutToString(TXString& out);
  bool WriteDocument(Yardlow::Filing::IXMLFile* xml);
  bool ReadDocument(Yardlow::Filing::IXMLFile* xml, const TXString& fileName);
  // Reads a script or an ".xml" file; false for anything that holds no layout.
  bool ImportFile(Yardlow::Filing::IFileIdentifier* file);

  void WriteLayoutData(const Controls::CLayoutData& data, Yardlow::Filing::IXMLFileNode* node);
  void ReadLayoutData(Controls::CLayoutData& data, Yardlow::Filing::IXMLFileNode* node);
  void WriteTextElement(Yardlow::Filing::IXMLFileNode* node, const char* name, const TXString& value,
                        const TXString& dflt);
  void WriteBoolElement(Yardlow::Filing::IXMLFileNode* node, const char* name, bool value, bool dflt);
  void WriteIntElement(Yardlow::Filing::IXMLFileNode* node, const char* name, int32_t value, int32_t dflt);
  TXString ReadTextElement(Yardlow::Filing::IXMLFileNode* node, const char* name, const TXString& dflt);
  bool ReadBoolElement(Yardlow::Filing::IXMLFileNode* node, const char* name, bool dflt);
  int32_t ReadIntElement(Yardlow::Filing::IXMLFileNode* node, const char* name, int32_t dflt);

  const std::map<TXString, TXString>& GetDefaults() const { return fDefaults; }

 private:
  std::map<TXString, TXString> fDefaults;
};

}  // namespace DialogBuilder::Library::Serializator
