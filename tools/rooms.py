#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The rooms of the program as a picture: its CMake libraries and what each
links, read from CMake's own dependency graph.

    tools/rooms.py              prints the graph (docs/rooms.dot)
    tools/rooms.py --svg OUT    also draws it with Graphviz (docs/rooms.svg),
                                each room's links thinned to those not
                                already reached through another room

The graph is asked of CMake in a scratch tree of its own.
"""
import os
import re
import subprocess
import sys
import tempfile

# The program's own libraries and where they live, bottom up.
ROOMS = [
    ("morvane_core", "core/"),
    ("morvane_files", "app/files/"),
    ("morvane_jpeg", "app/jpeg/"),
    ("morvane_shell", "app/shell/"),
    ("morvane_pictures", "app/pictures/"),
    ("morvane_keeping", "app/keeping/"),
    ("morvane_records_window", "app/records_window/"),
    ("morvane_chooser", "app/chooser/"),
    ("morvane_accessibility", "app/accessibility/"),
    ("morvane_window", "app/window/"),
    ("morvane", "app/main.cpp"),
]


def cmake_graph(source):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "graph.dot")
        subprocess.run(["cmake", "-S", source, "-B", os.path.join(scratch, "tree"), f"--graphviz={out}"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out) as f:
            return f.read()


def links(graph):
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', graph))
    edges = set()
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', graph):
        edges.add((names[a], names[b]))
    return edges


def dot(edges):
    place = dict(ROOMS)
    lines = [
        "// The program's rooms: one CMake library per folder, and what each links.",
        "// Made by tools/rooms.py from CMake's dependency graph; a test keeps it current.",
        "digraph rooms {",
        "  rankdir = TB;",
        '  node [ shape = box, style = "rounded,filled", fillcolor = "#eef4ee", fontname = "Liberation Sans" ];',
        '  edge [ color = "#557755" ];',
    ]
    for target, folder in ROOMS:
        lines.append(f'  "{target}" [ label = "{folder}\\n{target}" ];')
    for a, b in sorted(edges):
        if a in place and b in place:
            lines.append(f'  "{a}" -> "{b}";')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) not in (1, 3) or (len(sys.argv) == 3 and sys.argv[1] != "--svg"):
        sys.exit(__doc__)
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    text = dot(links(cmake_graph(source)))
    sys.stdout.write(text)
    if len(sys.argv) == 3:
        thinned = subprocess.run(["tred"], input=text, text=True, check=True, capture_output=True).stdout
        subprocess.run(["dot", "-Tsvg", "-o", sys.argv[2]], input=thinned, text=True, check=True)


if __name__ == "__main__":
    main()
