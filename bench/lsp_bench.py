#!/usr/bin/env python3
"""Measures vorn-lsp: the processor time of the diagnostics of a 5,000-line program after an
edit, of hover, definition and completion on it, and the growth of the server's resident memory
over 10,000 edits of a 1,000-line file (each edit analyzed before the next).

Processor times are the server's own and its analysis children's (utime + stime + cutime +
cstime of /proc/PID/stat), the figure the speed targets name; wall times are the round trips.

Usage: lsp_bench.py [--build BUILD] [--edits N]
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def program(lines):
    """A well-typed program of about `lines` lines: classes of ten lines in chains of ten."""
    out = []
    i = 0
    while len(out) < lines - 6:
        parent = f"C{i - 1}" if i % 10 else "IO"
        out += [
            f"class C{i} inherits {parent} {{",
            f"  a{i} : Int <- {i};",
            f"  s{i} : String <- \"text {i}\";",
            f"  f{i}(x : Int, y : Int) : Int {{",
            f"    let z : Int <- x + y * a{i} in if z < 10 then z else f{i}(z - 1, y) fi",
            "  };",
            f"  g{i}() : String {{ s{i}.concat(\"y\").substr(0, 1) }};",
            f"  h{i}(c : C{i}) : Int {{ c.f{i}(1, 2) + c.g{i}().length() }};",
            "};",
            "",
        ]
        i += 1
    out += ["class Main inherits IO {", f"  c : C{i - 1} <- new C{i - 1};",
            f"  main() : Object {{ out_int(c.f{i - 1}(1, 2)) }};", "};"]
    return "\n".join(out) + "\n"


class Client:
    def __init__(self, exe):
        self.proc = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1

    def send(self, message):
        body = json.dumps(message).encode()
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def receive(self):
        length = 0
        while True:
            line = self.proc.stdout.readline()
            if line in (b"\r\n", b""):
                break
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        return json.loads(self.proc.stdout.read(length))

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        while True:
            m = self.receive()
            if m.get("id") == self.next_id:
                return m

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def wait_for(self, method):
        while True:
            m = self.receive()
            if m.get("method") == method:
                return m

    def cpu(self):
        fields = open(f"/proc/{self.proc.pid}/stat").read().rsplit(")", 1)[1].split()
        return sum(int(f) for f in fields[11:15]) / TICK

    def rss_kb(self):
        for line in open(f"/proc/{self.proc.pid}/status"):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return 0

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        self.proc.wait()


def open_document(client, folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    uri = "file://" + path
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "vorn", "version": 1, "text": text}})
    return uri


def edit(client, uri, version, line, text):
    client.notify("textDocument/didChange", {
        "textDocument": {"uri": uri, "version": version},
        "contentChanges": [{"range": {"start": {"line": line, "character": 0},
                                      "end": {"line": line, "character": len(text)}},
                            "text": text}]})


def timed(client, method, params, runs):
    cpu, wall = [], []
    for _ in range(runs):
        c0, w0 = client.cpu(), time.perf_counter()
        client.request(method, params)
        wall.append(time.perf_counter() - w0)
        cpu.append(client.cpu() - c0)
    return statistics.mean(cpu) * 1000, statistics.median(wall) * 1000


def speed(exe, folder):
    client = Client(exe)
    client.request("initialize", {"capabilities": {}})
    text = program(5000)
    lines = text.split("\n")
    uri = open_document(client, folder, "big.vorn", text)
    client.wait_for("textDocument/publishDiagnostics")
    cpu, wall = [], []
    for n in range(20):
        c0, w0 = client.cpu(), time.perf_counter()
        edit(client, uri, n + 2, 1, f"  a0 : Int <- {n};")
        diagnostics = client.wait_for("textDocument/publishDiagnostics")
        wall.append(time.perf_counter() - w0)
        cpu.append(client.cpu() - c0)
    assert diagnostics["params"]["diagnostics"] == [], diagnostics
    print(f"program: {len(lines)} lines, {len(text)} bytes")
    print(f"diagnostics after an edit: {statistics.mean(cpu) * 1000:.1f} ms processor "
          f"(mean of 20), {statistics.median(wall) * 1000:.1f} ms wall (median)")
    last = len(lines) - 4
    at = {"textDocument": {"uri": uri}}
    hover = dict(at, position={"line": 4003, "character": 28})
    definition = dict(at, position={"line": 4007, "character": 28})
    completion = dict(at, position={"line": 4007, "character": 27})
    for name, method, params in (("hover", "textDocument/hover", hover),
                                 ("definition", "textDocument/definition", definition),
                                 ("completion", "textDocument/completion", completion)):
        c, w = timed(client, method, params, 200)
        print(f"{name}: {c:.2f} ms processor (mean of 200), {w:.2f} ms wall (median)")
    assert last > 0
    client.close()


def memory(exe, folder, edits):
    client = Client(exe)
    client.request("initialize", {"capabilities": {}})
    text = program(1000)
    uri = open_document(client, folder, "mid.vorn", text)
    hover = {"textDocument": {"uri": uri}, "position": {"line": 3, "character": 6}}

    def run(first, count):
        for n in range(first, first + count):
            edit(client, uri, n + 2, 1, f"  a0 : Int <- {n};")
            client.request("textDocument/hover", hover)  # analyzes the edit first
    run(0, 100)
    warm = client.rss_kb()
    t0 = time.perf_counter()
    run(100, edits)
    after = client.rss_kb()
    print(f"memory: {warm} kB resident after 100 edits, {after} kB after {edits} more "
          f"(x{after / warm:.2f}; {time.perf_counter() - t0:.0f} s)")
    client.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--edits", type=int, default=10000)
    args = parser.parse_args()
    exe = os.path.join(args.build, "vorn-lsp")
    with tempfile.TemporaryDirectory() as folder:
        speed(exe, folder)
        memory(exe, folder, args.edits)


if __name__ == "__main__":
    main()
