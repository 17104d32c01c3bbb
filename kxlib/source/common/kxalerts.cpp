// Alerts, questions and messages of the KX library on the core library's
// alarm and yes/no/always records.
#include "kx/kxalerts.h"

#include <cstddef>
#include <cstdio>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcorebridge.h"
#include "kx/kxerror.h"
#include "kx/kxnumeric.h"
#include "kx/kxpio.h"
#include "kx/kxpiotable.h"
#include "kx/kxstringfiles.h"

// The layouts are a contract with the core library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(kx_alarm_dialog_par, m_value) == 280 && offsetof(kx_alarm_dialog_par, m_flags) == 284 &&
                  offsetof(kx_alarm_dialog_par, m_further1) == 288 && offsetof(kx_alarm_dialog_par, m_zero) == 400 &&
                  sizeof(kx_alarm_dialog_par) == 408,
              "the alarm record");
// Any shift of a member stops the build, instead of letting the core library read or write the
// wrong bytes. The integers have the 400 bytes from 336 to 736, and the single-byte answers sit at
// 741 to 743.
static_assert(offsetof(kx_yes_no_always_par, m_ints) == 336 && offsetof(kx_yes_no_always_par, m_question) == 736 &&
                  offsetof(kx_yes_no_always_par, m_always) == 741 && offsetof(kx_yes_no_always_par, m_yes) == 742 &&
                  offsetof(kx_yes_no_always_par, m_failed) == 743,
              "the yes/no/always record");
#pragma GCC diagnostic pop

namespace {

constexpr const char* kGenericAlertStrings = "RUZovededIzedodizu1/Strings/14526 kKXGenericAlertDialogStrings.ydstrings";
// Used by the selection question, which names the kind of object together with a count of two or
// more.
constexpr const char* kPioNames = "RUZovededIzedodizu1/Strings/14546 kKXLocalizedNamesOfPIOs.ydstrings";
// The objects' names, one per KX object id, as a message names one object.
constexpr const char* kPioNamesSingular =
    "RUZovededIzedodizu1/Strings/14561 kKXLocalizedNamesOfPIOsSingular.ydstrings";
constexpr const char* kStandardStrings = "RUZovededIzedodizu1/Strings/14576 kYDStandardStrings.ydstrings";

// 16 bytes are enough for any value: the longest, -2147483648, takes 11 characters and the
// terminator.
TXString Decimal(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", n);
  return TXString(text);
}

}  // namespace

// Fetches the two button texts shared by the generic alerts and the selection question. They are
// looked up anew on each call through the given callback block.
void kx_get_generic_alert_texts(CallBackBlock* doc, TXString& one, TXString& two) {
  kx_get_string_nr(doc, one, TXString(kGenericAlertStrings), 1);
  kx_get_string_nr(doc, two, TXString(kGenericAlertStrings), 2);
}

// ---- the alarm record ----

void kx_alarm_dialog_par::init() {
  m_title.Clear();
  m_text.Clear();
  m_advice.Clear();
  m_button1.Clear();
  m_button2.Clear();
  m_value = 0;
  m_flags = 0;
  m_further1.Clear();
  m_further2.Clear();
  for (uint8_t& b : m_zero) b = 0;
}

void kx_alarm_dialog_par::set(const TXString& title, const TXString& text, const TXString& button1,
                              const TXString& button2, uint8_t value) {
  set(title, text, TXString(), button1, button2, value);
}

void kx_alarm_dialog_par::set(const TXString& title, const TXString& text, const TXString& advice,
                              const TXString& button1, const TXString& button2, uint8_t value) {
  set(title, text, advice, button1, button2, value, false, false);
}

// The shorter forms end here. It writes the five texts, the value and the two flags. The further
// texts and the zero bytes keep what they had, so a record whose other members may have been
// changed needs init first.
void kx_alarm_dialog_par::set(const TXString& title, const TXString& text, const TXString& advice,
                              const TXString& button1, const TXString& button2, uint8_t value, bool withCheck,
                              bool check) {
  m_title = title;
  m_text = text;
  m_advice = advice;
  m_button1 = button1;
  m_button2 = button2;
  m_value = value;
  set_with_check(withCheck);
  set_check(check);
}

// Flag 1 says whether the dialog has a check box, flag 2 whether it is ticked. They are set
// independently, so a tick can be stored without a box being asked for.
bool kx_alarm_dialog_par::get_with_check() const { return kx_has_flag(m_flags, 1); }
void kx_alarm_dialog_par::set_with_check(bool on) { kx_set_flags(m_flags, 1, on); }
bool kx_alarm_dialog_par::get_check() const { return kx_has_flag(m_flags, 2); }
void kx_alarm_dialog_par::set_check(bool on) { kx_set_flags(m_flags, 2, on); }

// The wrappers in this group end here: it fills a record, shows it and returns the dialog's
// answer.
bool kx_alarm(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
              const TXString& button1, const TXString& button2, uint8_t value, int16_t* out, bool withCheck,
              bool* check) {
  // out gets -1 and nothing else; the answer is the return value.
  if (out) *out = -1;
  kx_alarm_dialog_par record;
  // A null check pointer starts the box unticked. Otherwise the caller's present value is the
  // starting state.
  record.set(title, text, advice, button1, button2, value, withCheck, check && *check);
  bool answer = kx_alarm_dialog(cb, &record);
  // Read from the record after the dialog, and copied back for either answer, so the caller also
  // gets the state of the box when the user declines.
  if (check) *check = record.get_check();
  return answer;
}

bool kx_alarm(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& button1,
              const TXString& button2, uint8_t value, int16_t* out) {
  return kx_alarm(cb, title, text, TXString(), button1, button2, value, out, false, nullptr);
}

bool kx_alarm_check(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& button1,
                    const TXString& button2, uint8_t value, int16_t* out, bool withCheck, bool* check) {
  return kx_alarm(cb, title, text, TXString(), button1, button2, value, out, withCheck, check);
}

bool kx_alarm_check_2(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& button1,
                      const TXString& button2, uint8_t value, int16_t* out, bool withCheck, bool* check) {
  return kx_alarm_check(cb, title, text, button1, button2, value, out, withCheck, check);
}

bool kx_alarm_advice(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                     const TXString& button1, const TXString& button2, uint8_t value, int16_t* out) {
  return kx_alarm(cb, title, text, advice, button1, button2, value, out, false, nullptr);
}

// Leaves the title empty and passes 0 as the value, for callers that have just a message, an
// advice and two buttons.
bool kx_alarm_untitled(CallBackBlock* cb, const TXString& text, const TXString& advice, const TXString& button1,
                       const TXString& button2) {
  int16_t out;
  return kx_alarm(cb, TXString(), text, advice, button1, button2, 0, &out, false, nullptr);
}

// ---- generic alerts ----

bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                      bool withCheck, bool* check) {
  TXString one, two;
  kx_get_generic_alert_texts(cb, one, two);
  int16_t out;
  return kx_alarm(cb, title, text, advice, one, two, 0, &out, withCheck, check);
}

bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text) {
  return kx_generic_alert(cb, title, text, TXString(), false, nullptr);
}
bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice) {
  return kx_generic_alert(cb, title, text, advice, false, nullptr);
}
bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text, bool withCheck, bool* check) {
  return kx_generic_alert(cb, title, text, TXString(), withCheck, check);
}

bool kx_generic_alert_2(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                        bool withCheck, bool* check) {
  return kx_generic_alert(cb, title, text, advice, withCheck, check);
}

// Shows the same two button texts in exchanged positions and negates the answer. The two changes
// cancel out: true stands for the same button text as in kx_generic_alert, so a caller can switch
// between the two without altering how it reads the result.
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text,
                              const TXString& advice, bool withCheck, bool* check) {
  TXString one, two;
  kx_get_generic_alert_texts(cb, one, two);
  int16_t out;
  return !kx_alarm(cb, title, text, advice, two, one, 0, &out, withCheck, check);
}

bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text) {
  return kx_generic_alert_swapped(cb, title, text, TXString(), false, nullptr);
}
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text,
                              const TXString& advice) {
  return kx_generic_alert_swapped(cb, title, text, advice, false, nullptr);
}
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text, bool withCheck,
                              bool* check) {
  return kx_generic_alert_swapped(cb, title, text, TXString(), withCheck, check);
}
bool kx_generic_alert_swapped_2(CallBackBlock* cb, const TXString& title, const TXString& text,
                                const TXString& advice, bool withCheck, bool* check) {
  return kx_generic_alert_swapped(cb, title, text, advice, withCheck, check);
}

// ---- alerts from string files ----

namespace {
// Common end of the three forms below, which differ just in how they look up their texts. The
// title is empty and no check box is requested.
bool AlarmOf(CallBackBlock* cb, const TXString& text, const TXString& advice, const TXString& b1, const TXString& b2) {
  kx_alarm_dialog_par record;
  record.set(TXString(), text, advice, b1, b2, 0);
  return kx_alarm_dialog(cb, &record);
}
}  // namespace

bool kx_alarm_from_ids(CallBackBlock* cb, int16_t textList, int16_t textIndex, int16_t adviceList,
                       int16_t adviceIndex, int16_t button1List, int16_t button1Index, int16_t button2List,
                       int16_t button2Index) {
  TXString text, advice, b1, b2;
  kx_get_string_ids(cb, text, textList, textIndex);
  // The advice is optional and needs both a list and an index above 0, otherwise it stays empty.
  // The message and the two buttons are looked up without such a test, so their numbers must be
  // valid.
  if (adviceList > 0 && adviceIndex > 0) kx_get_string_ids(cb, advice, adviceList, adviceIndex);
  kx_get_string_ids(cb, b1, button1List, button1Index);
  kx_get_string_ids(cb, b2, button2List, button2Index);
  return AlarmOf(cb, text, advice, b1, b2);
}

bool kx_alarm_from_nr(CallBackBlock* cb, const TXString& textFile, int16_t textIndex, const TXString& adviceFile,
                      int16_t adviceIndex, const TXString& button1File, int16_t button1Index,
                      const TXString& button2File, int16_t button2Index) {
  TXString text, advice, b1, b2;
  kx_get_string_nr(cb, text, textFile, textIndex);
  // An empty file name or an index of 0 is the way to ask for an alert without advice.
  if (!adviceFile.IsEmpty() && adviceIndex > 0) kx_get_string_nr(cb, advice, adviceFile, adviceIndex);
  kx_get_string_nr(cb, b1, button1File, button1Index);
  kx_get_string_nr(cb, b2, button2File, button2Index);
  return AlarmOf(cb, text, advice, b1, b2);
}

bool kx_alarm_from_names(CallBackBlock* cb, const TXString& textFile, const TXString& textKey,
                         const TXString& adviceFile, const TXString& adviceKey, const TXString& button1File,
                         const TXString& button1Key, const TXString& button2File, const TXString& button2Key) {
  TXString text, advice, b1, b2;
  kx_get_string(cb, text, textFile, textKey);
  // File and key are both needed here; if either is empty, no lookup is made and the advice stays
  // empty.
  if (!adviceFile.IsEmpty() && !adviceKey.IsEmpty()) kx_get_string(cb, advice, adviceFile, adviceKey);
  kx_get_string(cb, b1, button1File, button1Key);
  kx_get_string(cb, b2, button2File, button2Key);
  return AlarmOf(cb, text, advice, b1, b2);
}

// ---- yes, no or always ----

void kx_yes_no_always_par::init() {
  m_title.Clear();
  m_text.Clear();
  m_advice.Clear();
  m_button1.Clear();
  m_button2.Clear();
  m_text6.Clear();
  // The integers start as undefined rather than 0, so that a real 0 can be told from a value
  // nobody has set.
  for (int32_t& v : m_ints) v = kx_missing_value;
  m_question = -1;
  m_byte740 = 0;
  m_always = 0;
  m_yes = 1;
  m_failed = 0;
}

void kx_yes_no_always_par::set_texts(const TXString& text, const TXString& advice) {
  m_text = text;
  m_advice = advice;
}

void kx_yes_no_always_par::set_texts_ids(CallBackBlock* cb, int16_t textList, int16_t textIndex, int16_t adviceList,
                                         int16_t adviceIndex) {
  // A list number of 0 or below keeps the text already in the record, so one of the two texts can
  // be replaced alone. The indexes are not tested.
  if (textList > 0) kx_get_string_ids(cb, m_text, textList, textIndex);
  if (adviceList > 0) kx_get_string_ids(cb, m_advice, adviceList, adviceIndex);
}

void kx_yes_no_always_par::set_texts_nr(CallBackBlock* cb, const TXString& textFile, int16_t textIndex,
                                        const TXString& adviceFile, int16_t adviceIndex) {
  // An empty file name keeps the present text, as a list number of 0 does in set_texts_ids.
  if (!textFile.IsEmpty()) kx_get_string_nr(cb, m_text, textFile, textIndex);
  if (!adviceFile.IsEmpty()) kx_get_string_nr(cb, m_advice, adviceFile, adviceIndex);
}

void kx_yes_no_always_par::set_texts_names(CallBackBlock* cb, const TXString& textFile, const TXString& textKey,
                                           const TXString& adviceFile, const TXString& adviceKey) {
  if (!textFile.IsEmpty()) kx_get_string(cb, m_text, textFile, textKey);
  if (!adviceFile.IsEmpty()) kx_get_string(cb, m_advice, adviceFile, adviceKey);
}

void kx_yes_no_always_par::set_buttons(const TXString& button1, const TXString& button2) {
  m_button1 = button1;
  m_button2 = button2;
}

void kx_yes_no_always_par::load_text(CallBackBlock* cb, int16_t list, int16_t index, TXString& out) {
  // With a list below 1, out keeps its content instead of being cleared.
  if (list >= 1) kx_get_string_ids(cb, out, list, index);
}

// The dialog receives this record itself, so whatever it writes is found in the members after the
// call.
bool kx_yes_no_always_par::show(CallBackBlock* cb) { return kx_yes_no_always_dialog(cb, this); }

// ---- the selection question ----

void kx_selection_question::reset() { *this = kx_selection_question(); }

// Renews the universal name along with the id. The two must stay in step, because count goes by
// the name when there is one and by the id otherwise.
void kx_selection_question::set_kx_object_id(int32_t id) {
  m_kx_object_id = id;
  kx_get_pio_universal_name(id, m_universal_name);
}

// Counts the selected objects of the wanted kind, plus the current object if it is not among them.
// It starts from zero at each call, so it can be repeated. With nothing selected it returns 0 at
// once, without adding the current object.
int32_t kx_selection_question::count() {
  m_count = 0;
  m_current_found = false;
  if (!gSDK || gSDK->GetSelectionCount() < 1) return m_count;
  gSDK->ForEachObject(
      64,
      [](KDObjectHandle object, CallBackBlock*, void* env) {
        // The function handed to the host captures nothing, so the question object travels through
        // the env pointer.
        auto* q = static_cast<kx_selection_question*>(env);
        if (!gSDK || gSDK->GetObjectType(object) != 86 || !gSDK->IsObjectSelected(object)) return;
        if (gSDK->Slot1376(object)) return;
        // A universal name takes precedence, and the id is used just when the name is empty. With
        // no name and a negative id nothing matches.
        bool ofKind = !q->m_universal_name.IsEmpty() ? kx_pio_has_name(gHostCallBack, object, q->m_universal_name)
                                                     : q->m_kx_object_id >= 0 && kx_is_kx_pio(gHostCallBack, object, q->m_kx_object_id);
        if (!ofKind) return;
        ++q->m_count;
        if (object == q->m_current) q->m_current_found = true;
      },
      this);
  // Keeps the current object from being counted twice. With three matching objects selected the
  // result is 3 if the current one is among them and 4 if it is not.
  if (m_current && !m_current_found) ++m_count;
  return m_count;
}

// Settles two results: whether to apply at all and whether to apply to all. No object gives false
// for both, a single object gives apply without asking, and from two upwards the user decides.
void kx_selection_question::ask(CallBackBlock* cb) {
  int32_t n = count();
  if (n < 1) {
    m_apply_to_all = m_apply = false;
    return;
  }
  if (n == 1) {
    m_apply_to_all = false;
    m_apply = true;
    return;
  }
  TXString question, advice, kind;
  kx_get_string_nr(cb, question, TXString(kKXMiscStrings), 50);
  kx_get_string_nr(cb, advice, TXString(kKXMiscStrings), 51);
  // The kind is named by the object id, even if the objects were counted by their universal name,
  // so the id must be set for the question to read properly.
  kx_get_string_nr(cb, kind, TXString(kPioNames), int16_t(m_kx_object_id));
  // Both texts receive the same parameters in the same order: the kind first, then the number.
  kx_insert_params(question, kind, Decimal(n));
  kx_insert_params(advice, kind, Decimal(n));
  TXString one, two;
  kx_get_generic_alert_texts(cb, one, two);
  kx_alarm_dialog_par record;
  record.set(TXString(), question, advice, one, two, 0);
  // One answer fills both members, so declining means that the change is not applied to the
  // current object either.
  m_apply_to_all = m_apply = kx_alarm_dialog(cb, &record);
}

// ---- messages from string files ----

void kx_message_par::init() {
  // reset empties the entries but keeps mode and kind, so a record can be refilled for a message
  // of the same sort. init sets those two back to 0 as well.
  reset();
  m_mode = 0;
  m_kind = 0;
}

void kx_message_par::reset() {
  for (int i = 0; i < kEntries; ++i) {
    m_files[i].Clear();
    m_keys[i].Clear();
  }
  m_count = 0;
}

void kx_message_par::add(const TXString& file, const TXString& key) {
  // Entries beyond the capacity, or without a file or key, are dropped silently. The entries below
  // m_count are therefore complete.
  if (m_count >= kEntries || file.IsEmpty() || key.IsEmpty()) return;
  m_files[m_count] = file;
  m_keys[m_count] = key;
  ++m_count;
}

void kx_message_par::add(const TXString& file, int32_t index) {
  // An index is stored as its decimal text, 12 as the key "12", so numbered and named strings
  // share the same arrays. Zero and negative indexes add nothing.
  if (index > 0) add(file, Decimal(index));
}

void kx_message_par::show(CallBackBlock* cb) {
  // A record without entries shows the not-found text of its empty first entry.
  if (!gSDK) return;
  TXString text, advice;
  // The first entry is the message and the second, in mode 0, the advice. Further entries are not
  // shown.
  kx_get_string(cb, text, m_files[0], m_keys[0]);
  // The mode picks the family of host calls and the kind the one within it. Mode 1 passes the
  // message without advice, and any combination not listed here shows nothing.
  if (m_mode == 0) {
    if (m_count > 1) kx_get_string(cb, advice, m_files[1], m_keys[1]);
    if (m_kind == 0) gSDK->ShowErrorAlert(text, advice);
    if (m_kind == 1) gSDK->ShowAlert(text, advice, false, TXString(), TXString(), TXString());
  } else if (m_mode == 1) {
    if (m_kind == 0) gSDK->Slot511(text);
    if (m_kind == 1) gSDK->Slot510(text);
  }
}

TXString kx_pio_message::object_name(CallBackBlock* cb) const {
  // An explicit name wins over the index. With neither, the empty name is returned and no lookup
  // is made.
  if (!m_name.IsEmpty() || m_index < 0) return m_name;
  TXString name;
  kx_get_string_nr(cb, name, TXString(kPioNamesSingular), int16_t(m_index));
  return name;
}

void kx_pio_message::show(CallBackBlock* cb) const {
  // Uses the error class as a message box: string 52 is the text and the object's name its
  // parameter.
  kxerror error(TXString(kKXMiscStrings), int16_t(52));
  error.add_param(object_name(cb));
  error.show(cb);
}

void kx_show_newer_object_message(CallBackBlock* cb, const kx_pio_message& message) { message.show(cb); }

void kx_show_standard_message(CallBackBlock* cb, int32_t index) {
  kx_message_par message;
  message.add(TXString(kStandardStrings), index);
  // Mode 1 with kind 1 leads show to Slot510, so the text appears without an advice.
  message.set_mode(1);
  message.set_kind(1);
  message.show(cb);
}

void kx_show_standard_message_1(CallBackBlock* cb) { kx_show_standard_message(cb, 1); }
void kx_show_standard_message_2(CallBackBlock* cb) { kx_show_standard_message(cb, 2); }

// Returns true when the notice was shown, so a caller can leave on that result. Either flag being
// true suppresses it.
bool kx_no_settings_notice(CallBackBlock* cb, bool a, bool b) {
  if (a || b) return false;
  kx_show_standard_message(cb, 1);
  return true;
}

void kx_split_alert_text(CallBackBlock* cb, const TXString& text, TXString& message, TXString& advice,
                         int32_t defaultFile) {
  kx_split_message_nr(text, message, advice, defaultFile);
}
