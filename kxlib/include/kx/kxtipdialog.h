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
  void set_texts(const TXString& text, const TXString& advice) { set_texts(text, advice, TXString()); }
  void set_title(const TXString& title) { m_title = title; }
  void set_text4(const TXString& text) { m_text4 = text; }
  void set_text5(const TXString& text) { m_text5 = text; }
  void set_key(const TXString& key) { m_key = key; }
  void set_display_name(const TXString& name) { m_display_name = name; }
  // Text and advice from string files: (list code, index) pairs, each when
  // its code is above 0; (file, index) and (file, key) pairs, each when its
  // file text is not empty.
  void set_texts_ids(CallBackBlock* cb, int16_t textList, int16_t textIndex, int16_t adviceList, int16_t adviceIndex);
  void set_texts_nr(CallBackBlock* cb, const TXString& textFile, int16_t textIndex, const TXString& adviceFile,
                    int16_t adviceIndex);
  void set_texts_names(CallBackBlock* cb, const TXString& textFile, const TXString& textKey,
                       const TXString& adviceFile, const TXString& adviceKey);
  void set_text4_ids(CallBackBlock* cb, int16_t list, int16_t index);
  static void load_text(CallBackBlock* cb, int16_t list, int16_t index, TXString& out);
  bool no_buttons() const { return m_text3.IsEmpty() && m_text4.IsEmpty(); }
  bool has_link() const { return m_link_flag != 0 && !m_link.IsEmpty(); }
  // The dialog's answer byte; false when it could not run.
  bool answer() const { return m_failed == 0 && m_answer != 0; }
  bool failed() const { return m_failed != 0; }
  // Runs the core library's tip dialog; false, and failed set, when it
  // cannot be run or answers false.
  bool show(CallBackBlock* cb);
  // A linked notice: the display name from (file, key), or the text when
  // either is empty; shown with the module's call-back.
  bool show_linked(const TXString& text, const TXString& file, const TXString& key);
};

// The tip number of a retirement warning: a hash of the plug-in object's
// universal name.
int32_t kx_retirement_tip_number(const TXString& key);
// Fills the record with the notice that the plug-in object of its key (the
// universal name) and display name will be retired; the caller shows it.
void kx_retirement_warning(kx_tipp_dialog_par& record);

// The core library's routine "KX_Tippdialog" through the host's named-routine
// call. A missing library is reported to the user (string file 14500).
bool kx_tipp_dialog(CallBackBlock* cb, kx_tipp_dialog_par* par);
