#include "dialogbuilder/library/ysexporter/ExportContext.h"

#include <cstdio>
#include <ctime>

#include "HostQuery.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/library/NameTools.h"
#include "TXStringArray.h"
#include "ydfc/ui/TextUtils.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::Library::YSExporter {

using namespace Yardlow::Filing;

void ExportContext::Load(KDObjectHandle layer) {
  layout.LoadFromLayer(layer);
  layout.Normalize();
}

TXString FormatExportTimeStamp() {
  tzset();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%.4d:%.2d:%.2dT%.2d:%.2d:00", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
  return TXString(text);
}

namespace {
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsNumber(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  bool dot = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9')
      ++digits;
    else if (s[i] == '.' && !dot)
      dot = true;
    else
      return false;
  }
  return digits > 0;
}
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

// The texts of a layout are outside input (a layout comes from an imported
// file as often as from the user), and the exports write them into scripts
// and sources that run. Written as they stand, a quote, a line break or a
// parenthesis in a label, name or size would end a literal or an expression
// early and add code of its own to the generated file. So every text that
// becomes code is reduced to an identifier or a number, every text that
// becomes a literal is escaped in the language's own way, and a text that
// becomes part of a file name cannot leave the export's folder; a text that
// is already an identifier, a number or a plain label comes out as the
// exporters have always written it.
std::string IdentifierOf(const TXString& text) {
  std::string out = CNameTools(text).GetIdentifier().GetStdString();
  if (!out.empty() && out[0] >= '0' && out[0] <= '9') out.insert(out.begin(), '_');
  return out;
}

std::string FileNamePart(const TXString& text) {
  std::string out = text.GetStdString();
  for (char& c : out)
    if (c == '/' || c == '\\') c = '_';
  if (out == "." || out == "..") out = "_";
  return out;
}

std::string PrefixOf(const ExportContext& context) { return IdentifierOf(context.layout.controlsPrefix); }

std::string ConstantOf(const ExportContext& context, const Controls::CControlData& data) {
  std::string name = PrefixOf(context) + CNameTools(data.constName).GetIdentifier().GetStdString();
  if (name.empty()) return "_";
  if (name[0] >= '0' && name[0] <= '9') name.insert(name.begin(), '_');
  return name;
}

std::string OperandOf(const TXString& text, const char* fallback) {
  const std::string raw = Trimmed(text.GetStdString());
  if (raw.empty()) return fallback;
  if (IsNumber(raw)) return raw;
  CNameTools tools(text);
  if (raw.size() > 1 && raw[0] == '#') {
    std::string rest = IdentifierOf(TXString(raw.substr(1)));
    if (!rest.empty() && rest[0] == '_' && raw.size() > 1 && raw[1] >= '0' && raw[1] <= '9') rest.erase(0, 1);
    return "_grpWidth_" + rest;
  }
  if (raw.size() > 1 && raw[0] == '$') {
    std::string name = IdentifierOf(TXString(raw.substr(1)));
    return name.empty() ? std::string(fallback) : name;
  }
  for (char c : raw)
    if (!IsWordChar(c)) return fallback;
  return (raw[0] >= '0' && raw[0] <= '9') ? std::string(fallback) : raw;
}

std::string PlainLiteral(const std::string& s, bool python) {
  std::string out = "'";
  if (python) {
    for (unsigned char c : s) {
      switch (c) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
          } else {
            out += char(c);
          }
      }
    }
    return out + "'";
  }
  // Pascal form: a quote doubled; a character the literal cannot hold joins
  // the literal as CHR(n).
  for (unsigned char c : s) {
    if (c == '\'') {
      out += "''";
    } else if (c < 0x20 || c == 0x7F) {
      out += "' + CHR(" + std::to_string(int(c)) + ") + '";
    } else {
      out += char(c);
    }
  }
  return out + "'";
}

std::string LiteralOf(const TXString& text, bool python) {
  CNameTools tools(text);
  return PlainLiteral((tools.IsVariable() ? tools.GetDefaultText() : text).GetStdString(), python);
}

void WriteLine(IStdFile* file, const std::string& line) {
  if (file) file->WriteStringLine(TXString(line));
}

void WriteUnicodeLine(IStdFile* file, const std::string& line) {
  if (file) file->WriteUnicodeStringLine(TXString(line));
}

YCOMPtr<IStdFile> OpenNewFile(IFileIdentifier* target) {
  YCOMPtr<IStdFile> file = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!file || !target) return {};
  // Exported scripts and string files are host text files: CR LF line ends.
  file->SetTextMode(1);
  target->DeleteOnDisc();
  if (file->OpenNewWrite(target) != 0) return {};
  return file;
}

void EnsureFolder(IFileIdentifier* file) {
  if (!file) return;
  IFolderIdentifier* raw = nullptr;
  if (file->GetFolder(&raw) != 0 || !raw) return;
  YCOMPtr<IFolderIdentifier> folder;
  folder.Attach(raw);
  bool exists = false;
  if (folder->ExistsOnDisk(exists) == 0 && !exists) folder->CreateOnDisk();
}

bool ReportLocked(IFileIdentifier* file) {
  bool exists = false, locked = false;
  if (!file || file->ExistsOnDisk(exists) != 0 || !exists || file->IsLocked(locked) != 0 || !locked) return false;
  TXString path;
  file->GetFileFullPath(path);
  YDFC::YDUI::YDDialog::AlertMessage(TXIndexedResourceString(13100, 4, 0).GetText() + path, TXString());
  return true;
}

std::vector<std::string> SplitLines(const TXString& text) {
  // Windows line ends first, then the reversed pair left over, so that
  // "\r\n\r" ends one line; whatever CR or LF remains ends a line of its own.
  TXString joined = text;
  joined.Replace(TXString("\r\n"), TXString("\n"));
  joined.Replace(TXString("\n\r"), TXString("\n"));
  TXStringArray parts;
  TokenizeString(joined, parts, TXString("\r\n"));
  std::vector<std::string> out;
  for (size_t i = 0; i < parts.GetSize(); ++i) out.push_back(parts[i].GetStdString());
  return out;
}

}  // namespace DialogBuilder::Library::YSExporter
