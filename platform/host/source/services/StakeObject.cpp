// The host's own "Stake Object" and what the map tools ask of the host
// around it.
//
// - "Stake Object": a parametric type of the host. Each regeneration draws,
//   in the object's own frame, a cross of 2 m at its insertion point and its
//   coordinate label beside it. The label follows the parameters: "Label
//   Reference" "Coordinate PointNE" shows the point's northing and easting,
//   "Coordinate Units" "Decimal Degrees" in degrees (latitude and longitude
//   through the georeferencing service of the GIS module), any other unit
//   in drawing millimetres; "CoordinatePrecA" gives the decimals by its
//   digits after the point ("0.00000000": eight). A stake whose point has
//   no geographic position (no georeferencing service, or none for the
//   document) is labelled "N ? E ?".
// - the default-settings dialog of a parametric type, which the type's
//   preparation shows when asked (`PrepareObjectKind` with the flag set,
//   `EditObjectDefaults`): one text field per parameter of its format (ids 10, 11, ... in field
//   order, the parameter's default as the text), run as "ObjectDefaults";
//   OK writes the texts back as the format's defaults, Cancel keeps them.
// - `GetViewPixelRect`: the view's pixel rectangle, 1600 by 1000 pixels
//   unless a session sets it (`view-pixels W H`).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "IGISSupport.h"
#include "ISDK.h"
#include "RecordObjects.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

const std::u16string kStake = u"Stake Object";

struct ViewPixels {
  int32_t width = 1600, height = 1000;
};
ViewPixels& Pixels() { return PartStateOf<ViewPixels>(*Host::Current(), "services.view-pixels"); }

std::vector<Extensions::Parameter> StakeParameters() {
  auto p = [](const char16_t* name, const char16_t* value) {
    Extensions::Parameter r;
    r.name = name;
    r.fieldType = kFieldText;
    r.localizedName = name;
    r.defaultText = value;
    return r;
  };
  return {p(u"Mode", u"Use as 2D graphic only"), p(u"Label Reference", u"Coordinate PointNE"),
          p(u"Label ReferenceN", u"Coordinate PointNE"), p(u"Coordinate Units", u"Decimal Degrees"),
          p(u"CoordinatePrecA", u"0.00")};
}

std::u16string StakeText(const Document& doc, const Object& o, const char16_t* name) {
  const Object* format = doc.Find(o.definition);
  if (!format || !format->format) return {};
  const auto& fields = format->format->fields;
  for (ObjectId id : doc.ListOf(o.id, ListKind::Aux)) {
    const Object* r = doc.Find(id);
    if (!r || r->type != kRecordNode || !r->record || r->definition != o.definition) continue;
    for (size_t i = 0; i < fields.size() && i < r->record->values.size(); ++i)
      if (fields[i].name == name) return r->record->values[i].text;
  }
  return {};
}

// Digits after the point of a precision text ("0.000" gives 3), at most 12.
int Decimals(const std::u16string& precision) {
  const size_t dot = precision.find(u'.');
  if (dot == std::u16string::npos) return 0;
  return int(std::min<size_t>(precision.size() - dot - 1, 12));
}

std::u16string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Text(TXString(text));
}

// The label of a stake at document point (x, y).
std::u16string StakeLabel(Host& host, const Document& doc, const Object& o) {
  const int decimals = Decimals(StakeText(doc, o, u"CoordinatePrecA"));
  const bool degrees = StakeText(doc, o, u"Coordinate Units") == u"Decimal Degrees";
  const WorldPt3& at = o.location;
  if (!degrees) return u"N " + Fixed(at.y, decimals) + u" E " + Fixed(at.x, decimals);
  void* out = nullptr;
  if (host.Query(IID_IGISSupport, &out) != 0 || !out) return u"N ? E ?";
  auto* gis = static_cast<Yardlow::Extension::IGISSupport*>(out);
  Yardlow::Extension::SGeoPosition geo;
  WorldPt p;
  p.x = at.x, p.y = at.y;
  const bool ok = gis->YDCoordToGeog(p, geo, true, false) == 0;
  gis->Release();
  if (!ok) return u"N ? E ?";
  return u"N " + Fixed(geo.lat, decimals) + u" E " + Fixed(geo.lon, decimals);
}

int32_t Regenerate(KDObjectHandle handle) {
  Host& host = *Host::Current();
  Document& doc = host.Doc();
  const Object* o = Obj(handle);
  if (!o) return -2;
  const std::u16string label = StakeLabel(host, doc, *o);
  auto line = host.Routines().Get<Info::CreateLine>();
  constexpr double kArm = 1000;  // half the cross, in millimetres
  WorldPt a, b;
  if (line) {
    a.x = -kArm, a.y = 0, b.x = kArm, b.y = 0;
    line(a, b);
    a.x = 0, a.y = -kArm, b.x = 0, b.y = kArm;
    line(a, b);
  }
  if (auto create = host.Routines().Get<Info::CreateText>()) {
    WorldPt at;
    at.x = kArm * 1.2, at.y = kArm * 0.2;
    double value = 0;
    create(TXString(label), at, false, &value);
  }
  return 0;
}

// The fields' controls follow the dialog's own OK (1) and Cancel (2).
constexpr int32_t kFirstField = 10;

}  // namespace

bool EditObjectDefaults(Host& host, const TXString& universalName) {
  Document& doc = host.Doc();
  const std::u16string name = Text(universalName);
  const Object* format = doc.Find(doc.FindNamed(name));
  if (!format || format->type != kFormatNode || !format->format) return false;
  const ObjectId formatId = format->id;
  UIModel& ui = UIModel::Of(host);
  UIDialog* dialog = ui.CreateDialog(name + u" Defaults", false, u"OK", u"Cancel", false, false);
  if (!dialog) return false;
  const auto& fields = format->format->fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    UIControl* c = dialog->Add(kFirstField + int32_t(i), UIControlKind::EditText);
    if (!c) continue;
    c->help = fields[i].name;
    c->text = fields[i].defaultValue.text;
  }
  const int32_t dialogId = dialog->id;
  if (ui.Run(dialogId, nullptr, nullptr, u"ObjectDefaults", false) != kUIItemOK) return false;
  UIDialog* ran = ui.Find(dialogId);
  if (!ran) return false;
  auto& changed = Own(doc.Change(formatId).format).fields;
  for (size_t i = 0; i < changed.size(); ++i)
    if (const UIControl* c = ran->Find(kFirstField + int32_t(i))) changed[i].defaultValue.text = c->text;
  return true;
}

namespace {

void InstallStakeObject(Host& host) {
  Extensions& extensions = Extensions::Of(host);
  extensions.builtInTypes[FoldCase(kStake)] = &Regenerate;
  extensions.builtInParameters[FoldCase(kStake)] = StakeParameters();
  SDKHandlers& sdk = host.SDK();
  // The view's size in 16-bit pixels, as the host keeps them.
  sdk.On<Op::GetViewPixelRect>([](ShortRect& rect) {
    rect.top = 0, rect.left = 0;
    rect.bottom = int16_t(std::clamp(Pixels().height, 0, 32767));
    rect.right = int16_t(std::clamp(Pixels().width, 0, 32767));
  });
}
HostPart partStakeObject("stake object", &InstallStakeObject, 3);

int CmdViewPixels(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("view-pixels: need W H");
    return 1;
  }
  Pixels().width = std::atoi(args[0].c_str());
  Pixels().height = std::atoi(args[1].c_str());
  return 0;
}
SessionCommand viewPixelsCmd("view-pixels", "view-pixels W H  the view's size in screen pixels", &CmdViewPixels);

}  // namespace
}  // namespace ydhost
