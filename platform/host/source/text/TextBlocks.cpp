// Text blocks for the modules that read and correct running text: the whole
// text of a block through the wide interface, and session commands that
// place text blocks, style characters and select objects.
#include <ostream>

#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

std::map<std::string, KDObjectHandle>& Named(Session& s) { return Extensions::Of(s.host).named; }

Object* Labelled(Session& s, const std::string& label, int16_t type = 0) {
  KDObjectHandle h = LabelledObject(s, label);
  if (!h) return nullptr;
  Object* o = s.host.Doc().Get(h);
  return (!type || (o && o->type == type)) ? o : nullptr;
}

// text-style <label> <start> <count> <style>: the style bits of characters
int CmdTextStyle(Session& s, const std::vector<std::string>& args) {
  double start = 0, count = 0, style = 0;
  Object* t = args.size() == 4 ? Labelled(s, args[0], kTextNode) : nullptr;
  if (!t || !ParseNumber(args[1], start) || !ParseNumber(args[2], count) || !ParseNumber(args[3], style)) {
    s.Fail("usage: text-style <text label> <start> <count> <style>");
    return 1;
  }
  TextData& d = Own(Change(t).text);
  for (size_t i = size_t(start); i < size_t(start + count) && i < d.runs.size(); ++i) d.runs[i].style = uint8_t(style);
  return 0;
}

// text-size <size>: the character size of the texts made from now on, in
// document units (10 at the start). A size that is not positive, or beyond
// 100 m, is refused.
int CmdTextSize(Session& s, const std::vector<std::string>& args) {
  constexpr double kLargestTextSize = 100000;
  double size = 0;
  if (args.size() != 1 || !ParseNumber(args[0], size) || !(size > 0 && size <= kLargestTextSize)) {
    s.Fail("usage: text-size <size>, a size above 0 and at most 100000");
    return 1;
  }
  s.host.Doc().ChangeState().newTextSize = size;
  return 0;
}

// select <label>... | select none: the selection becomes these objects
int CmdSelect(Session& s, const std::vector<std::string>& args) {
  Document& doc = s.host.Doc();
  std::vector<Object*> chosen;
  for (const auto& a : args) {
    if (a == "none") continue;
    Object* o = Labelled(s, a);
    if (!o) {
      s.Fail("no object \"" + a + "\"");
      return 1;
    }
    chosen.push_back(o);
  }
  for (ObjectId id : doc.ListOf(doc.State().activeLayer, ListKind::Members)) doc.Find(id)->selected = false;
  for (Object* o : chosen) {
    o->selected = true;
    doc.NoteMaybeSelected(o->id);
  }
  s.out << "selected " << chosen.size() << "\n";
  return 0;
}

// label <label> <resource name>: a label for a named resource (a record
// format, a worksheet, a symbol definition), so later commands can name it
int CmdLabel(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("usage: label <label> <resource name>");
    return 1;
  }
  ObjectId id = s.host.Doc().FindNamed(FromUtf8(args[1]));
  if (!id) {
    s.Fail("no resource \"" + args[1] + "\"");
    return 1;
  }
  Named(s)[args[0]] = H(id);
  s.out << "label " << args[0] << ": " << args[1] << "\n";
  return 0;
}

void InstallTextBlocks(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetTextBlockText>([](KDObjectHandle h, TXString& out) {
    Object* t = ObjOf(h, {kTextNode});
    SetText(out, t && t->text ? t->text->chars : std::u16string());
  });
}

HostPart partTextBlocks("text blocks", &InstallTextBlocks);
SessionCommand textSizeCmd("text-size", "text-size <size>  the character size of the texts made from now on", &CmdTextSize);
SessionCommand textStyleCmd("text-style", "text-style <label> <start> <count> <style>", &CmdTextStyle);
SessionCommand labelCmd("label", "label <label> <resource name>", &CmdLabel);
SessionCommand selectCmd("select", "select <label>... | select none", &CmdSelect);

}  // namespace
}  // namespace ydhost
