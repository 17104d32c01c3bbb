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
// given under that name or else the default. Comments are { ... }, (* ... *) and // to the end of the line.
// Anything else is an error of the layout, which then fails the host's check.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/UIOps.h"

namespace ydhost {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Token {
  enum Kind { End, Name, Int, Real, Text, Symbol } kind = End;
  std::string text;
  int64_t integer = 0;
  double real = 0;
  int line = 0;
};

class Lexer {
 public:
  explicit Lexer(const std::string& text) : fText(text) {}

  bool Next(Token& t, std::string& error) {
    Skip();
    t = Token{};
    t.line = fLine;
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
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = fPos;
      bool real = false;
      while (fPos < fText.size() && (std::isdigit(static_cast<unsigned char>(fText[fPos])) || fText[fPos] == '.' ||
                                     fText[fPos] == 'e' || fText[fPos] == 'E' ||
                                     ((fText[fPos] == '-' || fText[fPos] == '+') &&
                                      (fText[fPos - 1] == 'e' || fText[fPos - 1] == 'E')))) {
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
      if (*end != 0 || t.text.size() > 24) {
        error = "line " + std::to_string(fLine) + ": bad number " + t.text;
        return false;
      }
      return true;
    }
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
    t.kind = Token::Symbol;
    if (c == ':' && fPos + 1 < fText.size() && fText[fPos + 1] == '=') {
      t.text = ":=";
      fPos += 2;
      return true;
    }
    t.text = std::string(1, c);
    ++fPos;
    if (std::string("(),;=:.+-").find(c) == std::string::npos) {
      error = "line " + std::to_string(fLine) + ": unexpected '" + t.text + "'";
      return false;
    }
    return true;
  }

 private:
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
  void SkipUntil(const std::string& close) {
    int line = fLine;
    size_t end = fText.find(close, fPos + 1);
    if (end == std::string::npos) {
      fError = "line " + std::to_string(line) + ": comment without its end";
      fPos = fText.size();
      return;
    }
    for (size_t i = fPos; i < end; ++i)
      if (fText[i] == '\n') ++fLine;
    fPos = end + close.size();
  }

  const std::string& fText;
  size_t fPos = 0;
  int fLine = 1;
  std::string fError;
};

struct Value {
  enum Kind { Int, Real, Text, Bool, Dialog } kind = Int;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

class Args {
 public:
  Args(std::vector<Value> values, std::string& error, const std::string& name)
      : fValues(std::move(values)), fError(error), fName(name) {}
  size_t Size() const { return fValues.size(); }
  // How many arguments the statement looked at.
  size_t Used() const { return fUsed; }
  bool Dialog(size_t i) {
    Use(i);
    if (i < fValues.size() && fValues[i].kind == Value::Dialog) return true;
    return Fail(i, "the dialog");
  }
  int32_t Int(size_t i, int32_t dflt = INT32_MIN) {
    Use(i);
    if (i >= fValues.size()) return dflt == INT32_MIN ? Missing(i, 0) : dflt;
    const Value& v = fValues[i];
    if (v.kind == Value::Int && v.integer >= INT32_MIN && v.integer <= INT32_MAX) return int32_t(v.integer);
    Fail(i, "an integer");
    return 0;
  }
  int16_t Short(size_t i, int16_t dflt = INT16_MIN) {
    int32_t v = Int(i, dflt == INT16_MIN ? INT32_MIN : dflt);
    if (v < INT16_MIN || v > INT16_MAX) Fail(i, "a 16-bit integer");
    return int16_t(v);
  }
  double Real(size_t i) {
    Use(i);
    if (i >= fValues.size()) return Missing(i, 0.0);
    const Value& v = fValues[i];
    if (v.kind == Value::Real) return v.real;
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
  bool Bool(size_t i, bool dflt = false, bool optional = true) {
    Use(i);
    if (i >= fValues.size()) return optional ? dflt : Missing(i, false);
    const Value& v = fValues[i];
    if (v.kind == Value::Bool) return v.integer != 0;
    Fail(i, "TRUE or FALSE");
    return false;
  }
 private:
  void Use(size_t i) { fUsed = std::max(fUsed, i + 1); }
  template <class T>
  T Missing(size_t i, T v) {
    Fail(i, "an argument");
    return v;
  }
  bool Fail(size_t i, const std::string& what) {
    if (fError.empty()) fError = fName + ": argument " + std::to_string(i + 1) + " must be " + what;
    return false;
  }
  std::vector<Value> fValues;
  std::string& fError;
  const std::string& fName;
  size_t fUsed = 0;
};

using Statement = void (*)(UIModel& ui, int32_t& dialog, Args& a);

UIControl* Make(UIModel& ui, int32_t dialog, Args& a, UIControlKind kind, bool text, int widthArg = -1,
                int heightArg = -1) {
  int32_t id = a.Int(1);
  UIText t = text ? a.Text(2) : UIText();
  int16_t w = widthArg >= 0 ? a.Short(size_t(widthArg), 0) : 0;
  int16_t h = heightArg >= 0 ? a.Short(size_t(heightArg), 0) : 0;
  return uiops::Create(ui, dialog, id, kind, t, w, h);
}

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
         int32_t value = a.Int(2);
         if (UIControl* c = uiops::Create(ui, d, a.Int(1), UIControlKind::EditInteger, {}, a.Short(3, 0)))
           c->text = FromUtf8(std::to_string(value));
       }},
      {"CREATEEDITREAL",
       [](UIModel& ui, int32_t& d, Args& a) {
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
      {"CREATECOLORPOPUP", [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::ColorPopup, false, 2); }},
      {"CREATELINEATTRIBUTEPOPUP",
       [](UIModel& ui, int32_t& d, Args& a) { Make(ui, d, a, UIControlKind::LineAttributePopup, false); }},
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
         int32_t index = a.Int(2);
         UIText header = a.Text(3);
         int16_t width = a.Short(4, 0);
         if (UIListBrowser* list = ui.List(d, a.Int(1))) list->InsertColumn(index, header, width);
       }},
  };
  return table;
}

class Reader {
 public:
  Reader(UIModel& ui, const std::string& text) : fUI(ui), fLexer(text) {}

  // Answers the dialog built, or 0; error says why it stopped.
  int32_t Read(std::string& error) {
    if (!Advance()) return Stop(error);
    while (fTok.kind != Token::End) {
      if (!Statement()) return Stop(error);
    }
    if (fDialog == 0 && fError.empty()) fError = "the layout creates no dialog";
    return Stop(error);
  }

 private:
  int32_t Stop(std::string& error) {
    error = fError;
    return fDialog;
  }
  bool Advance() {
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

  bool Statement() {
    if (Keyword("PROCEDURE")) {
      if (!Advance() || fTok.kind != Token::Name) return Fail("procedure name expected");
      return Advance() && Expect(";");
    }
    if (Keyword("BEGIN")) {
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
    if (Is(":=")) {
      if (!Advance()) return false;
      if (fTok.kind != Token::Name) return Fail("layout creation expected after :=");
      std::string call = Upper(fTok.text);
      if (call != "CREATELAYOUT" && call != "CREATERESIZABLELAYOUT")
        return Fail("only the layout creation is assigned to a variable");
      if (fDialog != 0) return Fail("the layout creates a second dialog");
      fDialogVariable = Upper(name);
      std::string callName = fTok.text;
      if (!Advance()) return false;
      return Call(callName);
    }
    return Call(name);
  }

  bool Constant() {
    std::string name = Upper(fTok.text);
    if (!Advance() || !Expect("=")) return false;
    Value v;
    if (!Expression(v)) return false;
    fConstants[name] = v;
    return Expect(";");
  }

  bool Variables() {
    while (fTok.kind != Token::End && !Is(";"))
      if (!Advance()) return false;
    return Expect(";");
  }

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
          return EngineValue(v);
        } else if (!fDialogVariable.empty() && n == fDialogVariable) {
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
    if (!Is(";") && fTok.kind != Token::End && !Keyword("END")) return Fail("';' expected");
    if (Is(";") && !Advance()) return false;
    bool creation = Upper(name) == "CREATELAYOUT" || Upper(name) == "CREATERESIZABLELAYOUT";
    if (!creation && fDialog == 0) return Fail(name + " before the layout is created");
    std::string argError;
    Args args(std::move(values), argError, name);
    if (!creation && !args.Dialog(0)) return Fail(argError);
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
  std::map<std::string, Value> fConstants;
  Section fSection = Body;
};

}  // namespace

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
  if (!error.empty() && (d->errors.empty() || d->errors.back() != error)) d->Error(error);
  return d;
}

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
