// The names that the analyzer and the generator must recognise, interned once in idtable.
//
// Everything here sits in an unnamed namespace, so each source file that includes this header gets
// its own private set of the globals and its own initialize_constants(). Both sets intern the same
// texts, so after both have run they hold the same Symbols. Several globals share their names with
// standard functions (copy, length, concat): files that include this header must not bring the
// std namespace into scope.
#pragma once

#include "tables/stringtab.h"

namespace {

Symbol arg;
Symbol arg2;
Symbol Bool;
Symbol concat;
Symbol vorn_abort;
Symbol copy;
Symbol Int;
Symbol in_int;
Symbol in_string;
Symbol IO;
Symbol isProto;
Symbol length;
Symbol Main;
Symbol main_meth;
Symbol No_class;
Symbol No_type;
Symbol Object;
Symbol out_int;
Symbol out_string;
Symbol prim_slot;
Symbol self;
Symbol SELF_TYPE;
Symbol Str;
Symbol str_field;
Symbol substr;
Symbol type_name;
Symbol val;

struct PredefinedName {
  Symbol* global;
  const char* text;
};

// The names in the order in which they are interned.
const PredefinedName predefined_names[] = {
    {&arg, "arg"},
    {&arg2, "arg2"},
    {&Bool, "Bool"},
    {&concat, "concat"},
    {&vorn_abort, "abort"},
    {&copy, "copy"},
    {&Int, "Int"},
    {&in_int, "in_int"},
    {&in_string, "in_string"},
    {&IO, "IO"},
    {&isProto, "isProto"},
    {&length, "length"},
    {&Main, "Main"},
    {&main_meth, "main"},
    {&No_class, "_no_class"},
    {&No_type, "_no_type"},
    {&Object, "Object"},
    {&out_int, "out_int"},
    {&out_string, "out_string"},
    {&prim_slot, "_prim_slot"},
    {&self, "self"},
    {&SELF_TYPE, "SELF_TYPE"},
    {&Str, "String"},
    {&str_field, "_str_field"},
    {&substr, "substr"},
    {&type_name, "type_name"},
    {&val, "_val"},
};

// Interns every predefined name in table order and stores its Symbol in its global. Calling it
// again stores the same Symbols again.
inline void initialize_constants() {
  for (const PredefinedName& name : predefined_names) *name.global = idtable.add_string(name.text);
}

}  // namespace
