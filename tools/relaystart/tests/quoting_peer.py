#!/usr/bin/python3
"""Reads argument lists (JSON, one per line) and prints, for each, the command
line Python's subprocess writes for Windows (list2cmdline), one JSON text per
line."""
import json
import subprocess
import sys

for line in sys.stdin:
    print(json.dumps(subprocess.list2cmdline(json.loads(line))))
