// Layout resources: a dialog described by the calls that build it, in the
// form of a layout script:
//
//   PROCEDURE Settings;
//   CONST kName = 4;  kUnits = 5;
//   VAR dialog : INTEGER;
//   BEGIN
//     dialog := CreateLayout('Settings', TRUE, 'OK', 'Cancel');
//     CreateStaticText(dialog, kName, 'Name', 20);
//     SetFirstLayoutItem(dialog, kName);
//     ...
//   END;
//   RUN(Settings);
//
// Statements are the layout routines by name with their arguments in the
// routines' order (trailing ones may be left out). Arguments are literals
// (integers, reals, 'texts' with '' for a quote, TRUE, FALSE), constants of
// the CONST section, sums and differences of integers, the dialog variable,
// and ENGINEVALUE('name', default), the integer the host's script engine was
// given under that name or else the default (where a routine takes TRUE or
// FALSE, an integer is true unless 0). Comments are { ... }, (* ... *) and // to the end of the line.
// Anything else is an error of the layout, which then fails the host's check.
//
// The script engine's programs (RunYardscriptProgram, below the reader) share
// its lexer and its layout routines.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "HostRoutines.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/UIOps.h"

namespace ydhost {

namespace {

// Names are matched without regard to case by passing them through here before a table lookup, so
// the keys of such tables must be written in upper case. The cast matters: toupper is undefined
// for a negative char, which a UTF-8 byte above 127 can be.
std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The default kind is End, so a freshly reset token already means the end of the text. For a Text
// token, text holds the content without its quotes and with doubled quotes made single; for a
// number it holds the digits as written.
struct Token {
  enum Kind { End, Name, Int, Real, Text, Symbol } kind = End;
  std::string text;
  int64_t integer = 0;
  double real = 0;
  int line = 0;
};

// Cuts the script into tokens on demand, one for each call of Next, for both the layout reader and
// the script engine. It keeps only a reference to the text, so the string must outlive the lexer.
class Lexer {
 public:
  explicit Lexer(const std::string& text) : fText(text) {}

  // Answers false only on an error. The end of the text is a success that leaves kind at End, so
  // callers loop on the token's kind and not on the result. The line is taken after Skip, so it is
  // the line the token starts on, not the line the previous one ended on.
  bool Next(Token& t, std::string& error) {
    Skip();
    t = Token{};
    t.line = fLine;
    // Skip has no result of its own, so an unclosed comment is reported here. The error is never
    // cleared, and a further call reports it again.
    if (!fError.empty()) {
      error = fError;
      return false;
    }
    if (fPos >= fText.size()) return true;
    char c = fText[fPos];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = fPos;
      while (fPos < fText.size() && (std::isalnum(static_cast<unsigned char>(fText[fPos])) || fText[fPos] == '_')) ++fPos;
      t.kind = Token::Name;
      t.text = fText.substr(start, fPos - start);
      return true;
    }
    // A number starts with a digit, and a sign belongs to it only straight after an e. So 1e-5 is
    // one real token, while 4-1 is the three tokens 4, - and 1. The look back at the previous
    // character cannot leave the text, because the first character taken is a digit.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = fPos;
      bool real = false;
      while (fPos < fText.size() && (std::isdigit(static_cast<unsigned char>(fText[fPos])) || fText[fPos] == '.' ||
                                     fText[fPos] == 'e' || fText[fPos] == 'E' ||
                                     ((fText[fPos] == '-' || fText[fPos] == '+') &&
                                      (fText[fPos - 1] == 'e' || fText[fPos - 1] == 'E')))) {
        // Anything but a digit, be it a point, an exponent or its sign, makes the number a real:
        // 2.0 is a real even though its value is whole, and an integer parameter then refuses it.
        if (!std::isdigit(static_cast<unsigned char>(fText[fPos]))) real = true;
        ++fPos;
      }
      t.text = fText.substr(start, fPos - start);
      char* end = nullptr;
      if (real) {
        t.kind = Token::Real;
        t.real = std::strtod(t.text.c_str(), &end);
      } else {
        t.kind = Token::Int;
        t.integer = std::strtoll(t.text.c_str(), &end, 10);
      }
      // The scan above takes characters generously, and this check sorts out the bad shapes: for
      // 1.2.3 strtod stops at the second point, so end does not reach the closing zero and the
      // number is refused.
      if (*end != 0 || t.text.size() > 24) {
        error = "line " + std::to_string(fLine) + ": bad number " + t.text;
        return false;
      }
      return true;
    }
    // Either quote mark opens a text and only the same mark closes it, so "it's" needs no doubling
    // while 'it''s' does; both give it's. A text cannot run over the end of its line, which keeps
    // a forgotten quote from swallowing the rest of the script.
    if (c == '\'' || c == '"') {
      char quote = c;
      ++fPos;
      t.kind = Token::Text;
      while (true) {
        if (fPos >= fText.size() || fText[fPos] == '\n') {
          error = "line " + std::to_string(t.line) + ": text without its closing quote";
          return false;
        }
        if (fText[fPos] == quote) {
          if (fPos + 1 < fText.size() && fText[fPos + 1] == quote) {
            t.text += quote;
            fPos += 2;
            continue;
          }
          ++fPos;
          break;
        }
        t.text += fText[fPos++];
      }
      return true;
    }
    // The two-character symbols are tried first. Otherwise := would come out as : and then =, and
    // the parsers, which ask for := as one symbol, would never see an assignment.
    t.kind = Token::Symbol;
    if (fPos + 1 < fText.size()) {
      const std::string pair = fText.substr(fPos, 2);
      if (pair == ":=" || pair == "<>" || pair == "<=" || pair == ">=" || pair == "..") {
        t.text = pair;
        fPos += 2;
        return true;
      }
    }
    t.text = std::string(1, c);
    ++fPos;
    if (std::string("(),;=:.+-*/<>[]").find(c) == std::string::npos) {
      error = "line " + std::to_string(fLine) + ": unexpected '" + t.text + "'";
      return false;
    }
    return true;
  }

 private:
  // Moves over blanks and comments and keeps fLine right on the way. A // comment stops in front
  // of its newline, so that the next turn of the loop counts that line. A single ( or / is left
  // alone for Next to return as a symbol.
  void Skip() {
    while (fPos < fText.size()) {
      char c = fText[fPos];
      if (c == '\n') {
        ++fLine;
        ++fPos;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++fPos;
      } else if (c == '{') {
        SkipUntil("}");
      } else if (c == '(' && fPos + 1 < fText.size() && fText[fPos + 1] == '*') {
        SkipUntil("*)");
      } else if (c == '/' && fPos + 1 < fText.size() && fText[fPos + 1] == '/') {
        while (fPos < fText.size() && fText[fPos] != '\n') ++fPos;
      } else {
        return;
      }
    }
  }
  // Skips to the first closing mark after the opening one, so comments do not nest: a second {
  // inside a comment has no meaning, and the first } ends it.
  void SkipUntil(const std::string& close) {
    int line = fLine;
    size_t end = fText.find(close, fPos + 1);
    if (end == std::string::npos) {
      fError = "line " + std::to_string(line) + ": comment without its end";
      // Moving to the end of the text stops the loop in Skip, and the stored error is then found
      // by Next. The line reported is the one the comment began on.
      fPos = fText.size();
      return;
    }
    // Newlines inside the comment are counted here because the jump below passes over them;
    // without this, later errors would name too small a line.
    for (size_t i = fPos; i < end; ++i)
      if (fText[i] == '\n') ++fLine;
    fPos = end + close.size();
  }

  const std::string& fText;
  size_t fPos = 0;
  int fLine = 1;
  std::string fError;
};

// The kind says which field counts: integer for Int, Bool (0 or 1) and Dialog, real for Real, text
// for Text and for Routine, where it holds the routine's name. The other fields keep their
// defaults and must not be read.
struct Value {
  // Routine: a procedure named as an argument (a dialog's event handler).
  enum Kind { Int, Real, Text, Bool, Dialog, Routine } kind = Int;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

// Typed access to the arguments of one layout statement. A getter that finds a wrong or missing
// argument notes the error and answers a neutral value, so the statement still runs to its end;
// whoever made the Args must therefore look at the error string afterwards. That string and the
// name are held by reference and must outlive the object.
class Args {
 public:
  Args(std::vector<Value> values, std::string& error, const std::string& name)
      : fValues(std::move(values)), fError(error), fName(name) {}
  size_t Size() const { return fValues.size(); }
  // How many arguments the statement looked at.
  size_t Used() const { return fUsed; }
  // Checks only that the argument is of the dialog kind. Which dialog is meant travels separately,
  // in the dialog reference each statement receives.
  bool Dialog(size_t i) {
    Use(i);
    if (i < fValues.size() && fValues[i].kind == Value::Dialog) return true;
    return Fail(i, "the dialog");
  }
  // INT32_MIN as the default means that there is none, so a missing argument becomes an error; any
  // other default makes the argument optional. A value that does not fit 32 bits is refused like
  // one of the wrong kind.
  int32_t Int(size_t i, int32_t dflt = INT32_MIN) {
    Use(i);
    if (i >= fValues.size()) return dflt == INT32_MIN ? Missing(i, 0) : dflt;
    const Value& v = fValues[i];
    if (v.kind == Value::Int && v.integer >= INT32_MIN && v.integer <= INT32_MAX) return int32_t(v.integer);
    Fail(i, "an integer");
    return 0;
  }
  int16_t Short(size_t i, int16_t dflt = INT16_MIN) {
    // The 16-bit marker for a required argument has to be turned into the 32-bit one. Passed on as
    // it is, INT16_MIN would count as a real default and a missing argument would go unnoticed.
    int32_t v = Int(i, dflt == INT16_MIN ? INT32_MIN : dflt);
    if (v < INT16_MIN || v > INT16_MAX) Fail(i, "a 16-bit integer");
    return int16_t(v);
  }
  double Real(size_t i) {
    Use(i);
    if (i >= fValues.size()) return Missing(i, 0.0);
    const Value& v = fValues[i];
    if (v.kind == Value::Real) return v.real;
    // An integer is accepted where a real is asked for, so a script may write 2 for 2.0; the
    // reverse is refused by Int.
    if (v.kind == Value::Int) return double(v.integer);
    Fail(i, "a number");
    return 0;
  }
  UIText Text(size_t i, bool optional = false) {
    Use(i);
    if (i >= fValues.size()) return optional ? UIText() : Missing(i, UIText());
    const Value& v = fValues[i];
    if (v.kind == Value::Text) return FromUtf8(v.text);
    Fail(i, "a text");
    return {};
  }
  // Unlike the other getters this one treats its argument as optional unless told otherwise, so a
  // flag left out silently takes the default. SETBOOLEANITEM passes optional as false because the
  // flag is the whole point of that statement.
  bool Bool(size_t i, bool dflt = false, bool optional = true) {
    Use(i);
    if (i >= fValues.size()) return optional ? dflt : Missing(i, false);
    const Value& v = fValues[i];
    // An integer (the script engine's value, ENGINEVALUE) is true unless 0.
    if (v.kind == Value::Bool || v.kind == Value::Int) return v.integer != 0;
    Fail(i, "TRUE or FALSE");
    return false;
  }
 private:
  // Remembers the highest position asked for, present or not. The caller compares it with Size to
  // refuse surplus arguments: a statement that looked at positions 0 to 3 has used 4, so five
  // given arguments are one too many. A statement must therefore look at each optional argument it
  // allows.
  void Use(size_t i) { fUsed = std::max(fUsed, i + 1); }
  template <class T>
  T Missing(size_t i, T v) {
    Fail(i, "an argument");
    return v;
  }
  bool Fail(size_t i, const std::string& what) {
    // Only the first error is kept, since later ones may follow from the neutral values answered
    // after it. Positions are counted from 1 in the message, so index 2 is reported as argument 3.
    if (fError.empty()) fError = fName + ": argument " + std::to_string(i + 1) + " must be " + what;
    return false;
  }
  std::vector<Value> fValues;
  std::string& fError;
  const std::string& fName;
  size_t fUsed = 0;
};

using Statement = void (*)(UIModel& ui, int32_t& dialog, Args& a);

// Shared form of most creation statements: the control's id is argument 1, the label, where the
// kind has one, argument 2, and the sizes stand at the positions given, -1 meaning that the kind
// takes none. For CreateStaticText(dialog, 4, 'Name', 20) widthArg is 3, so the width is 20 and
// the height 0. The result can be null, so callers test it before they set more.
UIControl* Make(UIModel& ui, int32_t dialog, Args& a, UIControlKind kind, bool text, int widthArg = -1,
                int heightArg = -1) {
  int32_t id = a.Int(1);
  UIText t = text ? a.Text(2) : UIText();
  int16_t w = widthArg >= 0 ? a.Short(size_t(widthArg), 0) : 0;
  int16_t h = heightArg >= 0 ? a.Short(size_t(heightArg), 0) : 0;
  return uiops::Create(ui, dialog, id, kind, t, w, h);
}

// The layout routines under their upper-case names, built at the first use. The layout reader and
// the script engine both run them, so a change here alters resources and scripts alike. Except for
// the two creation routines, which set the dialog reference, argument 0 is the dialog and is
// checked by the caller before the statement runs.
const std::map<std::string, Statement>& Statements() {
  static const std::map<std::string, Statement> table = {
      {"CREATELAYOUT",
       [](UIModel& ui, int32_t& dialog, Args& a) {
         dialog = uiops::CreateLayout(ui, a.Text(0), a.Bool(1), a.Text(2, true), a.Text(3, true), false, false);
       }},
      {"CREATERESIZABLELAYOUT",
       [](UIModel& ui, int32_t& dialog, Args& a) {
         dialog = uiops::CreateLayout(ui, a.Text(0), a.Bool(1), a.Text(2, true), a.Text(3, true), a.Bool(4), a.Bool(5));
       }},
      {"CREATESTATICTEXT", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::StaticText, true, 3); }},
      {"CREATEPUSHBUTTON", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::PushButton, true); }},
      {"CREATECHECKBOX", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::CheckBox, true); }},
      {"CREATERADIOBUTTON", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::RadioButton, true); }},
      {"CREATEEDITTEXT", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::EditText, true, 3, 4); }},
      // A password field: an edit field whose text is never shown.
      {"CREATEEDITPASSWORD",
       [](UIModel& ui, int32_t& d, Args& a) {
         if (UIControl* c = uiops::Create(ui, d, a.Int(1), UIControlKind::EditText, {}, a.Short(2, 0)))
           c->values[2090] = 1;
       }},
      {"CREATEEDITINTEGER",
       [](UIModel& ui, int32_t& d, Args& a) {
         // The value is read before the control is made. Inside the condition below it would not
         // be looked at when creation fails, and the caller would then complain of too many
         // arguments instead of the true cause.
         int32_t value = a.Int(2);
         if (UIControl* c = uiops::Create(ui, d, a.Int(1), UIControlKind::EditInteger, {}, a.Short(3, 0)))
           c->text = FromUtf8(std::to_string(value));
       }},
      {"CREATEEDITREAL",
       [](UIModel& ui, int32_t& d, Args& a) {
         // Both numbers are read before the control is created, for the same reason as in the
         // integer field. The kind is kept with the control, and the value is shown as the text
         // FormatReal makes of it.
         int32_t kind = a.Int(2);
         double value = a.Real(3);
         if (UIControl* c = uiops::Create(ui, d, a.Int(1), UIControlKind::EditReal, {}, a.Short(4, 0))) {
           c->editKind = kind;
           c->text = FromUtf8(uiops::FormatReal(value));
         }
       }},
      {"CREATEGROUPBOX",
       [](UIModel& ui, int32_t& d, Args& a) {
         if (UIControl* c = Make(ui, d, a, UIControlKind::GroupBox, true)) c->hasFrame = a.Bool(3, true);
       }},
      {"CREATECHECKBOXGROUPBOX",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::CheckBoxGroupBox, true); }},
      {"CREATERADIOBUTTONGROUPBOX",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::RadioButtonGroupBox, true); }},
      {"CREATELISTBOX", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::ListBox, false, 2, 3); }},
      {"CREATELISTBOXN", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::ListBox, false, 2, 3); }},
      {"CREATELISTBROWSER",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::ListBrowser, false, 2, 3); }},
      {"CREATECLASSPULLDOWNMENU",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::CreateClassChooser(ui, d, a.Int(1), a.Short(2, 0)); }},
      {"CREATEPULLDOWNMENU",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::PullDown, false, 2); }},
      {"CREATEPULLDOWNSEARCH",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::PullDown, false, 2); }},
      {"CREATECOLORPOPUP", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::ColorPopup, false, 2); }},
      {"CREATELINEATTRIBUTEPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::LineAttributePopup, false); }},
      {"CREATEMARKERPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::MarkerPopup, false); }},
      {"CREATELINESTYLEPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::LineStylePopup, false); }},
      {"CREATELINEWEIGHTPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::LineWeightPopup, false); }},
      {"CREATEPATTERNPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::PatternPopup, false); }},
      {"CREATETHUMBNAILPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::ImagePopup, false); }},
      {"CREATETABCONTROL", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::TabControl, false); }},
      {"CREATETABPANE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::AddTabPane(ui, d, a.Int(1), a.Int(2)); }},
      {"CREATESWAPCONTROL", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::SwapControl, false); }},
      {"CREATESEPARATOR",
       [](UIModel& ui, int32_t& d, Args& a) {
         if (UIControl* c = Make(ui, d, a, UIControlKind::Separator, false)) c->value = a.Int(2, 0);
       }},
      {"CREATESTANDARDICONCONTROL",
       [](UIModel& ui, int32_t& d, Args& a) {
         if (UIControl* c = Make(ui, d, a, UIControlKind::StandardIcon, false)) c->value = a.Int(2, 0);
       }},
      {"CREATECUSTOMCONTROL",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::Custom, false, 2, 3); }},
      {"CREATECONTROL",
       [](UIModel& ui, int32_t& d, Args& a) {
         uiops::CreateNumbered(ui, d, a.Int(1), a.Int(2), a.Text(3, true), a.Int(4, 0));
       }},
      {"SETFIRSTLAYOUTITEM", [](UIModel& ui, int32_t& d, Args& a) { uiops::SetFirstLayoutItem(ui, d, a.Int(1)); }},
      {"SETFIRSTGROUPITEM",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::SetFirstGroupItem(ui, d, a.Int(1), a.Int(2)); }},
      {"SETBELOWITEM",
       [](UIModel& ui, int32_t& d, Args& a) {
         // The last two numbers may be left out and then count as 0; the two control ids are
         // required.
         uiops::SetBelowItem(ui, d, a.Int(1), a.Int(2), a.Short(3, 0), a.Short(4, 0));
       }},
      {"SETRIGHTITEM",
       [](UIModel& ui, int32_t& d, Args& a) {
         uiops::SetRightItem(ui, d, a.Int(1), a.Int(2), a.Short(3, 0), a.Short(4, 0));
       }},
      {"ALIGNITEMLEFTEDGE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::AlignItemEdge(ui, d, a.Int(1), 'L', a.Short(2), a.Short(3, 0)); }},
      {"ALIGNITEMRIGHTEDGE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::AlignItemEdge(ui, d, a.Int(1), 'R', a.Short(2), a.Short(3, 0)); }},
      {"ALIGNITEMBOTTOMEDGE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::AlignItemEdge(ui, d, a.Int(1), 'B', a.Short(2), a.Short(3, 0)); }},
      {"SETHELPTEXT", [](UIModel& ui, int32_t& d, Args& a) { uiops::SetHelpText(ui, d, a.Int(1), a.Text(2)); }},
      {"SETITEMTEXT", [](UIModel& ui, int32_t& d, Args& a) { uiops::SetItemText(ui, d, a.Int(1), a.Text(2)); }},
      {"ENABLEITEM", [](UIModel& ui, int32_t& d, Args& a) { uiops::EnableItem(ui, d, a.Int(1), a.Bool(2, true)); }},
      {"SHOWITEM", [](UIModel& ui, int32_t& d, Args& a) { uiops::ShowItem(ui, d, a.Int(1), a.Bool(2, true)); }},
      {"SETBOOLEANITEM",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::SetBooleanItem(ui, d, a.Int(1), a.Bool(2, false, false)); }},
      {"SETEDITINTEGER", [](UIModel& ui, int32_t& d, Args& a) { uiops::SetEditInteger(ui, d, a.Int(1), a.Int(2)); }},
      {"SETEDITREAL",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::SetEditReal(ui, d, a.Int(1), a.Int(2), a.Real(3)); }},
      {"INSERTCHOICE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::InsertChoice(ui, d, a.Int(1), a.Text(2), a.Short(3, -1)); }},
      {"SELECTCHOICE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::SelectChoice(ui, d, a.Int(1), a.Short(2), a.Bool(3, true)); }},
      {"SETEDGEBINDING",
       [](UIModel& ui, int32_t& d, Args& a) {
         uiops::SetEdgeBinding(ui, d, a.Int(1), a.Bool(2), a.Bool(3), a.Bool(4), a.Bool(5));
       }},
      {"SETITEMSIZE",
       [](UIModel& ui, int32_t& d, Args& a) { uiops::SetItemSize(ui, d, a.Int(1), a.Int(2), a.Int(3)); }},
      {"INSERTLISTBROWSERCOLUMN",
       [](UIModel& ui, int32_t& d, Args& a) {
         // The column's data is read ahead of the lookup of the list, so bad or missing arguments
         // are reported even if the control is no list browser.
         int32_t index = a.Int(2);
         UIText header = a.Text(3);
         int16_t width = a.Short(4, 0);
         if (UIListBrowser* list = ui.List(d, a.Int(1))) list->InsertColumn(index, header, width);
       }},
  };
  return table;
}

// Reads a layout resource and carries out each statement as soon as it is read; no tree is kept,
// unlike in the script engine. There is one token of lookahead in fTok, and each parsing method
// leaves it on the first token it did not use. A false result means stop, with the reason in
// fError.
class Reader {
 public:
  Reader(UIModel& ui, const std::string& text) : fUI(ui), fLexer(text) {}

  // Answers the dialog built, or 0; error says why it stopped.
  int32_t Read(std::string& error) {
    if (!Advance()) return Stop(error);
    while (fTok.kind != Token::End) {
      if (!Statement()) return Stop(error);
    }
    // A text that reads without an error but never creates a layout is still a failure, an empty
    // text included.
    if (fDialog == 0 && fError.empty()) fError = "the layout creates no dialog";
    return Stop(error);
  }

 private:
  // The dialog is answered even when there is an error, because the statements before the bad one
  // have already built part of it. The caller must look at the error and not only at the result.
  int32_t Stop(std::string& error) {
    error = fError;
    return fDialog;
  }
  bool Advance() {
    // The lexer writes its message straight into fError. Fail never replaces a message, so a
    // caller that fails after a bad token still reports the lexer's more exact reason.
    if (!fLexer.Next(fTok, fError)) return false;
    return true;
  }
  bool Fail(const std::string& why) {
    if (fError.empty()) fError = "line " + std::to_string(fTok.line) + ": " + why;
    return false;
  }
  bool Is(const char* symbol) const { return fTok.kind == Token::Symbol && fTok.text == symbol; }
  bool Keyword(const char* word) const { return fTok.kind == Token::Name && Upper(fTok.text) == word; }
  bool Expect(const char* symbol) {
    if (!Is(symbol)) return Fail(std::string("'") + symbol + "' expected");
    return Advance();
  }

  // Keywords are tested first, then the section decides how a line that begins with a name is
  // read: as a constant, as a declaration or as a call. The section starts as Body, so a layout
  // may consist of bare statements without PROCEDURE or BEGIN.
  bool Statement() {
    if (Keyword("PROCEDURE")) {
      if (!Advance() || fTok.kind != Token::Name) return Fail("procedure name expected");
      return Advance() && Expect(";");
    }
    if (Keyword("BEGIN")) {
      // BEGIN is what ends a CONST or VAR section; without the switch the first call would be read
      // as another constant or declaration.
      fSection = Body;
      return Advance();
    }
    if (Keyword("END")) {
      if (!Advance()) return false;
      if (Is(";") || Is(".")) return Advance();
      return true;
    }
    if (Keyword("CONST")) {
      fSection = Const;
      return Advance();
    }
    if (Keyword("VAR")) {
      fSection = Var;
      return Advance();
    }
    // By the time RUN is reached the layout has been built, so the words up to the semicolon are
    // passed over and the name in the brackets is not compared with the procedure's.
    if (Keyword("RUN")) {
      // RUN(name); ends the script.
      while (fTok.kind != Token::End && !Is(";"))
        if (!Advance()) return false;
      return fTok.kind == Token::End || Advance();
    }
    if (fTok.kind != Token::Name) return Fail("statement expected");
    if (fSection == Const) return Constant();
    if (fSection == Var) return Variables();
    std::string name = fTok.text;
    if (!Advance()) return false;
    // The only assignment a layout may hold is that of the new dialog. The variable's name is
    // taken from here and not from the VAR section; from then on that name stands for the dialog
    // in argument 0.
    if (Is(":=")) {
      if (!Advance()) return false;
      if (fTok.kind != Token::Name) return Fail("layout creation expected after :=");
      std::string call = Upper(fTok.text);
      if (call != "CREATELAYOUT" && call != "CREATERESIZABLELAYOUT")
        return Fail("only the layout creation is assigned to a variable");
      if (fDialog != 0) return Fail("the layout creates a second dialog");
      fDialogVariable = Upper(name);
      // The routine's spelling is saved before Advance overwrites the token; Call needs it for the
      // lookup and for its messages.
      std::string callName = fTok.text;
      if (!Advance()) return false;
      return Call(callName);
    }
    return Call(name);
  }

  // A constant is worked out while it is read, so it may use those before it but none that follow:
  // after kName = 4, the line kUnits = kName + 1 stores 5.
  bool Constant() {
    std::string name = Upper(fTok.text);
    if (!Advance() || !Expect("=")) return false;
    Value v;
    if (!Expression(v)) return false;
    fConstants[name] = v;
    return Expect(";");
  }

  // Declarations are passed over up to the semicolon, one at each call, and neither names nor
  // types are kept.
  bool Variables() {
    while (fTok.kind != Token::End && !Is(";"))
      if (!Advance()) return false;
    return Expect(";");
  }

  // Reads one value with its leading minus signs. A minus binds to the value right behind it, so
  // -4 + 1 is -3 and not -5. TRUE, FALSE and ENGINEVALUE are recognised before the constants, so a
  // constant of such a name would never be found.
  bool Primary(Value& v) {
    if (Is("-")) {
      if (!Advance() || !Primary(v)) return false;
      if (v.kind == Value::Int) {
        v.integer = -v.integer;
      } else if (v.kind == Value::Real) {
        v.real = -v.real;
      } else {
        return Fail("a minus before something that is not a number");
      }
      return true;
    }
    switch (fTok.kind) {
      case Token::Int:
        v.kind = Value::Int;
        v.integer = fTok.integer;
        break;
      case Token::Real:
        v.kind = Value::Real;
        v.real = fTok.real;
        break;
      case Token::Text:
        v.kind = Value::Text;
        v.text = fTok.text;
        break;
      case Token::Name: {
        std::string n = Upper(fTok.text);
        if (n == "TRUE" || n == "FALSE") {
          v.kind = Value::Bool;
          v.integer = n == "TRUE";
        } else if (n == "ENGINEVALUE") {
          // Returned directly because EngineValue has already moved past its closing bracket; the
          // Advance at the end would lose a token.
          return EngineValue(v);
        } else if (!fDialogVariable.empty() && n == fDialogVariable) {
          // The value carries only its kind and no number, since the reader keeps the one dialog
          // in fDialog.
          v.kind = Value::Dialog;
        } else if (fConstants.count(n)) {
          v = fConstants[n];
        } else {
          return Fail("unknown name " + fTok.text);
        }
        break;
      }
      default:
        return Fail("value expected");
    }
    return Advance();
  }

  // ENGINEVALUE('name', default): the integer the script engine holds
  // under that name, else the default.
  bool EngineValue(Value& v) {
    // The default is read and checked even if the engine holds the variable, so a broken layout
    // fails in either case. ENGINEVALUE('rows', 3) gives 3 when nothing is held under that name,
    // and the held 16-bit number otherwise. The result is a plain integer that can take part in
    // sums.
    if (!Advance() || !Expect("(")) return false;
    if (fTok.kind != Token::Text) return Fail("ENGINEVALUE: the variable's name expected");
    std::string name = fTok.text;
    if (!Advance() || !Expect(",")) return false;
    Value dflt;
    if (!Expression(dflt)) return false;
    if (dflt.kind != Value::Int) return Fail("ENGINEVALUE: an integer default expected");
    if (!Expect(")")) return false;
    v.kind = Value::Int;
    int16_t held = 0;
    v.integer = ScriptVariable(fUI.GetHost(), name, held) ? held : dflt.integer;
    return true;
  }

  // Works from left to right, so 10 - 4 - 3 is 3. The kinds are checked only when there is an
  // operator; a text, a real or the dialog alone passes through unchanged.
  bool Expression(Value& v) {
    if (!Primary(v)) return false;
    while (Is("+") || Is("-")) {
      bool plus = Is("+");
      if (!Advance()) return false;
      Value r;
      if (!Primary(r)) return false;
      if (v.kind != Value::Int || r.kind != Value::Int) return Fail("sums are of integers only");
      v.integer = plus ? v.integer + r.integer : v.integer - r.integer;
    }
    return true;
  }

  // Reads the argument list, runs the statement at once and then looks for trouble in four places,
  // from the most exact reason to the most general: the argument error, surplus arguments, a new
  // violation of the host and a new error of the dialog.
  bool Call(const std::string& name) {
    auto it = Statements().find(Upper(name));
    if (it == Statements().end()) return Fail("unknown layout statement " + name);
    if (!Expect("(")) return false;
    std::vector<Value> values;
    if (!Is(")")) {
      while (true) {
        Value v;
        if (!Expression(v)) return false;
        values.push_back(v);
        if (Is(")")) break;
        if (!Expect(",")) return false;
      }
    }
    if (!Expect(")")) return false;
    // The semicolon may be missing only in front of END or at the end of the text, as is usual in
    // Pascal.
    if (!Is(";") && fTok.kind != Token::End && !Keyword("END")) return Fail("';' expected");
    if (Is(";") && !Advance()) return false;
    bool creation = Upper(name) == "CREATELAYOUT" || Upper(name) == "CREATERESIZABLELAYOUT";
    if (!creation && fDialog == 0) return Fail(name + " before the layout is created");
    std::string argError;
    Args args(std::move(values), argError, name);
    if (!creation && !args.Dialog(0)) return Fail(argError);
    // The layout calls report through lists on the dialog and on the host, not through a result.
    // Counting the entries before and after is how a new entry is pinned to this statement and its
    // line.
    size_t errorsBefore = fDialog ? fUI.Find(fDialog)->errors.size() : 0;
    size_t violationsBefore = fUI.GetHost().Violations().size();
    it->second(fUI, fDialog, args);
    if (!argError.empty()) return Fail(argError);
    if (args.Size() > args.Used()) return Fail(name + ": too many arguments (" + std::to_string(args.Size()) + ")");
    // A statement that named a missing control is an error of the layout.
    if (fUI.GetHost().Violations().size() > violationsBefore) return Fail(fUI.GetHost().Violations().back());
    if (fDialog && fUI.Find(fDialog)->errors.size() > errorsBefore) return Fail(fUI.Find(fDialog)->errors.back());
    return true;
  }

  enum Section { Body, Const, Var };
  UIModel& fUI;
  Lexer fLexer;
  Token fTok;
  std::string fError;
  int32_t fDialog = 0;
  std::string fDialogVariable;
  // Filled in reading order under upper-case names; a second definition of a name replaces the
  // first for the statements that follow it.
  std::map<std::string, Value> fConstants;
  Section fSection = Body;
};


// ---------------------------------------------------------------- programs
//
// The script engine runs whole Yardscript programs of the form the host's
// scripts and generated dialog scripts take: procedures and functions with
// value and VAR parameters, nested in one another, CONST and VAR sections,
// assignment, IF, CASE, FOR, WHILE, REPEAT, the string functions, and the
// layout and dialog routines by name over the headless UI. A dialog run
// (RunLayoutDialog) hands the dialog's events to the script's handler
// procedure. Anything else is an error of the script with its line; a step
// budget ends scripts that run away.

struct ScriptError {
  // Script errors are thrown as this pair and carry the script's line apart from the text, so that
  // Program::Run can put the two together once. They are caught before they could pass through a
  // plug-in's call-back or the dialog run, and thrown again on the other side.
  int line;
  std::string what;
};

struct Expr;
using ExprP = std::unique_ptr<Expr>;
// One node for all expressions. Literal uses literal alone; Name and Call use name, and Call also
// args; a unary node has its operand in args[0], a binary one its two sides in args[0] and
// args[1].
struct Expr {
  enum Kind { Literal, Name, Call, Unary, Binary } kind = Literal;
  int line = 0;
  Value literal;
  std::string name;  // upper case; the operator of unary and binary nodes
  std::vector<ExprP> args;
  bool called = false;  // Name(...) rather than a bare name
};

struct Stmt;
using StmtP = std::unique_ptr<Stmt>;
// Shared by CASE, where an arm can have several labels, and IF, where labels holds exactly one
// expression, the condition of the arm.
struct CaseArm {
  std::vector<ExprP> labels;
  StmtP body;
};
struct Stmt {
  enum Kind { Empty, Assign, Call, Block, If, Case, For, While, Repeat } kind = Empty;
  int line = 0;
  std::string target;  // assignment target or FOR variable (upper case)
  ExprP expr;          // value, condition, call, CASE selector, FOR start
  ExprP limit;         // FOR end
  bool down = false;
  std::vector<StmtP> body;  // block, REPEAT body; FOR/WHILE: [body]
  std::vector<CaseArm> arms;  // CASE; IF: one condition an arm, ELSE in otherwise
  std::vector<StmtP> otherwise;
  bool hasOtherwise = false;
};

struct Param {
  std::string name;
  bool byRef = false;
  Value::Kind kind = Value::Int;
};
struct VarDecl {
  std::string name;
  Value::Kind kind = Value::Int;
};
struct RoutineDef {
  std::string name;
  bool function = false;
  Value::Kind result = Value::Int;
  int line = 0;
  // A plain pointer up the chain of definitions. It stays valid because the enclosing routine owns
  // the nested one, and moving a unique_ptr does not move the object it points to.
  RoutineDef* parent = nullptr;
  std::vector<Param> params;
  // Kept as expressions in their written order and worked out again at each call, which lets a
  // constant use the ones before it, the parameters and the names of enclosing routines.
  std::vector<std::pair<std::string, ExprP>> constants;
  std::vector<VarDecl> variables;
  std::map<std::string, std::unique_ptr<RoutineDef>> nested;
  StmtP body;
};

// One running call of a routine. It lives on the C++ stack inside Invoke, and others point at it
// and into it. The maps matter for this: a std::map does not move its entries when more are added,
// so a pointer to a value stays good for as long as the frame does.
struct Frame {
  RoutineDef* routine = nullptr;
  Frame* outer = nullptr;  // the frame of the enclosing routine
  std::map<std::string, Value> values;
  std::map<std::string, Value*> refs;  // VAR parameters
  // Names in values that must not be written; Slot refuses to hand them out for an assignment.
  std::set<std::string> constants;
  // The value a function answers, set by assigning to the function's own name.
  Value result;
};

Value MakeInt(int64_t v) {
  Value r;
  r.kind = Value::Int;
  r.integer = v;
  return r;
}
Value MakeReal(double v) {
  Value r;
  r.kind = Value::Real;
  r.real = v;
  return r;
}
Value MakeText(std::string v) {
  Value r;
  r.kind = Value::Text;
  r.text = std::move(v);
  return r;
}
Value MakeBool(bool v) {
  Value r;
  r.kind = Value::Bool;
  r.integer = v;
  return r;
}

using LayoutStatement = Statement;
using YDFC::ExtensionSupport::PluginLibraryValueRecord;

// A script function handed to a plug-in routine as a call-back argument:
// live while the call that handed it runs (the engine calls only these).
class Program;
// What a plug-in receives for a script function: an opaque pointer to this pair, which it can only
// hand back for a call.
struct CallbackRef {
  Program* program;
  RoutineDef* routine;
};
// The call-backs that may be called at this moment, for all programs together. It is used as a
// stack: a call appends its own and cuts the list back to the former length when it ends, so
// nested calls leave the entries of the outer ones in place.
std::vector<CallbackRef*>& LiveCallbacks() {
  static std::vector<CallbackRef*> live;
  return live;
}

// A function a module registered, as its definition table gives it.
struct RegisteredFunction {
  std::u16string name;
  std::vector<int16_t> params;
  int16_t result = 0;  // 0: a procedure
};

// Runs a script in two stages: the whole text is first parsed into routines and statement trees,
// then each RUN is carried out. Errors at either stage are thrown as ScriptError. Four counters
// keep a script from exhausting the process: the step budget, the depth of script calls, the
// nesting while parsing and the nesting while running.
class Program {
 public:
  Program(UIModel& ui, const std::string& text, size_t budget) : fUI(ui), fLexer(text), fBudget(budget) {}

  // 0 when the script ran to its end; else 1 with the error and its line.
  int32_t Run(std::string& error) {
    try {
      Advance();
      Parse();
      // The RUN lines are carried out only after the whole text is parsed, in their written order,
      // so RUN may stand before the procedure it names. They share the global step budget, and the
      // first error ends them all.
      for (const auto& [name, line] : fRuns) {
        auto it = fTop.find(name);
        if (it == fTop.end()) throw ScriptError{line, "RUN of an unknown procedure " + name};
        // RUN passes no arguments, so a procedure with parameters is refused by the argument count
        // in Invoke.
        std::vector<Value> none;
        std::vector<Value*> refs;
        Invoke(*it->second, none, refs, nullptr, line);
      }
    } catch (const ScriptError& e) {
      error = "line " + std::to_string(e.line) + ": " + e.what;
      return 1;
    }
    return 0;
  }

 private:
  // ------------------------------------------------ tokens
  void Advance() {
    std::string error;
    if (!fLexer.Next(fTok, error)) {
      // The lexer's messages carry their line already.
      const size_t colon = error.find(": ");
      throw ScriptError{fTok.line, colon == std::string::npos ? error : error.substr(colon + 2)};
    }
  }
  [[noreturn]] void Fail(const std::string& why) { throw ScriptError{fTok.line, why}; }
  bool Is(const char* symbol) const { return fTok.kind == Token::Symbol && fTok.text == symbol; }
  bool Keyword(const char* word) const { return fTok.kind == Token::Name && Upper(fTok.text) == word; }
  void Expect(const char* symbol) {
    if (!Is(symbol)) Fail(std::string("'") + symbol + "' expected");
    Advance();
  }
  void ExpectWord(const char* word) {
    if (!Keyword(word)) Fail(std::string(word) + " expected");
    Advance();
  }
  // Answers the name in upper case, which is why variables, routines and host functions can all be
  // compared directly from here on. The argument only serves the error message.
  std::string TakeName(const char* what) {
    if (fTok.kind != Token::Name) Fail(std::string(what) + " expected");
    std::string n = Upper(fTok.text);
    Advance();
    return n;
  }

  // ------------------------------------------------ declarations
  void Parse() {
    while (fTok.kind != Token::End) {
      if (Keyword("PROCEDURE") || Keyword("FUNCTION")) {
        auto r = Routine(nullptr);
        std::string name = r->name;
        // Routines are stored by name, so a second routine of the same name at the top level
        // replaces the first.
        fTop[name] = std::move(r);
      } else if (Keyword("RUN")) {
        const int line = fTok.line;
        Advance();
        Expect("(");
        std::string name = TakeName("the procedure to run");
        Expect(")");
        if (Is(";")) Advance();
        fRuns.emplace_back(name, line);
      } else {
        Fail("PROCEDURE, FUNCTION or RUN expected");
      }
    }
  }

  Value::Kind Type() {
    // Maps the declared types on the few kinds a Value has. INTEGER and LONGINT are not told apart
    // while the script runs, a HANDLE is an integer, and CHAR is a text without a limit of one
    // character.
    std::string t = TakeName("a type");
    if (t == "DYNARRAY") {
      Expect("[");
      Expect("]");
      ExpectWord("OF");
      if (TakeName("CHAR") != "CHAR") Fail("only DYNARRAY[] OF CHAR is supported");
      return Value::Text;
    }
    if (t == "INTEGER" || t == "LONGINT" || t == "HANDLE") return Value::Int;
    if (t == "REAL") return Value::Real;
    if (t == "BOOLEAN") return Value::Bool;
    if (t == "STRING" || t == "CHAR") return Value::Text;
    Fail("unsupported type " + t);
  }

  // Reads a routine with everything nested in it. The parent is set before the inner routines are
  // read, and the sections may come in any order and more than once until BEGIN.
  std::unique_ptr<RoutineDef> Routine(RoutineDef* parent) {
    Nesting nesting(*this);
    auto r = std::make_unique<RoutineDef>();
    r->function = Keyword("FUNCTION");
    r->line = fTok.line;
    r->parent = parent;
    Advance();
    r->name = TakeName("the routine's name");
    if (Is("(")) {
      Advance();
      while (!Is(")")) {
        // The flag is fresh for each group, so VAR covers only the names up to the next type: in
        // (VAR a, b : INTEGER; c : REAL) a and b are passed by reference and c by value.
        bool byRef = false;
        if (Keyword("VAR")) {
          byRef = true;
          Advance();
        }
        std::vector<std::string> names{TakeName("a parameter")};
        while (Is(",")) {
          Advance();
          names.push_back(TakeName("a parameter"));
        }
        Expect(":");
        Value::Kind kind = Type();
        for (auto& n : names) r->params.push_back(Param{n, byRef, kind});
        if (Is(";")) Advance();
        else if (!Is(")")) Fail("';' or ')' expected");
      }
      Advance();
    }
    if (r->function) {
      Expect(":");
      r->result = Type();
    }
    Expect(";");
    while (!Keyword("BEGIN")) {
      if (fTok.kind == Token::End) Fail("BEGIN expected");
      if (Keyword("CONST")) {
        Advance();
        // Section words are name tokens too. Without the second test, the BEGIN after the last
        // constant would be taken for the name of another one.
        while (fTok.kind == Token::Name && !IsSectionWord()) {
          std::string name = TakeName("a constant");
          Expect("=");
          ExprP value = Expression();
          Expect(";");
          r->constants.emplace_back(name, std::move(value));
        }
      } else if (Keyword("VAR")) {
        Advance();
        while (fTok.kind == Token::Name && !IsSectionWord()) {
          std::vector<std::string> names{TakeName("a variable")};
          while (Is(",")) {
            Advance();
            names.push_back(TakeName("a variable"));
          }
          Expect(":");
          Value::Kind kind = Type();
          Expect(";");
          for (auto& n : names) r->variables.push_back(VarDecl{n, kind});
        }
      } else if (Keyword("PROCEDURE") || Keyword("FUNCTION")) {
        auto inner = Routine(r.get());
        std::string name = inner->name;
        r->nested[name] = std::move(inner);
      } else {
        Fail("CONST, VAR, PROCEDURE, FUNCTION or BEGIN expected");
      }
    }
    r->body = Compound();
    // The semicolon after the closing END is required for every routine, the last one in the text
    // included.
    Expect(";");
    return r;
  }
  bool IsSectionWord() const {
    return Keyword("CONST") || Keyword("VAR") || Keyword("BEGIN") || Keyword("PROCEDURE") || Keyword("FUNCTION");
  }

  // ------------------------------------------------ statements
  StmtP Compound() {
    auto s = std::make_unique<Stmt>();
    s->kind = Stmt::Block;
    s->line = fTok.line;
    ExpectWord("BEGIN");
    StatementList(s->body, "END");
    ExpectWord("END");
    return s;
  }
  // Reads statements up to the end word and leaves that word for the caller. A semicolon before
  // the end word yields one Empty statement more, so the list is never empty and a loop body
  // always costs at least one step for each turn.
  void StatementList(std::vector<StmtP>& out, const char* end) {
    while (true) {
      out.push_back(Statement());
      if (Is(";")) {
        Advance();
        continue;
      }
      if (Keyword(end)) return;
      Fail(std::string("';' or ") + end + " expected");
    }
  }
  // Words at which a statement may turn out to be empty, as between THEN and ELSE, or after the
  // last semicolon of a block.
  bool AtStatementEnd() const {
    return Is(";") || Keyword("END") || Keyword("ELSE") || Keyword("UNTIL") || Keyword("OTHERWISE");
  }

  StmtP Statement() {
    Nesting nesting(*this);
    auto s = std::make_unique<Stmt>();
    s->line = fTok.line;
    if (AtStatementEnd()) return s;
    if (Keyword("BEGIN")) return Compound();
    if (Keyword("IF")) {
      // A chain IF ... ELSE IF ... is one statement of arms, however long
      // (generated text functions make one arm per text).
      s->kind = Stmt::If;
      // At the top of each turn the current token is an IF that has not been passed yet. An inner
      // IF read as the body of an arm takes a following ELSE for itself, so an ELSE belongs to the
      // nearest IF, as in Pascal.
      while (true) {
        Advance();
        CaseArm arm;
        arm.labels.push_back(Expression());
        ExpectWord("THEN");
        arm.body = Statement();
        s->arms.push_back(std::move(arm));
        if (!Keyword("ELSE")) break;
        Advance();
        if (!Keyword("IF")) {
          s->hasOtherwise = true;
          s->otherwise.push_back(Statement());
          break;
        }
      }
      return s;
    }
    if (Keyword("CASE")) {
      Advance();
      s->kind = Stmt::Case;
      s->expr = Expression();
      ExpectWord("OF");
      while (!Keyword("END")) {
        if (Keyword("ELSE") || Keyword("OTHERWISE")) {
          Advance();
          s->hasOtherwise = true;
          // The ELSE part of a CASE holds any number of statements up to END, while each labelled
          // arm holds exactly one.
          while (!Keyword("END")) {
            s->otherwise.push_back(Statement());
            if (Is(";")) Advance();
            else if (!Keyword("END")) Fail("';' or END expected");
          }
          break;
        }
        CaseArm arm;
        arm.labels.push_back(Expression());
        while (Is(",")) {
          Advance();
          arm.labels.push_back(Expression());
        }
        Expect(":");
        arm.body = Statement();
        s->arms.push_back(std::move(arm));
        if (Is(";")) Advance();
        else if (!Keyword("END") && !Keyword("ELSE") && !Keyword("OTHERWISE")) Fail("';' or END expected");
      }
      Advance();
      return s;
    }
    if (Keyword("FOR")) {
      Advance();
      s->kind = Stmt::For;
      s->target = TakeName("the loop variable");
      Expect(":=");
      s->expr = Expression();
      // The word itself is still the current token after this test; the common Advance below
      // passes over either of the two.
      if (Keyword("DOWNTO")) s->down = true;
      else if (!Keyword("TO")) Fail("TO or DOWNTO expected");
      Advance();
      s->limit = Expression();
      ExpectWord("DO");
      s->body.push_back(Statement());
      return s;
    }
    if (Keyword("WHILE")) {
      Advance();
      s->kind = Stmt::While;
      s->expr = Expression();
      ExpectWord("DO");
      s->body.push_back(Statement());
      return s;
    }
    if (Keyword("REPEAT")) {
      Advance();
      s->kind = Stmt::Repeat;
      StatementList(s->body, "UNTIL");
      Advance();
      s->expr = Expression();
      return s;
    }
    if (fTok.kind != Token::Name) Fail("statement expected");
    // Saved first, because TakeName moves on and the next token may stand on a later line.
    const int line = fTok.line;
    std::string name = TakeName("statement");
    if (Is(":=")) {
      Advance();
      s->kind = Stmt::Assign;
      s->target = name;
      s->expr = Expression();
      return s;
    }
    s->kind = Stmt::Call;
    s->expr = CallTail(name, line);
    return s;
  }

  // ------------------------------------------------ expressions
  ExprP CallTail(const std::string& name, int line) {
    // Brackets decide the kind: a bare name may later prove to be a variable, a constant, a
    // routine or a call without arguments, while a name with brackets, even empty ones, is always
    // a call.
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Name;
    e->name = name;
    e->line = line;
    if (Is("(")) {
      Advance();
      e->kind = Expr::Call;
      e->called = true;
      if (!Is(")")) {
        while (true) {
          e->args.push_back(Expression());
          if (Is(")")) break;
          Expect(",");
        }
      }
      Advance();
    }
    return e;
  }
  ExprP Binary(const std::string& op, ExprP a, ExprP b, int line) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Binary;
    e->name = op;
    e->line = line;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }
  // Expressions and statements nest in the parser's own calls: bounded.
  struct Nesting {
    Program& p;
    explicit Nesting(Program& program) : p(program) {
      // If this throws, the destructor does not run and the count stays raised. That does no harm
      // here, because an error while parsing ends the whole program.
      if (++p.fNesting > 200) p.Fail("nested too deeply");
    }
    ~Nesting() { --p.fNesting; }
  };
  // The comparisons bind most loosely, then + - OR, then * / DIV MOD AND, as in Pascal. Conditions
  // joined by AND therefore need brackets: a > 0 AND b > 0 is read as a > (0 AND b) > 0 and fails
  // because 0 is no truth value. Write (a > 0) AND (b > 0).
  ExprP Expression() {
    Nesting nesting(*this);
    ExprP left = Simple();
    while (Is("=") || Is("<>") || Is("<") || Is(">") || Is("<=") || Is(">=")) {
      std::string op = fTok.text;
      int line = fTok.line;
      Advance();
      left = Binary(op, std::move(left), Simple(), line);
    }
    return left;
  }
  ExprP Simple() {
    ExprP left = Term();
    while (Is("+") || Is("-") || Keyword("OR")) {
      std::string op = Upper(fTok.text);
      int line = fTok.line;
      Advance();
      left = Binary(op, std::move(left), Term(), line);
    }
    return left;
  }
  ExprP Term() {
    ExprP left = Factor();
    while (Is("*") || Is("/") || Keyword("DIV") || Keyword("MOD") || Keyword("AND")) {
      std::string op = Upper(fTok.text);
      int line = fTok.line;
      Advance();
      left = Binary(op, std::move(left), Factor(), line);
    }
    return left;
  }
  ExprP Factor() {
    const int line = fTok.line;
    // Signs and NOT take just the next factor: NOT a = b compares NOT a with b. They call Factor
    // again without passing through Expression, so they need a nesting guard of their own against
    // a long row of signs.
    if (Is("-") || Is("+") || Keyword("NOT")) {
      Nesting nesting(*this);
      auto e = std::make_unique<Expr>();
      e->kind = Expr::Unary;
      e->name = Upper(fTok.text);
      e->line = line;
      Advance();
      e->args.push_back(Factor());
      return e;
    }
    if (Is("(")) {
      Advance();
      ExprP inner = Expression();
      Expect(")");
      return inner;
    }
    auto e = std::make_unique<Expr>();
    e->line = line;
    switch (fTok.kind) {
      case Token::Int:
        e->literal = MakeInt(fTok.integer);
        break;
      case Token::Real:
        e->literal = MakeReal(fTok.real);
        break;
      case Token::Text:
        e->literal = MakeText(fTok.text);
        break;
      case Token::Name: {
        std::string n = Upper(fTok.text);
        if (n == "TRUE" || n == "FALSE") {
          e->literal = MakeBool(n == "TRUE");
          break;
        }
        // NIL is the integer 0, which fits handles, kept as integers, and lets RunLayoutDialog
        // recognise that no handler was given.
        if (n == "NIL") {
          e->literal = MakeInt(0);
          break;
        }
        Advance();
        // CallTail already leaves the token after the name or the bracket as the current one, so
        // the Advance below is only for literals.
        return CallTail(n, line);
      }
      default:
        Fail("value expected");
    }
    Advance();
    return e;
  }

  // ------------------------------------------------ running
  void Step(int line) {
    // One count for the whole life of the program, call-backs and dialog handlers included.
    // Statements, turns of a WHILE loop and calls of host routines add to it, so an endless loop
    // with an empty body is stopped as well.
    if (++fSteps > fBudget)
      throw ScriptError{line, "the script ran past its budget of " + std::to_string(fBudget) + " steps"};
  }

  // Searches by where routines are written and not by who called them: the running routine itself,
  // those nested in it, then the same for each enclosing one, and the top level last. An inner
  // routine thus hides an outer one of its name. Without a frame only the top level is visible.
  RoutineDef* FindRoutine(const std::string& name, Frame* frame) {
    for (RoutineDef* r = frame ? frame->routine : nullptr; r; r = r->parent) {
      if (r->name == name) return r;
      auto it = r->nested.find(name);
      if (it != r->nested.end()) return it->second.get();
    }
    auto it = fTop.find(name);
    return it == fTop.end() ? nullptr : it->second.get();
  }

  // The slot of a variable visible from the frame; null when there is none.
  Value* Slot(const std::string& name, Frame* frame, bool forWrite, int line) {
    // Walks from the innermost scope outwards: VAR parameters first, since they lead to the
    // caller's variable, then the frame's own values, then the enclosing routine.
    for (Frame* f = frame; f; f = f->outer) {
      auto ref = f->refs.find(name);
      if (ref != f->refs.end()) return ref->second;
      auto it = f->values.find(name);
      if (it != f->values.end()) {
        if (forWrite && f->constants.count(name)) throw ScriptError{line, "the constant " + name + " is assigned"};
        return &it->second;
      }
      // A function's own name is its result only when written to. When read, the name is no
      // variable here, so that it can still mean a call of the function.
      if (forWrite && f->routine && f->routine->function && f->routine->name == name) return &f->result;
    }
    return nullptr;
  }

  // Runs one routine. args holds the values and refs, in parallel, the variable behind each
  // argument or null if it was not a variable; the count check must come first, since it is what
  // makes the later indexing of both valid.
  Value Invoke(RoutineDef& r, std::vector<Value>& args, std::vector<Value*>& refs, Frame* caller, int line) {
    if (args.size() != r.params.size())
      throw ScriptError{line, r.name + " takes " + std::to_string(r.params.size()) + " arguments, not " +
                                  std::to_string(args.size())};
    // Script calls are nested C++ calls here, so endless recursion in a script has to be stopped
    // before the real stack runs out.
    if (fDepth >= 200) throw ScriptError{line, "calls nested too deeply"};
    Frame frame;
    frame.routine = &r;
    // The enclosing routine's most recent activation holds the outer names.
    if (r.parent)
      for (auto it = fStack.rbegin(); it != fStack.rend(); ++it)
        if ((*it)->routine == r.parent) {
          frame.outer = *it;
          break;
        }
    for (size_t i = 0; i < r.params.size(); ++i) {
      const Param& p = r.params[i];
      if (p.byRef) {
        if (!refs[i]) throw ScriptError{line, "argument " + std::to_string(i + 1) + " of " + r.name + " must be a variable"};
        frame.refs[p.name] = refs[i];
      } else {
        // A value parameter is a converted copy: an integer passed for a REAL parameter arrives as
        // a real, and changes to it do not reach the caller.
        frame.values[p.name] = Convert(args[i], p.kind, line);
      }
    }
    // A function that never assigns its name answers this default: 0, an empty text or FALSE.
    frame.result = Default(r.result);
    fStack.push_back(&frame);
    ++fDepth;
    // Undoes the two steps above on every way out, also when an error is thrown. It is declared
    // after the frame and so destroyed before it, which means fStack never holds a pointer to a
    // frame that is gone.
    struct Pop {
      Program& p;
      ~Pop() {
        p.fStack.pop_back();
        --p.fDepth;
      }
    } pop{*this};
    // Constants come before variables and are worked out one by one in the new frame, so each sees
    // the earlier ones. Each is entered in the set only after its value is stored.
    for (auto& [name, expr] : r.constants) {
      frame.values[name] = Eval(*expr, &frame);
      frame.constants.insert(name);
    }
    // Variables start with a defined value at each call, nothing being kept from the last one.
    for (const VarDecl& v : r.variables) frame.values[v.name] = Default(v.kind);
    Exec(*r.body, &frame);
    return frame.result;
  }

  static Value Default(Value::Kind kind) {
    Value v;
    v.kind = kind;
    return v;
  }
  // The only changes of kind that happen by themselves are integer to real and dialog to integer.
  // 3 assigned to a REAL variable becomes 3.0, but 2.5 assigned to an INTEGER variable is an
  // error; the script has to use Trunc or Round.
  static Value Convert(const Value& v, Value::Kind kind, int line) {
    if (v.kind == kind) return v;
    if (kind == Value::Real && v.kind == Value::Int) return MakeReal(double(v.integer));
    if (kind == Value::Int && v.kind == Value::Dialog) return MakeInt(v.integer);
    throw ScriptError{line, std::string("a ") + KindName(v.kind) + " where " + KindName(kind) + " was expected"};
  }
  static const char* KindName(Value::Kind k) {
    switch (k) {
      case Value::Int: return "integer";
      case Value::Real: return "real";
      case Value::Text: return "text";
      case Value::Bool: return "boolean";
      default: return "routine";
    }
  }

  // Statements and expressions run in nested calls of their own: bounded
  // together, whatever mix of calls and nesting a script makes.
  struct Running {
    Program& p;
    Running(Program& program, int line) : p(program) {
      // The count is taken back before throwing, since the destructor of an object whose
      // constructor throws does not run. It has to stay exact, because an error in a call-back or
      // dialog handler is caught while outer statements are still running.
      if (++p.fRunning > 3000) {
        --p.fRunning;
        throw ScriptError{line, "statements nested too deeply"};
      }
    }
    ~Running() { --p.fRunning; }
  };

  // Carries out one statement, which costs a step whatever its kind. Loops and branches call back
  // into this method, so the guard above also bounds how deeply they can be nested.
  void Exec(const Stmt& s, Frame* frame) {
    Running running(*this, s.line);
    Step(s.line);
    switch (s.kind) {
      case Stmt::Empty:
        return;
      case Stmt::Block:
        for (const auto& b : s.body) Exec(*b, frame);
        return;
      case Stmt::Assign: {
        // The value is worked out before the target is looked up; the calls it makes may
        // themselves change variables, and the assignment then has the last word.
        Value v = Eval(*s.expr, frame);
        Value* slot = Slot(s.target, frame, true, s.line);
        if (!slot) throw ScriptError{s.line, "unknown variable " + s.target};
        *slot = slot->kind == v.kind ? v : Convert(v, slot->kind, s.line);
        return;
      }
      case Stmt::Call:
        // The flag tells Eval that a bare name stands as a statement and must be called, not read
        // as a variable or taken as a reference to a routine.
        Eval(*s.expr, frame, true);
        return;
      case Stmt::If:
        for (const CaseArm& arm : s.arms)
          if (Truth(Eval(*arm.labels[0], frame), arm.labels[0]->line)) {
            Exec(*arm.body, frame);
            return;
          }
        for (const auto& o : s.otherwise) Exec(*o, frame);
        return;
      case Stmt::Case: {
        // The selector is worked out once, the labels in their order until one is equal. A label
        // that cannot be compared with the selector, such as a text against an integer, is an
        // error. Without a match and without ELSE nothing happens.
        Value v = Eval(*s.expr, frame);
        for (const CaseArm& arm : s.arms)
          for (const auto& label : arm.labels)
            if (Equal(v, Eval(*label, frame), s.line)) {
              Exec(*arm.body, frame);
              return;
            }
        for (const auto& o : s.otherwise) Exec(*o, frame);
        return;
      }
      case Stmt::For: {
        Value* slot = Slot(s.target, frame, true, s.line);
        if (!slot || slot->kind != Value::Int) throw ScriptError{s.line, "the loop variable must be an integer variable"};
        // Both bounds are worked out once, before the first turn. The count runs in i and is
        // copied into the script's variable, so a body that assigns the loop variable does not
        // change the number of turns. FOR i := 1 TO 0 runs no turn and leaves the variable as it
        // was.
        const int64_t from = Integer(Eval(*s.expr, frame), s.line);
        const int64_t to = Integer(Eval(*s.limit, frame), s.line);
        for (int64_t i = from; s.down ? i >= to : i <= to; i += s.down ? -1 : 1) {
          slot->integer = i;
          Exec(*s.body[0], frame);
        }
        return;
      }
      case Stmt::While:
        while (Truth(Eval(*s.expr, frame), s.line)) {
          Step(s.line);
          Exec(*s.body[0], frame);
        }
        return;
      case Stmt::Repeat:
        // The body runs at least once, and the condition is the one to stop at, hence the
        // negation.
        do {
          for (const auto& b : s.body) Exec(*b, frame);
        } while (!Truth(Eval(*s.expr, frame), s.line));
        return;
    }
  }

  // Conditions are strict: an integer is no truth value here, other than in the flags of layout
  // statements, where anything but 0 is true.
  static bool Truth(const Value& v, int line) {
    if (v.kind != Value::Bool) throw ScriptError{line, "a condition must be TRUE or FALSE"};
    return v.integer != 0;
  }
  static int64_t Integer(const Value& v, int line) {
    if (v.kind != Value::Int && v.kind != Value::Dialog) throw ScriptError{line, "an integer was expected"};
    return v.integer;
  }
  static bool Numeric(const Value& v) { return v.kind == Value::Int || v.kind == Value::Real; }
  static double Number(const Value& v) { return v.kind == Value::Real ? v.real : double(v.integer); }
  // Answers a negative number, 0 or a positive one. Two integers are compared as such, so that
  // large ones lose no digits; only mixed pairs go through double. Texts are compared byte by
  // byte, so case matters, and FALSE comes before TRUE.
  static int Compare(const Value& a, const Value& b, int line) {
    if (Numeric(a) && Numeric(b)) {
      if (a.kind == Value::Int && b.kind == Value::Int) return a.integer < b.integer ? -1 : a.integer > b.integer;
      return Number(a) < Number(b) ? -1 : Number(a) > Number(b);
    }
    if (a.kind == Value::Text && b.kind == Value::Text) return a.text < b.text ? -1 : a.text > b.text;
    if (a.kind == Value::Bool && b.kind == Value::Bool) return int(a.integer) - int(b.integer);
    throw ScriptError{line, std::string("a ") + KindName(a.kind) + " compared with a " + KindName(b.kind)};
  }
  static bool Equal(const Value& a, const Value& b, int line) { return Compare(a, b, line) == 0; }

  Value Eval(const Expr& e, Frame* frame, bool statement = false) {
    Running running(*this, e.line);
    switch (e.kind) {
      case Expr::Literal:
        return e.literal;
      case Expr::Unary: {
        Value v = Eval(*e.args[0], frame);
        if (e.name == "NOT") return MakeBool(!Truth(v, e.line));
        if (!Numeric(v)) throw ScriptError{e.line, "a sign before something that is not a number"};
        if (e.name == "-") {
          if (v.kind == Value::Int) v.integer = -v.integer;
          else v.real = -v.real;
        }
        return v;
      }
      case Expr::Binary:
        // Both sides are worked out before the operator is looked at, so AND and OR do not skip
        // the second one: in (n > 0) AND (10 DIV n = 5) the division still takes place for n = 0
        // and ends the script with an error.
        return Operate(e, Eval(*e.args[0], frame), Eval(*e.args[1], frame));
      case Expr::Name:
        if (!statement) {
          // A bare name is tried as a variable or constant in scope first, then as a predefined
          // constant, so a script can hide a predefined name by declaring its own. A function
          // without parameters falls through and is called.
          if (Value* slot = Slot(e.name, frame, false, e.line)) return *slot;
          if (const Value* c = Predefined(e.name)) return *c;
          RoutineDef* r = FindRoutine(e.name, frame);
          // A procedure, or a function that takes arguments, named bare is
          // the routine itself (a handler or a call-back argument).
          if (r && (!r->function || !r->params.empty())) {
            Value v;
            v.kind = Value::Routine;
            v.text = e.name;
            return v;
          }
        }
        [[fallthrough]];
      case Expr::Call:
        return CallNamed(e, frame);
    }
    return {};
  }

  // Applies an operator to two finished values. The tests are ordered: truth operators,
  // comparisons, the joining of texts, and after the check for numbers the arithmetic, so that the
  // last lines of each group can take the multiplication as the only one left.
  Value Operate(const Expr& e, const Value& a, const Value& b) {
    const std::string& op = e.name;
    if (op == "AND") return MakeBool(Truth(a, e.line) && Truth(b, e.line));
    if (op == "OR") return MakeBool(Truth(a, e.line) || Truth(b, e.line));
    if (op == "=") return MakeBool(Compare(a, b, e.line) == 0);
    if (op == "<>") return MakeBool(Compare(a, b, e.line) != 0);
    if (op == "<") return MakeBool(Compare(a, b, e.line) < 0);
    if (op == ">") return MakeBool(Compare(a, b, e.line) > 0);
    if (op == "<=") return MakeBool(Compare(a, b, e.line) <= 0);
    if (op == ">=") return MakeBool(Compare(a, b, e.line) >= 0);
    if (op == "+" && a.kind == Value::Text && b.kind == Value::Text) return MakeText(a.text + b.text);
    if (!Numeric(a) || !Numeric(b))
      throw ScriptError{e.line, std::string("'") + op + "' of a " + KindName(a.kind) + " and a " + KindName(b.kind)};
    if (op == "DIV" || op == "MOD") {
      if (a.kind != Value::Int || b.kind != Value::Int) throw ScriptError{e.line, op + " of integers only"};
      if (b.integer == 0) throw ScriptError{e.line, "division by zero"};
      // Division follows C++ and cuts towards zero, the remainder taking the sign of the left
      // side: -7 DIV 2 is -3 and -7 MOD 2 is -1.
      return MakeInt(op == "DIV" ? a.integer / b.integer : a.integer % b.integer);
    }
    if (op == "/") {
      if (Number(b) == 0) throw ScriptError{e.line, "division by zero"};
      // The slash always gives a real, so 6 / 2 is 3.0 and cannot be assigned to an INTEGER
      // variable; DIV is the operator for whole results.
      return MakeReal(Number(a) / Number(b));
    }
    if (a.kind == Value::Int && b.kind == Value::Int) {
      if (op == "+") return MakeInt(a.integer + b.integer);
      if (op == "-") return MakeInt(a.integer - b.integer);
      return MakeInt(a.integer * b.integer);
    }
    if (op == "+") return MakeReal(Number(a) + Number(b));
    if (op == "-") return MakeReal(Number(a) - Number(b));
    return MakeReal(Number(a) * Number(b));
  }

  // Constants every script knows: the dialog events and standard items.
  static const Value* Predefined(const std::string& name) {
    static const std::map<std::string, Value> table = {
        {"SETUPDIALOGC", MakeInt(kUIEventSetUp)},
        {"SETDOWNDIALOGC", MakeInt(kUIEventSetDown)},
        {"RESIZEDIALOGC", MakeInt(-12610)},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
  }

  // Prepares each argument twice, as a value and, if it is a bare variable name, as a pointer to
  // that variable. Whether the pointer is used is up to the routine called. A routine of the
  // script is preferred to a host routine of the same name.
  Value CallNamed(const Expr& e, Frame* frame) {
    std::vector<Value> args;
    std::vector<Value*> refs;
    for (const auto& a : e.args) {
      Value* ref = a->kind == Expr::Name ? Slot(a->name, frame, false, a->line) : nullptr;
      // A function's own name stands for its result (GetYDRString(GetStr, ...)).
      if (!ref && a->kind == Expr::Name && frame && frame->routine && frame->routine->function &&
          frame->routine->name == a->name)
        ref = &frame->result;
      refs.push_back(ref);
      // The result slot is read directly. Evaluating the function's own name would instead treat
      // it as a routine and, for a function without parameters, call it again without end.
      args.push_back(frame && ref == &frame->result ? *ref : Eval(*a, frame));
    }
    if (RoutineDef* r = FindRoutine(e.name, frame)) return Invoke(*r, args, refs, frame, e.line);
    Step(e.line);
    return CallHost(e.name, args, refs, e.line);
  }

  // ------------------------------------------------ host routines
  using Builtin = Value (*)(Program& p, std::vector<Value>& a, std::vector<Value*>& refs, int line);
  // Defined after the class, because its entries use helper functions that need the complete type.
  static const std::map<std::string, Builtin>& Builtins();

  Value CallHost(const std::string& name, std::vector<Value>& args, std::vector<Value*>& refs, int line) {
    // The order settles duplicate names: a built-in wins over the layout statement of the same
    // name. SETHELPTEXT and CREATELISTBOXN, for example, accept in a script what the layout
    // reader, which knows only the statements, does not. Functions of modules come last and cannot
    // replace either.
    auto b = Builtins().find(name);
    if (b != Builtins().end()) return b->second(*this, args, refs, line);
    auto it = Statements().find(name);
    if (it != Statements().end()) return LayoutCall(it->second, name, args, line);
    RegisteredFunction f;
    if (FindRegistered(name, f)) return CallRegistered(f, args, refs, line);
    throw ScriptError{line, "unknown routine " + name};
  }

  // ------------------------------------------------ registered functions
  // A module's script function by its name in any case.
  bool FindRegistered(const std::string& upper, RegisteredFunction& out) {
    using Yardlow::Extension::IExtensionYSFunctions;
    // Asks the script function extensions in turn and stops at the first match, so of two modules
    // that register the same name only the first found is called. The module's own spelling is
    // kept in out, since the call is made by that name.
    Host& host = fUI.GetHost();
    for (Extensions::Entry* e : Extensions::Of(host).All(IID_ExtensionKindScriptFunctions)) {
      auto* functions = dynamic_cast<IExtensionYSFunctions*>(e->extension);
      if (!functions) continue;
      ModuleScope scope(host, e->module);
      const size_t count = functions->GetFunctionCount();
      for (size_t i = 0; i < count; ++i) {
        const std::u16string name = Text(functions->GetFunctionName(i));
        if (Upper(ToUtf8(name)) != upper) continue;
        out.name = name;
        const bool hasResult = functions->GetFunctionHasResult(i);
        const size_t n = functions->GetParameterCount(i);
        for (size_t p = 0; p < n; ++p) {
          const int16_t type = functions->GetParameterType(i, p);
          // When a function has a result, its type is the last entry of the parameter list: three
          // entries with a result mean two parameters and the result type, while without one all
          // three are parameters.
          if (hasResult && p + 1 == n)
            out.result = type;
          else
            out.params.push_back(type);
        }
        return true;
      }
    }
    return false;
  }

  static bool IsOutput(int16_t type) {
    // For these types CallRegistered demands a variable and copies the record back after the call.
    // A type added here needs a case in PutValue and one in FromRecord as well; without the latter
    // nothing would be copied back.
    return type == 2 || type == 4 || type == 6 || type == 17 || type == 19 || type == 23 || type == 26;
  }

  // A script value into a record of the given type (what names it in errors).
  static void PutValue(PluginLibraryValueRecord& r, int16_t type, const Value& v, const std::string& what, int line) {
    // Writes the value into the field the type number selects, after checking its kind. It is used
    // for output parameters too, so a module finds the variable's present value in the record
    // before it writes its own.
    r.type = type;
    switch (type) {
      case 1:
      case 2: {
        const int64_t i = Integer(v, line);
        if (i < -32768 || i > 32767) throw ScriptError{line, what + " is out of the integer range"};
        r.value.shortValue = int16_t(i);
        return;
      }
      case 3:
      case 4:
        r.value.longValue = int32_t(Integer(v, line));
        return;
      case 5:
      case 6:
      case 7:
      case 8:
        if (!Numeric(v)) throw ScriptError{line, what + " must be a number"};
        r.value.real = Number(v);
        return;
      case 16:
      case 17:
        r.value.boolean = Truth(v, line);
        return;
      case 18:
      case 19:
      case 22:
      case 23:
        if (v.kind != Value::Text) throw ScriptError{line, what + " must be a text"};
        r.text = TXString(FromUtf8(v.text));
        return;
      case 25:
      case 26:
        // Handles are carried through the script as integers; FromRecord does the reverse, so a
        // script can take a handle from one call and give it to another.
        r.value.handle = reinterpret_cast<KDObjectHandle>(uintptr_t(Integer(v, line)));
        return;
      default:
        throw ScriptError{line, what + ": parameter type " + std::to_string(type) + " cannot be passed from a script"};
    }
  }

  // An argument record; a call-back (37) is the function itself or its name
  // as a text, live for the call.
  void ToRecord(PluginLibraryValueRecord& r, int16_t type, const Value& v, const std::string& what, int line,
                std::vector<std::unique_ptr<CallbackRef>>& callbacks) {
    if (type != 37) return PutValue(r, type, v, what, line);
    // The name is looked up from the routine now running, so a nested procedure can serve as a
    // call-back too. A name given as a text may be in any case; one given as a bare word is in
    // upper case already.
    RoutineDef* routine = v.kind == Value::Routine || v.kind == Value::Text
                              ? FindRoutine(Upper(v.text), fStack.empty() ? nullptr : fStack.back())
                              : nullptr;
    if (!routine) throw ScriptError{line, what + " must name a function or procedure of the script"};
    // The record keeps a plain pointer to the entry. Each entry is allocated on its own, so the
    // pointer stays good when the vector grows for the next call-back.
    callbacks.push_back(std::make_unique<CallbackRef>(CallbackRef{this, routine}));
    r.type = type;
    r.value.pointer = callbacks.back().get();
  }

  // A record's value as a script value; false for a type that has none.
  static bool FromRecord(const PluginLibraryValueRecord& r, Value& out) {
    // The counterpart of PutValue. On false, out is left untouched, which CallRegistered relies on
    // when it starts a result at 0.
    switch (r.type) {
      case 1:
      case 2:
        out = MakeInt(r.value.shortValue);
        return true;
      case 3:
      case 4:
        out = MakeInt(r.value.longValue);
        return true;
      case 5:
      case 6:
      case 7:
      case 8:
        out = MakeReal(r.value.real);
        return true;
      case 16:
      case 17:
        out = MakeBool(r.value.boolean);
        return true;
      case 18:
      case 19:
      case 22:
      case 23:
        out = MakeText(ToUtf8(Text(r.text)));
        return true;
      case 25:
      case 26:
        out = MakeInt(int64_t(reinterpret_cast<uintptr_t>(r.value.handle)));
        return true;
      default:
        return false;
    }
  }

  // Calls a function of a module: arguments go into records from 0 on, the result comes back in
  // the record at kPluginLibraryArgCount, and output parameters are copied into the script's
  // variables after the call.
  Value CallRegistered(const RegisteredFunction& f, std::vector<Value>& args, std::vector<Value*>& refs, int line) {
    const std::string shown = ToUtf8(f.name);
    if (args.size() != f.params.size())
      throw ScriptError{line, shown + " takes " + std::to_string(f.params.size()) + " arguments, not " +
                                  std::to_string(args.size())};
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    auto* block = static_cast<PluginLibraryValueRecord*>(table.GetData());
    std::vector<std::unique_ptr<CallbackRef>> callbacks;
    for (size_t i = 0; i < f.params.size(); ++i) {
      const std::string what = shown + ": argument " + std::to_string(i + 1);
      if (IsOutput(f.params[i]) && !refs[i]) throw ScriptError{line, what + " must be a variable"};
      ToRecord(block[i], f.params[i], args[i], what, line, callbacks);
    }
    // The result's type is entered beforehand; FromRecord picks the field by it when the answer is
    // read below.
    if (f.result) block[YDFC::ExtensionSupport::kPluginLibraryArgCount].type = f.result;
    // The call-backs are callable while the call runs, and only then.
    auto& live = LiveCallbacks();
    const size_t firstLive = live.size();
    for (const auto& c : callbacks) live.push_back(c.get());
    // Cuts the list back on every way out. It is declared after callbacks and so destroyed first:
    // the pointers leave the list before the objects behind them are freed.
    struct Unlive {
      std::vector<CallbackRef*>& live;
      size_t first;
      ~Unlive() { live.resize(first); }
    } unlive{live, firstLive};
    const bool ran = Extensions::Of(fUI.GetHost()).CallFunction(f.name, block);
    // An error inside a call-back could not be thrown through the module, so it was put aside and
    // is raised now. It is cleared first, otherwise the next call of a module would be blamed for
    // it, and it goes before the test of ran, since it is the more exact reason.
    if (fCallbackError) {
      ScriptError e = *fCallbackError;
      fCallbackError.reset();
      throw e;
    }
    if (!ran) throw ScriptError{line, shown + " could not be called"};
    for (size_t i = 0; i < f.params.size(); ++i) {
      Value back;
      // The value is converted to the kind of the script's variable, so a real written for an
      // INTEGER variable is an error and not a silent loss of digits.
      if (IsOutput(f.params[i]) && FromRecord(block[i], back)) *refs[i] = Convert(back, refs[i]->kind, line);
    }
    Value result = MakeInt(0);
    if (f.result) FromRecord(block[YDFC::ExtensionSupport::kPluginLibraryArgCount], result);
    return result;
  }

  // A script value into a record a call-back writes: as the record is typed,
  // an untyped one by the value's kind.
  static void Store(PluginLibraryValueRecord& r, const Value& v, int line) {
    int16_t type = r.type;
    // Type 0 means the record has no type yet; the kind of the value then chooses one, for
    // instance 5 for a real and 18 for a text. A record with a type keeps it, and the value has to
    // fit.
    if (type == 0) type = v.kind == Value::Real ? 5 : v.kind == Value::Bool ? 16 : v.kind == Value::Text ? 18 : 3;
    PutValue(r, type, v, "a call-back's answer", line);
  }

 public:
  // The call of a script function handed out as a call-back: its parameters
  // from records 0, 1, ..., its var parameters and result written back. An
  // error of the function is the error of the call that handed it out, raised
  // when that call returns; the call-back then answers 1.
  int32_t CallBack(RoutineDef& r, PluginLibraryValueRecord* block) {
    // Everything is caught in here, because an exception must not travel through the plug-in that
    // makes the call.
    try {
      if (r.params.size() > size_t(YDFC::ExtensionSupport::kPluginLibraryArgCount))
        throw ScriptError{r.line, "the call-back " + r.name + " takes too many arguments"};
      // Sized before pointers into it are taken; growing the vector later would leave refs
      // pointing at freed memory. A VAR parameter works on its slot, and the slot is written back
      // to the record only after the routine has ended without an error.
      std::vector<Value> slots(r.params.size());
      std::vector<Value*> refs;
      for (size_t i = 0; i < r.params.size(); ++i) {
        Value v;
        if (!FromRecord(block[i], v))
          throw ScriptError{r.line, "the call-back " + r.name + " takes " + std::to_string(r.params.size()) +
                                        " arguments; argument " + std::to_string(i + 1) + " has no value"};
        slots[i] = Convert(v, r.params[i].kind, r.line);
        refs.push_back(r.params[i].byRef ? &slots[i] : nullptr);
      }
      std::vector<Value> args = slots;
      const Value result = Invoke(r, args, refs, nullptr, r.line);
      for (size_t i = 0; i < r.params.size(); ++i)
        if (r.params[i].byRef) Store(block[i], slots[i], r.line);
      if (r.function) Store(block[YDFC::ExtensionSupport::kPluginLibraryArgCount], result, r.line);
      return 0;
    } catch (const ScriptError& e) {
      // If a plug-in goes on calling after a failure, the first error is the one kept.
      if (!fCallbackError) fCallbackError = e;
      return 1;
    }
  }

 private:

  // A layout routine of the resource reader: its first argument is the
  // dialog; an error of the layout or a violation is an error of the script.
  Value LayoutCall(LayoutStatement statement, const std::string& name, std::vector<Value> args, int line) {
    // In a script a dialog is an ordinary integer, but the shared statements expect an argument of
    // the dialog kind. The first argument is therefore retyped here, and its number is passed
    // along in dialog.
    const bool creation = name == "CREATELAYOUT" || name == "CREATERESIZABLELAYOUT";
    int32_t dialog = 0;
    if (!creation) {
      if (args.empty() || (args[0].kind != Value::Int && args[0].kind != Value::Dialog))
        throw ScriptError{line, name + ": argument 1 must be the dialog"};
      dialog = int32_t(args[0].integer);
      args[0].kind = Value::Dialog;
    }
    std::string argError;
    Args a(std::move(args), argError, name);
    UIDialog* d = dialog ? fUI.Find(dialog) : nullptr;
    if (!creation && !d) throw ScriptError{line, name + ": no dialog " + std::to_string(dialog)};
    // As in the layout reader, problems are found by comparing the number of entries before and
    // after the statement, and the argument error goes first.
    const size_t errorsBefore = d ? d->errors.size() : 0;
    const size_t violationsBefore = fUI.GetHost().Violations().size();
    statement(fUI, dialog, a);
    if (!argError.empty()) throw ScriptError{line, argError};
    if (a.Size() > a.Used()) throw ScriptError{line, name + ": too many arguments (" + std::to_string(a.Size()) + ")"};
    if (fUI.GetHost().Violations().size() > violationsBefore) throw ScriptError{line, fUI.GetHost().Violations().back()};
    if (d && d->errors.size() > errorsBefore) throw ScriptError{line, d->errors.back()};
    if (creation) {
      // Marks where the dialog came from, as CreateFromText does with the path for a resource.
      if (UIDialog* made = fUI.Find(dialog)) made->source = "yardscript";
      return MakeInt(dialog);
    }
    return MakeInt(0);
  }

  // The dialog's event handler, called by the headless UI during a run.
  struct HandlerCall {
    Program* program;
    RoutineDef* handler;
    int line;
    std::optional<ScriptError> error;
  };
  // Passes an event to the script's handler. Since the handler's first parameter is a VAR
  // parameter, itemValue holds what the script made of the item, and that is written back for the
  // dialog to act on. After an error, further events are ignored.
  static void OnEvent(int32_t, int32_t* item, void* data, void* environment) {
    auto* call = static_cast<HandlerCall*>(environment);
    if (call->error || !item) return;
    Value itemValue = MakeInt(*item);
    int32_t dataValue = 0;
    // For the two set-up and set-down events data is not read as a number, and the handler gets 0,
    // as it does when there is no data.
    if (data && *item != kUIEventSetUp && *item != kUIEventSetDown) std::memcpy(&dataValue, data, sizeof dataValue);
    std::vector<Value> args{itemValue, MakeInt(dataValue)};
    std::vector<Value*> refs{&itemValue, nullptr};
    try {
      call->program->Invoke(*call->handler, args, refs, nullptr, call->line);
      *item = int32_t(itemValue.integer);
    } catch (const ScriptError& e) {
      // The run ends; the error leaves the script once the dialog is down.
      call->error = e;
      *item = kUIItemCancel;
    }
  }

  Value RunDialog(std::vector<Value>& a, int line) {
    if (a.empty() || a.size() > 2 || a[0].kind != Value::Int)
      throw ScriptError{line, "RunLayoutDialog takes the dialog and its handler"};
    // The call record is on this stack and is handed to the run as its environment; it stays valid
    // because Run returns before this method does.
    HandlerCall call{this, nullptr, line, std::nullopt};
    // NIL (0) runs the dialog without a handler.
    if (a.size() == 2 && !(a[1].kind == Value::Int && a[1].integer == 0)) {
      if (a[1].kind != Value::Routine) throw ScriptError{line, "RunLayoutDialog: argument 2 must be a procedure"};
      call.handler = FindRoutine(a[1].text, fStack.empty() ? nullptr : fStack.back());
      // Only the number of parameters and the VAR on the first are checked, since without that VAR
      // the handler could not answer a changed item.
      if (!call.handler || call.handler->params.size() != 2 || !call.handler->params[0].byRef)
        throw ScriptError{line, "the handler takes (VAR item; data)"};
    }
    const int32_t dialog = int32_t(a[0].integer);
    if (!fUI.Find(dialog)) throw ScriptError{line, "RunLayoutDialog: no dialog " + std::to_string(dialog)};
    // A dialog whose layout has an error is not run at all; the first error is shown, as later
    // ones may only follow from it.
    if (!fUI.Find(dialog)->errors.empty())
      throw ScriptError{line, "RunLayoutDialog: the layout failed: " + fUI.Find(dialog)->errors.front()};
    const int32_t result = fUI.Run(dialog, call.handler ? &OnEvent : nullptr, &call, {}, false);
    // Raised only now, after the run has returned, so the dialog code is not left by an exception.
    if (call.error) throw *call.error;
    return MakeInt(result);
  }

  UIModel& fUI;
  Lexer fLexer;
  Token fTok;
  size_t fBudget;
  size_t fSteps = 0;
  int fDepth = 0;
  int fNesting = 0;
  int fRunning = 0;
  std::map<std::string, std::unique_ptr<RoutineDef>> fTop;
  std::vector<std::pair<std::string, int>> fRuns;
  // The running calls, innermost last. Invoke searches it for the frame of an enclosing routine,
  // and names passed as texts are looked up from its last entry. It is empty while nothing runs.
  std::vector<Frame*> fStack;
  std::optional<ScriptError> fCallbackError;  // of a call-back, raised when its call returns

 public:
  UIModel& UI() { return fUI; }
  Value RunDialogCall(std::vector<Value>& a, int line) { return RunDialog(a, line); }
  // Lets a built-in hand its work on to a layout statement. The name has to be an upper-case key
  // of that table: at throws a standard exception for an unknown one, and Run catches only script
  // errors.
  Value Layout(const char* name, std::vector<Value> args, int line) {
    return LayoutCall(Statements().at(name), name, std::move(args), line);
  }
};

// Argument checks of the built-in routines.
void Arity(const std::vector<Value>& a, size_t low, size_t high, const char* name, int line) {
  // Has to run before the argument getters below, which index the vector without looking at its
  // size. The message names one number when both limits are the same and a range otherwise.
  if (a.size() < low || a.size() > high)
    throw ScriptError{line, std::string(name) + " takes " + std::to_string(low) +
                                (high != low ? " to " + std::to_string(high) : "") + " arguments"};
}
const std::string& TextArg(const std::vector<Value>& a, size_t i, const char* name, int line) {
  if (a[i].kind != Value::Text)
    throw ScriptError{line, std::string(name) + ": argument " + std::to_string(i + 1) + " must be a text"};
  return a[i].text;
}
int64_t IntArg(const std::vector<Value>& a, size_t i, const char* name, int line) {
  // No conversion takes place: a real such as 2.0 is refused, and a script has to round it itself.
  if (a[i].kind != Value::Int)
    throw ScriptError{line, std::string(name) + ": argument " + std::to_string(i + 1) + " must be an integer"};
  return a[i].integer;
}
double RealArg(const std::vector<Value>& a, size_t i, const char* name, int line) {
  if (a[i].kind == Value::Int) return double(a[i].integer);
  if (a[i].kind != Value::Real)
    throw ScriptError{line, std::string(name) + ": argument " + std::to_string(i + 1) + " must be a number"};
  return a[i].real;
}
// A control of a live dialog named by the first two arguments.
UIControl* ControlArg(Program& p, const std::vector<Value>& a, const char* name, int line) {
  // Checks the count on its own, so it can be used without Arity, and throws instead of answering
  // null, so callers use the result without a test.
  if (a.size() < 2 || a[0].kind != Value::Int || a[1].kind != Value::Int)
    throw ScriptError{line, std::string(name) + " takes the dialog and a control"};
  UIDialog* d = p.UI().Find(int32_t(a[0].integer));
  UIControl* c = d ? d->Find(int32_t(a[1].integer)) : nullptr;
  if (!c) throw ScriptError{line, std::string(name) + ": no control " + std::to_string(a[1].integer)};
  return c;
}
// A control made by a creation routine the resource reader does not know:
// dialog, id, then the kind's own arguments; text names the argument that
// holds the label (-1: none), width and height those of the sizes.
Value MakeControl(Program& p, std::vector<Value>& a, const char* name, int line, UIControlKind kind, size_t count,
                  int text, int width, int height) {
  Arity(a, count, count, name, line);
  if (a[0].kind != Value::Int) throw ScriptError{line, std::string(name) + ": argument 1 must be the dialog"};
  const int32_t id = int32_t(IntArg(a, 1, name, line));
  UIText label = text >= 0 ? FromUtf8(TextArg(a, size_t(text), name, line)) : UIText();
  // Turns a position into a size: -1 means that the routine has none and gives 0. The range is
  // tested before the cast, because a number such as 70000 would otherwise be cut to another size
  // without notice.
  auto size = [&](int i) -> int16_t {
    if (i < 0) return 0;
    const int64_t v = IntArg(a, size_t(i), name, line);
    if (v < INT16_MIN || v > INT16_MAX) throw ScriptError{line, std::string(name) + ": a size out of range"};
    return int16_t(v);
  };
  UIDialog* d = p.UI().Find(int32_t(a[0].integer));
  if (!d) throw ScriptError{line, std::string(name) + ": no dialog " + std::to_string(a[0].integer)};
  // Creation reports its failures in the lists of the dialog and the host, so their lengths are
  // kept to find a new entry afterwards.
  const size_t errors = d->errors.size();
  const size_t violations = p.UI().GetHost().Violations().size();
  uiops::Create(p.UI(), d->id, id, kind, label, size(width), size(height));
  if (p.UI().GetHost().Violations().size() > violations) throw ScriptError{line, p.UI().GetHost().Violations().back()};
  if (d->errors.size() > errors) throw ScriptError{line, d->errors.back()};
  return MakeInt(0);
}

// The fourth argument, the frame, may be left out and then counts as TRUE. It has to be removed
// before MakeControl, which insists on exactly three. The control is then looked up again by the
// first two arguments to set the flag.
Value FramedGroup(Program& p, std::vector<Value>& a, int line, const char* name, UIControlKind kind) {
  Arity(a, 3, 4, name, line);
  bool frame = true;
  if (a.size() == 4) {
    if (a[3].kind != Value::Bool) throw ScriptError{line, std::string(name) + ": argument 4 must be TRUE or FALSE"};
    frame = a[3].integer != 0;
    a.pop_back();
  }
  MakeControl(p, a, name, line, kind, 3, 2, -1, -1);
  ControlArg(p, a, name, line)->hasFrame = frame;
  return MakeInt(0);
}

// One table entry for a creation routine: the exact number of arguments, then the positions of
// label, width and height, counted from 0, with -1 for none. With 5, 3, 2, -1 the label is the
// fourth argument and the width the third. Arguments covered by the count but by no position are
// accepted and not used. Builtin is a plain function pointer, so the lambda can capture nothing
// and the values are written into its body.
#define YS_CREATE(NAME, KIND, COUNT, TEXT, WIDTH, HEIGHT)                                      \
  {NAME, [](Program& p, std::vector<Value>& a, std::vector<Value*>&, int line) {             \
     return MakeControl(p, a, NAME, line, UIControlKind::KIND, COUNT, TEXT, WIDTH, HEIGHT);   \
   }}

// Built at the first call and looked up by upper-case name, since the parser has already raised
// the names. Each routine gets the values, the variables behind them (null where there is none)
// and the line for its errors.
const std::map<std::string, Program::Builtin>& Program::Builtins() {
  using A = std::vector<Value>;
  using R = std::vector<Value*>;
  static const std::map<std::string, Builtin> table = {
      // Strings.
      {"CONCAT",
       [](Program&, A& a, R&, int line) {
         // Joins any number of arguments; with none the answer is an empty text. Numbers are
         // written out, but a boolean is refused.
         std::string out;
         for (size_t i = 0; i < a.size(); ++i) {
           if (a[i].kind == Value::Text) out += a[i].text;
           else if (a[i].kind == Value::Int) out += std::to_string(a[i].integer);
           else if (a[i].kind == Value::Real) out += uiops::FormatReal(a[i].real);
           else throw ScriptError{line, "Concat: argument " + std::to_string(i + 1) + " is not a text or number"};
         }
         return MakeText(out);
       }},
      // The message bar: its arguments written one after the other, as
      // Concat writes them.
      {"MESSAGE",
       [](Program& p, A& a, R& r, int line) {
         const Value text = Builtins().at("CONCAT")(p, a, r, line);
         // If the host offers no such routine the message is dropped and the script goes on.
         if (auto show = p.UI().GetHost().Routines().Get<YDFC::Routines::Info::SetToolMessage>())
           show(TXString(FromUtf8(text.text)));
         return MakeInt(0);
       }},
      {"LEN",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "Len", line);
         // Counts UTF-16 units and not the bytes the text is stored in, so an accented letter that
         // takes two bytes in UTF-8 counts as one.
         return MakeInt(int64_t(FromUtf8(TextArg(a, 0, "Len", line)).size()));
       }},
      {"COPY",
       [](Program&, A& a, R&, int line) {
         Arity(a, 3, 3, "Copy", line);
         const std::u16string s = FromUtf8(TextArg(a, 0, "Copy", line));
         const int64_t from = IntArg(a, 1, "Copy", line), count = IntArg(a, 2, "Copy", line);
         // Positions start at 1: Copy('Window', 3, 2) takes two characters from index 2 and gives
         // 'nd'. A start outside the text gives an empty text, and a count that reaches past the
         // end is cut there by substr.
         if (from < 1 || count <= 0 || size_t(from) > s.size()) return MakeText("");
         return MakeText(ToUtf8(s.substr(size_t(from - 1), size_t(count))));
       }},
      {"POS",
       [](Program&, A& a, R&, int line) {
         Arity(a, 2, 2, "Pos", line);
         const std::u16string sub = FromUtf8(TextArg(a, 0, "Pos", line)), s = FromUtf8(TextArg(a, 1, "Pos", line));
         // The text looked for comes first. Pos('b', 'abc') is 2, and 0 means not found; an empty
         // text counts as not found, where find itself would have answered the start.
         const size_t at = sub.empty() ? std::u16string::npos : s.find(sub);
         return MakeInt(at == std::u16string::npos ? 0 : int64_t(at) + 1);
       }},
      {"CHR",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "Chr", line);
         const int64_t code = IntArg(a, 0, "Chr", line);
         // One UTF-16 unit is made, so codes above 65535 are refused.
         if (code < 0 || code > 0xFFFF) throw ScriptError{line, "Chr: no character " + std::to_string(code)};
         return MakeText(ToUtf8(std::u16string(1, char16_t(code))));
       }},
      {"ORD",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "Ord", line);
         const std::u16string s = FromUtf8(TextArg(a, 0, "Ord", line));
         return MakeInt(s.empty() ? 0 : int64_t(s[0]));
       }},
      {"UPRSTRING",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "UprString", line);
         // Works byte by byte through toupper, so in the C library's default locale only the
         // letters a to z change.
         return MakeText(Upper(TextArg(a, 0, "UprString", line)));
       }},
      {"NUM2STR",
       [](Program&, A& a, R&, int line) {
         Arity(a, 2, 2, "Num2Str", line);
         // The number of decimal places comes before the number itself: Num2Str(2, 3.14159) gives
         // '3.14'.
         const int64_t places = IntArg(a, 0, "Num2Str", line);
         if (places < 0 || places > 16) throw ScriptError{line, "Num2Str: decimal places out of range"};
         char buffer[64];
         std::snprintf(buffer, sizeof buffer, "%.*f", int(places), RealArg(a, 1, "Num2Str", line));
         return MakeText(buffer);
       }},
      {"STR2NUM",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "Str2Num", line);
         const std::string& s = TextArg(a, 0, "Str2Num", line);
         char* end = nullptr;
         const double v = std::strtod(s.c_str(), &end);
         // Takes the number at the start and ignores what follows: '12 mm' gives 12, and a text
         // without a leading number gives 0 and no error.
         return MakeReal(end == s.c_str() ? 0 : v);
       }},
      {"TRUNC",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "Trunc", line);
         // Cuts towards zero, so -2.7 gives -2.
         return MakeInt(int64_t(RealArg(a, 0, "Trunc", line)));
       }},
      {"ROUND",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "Round", line);
         // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
         return MakeInt(int64_t(std::llround(RealArg(a, 0, "Round", line))));
       }},
      // The width in standard characters a dialog control needs for a text.
      {"GETDLGCTRLWIDTHSTDCH",
       [](Program&, A& a, R&, int line) {
         Arity(a, 1, 1, "GetDlgCtrlWidthStdCh", line);
         return MakeInt(std::max<int64_t>(1, int64_t(FromUtf8(TextArg(a, 0, "GetDlgCtrlWidthStdCh", line)).size())));
       }},
      // The host's version: 1 is the Mac, 2 Windows; this host runs as the latter.
      {"GETVERSION",
       [](Program&, A& a, R& refs, int line) {
         Arity(a, 4, 4, "GetVersion", line);
         const int64_t parts[4] = {26, 0, 0, 2};
         for (size_t i = 0; i < 4; ++i) {
           // The answers go out through the variables, so an expression or a variable of another
           // kind is refused. Each is checked just before it is written.
           if (!refs[i] || refs[i]->kind != Value::Int)
             throw ScriptError{line, "GetVersion: argument " + std::to_string(i + 1) + " must be an integer variable"};
           refs[i]->integer = parts[i];
         }
         return MakeInt(0);
       }},
      // GetYDRString(VAR text, file, key): the text of a key of a strings
      // file of the resources; an empty text when there is none.
      {"GETYDRSTRING",
       [](Program&, A& a, R& refs, int line) {
         Arity(a, 3, 3, "GetYDRString", line);
         // Answers through its first argument. Inside a function this may be the function's own
         // name, for which CallNamed passes the result slot.
         if (!refs[0] || refs[0]->kind != Value::Text)
           throw ScriptError{line, "GetYDRString: argument 1 must be a text variable"};
         std::u16string text;
         if (!Resources().LoadString(TextArg(a, 1, "GetYDRString", line), TextArg(a, 2, "GetYDRString", line), text))
           text.clear();
         refs[0]->text = ToUtf8(text);
         return MakeInt(0);
       }},
      // A saved integer setting; this host keeps none, so the default.
      {"RPSTR_GETVALUEINT",
       [](Program&, A& a, R&, int line) {
         Arity(a, 2, 2, "Rpstr_GetValueInt", line);
         // Called only for its check: the name is not used, but it still has to be a text.
         TextArg(a, 0, "Rpstr_GetValueInt", line);
         return MakeInt(IntArg(a, 1, "Rpstr_GetValueInt", line));
       }},
      // Dialogs.
      {"RUNLAYOUTDIALOG", [](Program& p, A& a, R&, int line) { return p.RunDialogCall(a, line); }},
      YS_CREATE("CREATECENTEREDSTATICTEXT", StaticText, 4, 2, 3, -1),
      YS_CREATE("CREATERIGHTSTATICTEXT", StaticText, 4, 2, 3, -1),
      YS_CREATE("CREATESTYLEDSTATIC", StaticText, 5, 2, 3, -1),
      YS_CREATE("CREATETHREESTATECHECKBOX", CheckBox, 3, 2, -1, -1),
      YS_CREATE("CREATEEDITTEXTBOX", EditText, 5, 2, 3, 4),
      YS_CREATE("CREATESEARCHEDITBOX", EditText, 4, 2, 3, -1),
      YS_CREATE("CREATELB", ListBrowser, 4, -1, 2, 3),
      YS_CREATE("CREATEENHANCEDPULLDOWNMENU", PullDown, 4, -1, 2, -1),
      YS_CREATE("CREATECLASSPULLDOWNMENU", PullDown, 3, -1, 2, -1),
      YS_CREATE("CREATEDESIGNLAYERPULLDOWNMENU", PullDown, 3, -1, 2, -1),
      YS_CREATE("CREATESHEETLAYERPULLDOWNMENU", PullDown, 3, -1, 2, -1),
      YS_CREATE("CREATEPULLDOWNSEARCH", PullDown, 3, -1, 2, -1),
      YS_CREATE("CREATEMARKERPOPUP", MarkerPopup, 2, -1, -1, -1),
      YS_CREATE("CREATECUSTTHUMBPOPUP", ImagePopup, 3, -1, -1, -1),
      YS_CREATE("CREATEPULLDOWNMENUGROUPBOX", GroupBox, 5, 3, 2, -1),
      YS_CREATE("CREATEIMAGEPUSHBUTTON", PushButton, 4, -1, 2, -1),
      YS_CREATE("CREATEIMAGECONTROL", Custom, 5, -1, 3, 2),
      YS_CREATE("CREATEIMAGECONTROL2", Custom, 5, -1, 2, 3),
      YS_CREATE("CREATESYMBOLDISPLAYCONTROL", Custom, 8, -1, 4, 3),
      YS_CREATE("CREATETREECONTROL", Custom, 4, -1, 2, 3),
      {"CREATESWAPPANE",
       [](Program& p, A& a, R&, int line) { return p.Layout("CREATETABPANE", a, line); }},
      {"DISPLAYTABPANE",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 3, 3, "DisplayTabPane", line);
         UIControl* c = ControlArg(p, a, "DisplayTabPane", line);
         const int64_t pane = IntArg(a, 2, "DisplayTabPane", line);
         // Scripts count panes from 1 and the model from 0, so pane 1 becomes index 0; the test
         // against the number of panes is made before the shift.
         if (pane < 1 || size_t(pane) > c->panes.size()) throw ScriptError{line, "DisplayTabPane: no pane " + std::to_string(pane)};
         uiops::SelectPane(p.UI(), int32_t(a[0].integer), c->id, int32_t(pane - 1));
         return MakeInt(0);
       }},
      // Help texts go to the items that exist: generated scripts set them
      // over a whole range of ids, gaps and the default buttons included.
      {"SETHELPTEXT",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 3, 3, "SetHelpText", line);
         UIDialog* d = a[0].kind == Value::Int ? p.UI().Find(int32_t(a[0].integer)) : nullptr;
         // A missing control is no error here, though the text is still checked. An unknown dialog
         // is not covered by this and goes on to the layout statement, which reports it.
         if (d && a[1].kind == Value::Int && !d->Find(int32_t(a[1].integer))) {
           TextArg(a, 2, "SetHelpText", line);
           return MakeInt(0);
         }
         return p.Layout("SETHELPTEXT", a, line);
       }},
      // AlignItemEdge(dialog, item, edge, group, mode): the edges kRight 1,
      // kBottom 2, kLeft 3 and kColumn 4 of generated scripts.
      {"ALIGNITEMEDGE",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 5, 5, "AlignItemEdge", line);
         UIControl* c = ControlArg(p, a, "AlignItemEdge", line);
         const int64_t edge = IntArg(a, 2, "AlignItemEdge", line);
         if (edge < 1 || edge > 4) throw ScriptError{line, "AlignItemEdge: no edge " + std::to_string(edge)};
         const int64_t group = IntArg(a, 3, "AlignItemEdge", line), mode = IntArg(a, 4, "AlignItemEdge", line);
         if (group < INT16_MIN || group > INT16_MAX || mode < 0 || mode > 1)
           throw ScriptError{line, "AlignItemEdge: a group or mode out of range"};
         // The edge number picks a letter from the string: 3 takes index 2, the L for the left
         // edge. The test of the range above is what keeps the index inside the string.
         uiops::AlignItemEdge(p.UI(), int32_t(a[0].integer), c->id, "RBLC"[edge - 1], int16_t(group), int16_t(mode));
         return MakeInt(0);
       }},
      // The group boxes and lists of generated scripts carry one flag more:
      // the frame, or the list's choice of several items.
      {"CREATECHECKBOXGROUPBOX",
       [](Program& p, A& a, R&, int line) {
         return FramedGroup(p, a, line, "CreateCheckBoxGroupBox", UIControlKind::CheckBoxGroupBox);
       }},
      {"CREATERADIOBUTTONGROUPBOX",
       [](Program& p, A& a, R&, int line) {
         return FramedGroup(p, a, line, "CreateRadioButtonGroupBox", UIControlKind::RadioButtonGroupBox);
       }},
      {"CREATELISTBOXN",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 5, 5, "CreateListBoxN", line);
         if (a[4].kind != Value::Bool) throw ScriptError{line, "CreateListBoxN: argument 5 must be TRUE or FALSE"};
         const bool several = a[4].integer != 0;
         // MakeControl wants exactly four arguments, so the flag is read and removed first and
         // then set on the finished control.
         a.pop_back();
         MakeControl(p, a, "CreateListBoxN", line, UIControlKind::ListBox, 4, -1, 2, 3);
         ControlArg(p, a, "CreateListBoxN", line)->multiSelect = several;
         return MakeInt(0);
       }},
      {"ADDCHOICE",
       [](Program& p, A& a, R&, int line) {
         // Here the position is required, while the layout statement behind it would accept a call
         // without one.
         Arity(a, 4, 4, "AddChoice", line);
         return p.Layout("INSERTCHOICE", a, line);
       }},
      {"SETSTATICTEXTSTYLE",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 3, 3, "SetStaticTextStyle", line);
         ControlArg(p, a, "SetStaticTextStyle", line)->values[-1] = IntArg(a, 2, "SetStaticTextStyle", line);
         return MakeInt(0);
       }},
      {"SETSTATICTEXTCOLOR",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 5, 5, "SetStaticTextColor", line);
         UIControl* c = ControlArg(p, a, "SetStaticTextColor", line);
         // Multiplying by 257 spreads a colour part of 0 to 255 over the full 16 bits: 255 becomes
         // 65535 and 128 becomes 32896.
         c->rgb.red = uint16_t(IntArg(a, 2, "SetStaticTextColor", line) * 257);
         c->rgb.green = uint16_t(IntArg(a, 3, "SetStaticTextColor", line) * 257);
         c->rgb.blue = uint16_t(IntArg(a, 4, "SetStaticTextColor", line) * 257);
         return MakeInt(0);
       }},
      {"SETPROPORTIONALBINDING",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 6, 6, "SetProportionalBinding", line);
         // Only checks that the control exists; the binding itself is not kept.
         ControlArg(p, a, "SetProportionalBinding", line);
         return MakeInt(0);
       }},
      {"INSERTLBCOLUMN",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 5, 5, "InsertLBColumn", line);
         UIControl* c = ControlArg(p, a, "InsertLBColumn", line);
         // Only a control that has a list can take columns, and this test has to come before the
         // use of the pointer.
         if (!c->list) throw ScriptError{line, "InsertLBColumn: control " + std::to_string(c->id) + " is no list browser"};
         return MakeInt(c->list->InsertColumn(int32_t(IntArg(a, 2, "InsertLBColumn", line)),
                                              FromUtf8(TextArg(a, 3, "InsertLBColumn", line)),
                                              int16_t(IntArg(a, 4, "InsertLBColumn", line))));
       }},
      {"INSERTLBITEM",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 4, 4, "InsertLBItem", line);
         UIControl* c = ControlArg(p, a, "InsertLBItem", line);
         if (!c->list) throw ScriptError{line, "InsertLBItem: control " + std::to_string(c->id) + " is no list browser"};
         return MakeInt(
             c->list->InsertRow(int32_t(IntArg(a, 2, "InsertLBItem", line)), FromUtf8(TextArg(a, 3, "InsertLBItem", line))));
       }},
      {"SETLBITEMINFO",
       [](Program& p, A& a, R&, int line) {
         Arity(a, 6, 6, "SetLBItemInfo", line);
         UIControl* c = ControlArg(p, a, "SetLBItemInfo", line);
         if (!c->list) throw ScriptError{line, "SetLBItemInfo: control " + std::to_string(c->id) + " is no list browser"};
         UIListCell* cell =
             c->list->Cell(int32_t(IntArg(a, 2, "SetLBItemInfo", line)), int32_t(IntArg(a, 3, "SetLBItemInfo", line)));
         // A row or column that does not exist is no error of the script: nothing is written and
         // the answer is FALSE.
         if (cell) cell->text = FromUtf8(TextArg(a, 4, "SetLBItemInfo", line));
         return MakeBool(cell != nullptr);
       }},
  };
  return table;
}
#undef YS_CREATE

}  // namespace

// Always answers a dialog, never null, so failures are to be looked for in its errors. A layout
// that breaks off halfway gives the partly built dialog with the reason added.
UIDialog* UIModel::CreateFromText(const std::string& text, const std::string& source) {
  Reader reader(*this, text);
  std::string error;
  int32_t id = reader.Read(error);
  UIDialog* d = id ? Find(id) : nullptr;
  if (!d) {
    // No dialog could be made: an empty one carries the error, so that the
    // host's check refuses it.
    d = CreateDialog(FromUtf8(source), false, u"OK", u"Cancel", false, false);
  }
  d->source = source;
  // The error is added unless the dialog's last entry is already the same text, so one cause is
  // not listed twice in a row.
  if (!error.empty() && (d->errors.empty() || d->errors.back() != error)) d->Error(error);
  return d;
}

// Each call makes a new Program, so variables, routines and the step count start afresh and
// nothing carries over from an earlier script. The answer is 0 or 1, with error empty on success.
int32_t RunYardscriptProgram(Host& host, const std::string& text, std::string& error, size_t budget) {
  error.clear();
  return Program(UIModel::Of(host), text, budget).Run(error);
}

// Entry for plug-ins that call a script function they were handed. The pointer is only compared
// with the live ones before it is used, so one kept past its call is answered with -1 and never
// followed. A live one answers 0, or 1 if the function failed.
int32_t CallYardscriptFunction(void* function, void* argBlock) {
  auto& live = LiveCallbacks();
  auto it = std::find(live.begin(), live.end(), static_cast<CallbackRef*>(function));
  if (!function || !argBlock || it == live.end()) return -1;
  return (*it)->program->CallBack(*(*it)->routine, static_cast<PluginLibraryValueRecord*>(argBlock));
}

// Answers 0 only when the file cannot be read, which is noted in the host's record. A file with a
// faulty layout still gives a dialog number, and the faults are in that dialog's errors.
int32_t UIModel::CreateFromResource(const std::string& path) {
  std::string content;
  if (!Resources().ReadFile(path, content)) {
    fHost.Record("ui", "layout resource not found: " + path);
    return 0;
  }
  // A UTF-8 byte-order mark is not part of the layout.
  if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
  return CreateFromText(content, path)->id;
}

}  // namespace ydhost
