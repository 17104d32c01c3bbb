/*
 * Writes the registered extensions of one kind, followed by the matching script plug-ins, as a
 * tab-delimited text table. ExportModuleLists runs the sequence for each list: save dialog, header
 * line, the registry's rows through Rows, then the plug-ins folder's rows through a listener that
 * is called back per file. Cells are matched to columns by position alone, so a new column has to
 * go into the header, the extension rows and the script rows at the same place. References
 * obtained from the host are released by the function that asked for them or by a YCOMPtr.
 */
#include "showmodules/ModuleLists.h"

#include <cstring>
#include <cwctype>
#include <memory>
#include <optional>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "IYSPluginFile.h"
#include "ModuleLink.h"
#include "Win32Rpc.h"
#include "showmodules/ShowModules.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"
#include "ydfc/tools/NumberUtils.h"

namespace ShowModules {

using Yardlow::Filing::IFileChooserDialog;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IStdFile;
namespace Ext = Yardlow::Extension;

namespace {

// The maker's help namespace: ids under it are not the documentation's.
constexpr const char* kHelpNamespacePrefix = "com.yardlow.help.";
// Host request codes for HostName: WriteMenuRows passes the first, WriteToolRows the second.
constexpr short kMenuNameRequest = 4136;
constexpr short kToolNameRequest = 4137;
// The standard folder of the plug-in files.
constexpr int32_t kPluginsFolder = 2;

// The cast through uint16_t makes a value with the top bit set print as a positive number: -1
// gives 65535, where Signed would give -1.
TXString Unsigned16(int16_t value) {
  TXString t;
  t << int(uint16_t(value));
  return t;
}
TXString Signed(int64_t value) { return TXString::FromInt64(value); }
TXString Flag(bool value) { return TXString(value ? "true" : "false"); }
// Keeps an unlisted code readable in the table instead of dropping it: 7 gives "<unknown 7>".
TXString Unknown(int32_t value) {
  TXString t("<unknown ");
  t << int(value);
  t += ">";
  return t;
}

// The identifier is copied field by field into a GUID because the conversion helpers take that
// type. The final false is where this differs from Braced in ShowModules.cpp, which passes true to
// get the form with braces.
TXString UuidText(const YDIID& id) {
  GUID guid{};
  guid.Data1 = id.data1;
  guid.Data2 = id.data2;
  guid.Data3 = id.data3;
  std::memcpy(guid.Data4, id.data4, sizeof(guid.Data4));
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::GUIDToUUIDBytes(guid, uuid);
  return YDFC::Tools::UUIDToText(uuid, false);
}

// A universal name that reads as a negative number stands for a name the
// host keeps under that number; the request puts it in place.
TXString HostName(const TXString& name, short request) {
  // Without the host object a negative name is returned as it is, so callers must cope with an
  // unresolved number in the text.
  if (name.atoi() >= 0 || !gSDK) return name;
  TXString resolved = name;
  // The copy is both the input and the output of the request; the caller's string is const and
  // stays unchanged.
  gSDK->HostRequest(request, &resolved, &resolved);
  return resolved;
}

// The default stands for kYSFunctionsList: ExportModuleLists drops kinds outside 0 to 3 before
// Rows gets here.
const YDIID& KindID(int32_t kind) {
  switch (kind) {
    case kMenuList:
      return IID_ExtensionKindMenu;
    case kParametricList:
      return IID_ExtensionKindParametric;
    case kToolList:
      return IID_ExtensionKindTool;
    default:
      return IID_ExtensionKindScriptFunctions;
  }
}

// The order of these names is the column order that the row writers follow by hand: 13 cells for a
// menu command, 12 for a parametric object, 28 for a tool. The arrays are static, so the returned
// pointer stays valid after the call; count is set on each path.
const char* const* Header(int32_t kind, size_t& count) {
  static const char* const menus[] = {"type",  "uuid",      "universal name", "title",   "category",
                                      "help text", "contextual help", "needs flags", "needs not flags",
                                      "created", "modified", "retired",        "path"};
  static const char* const parametrics[] = {
      "type",         "uuid",           "universal name",       "localized name",        "sub type",
      "reset on move", "reset on rotate", "wall insert on edge", "wall insert no break", "wall insert half break",
      "wall insert hide caps", "path"};
  static const char* const tools[] = {"type", "uuid", "universal name", "tool type", "title", "category",
                                      "help text", "message", "contextual help id", "parametric name",
                                      "pick and update", "needs screen plane", "needs 3D projection",
                                      "use 2D cursor", "constrain cursor", "need perspective",
                                      "show screen hints", "needs planar context", "icon spec", "image spec",
                                      "wait move distance", "constraint flags", "bar display",
                                      "min compatible ver", "created", "modified", "retired", "path"};
  // The last name heads an open-ended run: LibraryRows writes one cell per function, so a row can
  // be wider than this header.
  static const char* const libraries[] = {"type", "uuid", "universal name", "path", "function count",
                                          "functions list"};
  switch (kind) {
    case kMenuList:
      count = std::size(menus);
      return menus;
    case kParametricList:
      count = std::size(parametrics);
      return parametrics;
    case kToolList:
      count = std::size(tools);
      return tools;
    default:
      count = std::size(libraries);
      return libraries;
  }
}

// Only menus and tools have a second name, because the non-interactive export writes just those
// two lists.
const char* DefaultName(int32_t kind, bool interactive) {
  switch (kind) {
    case kMenuList:
      return interactive ? "MenuModulesList" : "MenuHelpIDs";
    case kParametricList:
      return "ParamModulesList";
    case kToolList:
      return interactive ? "ToolModulesList" : "ToolHelpIDs";
    default:
      return "YSFuncModulesList";
  }
}

// Asks the extension for a sink and hands it on only when it really has the wanted type. Attach
// takes over the reference that GetEventSink gave, so the YCOMPtr releases it later; a sink of
// another type is released here at once. The result is empty in that case and when there is no
// sink, so callers test it before use.
template <class Sink>
YCOMPtr<Sink> SinkOf(Ext::IExtension* extension, const YDIID& iid) {
  YCOMPtr<Sink> out;
  if (Ext::IEventSink* sink = extension->GetEventSink(iid)) {
    if (auto* typed = dynamic_cast<Sink*>(sink))
      out.Attach(typed);
    else
      sink->Release();
  }
  return out;
}

}  // namespace

void WriteMenuRows(IStdFile* file, const YDIID& id, Ext::IExtensionMenu& menu) {
  const TXString path = ModulePath(id);
  // A name that reads negative is resolved in place before each help text
  // is made, so the rows carry the resolved name too.
  TXString universal = menu.GetUniversalName();
  const TXString title = menu.GetTitle();
  const TXString category = menu.GetCategory();
  const TXString help = menu.GetHelpText();
  // The argument -1 asks for the help of the command itself, not of one item. The value is used
  // only when the chunk yields no items.
  const TXString commandHelp = menu.GetContextualHelp(-1);
  int16_t needs = 0, needsNot = 0, created = 0, modified = 0, retired = 0;
  menu.GetNeedsFlags(&needs, &needsNot);
  menu.GetVersionInfo(&created, &modified, &retired);
  // The items come from the second-version provider when the command has
  // one, even an empty one; only without it from the first version.
  YCOMPtr<Ext::IMenuChunk2Provider> second = SinkOf<Ext::IMenuChunk2Provider>(&menu, IID_IMenuChunkProvider);
  YCOMPtr<Ext::IMenuChunkProvider> first = SinkOf<Ext::IMenuChunkProvider>(&menu, kFirstMenuChunkProvider);
  // A borrowed pointer: second and first own the references and have to outlive the loop that
  // reads the items.
  Ext::IMenuChunkProvider* chunk = second ? second.Get() : first.Get();
  std::vector<std::pair<TXString, TXString>> pairs;  // title, contextual help
  // With no provider, or one without items, the count is 0 and the command is written as a single
  // row under its own title further down.
  const size_t items = chunk ? chunk->GetItemCount() : 0;
  // Each item's title and help id through the chunk providers' common
  // operations, GetItemName and GetItemContextualHelp: the names of the
  // menu-command kind that defines those providers, which the help-id
  // lists call GetItemTitle and GetItemHelpID.
  for (size_t i = 0; i < items; ++i) {
    // Once the host has replaced a negative name, the next passes get it back unchanged, so the
    // request is repeated only if the name still reads negative.
    universal = HostName(universal, kMenuNameRequest);
    pairs.emplace_back(chunk->GetItemName(i),
                       MakeContextualHelpText(chunk->GetItemContextualHelp(i), universal));
  }
  if (pairs.empty()) {
    universal = HostName(universal, kMenuNameRequest);
    pairs.emplace_back(title, MakeContextualHelpText(commandHelp, universal));
  }
  // The rows of one command differ only in title and contextual help. A chunk with three items
  // gives three rows that repeat the same identifier, flags, versions and path.
  for (const auto& [itemTitle, contextual] : pairs) {
    for (const TXString& cell : {TXString("SDK"), UuidText(id), universal, itemTitle, category, help, contextual,
                                 Unsigned16(needs), Unsigned16(needsNot), Signed(created), Signed(modified),
                                 Signed(retired), path})
      WriteCell(file, cell);
    file->WriteNewLine();
  }
}

namespace {

// Names the tool type, and for type 0 looks further: a tool that reports the plain type may still
// use one of the library's default sinks, which shows what it really draws. So type 3 gives
// "Rectangular", type 0 with the default rectangle sink gives "Rectangular (Default)", and type 6
// gives "<unknown 6>".
TXString ToolTypeName(Ext::IExtensionTool& tool) {
  const int32_t type = tool.GetToolType();
  static const char* const names[] = {"Normal", "Point", "Linear", "Rectangular", "2DPath", "3DPath"};
  // This range test must come before the array is indexed; 5 is the last entry of names.
  if (type < 0 || type > 5) return Unknown(type);
  if (type != 0) return TXString(names[type]);
  TXString name("Normal");
  if (Ext::IEventSink* sink = tool.GetEventSink(IID_IToolEventSink)) {
    using namespace YDFC::ExtensionSupport;
    // The first matching class wins, and a sink of none of these classes leaves "Normal" in place.
    // The casts only inspect the sink, so its one reference is released after the chain whichever
    // branch was taken.
    if (dynamic_cast<YDToolDefaultPoint_EventSink*>(sink))
      name = TXString("Point (Default)");
    else if (dynamic_cast<YDToolDefaultLine_EventSink*>(sink))
      name = TXString("Linear (Default)");
    else if (dynamic_cast<YDToolDefaultRect_EventSink*>(sink))
      name = TXString("Rectangular (Default)");
    else if (dynamic_cast<YDToolDefault2DPoly_EventSink*>(sink))
      name = TXString("2DPath (Default)");
    else if (dynamic_cast<YDToolDefault3DPoly_EventSink*>(sink))
      name = TXString("3DPath (Default)");
    sink->Release();
  }
  return name;
}

}  // namespace

// Writes exactly one row. The name is resolved first because it is both a cell and the fallback
// for the contextual help text.
void WriteToolRows(IStdFile* file, const YDIID& id, Ext::IExtensionTool& tool) {
  const TXString universal = HostName(tool.GetUniversalName(), kToolNameRequest);
  TXString icon, image;
  tool.GetIconSpec(icon);
  // The tool's image and help id under the names of the SDK's tool kind,
  // which defines them (GetDefaultCursorImageSpec, GetOverrideHelpID);
  // the help-id lists call them GetImageSpec and GetContextualHelpID.
  tool.GetDefaultCursorImageSpec(image);
  // Tool versions are printed through Unsigned16 and menu versions through Signed, so a stored -1
  // shows as 65535 in this list and as -1 in the menu list.
  int16_t created = 0, modified = 0, retired = 0;
  tool.GetVersionInfo(created, modified, retired);
  // These 28 cells follow the tools array in Header one for one; moving a cell here without moving
  // its header name shifts the meaning of the columns after it.
  for (const TXString& cell :
       {TXString("SDK"), UuidText(id), universal, ToolTypeName(tool), TXString(tool.GetTitle()),
        TXString(tool.GetCategory()), TXString(tool.GetHelpText()), TXString(tool.GetMessage()),
        MakeContextualHelpText(tool.GetOverrideHelpID(), universal), TXString(tool.GetParametricName()),
        Flag(tool.GetPickAndUpdate()), Flag(tool.GetNeedsScreenPlane()), Flag(tool.GetNeeds3DProjection()),
        Flag(tool.GetUse2DCursor()), Flag(tool.GetConstrainCursor()), Flag(tool.GetNeedsPerspective()),
        Flag(tool.GetShowScreenHints()), Flag(tool.GetNeedsPlanarContext()), icon, image,
        Signed(tool.GetWaitMoveDistance()), Signed(tool.GetConstraintFlags()), DataBarName(tool.GetBarDisplay()),
        Signed(tool.GetMinCompatibleVersion()), Unsigned16(created), Unsigned16(modified), Unsigned16(retired),
        ModulePath(id)})
    WriteCell(file, cell);
  file->WriteNewLine();
}

namespace {

// The flags come back through reference parameters, two for the resets and four for wall
// insertion, and start as false. Unlike menus and tools, the universal name is written as
// reported, with no host request to resolve it.
void ParametricRows(IStdFile* file, const YDIID& id, Ext::IExtensionParametric& object) {
  bool onMove = false, onRotate = false, edge = false, noBreak = false, halfBreak = false, hideCaps = false;
  object.GetResetFlags(onMove, onRotate);
  object.GetWallInsertFlags(edge, noBreak, halfBreak, hideCaps);
  for (const TXString& cell : {TXString("SDK"), UuidText(id), TXString(object.GetUniversalName()),
                               TXString(object.GetLocalizedName()), ObjectSubTypeName(object.GetObjectKind()),
                               Flag(onMove), Flag(onRotate), Flag(edge), Flag(noBreak), Flag(halfBreak),
                               Flag(hideCaps), ModulePath(id)})
    WriteCell(file, cell);
  file->WriteNewLine();
}

// The count cell tells a reader of the file how many name cells follow. A library with three
// functions has 5 + 3 = 8 cells in its row.
void LibraryRows(IStdFile* file, const YDIID& id, Ext::IExtensionYSFunctions& library) {
  const size_t n = library.GetFunctionCount();
  WriteCell(file, TXString("SDK"));
  WriteCell(file, UuidText(id));
  WriteCell(file, library.GetUniversalName());
  WriteCell(file, ModulePath(id));
  WriteCell(file, Signed(int64_t(n)));
  for (size_t i = 0; i < n; ++i) WriteCell(file, library.GetFunctionName(i));
  file->WriteNewLine();
}

// Walks the host's registry for one kind and passes each object to the writer for its interface. A
// class whose object cannot be obtained is skipped, so the file may hold fewer commands than there
// are registered classes.
void Rows(IStdFile* file, int32_t kind) {
  const YDIID& kindID = KindID(kind);
  for (int32_t i = 0; i < GetRegisteredClassCount(kindID); ++i) {
    const YDIID id = GetRegisteredClassAt(kindID, i);
    void* raw = nullptr;
    if (JD_YDQueryInterface(id, &raw) != 0 || !raw) continue;
    auto* object = static_cast<IYDUnknown*>(raw);
    // Each test pairs the wanted kind with a cast, so an object registered under the kind but
    // lacking its interface falls through the chain and gets no row. The cast pointers are
    // borrowed; the single release below covers each branch.
    if (auto* menu = kind == kMenuList ? dynamic_cast<Ext::IExtensionMenu*>(object) : nullptr)
      WriteMenuRows(file, id, *menu);
    else if (auto* tool = kind == kToolList ? dynamic_cast<Ext::IExtensionTool*>(object) : nullptr)
      WriteToolRows(file, id, *tool);
    else if (auto* p = kind == kParametricList ? dynamic_cast<Ext::IExtensionParametric*>(object) : nullptr)
      ParametricRows(file, id, *p);
    else if (auto* l = kind == kYSFunctionsList ? dynamic_cast<Ext::IExtensionYSFunctions*>(object) : nullptr)
      LibraryRows(file, id, *l);
    object->Release();
  }
}

// The object kinds a script plug-in can declare (no custom kind).
TXString ScriptSubTypeName(int32_t kind) { return kind == 50 ? Unknown(kind) : ObjectSubTypeName(kind); }

// Turns a getter that fills a reference parameter into one that returns the text, so that the cell
// lists below can call it in place. The getter is passed as a member pointer, for example
// &P::GetCategory.
TXString Text(void (Yardlow::IYSPluginFile::*get)(TXString&), Yardlow::IYSPluginFile& reader) {
  TXString out;
  (reader.*get)(out);
  return out;
}

// The rows of the script plug-ins in the plug-ins folder: a file adds a row
// when its extension fits the list and the host's reader takes it.
class CYSPluginEnumerator final : public Yardlow::Filing::IFolderContentListener {
 public:
  CYSPluginEnumerator(IStdFile* file, int32_t kind, Yardlow::IYSPluginFile* reader)
      : fFile(file), fKind(kind), fReader(reader) {}
  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  // Returns 0 on each path: a file that does not fit or fails to load is passed over without
  // reporting an error to the enumeration.
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    if (!file || !fReader || !fFile) return 0;
    TXString extension;
    file->GetFileExtension(extension);
    extension.MakeLower();
    const bool menu = extension == "ysm", object = extension == "yso", tool = extension == "yst";
    // A ".yso" file counts twice, as an object in the parametric list and as a tool in the tool
    // list, while ".yst" appears only among the tools. No extension fits the script-function list,
    // so that table has registered libraries only. The extension was lowered first, so ".YST"
    // matches as well.
    const bool fits = (fKind == kMenuList && menu) || (fKind == kParametricList && object) ||
                      (fKind == kToolList && (object || tool));
    // The extension test comes first, so the reader is not asked to load unrelated files. From
    // here on the getters of r describe the file just loaded.
    if (!fits || fReader->Load(file) != 0) return 0;
    Yardlow::IYSPluginFile& r = *fReader.Get();
    using P = Yardlow::IYSPluginFile;
    const TXString universal = Text(&P::GetUniversalName, r), empty;
    // The three leading cells are common to the script rows; the second is blank because no
    // identifier is read from a script file.
    std::vector<TXString> cells = {TXString("Script"), empty, universal};
    if (fKind == kMenuList) {
      int16_t needs = 0, needsNot = 0;
      r.GetMenuNeedsFlags(needs, needsNot);
      // The four blanks at the end hold the places of created, modified, retired and path, which
      // brings the row to the header's 13 cells.
      cells.insert(cells.end(), {Text(&P::GetLocalizedName, r), Text(&P::GetCategory, r), Text(&P::GetHelpText, r),
                                 MakeContextualHelpText(Text(&P::GetContextualHelpID, r), universal),
                                 Unsigned16(needs), Unsigned16(needsNot), empty, empty, empty, empty});
    } else if (fKind == kParametricList) {
      bool edge = false, noBreak = false, halfBreak = false, hideCaps = false;
      r.GetWallInsertFlags(edge, noBreak, halfBreak, hideCaps);
      // No path cell: one cell fewer than the header.
      cells.insert(cells.end(), {Text(&P::GetLocalizedName, r), ScriptSubTypeName(r.GetObjectKind()),
                                 Flag(r.GetResetOnMove()), Flag(r.GetResetOnRotate()), Flag(edge), Flag(noBreak),
                                 Flag(halfBreak), Flag(hideCaps)});
    } else {
      Yardlow::YSPluginToolInfo info;
      r.GetToolInfo(info);
      // The message carries its length in the first byte and its characters after it: the bytes 2,
      // 'O', 'K' give "OK". The explicit length means no terminator is needed.
      const size_t length = info.message[0];
      const TXString message(std::string(reinterpret_cast<const char*>(info.message + 1), length));
      // Some flags are stored the other way round: pickAndUpdate, use2DCursor, constrainCursor and
      // showScreenHints print "true" for 0, the other three for any value but 0. The data bar is
      // written as its number here, where extension rows carry its name. Only an object file fills
      // the parametric name, with its own universal name. The blanks keep the row at 28 cells.
      cells.insert(cells.end(),
                   {object ? ScriptSubTypeName(r.GetObjectKind()) : TXString("Normal"), Text(&P::GetLocalizedName, r),
                    Text(&P::GetCategory, r), Text(&P::GetHelpText, r), message,
                    MakeContextualHelpText(Text(&P::GetContextualHelpID, r), universal), object ? universal : empty,
                    Flag(info.pickAndUpdate == 0), Flag(info.needsScreenPlane != 0), Flag(info.needs3DProjection != 0),
                    Flag(info.use2DCursor == 0), Flag(info.constrainCursor == 0), Flag(info.needPerspective != 0),
                    Flag(info.showScreenHints == 0), empty, empty, TXString("<build in>"),
                    Signed(info.waitMoveDistance), Signed(info.constraintFlags), Signed(info.barDisplay),
                    Signed(info.minCompatibleVersion), empty, empty, empty, empty});
    }
    for (const TXString& cell : cells) WriteCell(fFile.Get(), cell);
    fFile->WriteNewLine();
    return 0;
  }

 private:
  YCOMPtr<IStdFile> fFile;
  int32_t fKind;
  YCOMPtr<Yardlow::IYSPluginFile> fReader;
};

}  // namespace

void WriteCell(IStdFile* file, const TXString& text) {
  TXString cell = text.IsEmpty() ? TXString(" ") : text;
  // The three characters are replaced one by one, so a CR LF pair becomes two blanks. A separator
  // left inside a cell would shift the columns or split the row.
  cell.Replace(TXString("\t"), TXString(" "), false);
  cell.Replace(TXString("\r"), TXString(" "), false);
  cell.Replace(TXString("\n"), TXString(" "), false);
  file->WriteString(cell, 0);
  file->WriteString(TXString("\t"), 0);
}

// Works in steps: take the id, discard it if it lies in the maker's namespace, fall back to the
// name, then reduce the result to letters, digits and underscores. An id of "com.yardlow.help.x"
// with the name "Line Tool" gives "LineTool"; the id " Wall-Edit 2 " gives "WallEdit2".
TXString MakeContextualHelpText(const TXString& helpID, const TXString& fallbackName) {
  TXString result = helpID;
  // Without a fallback name the id is returned exactly as it came, neither trimmed nor filtered.
  if (fallbackName.IsEmpty()) return result;
  result.Trim();
  const TXString prefix(kHelpNamespacePrefix);
  if (result.GetLength() >= prefix.GetLength() && result.Left(prefix.GetLength()) == prefix) result.Clear();
  if (result.IsEmpty()) result = fallbackName;
  // A web address or a relative path would be ruined by the filter below, so it leaves here with
  // its punctuation intact.
  if (result.Left(5) == "http:" || result.Left(2) == "./") return result;
  TXString kept;
  for (size_t i = 0; i < result.GetLength(); ++i) {
    const char16_t c = result.GetAt(i);
    // Which characters beyond ASCII count as letters depends on the C locale in force.
    if (c == u'_' || std::iswalnum(wint_t(c))) kept += c;
  }
  return kept;
}

// The position in the array is the code: 0 gives "NoDataBar", 2 gives "XY", 26 gives "LADxDyXY".
// Inserting a name anywhere but at the end would rename the codes after it. Code 27 and negative
// codes give null, and the names are literals, so the pointer does not expire.
const char* FindDataBarName(int32_t code) {
  static const char* const names[] = {
      "NoDataBar", "XYClLaZo", "XY",      "SaAaLAXY", "DxDyRaAXY", "DxDyTlAXY",    "DxDyRXY", "DxDyLAXY", "DxDyArPeXY",
      "A",         "DxDyLOXY", "DxDySxSyXY", "XYZClLaZo", "VxVyVzYaPi", "Vz", "Da",       "AzEl",     "AzElRo",
      "VxVyVzLrUdIo", "U1Aw",  "ThXYZ",   "O1O2WrWhZ", "WbWtDz", "XYU1",         "RaRrRuXYZ", "ClLaZo", "LADxDyXY"};
  return code < 0 || size_t(code) >= std::size(names) ? nullptr : names[code];
}

const char* FindObjectSubTypeName(int32_t kind) {
  switch (kind) {
    case 0:
      return "Point";
    case 10:
      return "Linear";
    case 20:
      return "Rectangular";
    case 30:
      return "2DPath";
    case 40:
      return "3DPath";
    case 50:
      return "Custom";
    default:
      return nullptr;
  }
}

// Adds the fallback that the bare lookup leaves to its caller: code 2 gives "XY", code 30 gives
// "<unknown 30>".
TXString DataBarName(int32_t code) {
  const char* name = FindDataBarName(code);
  return name ? TXString(name) : Unknown(code);
}

TXString ObjectSubTypeName(int32_t kind) {
  const char* name = FindObjectSubTypeName(kind);
  return name ? TXString(name) : Unknown(kind);
}

// Asks twice: the first call, with no buffer, yields the length, the second fills the buffer. One
// extra byte leaves room for a terminator, and the text is built from n bytes so that it is not
// included. A length of 0 gives an empty path.
TXString ModulePath(const YDIID& id) {
  const size_t n = CallOpsSlot10(id, nullptr, 0);
  if (n == 0) return TXString();
  std::vector<char> buffer(n + 1, 0);
  CallOpsSlot10(id, buffer.data(), buffer.size());
  return TXString(std::string(buffer.data(), n));
}

void ExportModuleLists(CShowModulesDlg& dialog, bool interactive) {
  // The index of the selected pane is used directly as the list kind. GetSelectedPane gives -1
  // when there is no tab control, and the range test in the loop drops that value.
  const std::vector<int32_t> kinds =
      interactive ? std::vector<int32_t>{dialog.GetSelectedPane()} : std::vector<int32_t>{kMenuList, kToolList};
  for (int32_t kind : kinds) {
    if (kind < kMenuList || kind > kYSFunctionsList) continue;  // a pane that holds no list
    YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
    if (!chooser) continue;
    chooser->SetTitle(TXString("Select output text file"));
    chooser->SetDefaultFileName(TXString(DefaultName(kind, interactive)));
    chooser->AddSingleFilter(TXString("txt"), TXString("Tab delimited text file"));
    chooser->EndFilters();
    // A cancelled dialog gives up this list only; in the help-id export the tool list is still
    // offered after a cancelled menu list.
    if (chooser->RunSaveDialog() != 0) continue;
    YCOMPtr<IFileIdentifier> target = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!target || chooser->GetSelectedFile(0, target.Get()) != 0) continue;
    YCOMPtr<IStdFile> file = QueryHostInterface<IStdFile>(IID_IStdFile);
    if (!file || file->OpenWrite(target.Get(), false, false) != 0) {
      // The help-id export passes over a file that cannot be opened without a message and goes on
      // with the next list.
      if (interactive && gSDK) gSDK->ShowErrorAlert(TXString("Cannot open the file for writing"), TXString());
      continue;
    }
    size_t count = 0;
    const char* const* header = Header(kind, count);
    for (size_t i = 0; i < count; ++i) WriteCell(file.Get(), TXString(header[i]));
    file->WriteNewLine();
    Rows(file.Get(), kind);
    YCOMPtr<Yardlow::IYSPluginFile> reader = QueryHostInterface<Yardlow::IYSPluginFile>(IID_IYSPluginFile);
    YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
        QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
    // The listener lives on this stack; the file is closed before it lets
    // go of its references.
    std::optional<CYSPluginEnumerator> listener;
    // If either service is unavailable the table simply ends after the registered extensions.
    if (reader && folders) {
      listener.emplace(file.Get(), kind, reader.Get());
      // The listener is destroyed later in this same pass, so the enumeration must be finished
      // with it when this call returns.
      folders->EnumerateStandardFolder(&*listener, kPluginsFolder);
    }
    file->Close();
    listener.reset();
  }
  // Stands after the loop, so it appears once however many lists were requested.
  if (gSDK) gSDK->ShowAlert(TXString("Done"), TXString(), false, TXString(), TXString(), TXString());
}

void CExportModulesHelpIDs::BuildFunctions() {
  // The dialog is constructed but not run; it only supplies the method that starts the
  // non-interactive export.
  AddFunction("ExportHelpIDs", [] {
    CShowModulesDlg dialog;
    dialog.ExportHelpIDs();
  });
}

}  // namespace ShowModules
