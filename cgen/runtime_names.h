// The names of the runtime system in the generated code: the routines the output calls, the
// collector routines the data section names, and the labels the output defines for the runtime.
// They are fixed here and nowhere else.
#pragma once

namespace vorn::cgen::runtime_names {

// Routines the generated code calls with jal.
constexpr char object_copy[] = "Object.copy";
constexpr char equality_test[] = "equality_test";
constexpr char dispatch_abort[] = "_dispatch_abort";
constexpr char case_abort[] = "_case_abort";
constexpr char case_abort2[] = "_case_abort2";
constexpr char gc_check[] = "_gc_check";
constexpr char gc_assign[] = "_GenGC_Assign";
// Called only by the optimized code (opt/): a new Int of the value in $a2.
constexpr char new_int[] = "_new_int";

// Collector routines that the data section names, by collector (the value of cgen_Memmgr).
constexpr const char* gc_init_names[] = {"_NoGC_Init", "_GenGC_Init", "_ScnGC_Init"};
constexpr const char* gc_collect_names[] = {"_NoGC_Collect", "_GenGC_Collect", "_ScnGC_Collect"};

// Labels the output defines and declares global for the runtime, in declaration order.
constexpr const char* global_data_labels[] = {
    "class_nameTab", "Main_protObj", "Int_protObj",  "String_protObj", "bool_const0",
    "bool_const1",   "_int_tag",     "_bool_tag",    "_string_tag"};
constexpr const char* int_tag = "_int_tag";
constexpr const char* bool_tag = "_bool_tag";
constexpr const char* string_tag = "_string_tag";
constexpr const char* memmgr_initializer = "_MemMgr_INITIALIZER";
constexpr const char* memmgr_collector = "_MemMgr_COLLECTOR";
constexpr const char* memmgr_test = "_MemMgr_TEST";
constexpr const char* heap_start = "heap_start";
constexpr const char* global_text_labels[] = {"Main_init", "Int_init", "String_init", "Bool_init",
                                              "Main.main"};

// The first word of the table of line marks (cgen/line_marks.h), by which the runtime knows it.
constexpr int line_table_magic = 1414417494;

// Labels the output defines without declaring them global.
constexpr const char* class_name_table = "class_nameTab";
constexpr const char* class_object_table = "class_objTab";

}  // namespace vorn::cgen::runtime_names
