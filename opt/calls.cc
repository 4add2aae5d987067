// Direct calls: see calls.h.
#include "opt/calls.h"

#include "cgen/line_marks.h"
#include "opt/hierarchy.h"
#include "opt/names.h"
#include "opt/non_void.h"

namespace vorn::opt {

namespace {

namespace line_marks = vorn::cgen::line_marks;

// Whether the expression's value is an object for certain: self, a variable a test has found
// not void (non_void.h), a new object or a constant.
bool never_void(Expression e, CgenEnvironment* env) {
  if (auto* object = dynamic_cast<object_class*>(e))
    return object->name == names().self || known_non_void(e, env);
  return dynamic_cast<new__class*>(e) != nullptr || dynamic_cast<int_const_class*>(e) != nullptr ||
         dynamic_cast<string_const_class*>(e) != nullptr ||
         dynamic_cast<bool_const_class*>(e) != nullptr;
}

// The method that the dispatch runs whatever the receiver's class, or null.
MethodBinding* target_of(Expression receiver, Symbol static_type, Symbol method,
                         CgenEnvironment* env) {
  if (static_type != nullptr) return hierarchy().implementation(static_type, method);
  Symbol type = receiver->get_type();
  if (type == names().self_type) type = env->class_name;
  return hierarchy().sole_implementation(type, method);
}

// The attribute index that the method reads and returns, when its body does nothing else (a
// getter, which cannot fail); -1 otherwise.
int getter_attribute(MethodBinding* target) {
  method_class* m = hierarchy().own_method(target->class_name, target->method_name);
  if (m == nullptr || m->formals->len() != 0) return -1;
  auto* read = dynamic_cast<object_class*>(m->expr);
  if (read == nullptr || read->name == names().self) return -1;
  VarBinding* b = hierarchy().node(target->class_name)->attribute_bindings.lookup(read->name);
  return dynamic_cast<AttributeBinding*>(b) != nullptr ? b->offset : -1;
}

// The getter inlined: the receiver, its void check, the load of the attribute into target.
const char* code_inlined_getter(Expression receiver, int attribute, int line, std::ostream& s,
                                CgenEnvironment* env, const char* target) {
  const char* r = receiver->code(s, env, "$a0");
  if (!never_void(receiver, env))
    vorn::cgen::code_void_exit(r, env->label(), line, emit_dispatch_abort, s, env);
  emit_load(target, attribute + 3, r, s);
  return target;
}

}  // namespace

bool inlines_as_getter(Expression receiver, Symbol static_type, Symbol method,
                       CgenEnvironment* env) {
  MethodBinding* target = target_of(receiver, static_type, method, env);
  return target != nullptr && getter_attribute(target) >= 0;
}

const char* code_direct_dispatch(Expression receiver, Symbol static_type, Symbol method,
                                 Expressions args, int line, std::ostream& s,
                                 CgenEnvironment* env, const char* dest) {
  MethodBinding* target = target_of(receiver, static_type, method, env);
  if (target == nullptr) return nullptr;
  line_marks::LineScope here(line);
  int attribute = getter_attribute(target);
  if (attribute >= 0) return code_inlined_getter(receiver, attribute, line, s, env, dest);
  vorn::cgen::code_arguments(args, s, env);
  code_force_dest(receiver, s, env, "$a0");
  int active = env->get_num_active_registers();
  code_save_registers(active, s);
  if (!never_void(receiver, env))
    vorn::cgen::code_void_exit("$a0", env->label(), line, emit_dispatch_abort, s, env);
  vorn::cgen::emit_method_call(target->class_name, target->method_name, s);
  code_restore_registers(active, s);
  return "$a0";
}

}  // namespace vorn::opt
