// The tip record's string-file setters and the retirement warning of a
// plug-in object.
#include <cctype>
#include <cstdlib>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxstringfiles.h"
#include "kx/kxtipdialog.h"

namespace {

constexpr const char* kLevels = "RUZovededIzedodizu1/Strings/RetiringPlugInsLevel_NOLOC.ydstrings";
constexpr const char* kWarning = "RUZovededIzedodizu1/Strings/RetirementWarning.ydstrings";
constexpr const char* kLinks = "RUZovededIzedodizu1/Strings/RetiringPlugInsURL_NOLOC.ydstrings";

}  // namespace

void kx_tipp_dialog_par::set_texts_ids(CallBackBlock* cb, int16_t textList, int16_t textIndex, int16_t adviceList,
                                       int16_t adviceIndex) {
  if (textList > 0) kx_get_string_ids(cb, m_text, textList, textIndex);
  if (adviceList > 0) kx_get_string_ids(cb, m_advice, adviceList, adviceIndex);
}

void kx_tipp_dialog_par::set_texts_nr(CallBackBlock* cb, const TXString& textFile, int16_t textIndex,
                                      const TXString& adviceFile, int16_t adviceIndex) {
  if (!textFile.IsEmpty()) kx_get_string_nr(cb, m_text, textFile, textIndex);
  if (!adviceFile.IsEmpty()) kx_get_string_nr(cb, m_advice, adviceFile, adviceIndex);
}

void kx_tipp_dialog_par::set_texts_names(CallBackBlock* cb, const TXString& textFile, const TXString& textKey,
                                         const TXString& adviceFile, const TXString& adviceKey) {
  if (!textFile.IsEmpty()) kx_get_string(cb, m_text, textFile, textKey);
  if (!adviceFile.IsEmpty()) kx_get_string(cb, m_advice, adviceFile, adviceKey);
}

void kx_tipp_dialog_par::set_text4_ids(CallBackBlock* cb, int16_t list, int16_t index) {
  if (list >= 1) kx_get_string_ids(cb, m_text4, list, index);
}

void kx_tipp_dialog_par::load_text(CallBackBlock* cb, int16_t list, int16_t index, TXString& out) {
  if (list >= 1) kx_get_string_ids(cb, out, list, index);
}

bool kx_tipp_dialog_par::show_linked(const TXString& text, const TXString& file, const TXString& key) {
  m_link_flag = 1;
  if (file.IsEmpty() || key.IsEmpty())
    m_display_name = text;
  else
    kx_get_string(gHostCallBack, m_display_name, file, key);
  return show(gHostCallBack);
}

int32_t kx_retirement_tip_number(const TXString& key) {
  const int32_t n = int32_t(key.GetLength());
  if (n <= 3) return 100000;
  std::vector<int32_t> v;
  for (int32_t i = 3; i < n; ++i) {
    int32_t c = int32_t(key[size_t(i)]);
    if (c < 128) c = std::tolower(c);
    int32_t d = c - 'a';
    v.push_back(d < 0 ? -d : d);
  }
  // Signed 32-bit arithmetic with wrap-around, done unsigned.
  uint32_t h = uint32_t(n) + 100000u, w = 1;
  int32_t j = 0, lo = 0, hi = int32_t(v.size()) - 1;
  while (hi > lo) {
    h += uint32_t(v[size_t(hi)]) * w;
    w += 101;
    h += uint32_t(v[size_t(lo)]) * w;
    w += 37;
    ++j;
    if (j % 4 == 0 && int32_t(w) < 100000) w *= 2;
    --hi;
    ++lo;
  }
  return int32_t(h);
}

void kx_retirement_warning(kx_tipp_dialog_par& record) {
  CallBackBlock* cb = gHostCallBack;
  record.m_tip_number = kx_retirement_tip_number(record.m_key);
  TXString levelText;
  kx_get_string(cb, levelText, TXString(kLevels), record.m_key);
  const int32_t level = std::atoi(levelText.GetStdString().c_str());
  record.m_ints[0] = level;

  TXString first, second;
  kx_get_string(cb, first, TXString(kWarning), TXString("RetirementWarningFirstSentence"));
  if (level == 1 || level == 2)
    kx_get_string(cb, second, TXString(kWarning), TXString("RetirementWarningSecondSentenceLevel1And2"));
  else if (level == 3)
    kx_get_string(cb, second, TXString(kWarning), TXString("RetirementWarningSecondSentenceLevel3"));
  else
    second = TXString("error: unknown level");

  TXString name = record.m_display_name;
  if (!name.IsEmpty() && name[name.GetLength() - 1] == u'\u2026') {
    name = name.Left(name.GetLength() - 1);
  } else {
    while (!name.IsEmpty() && name[name.GetLength() - 1] == u'.') name = name.Left(name.GetLength() - 1);
  }
  kx_insert_params(first, name);

  TXString link;
  if (gSDK) gSDK->LoadResourceString(link, kLinks, record.m_key.GetStdString().c_str(), 1);
  if (!link.IsEmpty()) {
    record.m_link = link;
    TXString click;
    kx_get_string(cb, click, TXString(kWarning), TXString("RetirementWarningClickOnButton"));
    second += TXString(" ");
    second += click;
  }
  record.m_text = first;
  record.m_advice = second;
  record.m_text3.Clear();
}
