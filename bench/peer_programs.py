#!/usr/bin/env python3
"""One program description, written out in Vorn, C and Lua, for comparing compile speed.

A description is a list of classes; each class has a parent (or none), attributes with their
initial values and methods whose bodies are a list of statements over formals, locals and the
class's own attributes. The three writers put one statement per line and use the same classes,
attributes, methods, statements and expressions:

- Vorn: the class as written; the locals of a method are one `let` around a block.
- C: a struct per class (the parent's struct as its first member), an init function per class
  (the attribute initializers), a `new` function, one function per method taking `self` first;
  calls are resolved to the defining class's function at generation time.
- Lua: a table per class with a metatable chain to its parent, `new` and `init` functions, and
  one function per method (`function K:m(...)`).

The Vorn text passes the analyzer, so vornc compiles it to assembly; the C text compiles with
`tcc -c`, the Lua text with `luac5.4 -p`. The programs are only compiled, never run.

Shapes (deterministic from the seed):
  program N   N classes of mixed size (about 1 KB of Vorn each), some inheriting earlier ones
  chain N     class C{i} inherits C{i-1}: an attribute, a method and an override each
  tree N      class C{i} inherits C{(i-1)/4}: the same features as the chain
  methods N   one class with N methods, each calling the one before

Usage: peer_programs.py SHAPE N [--seed S] -o BASE   writes BASE.vorn, BASE.c and BASE.lua
"""
import argparse
import random

# ---------------------------------------------------------------------------------------------
# The description.


class Method:
    def __init__(self, name, owner, formals):
        self.name = name
        self.owner = owner        # the class that defines it
        self.formals = formals    # names; every formal is an Int
        self.locals = []          # (name, initial expression)
        self.statements = []
        self.result = None        # the expression of the method's value (an Int)


class Class:
    def __init__(self, name, parent):
        self.name = name
        self.parent = parent      # a Class or None
        self.attributes = []      # (name, type, initial expression or None); type is
                                  # "Int", "Bool", "String" or a Class
        self.methods = []

    def ancestors(self):
        c = self
        while c is not None:
            yield c
            c = c.parent

    def find_method(self, name):
        for c in self.ancestors():
            for m in c.methods:
                if m.name == name:
                    return m
        return None

    def visible_methods(self):
        """Methods callable on this class: own and inherited, nearest definition first."""
        seen = {}
        for c in self.ancestors():
            for m in c.methods:
                seen.setdefault(m.name, m)
        return list(seen.values())


# Expressions are tuples: ("int", n), ("str", text), ("bool", b), ("local", name),
# ("attr", name), ("bin", op, left, right) with op in + - * / < <= =, ("not", e),
# ("call", method, args) on self, ("send", attr name, method, args) on an attribute's object,
# ("new", class), ("length", attr name) of a String attribute.
# Statements: ("set", target, e) where target is ("local", name) or ("attr", name),
# ("if", cond, statement, statement), ("while", cond, statement).


class Describer:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def int_expr(self, method, cls, depth=0):
        r = self.r
        terms = [("local", n) for n, _ in method.locals] + [("local", n) for n in method.formals]
        terms += [("attr", n) for n, t, _ in cls.attributes if t == "Int"]
        e = r.choice(terms) if terms and r.random() < 0.7 else ("int", r.randrange(0, 1000))
        for _ in range(r.choice((0, 1, 1, 2))):
            right = r.choice(terms) if terms and r.random() < 0.5 else ("int", r.randrange(1, 100))
            e = ("bin", r.choice("+-*+-*/"), e, right)
        return e

    def condition(self, method, cls):
        r = self.r
        bools = [n for n, t, _ in cls.attributes if t == "Bool"]
        if bools and r.random() < 0.3:
            e = ("attr", r.choice(bools))
            return ("not", e) if r.random() < 0.5 else e
        return ("bin", r.choice(("<", "<=", "=")), self.int_expr(method, cls, 1),
                self.int_expr(method, cls, 1))

    def target(self, method, cls):
        ints = [("local", n) for n, _ in method.locals]
        ints += [("attr", n) for n, t, _ in cls.attributes if t == "Int"]
        return self.r.choice(ints)

    def call_args(self, callee, method, cls):
        return [self.int_expr(method, cls, 1) for _ in callee.formals]

    def statement(self, method, cls, callable_methods):
        r = self.r
        x = r.random()
        objects = [(n, t) for n, t, _ in cls.attributes if isinstance(t, Class)]
        strings = [n for n, t, _ in cls.attributes if t == "String"]
        bools = [n for n, t, _ in cls.attributes if t == "Bool"]
        if x < 0.30:
            return ("set", self.target(method, cls), self.int_expr(method, cls))
        if x < 0.45:
            return ("if", self.condition(method, cls),
                    ("set", self.target(method, cls), self.int_expr(method, cls)),
                    ("set", self.target(method, cls), self.int_expr(method, cls)))
        if x < 0.55:
            t = self.target(method, cls)
            return ("while", ("bin", "<", t, ("int", r.randrange(10, 1000))),
                    ("set", t, ("bin", "+", t, ("int", r.randrange(1, 10)))))
        if x < 0.70 and callable_methods:
            callee = r.choice(callable_methods)
            return ("set", self.target(method, cls),
                    ("call", callee, self.call_args(callee, method, cls)))
        if x < 0.80 and objects:
            name, other = r.choice(objects)
            if r.random() < 0.3 or not other.visible_methods():
                return ("set", ("attr", name), ("new", other))
            callee = r.choice(other.visible_methods())
            return ("set", self.target(method, cls),
                    ("send", name, callee, self.call_args(callee, method, cls)))
        if x < 0.88 and strings:
            name = r.choice(strings)
            if r.random() < 0.5:
                return ("set", ("attr", name), ("str", self.text()))
            return ("set", self.target(method, cls), ("length", name))
        if x < 0.94 and bools:
            return ("set", ("attr", r.choice(bools)), self.condition(method, cls))
        return ("set", self.target(method, cls), self.int_expr(method, cls))

    def text(self):
        words = "alpha beta gamma delta value count total name item list".split()
        return " ".join(self.r.choice(words) for _ in range(self.r.randrange(1, 4)))

    def attribute(self, cls, k, earlier):
        r = self.r
        x = r.random()
        name = f"{r.choice(('count', 'size', 'flag', 'label', 'link', 'total'))}{k}_{cls.name[1:]}"
        if x < 0.45:
            return (name, "Int", ("int", r.randrange(0, 100)) if r.random() < 0.7 else None)
        if x < 0.60:
            return (name, "Bool", ("bool", r.random() < 0.5) if r.random() < 0.5 else None)
        if x < 0.80:
            return (name, "String", ("str", self.text()) if r.random() < 0.6 else None)
        if earlier:
            return (name, r.choice(earlier[-40:]), None)
        return (name, "Int", None)

    def fill_method(self, m, cls, statements, callable_methods):
        r = self.r
        m.locals = [(f"v{j}", ("int", r.randrange(0, 10)) if j or not m.formals
                     else ("local", m.formals[0])) for j in range(r.choice((1, 2, 2)))]
        m.statements = [self.statement(m, cls, callable_methods) for _ in range(statements)]
        m.result = self.int_expr(m, cls)

    # The shapes.

    def program(self, n):
        r = self.r
        classes = []
        for i in range(n):
            parent = r.choice(classes[-20:]) if classes and r.random() < 0.4 else None
            cls = Class(f"K{i}", parent)
            cls.attributes = [self.attribute(cls, k, classes) for k in range(r.randrange(1, 5))]
            inherited = parent.visible_methods() if parent else []
            count = 1 if r.random() < 0.15 else 2
            for k in range(count):
                own = {m.name for m in cls.methods}
                overridable = [m for m in inherited if m.name not in own]
                if overridable and r.random() < 0.2:
                    old = r.choice(overridable)
                    m = Method(old.name, cls, old.formals)
                else:
                    m = Method(f"m{k}_{i}", cls, [f"p{j}" for j in range(r.choice((0, 1, 1, 2, 3)))])
                callable_methods = inherited + cls.methods
                self.fill_method(m, cls, r.randrange(4, 11), callable_methods)
                cls.methods.append(m)
            classes.append(cls)
        return classes

    def layered(self, n, parent_of):
        """The chain and the tree: class i with one Int attribute, a method of its own calling
        the parent's, and an override of the shared method step."""
        classes = []
        for i in range(n):
            parent = classes[parent_of(i)] if i > 0 else None
            cls = Class(f"C{i}", parent)
            cls.attributes = [(f"a{i}", "Int", ("int", i % 100))]
            step = Method("step", cls, ["x"])
            step.locals = [("v0", ("local", "x"))]
            step.statements = [("set", ("local", "v0"),
                                ("bin", "+", ("local", "v0"), ("attr", f"a{i}")))]
            step.result = ("local", "v0")
            own = Method(f"f{i}", cls, ["x"])
            own.locals = [("v0", ("local", "x"))]
            calls = [parent.find_method(f"f{i - 1}")] if parent and i - 1 == parent_of(i) else []
            calls.append(step)
            own.statements = [("set", ("local", "v0"), ("call", callee, [("local", "v0")]))
                              for callee in calls]
            own.statements.append(("if", ("bin", "<", ("local", "v0"), ("int", 10)),
                                   ("set", ("attr", f"a{i}"), ("local", "v0")),
                                   ("set", ("local", "v0"), ("int", 0))))
            own.result = ("bin", "+", ("local", "v0"), ("int", 1))
            cls.methods = [step, own]
            classes.append(cls)
        return classes

    def chain(self, n):
        return self.layered(n, lambda i: i - 1)

    def tree(self, n):
        return self.layered(n, lambda i: (i - 1) // 4)

    def methods(self, n):
        cls = Class("Many", None)
        cls.attributes = [("base", "Int", ("int", 7))]
        for k in range(n):
            m = Method(f"f{k}", cls, ["x"])
            m.locals = [("v0", ("local", "x"))]
            if k > 0:
                m.statements.append(("set", ("local", "v0"), ("call", cls.methods[-1],
                                                             [("bin", "+", ("local", "v0"),
                                                               ("int", k % 50))])))
            m.statements.append(("set", ("attr", "base"),
                                 ("bin", "+", ("attr", "base"), ("local", "v0"))))
            m.result = ("bin", "*", ("local", "v0"), ("int", 2))
            cls.methods.append(m)
        return [cls]


# ---------------------------------------------------------------------------------------------
# Writers.

VORN_OPS = {"+": "+", "-": "-", "*": "*", "/": "/", "<": "<", "<=": "<=", "=": "="}


def quoted(text):
    return '"' + text + '"'


def joined(texts):
    return ", ".join(texts)


class Writer:
    """Writes expressions and statements in one language: the common forms here, the forms that
    differ between the languages in the class attributes and methods of each subclass."""
    ops = VORN_OPS
    bools = ("false", "true")
    # Statement forms, filled with the texts of their parts.
    assign_form = "{target} <- {value}"
    if_form = "if {cond} then {yes} else {no} fi"
    while_form = "while {cond} loop {body} pool"

    def expr(self, e):
        kind = e[0]
        if kind == "int":
            return str(e[1])
        if kind == "str":
            return quoted(e[1])
        if kind == "bool":
            return self.bools[e[1]]
        if kind == "local":
            return e[1]
        if kind == "attr":
            return self.attr(e[1])
        if kind == "bin":
            return f"{self.operand(e[2])} {self.ops[e[1]]} {self.operand(e[3])}"
        if kind == "not":
            return self.negation(e[1])
        if kind == "call":
            return self.call(e[1], "self", e[2])
        if kind == "send":
            return self.call(e[2], self.attr(e[1]), e[3])
        if kind == "new":
            return self.new(e[1])
        if kind == "length":
            return self.length(self.attr(e[1]))
        raise ValueError(kind)

    def operand(self, e):
        return f"({self.expr(e)})" if e[0] == "bin" else self.expr(e)

    def statement(self, s):
        if s[0] == "set":
            return self.assign_form.format(target=self.expr(s[1]), value=self.expr(s[2]))
        if s[0] == "if":
            return self.if_form.format(cond=self.expr(s[1]), yes=self.statement(s[2]),
                                       no=self.statement(s[3]))
        return self.while_form.format(cond=self.expr(s[1]), body=self.statement(s[2]))


class VornWriter(Writer):
    def attr(self, name):
        return name

    def negation(self, e):
        return f"not {self.expr(e)}"

    def call(self, m, receiver, args):
        prefix = "" if receiver == "self" else receiver + "."
        return f"{prefix}{m.name}({joined(self.expr(a) for a in args)})"

    def new(self, cls):
        return f"new {cls.name}"

    def length(self, text):
        return f"{text}.length()"

    def type_name(self, t):
        return t.name if isinstance(t, Class) else t

    def write(self, classes, out):
        for cls in classes:
            parent = f" inherits {cls.parent.name}" if cls.parent else ""
            out.write(f"class {cls.name}{parent} {{\n")
            for name, t, init in cls.attributes:
                value = f" <- {self.expr(init)}" if init else ""
                out.write(f"    {name} : {self.type_name(t)}{value};\n")
            for m in cls.methods:
                formals = ", ".join(f"{p} : Int" for p in m.formals)
                bindings = ", ".join(f"{n} : Int <- {self.expr(e)}" for n, e in m.locals)
                out.write(f"    {m.name}({formals}) : Int {{\n        let {bindings} in {{\n")
                for s in m.statements:
                    out.write(f"            {self.statement(s)};\n")
                out.write(f"            {self.expr(m.result)};\n        }}\n    }};\n")
            out.write("};\n\n")
        out.write("class Main {\n    main() : Int { 0 };\n};\n")


class CWriter(Writer):
    ops = dict(VORN_OPS, **{"=": "=="})
    bools = ("0", "1")
    assign_form = "{target} = {value};"
    if_form = "if ({cond}) {yes} else {no}"
    while_form = "while ({cond}) {body}"

    def attr(self, name):
        return f"self->{name}"

    def negation(self, e):
        return f"!{self.operand(e)}"

    def call(self, m, receiver, args):
        actuals = "".join(", " + self.expr(a) for a in args)
        return f"{m.owner.name}_{m.name}((struct {m.owner.name} *){receiver}{actuals})"

    def new(self, cls):
        return f"{cls.name}_new()"

    def length(self, text):
        return f"str_length({text})"

    def field_type(self, t):
        if isinstance(t, Class):
            return f"struct {t.name} *"
        return "const char *" if t == "String" else "int "

    def write(self, classes, out):
        out.write("extern void *alloc_object(unsigned long size);\n"
                  "extern int str_length(const char *s);\n\n")
        for cls in classes:
            n = cls.name
            out.write(f"struct {n} {{\n")
            if cls.parent:
                out.write(f"    struct {cls.parent.name} base;\n")
            for name, t, _ in cls.attributes:
                out.write(f"    {self.field_type(t)}{name};\n")
            out.write("};\n\n")
            out.write(f"void {n}_init(struct {n} *self) {{\n")
            if cls.parent:
                out.write(f"    {cls.parent.name}_init(&self->base);\n")
            for name, t, init in cls.attributes:
                if init:
                    out.write(f"    self->{name} = {self.expr(init)};\n")
            out.write("}\n\n")
            out.write(f"struct {n} *{n}_new(void) {{\n"
                      f"    struct {n} *self = alloc_object(sizeof(struct {n}));\n"
                      f"    {n}_init(self);\n    return self;\n}}\n\n")
            for m in cls.methods:
                formals = "".join(f", int {p}" for p in m.formals)
                out.write(f"int {n}_{m.name}(struct {n} *self{formals}) {{\n")
                for name, e in m.locals:
                    out.write(f"    int {name} = {self.expr(e)};\n")
                for s in m.statements:
                    out.write(f"    {self.statement(s)}\n")
                out.write(f"    return {self.expr(m.result)};\n}}\n\n")
        out.write("int main(void) {\n    return 0;\n}\n")


class LuaWriter(Writer):
    ops = dict(VORN_OPS, **{"/": "//", "=": "=="})
    assign_form = "{target} = {value}"
    if_form = "if {cond} then {yes} else {no} end"
    while_form = "while {cond} do {body} end"

    def attr(self, name):
        return f"self.{name}"

    def negation(self, e):
        return f"not {self.operand(e)}"

    def call(self, m, receiver, args):
        return f"{receiver}:{m.name}({joined(self.expr(a) for a in args)})"

    def new(self, cls):
        return f"{cls.name}.new()"

    def length(self, text):
        return f"#{text}"

    def write(self, classes, out):
        for cls in classes:
            n = cls.name
            base = cls.parent.name if cls.parent else "Object"
            out.write(f"{n} = setmetatable({{}}, {{__index = {base}}})\n{n}.__index = {n}\n")
            out.write(f"function {n}.new()\n    local self = setmetatable({{}}, {n})\n"
                      f"    self:init()\n    return self\nend\n")
            out.write(f"function {n}:init()\n    {base}.init(self)\n")
            for name, t, init in cls.attributes:
                if init:
                    out.write(f"    self.{name} = {self.expr(init)}\n")
            out.write("end\n")
            for m in cls.methods:
                out.write(f"function {n}:{m.name}({', '.join(m.formals)})\n")
                for name, e in m.locals:
                    out.write(f"    local {name} = {self.expr(e)}\n")
                for s in m.statements:
                    out.write(f"    {self.statement(s)}\n")
                out.write(f"    return {self.expr(m.result)}\nend\n")
            out.write("\n")


LUA_PRELUDE = "Object = {}\nObject.__index = Object\nfunction Object.init(self)\nend\n\n"

SHAPES = ("program", "chain", "tree", "methods")


def write_program(shape, n, seed, base):
    """Writes base.vorn, base.c and base.lua for the shape; returns the three paths."""
    classes = getattr(Describer(seed), shape)(n)
    paths = (base + ".vorn", base + ".c", base + ".lua")
    with open(paths[0], "w") as out:
        VornWriter().write(classes, out)
    with open(paths[1], "w") as out:
        CWriter().write(classes, out)
    with open(paths[2], "w") as out:
        out.write(LUA_PRELUDE)
        LuaWriter().write(classes, out)
    return paths


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("shape", choices=SHAPES)
    ap.add_argument("n", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-o", "--output", required=True, help="base name of the three files")
    args = ap.parse_args()
    write_program(args.shape, args.n, args.seed, args.output)


if __name__ == "__main__":
    main()
