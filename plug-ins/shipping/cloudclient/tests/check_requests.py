#!/usr/bin/python3
"""Checks the cloud client's requests as the desktop application reads them:
each record one compact JSON-RPC 2.0 object (checked with jsonschema) with
its members in byte order of their keys, followed by exactly one line feed.
Records are separated by NUL bytes in the file given."""
import json
import sys

import jsonschema

SCHEMA = {
    "type": "object",
    "required": ["id", "jsonrpc", "method", "ycs_api_version", "yd_version"],
    "additionalProperties": False,
    "properties": {
        "id": {"type": "string", "pattern": "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"},
        "jsonrpc": {"const": "2.0"},
        "method": {"type": "string", "minLength": 1},
        "params": {"type": "object"},
        "ycs_api_version": {"const": "1.0"},
        "yd_version": {"type": "string", "minLength": 1},
    },
}

records = open(sys.argv[1], "rb").read().split(b"\0")
records = [r for r in records if r]
ids = set()
for raw in records:
    text = raw.decode("utf-8")
    if not text.endswith("}\n") or text.count("\n") != 1:
        sys.exit("not one object and one line feed: %r" % text)
    value = json.loads(text)
    jsonschema.validate(value, SCHEMA)
    compact = json.dumps(value, separators=(",", ":"), sort_keys=True) + "\n"
    if text != compact:
        sys.exit("not compact in key order:\n%r\n%r" % (text, compact))
    if value["id"] in ids:
        sys.exit("id used twice: " + value["id"])
    ids.add(value["id"])
print("%d requests valid" % len(records))
