// The run of replace by symbol and the replacement of one object.
#include "DurchSymErs.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IObjectDirection.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxarray.h"
#include "kx/kxbounds.h"
#include "kx/kxcopies.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxwallrecord.h"
#include "kx/kxxmlsettings.h"

namespace SymbolSwap {
namespace {

constexpr int16_t kRunMessages = 12010, kUndoName = 12011;
constexpr int16_t kWallType = 68, kSymbolType = 15, kParametricType = 86, kTextType = 10, kLocusType = 17,
                  kLocus3DType = 9, kRecordType = 48;
constexpr int16_t kAsGroupVariable = 127, kKeepClassVariable = 128;
constexpr int16_t kAllSelectedWalk = 5;
constexpr int16_t kPlanView = 7;
constexpr int32_t k3DWarningMessage = 7;

// The objects of one run, in the host's order.
struct handles_in_zeichnung {
  KDObjectHandle h = nullptr;
};
// Grows by 100 items at a time (the list template's step).
class handles_in_zeichnung_array : public kxarray<handles_in_zeichnung> {
 public:
  KDObjectHandle at(int i) const {
    const handles_in_zeichnung* e = item_at(i);
    return e ? e->h : nullptr;
  }
};

int16_t TypeOf(KDObjectHandle h) { return h ? gSDK->GetObjectType(h) : 0; }

// The kind of a symbol definition as the host reports it: 0 without a 3D
// part, 1 and 2 with one; any other answer is kept as it is.
int16_t SymbolDefinitionKind(CallBackBlock*, KDObjectHandle definition) {
  return gSDK->GetSymbolDefinitionKind(definition);
}

TXString Text(CallBackBlock* cb, int16_t index) {
  TXString t;
  kx_get_string_ids(cb, t, kRunMessages, index);
  return t;
}

void Alert(CallBackBlock* cb, int16_t message, int16_t advice) {
  const TXString none;
  gSDK->ShowAlert(Text(cb, message), Text(cb, advice), false, none, none, none);
}

void Collect(KDObjectHandle h, CallBackBlock*, void* env) {
  if (!h) return;
  handles_in_zeichnung item{h};
  static_cast<handles_in_zeichnung_array*>(env)->add_item(&item);
}

bool AnyBreakSymbolSelected(CallBackBlock* cb, const wand_info& wall) {
  for (int16_t i = 0; i < wall.m_breaks.count(); ++i) {
    const wand_break* b = wall.m_breaks.at(i);
    if (b->symbol && gSDK->IsObjectSelected(b->symbol)) return true;
  }
  return false;
}

// The owner of the break storage frees it on every way out.
struct WallRecordGuard {
  wand_info& wall;
  ~WallRecordGuard() { wall.m_breaks.free_storage(); }
};

bool IsEmptyCube(const WorldCube& c) { return c.minX > c.maxX || c.minY > c.maxY || c.minZ > c.maxZ; }

// The direction the host's service of the object's type gives, in degrees;
// 0 when the service is not handed out or gives none.
double ServiceAngle(KDObjectHandle object, int16_t type) {
  const YDIID& id = type == 3 ? IID_IObjectDirection3 : type == 13 ? IID_IObjectDirection13 : IID_IObjectDirection4;
  void* raw = nullptr;
  if (JD_YDQueryInterface(id, &raw) != 0 || !raw) return 0;
  auto* service = static_cast<Yardlow::Extension::IObjectDirection*>(raw);
  WorldPt d;
  d.x = d.y = 1e100;
  const bool answered = service->GetDirection(object, d);
  service->Release();
  // A service that gives no vector leaves the angle 0, as a missing one.
  if (!answered) return 0;
  return kx_direction_angle_deg(kx_point(0, 0), d);
}

// The replace command's account calls it kx_angle_from_unit_vector; the KX
// library defines it as kx_unit_vector_angle_deg (first matrix row as the
// cosine, sine pair), and its own rule for the axis values holds.
double MatrixAngle(const TransformMatrix& m) { return kx_unit_vector_angle_deg(m.mat[0]); }

// Variable 127 of the definition: the instance becomes a copy of the
// definition's parametric object (no records then) or a group of its
// members, keeping the class the instance had.
KDObjectHandle ApplyGroupOption(CallBackBlock* cb, KDObjectHandle definition, KDObjectHandle placed, bool& records) {
  if (!placed || !kx_get_object_variable_bool(cb, definition, kAsGroupVariable)) return placed;
  const int32_t cls = gSDK->GetObjectClass(placed);
  KDObjectHandle def = gSDK->GetObjectDefinition(placed);
  KDObjectHandle first = def ? gSDK->GetFirstMemberObject(def) : nullptr;
  if (first) {
    KDObjectHandle replacement = nullptr;
    if (TypeOf(first) == kParametricType) {
      replacement = gSDK->DuplicateObject(first);
      records = false;
    } else {
      replacement = kx_symbol_to_group(cb, placed);
    }
    gSDK->DeleteObject(placed, false);
    placed = replacement;
  }
  if (placed) gSDK->SetObjectClass(placed, cls);
  return placed;
}

void RemoveRecords(CallBackBlock* cb, KDObjectHandle to) {
  KDObjectHandle r = gSDK->FindAuxObjectOfType(to, kRecordType);
  while (r) {
    KDObjectHandle next = gSDK->GetNextObject(r);
    if (TypeOf(r) == kRecordType && gSDK->GetObjectDefinition(r)) gSDK->DeleteAuxObject(r, to);
    r = next;
  }
}

void WriteRecords(CallBackBlock* cb, KDObjectHandle from, KDObjectHandle to, const kx_record_format_list* only) {
  // The replace command's account calls the name list kx_record_list and its
  // reading kx_record_list::read; the KX library defines them as
  // kx_record_format_list and kx_record_format_list::fill (false leaves out
  // the parametric-object formats).
  kx_record_format_list names;
  names.fill(cb, from, false);
  kx_record_format_list have;
  if (only) have.fill(cb, to, false);
  for (int16_t i = 0; i < names.count(); ++i) {
    const TXString& name = names.entry(i).name;
    if (only) {
      bool carried = false;
      for (int16_t k = 0; k < have.count() && !carried; ++k) carried = have.entry(k).name.Equal(name);
      if (carried) continue;
    }
    auto values = std::make_unique<db_wert_arr>();
    // The replace command's account calls these db_wert_arr::read_from_record
    // (call-back, object, format name, values) and db_wert_arr::write_to_object;
    // the KX library defines them as kx_read_object_record and
    // kx_write_object_record (its db_wert_arr::read_from_record takes a record).
    if (!kx_read_object_record(cb, from, name, values.get())) continue;
    kx_write_object_record(cb, to, name, values.get(), true);
  }
}

void WallBranch(durch_sym_ers_settings& s, CallBackBlock* cb, KDObjectHandle wall, const wand_info& record) {
  // Two texts differ on the opacity query: the replace command's callers
  // read it as (h) -> one percent byte and set it as (h, byte percent), the
  // object attribute operations give it as separate fill and pen values
  // (h, fill out, pen out) and (h, fill, pen). Those operations define it;
  // both values are copied.
  int16_t fill = 0, pen = 0;
  gSDK->GetObjectOpacity(wall, fill, pen);
  for (int16_t i = 0; i < record.m_breaks.count(); ++i) {
    const wand_break* b = record.m_breaks.at(i);
    if (!b->symbol || !gSDK->IsObjectSelected(b->symbol)) continue;
    wand_break copy = *b;
    KDObjectHandle placed = gSDK->PlaceSymbol(s.symbol_name, kx_point(0, 0), 0);
    bool records = true;
    KDObjectHandle definition = gSDK->GetNamedObject(s.symbol_name);
    placed = ApplyGroupOption(cb, definition, placed, records);
    if (!placed) continue;
    if (!kx_get_object_variable_bool(cb, definition, kKeepClassVariable))
      gSDK->SetObjectClass(placed, gSDK->GetObjectClass(wall));
    if (records) durch_sym_ers_transfer_records(s, cb, b->symbol, placed);
    copy.symbol = placed;
    gSDK->RecordObjectBeforeChange(wall);
    copy.write_back(cb, wall, copy.offset);
    gSDK->ResetObject(wall);
    gSDK->SetObjectOpacity(placed, fill, pen);
    gSDK->SetObjectSelected(placed, false);
  }
}

}  // namespace

bool durch_sym_ers_records_agree(const durch_sym_ers_settings& s, CallBackBlock* cb, KDObjectHandle object) {
  KDObjectHandle definition = s.symbol_definition;
  // kx_record_list::read and db_wert_arr::read_from_record in the replace
  // command's account; the KX library defines them as
  // kx_record_format_list::fill and kx_read_object_record.
  kx_record_format_list defNames, objNames;
  defNames.fill(cb, definition, false);
  objNames.fill(cb, object, false);
  for (int16_t i = 0; i < defNames.count(); ++i) {
    auto defValues = std::make_unique<db_wert_arr>();
    kx_read_object_record(cb, definition, defNames.entry(i).name, defValues.get());
    for (int16_t k = 0; k < objNames.count(); ++k) {
      if (!defNames.entry(i).name.Equal(objNames.entry(k).name)) continue;
      auto objValues = std::make_unique<db_wert_arr>();
      kx_read_object_record(cb, object, objNames.entry(k).name, objValues.get());
      if (!defValues->equals(objValues.get())) return false;
    }
  }
  return true;
}

void durch_sym_ers_transfer_records(const durch_sym_ers_settings& s, CallBackBlock* cb, KDObjectHandle from,
                                    KDObjectHandle to) {
  if (!from || !to) return;
  if (s.choice_pending) {
    if (s.conflict_choice == kObjectValuesWin) {
      RemoveRecords(cb, to);
      WriteRecords(cb, from, to, nullptr);
    } else if (s.conflict_choice == kSymbolValuesWin) {
      kx_record_format_list none;
      WriteRecords(cb, from, to, &none);
    }
    return;
  }
  if (!s.transfer_records) return;
  if (!s.keep_symbol_records) RemoveRecords(cb, to);
  WriteRecords(cb, from, to, nullptr);
}

bool durch_sym_ers_replace(durch_sym_ers_settings& s, CallBackBlock* cb, KDObjectHandle object, KDObjectHandle next) {
  if (!object) return false;
  const bool has3D = kx_has_3d_part(cb, object);
  const int16_t type = TypeOf(object);
  int16_t fill = 0, pen = 0;
  gSDK->GetObjectOpacity(object, fill, pen);
  const int16_t objectKind =
      type == kSymbolType ? SymbolDefinitionKind(cb, gSDK->GetObjectDefinition(object)) : int16_t(-1);

  wand_info wall;
  WallRecordGuard guard{wall};
  if (type == kWallType) {
    wall.read(cb, object);
    if (AnyBreakSymbolSelected(cb, wall)) s.wall_mode = 1;
  }
  if (s.wall_mode) {
    WallBranch(s, cb, object, wall);
    return true;
  }

  TransformMatrix m;
  gSDK->GetObjectMatrix(object, m);
  // Whether the host has 2D bounds for the object (the box is preset empty).
  WorldRect bounds{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  const bool haveBounds = gSDK->GetObjectBounds(object, bounds);
  double x = 0, y = 0, z = 0, angle = 0;
  bool angleDone = false;
  if (haveBounds) {
    if (has3D || objectKind == 1 || objectKind == 2) {
      if (type == kSymbolType) {
        x = m.mat[3][0], y = m.mat[3][1], z = m.mat[3][2];
        angle = MatrixAngle(m);
        angleDone = true;
      } else {
        WorldCube c{-1e100, -1e100, -1e100, 1e100, 1e100, 1e100};
        gSDK->GetObjectCube(object, c);
        if (!IsEmptyCube(c)) x = (c.minX + c.maxX) / 2, y = (c.minY + c.maxY) / 2, z = (c.minZ + c.maxZ) / 2;
      }
    } else if (objectKind == 0) {
      x = m.mat[3][0], y = m.mat[3][1];
    } else {
      WorldRect box{};
      if (kx_get_object_bounds(cb, object, box, true) && box.left <= box.right && box.bottom <= box.top)
        x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    }
  } else if (type == kLocusType) {
    WorldPt p;
    p.x = p.y = 1e100;
    gSDK->GetObjectLocation(object, p);
    x = p.x, y = p.y;
  } else if (type == kLocus3DType) {
    WorldPt3 p;
    gSDK->GetObjectPoint3D(object, p);
    x = p.x, y = p.y, z = p.z;
  }
  if (!angleDone) {
    if (type == kTextType) {
      int16_t flip = 0;
      gSDK->GetTextOrientation(object, angle, flip);
    } else if (type == 3 || type == 13 || type == 4) {
      angle = ServiceAngle(object, type);
    } else {
      angle = MatrixAngle(m);
    }
  }

  KDObjectHandle placed = gSDK->PlaceSymbol(s.symbol_name, kx_point(x, y), angle);
  if (!placed) return false;
  bool records = true;
  KDObjectHandle definition = gSDK->GetNamedObject(s.symbol_name);
  placed = ApplyGroupOption(cb, definition, placed, records);
  if (!placed) return false;
  if (!kx_get_object_variable_bool(cb, definition, kKeepClassVariable))
    gSDK->SetObjectClass(placed, gSDK->GetObjectClass(object));
  if (records) durch_sym_ers_transfer_records(s, cb, object, placed);
  KDObjectHandle parent = gSDK->GetParentObject(object);
  if (!parent) return true;
  if (next)
    gSDK->InsertObjectBeside(placed, next);
  else
    gSDK->AddObjectToContainer(placed, parent);
  gSDK->RecordNewObjectForUndo(placed);
  if (!records) {
    gSDK->RotateObject(placed, kx_point(0, 0), angle);
    gSDK->MoveObject(placed, x, y);
  }
  if (s.symbol_kind == 1 || s.symbol_kind == 2) gSDK->MoveObject3D(placed, 0, 0, z);
  gSDK->SetObjectOpacity(placed, fill, pen);
  gSDK->ResetObject(placed);
  gSDK->SetObjectSelected(placed, false);
  return true;
}

void durch_sym_ers_run(durch_sym_ers_settings& s, CallBackBlock* cb) {
  handles_in_zeichnung_array list;
  gSDK->ForEachObject(kAllSelectedWalk, &Collect, &list);
  if (list.size() == 0) {
    Alert(cb, 3, 4);
    return;
  }
  if (gSDK->GetViewKind() != kPlanView) {
    Alert(cb, 1, 2);
    return;
  }
  if (!durch_sym_ers_settings_dialog(s)) return;

  const int32_t n = gSDK->GetSelectionCount();
  TXString advice;
  if (n == 1) {
    advice = Text(cb, 8);
  } else {
    TXString count;
    kx_int_to_string(n, count);
    advice = Text(cb, 6);
    advice += count;
    advice += Text(cb, 7);
  }
  // The replace command's account calls it kx_question_dialog (call-back,
  // message, advice); the KX library defines it as kx_generic_alert, whose
  // (title, text, advice) form carries the generic texts 1 and 2.
  if (!kx_generic_alert(cb, TXString(), Text(cb, 5), advice)) return;

  s.symbol_definition = gSDK->GetNamedObject(s.symbol_name);
  s.symbol_kind = SymbolDefinitionKind(cb, s.symbol_definition);

  bool proceed = true;
  if (s.symbol_kind == 0) {
    bool found = false;
    for (int i = 0; i < list.size() && !found; ++i) found = kx_has_3d_part(cb, list.at(i));
    // The replace command's account calls it kx_should_show_message; the KX
    // library defines it as kx_show_message_again.
    if (found && kx_show_message_again(cb, k3DWarningMessage)) proceed = durch_sym_ers_3d_warning(cb);
  }

  // From here on a confirmed conflict choice governs this run only.
  struct PendingReset {
    durch_sym_ers_settings& s;
    ~PendingReset() { s.choice_pending = 0; }
  } pendingReset{s};

  bool conflict = false;
  if (s.transfer_records && s.keep_symbol_records) {
    for (int i = 0; i < list.size() && !conflict; ++i) {
      KDObjectHandle object = list.at(i);
      if (TypeOf(object) == kWallType) {
        wand_info wall;
        WallRecordGuard guard{wall};
        wall.read(cb, object);
        if (AnyBreakSymbolSelected(cb, wall)) {
          for (int16_t k = 0; k < wall.m_breaks.count() && !conflict; ++k) {
            const wand_break* b = wall.m_breaks.at(k);
            if (b->symbol && gSDK->IsObjectSelected(b->symbol))
              conflict = !durch_sym_ers_records_agree(s, cb, b->symbol);
          }
          continue;
        }
      }
      conflict = !durch_sym_ers_records_agree(s, cb, object);
    }
  }
  if (conflict) {
    int32_t choice = s.conflict_choice;
    if (!durch_sym_ers_conflict_dialog(choice)) return;
    s.conflict_choice = choice;
    s.choice_pending = 1;
  }
  if (!proceed) return;
  for (int i = 0; i < list.size(); ++i) {
    KDObjectHandle object = list.at(i);
    KDObjectHandle next = i + 1 < list.size() ? list.at(i + 1) : nullptr;
    const int16_t type = TypeOf(object);
    const bool replaced = durch_sym_ers_replace(s, cb, object, next);
    if (type == kWallType && s.wall_mode) {
      s.wall_mode = 0;
    } else if (object && replaced) {
      // An object the host placed no instance for stays.
      gSDK->RecordObjectBeforeDelete(object);
      gSDK->DeleteObject(object, true);
    }
  }
}

}  // namespace SymbolSwap
