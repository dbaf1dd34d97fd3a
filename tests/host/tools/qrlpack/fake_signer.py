#!/usr/bin/env python3
"""A stand-in for osslsigncode in qrlpack's tests: records its arguments and
signs the way a signer lays a signature out, without any cryptography.

    fake_signer.py sign ... -in IN -out OUT

Appends each argument as one line to $FAKE_SIGNER_LOG. $FAKE_SIGNER_MODE:
  table    (default) OUT is IN padded with zeros to a multiple of 8, then a
           64-byte certificate table named by the security directory
  plain    OUT is IN unchanged (no signature)
  fail     prints a message and exits with 3
"""
import os
import struct
import sys

args = sys.argv[1:]
with open(os.environ["FAKE_SIGNER_LOG"], "a", encoding="utf-8") as log:
    for a in args:
        log.write(a + "\n")
mode = os.environ.get("FAKE_SIGNER_MODE", "table")
if mode == "fail":
    print("fake signer: refused on purpose")
    sys.exit(3)
source = args[args.index("-in") + 1]
target = args[args.index("-out") + 1]
with open(source, "rb") as f:
    data = bytearray(f.read())
if mode == "table":
    data += b"\0" * (-len(data) % 8)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    optional = pe + 24
    directories = optional + (112 if struct.unpack_from("<H", data, optional)[0] == 0x20B else 96)
    struct.pack_into("<II", data, directories + 4 * 8, len(data), 64)
    data += struct.pack("<IHH", 64, 0x200, 2) + b"\xA5" * 56
with open(target, "wb") as f:
    f.write(data)
