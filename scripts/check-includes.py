#!/usr/bin/env python3
"""Checks the include graph of src/core, src/ui and src/cli.

Within each of them:
  * no two files include each other, nor does any longer chain of files lead back to
    where it started (a header and its .cpp count as one unit);
  * the folders form layers: when a file in folder A includes one in folder B, nothing
    in B (or below it) may lead back to A. Subfolders are folders of their own, so
    `document/commands` may use `document` but `document` may not use its commands.
Prints every cycle found and exits 1; exits 0 when there is none.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(top):
    """unit name -> set of unit names it includes, for the sources under src/<top>."""
    graph = {}
    base = os.path.join('src', top)
    for folder, _, names in os.walk(base):
        for name in names:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            unit = os.path.relpath(os.path.splitext(path)[0], 'src')
            with open(path, encoding='utf-8') as f:
                text = f.read()
            deps = graph.setdefault(unit, set())
            for target in INCLUDE.findall(text):
                if target.startswith(top + '/'):
                    other = os.path.splitext(target)[0]
                    if other != unit:
                        deps.add(other)
    return graph


def cycles(graph):
    """Strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def folder_graph(graph):
    folders = {}
    for unit, deps in graph.items():
        mine = os.path.dirname(unit)
        edges = folders.setdefault(mine, set())
        for dep in deps:
            theirs = os.path.dirname(dep)
            if theirs != mine:
                edges.add(theirs)
    return folders


def edges_within(graph, part):
    members = set(part)
    return sorted(f'{a} -> {b}' for a in part for b in graph.get(a, ()) if b in members)


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    failed = False
    for top in ('core', 'ui', 'cli'):
        graph = units(top)
        for part in cycles(graph):
            failed = True
            print(f'files that lead back to each other in src/{top}: ' + ', '.join(edges_within(graph, part)))
        folders = folder_graph(graph)
        for part in cycles(folders):
            failed = True
            crossing = sorted(f'{a} -> {b}' for a, deps in graph.items() for b in deps
                              if os.path.dirname(a) in part and os.path.dirname(b) in part
                              and os.path.dirname(a) != os.path.dirname(b))
            print(f'folders that use each other in src/{top}: ' + ', '.join(crossing))
    if not failed:
        print('src/core, src/ui and src/cli: no include leads back up.')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
