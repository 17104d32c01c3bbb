// The hyperlink object's regeneration, its symbols and its QR image.
#include "HLDraw.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "HostDrawing.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IQRCodeService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxbuilder.h"
#include "kx/kxfont14.h"
#include "kx/kxheightref.h"
#include "kx/kxifc.h"
#include "kx/kxhoststate.h"
#include "kx/kxhostvars.h"
#include "kx/kxlocale.h"
#include "kx/kxmembers.h"
#include "kx/kxobjattr14.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttree.h"
#include "kx/kxvaluetable.h"
#include "kx/kxparameterstates.h"
#include "kx/kxpiotable.h"
#include "kx/kxprofilesymbols.h"
#include "kx/kxregen.h"
#include "kx/kxstringfiles.h"
#include "ydfc/objects/YDBitmapObj.h"
#include "ydfc/objects/YDObject.h"
#include "TXResourceString.h"

namespace urlmarker {

using YDFC::YDObjects::YDBitmapObj;
using YDFC::YDObjects::YDObject;

regen_state::regen_state() {
  SetDefaults(current);
  SetDefaults(previous);
  values.clear();
}

namespace {

TXString ListText(int16_t list, int16_t index) {
  TXString s;
  kx_get_string_ids(gHostCallBack, s, list, index);
  return s;
}

int16_t TypeOf(KDObjectHandle h) { return h ? YDObject(h).GetType() : int16_t(0); }

WorldRect Bounds(KDObjectHandle h) {
  WorldRect r{};
  if (h && gSDK) gSDK->GetObjectBounds(h, r);
  return r;
}
bool IsEmptyBox(const WorldRect& r) { return r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0; }

// The label below the drawn button: at x, 25.4 below its bottom, size 6,
// scaled about (x0, bottom - 25.4) by the layer scale.
// With recordForUndo the new text goes into the undo record as soon as it
// is made, before it is sized, formatted, scaled and put into its container.
KDObjectHandle AddLabel(KDObjectHandle container, const TXString& label, double x, double bottom, double scaleX0,
                        double scale, bool recordForUndo = false) {
  WorldPt at{};
  at.x = x;
  at.y = bottom - 25.4;
  KDObjectHandle text = JD_CreateText(gHostCallBack, label, at, false, 0);
  if (!text) return nullptr;
  if (recordForUndo) gSDK->RecordNewObjectForUndo(text);
  const int32_t n = JD_GetTextLength(gHostCallBack, text);
  // The label's font is Arial whatever the document's default text font.
  const int16_t arial = gSDK->GetFontIndexByName(TXString("Arial"));
  if (arial >= 0) JD_SetTextFont(gHostCallBack, text, 0, n, arial);
  JD_SetTextSize(gHostCallBack, text, 0, n, 6.0);
  // Centred under the code or the symbol, hanging from its anchor.
  JD_SetTextJustification(gHostCallBack, text, 2);
  JD_SetTextVerticalAlignment(gHostCallBack, text, 1);
  WorldPt centre{};
  centre.x = scaleX0;
  centre.y = bottom - 25.4;
  if (scale != 1.0) kx_scale_object(gHostCallBack, text, centre, scale);
  if (container) gSDK->AddObjectToContainer(text, container);
  return text;
}

}  // namespace

double LayerScaleFactor(KDObjectHandle object) {
  KDObjectHandle c = object ? kx_find_owning_container(gHostCallBack, object) : nullptr;
  double scale = 1.0;
  if (c && TypeOf(c) == 31) {
    TaggedValueRecord v;
    v.type = kTaggedShort;
    int16_t kind = 1;
    if (JD_GetObjectVariable(gHostCallBack, c, 154, &v)) std::memcpy(&kind, v.value, sizeof kind);
    if (kind != 2) gSDK->GetLayerScale(c, scale);
  } else if (c && TypeOf(c) == 122) {
    TaggedValueRecord v;
    v.type = kTaggedReal;
    if (JD_GetObjectVariable(gHostCallBack, c, 1003, &v)) std::memcpy(&scale, v.value, sizeof scale);
  }
  return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

// ---- button symbols ----

bool IsButtonSymbol(KDObjectHandle object) {
  return object && gSDK && gSDK->FindAttachedData(object, kSymbolMarkTag) != nullptr;
}

kxerror MarkButtonSymbol(KDObjectHandle object) {
  if (!object) return kxerror();
  if (!IsButtonSymbol(object)) gSDK->CreateAttachedData(object, kSymbolMarkTag, 84);
  kx_set_cleanup_lock(gHostCallBack, object);
  return kxerror();
}

KDObjectHandle FindLabelText(KDObjectHandle container) {
  if (!container) return nullptr;
  const TXString placeholder = ListText(12005, 1);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    if (TypeOf(m) != 10) continue;
    TXString text;
    kx_get_text_block_text(m, text);
    if (text.Equal(placeholder)) return m;
  }
  return nullptr;
}

namespace {
WorldPt CentreOf(KDObjectHandle h) {
  const WorldRect b = Bounds(h);
  WorldPt c{};
  c.x = (b.left + b.right) / 2;
  c.y = (b.top + b.bottom) / 2;
  return c;
}
// The members of a group, those of nested groups first, bound to the text.
void BindGroupMembers(KDObjectHandle group, KDObjectHandle text, const WorldPt& at) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    if (TypeOf(m) == 11) BindGroupMembers(m, text, at);
    if (TypeOf(m) != 10) gSDK->BindTextToShape(m, text, at);
  }
}
}  // namespace

void AnchorSymbolTexts(KDObjectHandle container) {
  if (!container) return;
  KDObjectHandle reference = nullptr;
  WorldPt at{};
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    if (TypeOf(m) != 10) continue;
    const WorldPt c = CentreOf(m);
    gSDK->BindTextToShape(m, nullptr, c);
    reference = m;
    at = c;
  }
  if (!reference) return;
  KDObjectHandle first = gSDK->GetFirstMemberObject(container);
  if (first && TypeOf(first) == 11) BindGroupMembers(first, reference, at);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m))
    if (TypeOf(m) != 10) gSDK->BindTextToShape(m, reference, at);
}

void TempGroupSet::Clear() { std::memset(this, 0, sizeof *this); }

void TempGroupSet::Free() {
  for (KDObjectHandle& g : groups) {
    if (!g || TypeOf(g) != 11) continue;
    kx_delete_group(g);
  }
}

bool TempGroupSet::Add(KDObjectHandle group) {
  for (KDObjectHandle& g : groups)
    if (!g) {
      g = group;
      return true;
    }
  return false;
}

void ImportButtonSymbol(button_record r) {
  if (gSDK->GetNamedObject(r.m_symbol_name)) return;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(16, 14, ListText(11012, 1), count);
  const int32_t n = gSDK->GetResourceListCount(list);
  for (int32_t i = 1; i <= n; ++i) {
    TXString name;
    gSDK->GetResourceListItemName(list, i, name);
    if (!name.Equal(r.m_symbol_name)) continue;
    gSDK->BeginUndoEvent(21);
    KDObjectHandle imported = kx_import_resource_from_list(list, i, 3, name);
    if (imported) {
      MarkButtonSymbol(imported);
      gSDK->ResetObject(imported);
    }
    gSDK->EndUndoEvent();
    break;
  }
  gSDK->DeleteResourceList(list);
}

// ---- the QR image ----

int32_t QRPixelEdge(double widthMm) { return int32_t(widthMm * 2.835); }

namespace {

KDObjectHandle MissingImage() {
  TXResourceString resource("Yardlow/Images/Standard Images/MissingImage@2x.png");
  const char* data0 = resource.GetData();
  const std::vector<uint8_t> bytes(data0, data0 ? data0 + resource.GetSize() : data0);
  YCOMPtr<IHostImage> image = QueryHostInterface<IHostImage>(IID_IHostImage);
  if (!image || bytes.empty()) return nullptr;
  SHostImageData data;
  data.buffer1 = bytes.data();
  data.size1 = bytes.size();
  data.format = 2;
  if (image->Load(data) != 0) return nullptr;
  KDObjectHandle made = gSDK->CreateImageObject(image.Get());
  if (made) gSDK->ResetObject(made);
  return made;
}

}  // namespace

KDObjectHandle MakeQRImage(const TXString& text, double widthMm) {
  KDObjectHandle made = nullptr;
  if (!text.IsEmpty()) {
    YCOMPtr<IQRCodeService> qr = QueryHostInterface<IQRCodeService>(IID_IQRCodeService);
    if (qr && qr->SetText(text) == 0) {
      const int32_t n = QRPixelEdge(widthMm);
      YCOMPtr<IDrawCanvas> surface = QueryHostInterface<IDrawCanvas>(IID_IDrawCanvas);
      // The surface is a short rectangle: an edge above INT16_MAX would wrap
      // to a negative size and draw a corrupted image; the box then shows
      // the missing image instead.
      if (surface && n > 0 && n <= INT16_MAX) {
        const ShortRect square{0, 0, int16_t(n), int16_t(n)};
        surface->CreateOffscreen(square, 0);
        surface->SetClipRect(square);
        const int32_t minimum = qr->GetMinimumSize();
        if (widthMm * 2.835 > minimum && qr->Paint(surface.Get(), n) == 0)
          made = gSDK->CreateImageObject(surface.Get());
      }
    }
  }
  if (!made) made = MissingImage();
  if (made) {
    // Centred on the object's origin.
    const WorldRect box = Bounds(made);
    gSDK->MoveObject(made, -(box.left + box.right) / 2, -(box.top + box.bottom) / 2);
  }
  return made;
}

void ShowQRPreview(int32_t dialog, int32_t control, const button_record& r) {
  YCOMPtr<IQRCodeService> qr = QueryHostInterface<IQRCodeService>(IID_IQRCodeService);
  if (!qr) return;
  gSDK->BeginUndoEvent(21);
  double scale = 1;
  if (KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack)) JD_GetLayerScale(gHostCallBack, layer, &scale);
  // The edge in pixels: the host's screen length of the box's width.
  int16_t pixels = 0;
  const int32_t n = JD_WorldToPixels(gHostCallBack, r.m_qrcode_box_width_mm * scale, &pixels) ? pixels : 0;
  // The missing picture, through the image file service.
  YCOMPtr<IImageData> missing = QueryHostInterface<IImageData>(IID_IImageData);
  if (missing && missing->LoadFromResource(TXString(kMissingImagePath)) != 0) missing.Reset();
  bool shown = false;
  // An edge above INT16_MAX would wrap in the short surface rectangle.
  if (!r.m_qrcode_text.IsEmpty() && qr->SetText(r.m_qrcode_text) == 0 && n > 0 && n <= INT16_MAX) {
    YCOMPtr<IDrawCanvas> surface = QueryHostInterface<IDrawCanvas>(IID_IDrawCanvas);
    const int32_t minimum = qr->GetMinimumSize();
    if (surface) {
      const ShortRect square{0, 0, int16_t(n), int16_t(n)};
      surface->CreateOffscreen(square, 0);
      surface->SetClipRect(square);
    }
    if (surface && minimum < n && qr->Paint(surface.Get(), n) == 0) {
      // The picture is made in an undo event of its own, undone and
      // discarded again: neither the image nor its resource stays.
      gSDK->EndUndoEvent();
      gSDK->BeginUndoEvent(21);
      if (KDObjectHandle image = gSDK->CreateImageObject(surface.Get())) {
        YDBitmapObj bitmap(image);
        KDObjectHandle resource = bitmap.MakeImageResource(TXString(kQRPreviewResource));
        if (resource) {
          gSDK->RecordNewObjectForUndo(resource);
          gSDK->SetControlImage(dialog, control, TXString(kQRPreviewResource));
          shown = true;
        }
        gSDK->DeleteObject(image, false);
      }
      gSDK->UndoAndDiscardEvent();
    }
  }
  if (!shown && missing) gSDK->SetControlImageObject(dialog, control, missing.Get());
  gSDK->EndUndoEvent();
}

namespace {

kxerror DrawQR(button_record& r, pio_erzeugen_par& par, KDObjectHandle object, double scale, TempGroupSet& temp) {
  kxerror e;
  KDObjectHandle group = par.add_group(gHostCallBack, object, e);
  if (group) temp.Add(group);
  KDObjectHandle image = MakeQRImage(r.m_qrcode_text, r.m_qrcode_box_width_mm);
  if (image && group) {
    YDBitmapObj bitmap(image);
    gSDK->AddObjectToContainer(image, group);
    gSDK->ResetObject(group);
  }
  // The label's font: a KX font attribute of the default font with the
  // family "Arial", applied to the document so that new text takes it. Only
  // the face is switched on: the label's size is set on the text itself, and
  // the document's default size and style stay.
  fontkram14 font;
  font.init();
  font.face.set_name(TXString("Arial"));
  font.face.use = 1;
  font.write_to_document(gHostCallBack);
  if (!r.m_label.IsEmpty() && group) {
    const WorldRect box = Bounds(group);
    const bool empty = IsEmptyBox(box);
    const double x = empty ? 0 : (box.left + box.right) / 2;
    const double bottom = empty ? 0 : box.bottom;
    AddLabel(group, r.m_label, x, bottom, 0, scale, true);
  }
  return e;
}

kxerror DrawSymbol(button_record& r, pio_erzeugen_par& par, KDObjectHandle object, double scale, TempGroupSet& temp) {
  kxerror e;
  // Placing and scaling the symbol may change the host's drawing flag; it is
  // the user's again when the button is drawn.
  const kx_saved_host_variable variable9(9);
  // The document's current attributes, taken into a KX attribute set before
  // drawing and given back to the document afterwards. The module's list of
  // KX services puts them into an attrkram14; the KX attribute model's own
  // guard, kx_default_attr_guard, holds them in an objattrkram14, and that
  // form holds here.
  const kx_default_attr_guard attributes(kx_default_attr_guard::kAll, gHostCallBack);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    KDObjectHandle group = par.add_group(gHostCallBack, object, e);
    KDObjectHandle def = gSDK->GetNamedObject(r.m_symbol_name);
    if (def && TypeOf(def) == 16) {
      // The symbol's members, copied into the button's group. An instance
      // of the symbol has no members of its own: it draws the definition's,
      // which every button of that symbol shares. Its label placeholder can
      // show this button's label only in copies of its own; written into
      // the definition, one button's label would become every other
      // button's (their data changed behind them).
      if (!group) break;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(def); m; m = gSDK->GetNextObject(m))
        if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, m)) gSDK->AddObjectToContainer(copy, group);
      WorldPt origin{};
      TaggedValueRecord v;
      v.type = kTaggedBool;
      if (JD_GetObjectVariable(gHostCallBack, def, 130, &v) && v.value[0] && scale != 1.0) {
        kx_scale_object(gHostCallBack, group, origin, scale);
        gSDK->ResetObject(group);
      }
      if (KDObjectHandle placeholder = FindLabelText(group)) {
        const int32_t n = JD_GetTextLength(gHostCallBack, placeholder);
        if (!r.m_label.IsEmpty()) {
          const std::u16string label = r.m_label.GetStdWString();
          gSDK->SetTextChars(placeholder, n, label.data(), int32_t(label.size()));
        }
        gSDK->DeleteTextChars(placeholder, 0, n);
      } else if (!r.m_label.IsEmpty()) {
        const WorldRect box = Bounds(group);
        AddLabel(object, r.m_label, 0, IsEmptyBox(box) ? 0 : box.bottom, 0, scale);
      }
      return e;
    }
    // A missing symbol leaves this attempt's group in the object, empty.
    if (attempt == 1) {
      // Drawn again only when the record reads back from the object.
      button_record reread;
      if (ReadFromObject(reread, object).failed()) break;
      ImportButtonSymbol(r);
      continue;
    }
    hl_set_alert(e, 30);
    e.add_param(r.m_symbol_name);
    // The object builder records the error.
    par.set_error(e);
  }
  return e;
}

// The geometry settings handed to the drawing: the document, the layer
// scale factor and two result slots (the validation's failure, the result).
struct geometry_settings {
  CallBackBlock* document = nullptr;
  double scale = 1;
  bool validation_failed = false;
  kxerror result;
};

kxerror DrawButton(button_record& r, KDObjectHandle object, geometry_settings* settings) {
  ResetError(r);
  pio_erzeugen_par par;
  kxerror reported;
  hl_set_alert(reported, 1);
  par.set_error(reported);
  kxerror_list errors;
  kxerror result;
  if (!object) {
    hl_set_alert(result, 11);
    return result;
  }
  if (!settings) {
    hl_set_alert(result, 5);
    return result;
  }
  const double scale = settings->scale;
  const kxerror check = Check(r);
  settings->validation_failed = check.failed();
  TempGroupSet temp;
  temp.Clear();
  const kxerror drawn = r.m_function == kFunctionQRCode ? DrawQR(r, par, object, scale, temp)
                                                        : DrawSymbol(r, par, object, scale, temp);
  if (r.m_function != kFunctionQRCode) AnchorSymbolTexts(object);
  if (drawn.is_ok()) {
    // The drawing's temporary groups that stayed empty go, and the link is
    // checked, whatever the record's validation said: only an error of the
    // drawing itself stops them.
    for (KDObjectHandle& g : temp.groups)
      if (g && gSDK->GetFirstMemberObject(g)) g = nullptr;
    temp.Free();
    PerformLink(r, true);
  }
  settings->result = check.failed() ? check : drawn;
  return settings->result;
}

}  // namespace

int32_t Regenerate(regen_state& state, KDObjectHandle object, KDObjectHandle start) {
  state.values.clear();
  if (!object) return -6;
  button_record local;
  if (ReadFromObject(local, object).is_ok() && local.m_actual_version < 4) {
    UpgradeOldRecord(local, object);
    WriteToObject(local, object, false);
  }
  const bool locked = gSDK->IsObjectLocked(object);
  if (locked) JD_SetObjectLocked(gHostCallBack, object, false);
  kxerror read = ReadFromObject(state.current, object);
  if (read.failed() && read.is_marked() && hl_is_alert(read, 3)) {
    // The module's list of KX services calls this kx_set_all_parameter_states;
    // the KX library's own name is kx_hide_record_fields, and its rule holds:
    // every field from 1 to the count of the first parametric record set to
    // false.
    kx_hide_record_fields(object);
    if (locked) JD_SetObjectLocked(gHostCallBack, object, true);
    return -3;
  }
  // The previous drawing goes, each member recorded for undo first; the
  // parameter record, symbol definitions and the object's auxiliary kinds
  // stay. The regeneration's list of KX services calls this routine
  // kx_delete_members_of_type; the KX library names it
  // kx_delete_group_members (the same rule: types 0, 16 and 90 stay, each
  // deletion recorded for undo), and that name is the routine's.
  kx_delete_group_members(object, true);
  if (state.current.m_count_ebene < 0) CountLevels(state.current);
  if (read.is_ok()) state.previous = state.current;
  kxerror result;
  if (read.failed()) {
    if (read.is_file(TXString(kAlertFile))) {
      if (!hl_is_alert(read, 3)) SetDefaults(state.current);
      if (hl_is_alert(read, 3) || hl_is_alert(read, 4)) result = read;
    } else {
      SetDefaults(state.current);
    }
  }
  KDObjectHandle record = nullptr, format = nullptr;
  if (kx_find_parametric_record(gHostCallBack, object, record, format)) {
    if (result.is_ok() && ReadEditables(state.values, object)) {
      bool any = false;
      for (int i = 3; i < 7; ++i) any = any || !state.values.texts[i].IsEmpty();
      if (any) ApplyParameters(state.values, state.current);
    }
    geometry_settings settings;
    settings.document = gHostCallBack;
    settings.scale = LayerScaleFactor(start ? start : object);
    const kxerror drawn = DrawButton(state.current, object, &settings);
    if (drawn.is_ok()) {
      // The module's list of KX services gives this call as (result, object,
      // entity); the KX library's own text gives (object, entity) answering the
      // KX error object. The two texts differ and the library's defines it.
      ifc_create_attach_database_to_object(object, TXString("IfcAnnotation"));
      // The button's symbol travels with the object (a copy into another
      // document finds it there); a QR image has no symbol. A failed copy
      // does not undo a drawing that succeeded.
      if (state.current.m_function != kFunctionQRCode) {
        kxerror copied;
        symbol_in_profile_group_kopieren(copied, object, state.current.m_symbol_name, false);
      }
    }
    state.current.m_error = drawn;
    if (result.is_ok() && WriteToObject(state.current, object, true).failed() && read.is_ok()) {
      // Back to the last record read successfully.
      state.previous.m_error = drawn;
      WriteToObject(state.previous, object, true);
      SetDefaults(state.previous);
    }
  }
  ResetError(state.current);
  if (locked) JD_SetObjectLocked(gHostCallBack, object, true);
  return 0;
}

// ---- the upgrade of records before version 4 ----

void UpgradeOldRecord(button_record& r, KDObjectHandle object) {
  KDObjectHandle named = gSDK->GetNamedObject(ListText(11012, 2));
  KDObjectHandle first = named ? gSDK->GetFirstMemberObject(named) : nullptr;
  if (first && TypeOf(first) == 16) {
    TXString name;
    name = YDObject(first).GetObjectName();
    KDObjectHandle symbol = gSDK->GetNamedObject(name);
    if (symbol) {
      kx_set_object_variable_bool(gHostCallBack, symbol, 130, true);
      if (KDObjectHandle target = gSDK->GetTargetContainer()) gSDK->AddObjectToContainer(symbol, target);
      // The scale of the layer that holds the button; a record that keeps
      // its own scale takes that scale divided by itself, 1 (also for a
      // layer whose scale is 0, where the division would give no number).
      double f = 1.0;
      if (!r.m_scale) {
        KDObjectHandle layer = object ? YDObject(object).GetParentLayer() : nullptr;
        if (layer) gSDK->GetLayerScale(layer, f);
      }
      WorldPt origin{};
      kx_scale_object(gHostCallBack, symbol, origin, f);
      MarkButtonSymbol(symbol);
    }
  }
  switch (r.m_function) {
    case 1: r.m_function = 2; break;
    case 2: r.m_function = 3; break;
    case 3: r.m_function = 4; break;
    case 4: r.m_function = 1; break;
    default: break;
  }
  r.m_app_Dateiname = GetPathName(r.m_application);
  r.m_ordner = GetPathName(r.m_ordnername);
  r.m_name = GetPathName(r.m_document_path);
  gSDK->RefreshAfterUpgrade(1);
}

}  // namespace urlmarker
