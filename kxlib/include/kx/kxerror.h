// The KX error and result value. An error is a reference into the host's
// string resources (a string file and a string name) with up to twelve
// parameter texts; every text lives in one module-wide pool of interned
// texts, so the object is a small value without owned memory.
//
// Two conventions: a routine that takes a kxerror by reference tests it first
// and does nothing when it already holds an error; a routine that returns one
// starts from a cleared object and sets it at the first failing step. The
// first error therefore travels unchanged to whoever shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"

struct CallBackBlock;

// The KX library's general "no value".
inline constexpr int32_t kx_missing_value = -9876;

// The string files of the KX library that its own code names.
inline constexpr const char* kKXFileErrors = "RUZovededIzedodizu1/Strings/14508 kKXFileRelatedErrorMessageStrings.ydstrings";
inline constexpr const char* kKXErrors = "RUZovededIzedodizu1/Strings/14560 kKXErrors.ydstrings";
inline constexpr const char* kKXMiscErrors =
    "RUZovededIzedodizu1/Strings/14502 kKXUniversalLibraryMiscErrorMessages.ydstrings";
inline constexpr const char* kKXMissingLibrary =
    "RUZovededIzedodizu1/Strings/14500 k_KX_ErrorMessagesMissingLibrary.ydstrings";
inline constexpr const char* kKXObjectTypeStrings = "RUZovededIzedodizu1/Strings/14503 kKXObjectTypeStrings.ydstrings";
inline constexpr const char* kKXSettingsFiles = "RUZovededIzedodizu1/Strings/14509 kKXPlugInSettingsFiles.ydstrings";
inline constexpr const char* kKXPrefSubfolders =
    "RUZovededIzedodizu1/Strings/14510 kKXSubfoldersOfPlugInSettingsFolder.ydstrings";
inline constexpr const char* kKXPrefFolderName =
    "RUZovededIzedodizu1/Strings/14511 kKXPlugInSettingsStringMacWinTARVE.ydstrings";
inline constexpr const char* kKXMiscStrings = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";
inline constexpr const char* kKXImportantFiles = "RUZovededIzedodizu1/Strings/14568 kKXImportantFilesFolders.ydstrings";
// The keys of the class-name standard that the KX objects are put into.
inline constexpr const char* kKXStandardClassNames = "RUZovededIzedodizu1/Strings/14575 kKXStandardClassNames.ydstrings";

// The module-wide pool of interned texts. An empty text is never stored (its
// index is -1); equal texts (exact, case counts) share one index; nothing is
// ever removed, so an index stays valid for the life of the module.
int32_t kx_string_pool_add(const TXString& text);
// out becomes the text; an index outside the pool gives the empty text.
void kx_string_pool_get(int32_t index, TXString& out);

// The parameter block of an error: twelve pool indices, a count, the number
// of a tip dialog (-1: none) and the alert flag.
struct kxerror_params {
  static constexpr int32_t kSlots = 12;

  int32_t m_slots[kSlots];
  int32_t m_count;
  int32_t m_tip_dialog;
  bool m_flag;

  kxerror_params() { clear(); }
  void clear();
  // Each appends one parameter while fewer than twelve are held.
  void add_int(int32_t value);  // -9876 appends an empty parameter
  void add_double(double value, uint32_t decimals);
  void add_string(const TXString& text);
  void get_string(int32_t index, TXString& out) const;
  void set_string(int32_t index, const TXString& text);
  int32_t count() const { return m_count; }
  void set_count(int32_t n);
  bool get_flag() const { return m_flag; }
  void set_flag(bool flag) { m_flag = flag; }
  int32_t get_tip_dialog() const { return m_tip_dialog; }
  void set_tip_dialog(int32_t number) { m_tip_dialog = number; }

 private:
  void append_index(int32_t index);
};

class kxerror {
 public:
  kxerror() { clear(); }
  kxerror(int16_t fileCode, int16_t number);
  kxerror(const TXString& file, int16_t number);
  kxerror(const TXString& file, const TXString& name);

  void clear();
  // No error and no mark; the parameters stay.
  void reset_code();

  void set(const TXString& file, const TXString& name);
  void set(const TXString& file, int16_t number);
  void set(const char* file, int16_t number) { set(TXString(file), number); }
  void set(int16_t fileCode, int16_t number);
  void set(int32_t fileCode, int16_t number);

  bool is_ok() const { return m_fehlerdatei < 0; }
  bool failed() const { return m_fehlerdatei >= 0; }
  void get(TXString& file, TXString& name) const;
  // The string name read as a decimal integer (0 without digits).
  int32_t get_index() const;
  bool is_file(const TXString& file) const;
  bool is_error(const TXString& file, const TXString& name) const;
  bool is_error(const TXString& file, int32_t number) const;
  bool is_error(int32_t fileCode, int32_t number) const;
  bool equals(const kxerror* other) const;
  // Bit 0x1 of the kind word, a negative word counting as 0: the mark of a
  // record a newer version stored. Also called kxerror::set_kind_flag and
  // kxerror::has_kind_flag where the railing's, grade's and plant's account
  // speaks of it; the two texts differ, the error routines define it as
  // set_mark and is_marked, and those names hold.
  bool is_marked() const;
  void set_mark(bool on);

  // Parameters: each appends at most one, none past the twelfth.
  void add_param(int32_t value);
  void add_param(double value, int32_t decimals);
  void add_param(const TXString& text);
  void add_param(const char* text) { add_param(TXString(text)); }
  // The document's length text of a value in millimetres.
  void add_param_length(double value);
  // The same through the KX length value; "???" for the undefined marker.
  void add_param_measure(double value);
  void add_param_text_by_code(int32_t fileCode, int32_t number);
  void add_param_text_by_number(const TXString& file, int32_t number);
  void add_param_text(const TXString& file, const TXString& name);
  void add_param_label_by_code(int32_t fileCode, int32_t number);
  void add_param_label_by_number(const TXString& file, int32_t number);
  void add_param_label(const TXString& file, const TXString& name);
  void add_ycom_error_param(int32_t code);
  // The localized names of object types, joined by ", "; a null list adds
  // nothing.
  void add_param_object_types(const std::vector<int16_t>* types);

  // Standard errors.
  void set_file_error_69(const TXString& text);
  void set_file_error_70(const TXString& text);
  void set_file_error_99(const TXString& text);
  void set_ycom_error(const TXString& routine, const TXString& call, int32_t code);
  void set_kx_error_15(const TXString& text);
  void set_kx_error_15_settings_file(int32_t number);
  void set_kx_error_8(const TXString& a, const TXString& file, const TXString& name);
  void set_kx_error_8_texts(const TXString& a, const TXString& b);
  void set_kx_error_32(const TXString& text);
  void set_kx_error_41(const TXString& file, const TXString& name);
  void set_kx_error_41_index(const TXString& file, int32_t number);
  void set_kx_error_40();
  void set_kx_error_42();
  void set_kx_error_43();
  void set_kx_error_5(const TXString& routine, const TXString& text);
  void set_kx_error_6_7(const TXString& routine, const TXString& text);
  void set_kx_error_55(const TXString& routine, const TXString& text);
  void set_kx_error_54(const TXString& routine, const TXString& kind);
  void set_kx_error_44_52(int32_t result);
  void set_kx_error_62_65(int32_t code, const TXString& text);
  void set_kx_error_71(const TXString& a, const TXString& b, int32_t i, int32_t j, int32_t k);
  void set_kx_error_71_reals(const TXString& a, const TXString& b, double x, double y, double z, int32_t decimals);
  void set_incompatible_library_function(const TXString& a, const TXString& b);

  // Presentation.
  void show(CallBackBlock* cb) const;
  void show_with_alert_flag();
  void show_as_tip(CallBackBlock* cb, int32_t tipDialog);
  void get_raw_message(CallBackBlock* cb, TXString& out) const;
  // Parameters 0 to 3 inserted.
  void get_message_parts(TXString& message, TXString& advice) const;
  // The message, then two carriage returns and the advice when there is one.
  void get_message(TXString& out) const;

  const kxerror_params& params() const { return m_params; }
  kxerror_params& params() { return m_params; }

 private:
  int32_t m_flags;
  kxerror_params m_params;
  int32_t m_fehlerdatei;
  int32_t m_fehlername;
};
