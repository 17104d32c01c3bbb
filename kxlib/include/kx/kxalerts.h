// The KX library's ready-made alerts and questions: the parameter record of
// the KX core library's alarm dialog with the short alert calls built on it,
// the generic two-button alerts, the yes/no/always question, the question
// whether a change applies to every selected object of one kind, and the
// message assembled from string-file entries. The records' layouts are
// shared with the core library, which reads and fills them in place.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

struct kx_alarm_dialog_par {
  TXString m_title;
  TXString m_text;
  TXString m_advice;
  TXString m_button1;
  TXString m_button2;
  uint8_t m_value;
  // Bit 0: the core library's own dialog with its check box; bit 1: the
  // state of that check box (in and out). A negative word counts as empty.
  int32_t m_flags;
  TXString m_further1;
  TXString m_further2;
  uint8_t m_zero[8];

  kx_alarm_dialog_par() { init(); }
  void init();
  void set(const TXString& title, const TXString& text, const TXString& button1, const TXString& button2,
           uint8_t value);
  void set(const TXString& title, const TXString& text, const TXString& advice, const TXString& button1,
           const TXString& button2, uint8_t value);
  void set(const TXString& title, const TXString& text, const TXString& advice, const TXString& button1,
           const TXString& button2, uint8_t value, bool withCheck, bool check);
  bool get_with_check() const;
  void set_with_check(bool on);
  bool get_check() const;
  void set_check(bool on);
};

// The full form: the record goes to the core library's alarm dialog; *check
// (when given) carries the check box in and out; *out becomes -1.
bool kx_alarm(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
              const TXString& button1, const TXString& button2, uint8_t value, int16_t* out, bool withCheck,
              bool* check);
bool kx_alarm(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& button1,
              const TXString& button2, uint8_t value, int16_t* out);
bool kx_alarm_check(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& button1,
                    const TXString& button2, uint8_t value, int16_t* out, bool withCheck, bool* check);
// A second entry point of the check-box form, answering as it does.
bool kx_alarm_check_2(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& button1,
                      const TXString& button2, uint8_t value, int16_t* out, bool withCheck, bool* check);
bool kx_alarm_advice(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                     const TXString& button1, const TXString& button2, uint8_t value, int16_t* out);
bool kx_alarm_untitled(CallBackBlock* cb, const TXString& text, const TXString& advice, const TXString& button1,
                       const TXString& button2);

// The two button texts of the generic alert: entries 1 and 2 of its string
// file, each the not-found text when missing.
void kx_get_generic_alert_texts(CallBackBlock* doc, TXString& one, TXString& two);

// Buttons: generic texts 1 and 2. True when the button with generic text 1
// was chosen; the swapped form puts generic text 2 on the first (default)
// button and still answers true for the button with text 1.
bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                      bool withCheck, bool* check);
bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text);
bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice);
bool kx_generic_alert(CallBackBlock* cb, const TXString& title, const TXString& text, bool withCheck, bool* check);
// Second entry points of the two full forms, answering as they do.
bool kx_generic_alert_2(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                        bool withCheck, bool* check);
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text, const TXString& advice,
                              bool withCheck, bool* check);
bool kx_generic_alert_swapped_2(CallBackBlock* cb, const TXString& title, const TXString& text,
                                const TXString& advice, bool withCheck, bool* check);
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text);
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text,
                              const TXString& advice);
bool kx_generic_alert_swapped(CallBackBlock* cb, const TXString& title, const TXString& text, bool withCheck,
                              bool* check);

// Alerts whose texts come from string files: (list code, index), (file,
// index) and (file, key) pairs for text, advice, button 1 and button 2.
bool kx_alarm_from_ids(CallBackBlock* cb, int16_t textList, int16_t textIndex, int16_t adviceList,
                       int16_t adviceIndex, int16_t button1List, int16_t button1Index, int16_t button2List,
                       int16_t button2Index);
bool kx_alarm_from_nr(CallBackBlock* cb, const TXString& textFile, int16_t textIndex, const TXString& adviceFile,
                      int16_t adviceIndex, const TXString& button1File, int16_t button1Index,
                      const TXString& button2File, int16_t button2Index);
bool kx_alarm_from_names(CallBackBlock* cb, const TXString& textFile, const TXString& textKey,
                         const TXString& adviceFile, const TXString& adviceKey, const TXString& button1File,
                         const TXString& button1Key, const TXString& button2File, const TXString& button2Key);

struct kx_yes_no_always_par {
  TXString m_title;
  TXString m_text;
  TXString m_advice;
  TXString m_button1;
  TXString m_button2;
  TXString m_text6;
  int32_t m_ints[100];
  int32_t m_question;
  uint8_t m_byte740;
  uint8_t m_always;
  uint8_t m_yes;
  uint8_t m_failed;

  kx_yes_no_always_par() { init(); }
  void init();
  void set_question(int32_t id) { m_question = id; }
  void set_texts(const TXString& text, const TXString& advice);
  void set_texts_ids(CallBackBlock* cb, int16_t textList, int16_t textIndex, int16_t adviceList,
                     int16_t adviceIndex);
  void set_texts_nr(CallBackBlock* cb, const TXString& textFile, int16_t textIndex, const TXString& adviceFile,
                    int16_t adviceIndex);
  void set_texts_names(CallBackBlock* cb, const TXString& textFile, const TXString& textKey,
                       const TXString& adviceFile, const TXString& adviceKey);
  void set_buttons(const TXString& button1, const TXString& button2);
  void set_text6(const TXString& text) { m_text6 = text; }
  void set_title(const TXString& title) { m_title = title; }
  static void load_text(CallBackBlock* cb, int16_t list, int16_t index, TXString& out);
  bool show(CallBackBlock* cb);

  bool yes_or_failed() const { return m_failed != 0 || m_yes != 0; }
  bool no() const { return !yes_or_failed(); }
  bool always() const { return m_failed == 0 && m_always != 0; }
  bool failed() const { return m_failed != 0; }
  bool set_from_button(int32_t button) {
    m_yes = button == 1;
    return m_yes != 0;
  }
  int32_t button() const { return m_yes ? 1 : 2; }
};
// The name the core-library bridge gives the same record.
using kx_yes_no_always_dialog_par = kx_yes_no_always_par;

// Whether a change applies to every selected plug-in object of one kind.
// Also called kx_multi_selection_question where the railing's, grade's and
// plant's account speaks of it (kx_multi_selection_query in the
// hyperlink's), with the object's name from list 14561; the
// two texts differ, and the alert routines define it as
// kx_selection_question naming the object from list 14546 (kPioNames),
// which holds.
struct kx_selection_question {
  bool m_apply_to_all = false;
  bool m_apply = true;
  int32_t m_kx_object_id = -1;
  TXString m_universal_name;
  int32_t m_count = -9876;
  KDObjectHandle m_current = nullptr;
  bool m_current_found = false;

  void reset();
  // Also takes the universal name from the KX object table.
  void set_kx_object_id(int32_t id);
  void set_universal_name(const TXString& name) { m_universal_name = name; }
  void set_current(KDObjectHandle object) { m_current = object; }
  // The selected objects of this kind, and the current object once more
  // when it is not among them.
  int32_t count();
  void ask(CallBackBlock* cb);
  bool apply_to_all() const { return m_apply_to_all; }
  bool apply() const { return m_apply; }
};

// A message from up to four string-file entries (text and advice in mode
// 0; a one-text message in mode 1), shown as an error (kind 0) or a plain
// alert (kind 1).
struct kx_message_par {
  static constexpr int kEntries = 4;
  TXString m_files[kEntries];
  TXString m_keys[kEntries];
  int16_t m_count = 0;
  int16_t m_mode = 0;
  int16_t m_kind = 0;

  kx_message_par() { init(); }
  // Texts and count cleared, mode and kind back to 0.
  void init();
  // Texts and count cleared; mode and kind kept.
  void reset();
  void add(const TXString& file, const TXString& key);
  void add(const TXString& file, int32_t index);
  void set_mode(int16_t mode) {
    if (mode == 0 || mode == 1) m_mode = mode;
  }
  void set_kind(int16_t kind) {
    if (kind == 0 || kind == 1) m_kind = kind;
  }
  void show(CallBackBlock* cb);
};

// A message naming a kind of plug-in object: error 52 of the KX misc
// strings (14544) with the object's name, or the entry of the localized
// object names (14561) when no name is set.
class kx_pio_message {
 public:
  kx_pio_message() = default;
  void set_index(int32_t index) { m_index = index; }
  void set_name(const TXString& name) { m_name = name; }
  int32_t index() const { return m_index; }
  bool flag() const { return m_flag; }
  // The name the message shows.
  TXString object_name(CallBackBlock* cb) const;
  void show(CallBackBlock* cb) const;

 private:
  int32_t m_index = -1;
  TXString m_name;
  bool m_flag = true;
};
// The newer-version notice for an object whose data a newer version wrote.
void kx_show_newer_object_message(CallBackBlock* cb, const kx_pio_message& message);

void kx_show_standard_message(CallBackBlock* cb, int32_t index);
void kx_show_standard_message_1(CallBackBlock* cb);
void kx_show_standard_message_2(CallBackBlock* cb);
// False when a or b is set; otherwise standard message 1 and true. The
// railing's, grade's and plant's account calls this two-flag form
// kx_show_standard_message (flag, flag); the two texts differ, and the alert
// routines define kx_show_standard_message as (call-back, index) and this
// form as kx_no_settings_notice, which hold.
bool kx_no_settings_notice(CallBackBlock* cb, bool a, bool b);

// Splits an alert text at its first line-break marker into message and
// advice (no marker: the whole text is the message).
void kx_split_alert_text(CallBackBlock* cb, const TXString& text, TXString& message, TXString& advice,
                         int32_t defaultFile);
