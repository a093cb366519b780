#!/usr/bin/env python3
"""Checks that the program's includes follow its layers: down or sideways, never up.

The layers, lowest first (a folder's sub-folders count as the folder's level,
except command/'s, which are levels of their own):

  0 platform/                  everything that touches Linux
  1 screen/                    cells, windows, keys, the backends
  2 command/vocabulary/        what every command shares: messages, options, the command
                               table's data, the parser, file specifications, the file list
                               and its entries, the settings, program state, the execution
                               context and the handles it holds (command file, spool file)
  3 system/                    selection, file search, drives, disks, configuration, the
                               program files, the system information
  4 command/hand_over/         the carried state and the hand-over between the two programs
  5 files/ tools/              the features: one level, so that they may include each other
    command/shell/             (the file list starts the viewer and the editor, help reads
    command/viewer/            text as the viewer does, the viewer prints through the
                               per-file loop)
  6 command/                   the spine: start-up, the session, the main loop, the command
                               processor, the executor, the copy engine and the binding of
                               each command to its handler
  7 overlay/                   the tuvo.ov1 program

Only the program's sources are checked; tests/, bench/ and fuzz/ may include anything.
Prints one line for each include against the order and exits with 1 when there is one.
"""

import pathlib
import re
import subprocess
import sys

LAYERS = [
    ("platform/", 0),
    ("screen/", 1),
    ("command/vocabulary/", 2),
    ("system/", 3),
    ("command/hand_over/", 4),
    ("files/", 5),
    ("tools/", 5),
    ("command/shell/", 5),
    ("command/viewer/", 5),
    ("command/", 6),
    ("overlay/", 7),
]

LAYER_NAMES = {
    0: "platform",
    1: "screen",
    2: "the command vocabulary",
    3: "system",
    4: "the hand-over",
    5: "the features",
    6: "the spine",
    7: "the overlay program",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    for prefix, level in LAYERS:
        if path.startswith(prefix):
            return level
    return None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    listed = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=root, check=True,
                            capture_output=True, text=True).stdout.split()
    offences = []
    for source in listed:
        source_level = layer_of(source)
        if source_level is None:
            continue
        text = (root / source).read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            included_level = layer_of(included)
            if included_level is None or included_level <= source_level:
                continue
            offences.append(
                f"{source}:{number}: includes {included}: {LAYER_NAMES[source_level]} "
                f"may not include {LAYER_NAMES[included_level]}, a higher layer")
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
