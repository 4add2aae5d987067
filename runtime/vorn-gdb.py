# gdb's printer for the objects of a Vorn program: an object that is not an Int, a Bool or a String
# shows as its dynamic class and its address ("Square at 0x2faff028"), void as "void".
#
# The debugging information that vornc writes describes such a variable as a pointer to a
# structure named after its declared class, with no members; this printer replaces gdb's
# "(struct Shape *) 0x2faff028" by the class the object really has, read from its tag and the
# program's class_nameTab (the table of the classes' names as String objects: the length, an
# Int object, at offset 12, the characters at 16). Int, Bool and String variables are numbers,
# true/false and text already. `vornc --debug` loads this file; in a gdb of one's own:
# `source PREFIX/share/vorn/vorn-gdb.py`.
import struct

import gdb


def read_word(address):
    return struct.unpack("<i", gdb.selected_inferior().read_memory(address, 4).tobytes())[0]


def class_name(address):
    tag = read_word(address)
    table = int(gdb.parse_and_eval("(int) &class_nameTab"))
    name = read_word(table + 4 * tag)
    length = read_word(read_word(name + 12) + 12)
    return gdb.selected_inferior().read_memory(name + 16, length).tobytes().decode()


class ObjectPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        address = int(self.value) & 0xFFFFFFFF
        if address == 0:
            return "void"
        try:
            return "%s at 0x%x" % (class_name(address), address)
        except gdb.MemoryError:
            return "0x%x (not an object)" % address


def is_vorn_object(value):
    pointer = value.type.strip_typedefs()
    if pointer.code != gdb.TYPE_CODE_PTR:
        return False
    target = pointer.target()
    return target.code == gdb.TYPE_CODE_STRUCT and target.name is not None and \
        len(target.fields()) == 0


def lookup(value):
    return ObjectPrinter(value) if is_vorn_object(value) else None


gdb.pretty_printers.append(lookup)
