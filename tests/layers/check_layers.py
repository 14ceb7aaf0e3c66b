#!/usr/bin/env python3
"""Checks that the layers hold.

check_layers.py includes LAYERS SRC    quoted includes and system headers
check_layers.py symbols LAYERS         what each layer's archive leaves undefined
check_layers.py interfaces LAYERS      libraries a layer hands on to those above

LAYERS has one line per layer, tab-separated: its folder under src/, its
archive (or -), the folders of every layer below it (comma-separated), and
the libraries other than layers it links PUBLIC (comma-separated).
Each finding is one line on standard output; the exit code is 1 when there
is any, 2 when the check could not run.
"""
import os
import re
import subprocess
import sys

# POSIX, Linux and curses headers: the platform layer's business only.
SYSTEM_HEADERS = re.compile(
    r"^(unistd|fcntl|termios|termio|poll|curses|ncurses|ncursesw/.*|term|panel|menu|form|dirent|signal|"
    r"pthread|sched|semaphore|spawn|pty|utmp|pwd|grp|dlfcn|iconv|langinfo|libgen|syslog|netdb|mqueue|aio|"
    r"glob|fnmatch|wordexp|utime|wait|execinfo|paths|sys/.*|linux/.*|asm/.*|arpa/.*|netinet/.*|net/.*)\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")
PLATFORM = "platform"


class Layer:
    def __init__(self, folder, archive, below, public):
        self.folder, self.archive = folder, archive
        self.below = set(below)
        self.public = public


def read_layers(path):
    layers = {}
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            cols = (line.split("\t") + ["", "", "", ""])[:4]
            split = lambda c: [x for x in c.split(",") if x]
            layers[cols[0]] = Layer(cols[0], cols[1], split(cols[2]), split(cols[3]))
    return layers


def include_findings(layer, path, shown):
    found = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, name = m.group(1) == '"', m.group(2)
            where = f"{shown}:{n}: "
            if quoted:
                if name.startswith("../") or "/../" in name or name == "..":
                    found.append(where + f'"{name}" climbs out of its folder')
                elif "/" in name:
                    folder = name.split("/")[0]
                    if folder != layer.folder and folder not in layer.below:
                        found.append(where + f'"{name}" names {folder}/, not {layer.folder}/ or a layer below it')
            elif layer.folder != PLATFORM and SYSTEM_HEADERS.match(name):
                found.append(where + f"<{name}> is a system header outside src/{PLATFORM}")
    return found


def check_includes(layers, src):
    found = []
    for entry in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, entry)):
            continue
        if entry not in layers:
            found.append(f"src/{entry}/ is no layer")
            continue
        for root, _, files in os.walk(os.path.join(src, entry)):
            for name in sorted(files):
                if name.endswith(SOURCES):
                    path = os.path.join(root, name)
                    found += include_findings(layers[entry], path, os.path.relpath(path, os.path.dirname(src)))
    return found


def nm(archive):
    """(defined, undefined) global symbols of an archive, mangled."""
    out = subprocess.run(["nm", "-P", "-g", archive], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue  # an archive member's heading
        name, kind = parts[0], parts[1]
        if kind in ("U", "w", "v"):
            undefined.add(name)
        else:
            defined.add(name)
    return defined, undefined


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def check_symbols(layers):
    tables = {l.folder: nm(l.archive) for l in layers.values() if l.archive != "-"}
    owners = {}
    for folder, (defined, _) in tables.items():
        for s in defined:
            owners.setdefault(s, set()).add(folder)
    found = []
    for folder, (_, undefined) in sorted(tables.items()):
        allowed = layers[folder].below | {folder}
        bad = sorted(s for s in undefined if s in owners and not owners[s] & allowed)
        for s, shown in zip(bad, demangle(bad)):
            found.append(f"{folder} leaves undefined {shown}, defined in {','.join(sorted(owners[s]))}")
    return found


def check_interfaces(layers):
    return [f"{l.folder} hands {lib} on to the layers above it"
            for l in layers.values() for lib in l.public]


def main(argv):
    if len(argv) < 3 or argv[1] not in ("includes", "symbols", "interfaces"):
        print(__doc__)
        return 2
    layers = read_layers(argv[2])
    if argv[1] == "includes":
        if len(argv) < 4 or not os.path.isdir(argv[3]):
            print("no source folder given")
            return 2
        found = check_includes(layers, argv[3])
    elif argv[1] == "symbols":
        found = check_symbols(layers)
    else:
        found = check_interfaces(layers)
    for f in found:
        print(f)
    print(f"{len(found)} finding(s) in {len(layers)} layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
