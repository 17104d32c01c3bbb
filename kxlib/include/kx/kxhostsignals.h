// The host's signals and small state for KX code: the beeps (only while the
// host's sounds are on, preference 18), the modifier keys held, a busy wait,
// the active document's name and whether it changed, request 2502, style
// values, the host's pair query and the record pairs handed to objects, the
// desktop size and the plug-in object type properties by code reference
// (the CodeRef file applies its MG through them).
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

struct CallBackBlock;

void kx_message_beep(uint32_t type);
// 16 (hand) for an error, else 48 (exclamation), when sounds are on.
void kx_alert_beep(CallBackBlock* cb, bool error);
void kx_beep_error();
void kx_beep_warning();

// The modifier keys the host reports together: bits 1, 2 and 3 of its answer.
bool kx_modifier_key_1();
bool kx_modifier_key_2();
bool kx_modifier_key_3();
// Two further forms of the second state and two of the first.
inline bool kx_modifier_key_2a() { return kx_modifier_key_2(); }
inline bool kx_modifier_key_2b() { return kx_modifier_key_2(); }
inline bool kx_modifier_key_1a() { return kx_modifier_key_1(); }
inline bool kx_modifier_key_1b() { return kx_modifier_key_1(); }

// Returns once at least the milliseconds have passed; at once for 0 or less.
void kx_wait_ms(int32_t milliseconds);

// The active document's file name, or its full path when asked and the host
// has one; the error texts when the host cannot tell.
void kx_get_active_document_text(CallBackBlock* cb, TXString& out, int32_t maxLength, bool fullPath);
void kx_get_active_document_name(CallBackBlock* cb, TXString& out);
void kx_get_active_document_path(CallBackBlock* cb, TXString& out, bool fullPath);
// False when the active document's name equals the text; else the text
// becomes the name and the answer is true.
bool kx_document_changed(TXString& name);

// The output of request 2502 for the number; 0 when the request fails.
int32_t kx_host_request_2502(int32_t number);

// The symbol definition of the name (made, with undo, when missing and
// asked for) prepared by request 2502 with -240 and property 9743 set to
// 0: the request's output byte; false for an empty name, another kind of
// object or a failed request.
bool kx_prepare_symbol_definition(const TXString& name, bool create);

// The style's variable 1177 and name when the object has a style whose
// object exists; else the object's own value and an empty name.
void kx_get_style_value(KDObjectHandle object, TXString& name, double& value);
// Both start at -1; the host fills them.
void kx_query_pair(int32_t a, int32_t b, int32_t& first, int32_t& second);
// When a equals c and b equals d, the object gets the pair of records (0, 0,
// an empty text, b) and (0, 0, an empty text, a): true; otherwise false.
bool kx_set_pair_records(KDObjectHandle object, double a, double b, double c, double d);

// The size of the desktop window (its right and bottom); false when either
// is below 1.
bool kx_get_desktop_size(int32_t& width, int32_t& height);

// Properties of a plug-in object type by code reference (errors 81 and 62
// of the file-related error strings; the values keep their initial values).
void get_object_property_double(kxerror& error, CallBackBlock* cb, int32_t codeRef, int32_t property, double& value);
void set_object_property_double(kxerror& error, CallBackBlock* cb, int32_t codeRef, int32_t property, double value);
void get_object_property_boolean(kxerror& error, CallBackBlock* cb, int32_t codeRef, int32_t property, bool& value);
void set_object_property_boolean(kxerror& error, CallBackBlock* cb, int32_t codeRef, int32_t property, bool value);
void kx_set_object_property_boolean20(kxerror& error, int32_t codeRef, bool value);
