#!/usr/bin/env python3
"""Holds every include of our sources to the layering the build declares.

Each library and program of ours lives in a folder of src/ (its sources may sit in subfolders
that have no target of their own) and lists the targets it uses. A file may include the
headers of its own target and of the targets reachable through what that target lists; an
include of any other target's header is a layering fault. Where one folder holds several
targets, a file belongs to the target that lists it (a header to the target that lists the
source beside it), and a header no target of the folder claims is shared by all of them.
Headers outside src/ (the system's, Qt's, the libraries we link) are not ours to check.

Usage: check_layering.py <layers.txt written by the build> <project root>
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_EXT = ('.h', '.hpp', '.cpp', '.c', '.inc')


def read_layers(path, root):
    layers = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            name, folder, deps, sources = line.split('|', 3)
            files = set()
            for src in filter(None, sources.split(',')):
                full = src if os.path.isabs(src) else os.path.join(root, folder, src)
                files.add(os.path.relpath(os.path.normpath(full), root).replace(os.sep, '/'))
            layers[name] = (folder, [d for d in deps.split(',') if d], files)
    return layers


def reach(layers):
    """Every target of ours each target reaches through the ones it lists."""
    memo = {}

    def visit(name, path):
        if name in memo:
            return memo[name]
        if name in path:
            raise SystemExit('the targets list each other in a ring: ' + ' -> '.join(path + [name]))
        out = {name}
        for dep in layers[name][1]:
            if dep in layers:
                out |= visit(dep, path + [name])
        memo[name] = out
        return out

    return {name: visit(name, []) for name in layers}


class Owners:
    def __init__(self, layers):
        self.by_folder = {}
        self.by_file = {}
        for name, (folder, _, files) in layers.items():
            self.by_folder.setdefault(folder, set()).add(name)
            for f in files:
                self.by_file[f] = name
                stem, _ = os.path.splitext(f)
                self.by_file.setdefault(stem + '.h', name)

    def of(self, rel):
        """The targets a file of the tree belongs to (empty outside every target's folder)."""
        if rel in self.by_file:
            return {self.by_file[rel]}
        folder = os.path.dirname(rel)
        while True:
            if folder in self.by_folder:
                return self.by_folder[folder]
            if not folder:
                return set()
            folder = os.path.dirname(folder)


def main():
    root = os.path.abspath(sys.argv[2])
    layers = read_layers(sys.argv[1], root)
    reachable = reach(layers)
    owners = Owners(layers)
    src = os.path.join(root, 'src')
    faults = []
    checked = 0
    for dirpath, _, files in os.walk(src):
        for fname in sorted(files):
            if not fname.endswith(SOURCE_EXT):
                continue
            full = os.path.join(dirpath, fname)
            rel = os.path.relpath(full, root).replace(os.sep, '/')
            here = owners.of(rel)
            if not here:
                continue
            allowed = set().union(*(reachable[h] for h in here))
            with open(full, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                candidates = [os.path.join(dirpath, inc), os.path.join(src, inc)]
                target = next((c for c in candidates if os.path.isfile(c)), None)
                if target is None:
                    continue
                trel = os.path.relpath(os.path.realpath(target), root).replace(os.sep, '/')
                there = owners.of(trel)
                checked += 1
                if not there or there & allowed:
                    continue
                faults.append(f'{rel}: includes "{inc}" of {", ".join(sorted(there))}, '
                              f'which {", ".join(sorted(here))} does not list')
    for fault in faults:
        print(fault)
    print(f'{checked} includes of our own headers checked, {len(faults)} outside the layering')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
