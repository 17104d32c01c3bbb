// Plug-in styles: a style is a symbol definition holding one plug-in object.
// A plug-in type's default style is kept on the type's format; an object
// made from a type that has one keeps that style's index (the definition's
// object index), which the plug-in reads back through the wide interface.
#include <ostream>

#include "ISDK.h"
#include "StyleRequestBlock.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydhost/WallStyles.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace wrappers;
namespace Info = YDFC::Routines::Info;

constexpr OSType kPluginStyleTag = MakeOSType("ydPS");
constexpr int32_t kStyleKey = 1;

Object* Format(const std::u16string& name) {
  Object* f = Doc().Find(Doc().FindNamed(name));
  return f && f->type == kFormatNode && f->format && f->format->parametric ? f : nullptr;
}

bool IsStyle(int32_t index) {
  const Object* s = index > 0 ? Doc().Find(ObjectId(index)) : nullptr;
  return s && s->type == kSymDefNode;
}

int32_t DefaultStyleOf(const Object* format) {
  const int32_t style = format ? TaggedOr<int32_t>(*format, kPluginStyleTag, kStyleKey, 0) : 0;
  return IsStyle(style) ? style : 0;
}

void TakeDefaultStyle(KDObjectHandle h) {
  const Object* o = h ? Doc().Find(Document::IdOf(h)) : nullptr;
  if (!o || o->type != kParametricNode || !o->definition) return;
  if (int32_t style = DefaultStyleOf(Doc().Find(o->definition)))
    WriteTagged(Doc(), o->id, kPluginStyleTag, kStyleKey, style);
}

Info::CreateCustomObject::Fn gCreate = nullptr;
Info::CreateCustomObjectWithMatrix::Fn gCreateWithMatrix = nullptr;

KDObjectHandle Create(const TXString& name, const WorldPt& location, double rotation, bool flag) {
  KDObjectHandle h = gCreate ? gCreate(name, location, rotation, flag) : nullptr;
  TakeDefaultStyle(h);
  return h;
}
KDObjectHandle CreateWithMatrix(const TXString& name, const TransformMatrix& matrix, bool flag) {
  KDObjectHandle h = gCreateWithMatrix ? gCreateWithMatrix(name, matrix, flag) : nullptr;
  TakeDefaultStyle(h);
  return h;
}

// plugin-style <universal name> <style name> [<label>]: the symbol definition
// of that name (made when missing, the labelled object moved into it) becomes
// the type's default style; "none" clears it.
int CmdPluginStyle(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) {
    s.Fail("usage: plugin-style <universal name> <style name>|none [<label>]");
    return 1;
  }
  Document& doc = s.host.Doc();
  Object* format = Format(FromUtf8(args[0]));
  if (!format) {
    s.Fail("no plug-in type \"" + args[0] + "\"");
    return 1;
  }
  if (args[1] == "none" && args.size() == 2) {
    WriteTagged(doc, format->id, kPluginStyleTag, kStyleKey, int32_t(0));
    s.out << "plugin-style " << args[0] << ": none\n";
    return 0;
  }
  const std::u16string name = FromUtf8(args[1]);
  Object* style = doc.Find(doc.FindNamed(name));
  if (!style) style = &doc.NewResource(kSymDefNode, name);
  if (style->type != kSymDefNode) {
    s.Fail("\"" + args[1] + "\" names no symbol definition");
    return 1;
  }
  const ObjectId styleId = style->id;
  if (args.size() == 3) {
    const KDObjectHandle memberHandle = LabelledObject(s, args[2]);
    if (!memberHandle) {
      s.Fail("no object \"" + args[2] + "\"");
      return 1;
    }
    const ObjectId member = Document::IdOf(memberHandle);
    doc.Unlink(member);
    doc.LinkAtEnd(member, styleId, ListKind::Members);
  }
  WriteTagged(doc, format->id, kPluginStyleTag, kStyleKey, int32_t(styleId));
  s.out << "plugin-style " << args[0] << ": " << args[1] << "\n";
  return 0;
}

// style-event <object> <code> [<style name>]: the style message (60 edit,
// 63, 64, 75 replace) sent to a plug-in object, with the style definition as
// its value; prints the object's answer.
int CmdStyleEvent(Session& s, const std::vector<std::string>& args) {
  int32_t code = 0;
  if (args.size() < 2 || args.size() > 3 || !ParseInteger(args[1], code) ||
      (code != 60 && code != 63 && code != 64 && code != 75)) {
    s.Fail("usage: style-event <object> 60|63|64|75 [<style name>]");
    return 1;
  }
  Document& doc = s.host.Doc();
  const KDObjectHandle object = LabelledObject(s, args[0]);
  if (!object) {
    s.Fail("no object \"" + args[0] + "\"");
    return 1;
  }
  KDObjectHandle style = nullptr;
  if (args.size() == 3) {
    const Object* def = doc.Find(doc.FindNamed(FromUtf8(args[2])));
    if (!def || def->type != kSymDefNode) {
      s.Fail("\"" + args[2] + "\" names no symbol definition");
      return 1;
    }
    style = H(def);
  }
  using namespace Yardlow::Extension;
  int32_t answer = 0;
  auto send = [&](auto message) {
    message.fValue = reinterpret_cast<int64_t>(style);
    answer = Extensions::Of(s.host).SendParametric(object, message);
  };
  if (code == 60)
    send(ParametricEditPluginStyle(short(code), object));
  else if (code == 75)
    send(ParametricValidateReplacePluginStyle(short(code), object));
  else
    send(ParametricStyleMessage(short(code), object));
  s.out << "style-event " << code << " " << args[0] << ": " << answer << "\n";
  return 0;
}

SessionCommand styleEventCmd("style-event", "style-event <object> 60|63|64|75 [<style name>]", &CmdStyleEvent);
SessionCommand pluginStyleCmd("plugin-style", "plugin-style <universal name> <style name>|none [<label>]",
                              &CmdPluginStyle);

void InstallPluginStyles(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetPluginStyleIndex>([](KDObjectHandle h, int32_t& index) {
    const Object* o = Obj(h);
    // A wall's style is its wall style.
    if (const int32_t wallStyle = o ? WallStyleOf(Doc(), *o) : 0) {
      index = wallStyle;
      return true;
    }
    const int32_t style = o ? TaggedOr<int32_t>(*o, kPluginStyleTag, kStyleKey, 0) : 0;
    if (!IsStyle(style)) return false;
    index = style;
    return true;
  });
  // The style's symbol definition itself: null without a style.
  sdk.On<YDFC::SDKOps::GetPluginStyle>([&host](KDObjectHandle h, KDObjectHandle& style) {
    style = nullptr;
    const auto* index = host.SDK().Get<YDFC::SDKOps::GetPluginStyleIndex>();
    const auto* byIndex = host.SDK().Get<YDFC::SDKOps::GetObjectByIndex>();
    int32_t styleIndex = 0;
    if (index && byIndex && (*index)(h, styleIndex) && styleIndex > 0) style = (*byIndex)(styleIndex);
  });
  // A slab made unstyled keeps its values and leaves its style.
  sdk.On<YDFC::SDKOps::SetSlabUnstyled>([](KDObjectHandle h) {
    const Object* o = ObjOf(h, {kParametricNode});
    if (!o || !IsStyle(TaggedOr<int32_t>(*o, kPluginStyleTag, kStyleKey, 0))) return false;
    WriteTagged(Doc(), o->id, kPluginStyleTag, kStyleKey, int32_t(0));
    return true;
  });
  // Request 1016: the slabs of the block take its style (0: none).
  host.Requests()[1016] = [](void* in, void* out) {
    const auto* block = static_cast<const StyleRequestBlock*>(in);
    if (!block || block->count < 0 || (block->count && !block->objects) || (block->style && !IsStyle(block->style)))
      return false;
    for (int32_t i = 0; i < block->count; ++i)
      if (const Object* o = ObjOf(block->objects[i], {kParametricNode}))
        WriteTagged(Doc(), o->id, kPluginStyleTag, kStyleKey, block->style);
    if (out) *static_cast<int16_t*>(out) = 0;
    return true;
  };
  // A plug-in object takes a style (0: none) by the style's index.
  sdk.On<YDFC::SDKOps::SetObjectStyleIndex>([](KDObjectHandle h, int32_t index) {
    const Object* o = ObjOf(h, {kParametricNode});
    if (!o || index < 0 || (index > 0 && !IsStyle(index))) return false;
    WriteTagged(Doc(), o->id, kPluginStyleTag, kStyleKey, index);
    return true;
  });
  sdk.On<YDFC::SDKOps::GetPluginDefaultStyle>([](const TXString& name, int32_t& index) {
    index = DefaultStyleOf(Format(Text(name)));
    return index > 0;
  });
  sdk.On<YDFC::SDKOps::SetPluginDefaultStyle>([](const TXString& name, int32_t index) {
    if (Object* format = Format(Text(name)))
      WriteTagged(Doc(), format->id, kPluginStyleTag, kStyleKey, IsStyle(index) ? index : int32_t(0));
  });
  gCreate = host.Routines().Get<Info::CreateCustomObject>();
  if (gCreate) host.Routines().Set<Info::CreateCustomObject>(&Create);
  gCreateWithMatrix = host.Routines().Get<Info::CreateCustomObjectWithMatrix>();
  if (gCreateWithMatrix) host.Routines().Set<Info::CreateCustomObjectWithMatrix>(&CreateWithMatrix);
}

// After the document's routines and the extensions, whose creation it wraps.
HostPart partPluginStyles("plug-in styles", &InstallPluginStyles, 2);

}  // namespace
}  // namespace ydhost
