// The KX library's developer diagnostics: names of parameter types, number
// styles and views, small text helpers, the hooks through which KX code
// traces its progress or dumps a dialog, formatters of record formats,
// colours, handles and IFC data, debug marks drawn into the document, and the
// host-variable presets. The hooks do nothing; lines the dumps write go to
// the diagnostic output (kxdebug.h), which drops them.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;
class IIFCSupport;
class IYDUnknown;
class TFormatHandler;
class TXStringArray;
namespace YDFC::Math {
class YDLine2D;
}
namespace YDFC::Tools {
class CRGBColor;
class YDStyleSupport;
}  // namespace YDFC::Tools

// The record the dialog-dump hook receives.
struct kx_dump_options {
  uint8_t m_switches[16];
  int32_t m_number1;
  int32_t m_number2;
  int32_t m_number3;
  int32_t m_number4;
  int32_t m_number5;
  int32_t m_number6;
  int64_t m_number7;
};
void kx_dump_options_init(kx_dump_options& options);
// Numbers 4, 5 and 6 back to -1, -1 and 0.
void kx_dump_options_reset_range(kx_dump_options& options);

// Hooks.
void kx_trace_text(const TXString& text, int32_t a, int32_t b);
void kx_dump_dialog(CallBackBlock* cb, void* dialog, const TXString& text, const kx_dump_options* options);
void kx_trace_begin(const TXString& text, int32_t kind);
void kx_trace_end(const TXString& text, int32_t kind);

// Names; the text is cleared first.
void kx_param_type_name(int16_t code, TXString& out);
void kx_number_style_name(uint8_t code, TXString& out);
void kx_view_name(int16_t code, TXString& out);
char kx_code_letter_clr(int32_t code);
char kx_code_letter_ffh(int32_t code);

// The four bytes of a tag, most significant first, and a zero byte.
void kx_fourcc_to_text(uint32_t tag, char* out /* at least 5 bytes */);
// Six blanks and a zero byte.
void kx_blank_code6(char* out /* 7 bytes */);
// Neither a letter nor in the range space to '?'.
bool kx_is_special_char(uint8_t c);
// A length-prefixed string holding a special character.
bool kx_has_special_chars(const uint8_t* pascal);

// ---- formatters and dumps ----
// The format's name, flags and field count, the style legend, then one entry
// per field while the text stays below the limit (entries that do not fit
// are left out, shorter later ones still go in).
void kx_dump_record_format(TFormatHandler* format, TXString& out, int16_t limit);
// Packed colour indices: fill foreground in bits 0-15, fill background
// 16-31, pen foreground 32-47, pen background 48-63. The text lists pen
// foreground, pen background, fill foreground and fill background.
void kx_dump_object_colors(CallBackBlock* cb, uint64_t packed, TXString& out);
// One labelled colour appended: its name, or its index and RGB.
void kx_dump_color_entry(CallBackBlock* cb, int16_t index, const TXString& label, const TXString& separator,
                         TXString& out);
// The document's colours to the colour list's dump.
void kx_dump_document_colors(bool userColorsOnly);
// The title of that dump: "Farben des Dokuments" and which colours it holds.
void kx_document_colors_title(bool userColorsOnly, TXString& out);
// "Handle = ..., Type = <...> (...)" with the object's text or plug-in name,
// its name (together at most 30 characters) and its UUID.
void kx_describe_handle(KDObjectHandle object, TXString& out);
// One line to the diagnostic output: the value and type of a property.
void kx_dump_ifc_property(KDObjectHandle object, IIFCSupport* ifc, const TXString& pset, const TXString& prop);
// The object's IFC entity, its entries and property sets, line by line.
void kx_dump_ifc_object(KDObjectHandle object);

// ---- debug marks in the drawing ----
// A locus at the point and the text beside it, in colour 16383.
void kx_debug_draw_label(const WorldPt& point, const char* utf8);
// A line in the pen colour, labelled at its middle and optionally "S" and
// "E" at its ends.
void kx_debug_draw_line(const YDFC::Math::YDLine2D& line, const YDFC::Tools::CRGBColor& pen, const char* label,
                        bool endLabels);

// ---- host-variable presets ----
// Member 1 to 14: one host call (slot 873 or routine 209), then host
// variable 406 written inside the bracket of variable 9871.
void kx_host_preset(int32_t member);
void kx_host_preset_1();
void kx_host_preset_2();
void kx_host_preset_3();
void kx_host_preset_4();
void kx_host_preset_5();
void kx_host_preset_6();
void kx_host_preset_7();
void kx_host_preset_8();
void kx_host_preset_9();
void kx_host_preset_10();
void kx_host_preset_11();
void kx_host_preset_12();
void kx_host_preset_13();
void kx_host_preset_14();

// ---- small routines of the toolkit ----
void kx_init_number_pair(int32_t& number, int64_t& value);
struct kx_trace_buffer {
  char m_text[256];
  int16_t m_capacity;
  int16_t m_used;
  int32_t m_flags;
};
// Text zeroed, capacity 20, the rest 0.
void kx_trace_buffer_init(kx_trace_buffer& buffer);
void kx_delete_string_array(TXStringArray*& array);
// Each releases the counted interface a holder points to, when there is one,
// and clears the holder.
void kx_release_holder_1(IYDUnknown*& holder);
void kx_release_holder_2(IYDUnknown*& holder);
void kx_release_holder_3(IYDUnknown*& holder);
int32_t kx_debug_query12();
bool kx_debug_query_false();
// The parameter name padded to 60 characters, then "ByStyle   " or
// "ByInstance   ", or " --- Key doesn't exist --- ".
void kx_style_param_line(const YDFC::Tools::YDStyleSupport* style, const TXString& name, TXString& out);

// Further trace entry points, kx_trace_point_1 to kx_trace_point_117: like
// the other hooks, they do nothing.
#define KX_EMPTY_TRACE_POINTS(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) \
  X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) \
  X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(50) X(51) X(52) X(53) \
  X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(69) X(70) X(71) X(72) \
  X(73) X(74) X(75) X(76) X(77) X(78) X(79) X(80) X(81) X(82) X(83) X(84) X(85) X(86) X(87) X(88) X(89) X(90) X(91) \
  X(92) X(93) X(94) X(95) X(96) X(97) X(98) X(99) X(100) X(101) X(102) X(103) X(104) X(105) X(106) X(107) X(108) \
  X(109) X(110) X(111) X(112) X(113) X(114) X(115) X(116) X(117)
#define KX_DECLARE_TRACE_POINT(n) void kx_trace_point_##n();
KX_EMPTY_TRACE_POINTS(KX_DECLARE_TRACE_POINT)
#undef KX_DECLARE_TRACE_POINT
