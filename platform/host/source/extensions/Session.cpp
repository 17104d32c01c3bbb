// `ydhost run` commands that drive the extension kinds: parametric types,
// placement and recalculation, tool sessions, menu commands, script
// functions and named routines.
#include <chrono>
#include <thread>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "text/HostText.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/UIToolState.h"
#include "extensions/ToolHover.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;
using YDFC::ExtensionSupport::PluginLibraryValueRecord;
using YDFC::ExtensionSupport::YDPluginLibraryArgTable;
using YDFC::ExtensionSupport::YDPluginLibraryArgument;

// Session words and printed output are UTF-8 while extension and object names are UTF-16, so text
// crosses this border through these two.
std::string Utf8(const std::u16string& s) { return ToUtf8(s); }
std::u16string Wide(const std::string& s) { return FromUtf8(s); }

Extensions& Ext(Session& s) { return Extensions::Of(s.host); }

// Optional trailing "as <label>".
std::string LabelOf(const std::vector<std::string>& args, size_t& count) {
  // count comes back as the number of words before the label, which callers use in place of
  // args.size(). For `place Door 10 20 90 as d1` the six words give count 4 and label "d1". A lone
  // "as d1" gives count 0, and a final "as" with no word after it stays an ordinary argument.
  count = args.size();
  if (args.size() >= 2 && args[args.size() - 2] == "as") {
    count -= 2;
    return args.back();
  }
  return {};
}

// Reads two or three coordinates starting at args[from]. count is the index where reading stops,
// not a number of coordinates: from 1 and count 3 read args[1] and args[2] only. A missing z stays
// 0, and out is written only when each word read was a number.
bool Point(const std::vector<std::string>& args, size_t from, size_t count, WorldPt3& out) {
  double v[3] = {0, 0, 0};
  if (count < from + 2) return false;
  for (size_t i = from; i < count && i < from + 3; ++i)
    if (!ParseNumber(args[i], v[i - from])) return false;
  out = WorldPt3{v[0], v[1], v[2]};
  return true;
}

KDObjectHandle Named(Session& s, const std::string& label) { return LabelledObject(s, label); }

void PrintObject(std::ostream& out, const Object& o) {
  out << NodeTypeName(o.type);
  if (!o.name.empty()) out << " \"" << Utf8(o.name) << "\"";
  // The size test guards the two vertex accesses; a line with any other number of vertices prints
  // just its type and name.
  if (o.type == kLineNode && o.verts.size() == 2)
    out << " (" << o.verts[0].pt.x << "," << o.verts[0].pt.y << ")-(" << o.verts[1].pt.x << "," << o.verts[1].pt.y
        << ")";
  if (o.type == kLocusNode || o.type == kParametricNode)
    out << " at (" << o.location.x << "," << o.location.y << ")";
}

void PrintMembers(Session& s, KDObjectHandle object) {
  Document& doc = s.host.Doc();
  Object* o = doc.Get(object);
  // A handle the document does not resolve prints nothing, so the caller's heading stands alone.
  if (!o) return;
  for (ObjectId id : doc.ListOf(o->id, ListKind::Members)) {
    s.out << "  ";
    PrintObject(s.out, *doc.Find(id));
    s.out << "\n";
  }
}

const char* KindName(const YDIID& kind) {
  if (kind == IID_ExtensionKindTool) return "tool";
  if (kind == IID_ExtensionKindParametric) return "parametric";
  if (kind == IID_ExtensionKindMenu) return "menu";
  if (kind == IID_ExtensionKindScriptFunctions) return "functions";
  return "other";
}

int CmdExtensions(Session& s, const std::vector<std::string>&) {
  Extensions& ext = Ext(s);
  for (const YDIID& kind : {IID_ExtensionKindParametric, IID_ExtensionKindTool, IID_ExtensionKindMenu,
                            IID_ExtensionKindScriptFunctions}) {
    for (Extensions::Entry* e : ext.All(kind)) {
      s.out << KindName(kind) << " \"" << Utf8(e->universalName) << "\" of " << e->module->name << "\n";
      // Calls into an extension are made inside a ModuleScope for the module that owns it, as in
      // Call. Declared in the loop body, the scope ends before the next entry, which may belong to
      // another module.
      ModuleScope scope(s.host, e->module);
      // The interfaces the object really implements decide the detail lines, not the kind it was
      // listed under. An extension with neither interface gets only its heading.
      if (auto* lib = dynamic_cast<IExtensionYSFunctions*>(e->extension)) {
        for (size_t i = 0; i < lib->GetFunctionCount(); ++i) s.out << "  " << Utf8(Text(lib->GetFunctionName(i))) << "\n";
      } else if (auto* tool = dynamic_cast<IExtensionTool*>(e->extension)) {
        s.out << "  type " << tool->GetToolType() << ", creates \"" << Utf8(Text(tool->GetParametricName())) << "\"\n";
      }
    }
  }
  return 0;
}

int CmdParametric(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: parametric <universal name>");
    return 1;
  }
  Extensions& ext = Ext(s);
  KDObjectHandle format = ext.DefineParametric(Wide(args[0]));
  Extensions::Entry* entry = ext.FindByName(IID_ExtensionKindParametric, Wide(args[0]));
  // Both lookups must succeed: the format shows that the type could be defined, and the entry is
  // what ReadParameters works on. A type without a module entry ends here even if it has a format.
  if (!format || !entry) {
    s.Fail("no parametric object \"" + args[0] + "\"");
    return 1;
  }
  std::vector<Extensions::Parameter> params;
  ext.ReadParameters(*entry, params);
  s.out << "parametric \"" << args[0] << "\": " << params.size() << " parameters\n";
  for (const auto& p : params) {
    s.out << "  " << Utf8(p.name) << " type " << p.fieldType << " default \"" << Utf8(p.defaultText) << "\"";
    for (const auto& [key, text] : p.choices) s.out << " [" << Utf8(key) << "]";
    s.out << "\n";
  }
  return 0;
}

int CmdPlace(Session& s, const std::vector<std::string>& args) {
  size_t count = 0;
  std::string label = LabelOf(args, count);
  WorldPt3 at{};
  double rotation = 0;
  // The count test comes first so that the words Point reads are known to exist. Passing 3 as
  // Point's end keeps it from taking the rotation for a z: `place Door 10 20 90` gives (10, 20, 0)
  // and rotation 90. Without a fourth word the rotation stays 0.
  if (count < 3 || !Point(args, 1, 3, at) || (count > 3 && !ParseNumber(args[3], rotation))) {
    s.Fail("usage: place <universal name> <x> <y> [rotation] [as <label>]");
    return 1;
  }
  // A type no loaded module declares and the host does not have would make
  // an object nothing regenerates: an empty object where the script meant
  // one of a module it did not load, or a name it mistyped.
  const std::u16string type = Wide(args[0]);
  // Any one of the three sources is enough. The host's own two tables are searched by the
  // case-folded name, whereas FindByName is handed the name as typed.
  if (!Ext(s).FindByName(IID_ExtensionKindParametric, type) && !Ext(s).builtInTypes.count(FoldCase(type)) &&
      !Ext(s).builtInParameters.count(FoldCase(type))) {
    s.Fail("place: no object type \"" + args[0] +
           "\": neither a loaded module nor the host has one of that name (`extensions` lists the loaded modules' "
           "object types)");
    return 1;
  }
  KDObjectHandle object = Ext(s).PlaceParametric(type, at, rotation);
  if (!object) {
    s.Fail("could not place \"" + args[0] + "\"");
    return 1;
  }
  // An unlabelled object is filed under its type name. Placing a second one of that type without a
  // label therefore moves the entry to the newer object; scripts that need both must label them.
  if (label.empty()) label = args[0];
  Ext(s).named[label] = object;
  Object* o = s.host.Doc().Get(object);
  s.out << "placed " << label << " with " << s.host.Doc().ListOf(o->id, ListKind::Members).size() << " members\n";
  return 0;
}

int CmdRecalc(Session& s, const std::vector<std::string>& args) {
  // A wrong number of words and a label that names nothing both end as a null object, so both give
  // the usage message.
  KDObjectHandle object = args.size() == 1 ? Named(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: recalc <label of a placed object>");
    return 1;
  }
  // The answer is reported, not judged: the command succeeds whatever number comes back, and a
  // script has to read it from the output.
  int32_t answer = Ext(s).Recalculate(object);
  s.out << "recalculated " << args[0] << ": " << answer << "\n";
  return 0;
}

int CmdMembers(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 1 ? Named(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: members <label>");
    return 1;
  }
  s.out << "members of " << args[0] << ":\n";
  PrintMembers(s, object);
  return 0;
}

int CmdTool(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: tool <universal name>|<class GUID>");
    return 1;
  }
  ToolSession& tool = Ext(s).Tool();
  YDIID id;
  // The GUID reading is tried first, so a word that parses as a GUID is not looked up as a
  // universal name. id is used only when ParseGuid has accepted the word.
  bool started = ParseGuid(args[0], id) ? tool.Begin(id) : tool.Begin(Wide(args[0]));
  if (!started) {
    s.Fail("tool \"" + args[0] + "\" did not start");
    return 1;
  }
  s.out << "tool " << args[0] << " set up\n";
  return 0;
}

// Reports the failure itself, so callers just return 1 without a message of their own. They call
// it after checking their words, which means a usage error is reported ahead of a missing tool.
bool RequireTool(Session& s) {
  if (Ext(s).Tool().Running()) return true;
  s.Fail("no tool is running");
  return false;
}

int CmdToolMode(Session& s, const std::vector<std::string>& args) {
  double g, v;
  if (args.size() != 2 || !ParseNumber(args[0], g) || !ParseNumber(args[1], v)) {
    s.Fail("usage: tool-mode <group> <value>");
    return 1;
  }
  if (!RequireTool(s)) return 1;
  // Group and value are cut to whole numbers on the way to the tool, while the line echoes the
  // words as typed: `tool-mode 1 2.7` sends 1 and 2 but prints "1 2.7".
  s.out << "mode " << args[0] << " " << args[1] << ": " << Ext(s).Tool().Mode(int32_t(g), int32_t(v)) << "\n";
  return 0;
}

// tool-init-by <object>: the running tool takes its settings from an
// existing object (116), as when the user picks one to work like it.
int CmdToolInitBy(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: tool-init-by <object>");
    return 1;
  }
  KDObjectHandle object = Named(s, args[0]);
  if (!object) {
    s.Fail("no object " + args[0]);
    return 1;
  }
  if (!RequireTool(s)) return 1;
  Yardlow::Extension::ToolInitByObjectMessage init(116);
  init.fObject = object;
  s.out << "init by " << args[0] << ": " << Ext(s).Tool().Send(init) << "\n";
  return 0;
}

// Common body of tool-click and tool-move; click chooses both the call and the wording. The
// optional z reaches the tool, though the printed line shows only x and y.
int CmdToolPoint(Session& s, const std::vector<std::string>& args, bool click) {
  WorldPt3 p;
  if (!Point(args, 0, args.size(), p)) {
    s.Fail(click ? "usage: tool-click <x> <y> [z]" : "usage: tool-move <x> <y> [z]");
    return 1;
  }
  if (!RequireTool(s)) return 1;
  ToolSession& tool = Ext(s).Tool();
  int32_t answer = click ? tool.Click(p) : tool.Move(p);
  s.out << (click ? "click " : "move ") << p.x << " " << p.y << ": " << answer << "\n";
  return 0;
}
int CmdToolClick(Session& s, const std::vector<std::string>& args) { return CmdToolPoint(s, args, true); }
int CmdToolMove(Session& s, const std::vector<std::string>& args) { return CmdToolPoint(s, args, false); }
// tool-hover <x> <y> [z]: the cursor moves to the point without a click; the
// tool hears of it (101, with the polygon drawn so far while it drives the
// built-in polygon tool) and then draws (103).
int CmdToolHover(Session& s, const std::vector<std::string>& args) {
  WorldPt3 p;
  if (!Point(args, 0, args.size(), p)) {
    s.Fail("usage: tool-hover <x> <y> [z]");
    return 1;
  }
  if (!RequireTool(s)) return 1;
  s.out << "hover " << p.x << " " << p.y << ": " << HoverRunningTool(s.host, p) << "\n";
  return 0;
}

// The host's idle message (112) to the running tool, as often as asked
// (with a short pause between, so the tool's downloads can arrive).
int CmdToolIdle(Session& s, const std::vector<std::string>& args) {
  // atoi gives 0 for a word that does not start with a number, so such a count falls to the range
  // check below and gets the usage message.
  int count = args.empty() ? 1 : std::atoi(args[0].c_str());
  const int pauseMs = args.size() > 1 ? std::atoi(args[1].c_str()) : 0;
  if (count < 1 || count > 100000 || pauseMs < 0 || pauseMs > 10000 || args.size() > 2) {
    s.Fail("usage: tool-idle [count] [pause ms]");
    return 1;
  }
  if (!RequireTool(s)) return 1;
  ToolSession& tool = Ext(s).Tool();
  for (int i = 0; i < count; ++i) {
    // The pause comes before each message, the first included, so `tool-idle 3 100` sleeps at
    // least 300 ms in all and the last message goes out after the full wait.
    if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    // A new message is built on each round, so nothing a tool writes into one is carried over to
    // the next.
    Yardlow::Extension::ToolMessage idle(112);
    tool.Send(idle);
  }
  return 0;
}

// tool-back: the user takes the last tool point back; the tool hears of it
// (106) once the point is gone.
int CmdToolBack(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: tool-back");
    return 1;
  }
  if (!RequireTool(s)) return 1;
  ToolState& state = ToolState::Of(s.host);
  // The point has to go before the message is sent, or a tool that looks at the points while
  // handling 106 would still find it. With no points left the message is sent all the same.
  if (!state.points.empty()) state.points.pop_back();
  Yardlow::Extension::ToolMessage removed(106);
  s.out << "point taken back: " << Ext(s).Tool().Send(removed) << "\n";
  return 0;
}

int CmdToolComplete(Session& s, const std::vector<std::string>& args) {
  size_t count = 0;
  std::string label = LabelOf(args, count);
  // Everything before the optional label must be empty; `tool-complete as w1` leaves count 0 and
  // passes.
  if (count != 0) {
    s.Fail("usage: tool-complete [as <label>]");
    return 1;
  }
  if (!RequireTool(s)) return 1;
  KDObjectHandle created = nullptr;
  int32_t answer = Ext(s).Tool().Complete(&created);
  s.out << "complete: " << answer;
  // Completing need not create an object. Then only the answer is printed, and a label given on
  // the command is not recorded, so it keeps whatever object it named before.
  if (created) {
    Object* o = s.host.Doc().Get(created);
    s.out << ", created ";
    PrintObject(s.out, *o);
    if (!label.empty()) Ext(s).named[label] = created;
  }
  s.out << "\n";
  return 0;
}

int CmdToolEnd(Session& s, const std::vector<std::string>&) {
  if (!RequireTool(s)) return 1;
  s.out << "tool set down: " << Ext(s).Tool().End() << "\n";
  return 0;
}

// A temporary tool taking over and handing back: the running tool is set
// down and set up again with the flag that says it is only suspended (its
// points kept).
int SendSetupAsTemporary(Session& s, int32_t kind, const char* what) {
  // kind is the message number: 4 sets the tool down and 3 sets it up. The message goes through
  // Send instead of End or Begin, with fRestore marking it as temporary in both directions; the
  // commands for starting and finishing a tool do not set that flag here.
  if (!RequireTool(s)) return 1;
  ToolSetupMessage message(kind);
  message.fRestore = 1;
  s.out << what << ": " << Ext(s).Tool().Send(message) << "\n";
  return 0;
}
int CmdToolSuspend(Session& s, const std::vector<std::string>&) { return SendSetupAsTemporary(s, 4, "tool suspended"); }
int CmdToolResume(Session& s, const std::vector<std::string>&) { return SendSetupAsTemporary(s, 3, "tool resumed"); }

int CmdToolLog(Session& s, const std::vector<std::string>&) {
  // There is no RequireTool here, so the log can also be read after a tool has ended or when none
  // was started.
  ToolSession& tool = Ext(s).Tool();
  ToolState::Of(s.host).Dump(s.out);
  for (const auto& m : tool.messages) s.out << "  message \"" << Utf8(m) << "\"\n";
  for (size_t g = 0; g < tool.modeBar.size(); ++g) {
    // Mode bar groups are counted from 1 in the output, although the vector starts at 0.
    s.out << "  mode bar " << g + 1 << " " << tool.modeBar[g].kind << " = " << tool.modeBar[g].value;
    for (const auto& item : tool.modeBar[g].items) s.out << " \"" << Utf8(item) << "\"";
    s.out << "\n";
  }
  // The preview objects of the built-in tools, with what they show.
  const Document& doc = s.host.Doc();
  for (const auto& [kind, builtIn] : tool.builtIn) {
    // An object id has meaning only in its own document. The preview is looked up only if it was
    // made in the current one; otherwise the same number could name an unrelated object.
    const Object* preview = builtIn.preview && builtIn.previewDocument == &doc ? doc.Find(builtIn.preview) : nullptr;
    if (!preview) continue;
    const Object* definition = preview->type == kSymbolNode ? doc.Find(preview->definition) : nullptr;
    s.out << "  preview " << kind << " type " << preview->type;
    if (definition) s.out << " symbol \"" << Utf8(definition->name) << "\"";
    s.out << " at " << preview->location.x << "," << preview->location.y << "\n";
  }
  return 0;
}

// Shared by menu and menu-state. It reports its own failures, so a null return needs no further
// message. item becomes -1 when no item word is given and is written only once the words are
// valid.
Extensions::Entry* Menu(Session& s, const std::vector<std::string>& args, int32_t& item, const char* usage) {
  double n = -1;
  if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseNumber(args[1], n))) {
    s.Fail(usage);
    return nullptr;
  }
  item = int32_t(n);
  Extensions::Entry* menu = Ext(s).FindByName(IID_ExtensionKindMenu, Wide(args[0]));
  if (!menu) s.Fail("no menu command \"" + args[0] + "\"");
  return menu;
}

int CmdMenu(Session& s, const std::vector<std::string>& args) {
  int32_t item = -1;
  Extensions::Entry* menu = Menu(s, args, item, "usage: menu <universal name> [item]");
  if (!menu) return 1;
  s.out << "menu " << args[0] << ": " << Ext(s).RunMenu(*menu, item) << "\n";
  return 0;
}

int CmdMenuState(Session& s, const std::vector<std::string>& args) {
  int32_t item = -1;
  Extensions::Entry* menu = Menu(s, args, item, "usage: menu-state <universal name> [item]");
  if (!menu) return 1;
  int32_t state = Ext(s).MenuState(*menu, item);
  // 3 and 4 are the two states with a word; any other answer is printed as its number so that it
  // is not lost.
  s.out << "menu " << args[0] << " is " << (state == 3 ? "enabled" : state == 4 ? "disabled" : std::to_string(state))
        << "\n";
  return 0;
}

// The argument block of a call, from the function's definition: inputs from
// the words in order, outputs declared with their output codes.
bool BuildArguments(Session& s, IExtensionYSFunctions& lib, size_t index, const std::vector<std::string>& words,
                    YDPluginLibraryArgTable& table, std::vector<std::pair<std::string, int>>& shown) {
  // A function with a result lists it as its last parameter, so it is taken off before words are
  // matched. With three parameters and a result, the loop handles 0 and 1, and the result's type
  // is read from parameter 2 at the end.
  size_t params = lib.GetParameterCount(index);
  const bool hasResult = lib.GetFunctionHasResult(index);
  if (hasResult && params > 0) --params;
  size_t next = 0;
  // Slots 0 to 10 hold arguments; slot 11 of the same block is where Call reads the result.
  for (size_t i = 0; i < params && i < 11; ++i) {
    // i counts parameters and table slots, next counts words, and they drift apart because outputs
    // use no word. For types 3, 4, 5 the words `7 2.5` fill slots 0 and 2, and slot 1 is declared
    // as an output.
    YDPluginLibraryArgument& arg = table.GetArgument(int(i));
    const int16_t type = lib.GetParameterType(index, i);
    const std::string name = Utf8(Text(lib.GetParameterName(index, i)));
    // The input codes. Any code outside this list is handled as an output, so a new input type
    // must be added here as well as to the switch below.
    const bool input = type == 1 || type == 3 || type == 5 || type == 7 || type == 8 || type == 9 || type == 12 ||
                       type == 14 || type == 16 || type == 18 || type == 22 || type == 25;
    if (!input) {
      // An output gets its type and no value. The type must be set beforehand because PrintValue
      // later uses it to choose the field to read.
      arg.GetRecord()->type = type;
      shown.emplace_back(name, int(i));
      continue;
    }
    if (next >= words.size()) {
      s.Fail("missing argument " + name);
      return false;
    }
    const std::string& w = words[next++];
    double v[3] = {0, 0, 0};
    // A point is one word with its coordinates joined by commas, such as `10,20` or `10,20,5`. The
    // char swallows the separator. A 3D word with only two coordinates leaves z at 0.
    if (type == 9 || type == 12 || type == 14) {
      std::stringstream in(w);
      char comma;
      in >> v[0] >> comma >> v[1];
      if (type != 9) in >> comma >> v[2];
    } else if (type != 18 && type != 22 && type != 25 && !ParseNumber(w, v[0])) {
      // Strings, texts and handles (18, 22, 25) skip the number test, since their word is used as
      // it stands below.
      s.Fail("argument " + name + " is not a number: " + w);
      return false;
    }
    switch (type) {
      case 1:
        arg.SetShort(int16_t(v[0]));
        break;
      case 3:
        arg.SetLong(int32_t(v[0]));
        break;
      case 5:
        arg.SetReal(v[0]);
        break;
      case 7:
        arg.SetReal7(v[0]);
        break;
      case 8:
        arg.SetReal8(v[0]);
        break;
      case 9:
        // WorldPt is built with y first, so `10,20` becomes WorldPt{20, 10}. WorldPt3 below takes
        // x first; swapping either order would mirror the point.
        arg.SetPoint(WorldPt{v[1], v[0]});
        break;
      case 12:
        arg.SetPoint3D(WorldPt3{v[0], v[1], v[2]});
        break;
      case 14:
        arg.SetVector(WorldPt3{v[0], v[1], v[2]});
        break;
      case 16:
        arg.SetBool(v[0] != 0);
        break;
      case 18:
        arg.SetString(TXString(Wide(w)));
        break;
      case 22:
        arg.SetText(TXString(Wide(w)));
        break;
      case 25:
        arg.SetHandle(Named(s, w));
        break;
    }
  }
  if (hasResult) {
    table.GetResult().GetRecord()->type = lib.GetParameterType(index, lib.GetParameterCount(index) - 1);
    // -1 marks the result, which has no argument slot number; Call turns it into slot 11.
    shown.emplace_back("result", -1);
  }
  return true;
}

// The type code alone decides which member of the value is read, so a record must carry the right
// type before it gets here. Input and output codes of one kind share a field: 3 and 4 both print
// longValue. A code without a case prints its number, for example "(type 10)".
void PrintValue(std::ostream& out, const PluginLibraryValueRecord& r) {
  const auto& v = r.value;
  switch (r.type) {
    case 1:
    case 2:
      out << v.shortValue;
      break;
    case 3:
    case 4:
      out << v.longValue;
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      out << v.real;
      break;
    case 9:
    case 11:
      out << v.point.x << "," << v.point.y;
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      out << v.point3.x << "," << v.point3.y << "," << v.point3.z;
      break;
    case 16:
    case 17:
      out << (v.boolean ? "true" : "false");
      break;
    case 18:
    case 19:
    case 22:
    case 23:
      out << "\"" << ToUtf8(Text(r.text)) << "\"";
      break;
    case 25:
    case 26:
      out << (v.handle ? "object" : "none");
      break;
    default:
      out << "(type " << r.type << ")";
  }
}

// Both commands find the function, fill one argument table from its definition and print the
// outputs afterwards; named only changes the route of the call. The table has to outlive the call,
// since the printed values are read from it.
int Call(Session& s, const std::vector<std::string>& args, bool named) {
  if (args.empty()) {
    s.Fail(named ? "usage: routine <name> [arguments]" : "usage: function <name> [arguments]");
    return 1;
  }
  Extensions& ext = Ext(s);
  const std::u16string name = Wide(args[0]);
  Extensions::Entry* library = nullptr;
  size_t index = 0;
  if (!ext.FindFunction(name, library, index)) {
    s.Fail("no library offers \"" + args[0] + "\"");
    return 1;
  }
  auto* lib = dynamic_cast<IExtensionYSFunctions*>(library->extension);
  YDPluginLibraryArgTable table;
  std::vector<std::pair<std::string, int>> shown;
  {
    // This scope covers only the questions about the function's definition. The enclosing block
    // closes it before the function is run, by either route.
    ModuleScope scope(s.host, library->module);
    if (!BuildArguments(s, *lib, index, std::vector<std::string>(args.begin() + 1, args.end()), table, shown))
      return 1;
  }
  bool ran;
  if (named) {
    // As another module would: through the host's named-routine calls.
    using Find = YDFC::Routines::Info::FindPluginLibraryRoutine;
    using CallFn = YDFC::Routines::Info::CallPluginLibrary;
    // Find returns an untyped pointer, so each routine is cast to its own signature. The chain
    // below stops at the first thing missing: either host routine, or a library routine of that
    // name.
    auto find = reinterpret_cast<Find::Fn>(s.host.Routines().Find(Find::selector));
    auto call = reinterpret_cast<CallFn::Fn>(s.host.Routines().Find(CallFn::selector));
    TXString routine(name);
    ran = find && call && find(routine) && call(routine, table.GetData(), 0);
  } else {
    ran = ext.CallFunction(name, table.GetData());
  }
  // A call that fails is marked in the output but is not a command failure; the declared values
  // are still printed and the command returns 0.
  s.out << args[0] << (ran ? "" : " failed");
  auto* block = static_cast<PluginLibraryValueRecord*>(table.GetData());
  for (const auto& [label, i] : shown) {
    s.out << " " << label << "=";
    // The table's data is read as a plain array of records, indexed by the slot numbers
    // BuildArguments noted.
    PrintValue(s.out, block[i < 0 ? 11 : i]);
  }
  s.out << "\n";
  return 0;
}

int CmdFunction(Session& s, const std::vector<std::string>& args) { return Call(s, args, false); }
int CmdRoutine(Session& s, const std::vector<std::string>& args) { return Call(s, args, true); }

// Each entry ties the command word and its help text to a handler. Most handlers spell out the
// syntax again in their own usage message, so a change of syntax has to be made in both places.
SessionCommand extensionsCmd("extensions", "extensions", &CmdExtensions);
SessionCommand parametricCmd("parametric", "parametric <universal name>", &CmdParametric);
SessionCommand placeCmd("place", "place <universal name> <x> <y> [rotation] [as <label>]", &CmdPlace);
SessionCommand recalcCmd("recalc", "recalc <label>", &CmdRecalc);
SessionCommand membersCmd("members", "members <label>", &CmdMembers);
SessionCommand toolCmd("tool", "tool <universal name>|<class GUID>", &CmdTool);
SessionCommand toolModeCmd("tool-mode", "tool-mode <group> <value>", &CmdToolMode);
SessionCommand toolInitByCmd("tool-init-by", "tool-init-by <object>  the tool takes the settings of the object (116)",
                             &CmdToolInitBy);
// A tool still running when the session ends: what it was given never
// became an object, which the user is told.
SessionEndNotices toolStillRunning([](Host& host, std::vector<std::string>& notices) {
  // Looks at the state when the session ends: a tool that is no longer running adds no notice.
  // Current may give no entry even while a tool runs, and the notice then shows "?" for its name.
  const ToolSession& tool = Extensions::Of(host).Tool();
  if (!tool.Running()) return;
  const Extensions::Entry* entry = tool.Current();
  notices.push_back("the tool " + (entry ? Utf8(entry->universalName) : std::string("?")) +
                    " still running: its points made nothing (no tool-complete or tool-end)");
});

SessionCommand toolClickCmd("tool-click", "tool-click <x> <y> [z]", &CmdToolClick);
SessionCommand toolMoveCmd("tool-move", "tool-move <x> <y> [z]", &CmdToolMove);
SessionCommand toolHoverCmd("tool-hover", "tool-hover <x> <y> [z]  the cursor moved (101), then a draw", &CmdToolHover);
SessionCommand toolIdleCmd("tool-idle", "tool-idle [count] [pause ms]  the idle message (112) to the tool", &CmdToolIdle);
SessionCommand toolBackCmd("tool-back", "tool-back  the last tool point taken back (106)", &CmdToolBack);
SessionCommand toolCompleteCmd("tool-complete", "tool-complete [as <label>]", &CmdToolComplete);
SessionCommand toolEndCmd("tool-end", "tool-end", &CmdToolEnd);
SessionCommand toolSuspendCmd("tool-suspend", "tool-suspend  set down for a temporary tool", &CmdToolSuspend);
SessionCommand toolResumeCmd("tool-resume", "tool-resume  set up again after a temporary tool", &CmdToolResume);
SessionCommand toolLogCmd("tool-log", "tool-log", &CmdToolLog);
SessionCommand menuCmd("menu", "menu <universal name> [item]", &CmdMenu);
SessionCommand menuStateCmd("menu-state", "menu-state <universal name> [item]", &CmdMenuState);
SessionCommand functionCmd("function", "function <name> [arguments]", &CmdFunction);
SessionCommand routineCmd("routine", "routine <name> [arguments]", &CmdRoutine);

}  // namespace
}  // namespace ydhost
