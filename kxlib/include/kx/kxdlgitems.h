// Small tools of KX dialogs on the dialog base: the state table of up to 80
// controls (active: shown and enabled; inactive: disabled and hidden unless
// it stays visible) that moves values between variables and controls, the
// document's class list for class pop-ups, the place of appearance, and the
// record of the core library's one-line input dialog.
#pragma once

#include <array>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxarray.h"
#include "kx/kxcoord.h"

class kx_lm_dlg;

// ---- free control helpers ----

// Shows or hides one control (ids below 1 are skipped).
void kx_dlg_show_item(CallBackBlock* host, int32_t dialog, int32_t item, bool show);
// Gives the control the focus, its text selected when `select` is set.
void kx_dlg_set_focus(CallBackBlock* host, int32_t dialog, int32_t item, bool select);
// A real with the host's number formatting (and read back through it).
void kx_dlg_set_item_number(CallBackBlock* host, int32_t dialog, int32_t item, const double& value, bool select);
double kx_dlg_get_item_number(CallBackBlock* host, int32_t dialog, int32_t item);

// ---- the item state table ----

inline constexpr int32_t kKXItemTableSize = 80;
inline constexpr int16_t kKXKeepFocus = -12345;

class kx_dlg_item_table {
 public:
  struct Entry {
    int32_t id = -1;
    bool disabled = false;
    bool shown = true;
    bool stays_visible = false;
  };

  kx_dlg_item_table() { init(); }
  void init();
  void add_item(int32_t id);
  int32_t find_item(int32_t id) const;
  void set_all_shown(bool hidden);
  void set_all_disabled(bool disabled);
  void set_shown(int32_t position, bool hidden);
  void set_disabled(int32_t position, bool disabled);
  void set_stays_visible(int32_t position, bool on);
  void set_inactive(int32_t id, bool inactive);

  void set_dimension(int32_t id, double value, bool select);
  void set_int(int32_t id, int32_t value, bool select);
  void set_text(int32_t id, const TXString& value, bool select);
  void set_number(int32_t id, double value, bool select);
  void set_real(int32_t id, double value, bool select, int16_t decimals);
  double get_dimension(int32_t id, double& out);

  // transfer and read: the variable from the control; transfer only: the
  // variable into the control (activating it); neither: deactivation.
  void exchange_text(int32_t id, TXString* variable, bool transfer, bool read, bool select);
  void exchange_int(int32_t id, int32_t* variable, bool transfer, bool read, bool select, int32_t checkFlags = 0,
                    int32_t errorNumber = 0, int32_t* errorOut = nullptr, int32_t* failedItem = nullptr);
  void exchange_short(int32_t id, int16_t* variable, bool transfer, bool read, bool select, int32_t checkFlags = 0,
                      int32_t errorNumber = 0, int32_t* errorOut = nullptr, int32_t* failedItem = nullptr);
  void exchange_dimension(int32_t id, double* variable, bool transfer, bool read, bool select,
                          int32_t checkFlags = 0, int32_t errorNumber = 0, int32_t* errorOut = nullptr,
                          int32_t* failedItem = nullptr);
  void exchange_number(int32_t id, double* variable, bool transfer, bool read, bool select, int32_t checkFlags = 0,
                       int32_t errorNumber = 0, int32_t* errorOut = nullptr, int32_t* failedItem = nullptr);
  void exchange_real(int32_t id, double* variable, bool transfer, bool read, bool select, int16_t decimals,
                     int32_t checkFlags = 0, int32_t errorNumber = 0, int32_t* errorOut = nullptr,
                     int32_t* failedItem = nullptr);

  void refresh() {
    int16_t request = -1;
    refresh_and_focus(request);
  }
  // Applies every state; the focus goes to the requested control when it is
  // active, else to the active control with the smallest id (-12345 leaves
  // it alone). The request receives the id chosen.
  void refresh_and_focus(int16_t& request);

  kx_lm_dlg* dialog = nullptr;
  int16_t count = 0;
  std::array<Entry, kKXItemTableSize> entries;
  bool apply_to_dialog = true;
  bool write_inactive = false;

 private:
  void activate(int32_t id);
  // The deactivation's write: only for a registered control that stays
  // visible, or with write_inactive.
  bool writes_inactive(int32_t id) const;
  void check(double value, int32_t id, int32_t checkFlags, int32_t errorNumber, int32_t* errorOut,
             int32_t* failedItem);
};

// ---- the document's class list ----

class kx_class {
 public:
  kx_class() { kx_class::clear(); }
  virtual ~kx_class() = default;
  virtual void clear() {
    name.Clear();
    index = -1;
    visible = 0;
    flags = 0;
  }
  const TXString& get_name() const { return name; }
  void set_name(const TXString& n) { name = n; }
  int32_t get_index() const { return index; }
  void set_index(int32_t i) { index = i; }
  bool is_visible() const { return visible != 0; }
  bool set_visible(bool v) {
    visible = v ? 1 : 0;
    return v;
  }
  bool is_marked() const;
  void set_marked(bool on);

  TXString name;
  int32_t index = -1;
  int32_t visible = 0;
  int32_t flags = 0;
};

inline constexpr const char* kKXMarkerClassName = "XXkillthisclassXX";
inline constexpr const char* kKXHiddenClassPrefix = "HRX#";

class kx_class_array : public kxarray<kx_class> {
 public:
  kx_class_array();
  ~kx_class_array() override;
  void spare1() override {}
  int compare(const kx_class* a, const kx_class* b) override;
  virtual void init();
  void copy_from(const kx_class_array* other);

  void fill_from_document(CallBackBlock* cb);
  bool add_by_index(int32_t index);
  bool add_by_handle(KDObjectHandle h);
  bool append(const kx_class& entry);
  bool is_prefixed(const TXString& name) const;

  void get_name(int32_t position, TXString& out) const;
  void set_name(int32_t position, const TXString& name);
  int32_t get_index(int32_t position) const;
  bool set_index(int32_t position, int32_t index);
  bool is_marked(int32_t position) const;
  bool set_marked(int32_t position, bool on);
  void set_all_marked(bool on);
  int32_t get_saved_active_class() const { return m_saved_active; }
  void set_saved_active_class(int32_t i) { m_saved_active = i; }

  int32_t find_name(const TXString& name) const;
  bool find_or_add(const TXString& name, bool create);

  void sichtbar_machen(bool visible);
  void show_all() { sichtbar_machen(true); }
  void unsichtbar_machen();
  void ruecksetzen();
  void restore_active_class();

  int32_t m_saved_active = -1;
  int32_t m_marker_index = -1;
  TXString m_marker_name;
  CallBackBlock* m_cb = nullptr;
  bool m_skip_prefixed = true;
  TXString m_prefix;
  // Whether this list made the marker class (a class of that name the
  // document had before is the user's and stays).
  bool m_marker_created = false;

 private:
  kx_class* at(int32_t position) const;
  static void Collect(KDObjectHandle h, void* env);
};

// ---- the place of appearance ----

class erscheinungsort {
 public:
  erscheinungsort() { erscheinungsort::init(); }
  virtual ~erscheinungsort() = default;
  virtual void init() {
    kind = 5;
    no_position = true;
    x = 0;
    y = 0;
  }
  virtual void hook() {}

  int16_t kind = 5;
  bool no_position = true;
  double x = 0, y = 0;  // document millimetres
};

// The stored form: the point as lengths relative to the user origin.
class kxxerscheinungsort : public erscheinungsort {
 public:
  kxxerscheinungsort() { kxxerscheinungsort::init(); }
  void init() override;
  void set_from(CallBackBlock* cb, const erscheinungsort& source);
  bool get_into(CallBackBlock* cb, erscheinungsort& target) const;

  KXXCoord x_length, y_length;
};

// ---- the one-line input dialog's record ----

#pragma pack(push, 8)
struct kx_readline_dialog_par {
  kx_readline_dialog_par() {
    flag = false;
    reset();
  }
  kx_readline_dialog_par(const TXString& title, const TXString& prompt, const TXString& initial,
                         const TXString& help, int16_t kind, bool flag, bool secondFlag);
  void reset();
  void get_result_text(TXString& out) const { out = result_text; }

  int32_t version = 5;
  int32_t reserved1;
  TXString title_text;
  TXString prompt_text;
  bool flag = false;
  uint8_t reserved2[7];
  TXString help_id;
  int16_t value_kind = 4;
  uint8_t reserved3[6];
  double real1 = -9876.0, real1_copy = -9876.0;
  int32_t int2 = -9876, int2_copy = -9876;
  double real3 = -9876.0, real3_copy = -9876.0;
  TXString result_text;
  TXString initial_text;
  bool second_flag = false;
};
#pragma pack(pop)
static_assert(offsetof(kx_readline_dialog_par, title_text) == 8 && offsetof(kx_readline_dialog_par, flag) == 120 &&
                  offsetof(kx_readline_dialog_par, help_id) == 128 &&
                  offsetof(kx_readline_dialog_par, value_kind) == 184 &&
                  offsetof(kx_readline_dialog_par, real1) == 192 && offsetof(kx_readline_dialog_par, int2) == 208 &&
                  offsetof(kx_readline_dialog_par, real3) == 216 &&
                  offsetof(kx_readline_dialog_par, result_text) == 232 &&
                  offsetof(kx_readline_dialog_par, initial_text) == 288 &&
                  offsetof(kx_readline_dialog_par, second_flag) == 344,
              "read-line record layout");

bool kx_readline_run(CallBackBlock* cb, kx_readline_dialog_par& record);
bool kx_readline_text(CallBackBlock* cb, const TXString& title, const TXString& prompt, TXString& text,
                      const TXString& help, bool flag);
bool kx_readline_text(CallBackBlock* cb, const TXString& title, const TXString& prompt, TXString& text,
                      const TXString& help);
bool kx_readline_integer(CallBackBlock* cb, const TXString& title, const TXString& prompt, int32_t& value,
                         const TXString& help);
bool kx_readline_number_kind3(CallBackBlock* cb, const TXString& title, const TXString& prompt, double& value,
                              const TXString& help);
bool kx_readline_number_kind1(CallBackBlock* cb, const TXString& title, const TXString& prompt, double& value,
                              const TXString& help);
void kx_copy_four_texts(const TXString& a, const TXString& b, const TXString& c, const TXString& d, TXString& oa,
                        TXString& ob, TXString& oc, TXString& od);
