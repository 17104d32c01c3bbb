// Developer dumps of record formats, colours, handles and IFC data, debug
// marks in the drawing, the host-variable presets and the small routines of
// the diagnostics toolkit.
#include <cstring>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "TXStringArray.h"
#include "kx/kxcolors.h"
#include "kx/kxcompare.h"
#include "kx/kxdebug.h"
#include "kx/kxdiagnostics.h"
#include "kx/kxformat.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxpio.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/tools/StyleSupport.h"

namespace {

constexpr int16_t kTextType = 10;
constexpr int16_t kPluginObjectType = 86;
constexpr int16_t kDebugColor = 16383;
constexpr size_t kExtraTextLimit = 30;
constexpr size_t kTypeNameLimit = 254;

TXString T(const char* utf8) { return TXString(utf8); }

void Send(const TXString& line) { kx_debug_output(line); }

}  // namespace

// ---- formatters and dumps ----

void kx_dump_record_format(TFormatHandler* format, TXString& out, int16_t limit) {
  // Without a handler the caller's text stays as it was.
  if (!format) return;
  TXString name;
  format->GetName(name);
  bool parametric = format->IsParametricFormat();
  // The version is read only from a parametric format; for others -1 is printed in its place.
  int32_t version = parametric ? format->Forward12() : -1;
  int32_t fields = format->GetNumFields();
  kx_format_with(out, T("   Name = <%s>, Hidden = %c, PIO = %d (Vers %d), #Felder = %d"), name,
                 kx_yes_no_letter(format->Forward16()), int32_t(parametric ? 1 : 0), version, fields);
  out += " ## (FieldStyle (#), NumStyle (#), Accuracy):  ***";
  // The count starts with the heading already in it, so the limit applies to the whole text and
  // not to the field list alone. The heading itself is never cut.
  size_t length = out.GetLength();
  TXString typeName, styleName, fieldName, entry;
  for (int16_t i = 1; i <= fields; ++i) {
    int16_t type = format->GetFieldType(i);
    uint8_t s = 0, accuracy = 0;
    // A field whose style and accuracy can't be read is left out without a trace, so the list can
    // be shorter than the #Felder number in the heading.
    if (!format->GetFieldFlagPair(i, s, accuracy)) continue;
    kx_param_type_name(type, typeName);
    kx_number_style_name(s, styleName);
    fieldName.Clear();
    format->GetFieldName(i, fieldName);
    kx_format_with(entry, T("%s (%d), %s (%d), %d **  <%s> "), typeName, int32_t(type), styleName, int32_t(s),
                   int32_t(accuracy), fieldName);
    // An entry goes in whole or not at all, and the total stays below the limit: with a limit of
    // 200 and 150 characters so far, an entry of 49 fits and one of 50 doesn't. The loop goes on
    // after a miss, so a shorter field further down can still be added. A negative limit counts as
    // 0 and leaves only the heading.
    if (length + entry.GetLength() < size_t(limit < 0 ? 0 : limit)) {
      out += entry;
      length += entry.GetLength();
    }
  }
}

void kx_dump_color_entry(CallBackBlock* cb, int16_t index, const TXString& label, const TXString& separator,
                         TXString& out) {
  TXString name, entry;
  kx_get_table_color_name(cb, index, name);
  // A colour with a name is shown by name and index; one without falls back to its index and RGB
  // parts.
  if (!name.IsEmpty()) {
    kx_format_with(entry, T("%s: <%s> (%d)%s "), label, name, int32_t(index), separator);
  } else {
    RGBColor rgb;
    if (gSDK) gSDK->GetColorRGB(index, rgb, true);
    kx_format_with(entry, T("%s: %d (%d, %d, %d)%s "), label, int32_t(index), int32_t(rgb.red), int32_t(rgb.green),
                   int32_t(rgb.blue), separator);
  }
  // The entry is appended, which lets kx_dump_object_colors build its line from four calls; a
  // caller that wants a fresh text must clear it first.
  out += entry;
}

void kx_dump_object_colors(CallBackBlock* cb, uint64_t packed, TXString& out) {
  // Four 16-bit colour indices are packed into one number: fill fore in the lowest bits, then fill
  // back, pen fore and pen back. 0x0004000300020001 thus gives penf 3, penb 4, fillf 1 and fillb
  // 2. The cast through uint16_t cuts off the higher indices before the sign is applied.
  auto color = [packed](int shift) { return int16_t(uint16_t(packed >> shift)); };
  out.Clear();
  kx_dump_color_entry(cb, color(32), T("penf"), T(","), out);
  kx_dump_color_entry(cb, color(48), T("penb"), T(","), out);
  kx_dump_color_entry(cb, color(0), T("fillf"), T(","), out);
  kx_dump_color_entry(cb, color(16), T("fillb"), T(";"), out);
}

void kx_document_colors_title(bool userColorsOnly, TXString& out) {
  out = "Farben des Dokuments";
  out += userColorsOnly ? " (nur User-Farben)" : " (auch Farben, die nicht im Farbenmenu erscheinen)";
}

void kx_dump_document_colors(bool userColorsOnly) {
  // The list belongs to this function from here on: it is emptied, its error code is reset, and it
  // is deleted at the end.
  kx_color_array* colors = kx_get_document_colors(gHostCallBack, userColorsOnly);
  if (!colors) return;
  // The dump is the list's slot after its destructor. The colour dump would
  // hand it the title, but the list template defines that slot without a
  // parameter and every list leaves it empty: the template's signature holds,
  // and the title is made and goes no further.
  TXString title;
  kx_document_colors_title(userColorsOnly, title);
  colors->spare1();
  colors->clear();
  colors->list_error().reset_code();
  delete colors;
}

void kx_describe_handle(KDObjectHandle object, TXString& out) {
  if (!object) {
    out = "OBJECT NULL";
    return;
  }
  int16_t type = gSDK ? gSDK->GetObjectType(object) : int16_t(0);
  TXString typeName;
  kx_get_object_type_name_of_object(gHostCallBack, object, typeName);
  // The type name is shortened before it goes into the format, so the parts that follow it are not
  // affected by its length.
  typeName.Truncate(kTypeNameLimit);
  // Only the low 32 bits of the handle are printed, so in a 64-bit process two handles that differ
  // above them look the same in the dump.
  int32_t low = int32_t(uint32_t(reinterpret_cast<uintptr_t>(object)));
  kx_format_with(out, T("Handle = %0ld (hex %0lX), Type = <%s> (%d)"), low, low, typeName, int32_t(type));
  TXString extra, name;
  // Text objects contribute their string and plug-in objects their plug-in name; for other types
  // this part stays empty until the object name is added.
  if (gSDK && type == kTextType) extra = gSDK->GetTextObjectString(object);
  if (type == kPluginObjectType) kx_get_pio_name(gHostCallBack, object, extra);
  if (gSDK) gSDK->GetObjectName(object, name);
  if (!name.IsEmpty()) extra += TXString("<") + name + TXString(">");
  // The cut applies to the text and the object name together. A text that already fills the 30
  // characters therefore leaves no room for the name.
  extra.Truncate(kExtraTextLimit);
  if (!extra.IsEmpty()) out += TXString(" <") + extra + TXString(">");
  TXString uuid;
  if (gSDK) gSDK->GetObjectUuid(object, uuid);
  // The UUID is added after the cut, so it appears in full.
  if (!uuid.IsEmpty()) out += TXString(" <") + uuid + TXString(">");
}

void kx_dump_ifc_property(KDObjectHandle object, IIFCSupport* ifc, const TXString& pset, const TXString& prop) {
  if (!object || !ifc) return;
  TXString value, line;
  int16_t type = 0;
  // Any result other than 0 counts as no value, and the property then gets no line at all.
  if (ifc->IFC_GetPsetProp(object, pset, prop, value, type) != 0) return;
  Send(kx_format_with(line, T("%s: <%s> (%d)\n"), prop, value, int32_t(type)));
}

void kx_dump_ifc_object(KDObjectHandle object) {
  YCOMPtr<IIFCSupport> service = QueryHostInterface<IIFCSupport>(IID_IIFCSupport);
  // The plain pointer is borrowed from the smart pointer above, which must stay alive until the
  // last call through it.
  IIFCSupport* ifc = service.Get();
  if (!object || !ifc) return;
  TXString entity, line;
  // An object without an IFC entity ends the dump here, so its property sets are not listed
  // either.
  if (ifc->IFC_GetIFCEntity(object, entity) != 0 || entity.IsEmpty()) return;
  // What the host's IFC service answers in slot 28 (the second-source
  // entity) stands as the name of the line.
  TXString ifcName;
  ifc->IFC_GetAltEntity(object, ifcName);
  int32_t entries = 0;
  ifc->IFC_GetEntryCount(entity, entries);
  Send(kx_format_with(line, T("IFC-Objekt: <%s> (name = <%s>), ifc_entries_count = %d\n"), entity, ifcName, entries));
  // Entries and their fields are counted from 0, unlike the property sets further down, which are
  // counted from 1.
  for (int32_t e = 0; e < entries; ++e) {
    TXString entry;
    ifc->IFC_GetEntryName(entity, e, entry);
    if (entry.IsEmpty()) continue;
    int32_t fields = 0;
    ifc->IFC_GetEntryFieldCount(entry, fields);
    Send(kx_format_with(line, T("Entry %d = <%s>, out_field_counts = %d\n"), e, entry, fields));
    for (int32_t j = 0; j < fields; ++j) {
      // These are made anew for each field, so a value or type left from the field before can't
      // show up in this line.
      TXString field, value;
      int16_t type = 0;
      ifc->IFC_GetEntryFieldName(entry, j, field);
      ifc->IFC_GetEntityProp(object, field, value, type);
      Send(kx_format_with(line, T("%2d:  %s: <%s> (%d)\n"), j, field, value, int32_t(type)));
    }
  }
  int16_t sets = 0;
  ifc->IFC_GetNumAttachedPsets(object, sets);
  if (sets <= 0) return;
  Send(kx_format_with(line, T("num_Psets = %d\n"), int32_t(sets)));
  // The set number handed to the service runs from 1 up to and including the count.
  for (int16_t k = 1; k <= sets; ++k) {
    TXString pset;
    bool custom = false;
    TXStringArray props;
    ifc->IFC_GetAttachedPsetName(object, k, pset);
    ifc->IFC_IsCustomPset(pset, custom);
    ifc->IFC_GetPsetPropNames(pset, props);
    Send(kx_format_with(line, T("<%s>: anz_props = %d, custom = %d\n"), pset, int32_t(props.GetSize()),
                        int32_t(custom ? 1 : 0)));
    // The names come from the set's definition but the values from the object. A property that
    // can't be read on the object prints nothing, so fewer lines than anz_props may follow.
    for (size_t p = 0; p < props.GetSize(); ++p) kx_dump_ifc_property(object, ifc, pset, props.GetAt(p));
  }
}

// ---- debug marks ----

void kx_debug_draw_label(const WorldPt& point, const char* utf8) {
  if (!gSDK) return;
  // A null text is treated as an empty one, which also keeps the later strlen valid.
  const char* text = utf8 ? utf8 : "";
  KDObjectHandle locus = gSDK->CreateLocus(point);
  KDObjectHandle label = nullptr;
  // The label is made only when the locus exists, so a failed locus never leaves a lone text in
  // the drawing.
  if (locus) {
    WorldPt at = point;
    // The text is set off from the marked point so that it doesn't cover the locus: a mark at (10,
    // 10) gets its text at (14, 12).
    at.x += 4;
    at.y += 2;
    label = gSDK->CreateText(TXString(text), at, 0, 0);
    ColorRecord colors;
    // The record is filled with the default colours first because all of it is written to the
    // locus; only the pen foreground then differs from the defaults.
    gSDK->GetDefaultColors(colors);
    colors.penFore = uint16_t(kDebugColor);
    gSDK->SetObjectColors(locus, colors);
  }
  if (label) {
    gSDK->SetTextCharColor(label, 0, int32_t(std::strlen(text)), kDebugColor);
    gSDK->SetFillPattern(label, 0);
  }
  if (locus && label) {
    // Both parts are taken out of the selection, so that a debug mark doesn't become the target of
    // the next command on selected objects.
    gSDK->SetObjectSelected(locus, false);
    gSDK->SetObjectSelected(label, false);
    gSDK->SetObjectOption(locus, 0);
    gSDK->SetObjectOption(label, 0);
  }
}

// Draws the line in the given pen colour and marks its middle with the label; a null label still
// leaves the locus there. With endLabels the two ends are marked "S" and "E", which shows the
// line's direction. If the host makes no line, no marks are drawn.
void kx_debug_draw_line(const YDFC::Math::YDLine2D& line, const YDFC::Tools::CRGBColor& pen, const char* label,
                        bool endLabels) {
  if (!gSDK) return;
  KDObjectHandle h = gSDK->CreateLine(*line.GetStart().AsHostPoint(), *line.GetEnd().AsHostPoint());
  if (!h) return;
  // The debug line's steps set the pen through the wrapper bound to the new
  // line, which writes it straight onto the line; the wrapper's copy
  // routine, offered beside those setters, would copy the line onto itself
  // and is not called.
  YDFC::YDObjects::YDObjectAttr attr(h);
  attr.SetPenForeColor(pen);
  attr.SetPenPattern(int16_t(kx_mm_to_mils(1.0)));
  kx_debug_draw_label(*line.GetMidPoint().AsHostPoint(), label);
  if (endLabels) {
    kx_debug_draw_label(*line.GetStart().AsHostPoint(), "S");
    kx_debug_draw_label(*line.GetEnd().AsHostPoint(), "E");
  }
}

// ---- host-variable presets ----

void kx_host_preset(int32_t member) {
  struct Preset {
    bool slot873;
    int64_t value;
  };
  // Each row says which host routine runs first and what variable 406 is set to afterwards.
  // Members count from 1, so member 2 takes the second row: JD_Routine209 runs and the variable
  // becomes -2. Rows 8 to 14 repeat rows 1 to 7, so member 9 has the same effect as member 2.
  static const Preset kPresets[14] = {{true, 1},   {false, -2}, {false, 4}, {false, -2}, {false, 1},
                                      {false, 5},  {true, 1},   {true, 1},  {false, -2}, {false, 4},
                                      {false, -2}, {false, 1},  {false, 5}, {true, 1}};
  // A number outside the table does nothing, neither the routine nor the variable.
  if (member < 1 || member > 14) return;
  const Preset& p = kPresets[member - 1];
  if (p.slot873) {
    if (gSDK) gSDK->Slot873();
  } else {
    JD_Routine209(gHostCallBack);
  }
  // The variable is set last, after the routine. This step is also reached when gSDK is null and
  // Slot873 was skipped.
  kx_set_host_variable(406, p.value, true);
}

void kx_host_preset_1() { kx_host_preset(1); }
void kx_host_preset_2() { kx_host_preset(2); }
void kx_host_preset_3() { kx_host_preset(3); }
void kx_host_preset_4() { kx_host_preset(4); }
void kx_host_preset_5() { kx_host_preset(5); }
void kx_host_preset_6() { kx_host_preset(6); }
void kx_host_preset_7() { kx_host_preset(7); }
void kx_host_preset_8() { kx_host_preset(8); }
void kx_host_preset_9() { kx_host_preset(9); }
void kx_host_preset_10() { kx_host_preset(10); }
void kx_host_preset_11() { kx_host_preset(11); }
void kx_host_preset_12() { kx_host_preset(12); }
void kx_host_preset_13() { kx_host_preset(13); }
void kx_host_preset_14() { kx_host_preset(14); }

// ---- small routines ----

void kx_init_number_pair(int32_t& number, int64_t& value) {
  number = 0;
  value = 0;
}

void kx_trace_buffer_init(kx_trace_buffer& buffer) {
  std::memset(buffer.m_text, 0, sizeof(buffer.m_text));
  buffer.m_capacity = 20;
  buffer.m_used = 0;
  buffer.m_flags = 0;
}

// The pointer is taken by reference so that the caller's own copy becomes null. A second call then
// deletes null, which has no effect.
void kx_delete_string_array(TXStringArray*& array) {
  delete array;
  array = nullptr;
}

namespace {
void ReleaseHolder(IYDUnknown*& holder) {
  IYDUnknown* held = holder;
  // The holder is emptied before the release. If the release runs code that looks at the holder
  // again, it finds null and not an object that may be going away.
  holder = nullptr;
  if (held) held->Release();
}
}  // namespace

void kx_release_holder_1(IYDUnknown*& holder) { ReleaseHolder(holder); }
void kx_release_holder_2(IYDUnknown*& holder) { ReleaseHolder(holder); }
void kx_release_holder_3(IYDUnknown*& holder) { ReleaseHolder(holder); }

#define KX_DEFINE_TRACE_POINT(n) \
  void kx_trace_point_##n() {}
// The list macro calls the definition once for each of its entries, so a trace point added to that
// list gets its empty body here without further work.
KX_EMPTY_TRACE_POINTS(KX_DEFINE_TRACE_POINT)
#undef KX_DEFINE_TRACE_POINT

int32_t kx_debug_query12() { return 12; }
bool kx_debug_query_false() { return false; }

void kx_style_param_line(const YDFC::Tools::YDStyleSupport* style, const TXString& name, TXString& out) {
  // The name is filled up with blanks to 60 characters so that the settings stand in one column. A
  // longer name is not cut and pushes its setting to the right.
  out = name;
  while (out.GetLength() < 60) out += u' ';
  int16_t setting = 0;
  // A null style and an unknown key give the same text. Where the key exists, 1 reads as ByStyle
  // and every other setting as ByInstance.
  if (!style || !style->GetParamSetting(name, setting))
    out += " --- Key doesn't exist --- ";
  else
    out += setting == 1 ? "ByStyle   " : "ByInstance   ";
}
