// Refusals shown to the user.
#include "kx/kxchecks.h"

#include <string>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxstringfiles.h"

// Kinds other than 1 and 2 mean there is nothing to report, so the result is true; after a message
// it is false. The kind picks label text 21 or 23, while folder and variant pick the error number:
// 1 or 2 without folder, 12 or 13 with it. For example folder, kind 2 and no variant show error 12
// with label 23. The name goes in ahead of the label, so the error texts must take their
// parameters in that order.
bool kx_report_file_problem(bool folder, int32_t kind, const TXString& name, bool variant) {
  if (kind != 1 && kind != 2) return true;
  TXString label;
  kx_get_string_nr(gHostCallBack, label, TXString(kKXMiscStrings), int16_t(kind == 1 ? 21 : 23));
  kxerror error;
  error.set(kKXErrors, int16_t(folder ? (variant ? 13 : 12) : (variant ? 2 : 1)));
  error.add_param(name);
  error.add_param(label);
  error.show(gHostCallBack);
  return false;
}

bool kx_report_file_problem_first(int32_t kind, const TXString& name, bool variant) {
  return kx_report_file_problem(false, kind, name, variant);
}
bool kx_report_file_problem_first_plain(int32_t kind, const TXString& name) {
  return kx_report_file_problem(false, kind, name, false);
}
bool kx_report_file_problem_first_variant(int32_t kind, const TXString& name) {
  return kx_report_file_problem(false, kind, name, true);
}
bool kx_report_file_problem_second(int32_t kind, const TXString& name, bool variant) {
  return kx_report_file_problem(true, kind, name, variant);
}
bool kx_report_file_problem_second_plain(int32_t kind, const TXString& name) {
  return kx_report_file_problem(true, kind, name, false);
}
bool kx_report_file_problem_second_variant(int32_t kind, const TXString& name) {
  return kx_report_file_problem(true, kind, name, true);
}

// ---- the solid flag, detail levels and new resource names ----

namespace {

constexpr int16_t kSolidFlag = 702;
constexpr int16_t kMarked = 9751;

}  // namespace

bool kx_has_solid_flag_kind(KDObjectHandle h) {
  if (!h || !gSDK) return false;
  switch (gSDK->GetObjectType(h)) {
    case 24:
    case 34:
    case 38:
    case 40:
    case 84:
    case 95:
    case 113:
      return true;
    default:
      return false;
  }
}

// A null handle asks for the general 3D marking state instead of an object's flag. For a real
// object the kind is tested before the variable is read, so a kind outside the list answers false
// without a host query.
bool kx_get_solid_flag(KDObjectHandle h) {
  if (!h) return kx_mark_3d_enabled();
  if (!kx_has_solid_flag_kind(h)) return false;
  return kx_get_object_variable_bool(gHostCallBack, h, kSolidFlag);
}

void kx_set_solid_flag(KDObjectHandle h, bool value) {
  if (!h) {
    kx_mark_3d(nullptr, true);
    return;
  }
  kx_set_flag_702_deep(h, value);
}

void kx_mark_object_9751(KDObjectHandle h) {
  if (h) kx_set_object_variable_bool(gHostCallBack, h, kMarked, true);
}

// The host hands the number back through the count reference; without the SDK it stays 0, which
// looks the same as an empty list.
int32_t kx_count_resources_96() {
  int32_t count = 0;
  if (gSDK) gSDK->BuildResourceList(96, 0, TXString(), count);
  return count;
}

void kx_get_detail_level_text(TXString& out, int16_t levels) {
  const bool three = levels == 3;
  const TXString key(three ? "k_change_detail_level_3_detail_levels" : "k_change_detail_level_2_detail_levels");
  kx_load_string(gHostCallBack, out, TXString(kKXMiscStrings), key);
  // The fallback text must be in place before the parameters are inserted below, because the
  // insertion works on whatever out holds.
  if (out.IsEmpty()) kx_string_not_found_text(TXString(kKXMiscStrings), key, out);
  double thresholds[2] = {0, 0};
  int count = 1;
  if (three) {
    thresholds[0] = kx_get_preference_real(gHostCallBack, 539);
    thresholds[1] = kx_get_preference_real(gHostCallBack, 538);
    count = 2;
  } else {
    bool ok = false;
    const int16_t t = kx_get_preference_short_ok(gHostCallBack, 540, ok);
    // An unreadable preference becomes the undefined marker -9876, so it cannot pass for a real
    // threshold of 0.
    thresholds[0] = ok ? double(t) : -9876.0;
  }
  TXString params[12];
  // Each threshold fills two neighbouring parameters: threshold 0 goes to params[0] and params[1],
  // threshold 1 to params[2] and params[3]. The two-level text has one threshold and leaves the
  // later slots empty.
  for (int i = 0; i < count; ++i) kx_scale_ratio_texts(thresholds[i], params[2 * i], params[2 * i + 1]);
  kx_insert_params(out, params);
}

// The level number becomes part of the key, so level 2 looks up "detail_level_2"; a level without
// a text gets the not-found text.
void kx_detail_level_name(TXString& out, int32_t level) {
  const TXString key(("detail_level_" + std::to_string(level)).c_str());
  kx_load_string(gHostCallBack, out, TXString(kKXMiscStrings), key);
  if (out.IsEmpty()) kx_string_not_found_text(TXString(kKXMiscStrings), key, out);
}

// The error stays cleared when the name is acceptable, so the caller reads the verdict from it.
// The first failing test wins: empty, then too long (63 characters pass, 64 do not), then already
// in use. Without the SDK the last test is skipped.
void kx_check_new_resource_name(kxerror& error, const TXString& name) {
  error.clear();
  if (name.IsEmpty())
    error.set(kKXMiscErrors, 14);
  else if (name.GetLength() >= 64)
    error.set(kKXMiscErrors, 15);
  else if (gSDK && gSDK->GetNamedObject(name))
    error.set(kKXMiscErrors, 17);
}

// Without the SDK no name is accepted and a message is still shown. An empty name has its own
// error, because the other one quotes the name.
bool kx_check_name(const TXString& name) {
  const bool accepted = gSDK && gSDK->CheckName(name);
  if (accepted) return true;
  kxerror error;
  if (name.IsEmpty()) {
    error.set(kKXErrors, 17);
  } else {
    error.set(kKXErrors, 19);
    error.add_param(name);
  }
  error.show(gHostCallBack);
  return false;
}
