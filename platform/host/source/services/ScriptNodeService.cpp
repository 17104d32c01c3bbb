// The node service of the visual-scripting objects: a node's identifier is
// its internal index in the document; the path resolver answers folders the
// host keeps elsewhere; and the session commands that give a node its script
// and set a parameter of a parametric object.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

#include "IPythonEngine.h"
#include "RecordObjects.h"
#include "document/Geometry.h"
#include "document/ParameterFields.h"
#include "ydfc/pluginsupport/ParametricCursorMessage.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
using Yardlow::Filing::YDError;

class ScriptNodeService final : public HostCounted<Yardlow::Scripting::IScriptNodeService> {
 public:
  int32_t GetNodeID(KDObjectHandle node) override {
    Host::Current()->RecordFixed("service", "IScriptNodeService GetNodeID");
    Object* o = Obj(node);
    return o && o->type == kParametricNode ? int32_t(o->id) : 0;
  }
  KDObjectHandle GetNodeHandle(int32_t id) override {
    Host::Current()->RecordFixed("service", "IScriptNodeService GetNodeHandle");
    if (id <= 0) return nullptr;
    const Object* o = Doc().Find(ObjectId(id));
    return o && o->type == kParametricNode ? H(o) : nullptr;
  }
  // The parametric objects of the active layer whose box holds the point,
  // the last drawn first.
  void GetObjectsAt(const WorldPt& point, std::vector<KDObjectHandle>& out) override {
    Host::Current()->RecordFixed("service", "IScriptNodeService GetObjectsAt");
    Document& doc = Doc();
    const Object* layer = doc.Find(doc.State().activeLayer);
    if (!layer) return;
    std::vector<KDObjectHandle> found;
    for (ObjectId id = layer->links.first; id; id = doc.Find(id)->links.next) {
      const Object* o = doc.Find(id);
      WorldCube cube;
      if (o->type != kParametricNode || !geom::Cube(doc, *o, cube)) continue;
      if (point.x >= cube.minX && point.x <= cube.maxX && point.y >= cube.minY && point.y <= cube.maxY)
        found.push_back(H(o));
    }
    out.insert(out.end(), found.rbegin(), found.rend());
  }
  // The group is edited in place as the wide interface's EnterGroup does.
  bool EnterGroup(KDObjectHandle group) override {
    Host& host = *Host::Current();
    host.RecordFixed("service", "IScriptNodeService EnterGroup");
    const auto* enter = host.SDK().Get<YDFC::SDKOps::EnterGroup>();
    return enter && (*enter)(group);
  }
  // The object becomes one of another parametric type: its parameter
  // record takes the new type's fields, each keeping the value of the field
  // of the same name (the new default where there is none). Undo reverts it.
  bool ChangeParametricType(KDObjectHandle object, const TXString& universalName) override {
    Host& host = *Host::Current();
    host.RecordFixed("service", "IScriptNodeService ChangeParametricType");
    Document& doc = Doc();
    Object* o = Obj(object);
    auto define = host.Routines().Get<YDFC::Routines::Info::DefineCustomObject>();
    if (!o || o->type != kParametricNode || !define) return false;
    const Object* target = Obj(define(universalName, 0));
    if (!target || target->type != kFormatNode || !target->format || !target->format->parametric) return false;
    const ObjectId id = o->id, targetId = target->id, oldId = o->definition;
    const Object* old = doc.Find(oldId);
    for (ObjectId r : doc.ListOf(id, ListKind::Aux)) {
      const Object* record = doc.Find(r);
      if (!record || record->type != kRecordNode || record->definition != oldId || !record->record) continue;
      RecordData values;
      for (const FieldDef& field : doc.Find(targetId)->format->fields) {
        FieldValue value = field.defaultValue;
        if (old && old->format)
          for (size_t i = 0; i < old->format->fields.size() && i < record->record->values.size(); ++i)
            if (old->format->fields[i].name == field.name) value = record->record->values[i];
        values.values.push_back(value);
      }
      Object& changed = doc.Change(r);
      changed.definition = targetId;
      Own(changed.record) = std::move(values);
    }
    doc.Change(id).definition = targetId;
    return true;
  }
  void Unused8() override { Unused(8); }
  void Unused9() override { Unused(9); }
  void Unused10() override { Unused(10); }
  void Unused11() override { Unused(11); }
  void Unused12() override { Unused(12); }
  void Unused13() override { Unused(13); }
  void Unused14() override { Unused(14); }
  void Unused15() override { Unused(15); }
  void Unused16() override { Unused(16); }
  void Unused17() override { Unused(17); }
  void Unused18() override { Unused(18); }
  void Unused19() override { Unused(19); }
  void Unused20() override { Unused(20); }
  void Unused21() override { Unused(21); }
  // A group handed over is opened for editing in place, as EnterGroup does.
  void HandOverGroup(KDObjectHandle group) override {
    Host& host = *Host::Current();
    host.RecordFixed("service", "IScriptNodeService HandOverGroup");
    if (const auto* enter = host.SDK().Get<YDFC::SDKOps::EnterGroup>()) (*enter)(group);
  }
  void HandOver(intptr_t, intptr_t, intptr_t) override { Unused(23); }

 private:
  static void Unused(int slot) { Host::Current()->Unimplemented("IScriptNodeService slot " + std::to_string(slot)); }
};

// The host keeps no folder elsewhere: a missing folder stays where it is
// named, its path made absolute with "." and ".." taken out (a typed path
// the user gave, as the script functions' file chooser passes it).
class PathResolver final : public HostCounted<Yardlow::Scripting::IPathResolver> {
 public:
  YDError Resolve(Yardlow::Filing::IFolderIdentifier* folder) override {
    Host::Current()->RecordFixed("service", "IPathResolver Resolve");
    if (!folder) return Yardlow::Filing::kFilingBadArgument;
    const std::filesystem::path path = PathOf(folder);
    if (path.empty()) return Yardlow::Filing::kFilingBadArgument;
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec || resolved.empty()) resolved = path.lexically_normal();
    return SetPathOf(folder, resolved) ? 0 : Yardlow::Filing::kFilingBadArgument;
  }
  // A file may be used when it lies inside the host's own folders.
  YDError CheckFile(Yardlow::Filing::IFileIdentifier* file) override {
    TXString path;
    if (!file || file->GetFileFullPath(path) != 0) return Yardlow::Filing::kFilingBadArgument;
    return InsideRoots(*Host::Current(), std::filesystem::path(path.GetStdString())) ? 0 : Yardlow::Filing::kFilingNotFound;
  }
};

void InstallScriptNodeService(Host& host) {
  static ScriptNodeService nodes;
  static PathResolver resolver;
  host.AddService(IID_IScriptNodeService, &nodes);
  host.AddService(IID_IPathResolver, &resolver);
}

HostPart partScriptNodeService("script node service", &InstallScriptNodeService);

// ---------------------------------------------------------------------------
// Session commands.

KDObjectHandle Labelled(Session& s, const std::string& label) { return LabelledObject(s, label); }

// The parameter record of a parametric object and the index of a named field.
FieldValue* ParameterField(Host& host, KDObjectHandle object, const std::u16string& name, int16_t* type) {
  Document& doc = host.Doc();
  Object* o = doc.IsValid(object) ? doc.Get(object) : nullptr;
  if (!o || o->type != kParametricNode) return nullptr;
  for (ObjectId a = o->links.auxFirst; a; a = doc.Find(a)->links.next) {
    Object* record = doc.Find(a);
    if (!record || record->type != kRecordNode || !record->record) continue;
    const Object* format = doc.Find(record->definition);
    if (!format || !format->format || !format->format->parametric) continue;
    const auto& fields = format->format->fields;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name != name) continue;
      Object& changed = doc.Change(record->id);
      auto& values = Own(changed.record).values;
      if (values.size() <= i) values.resize(fields.size());
      *type = fields[i].defaultValue.type;
      return &values[i];
    }
  }
  return nullptr;
}

}  // namespace

bool WriteParameter(Host& host, KDObjectHandle object, const std::u16string& name, const std::string& value,
                    std::string* error) {
  int16_t type = kFieldText;
  FieldValue* field = ParameterField(host, object, name, &type);
  if (!field) {
    if (error) *error = "no parameter " + ToUtf8(name);
    return false;
  }
  // A number field takes a number and a check box a state: anything else
  // would be kept as text and read as 0 (or the default) by the object.
  double parsed = 0;
  const bool length = type == kFieldCoordDisp || type == kFieldCoordX || type == kFieldCoordY;
  const bool numeric = length || type == kFieldInteger || type == kFieldReal || type == kFieldAngle ||
                       type == kFieldArea || type == kFieldVolume;
  // A length may name the document's unit after the number.
  std::string typed = value;
  if (length && typed.size() > 2 && typed.compare(typed.size() - 2, 2, "mm") == 0) {
    typed.resize(typed.size() - 2);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  }
  if (numeric && !ParseNumber(typed, parsed)) {
    if (error) *error = "parameter " + ToUtf8(name) + " takes a number, not '" + value + "'";
    return false;
  }
  // A number typed in quotes is the same number: it meets the document's
  // range as an unquoted one does where the line enters, and a whole
  // number field holds what fits its 32 bits.
  if (numeric && !InDocumentRange(parsed)) {
    if (error)
      *error = "parameter " + ToUtf8(name) + ": " + typed +
               " lies outside the document's range (at most 1e12 from the origin)";
    return false;
  }
  if (type == kFieldInteger && (parsed < INT32_MIN || parsed > INT32_MAX)) {
    if (error) *error = "parameter " + ToUtf8(name) + " takes a whole number of 32 bits, not " + typed;
    return false;
  }
  static const char* const kStates[] = {"true", "True", "1", "false", "False", "0"};
  if (type == kFieldBoolean && std::find(std::begin(kStates), std::end(kStates), value) == std::end(kStates)) {
    if (error) *error = "parameter " + ToUtf8(name) + " takes true or false, not '" + value + "'";
    return false;
  }
  const std::u16string text = Text(TXString((numeric ? typed : value).c_str()));
  field->text = text;
  double number = 0;
  if (ParseNumber(numeric ? typed : value, number)) {
    field->real = number;
    // A text that reads as a number beyond 32 bits has no whole number.
    field->integer = number >= INT32_MIN && number <= INT32_MAX ? int32_t(number) : 0;
  }
  field->boolean = value == "true" || value == "True" || value == "1";
  return true;
}

namespace {

bool SetParameter(Session& s, KDObjectHandle object, const std::string& name, const std::string& value) {
  std::string error;
  if (WriteParameter(s.host, object, Text(TXString(name.c_str())), value, &error)) return true;
  s.Fail(error);
  return false;
}

// A value as a message shows it: a long one by its start and its length.
std::string Shown(const std::string& value) {
  if (value.size() <= 60) return "\"" + value + "\"";
  return "\"" + value.substr(0, 40) + "...\" (" + std::to_string(value.size()) + " characters)";
}

// param <object> <name> <value>: sets a parameter of a parametric object and
// recalculates it.
// Further pairs change several parameters before the one recalculation, as
// a drag of a control point changes both of its coordinates.
int CmdParam(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() >= 3 && args.size() % 2 == 1 ? Labelled(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: param <object> <name> <value> [<name> <value>]...");
    return 1;
  }
  // What the parameters held, for an object that refuses the new values.
  std::vector<std::pair<std::u16string, FieldValue>> before;
  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    int16_t type = kFieldText;
    const std::u16string name = Text(TXString(args[i].c_str()));
    if (const FieldValue* field = ParameterField(s.host, object, name, &type)) before.emplace_back(name, *field);
  }
  for (size_t i = 1; i + 1 < args.size(); i += 2)
    if (!SetParameter(s, object, args[i], args[i + 1])) return 1;
  Extensions& extensions = Extensions::Of(s.host);
  const int32_t answer = extensions.Recalculate(object);
  // A regeneration the object refuses (sizes it rejects answer -2) builds
  // nothing: the values go back and it is regenerated from them, so that it
  // keeps the geometry it had, and the line fails with the object's answer.
  if (answer != 0 && answer != kNoExtension) {
    for (const auto& [name, value] : before) {
      int16_t type = kFieldText;
      if (FieldValue* field = ParameterField(s.host, object, name, &type)) *field = value;
    }
    extensions.Recalculate(object);
    std::string set;
    for (size_t i = 1; i + 1 < args.size(); i += 2) set += (i > 1 ? ", " : " ") + args[i] + " = " + Shown(args[i + 1]);
    s.Fail("param: " + args[0] + " refused" + set + " (its regeneration answered " + std::to_string(answer) +
           "); the value is taken back and the object keeps its geometry");
    return 1;
  }
  // A text the object did not keep: it stored another in its place (one it
  // cannot store falls back to what it had), which the script did not mean.
  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    int16_t type = kFieldText;
    const FieldValue* field = ParameterField(s.host, object, Text(TXString(args[i].c_str())), &type);
    if (!field || type != kFieldText || ToUtf8(field->text) == args[i + 1]) continue;
    s.host.Violation("param: " + args[0] + " did not keep " + args[i] + " = " + Shown(args[i + 1]) +
                     ": after its regeneration it holds " + Shown(ToUtf8(field->text)));
  }
  s.out << "param " << args[0];
  for (size_t i = 1; i + 1 < args.size(); i += 2) s.out << (i > 1 ? "," : "") << " " << args[i] << " = " << args[i + 1];
  s.out << "\n";
  return 0;
}

// param-file <object> <name> <file>: sets a text parameter to the content of
// a file (relative paths from the session's folder) and recalculates.
int CmdParamFile(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 3 ? Labelled(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: param-file <object> <name> <file>");
    return 1;
  }
  // A path inside the host's resources (a module's library), the file system
  // or the session's output folder (where a session's preparing step leaves
  // its input files).
  std::ifstream in(s.host.ResourceRoot() + "/" + args[2], std::ios::binary);
  if (!in) in.open(args[2], std::ios::binary);
  if (!in && !s.outDir.empty()) in.open(s.outDir + "/" + args[2], std::ios::binary);
  if (!in) {
    s.Fail("param-file: cannot read " + args[2]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!SetParameter(s, object, args[1], text.str())) return 1;
  Extensions::Of(s.host).Recalculate(object);
  s.out << "param " << args[0] << " " << args[1] << " from " << args[2] << "\n";
  return 0;
}

// cursor-event <object> <code> [<control point id>]: a control-point drag
// event (36 begin, 37 drop, 38 track, 39 hover, 40 end) sent to the object's
// extension; the cursor is the tool's current point (tool-current).
int CmdCursorEvent(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() >= 2 ? Labelled(s, args[0]) : nullptr;
  int32_t code = 0, id = 0;
  if (!object || args.size() > 3 || !ParseInteger(args[1], code) || code < 36 || code > 40 ||
      (args.size() == 3 && !ParseInteger(args[2], id))) {
    s.Fail("usage: cursor-event <object> <code 36..40> [<control point id>]");
    return 1;
  }
  Yardlow::Extension::ParametricCursorMessage message(code, object);
  message.fControlPointID = id;
  const int32_t answer = Extensions::Of(s.host).SendParametric(object, message);
  s.out << "cursor-event " << args[0] << " " << code << " answered " << answer << "\n";
  return 0;
}

SessionCommand cursorEventCmd("cursor-event", "cursor-event <object> <code> [<control point id>]", &CmdCursorEvent);
SessionCommand paramCmd("param", "param <object> <name> <value> [<name> <value>]...", &CmdParam);
SessionCommand paramFileCmd("param-file", "param-file <object> <name> <file>", &CmdParamFile);

}  // namespace

bool SetSessionParameter(Session& s, KDObjectHandle object, const std::string& name, const std::string& value) {
  return SetParameter(s, object, name, value);
}

}  // namespace ydhost
