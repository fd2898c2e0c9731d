#!/usr/bin/env python3
"""Makes the tree the walk benchmark runs over: 20 x 20 x 250 = 100,000 leaf folders (plus the 420
above them) and two empty files in every leaf, 200,000 files in all, and one installed program of
the family, VDY in the folder Vomar/VDY (its marker folder !DY!): the discovery of VJC finds no installation
and suggests Vomar/VJC beside it, the discovery of VDY finds it.
    bench/make_tree.py [FOLDER]     (default /tmp/vomar-walk-tree)"""
import os
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "/tmp/vomar-walk-tree"
# Also in a tree kept from before the installation was part of it.
os.makedirs(os.path.join(root, "Vomar", "VDY", "!DY!"), exist_ok=True)
if os.path.exists(os.path.join(root, ".complete")):
    print(root)
    sys.exit(0)
for a in range(20):
    for b in range(20):
        for c in range(250):
            leaf = os.path.join(root, f"Dz{a:02d}", f"Pod{b:02d}", f"Folder{c:03d}")
            os.makedirs(leaf, exist_ok=True)
            for name in ("Dane.dbf", "opis.txt"):
                with open(os.path.join(leaf, name), "w"):
                    pass
open(os.path.join(root, ".complete"), "w").close()
print(root)
