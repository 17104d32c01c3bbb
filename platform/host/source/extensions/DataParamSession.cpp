// `ydhost run` commands that lay out a small drawing for the data-parameter
// service (rectangles, polygons, groups, records, descriptions, a fixed
// clock) and ask the service for a datum of a placed object, as the host does.
#include <cstdlib>
#include <ostream>

#include "IDataParamsHelper.h"
#include "RecordObjects.h"
#include "document/DefaultRecords.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Measures.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

// The labels are kept with the host's extensions rather than in this file, and the commands here
// that create a labelled object store its handle under the label. Giving a label again replaces
// the handle, while the earlier object stays in the drawing without that label.
std::map<std::string, KDObjectHandle>& Named(Session& s) { return Extensions::Of(s.host).named; }

// Callers test the result for null and fail the command, so a mistyped label stops it before it
// changes anything.
KDObjectHandle Labelled(Session& s, const std::string& label) { return LabelledObject(s, label); }

// Reads count arguments starting at index from and appends them to out. A missing argument fails
// just like one that is no number, and out may then hold the numbers read before it, so callers
// drop it on false.
bool Numbers(const std::vector<std::string>& args, size_t from, size_t count, std::vector<double>& out) {
  for (size_t i = from; i < from + count; ++i) {
    double v = 0;
    if (i >= args.size() || !ParseNumber(args[i], v)) return false;
    out.push_back(v);
  }
  return true;
}

// rect <label> <x0> <y0> <x1> <y1>
int CmdRect(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  if (args.size() != 5 || !Numbers(args, 1, 4, v)) {
    s.Fail("usage: rect <label> <x0> <y0> <x1> <y1>");
    return 1;
  }
  Object& o = s.host.Doc().NewObject(kBoxNode);
  // Any two opposite corners will do, since the larger and smaller coordinates are picked here.
  // The order is top, left, bottom, right: "rect a 10 0 0 5" gives v = {10, 0, 0, 5} and the box
  // {5, 0, 0, 10}.
  o.box = WorldRect{std::max(v[1], v[3]), std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2])};
  Named(s)[args[0]] = H(&o);
  s.out << "rect " << args[0] << "\n";
  return 0;
}

// poly <label> <x> <y> [<x> <y> ...]: a closed polygon
int CmdPoly(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  // Any number of vertices from one: a path can be drawn short.
  if (args.size() < 3 || args.size() % 2 == 0 || !Numbers(args, 1, args.size() - 1, v)) {
    s.Fail("usage: poly <label> <x> <y> [<x> <y> ...]");
    return 1;
  }
  Object& o = s.host.Doc().NewObject(kPolygonNode);
  // The command line gives x before y, but WorldPt takes y first, so the pair is swapped: "poly p
  // 3 4" stores WorldPt{4, 3}.
  for (size_t i = 0; i + 1 < v.size(); i += 2) o.verts.push_back(Vertex{WorldPt{v[i + 1], v[i]}});
  o.closed = true;
  Named(s)[args[0]] = H(&o);
  s.out << "poly " << args[0] << " with " << o.verts.size() << " vertices\n";
  return 0;
}

// arcpoly <label> open|closed <x> <y> <r> ...: a polygon (a polyline when it
// has arcs) whose vertices with a radius r > 0 are arc vertices (the corner
// rounded by an arc of radius r)
int CmdArcPoly(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  const bool shape = args.size() >= 2 && (args[1] == "open" || args[1] == "closed");
  // Past the label and the open or closed word the numbers come in threes. Eight arguments are two
  // vertices, the fewest accepted, and nine are refused because 7 does not divide by 3.
  if (!shape || args.size() < 8 || (args.size() - 2) % 3 != 0 || !Numbers(args, 2, args.size() - 2, v)) {
    s.Fail("usage: arcpoly <label> open|closed <x> <y> <r> <x> <y> <r> ...");
    return 1;
  }
  // With an arc vertex it is a polyline, as the host makes it.
  bool arcs = false;
  // The node type has to be known before the object is created, so the radii at positions 2, 5, 8
  // and so on are scanned first. One radius above zero is enough to make a polyline.
  for (size_t i = 2; i < v.size(); i += 3) arcs = arcs || v[i] > 0;
  Object& o = s.host.Doc().NewObject(arcs ? kPolylineNode : kPolygonNode);
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vertex vertex{WorldPt{v[i + 1], v[i]}};
    // A radius of zero or less leaves a plain corner vertex, and the number is not stored.
    if (v[i + 2] > 0) {
      vertex.type = 3;
      vertex.radius = v[i + 2];
    }
    o.verts.push_back(vertex);
  }
  o.closed = args[1] == "closed";
  Named(s)[args[0]] = H(&o);
  s.out << "arcpoly " << args[0] << " with " << o.verts.size() << " vertices\n";
  return 0;
}

// default-fill <pattern>: the fill pattern of objects created from now on
// (0 none, 1 solid)
int CmdDefaultFill(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  if (args.size() != 1 || !Numbers(args, 0, 1, v)) {
    s.Fail("usage: default-fill <pattern>");
    return 1;
  }
  // The fraction is cut off, so 1.9 sets pattern 1. The change is to the document's defaults and
  // touches no existing object here.
  s.host.Doc().ChangeState().defaults.fillPattern = int32_t(v[0]);
  s.out << "default fill " << int32_t(v[0]) << "\n";
  return 0;
}

// group <label> <member label>...: the members move into a new group
int CmdGroup(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2) {
    s.Fail("usage: group <label> <member label>...");
    return 1;
  }
  Document& doc = s.host.Doc();
  std::vector<ObjectId> members;
  // The labels are resolved before the group is made or anything is moved, so one unknown label
  // leaves the drawing as it was.
  for (size_t i = 1; i < args.size(); ++i) {
    KDObjectHandle m = Labelled(s, args[i]);
    if (!m) {
      s.Fail("no object \"" + args[i] + "\"");
      return 1;
    }
    members.push_back(Document::IdOf(m));
  }
  Object& g = doc.NewObject(kGroupNode);
  for (ObjectId id : members) {
    // A member leaves the list it is in before it joins the group's member list, so it does not
    // stay linked in two places. Linking at the end keeps the members in the order of the
    // arguments.
    doc.Unlink(id);
    doc.LinkAtEnd(id, g.id, ListKind::Members);
  }
  Named(s)[args[0]] = H(&g);
  s.out << "group " << args[0] << " of " << members.size() << "\n";
  return 0;
}

// Maps the type word of the record command to a field type. A word not in the list is no error and
// gives a text field.
int16_t FieldType(const std::string& kind) {
  if (kind == "integer") return ::kFieldInteger;
  if (kind == "boolean") return ::kFieldBoolean;
  if (kind == "real") return ::kFieldReal;
  if (kind == "length") return ::kFieldCoordDisp;
  if (kind == "area") return ::kFieldArea;
  if (kind == "volume") return ::kFieldVolume;
  if (kind == "angle") return ::kFieldAngle;
  if (kind == "popup") return ::kFieldPopup;
  if (kind == "class") return ::kFieldClassPopup;
  if (kind == "layer") return ::kFieldLayerPopup;
  if (kind == "handle") return ::kFieldHandle;
  return ::kFieldText;
}

// The type already set in v decides how the text is read and which member is written, so it must
// be set before the call. Numbers are read as far as they parse: "12abc" gives integer 12 and
// "abc" gives 0. A boolean is true just for the five spellings listed, so "TRUE" is false. Popup,
// class, layer and handle fields keep the text itself.
void SetValue(FieldValue& v, const std::string& text) {
  switch (v.type) {
    case ::kFieldInteger:
      v.integer = int32_t(std::strtol(text.c_str(), nullptr, 10));
      break;
    case ::kFieldBoolean:
      v.boolean = text == "true" || text == "True" || text == "1" || text == "yes" || text == "Yes";
      break;
    case ::kFieldReal:
    case ::kFieldCoordDisp:
    case ::kFieldArea:
    case ::kFieldVolume:
    case ::kFieldAngle:
      v.real = std::strtod(text.c_str(), nullptr);
      break;
    default:
      v.text = FromUtf8(text);
      break;
  }
}

// record <label> <format> <field> <text|integer|boolean|real|length|area|volume|angle|popup|class|layer|handle>
//   <value...>
int CmdRecord(Session& s, const std::vector<std::string>& args) {
  // Too few arguments and an unknown label both end in the usage message.
  KDObjectHandle owner = args.size() >= 5 ? Labelled(s, args[0]) : nullptr;
  if (!owner) {
    s.Fail("usage: record <label> <format> <field> <type> <value>");
    return 1;
  }
  Document& doc = s.host.Doc();
  std::u16string formatName = FromUtf8(args[1]), fieldName = FromUtf8(args[2]);
  Object* format = doc.Find(doc.FindNamed(formatName));
  // The name lookup is not limited to formats, so an object of another kind may hold the name. It
  // must not be given fields.
  if (format && format->type != kFormatNode) {
    s.Fail("\"" + args[1] + "\" names an object that is no record format");
    return 1;
  }
  if (!format) {
    format = &doc.NewResource(kFormatNode, formatName);
    Own(format->format);
  }
  auto& fields = Own(format->format).fields;
  size_t index = 0;
  while (index < fields.size() && FoldCase(fields[index].name) != FoldCase(fieldName)) ++index;
  // The type word counts only when the field is new. For a field the format already has, it is
  // ignored and the existing type stays.
  if (index == fields.size()) {
    FieldDef def;
    def.name = fieldName;
    def.defaultValue.type = FieldType(args[3]);
    fields.push_back(def);
  }
  Object* o = Obj(owner);
  Object* record = nullptr;
  // A record belongs to the format its definition names, and it is looked for among the object's
  // auxiliary objects. An existing one is reused, so several record commands on one object fill
  // the same record.
  for (ObjectId id : doc.ListOf(o->id, ListKind::Aux)) {
    Object* a = doc.Find(id);
    if (a->type == kRecordNode && a->definition == format->id) record = a;
  }
  if (!record) {
    record = &doc.NewObject(kRecordNode);
    // The new record is taken out of the list it was created in and put into the object's
    // auxiliary list, where the search above will find it next time.
    doc.Unlink(record->id);
    doc.LinkAtEnd(record->id, o->id, ListKind::Aux);
    record->definition = format->id;
  }
  // Values match fields by position, so a record older than some fields is filled up with their
  // defaults first. With one value and three fields, the defaults of fields 1 and 2 are appended,
  // which makes values[index] valid. The copied defaults also bring the type that SetValue goes
  // by.
  auto& values = Own(record->record).values;
  while (values.size() < fields.size()) values.push_back(fields[values.size()].defaultValue);
  std::string value = args[4];
  for (size_t i = 5; i < args.size(); ++i) value += " " + args[i];
  SetValue(values[index], value);
  // A record on the format itself is its default record: the value is the
  // field's default.
  if (o->id == format->id) {
    SetValue(Own(doc.Change(format->id).format).fields[index].defaultValue, value);
    routines::KeepDefaultRecordInStep(doc, record->id);
  }
  s.out << "record " << args[1] << "." << args[2] << " on " << args[0] << "\n";
  return 0;
}

// format-default <format> <field> <value...>: the default a record format
// gives its field (as an older document would carry it).
int CmdFormatDefault(Session& s, const std::vector<std::string>& args) {
  Document& doc = s.host.Doc();
  Object* format = args.size() >= 3 ? doc.Find(doc.FindNamed(FromUtf8(args[0]))) : nullptr;
  // Unlike the record command this creates nothing: both the format and the field must exist
  // already.
  if (!format || format->type != kFormatNode || !format->format) {
    s.Fail("usage: format-default <format> <field> <value>");
    return 1;
  }
  const auto& fields = format->format->fields;
  size_t index = 0;
  while (index < fields.size() && FoldCase(fields[index].name) != FoldCase(FromUtf8(args[1]))) ++index;
  if (index == fields.size()) {
    s.Fail("format-default: no field " + args[1]);
    return 1;
  }
  std::string value = args[2];
  for (size_t i = 3; i < args.size(); ++i) value += " " + args[i];
  // The new default is read according to the field's existing type. This command writes to no
  // record itself; the record command copies the default when it fills up missing values.
  SetValue(Own(doc.Change(format->id).format).fields[index].defaultValue, value);
  s.out << "format " << args[0] << "." << args[1] << " default " << value << "\n";
  return 0;
}

// describe <label> <text...>
int CmdDescribe(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() >= 2 ? Labelled(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: describe <label> <text>");
    return 1;
  }
  std::string text;
  for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
  SetObjectDescription(s.host, object, FromUtf8(text));
  return 0;
}

// clock <seconds since 1970 UTC> | clock system
int CmdClock(Session& s, const std::vector<std::string>& args) {
  double seconds = 0;
  if (args.size() == 1 && args[0] == "system") {
    // An empty optional, not a special number, stands for the system clock.
    SetHostClock(s.host, std::nullopt);
    return 0;
  }
  if (args.size() != 1 || !ParseNumber(args[0], seconds)) {
    s.Fail("usage: clock <seconds since 1970 UTC> | clock system");
    return 1;
  }
  // Fractions of a second are cut off, so 1.9 sets the clock to 1.
  SetHostClock(s.host, std::time_t(seconds));
  return 0;
}

// Prints the type word and the text, then the integer for type 2 or the real for type 3. A type
// outside 0 to 3 is printed as "none" instead of indexing past the table. The displayed number
// follows for types 2 and 3, unless it is the largest finite double or above.
void PrintValue(std::ostream& out, const Yardlow::DataParamValue& v) {
  static const char* const kTypes[] = {"none", "text", "integer", "real"};
  out << kTypes[v.type >= 0 && v.type <= 3 ? v.type : 0] << " \"" << ToUtf8(Text(v.text)) << "\"";
  if (v.type == 2) out << " integer " << v.integer;
  if (v.type == 3) out << " real " << v.real;
  if (v.type >= 2 && v.displayedReal < 1.7976931348623157e308) out << " displayed " << v.displayedReal;
}

// data-param <label> <n1> [<n2> [<n3>]]: the datum named (a function code,
// a record field, an IFC property) read from the object.
int CmdDataParam(Session& s, const std::vector<std::string>& args) {
  // The upper limit of four arguments also keeps the loop below within the three names.
  KDObjectHandle object = args.size() >= 2 && args.size() <= 4 ? Labelled(s, args[0]) : nullptr;
  if (!object) {
    s.Fail("usage: data-param <label> <n1> [<n2> [<n3>]]");
    return 1;
  }
  // The registration is needed beside the interface because it tells which module the calls are
  // made for.
  const Registration* reg = s.host.FindRegistration(IID_IDataParamsHelper);
  void* out = nullptr;
  if (!reg || s.host.Query(IID_IDataParamsHelper, &out) != 0 || !out) {
    s.Fail("no module offers the data-parameter service");
    return 1;
  }
  auto* service = static_cast<Yardlow::IDataParamsHelper*>(out);
  TXString names[3];
  for (size_t i = 1; i < args.size(); ++i) SetText(names[i - 1], FromUtf8(args[i]));
  std::string what;
  for (size_t i = 1; i < args.size(); ++i) what += (i > 1 ? "." : "") + args[i];
  // The scope lasts until the function returns, so choosing, reading and the release all run under
  // the service's module.
  ModuleScope scope(s.host, reg->module);
  // GetValue is given the object alone, so the service must have accepted the names first. A
  // refusal is printed as a result and the command still succeeds, which lets a script show that a
  // name is no datum.
  if (!service->ChooseParameter(names[0], names[1], names[2])) {
    s.out << "data-param " << what << ": not a datum\n";
  } else {
    Yardlow::DataParamValue value = service->GetValue(object);
    s.out << "data-param " << what << " of " << args[0] << ": ";
    PrintValue(s.out, value);
    s.out << "\n";
  }
  // Both outcomes above come through here, so the reference obtained from Query is given back
  // either way.
  service->Release();
  return 0;
}

// These objects tie the command words to their functions when they are constructed at program
// start. The usage text is repeated in the functions' failure messages, so a change of syntax has
// to be made in both places.
SessionCommand rectCmd("rect", "rect <label> <x0> <y0> <x1> <y1>", &CmdRect);
SessionCommand polyCmd("poly", "poly <label> <x> <y> [<x> <y> ...]", &CmdPoly);
SessionCommand arcPolyCmd("arcpoly", "arcpoly <label> open|closed <x> <y> <r> ...", &CmdArcPoly);
SessionCommand defaultFillCmd("default-fill", "default-fill <pattern>", &CmdDefaultFill);
SessionCommand groupCmd("group", "group <label> <member label>...", &CmdGroup);
SessionCommand formatDefaultCmd("format-default", "format-default <format> <field> <value>", &CmdFormatDefault);
SessionCommand recordCmd("record", "record <label> <format> <field> <type> <value>", &CmdRecord);
SessionCommand describeCmd("describe", "describe <label> <text>", &CmdDescribe);
SessionCommand clockCmd("clock", "clock <seconds since 1970 UTC> | clock system", &CmdClock);
SessionCommand dataParamCmd("data-param", "data-param <label> <n1> [<n2> [<n3>]]", &CmdDataParam);

}  // namespace
}  // namespace ydhost
