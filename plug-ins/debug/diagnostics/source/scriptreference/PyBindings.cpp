/*
 * Writes the lines of C++ source that carry one function's parameters and result between Python
 * objects and native variables. CPyExporter picks a writer for each parameter by its type number
 * and for the result by its type name; the writer then emits a declaration, which for an input
 * also reads the Python argument, a conversion back to a Python object, and for some types a
 * cleanup. The pieces fit together through names in the generated text: args and argIndex for the
 * arguments, param_1 and so on for the variables, param_1_py_out for converted outputs,
 * funcRetValue and pyReturnValue for the result.
 */
#include "scriptreference/PyBindings.h"

#include "scriptreference/PyExporter.h"

#include "CFormatString.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

namespace {

// Feeds the values to the format in the order given, so there must be one for each %s. With
// param_1, the outputDecl of kInt becomes a line declaring "short param_1 = 0;".
TXString F(const char* format, std::initializer_list<TXString> values) {
  CFormatString text{TXString(format)};
  for (const TXString& v : values) text << v;
  return text.Format();
}

// Writers that follow the scalar pattern: one line in each place.
struct ScalarTexts {
  const char* type;
  // Takes the variable name alone, as an output starts from a fixed value and reads no argument.
  const char* outputDecl;
  // Takes the variable name, then the parameter's name as P() returns it, which lands between
  // quotes in the generated call.
  const char* inputDecl;
  const char* conversion;  // N, N
  // Has no placeholder: it is written as it stands and relies on the fixed names funcRetValue and
  // pyReturnValue.
  const char* result;
};

// The one line of each place of a writer of the scalar pattern.
void WriteScalarDeclaration(const ScalarTexts& t, bool asOutput, const TXString& name, const TXString& p,
                            CStdFileWrapper& out) {
  out.WriteLine(asOutput ? F(t.outputDecl, {name}) : F(t.inputDecl, {name, p}));
}
void WriteScalarConversion(const ScalarTexts& t, const TXString& name, CStdFileWrapper& out) {
  out.WriteLine(F(t.conversion, {name, name}));
}

// An input text must advance argIndex exactly once, here and in the writers below. A missing or
// second step would make each later parameter read the wrong argument.
const ScalarTexts kInt = {"short", "\tshort\t\t%s\t\t= 0;", "\tshort\t\t%s\t\t= ys_py_AsShort( args, argIndex++, \"%s\" );",
                          "\tPyObject*\t%s_py_out\t= PyLong_FromLong(%s);",
                          "\tPyObject*\tpyReturnValue = PyLong_FromLong( funcRetValue );"};
const ScalarTexts kLong = {"Sint32", "\tSint32\t%s\t\t= 0;", "\tSint32\t%s\t\t= ys_py_AsLong( args, argIndex++, \"%s\" );",
                           "\tPyObject*\t%s_py_out\t= PyLong_FromLong( %s );",
                           "\tPyObject*\tpyReturnValue = PyLong_FromLong( funcRetValue );"};
const ScalarTexts kHandle = {"BlankHandle", "\tBlankHandle\t%s\t\t= NULL;",
                             "\tBlankHandle\t%s\t\t= ys_py_AsHandle( args, argIndex++, \"%s\" );",
                             "\tPyObject*\t%s_py_out\t= ys_py_FromHandle( %s );",
                             "\tPyObject*\tpyReturnValue = ys_py_FromHandle( funcRetValue );"};
const ScalarTexts kReal = {"double", "\tdouble\t\t%s\t\t= 0;",
                           "\tdouble\t\t%s\t\t= ys_py_AsDouble( args, argIndex++, \"%s\" );",
                           "\tPyObject*\t%s_py_out\t= PyFloat_FromDouble( %s );",
                           "\tPyObject*\tpyReturnValue = PyFloat_FromDouble( funcRetValue );"};
// Style comes from type number 41 alone, with direction 0, and no result name leads to it; hence
// the empty output, conversion and result texts. The input is read as a long and narrowed to Style
// by DemoteTo.
const ScalarTexts kStyle = {"Style", "",
                            "\tStyle\t%s\t\t= DemoteTo<Style>( kPelkor, ys_py_AsLong( args, argIndex++, \"%s\" ) );", "",
                            ""};

// The plain writers of the scalar pattern, each with its own texts.
#define YD_SCALAR_WRITER(name, texts)                                                                              \
  class name : public CPyExportBase {                                                                              \
   public:                                                                                                         \
    using CPyExportBase::CPyExportBase;                                                                            \
    void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {                                          \
      WriteScalarDeclaration(texts, asOutput, fName, P(), out);                                                    \
    }                                                                                                              \
    void WriteOutputConversion(CStdFileWrapper& out) override { WriteScalarConversion(texts, fName, out); }        \
    TXString GetTypeName() override { return TXString(texts.type); }                                               \
    void WriteResult(CStdFileWrapper& out) override { out.WriteLine(TXString(texts.result)); }                     \
  };
// The classes are generated here because CPyExport_Dimension and CPyExport_Angle derive from
// CPyExport_Real, which must be complete by then.
YD_SCALAR_WRITER(CPyExport_Int, kInt)
YD_SCALAR_WRITER(CPyExport_Long, kLong)
YD_SCALAR_WRITER(CPyExport_Handle, kHandle)
YD_SCALAR_WRITER(CPyExport_Style, kStyle)
YD_SCALAR_WRITER(CPyExport_Real, kReal)
#undef YD_SCALAR_WRITER

class CPyExport_Bool : public CPyExportBase {
 public:
  using CPyExportBase::CPyExportBase;
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    out.WriteLine(asOutput ? F("\tBoolean\t\t%s\t\t= false;", {fName})
                           : F("\tBoolean\t\t%s\t\t= ys_py_AsBool( args, argIndex++, \"%s\" );", {fName, P()}));
  }
  void WriteOutputConversion(CStdFileWrapper& out) override {
    // Py_True and Py_False are shared objects, so the generated code takes a reference of its own
    // before handing one out. Without it, a later release would lower a count that this code never
    // raised.
    out.WriteLine(F("\tPy_INCREF( %s ? Py_True : Py_False );", {fName}));
    out.WriteLine(F("\tPyObject*\t%s_py_out\t= (%s ? Py_True : Py_False);", {fName, fName}));
  }
  TXString GetTypeName() override { return TXString("Boolean"); }
  void WriteResult(CStdFileWrapper& out) override {
    out.WriteLine(TXString("\tPyObject*\tpyReturnValue = funcRetValue ? Py_True : Py_False;"));
    out.WriteLine(TXString("\tPy_INCREF( pyReturnValue );"));
  }
};

class CPyExport_Dimension : public CPyExport_Real {
 public:
  using CPyExport_Real::CPyExport_Real;
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    CPyExport_Real::WriteDeclaration(asOutput, out);
    // Comes after the base's line because it multiplies the variable declared there. With 25.4
    // world units per drawing unit, an argument of 2 reaches the function as 50.8.
    if (!asOutput) out.WriteLine(F("\t%s\t\t*= gDC.fpDG->tdPort->tdDimFormat.WorldCoordsPerDrawingUnit();", {fName}));
  }
};

class CPyExport_Angle : public CPyExport_Real {
 public:
  using CPyExport_Real::CPyExport_Real;
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    CPyExport_Real::WriteDeclaration(asOutput, out);
    if (!asOutput) out.WriteLine(F("\t// Translate the parameter %s as angle", {fName}));
  }
};

class CPyExport_Char : public CPyExportBase {
 public:
  using CPyExportBase::CPyExportBase;
  // The direction flag is ignored: type number 11 has no output form, so an argument is read in
  // either case. The variable is declared on a line of its own because the helper fills it in
  // place.
  void WriteDeclaration(bool, CStdFileWrapper& out) override {
    out.WriteLine(F("\tchar\t%s;", {fName}));
    out.WriteLine(F("\tys_py_AsChar( %s, args, argIndex++, \"%s\" ); ", {fName, P()}));
  }
  void WriteOutputConversion(CStdFileWrapper&) override {}
  TXString GetTypeName() override { return TXString("char"); }
  void WriteResult(CStdFileWrapper& out) override {
    // The length 1 makes a string of the single character, which has no terminating zero behind
    // it.
    out.WriteLine(TXString("\tPyObject*\tpyReturnValue = ys_py_FromString( TXString( funcRetValue, 1 ) );"));
  }
};

class CPyExport_ColorRef : public CPyExportBase {
 public:
  using CPyExportBase::CPyExportBase;
  void WriteDeclaration(bool, CStdFileWrapper& out) override {
    out.WriteLine(F("\tColorRef\t%s\t= 0;", {fName}));
    // argIndex is stepped in a statement of its own, after the call has used it; the point writers
    // do the same.
    out.WriteLine(F("\tys_py_AsColorRef( %s, args, argIndex, \"%s\" ); argIndex++;", {fName, P()}));
  }
  void WriteOutputConversion(CStdFileWrapper&) override {}
  TXString GetTypeName() override { return TXString("ColorRef"); }
  // Stays empty because CreateResultWriter has no type name that leads to this writer.
  void WriteResult(CStdFileWrapper&) override {}
};

class CPyExport_PString : public CPyExportBase {
 public:
  using CPyExportBase::CPyExportBase;
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    out.WriteLine(F("\tTXString\t\t%s;", {fName}));
    // An output keeps the empty string the variable is constructed with.
    if (!asOutput) out.WriteLine(F("\tys_py_AsString( %s, args, argIndex++, \"%s\" ); ", {fName, P()}));
  }
  void WriteOutputConversion(CStdFileWrapper& out) override {
    out.WriteLine(F("\tPyObject*\t%s_py_out\t= ys_py_FromString( %s );", {fName, fName}));
  }
  TXString GetTypeName() override { return TXString("TXString"); }
  void WriteResult(CStdFileWrapper& out) override {
    out.WriteLine(TXString("\tPyObject*\tpyReturnValue = ys_py_FromString( funcRetValue );"));
  }
};

class CPyExport_StringHandle : public CPyExportBase {
 public:
  using CPyExportBase::CPyExportBase;
  // Builds a chain of locals: the text goes from param_1_str into the descriptor
  // param_1_sourceDAD, param_1_ys points at that descriptor, and param_1 itself is a pointer to
  // param_1_ys. The order of the lines follows these dependencies. For an output no argument is
  // read, so the descriptor is filled from an empty string.
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    const TXString& N = fName;
    out.WriteLine(F("\tDynarrayDesc\t%s_sourceDAD;", {N}));
    out.WriteLine(F("\tYSParamEntry\t%s_ys;", {N}));
    out.WriteLine(F("\tYSParamEntry*\t%s\t\t= & %s_ys;", {N, N}));
    out.WriteLine(F("\tTXString\t%s_str;", {N}));
    if (!asOutput) out.WriteLine(F("\tys_py_AsString( %s_str, args, argIndex++, \"%s\" ); ", {N, P()}));
    out.WriteLine(TXString("\tconst char * pUTF8_") + N + TXString(" = ") + N + TXString("_str.GetCharPtr();"));
    out.WriteLine(F("\t%s_sourceDAD.PutText( pUTF8_%s, strlen(pUTF8_%s) );", {N, N, N}));
    // Directions 1 and 2 get the variable mode, 0 the plain one. Type number 18 gives direction 0,
    // 19 gives 1 and 20 gives 2.
    out.WriteLine(fDirection == 1 || fDirection == 2 ? F("\t%s_ys.mode = eCharDynarrayVarMode;", {N})
                                                     : F("\t%s_ys.mode = eCharDynarrayMode;", {N}));
    out.WriteLine(F("\t%s_ys.dad  = & %s_sourceDAD;", {N, N}));
  }
  void WriteOutputConversion(CStdFileWrapper& out) override {
    // Reads the descriptor rather than param_1_str, since the string still holds the text that
    // went in.
    out.WriteLine(F("\tPyObject*\t%s_py_out\t= ys_py_FromString( TXString( (const char*) %s_sourceDAD.TextPtr(), "
                    "%s_sourceDAD.TextSize() ) );",
                    {fName, fName, fName}));
  }
  TXString GetTypeName() override { return TXString("TXString"); }
  void WriteResult(CStdFileWrapper& out) override {
    out.WriteLine(TXString("\tPyObject*\tpyReturnValue = ys_py_FromString( funcRetValue );"));
  }
  // Must come after the output conversion in the generated function, because that conversion still
  // reads TextPtr() and TextSize() from the descriptor.
  void WriteCleanup(CStdFileWrapper& out) override { out.WriteLine(F("\t%s_sourceDAD.Delete();", {fName})); }
};

TXString Flag(bool on) { return TXString(on ? "true" : "false"); }

class CPyExport_Point : public CPyExportBase {
 public:
  CPyExport_Point(size_t index, const CItemParam& param, int32_t direction, bool t, bool r, bool s)
      : CPyExportBase(index, param, direction), fT(t), fR(r), fS(s) {}
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    out.WriteLine(F("\tWorldPt\t\t%s;", {fName}));
    if (asOutput) return;
    out.WriteLine(F("\tys_py_AsPoint( %s, args, argIndex, \"%s\" ); argIndex++;", {fName, P()}));
    // The translation changes the point in place, so it has to follow the line that fills it from
    // the argument. Type number 42 passes false for both flags, the other point types true.
    if (fT) out.WriteLine(F("\tys_py_Point_TranslateToYD( %s, %s, %s );", {fName, Flag(fR), Flag(fS)}));
  }
  void WriteOutputConversion(CStdFileWrapper& out) override {
    // Written ahead of the tuple lines, which read x and y after the translation. Flag(true)
    // equals fR here, as the condition has already tested it.
    if (fT && fR) out.WriteLine(F("\tys_py_Point_TranslateFromYD( %s, %s );", {fName, Flag(true)}));
    out.WriteLine(F("\tPyObject*\t%s_py_out = PyTuple_New(2);", {fName}));
    // PyTuple_SetItem takes over the reference to the new float, so the generated code needs no
    // release for it.
    out.WriteLine(F("\tPyTuple_SetItem( %s_py_out, 0, PyFloat_FromDouble( %s.x ) );", {fName, fName}));
    out.WriteLine(F("\tPyTuple_SetItem( %s_py_out, 1, PyFloat_FromDouble( %s.y ) );", {fName, fName}));
  }
  TXString GetTypeName() override { return TXString("WorldPt"); }
  void WriteResult(CStdFileWrapper& out) override {
    if (fT && fR) out.WriteLine(F("\tys_py_Point_TranslateFromYD( funcRetValue, %s );", {Flag(true)}));
    out.WriteLine(TXString("\tPyObject* pyReturnValue = PyTuple_New(2);"));
    out.WriteLine(TXString("\tPyTuple_SetItem( pyReturnValue, 0, PyFloat_FromDouble( funcRetValue.x ) );"));
    out.WriteLine(TXString("\tPyTuple_SetItem( pyReturnValue, 1, PyFloat_FromDouble( funcRetValue.y ) );"));
  }

 private:
  // fT decides whether translation calls are written at all. fR is the first flag of the inward
  // call and, together with fT, switches on the call back; fS is just the second flag of the
  // inward call.
  bool fT, fR, fS;
};

class CPyExport_Point3D : public CPyExportBase {
 public:
  // Type numbers 44 to 46 and the result name VECTOR pass false for both flags, so their
  // coordinates go through unchanged; 14, 15 and POINT3D pass true.
  CPyExport_Point3D(size_t index, const CItemParam& param, int32_t direction, bool t, bool r)
      : CPyExportBase(index, param, direction), fT(t), fR(r) {}
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    out.WriteLine(F("\tWorldPt3\t%s;", {fName}));
    if (asOutput) return;
    out.WriteLine(F("\tys_py_AsPoint3D( %s, args, argIndex, \"%s\" ); argIndex++;", {fName, P()}));
    if (fT) out.WriteLine(F("\tys_py_Point_TranslateToYD( %s, %s );", {fName, Flag(fR)}));
  }
  void WriteOutputConversion(CStdFileWrapper& out) override {
    if (fT && fR) out.WriteLine(F("\tys_py_Point_TranslateFromYD( %s , %s );", {fName, Flag(true)}));
    out.WriteLine(F("\tPyObject*\t%s_py_out = PyTuple_New(3);", {fName}));
    // Each text carries both the tuple position and the coordinate. The line is joined from two
    // formatted halves, each with one placeholder for the name; for the first axis it sets item 0
    // of param_1_py_out from param_1.x.
    for (const char* axis : {"0, PyFloat_FromDouble( %s.x )", "1, PyFloat_FromDouble( %s.y )",
                             "2, PyFloat_FromDouble( %s.z )"})
      out.WriteLine(F("\tPyTuple_SetItem( %s_py_out, ", {fName}) + F(axis, {fName}) + TXString(" );"));
  }
  TXString GetTypeName() override { return TXString("WorldPt3"); }
  void WriteResult(CStdFileWrapper& out) override {
    if (fT && fR) out.WriteLine(F("\tys_py_Point_TranslateFromYD( funcRetValue, %s );", {Flag(true)}));
    out.WriteLine(TXString("\tPyObject* pyReturnValue = PyTuple_New(3);"));
    out.WriteLine(TXString("\tPyTuple_SetItem( pyReturnValue, 0, PyFloat_FromDouble( funcRetValue.x ) );"));
    out.WriteLine(TXString("\tPyTuple_SetItem( pyReturnValue, 1, PyFloat_FromDouble( funcRetValue.y ) );"));
    out.WriteLine(TXString("\tPyTuple_SetItem( pyReturnValue, 2, PyFloat_FromDouble( funcRetValue.z ) );"));
  }

 private:
  bool fT, fR;
};

class CPyExport_Array : public CPyExportBase {
 public:
  using CPyExportBase::CPyExportBase;
  void WriteDeclaration(bool asOutput, CStdFileWrapper& out) override {
    const TXString& N = fName;
    // PyTuple_GetItem returns a borrowed reference, so the generated code has nothing to release,
    // and NULL when the tuple is too short, which the first check below reports.
    if (!asOutput) out.WriteLine(F("\tPyObject*\t%s_py\t= PyTuple_GetItem( args, argIndex++ );\t// %s", {N, Comment()}));
    out.WriteLine(F("\tTPile\t\t%s_Pile;", {N}));
    out.WriteLine(F("\tYSParamEntryArrayDef\t%s_ys;", {N}));
    out.WriteLine(F("\tYSParamEntryArrayDef* %s\t\t= & %s_ys;\t\t// %s", {N, N, Comment()}));
    out.WriteLine(F("\t%s_ys.values\t\t= & %s_Pile;", {N, N}));
    // Start row 1 with end row 0 describes an empty array. Each value pushed later raises endRow
    // by one, so three values give rows 1 to 3. The string mode is a starting value that the first
    // element may change.
    const char* const setup[] = {"%s_ys.offset\t\t= 0;",      "%s_ys.ad.startRow\t= 1;", "%s_ys.ad.endRow\t= 0;",
                                 "%s_ys.ad.startCol\t= 0;",   "%s_ys.ad.endCol\t= 0;",   "%s_ys.ad.mode\t\t= stringMode;",
                                 "%s_ys.ad.twodim\t= 0;"};
    for (const char* l : setup) out.WriteLine(TXString("\t") + F(l, {N}));
    if (asOutput) {
      for (const char* l : setup) out.WriteLine(TXString("\t\t") + F(l, {N}));
      return;
    }
    TXString index;
    index << int64_t(fIndex);
    out.WriteLine(F("\tif ( %s_py == NULL )\tys_py_ReportRuntimeError( eYSPYRuntimeError_ExpectedParameter, %s, \"%s\" );",
                    {N, index, P()}));
    out.WriteLine(F("\telse if ( ! PyTuple_Check( %s_py) )\tys_py_ReportRuntimeError( "
                    "eYSPYRuntimeError_InvalidParameterType, %s, \"%s\" );",
                    {N, index, P()}));
    // The first element settles the mode, and later elements are taken only if they match it;
    // others are skipped without an error. For ("a", 5, "b") the generated loop pushes "a", passes
    // over 5 and pushes "b", leaving endRow at 2. If the first element is neither text nor
    // integer, the mode stays stringMode and later strings are still accepted. Strings are pushed
    // at the fixed size of YSParamStr, on which the output conversion relies.
    const char* const fill[] = {
        "\telse {", "\t\tfor(Py_ssize_t i=0, cnt=PyTuple_Size(%s_py); i<cnt; i++) {",
        "\t\t\tPyObject*\titem\t= PyTuple_GetItem( %s_py, i );",
        "\t\t\tif ( PyUnicode_Check( item ) && ( i== 0 || %s_ys.ad.mode == stringMode) ) {",
        "\t\t\t\tTXString\tparamStr\t= ys_py_AsString( item );", "\t\t\t\tYSParamStr\tparamPStr;",
        "\t\t\t\tparamStr.CopyInto( paramPStr, sizeof(YSParamStr) );",
        "\t\t\t\t%s_Pile.PushEntry( &paramPStr, sizeof(YSParamStr) );", "\t\t\t\t%s_ys.ad.endRow++;",
        "\t\t\t\t%s_ys.ad.mode = stringMode;", "\t\t\t}",
        "\t\t\telse if ( PyLong_Check( item ) && ( i== 0 || %s_ys.ad.mode == intMode) ) {",
        "\t\t\t\tshort paramValue = DemoteTo<short>( kPelkor, PyLong_AsLong( item ) );",
        "\t\t\t\t%s_Pile.PushEntry( & paramValue );", "\t\t\t\t%s_ys.ad.endRow++;", "\t\t\t\t%s_ys.ad.mode = intMode;",
        "\t\t\t}", "\t\t}", "\t}"};
    // One value is enough for each line, as none has more than one placeholder.
    for (const char* l : fill) out.WriteLine(F(l, {N}));
  }
  void WriteOutputConversion(CStdFileWrapper& out) override {
    const TXString& N = fName;
    out.WriteLine(F("\tPyObject*\t%s_py_out;", {N}));
    // Just a string array with at least one row becomes a tuple; in other cases the result is
    // None, with a reference taken for it.
    out.WriteLine(F("\tif ( %s_ys.ad.mode == stringMode && %s_ys.values && %s_ys.ad.startRow <= %s_ys.ad.endRow ) {",
                    {N, N, N, N}));
    // Both ends are included, hence the added one: rows 1 to 3 give a count of 3.
    out.WriteLine(F("\t\tSint32 count = ( %s_ys.ad.endRow - %s_ys.ad.startRow ) + 1;", {N, N}));
    out.WriteLine(F("\t\t%s_py_out\t= PyTuple_New( count );", {N}));
    out.WriteLine(TXString("\t\tfor(short i=0; i<count; i++) {"));
    out.WriteLine(TXString("\t\t\tYSParamStr\tstr;"));
    // Entry i starts i times the size of YSParamStr behind the offset, which holds because the
    // entries were pushed at that size.
    out.WriteLine(F("\t\t\t%s_ys.values->GetString( %s_ys.offset + i * sizeof(YSParamStr), str );", {N, N}));
    out.WriteLine(TXString("\t"));
    out.WriteLine(F("\t\t\tPyTuple_SetItem( %s_py_out, i, ys_py_FromString( TXString( str ) ) );", {N}));
    out.WriteLines({TXString("\t\t}"), TXString("\t}"), TXString("\telse {"), TXString("\t\tPy_INCREF(Py_None);")});
    out.WriteLine(F("\t\t%s_py_out\t= Py_None;", {N}));
    out.WriteLine(TXString("\t}"));
  }
  TXString GetTypeName() override { return TXString("YSParamEntryArrayDef"); }
  // No type name in CreateResultWriter leads to an array, so there is nothing to write.
  void WriteResult(CStdFileWrapper&) override {}

 private:
  // The name in a line comment: no line end can leave it.
  TXString Comment() const { return CommentText(fParam.Name); }
};

}  // namespace

CPyExportBase::CPyExportBase(size_t index, const CItemParam& param, int32_t direction)
    : fIndex(index), fParam(param), fDirection(direction) {
  CFormatString name{TXString("param_%d")};
  // Parameters are counted from one, so index 0 gives param_1. The result has the index size_t(-1)
  // and gets param_0, which can't clash with a parameter.
  name << int64_t(index == size_t(-1) ? 0 : index + 1);
  fName = name.Format();
}

// The name goes between quotes in the generated source, so it passes through CStringLiteralText
// and isn't inserted raw.
TXString CPyExportBase::P() const { return CStringLiteralText(fParam.Name); }

// Maps a type number to a writer, or returns null for a number outside the listed ones, such as
// 43, so the caller has to check.
std::unique_ptr<CPyExportBase> CPyExporter::CreateParameterWriter(size_t index) const {
  const CItemParam& p = fItem.GetParamAt(index);
  const int32_t m = p.Type;
  // Related type numbers lie side by side, and the distance from the first of a group is the
  // direction: 30 in the group from 29 gives 1, and 31 gives 2. The argument must therefore be the
  // lower bound tested on the same line. Types with a single number pass 0.
  auto dir = [&](int32_t first) { return m - first; };
  if (m == 5) return std::make_unique<CPyExport_Angle>(index, p, 0);
  if (m == 6 || m == 7) return std::make_unique<CPyExport_Array>(index, p, dir(6));
  if (m >= 8 && m <= 10) return std::make_unique<CPyExport_Bool>(index, p, dir(8));
  if (m == 11) return std::make_unique<CPyExport_Char>(index, p, 0);
  if (m == 12) return std::make_unique<CPyExport_ColorRef>(index, p, 0);
  if (m == 13) return std::make_unique<CPyExport_PString>(index, p, 0);
  if (m == 14 || m == 15) return std::make_unique<CPyExport_Point3D>(index, p, dir(14), true, true);
  if (m == 16 || m == 17) return std::make_unique<CPyExport_Dimension>(index, p, dir(16));
  if (m >= 18 && m <= 20) return std::make_unique<CPyExport_StringHandle>(index, p, dir(18));
  if (m == 21 || m == 22) return std::make_unique<CPyExport_Point>(index, p, dir(21), true, true, true);
  // Has the same flags as the group from 21; the two stay apart because their directions count
  // from different first numbers.
  if (m >= 23 && m <= 25) return std::make_unique<CPyExport_Point>(index, p, dir(23), true, true, true);
  if (m >= 26 && m <= 28) return std::make_unique<CPyExport_Handle>(index, p, dir(26));
  if (m >= 29 && m <= 31) return std::make_unique<CPyExport_Int>(index, p, dir(29));
  if (m >= 32 && m <= 34) return std::make_unique<CPyExport_Long>(index, p, dir(32));
  if (m >= 35 && m <= 37) return std::make_unique<CPyExport_Real>(index, p, dir(35));
  if (m >= 38 && m <= 40) return std::make_unique<CPyExport_PString>(index, p, dir(38));
  if (m == 41) return std::make_unique<CPyExport_Style>(index, p, 0);
  if (m == 42) return std::make_unique<CPyExport_Point>(index, p, 0, true, false, false);
  if (m >= 44 && m <= 46) return std::make_unique<CPyExport_Point3D>(index, p, dir(44), false, false);
  return nullptr;
}

// Compares the whole type name without regard to case and returns null when none matches. The
// writers get fResultRecord in place of a parameter, since a result has no entry in the parameter
// list.
std::unique_ptr<CPyExportBase> CPyExporter::CreateResultWriter(const TXString& typeName) const {
  const CItemParam& r = fResultRecord;
  const size_t kResult = size_t(-1);
  auto is = [&](const char* name) { return typeName.EqualNoCase(TXString(name)); };
  // INTEGER becomes a short and LONGINT a Sint32, so the two names need different writers although
  // both results are built with PyLong_FromLong.
  if (is("INTEGER")) return std::make_unique<CPyExport_Int>(kResult, r, 0);
  if (is("REAL")) return std::make_unique<CPyExport_Real>(kResult, r, 0);
  if (is("CHAR")) return std::make_unique<CPyExport_Char>(kResult, r, 0);
  if (is("LONGINT")) return std::make_unique<CPyExport_Long>(kResult, r, 0);
  if (is("STRING")) return std::make_unique<CPyExport_PString>(kResult, r, 0);
  if (is("BOOLEAN")) return std::make_unique<CPyExport_Bool>(kResult, r, 0);
  if (is("HANDLE")) return std::make_unique<CPyExport_Handle>(kResult, r, 0);
  if (is("VECTOR")) return std::make_unique<CPyExport_Point3D>(kResult, r, 0, false, false);
  if (is("POINT")) return std::make_unique<CPyExport_Point>(kResult, r, 0, true, true, true);
  if (is("POINT3D")) return std::make_unique<CPyExport_Point3D>(kResult, r, 0, true, true);
  if (is("DYNARRAY[] of CHAR")) return std::make_unique<CPyExport_StringHandle>(kResult, r, 0);
  return nullptr;
}

}  // namespace YSFR::Data
