// What every code export of a layout shares: its settings object, the time
// stamp of file headers, and the text forms a layout's texts take when they
// become code. Labels, names and sizes are the user's texts: every literal a
// generator writes is a real literal of its language (quotes doubled or
// escaped, line breaks and control characters spelled out), and every text
// written as code is a valid identifier or number, so that no layout text can
// change what a generated script does.
#pragma once

#include <string>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "dialogbuilder/controls/LayoutData.h"

namespace DialogBuilder::Library::YSExporter {

class ExportContext {
 public:
  ExportContext() = default;
  // Loads the layout data of the layer and normalises it.
  void Load(KDObjectHandle layer);

  bool useStringResources = true;
  Controls::CLayoutData layout;
  bool randomTexts = false;
  TXString resourcePath;
};

TXString FormatExportTimeStamp();

// The letters, digits and underscores of a text up to its first "(";
// "_" first when it would begin with a digit.
std::string IdentifierOf(const TXString& text);
// A text of the layout used as part of a file name: a path separator becomes
// "_", and "." or ".." alone becomes "_", so the file stays in its folder.
std::string FileNamePart(const TXString& text);
// The controls prefix as code (its identifier form).
std::string PrefixOf(const ExportContext& context);
// The constant of a control: prefix and identifier form of its "constName".
std::string ConstantOf(const ExportContext& context, const Controls::CControlData& data);
// A size, offset or value written as code: a number stays, a width group
// "#name" becomes its variable "_grpWidth_name", a variable reference "$name"
// the variable; any other text becomes "0". Empty texts give the fallback.
std::string OperandOf(const TXString& text, const char* fallback = "0");
// A text between quotes of the generated language, with the quotes: the
// default text of a variable reference, or the text itself.
std::string LiteralOf(const TXString& text, bool python);
// The same for a text that is no variable reference.
std::string PlainLiteral(const std::string& utf8, bool python);

// Lines into the host's text file; the lines of a string file, which began
// with the text marker, in the marker's encoding.
void WriteLine(Yardlow::Filing::IStdFile* file, const std::string& line);
void WriteUnicodeLine(Yardlow::Filing::IStdFile* file, const std::string& line);
// A standard file opened new on the target, the old file deleted first;
// null when the host gives none or the open fails.
YCOMPtr<Yardlow::Filing::IStdFile> OpenNewFile(Yardlow::Filing::IFileIdentifier* target);
// The folder of the file made when it is missing.
void EnsureFolder(Yardlow::Filing::IFileIdentifier* file);
// True (after the locked-file alert) when the file exists and may not be written.
bool ReportLocked(Yardlow::Filing::IFileIdentifier* file);
// The text split into lines: CR LF and LF CR become LF, then CR and LF split;
// empty lines inside stay, a trailing empty part goes.
std::vector<std::string> SplitLines(const TXString& text);

}  // namespace DialogBuilder::Library::YSExporter
