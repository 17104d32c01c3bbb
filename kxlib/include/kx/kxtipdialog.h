// The parameter record of the KX core library's tip dialog. Its layout is
// shared with the core library, which reads and fills it in place.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

struct kx_tipp_dialog_par {
  TXString m_title;
  TXString m_text;
  TXString m_advice;
  TXString m_text3;
  TXString m_text4;
  TXString m_text5;
  int32_t m_ints[100];
  int32_t m_tip_number;
  uint8_t m_link_flag;
  TXString m_key;
  TXString m_display_name;
  TXString m_link;
  uint8_t m_answer;
  uint8_t m_failed;

  kx_tipp_dialog_par() { init(); }
  void init();
  void set_tip_number(int32_t number) { m_tip_number = number; }
  void set_texts(const TXString& text, const TXString& advice, const TXString& third);
  // The dialog's answer byte; false when it could not run.
  bool answer() const { return m_failed == 0 && m_answer != 0; }
  bool failed() const { return m_failed != 0; }
  // Runs the core library's tip dialog; false, and failed set, when it
  // cannot be run or answers false.
  bool show(CallBackBlock* cb);
};

// The core library's routine "KX_Tippdialog" through the host's named-routine
// call. A missing library is reported to the user (string file 14500).
bool kx_tipp_dialog(CallBackBlock* cb, kx_tipp_dialog_par* par);
