// The per-parameter settings of a plug-in object style (1 by style, 0 by
// instance; a set of both answers 2) and the snapshot of an object's
// members kept beside it: a group in its auxiliary list marked by an
// 88-byte 'KX9D' block, holding copies of the members.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/tools/StyleSupport.h"

struct CallBackBlock;

using kx_style_support = YDFC::Tools::YDStyleSupport;

// False for a null style or an unknown parameter.
bool kx_style_param_is_1(const kx_style_support* style, const TXString& name);
bool kx_style_param_is_0(const kx_style_support* style, const TXString& name);
void kx_set_style_param(kx_style_support* style, const TXString& name, bool on);
void kx_set_style_param_inverted(kx_style_support* style, const TXString& name, bool on);
// out becomes the style's value when the parameter is set by style.
void kx_take_style_text(const kx_style_support* style, const TXString& name, const TXString& value, TXString& out);
void kx_take_style_real(const kx_style_support* style, const TXString& name, double value, double& out);
void kx_take_style_short(const kx_style_support* style, const TXString& name, int16_t value, int16_t& out);
void kx_take_style_byte(const kx_style_support* style, const TXString& name, uint8_t value, uint8_t& out);
// 0, 1 or 2 (both settings among the known names).
int16_t kx_style_params_state(const kx_style_support* style, const TXStringArray* names);
// Every non-empty name the style knows gets the setting (nothing for 2).
void kx_set_style_params(kx_style_support* style, const TXStringArray* names, int16_t setting);
// Every non-empty name known in `from` set in `to`, added where missing.
void kx_copy_style_params(const TXStringArray* names, const kx_style_support* from, kx_style_support* to);
// The style's settings written to the style object of the handle.
void kx_save_style_params(const kx_style_support* style, KDObjectHandle styleObject);

void kx_save_members_to_snapshot(CallBackBlock* cb, KDObjectHandle object);
// False when the object has no snapshot.
bool kx_restore_members_from_snapshot(CallBackBlock* cb, KDObjectHandle object);
// The snapshot group of an object; null when it has none.
KDObjectHandle kx_find_members_snapshot(CallBackBlock* cb, KDObjectHandle object);
