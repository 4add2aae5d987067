#!/usr/bin/env python3
"""Random well-typed Vorn programs, for comparing the optimized and the plain runs.

    random_program.py SEED DIR      writes DIR/prog.vorn and DIR/prog.in

The same seed always gives the same program and input. A program has a small class tree under
IO, attributes of every kind, methods that override each other, dynamic and static dispatch,
case, let, loops, Int arithmetic (overflow and division by zero included), comparisons, strings
(substr out of range included), in_int and in_string over its input, dispatch on void and a deep
recursion. Every program ends: a method only calls methods declared before it (the recursion
counts down), and a loop runs a bounded count that nothing else assigns.
"""
import random
import sys

BASIC = ("Int", "Bool", "String")


class Method:
    def __init__(self, index, name, params, ret, owner):
        self.index = index
        self.name = name
        self.params = params  # [(name, type)]
        self.ret = ret
        self.owner = owner


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.names = 0
        self.classes = []  # names, parents first
        self.parent = {}
        self.attrs = {}  # class -> [(name, type)]
        self.methods = []  # every Method, in declaration order
        self.overrides = {}  # class -> [Method it overrides or declares]
        self.fault = self.r.choice(
            ["none", "none", "none", "div", "overflow", "substr", "void", "case", "abort",
             "input"])

    def fresh(self, prefix):
        self.names += 1
        return "%s%d" % (prefix, self.names)

    # ---- types

    def ancestors(self, c):
        chain = []
        while c is not None:
            chain.append(c)
            c = self.parent.get(c)
        return chain

    def conforms(self, t, u):
        if u == "Object" or t == u:
            return True
        if t in BASIC or u in BASIC:
            return False
        return u in self.ancestors(t)

    def subclasses(self, t):
        return [c for c in self.classes if self.conforms(c, t)]

    def visible_attrs(self, c):
        out = []
        for a in reversed(self.ancestors(c)):
            out += self.attrs[a]
        return out

    def visible_methods(self, c):
        seen = {}
        for a in reversed(self.ancestors(c)):
            for m in self.overrides[a]:
                seen[m.name] = m
        return list(seen.values())

    # ---- the class tree and its signatures

    def build_tree(self):
        count = self.r.randint(3, 5)
        for i in range(count):
            name = "K%d" % i
            self.parent[name] = None if i == 0 else "K%d" % self.r.randrange(i)
            self.classes.append(name)
            self.attrs[name] = [(self.fresh("a"), self.attr_type(i)) for _ in
                                range(self.r.randint(1, 3))]
            self.overrides[name] = []
        for k in range(self.r.randint(5, 9)):
            owner = self.r.choice(self.classes)
            params = [(self.fresh("p"), self.value_type()) for _ in range(self.r.randint(0, 3))]
            m = Method(k, self.fresh("m"), params, self.value_type(), owner)
            self.methods.append(m)
            self.overrides[owner].append(m)
            for c in self.classes:
                if c != owner and self.conforms(c, owner) and self.r.random() < 0.5:
                    self.overrides[c].append(m)

    def attr_type(self, i):
        return self.r.choice(["Int", "Int", "Bool", "String"] + ["K%d" % j for j in range(i)])

    def value_type(self):
        return self.r.choice(["Int", "Int", "Int", "Bool", "String"] + self.classes)

    # ---- expressions

    def expr(self, t, ctx, depth):
        """An expression whose static type conforms to t."""
        if t == "Int":
            return self.int_expr(ctx, depth)
        if t == "Bool":
            return self.bool_expr(ctx, depth)
        if t == "String":
            return self.str_expr(ctx, depth)
        return self.obj_expr(t, ctx, depth)

    def var_of(self, t, ctx):
        names = [n for n, vt in ctx["vars"] if self.conforms(vt, t)]
        return self.r.choice(names) if names else None

    def call_of(self, t, ctx, depth):
        """A dispatch returning something that conforms to t, or None."""
        limit = ctx["index"]
        options = []
        for c in self.classes:
            for m in self.visible_methods(c):
                if m.index < limit and self.conforms(m.ret, t):
                    options.append((c, m))
        if not options or depth <= 0:
            return None
        c, m = self.r.choice(options)
        args = ", ".join(self.expr(pt, ctx, depth - 1) for _, pt in m.params)
        here = ctx["cls"]
        if self.conforms(here, c) and self.r.random() < 0.4:
            return "%s(%s)" % (m.name, args)
        receiver = self.obj_expr(c, ctx, depth - 1, non_void=True)
        if self.r.random() < 0.25:
            at = self.r.choice([a for a in self.ancestors(c) if m in self.visible_methods(a)])
            return "(%s)@%s.%s(%s)" % (receiver, at, m.name, args)
        return "(%s).%s(%s)" % (receiver, m.name, args)

    def leaf_int(self, ctx):
        v = self.var_of("Int", ctx)
        if v and self.r.random() < 0.6:
            return v
        return str(self.r.choice([0, 1, 2, 3, 5, 7, 10, 100, 1000, 65536, 2147483647,
                                  self.r.randint(0, 50)]))

    def int_expr(self, ctx, depth):
        if depth <= 0:
            return self.leaf_int(ctx)
        k = self.r.randrange(17)
        d = depth - 1
        if k < 3:
            op = self.r.choice(["+", "-", "*", "+", "-"])
            return "(%s %s %s)" % (self.int_expr(ctx, d), op, self.int_expr(ctx, d))
        if k == 3:
            divisor = self.r.choice(["3", "7", "(%s + 1)" % self.r.choice(["1", "2"])])
            if self.fault == "div" and self.r.random() < 0.3:
                divisor = "(%s - %s)" % ((self.leaf_int(ctx),) * 2)
            return "(%s / %s)" % (self.int_expr(ctx, d), divisor)
        if k == 4:
            return "~%s" % self.int_expr(ctx, d)
        if k == 5:
            return "(if %s then %s else %s fi)" % (self.bool_expr(ctx, d), self.int_expr(ctx, d),
                                                   self.int_expr(ctx, d))
        if k == 6:
            return self.let_expr("Int", ctx, d)
        if k == 7:
            call = self.call_of("Int", ctx, d)
            if call:
                return call
        if k == 8:
            return "(%s).length()" % self.str_expr(ctx, d)
        if k == 9 and self.fault == "overflow" and self.r.random() < 0.3:
            return "(2147483647 + %s)" % self.int_expr(ctx, d)
        if k == 10:
            return self.case_expr("Int", ctx, d)
        if k == 11:
            return self.block_expr("Int", ctx, d)
        if k == 12 and ctx["main"] and self.r.random() < 0.5:
            return "in_int()"
        if k == 13:
            v = [n for n, vt in ctx["vars"] if vt == "Int" and n in ctx["assignable"]]
            if v:
                return "(%s <- %s)" % (self.r.choice(v), self.int_expr(ctx, d))
        if k == 14 and ctx["rec"] > 0:
            return "rec(%d)" % self.r.choice([10, 100, 3000])
        return self.leaf_int(ctx)

    def bool_expr(self, ctx, depth):
        if depth <= 0:
            v = self.var_of("Bool", ctx)
            return v if v and self.r.random() < 0.6 else self.r.choice(["true", "false"])
        k = self.r.randrange(10)
        d = depth - 1
        if k < 3:
            op = self.r.choice(["<", "<=", "="])
            return "(%s %s %s)" % (self.int_expr(ctx, d), op, self.int_expr(ctx, d))
        if k == 3:
            return "(not %s)" % self.bool_expr(ctx, d)
        if k == 4:
            return "(%s = %s)" % (self.str_expr(ctx, d), self.str_expr(ctx, d))
        if k == 5:
            t = self.r.choice(self.classes)
            return "(isvoid %s)" % self.obj_expr(t, ctx, d)
        if k == 6:
            t = self.r.choice(self.classes)
            return "(%s = %s)" % (self.obj_expr(t, ctx, d), self.obj_expr(t, ctx, d))
        if k == 7:
            call = self.call_of("Bool", ctx, d)
            if call:
                return call
        if k == 8:
            return "(if %s then %s else %s fi)" % (self.bool_expr(ctx, d),
                                                   self.bool_expr(ctx, d), self.bool_expr(ctx, d))
        return self.r.choice(["true", "false"])

    def str_expr(self, ctx, depth):
        words = ['"a"', '"bc"', '"hello"', '""', '"x y"', '"tab\\t"']
        if depth <= 0:
            v = self.var_of("String", ctx)
            return v if v and self.r.random() < 0.6 else self.r.choice(words)
        k = self.r.randrange(9)
        d = depth - 1
        if k < 2:
            return "(%s).concat(%s)" % (self.str_expr(ctx, d), self.str_expr(ctx, d))
        if k == 2:
            start, size = self.r.choice([("0", "1"), ("1", "1"), ("0", "0")])
            if self.fault == "substr" and self.r.random() < 0.4:
                start, size = self.int_expr(ctx, 0), self.int_expr(ctx, 0)
            return '("hello world").concat(%s).substr(%s, %s)' % (self.str_expr(ctx, d), start,
                                                                  size)
        if k == 3:
            t = self.r.choice(self.classes + ["Int", "Bool", "String"])
            return "(%s).type_name()" % self.expr(t, ctx, d)
        if k == 4:
            call = self.call_of("String", ctx, d)
            if call:
                return call
        if k == 5 and ctx["main"] and self.r.random() < 0.5:
            return "in_string()"
        if k == 6:
            return "(if %s then %s else %s fi)" % (self.bool_expr(ctx, d), self.str_expr(ctx, d),
                                                   self.str_expr(ctx, d))
        return self.r.choice(words)

    def obj_expr(self, t, ctx, depth, non_void=False):
        subs = self.subclasses(t) if t != "Object" else self.classes
        k = self.r.randrange(8) if depth > 0 else 0
        d = depth - 1
        if k == 1 and t != "Object":
            call = self.call_of(t, ctx, d)
            if call:
                return call
        if k == 2 and self.conforms(ctx["cls"], t):
            return "self"
        if k == 3:
            return "(if %s then %s else %s fi)" % (self.bool_expr(ctx, d),
                                                   self.obj_expr(t, ctx, d, non_void),
                                                   self.obj_expr(t, ctx, d, non_void))
        if k == 4 and self.conforms(ctx["cls"], t):
            return "(self).copy()"
        v = self.var_of(t, ctx)
        if v and (not non_void or self.fault == "void") and self.r.random() < 0.6:
            return v
        return "(new %s)" % self.r.choice(subs)

    def let_expr(self, t, ctx, depth):
        vt = self.r.choice(["Int", "Bool", "String"] + self.classes)
        name = self.fresh("v")
        init = "" if self.r.random() < 0.3 else " <- " + self.expr(vt, ctx, depth)
        inner = dict(ctx, vars=ctx["vars"] + [(name, vt)],
                     assignable=ctx["assignable"] | {name})
        return "(let %s : %s%s in %s)" % (name, vt, init, self.expr(t, inner, depth))

    def case_expr(self, t, ctx, depth):
        st = self.r.choice(self.classes + ["Int", "String"])
        scrutinee = self.expr(st, ctx, depth)
        branches = []
        types = self.r.sample(self.classes + ["Int", "String", "Bool"], self.r.randint(1, 3))
        if self.fault != "case" or self.r.random() < 0.5:
            types.append("Object")
        for bt in types:
            name = self.fresh("c")
            inner = dict(ctx, vars=ctx["vars"] + [(name, bt)])
            branches.append("%s : %s => %s;" % (name, bt, self.expr(t, inner, depth)))
        return "(case %s of %s esac)" % (scrutinee, " ".join(branches))

    def block_expr(self, t, ctx, depth):
        parts = [self.statement(ctx, depth) for _ in range(self.r.randint(1, 2))]
        parts.append(self.expr(t, ctx, depth))
        return "{ %s; }" % "; ".join(parts)

    def accumulating_loop(self, ctx):
        """A counting loop that adds into one or two Int variables: without calls in it, the
        optimized code keeps its variables in registers."""
        i, own = self.fresh("i"), self.fresh("s")
        targets = [n for n, vt in ctx["vars"] if vt == "Int" and n in ctx["assignable"]]
        if not targets or self.r.random() < 0.6:
            targets.append(own)
        body_ctx = dict(ctx, vars=ctx["vars"] + [(i, "Int"), (own, "Int")])
        steps = []
        for target in self.r.sample(targets, min(len(targets), self.r.randint(1, 2))):
            op = self.r.choice(["+", "-", "*", "+"])
            step = (self.int_expr(body_ctx, 1) if self.r.random() < 0.5
                    else self.r.choice([i, str(self.r.randint(0, 9))]))
            steps.append("%s <- %s %s %s" % (target, target, op, step))
        return ("(let %s : Int <- 0, %s : Int <- %d in { while %s < %d loop { %s; %s <- %s + 1; } "
                "pool; out_int(%s).out_string(\"\\n\"); })"
                % (i, own, self.r.randint(0, 9), i, self.r.randint(1, 30), "; ".join(steps), i, i,
                   own))

    def tested_receiver(self, ctx):
        """Dispatches on a variable that a test has found not void: in a loop that makes it
        void after a few rounds, or in the else branch of an isvoid test."""
        t = self.r.choice(self.classes)
        methods = [m for m in self.visible_methods(t) if m.index < ctx["index"]]
        if not methods:
            return None
        m = self.r.choice(methods)
        n, c = self.fresh("n"), self.fresh("c")
        call = "%s.%s(%s)" % (n, m.name, ", ".join(self.expr(pt, ctx, 0) for _, pt in m.params))
        start = self.obj_expr(t, ctx, 1)
        if self.r.random() < 0.3:
            return "(let %s : %s <- %s in if isvoid %s then 0 else { %s; 0; } fi)" % (
                n, t, start, n, call)
        after = "; " + call if self.fault == "void" and self.r.random() < 0.5 else ""
        return ("(let %s : %s <- %s, %s : Int <- 0 in while not isvoid %s loop { %s <- %s + 1; "
                "%s; if %s = %d then %s <- (let z : %s in z) else %s fi%s; } pool)"
                % (n, t, start, c, n, c, c, call, c, self.r.randint(1, 3), n, t, n, after))

    def statement(self, ctx, depth):
        """An expression for its effect: output, a loop, an assignment."""
        k = self.r.randrange(8)
        if k == 6:
            loop = self.accumulating_loop(ctx)
            if loop:
                return loop
        if k == 7:
            tested = self.tested_receiver(ctx)
            if tested:
                return tested
        if k < 2:
            return "out_int(%s).out_string(\"\\n\")" % self.int_expr(ctx, depth)
        if k == 2:
            return "out_string(%s).out_string(\"\\n\")" % self.str_expr(ctx, depth)
        if k == 3:
            i = self.fresh("i")
            body_ctx = dict(ctx, vars=ctx["vars"] + [(i, "Int")])
            body = self.statement(body_ctx, depth - 1)
            return ("(let %s : Int <- 0 in while %s < %d loop { %s; %s <- %s + 1; } pool)"
                    % (i, i, self.r.randint(1, 4), body, i, i))
        if k == 4 and ctx["assignable"]:
            name = self.r.choice(sorted(ctx["assignable"]))
            vt = dict(ctx["vars"])[name]
            return "%s <- %s" % (name, self.expr(vt, ctx, depth))
        if k == 5 and self.fault == "abort" and self.r.random() < 0.2:
            return "(if %s then abort() else 0 fi)" % self.bool_expr(ctx, 1)
        if k == 5 and self.fault == "void" and self.r.random() < 0.3:
            t = self.r.choice(self.classes)
            m = self.r.choice(self.visible_methods(t) or [None])
            if m is not None and m.index < ctx["index"]:
                args = ", ".join(self.expr(pt, ctx, 0) for _, pt in m.params)
                return "(let z : %s in z).%s(%s)" % (t, m.name, args)
        return "out_int(%s).out_string(\"\\n\")" % self.int_expr(ctx, depth)

    # ---- classes

    def context(self, cls, index, params, main=False):
        attrs = self.visible_attrs(cls)
        return {"cls": cls, "index": index, "vars": attrs + params,
                "assignable": {n for n, _ in attrs}, "main": main,
                "rec": 1 if index > 0 else 0}

    def method_text(self, cls, m):
        ctx = self.context(cls, m.index, m.params)
        formals = ", ".join("%s : %s" % p for p in m.params)
        body = self.block_expr(m.ret, ctx, 3)
        return "  %s(%s) : %s { %s };" % (m.name, formals, m.ret, body)

    def attr_init(self, t):
        if t == "Int":
            return " <- %s" % self.r.choice(["~3", "0", "17", "100"])
        if t == "String":
            return ' <- "s%d"' % self.r.randint(0, 9)
        if t == "Bool":
            return " <- %s" % self.r.choice(["true", "false"])
        return " <- new %s" % t if self.r.random() < 0.3 and t in self.classes[:1] else ""

    def class_text(self, cls):
        parent = self.parent[cls] or "IO"
        lines = ["class %s inherits %s {" % (cls, parent)]
        for name, t in self.attrs[cls]:
            init = self.attr_init(t) if cls != "K0" or t != "K0" else ""
            lines.append("  %s : %s%s;" % (name, t, init))
        if cls == "K0":
            lines.append("  rec(n : Int) : Int { if n = 0 then 0 else 1 + rec(n - 1) fi };")
        for m in self.overrides[cls]:
            lines.append(self.method_text(cls, m))
        lines.append("};")
        return "\n".join(lines)

    def main_text(self):
        self.parent["Main"] = "K0"
        self.attrs["Main"] = [("o", "K0")]
        self.overrides["Main"] = []
        ctx = self.context("Main", len(self.methods), [], main=True)
        statements = [self.statement(ctx, 3) for _ in range(self.r.randint(6, 12))]
        body = ";\n      ".join(statements)
        return ("class Main inherits K0 {\n  o : K0 <- new K0;\n"
                "  main() : Object {\n    {\n      %s;\n    }\n  };\n};" % body)

    def input_text(self):
        lines = []
        for _ in range(self.r.randint(0, 8)):
            k = self.r.randrange(5)
            if k == 0:
                lines.append(str(self.r.randint(-1000, 1000)))
            elif k == 1:
                lines.append("  +%d rest" % self.r.randint(0, 99))
            elif k == 2 and self.fault == "input":
                lines.append("99999999999")
            else:
                lines.append(self.r.choice(["word", "two words", "", "12abc"]))
        return "".join(l + "\n" for l in lines)

    def program(self):
        self.build_tree()
        parts = [self.class_text(c) for c in self.classes]
        parts.append(self.main_text())
        return "\n\n".join(parts) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: random_program.py SEED DIR")
    g = Generator(int(sys.argv[1]))
    text = g.program()
    with open(sys.argv[2] + "/prog.vorn", "w") as f:
        f.write("-- random program, seed %s\n" % sys.argv[1])
        f.write(text)
    with open(sys.argv[2] + "/prog.in", "w") as f:
        f.write(g.input_text())


if __name__ == "__main__":
    main()
