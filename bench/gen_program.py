#!/usr/bin/env python3
"""Generates a syntactically valid Vorn program of about the requested size, for the parser's
benchmark. Deterministic from the seed.

The program has many classes with attributes and methods whose bodies use every kind of
expression at realistic depths, with comments, string constants with escapes, and keywords in
varied case. No name spells a keyword, so the whole text parses without error (it is not meant
to pass the analyzer).

Usage: gen_program.py SIZE [--seed N] [-o FILE]     SIZE in bytes, with an optional K or M suffix
"""
import argparse
import random
import sys

KEYWORDS = {"class", "else", "false", "fi", "if", "in", "inherits", "isvoid", "let", "loop",
            "pool", "then", "while", "case", "esac", "new", "of", "not", "true"}

WORDS = """get set value count index node list tree item name size buffer token next prev head
tail left right parent child root key data result total sum max min first last start end open
close read write print input output stream file line text string char byte number digit flag
mode state status error message level depth width height length area point shape circle square
color pixel image frame window view model cell grid row column table map hash bucket entry
record field call arg param local scope stack queue heap cache store load save push pop peek
insert remove update find search sort merge split join copy equal compare match filter fold
apply visit walk scan emit gen code expr block cond branch type object event signal timer clock
time date price cost amount balance account owner user group role rule limit bound range offset
delta ratio factor scale weight score rank vote done ready valid empty full dirty active""".split()

BASIC_TYPES = ["Int", "Int", "String", "String", "Bool", "Object", "IO", "SELF_TYPE"]


def parse_size(text):
    text = text.strip().upper()
    scale = {"K": 1024, "M": 1024 * 1024}.get(text[-1:], 1)
    return int(float(text.rstrip("KM")) * scale)


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.classes = []
        self.vocabulary = self.make_vocabulary(600)

    def make_vocabulary(self, n):
        names = set()
        while len(names) < n:
            words = [self.r.choice(WORDS) for _ in range(self.r.choice((1, 2, 2, 3)))]
            name = words[0] + "".join(w.capitalize() for w in words[1:])
            if self.r.random() < 0.3:
                name = "_".join(words)
            if name.lower() not in KEYWORDS:
                names.add(name)
        return sorted(names)

    def name(self):
        # a skewed choice: a few names are very common, as in real code
        return self.vocabulary[int(len(self.vocabulary) * self.r.random() ** 2)]

    def keyword(self, word):
        x = self.r.random()
        return word if x < 0.9 else word.capitalize() if x < 0.96 else word.upper()

    def type_name(self):
        if self.classes and self.r.random() < 0.4:
            return self.r.choice(self.classes[-40:])
        return self.r.choice(BASIC_TYPES)

    def string(self):
        parts = []
        for _ in range(self.r.choice((0, 1, 2, 3, 4, 6))):
            x = self.r.random()
            parts.append(self.r.choice(WORDS) if x < 0.8 else
                         self.r.choice(("\\t", "\\n", "\\\"", "\\\\", ": ", "42")))
        return '"' + " ".join(parts) + '"'

    def leaf(self):
        x = self.r.random()
        if x < 0.6:
            return self.r.choice(("self", self.name(), self.name()))
        if x < 0.8:
            return str(self.r.randrange(0, 10 ** self.r.randrange(1, 7)))
        if x < 0.95:
            return self.string()
        return self.r.choice(("true", "false", "tRUE", "fAlse"))

    def args(self, depth):
        return ", ".join(self.expr(depth + 1) for _ in range(self.r.choice((0, 1, 1, 2, 3))))

    def primary(self, depth):
        if depth > 2 or self.r.random() < 0.5 + 0.15 * depth:
            return self.leaf()
        x = self.r.random()
        if x < 0.3:
            return self.name() + "(" + self.args(depth) + ")"
        if x < 0.4:
            return self.keyword("new") + " " + self.type_name()
        if x < 0.55:
            return "(" + self.expr(depth + 1) + ")"
        if x < 0.7:
            return " ".join((self.keyword("if"), self.expr(depth + 1), self.keyword("then"),
                             self.expr(depth + 1), self.keyword("else"), self.expr(depth + 1),
                             self.keyword("fi")))
        if x < 0.78:
            return " ".join((self.keyword("while"), self.expr(depth + 1), self.keyword("loop"),
                             self.expr(depth + 1), self.keyword("pool")))
        if x < 0.86:
            branches = " ".join(f"{self.name()} : {self.type_name()} => {self.expr(depth + 1)};"
                                for _ in range(self.r.randrange(1, 4)))
            return f"{self.keyword('case')} {self.expr(depth + 1)} {self.keyword('of')} " \
                   f"{branches} {self.keyword('esac')}"
        if x < 0.94:
            return "{ " + " ".join(self.expr(depth + 1) + ";"
                                   for _ in range(self.r.randrange(1, 4))) + " }"
        bindings = ", ".join(f"{self.name()} : {self.type_name()}" +
                             (f" <- {self.expr(depth + 1)}" if self.r.random() < 0.6 else "")
                             for _ in range(self.r.randrange(1, 3)))
        return f"({self.keyword('let')} {bindings} {self.keyword('in')} {self.expr(depth + 1)})"

    def postfix(self, depth):
        e = self.primary(depth)
        while self.r.random() < 0.3 / (depth + 1):
            static = "@" + self.type_name() if self.r.random() < 0.1 else ""
            e += f"{static}.{self.name()}({self.args(depth)})"
        return e

    def unary(self, depth):
        x = self.r.random()
        if x < 0.03:
            return "~" + self.postfix(depth)
        if x < 0.05:
            return self.keyword("isvoid") + " " + self.postfix(depth)
        return self.postfix(depth)

    def expr(self, depth=0):
        x = self.r.random()
        if x < 0.08:
            return self.name() + " <- " + self.expr(depth + 1)
        if x < 0.1:
            return self.keyword("not") + " " + self.expr(depth + 1)
        e = self.unary(depth)
        while self.r.random() < 0.3 / (depth + 1):
            e += " " + self.r.choice("+-*/") + " " + self.unary(depth + 1)
        if self.r.random() < 0.1:
            e += " " + self.r.choice(("<", "<=", "=")) + " " + self.unary(depth + 1)
        return e

    def method(self):
        formals = ", ".join(f"{self.name()} : {self.type_name()}"
                            for _ in range(self.r.choice((0, 0, 1, 1, 2, 3))))
        statements = "".join(f"            {self.expr()};\n" for _ in range(self.r.randrange(1, 8)))
        comment = "    -- " + " ".join(self.r.sample(WORDS, 6)) + "\n" if self.r.random() < 0.3 else ""
        return (f"{comment}    {self.name()}({formals}) : {self.type_name()} {{\n"
                f"        {{\n{statements}        }}\n    }};\n")

    def cls(self):
        name = "".join(w.capitalize() for w in self.r.sample(WORDS, 2)) + str(len(self.classes))
        parent = f" {self.keyword('inherits')} {self.r.choice(self.classes[-20:])}" \
            if self.classes and self.r.random() < 0.4 else ""
        self.classes.append(name)
        text = f"(* {' '.join(self.r.sample(WORDS, 8))}\n   (* nested *) *)\n"
        text += f"{self.keyword('class')} {name}{parent} {{\n"
        for _ in range(self.r.randrange(1, 6)):
            init = f" <- {self.expr(2)}" if self.r.random() < 0.5 else ""
            text += f"    {self.name()} : {self.type_name()}{init};\n"
        for _ in range(self.r.randrange(1, 8)):
            text += self.method()
        return text + "};\n\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("size")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-o", "--output")
    args = ap.parse_args()
    target = parse_size(args.size)
    gen = Generator(args.seed)
    out = open(args.output, "w", newline="\n") if args.output else sys.stdout
    written = 0
    while written < target:
        text = gen.cls()
        out.write(text)
        written += len(text)
    if args.output:
        out.close()


if __name__ == "__main__":
    main()
