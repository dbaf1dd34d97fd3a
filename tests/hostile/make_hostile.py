#!/usr/bin/env python3
"""Makes hostile setups: copies of the setup program with a payload that is
damaged or built to attack the reader, one per case.

    make_hostile.py --stub setup.exe --out DIR [--case NAME ...] [--prefix TEXT ...] [--share K/N]

Writes DIR/NAME/setup.exe for every case and prints one line per case:
NAME <tab> WHAT, where WHAT says how the setup must answer:
  payload   the unpacking refuses the payload (its error box), then the
            descriptor is reported damaged
  damaged   the descriptor is reported damaged
  wizard    the payload is read and the wizard shows; the archive is only
            read by the copy stage
  archive   as wizard, and an installation started from the wizard ends
            with the copy stage's read error for comps.pkg
A case may also set the security directory of the copied image (the
signature-* cases: certificate tables where a signer would not put them, or
after zeros a signer padded the payload with).
"""
import argparse
import os
import struct
import sys

DESCRIPTOR = (
    "[SETUP]\r\nVersion=14\r\nPackage=Personalizado\r\nPkgFile=Comps.pkg\r\n\r\n"
    "[COMPONENTS]\r\nCount=3\r\nSource=1\r\nFiles=XCmpCol;XDemoGrid;XDemoEdit;\r\n"
    "Names=TXCmpCollector;TXDemoGrid;TXDemoEdit;\r\nPalletes=Std;Add;Std;\r\n"
)


def descriptor(**changes):
    """The sound descriptor with some keys replaced (None removes the line)."""
    lines = []
    for line in DESCRIPTOR.split("\r\n"):
        key = line.split("=", 1)[0]
        if "=" in line and key in changes:
            if changes[key] is not None:
                lines.append(key + "=" + changes[key])
        else:
            lines.append(line)
    return "\r\n".join(lines).encode("cp1252")


def record(name, data, name_length=None, data_size=None):
    raw = name if isinstance(name, bytes) else name.encode("cp1252")
    n = len(raw) if name_length is None else name_length
    size = len(data) if data_size is None else data_size
    return struct.pack("<BI", n, size) + raw + data


SOUND_ARCHIVE = (record("XCmpCol.pas", b"unit XCmpCol;\r\n")
                 + record("QRLLib140.dpk", b"package QRLLib140;\r\n"))


def payload(archive, desc, sizes=None):
    a, d = (len(archive), len(desc)) if sizes is None else sizes
    return archive + desc + struct.pack("<II", a & 0xFFFFFFFF, d & 0xFFFFFFFF)


def hostile_name(name):
    return payload(SOUND_ARCHIVE + record(name, b"escaped\r\n"), descriptor())


def security_entry(stub):
    """Where data directory 4 (the security directory) lies in the image."""
    pe = struct.unpack_from("<I", stub, 0x3C)[0]
    optional = pe + 24
    pe32_plus = struct.unpack_from("<H", stub, optional)[0] == 0x20B
    return optional + (112 if pe32_plus else 96) + 4 * 8


def certificate_table(table=64):
    """One PKCS#7 entry of filler."""
    return struct.pack("<IHH", table, 0x200, 2) + bytes((i * 53 + 7) % 256 for i in range(table - 8))


def signed(stub_size, tail, table=64):
    """The tail as qrlpack lays it out for a signer: zeros after the image so
    that the payload ends at a multiple of 8, then a certificate table.
    Returns the new tail, where the table starts and the file's size."""
    padded = b"\0" * (-(stub_size + len(tail)) % 8) + tail
    start = stub_size + len(padded)
    return padded + certificate_table(table), start, start + table


def signed_after(stub_size, tail, padding):
    """The tail of a setup that nothing aligned, as a signer leaves it: the
    payload, then `padding` (the signer's zeros) up to the 8-byte boundary,
    then a certificate table. Returns the new tail and the security
    directory."""
    # Bytes after the image that the setup never reads put the payload where
    # the case needs it.
    tail = b"x" * (-(stub_size + len(tail) + len(padding)) % 8) + tail + padding
    start = stub_size + len(tail)
    return tail + certificate_table(), (start, 64)


def signature_cases(stub_size, sound):
    c = {}
    tail, start, size = signed(stub_size, sound)
    payload_start = start - len(sound)
    descriptor_middle = start - 8 - len(DESCRIPTOR) // 2
    directories = {
        # A table where a signer puts it: the payload before it is read.
        "at-end": ("wizard", (start, size - start)),
        "offset-past-file": ("payload", (size + 8, 64)),
        "size-past-file": ("payload", (start, size - start + 8)),
        "size-wraps": ("payload", (start, 0xFFFFFFFF - start + 9)),
        "into-payload": ("payload", (payload_start + 20, 16)),
        # Running to the end from inside the descriptor: the trailer would be
        # read from the descriptor's text.
        "into-payload-to-end": ("payload", (descriptor_middle, size - descriptor_middle)),
        "zero-size": ("payload", (start, 0)),
        "zero-offset": ("payload", (0, size)),
        "ends-before-end": ("payload", (start, size - start - 8)),
    }
    for key, (what, directory) in directories.items():
        c["signature-" + key] = (what, tail, directory)
    # Signed by the vendor's own tool without aligning first: up to 7 zeros
    # between the trailer and the table are skipped; other bytes, or a
    # trailer before the zeros whose records do not fill its archive, are no
    # payload.
    arch, desc = SOUND_ARCHIVE, descriptor()
    padded = {
        "padded-1": ("wizard", sound, b"\0"),
        "padded-4": ("wizard", sound, b"\0" * 4),
        "padded-7": ("wizard", sound, b"\0" * 7),
        "padded-nonzero": ("payload", sound, b"\0\0\x01"),
        "padded-inconsistent": ("payload", payload(arch, desc, (len(arch) - 1, len(desc))), b"\0" * 3),
    }
    for key, (what, body, padding) in padded.items():
        c["signature-" + key] = (what, *signed_after(stub_size, body, padding))
    return c


def cases(stub_size):
    c = {}
    # Trailer sizes that do not fit the file.
    whole = stub_size + len(SOUND_ARCHIVE) + len(DESCRIPTOR) + 8
    arch, desc = SOUND_ARCHIVE, descriptor()
    c["trailer-archive-past-file"] = ("payload", payload(arch, desc, (whole + 100, len(desc))))
    c["trailer-descriptor-past-file"] = ("payload", payload(arch, desc, (len(arch), whole + 1)))
    c["trailer-archive-zero"] = ("payload", payload(arch, desc, (0, len(desc))))
    c["trailer-descriptor-zero"] = ("payload", payload(arch, desc, (len(arch), 0)))
    c["trailer-both-zero"] = ("payload", payload(arch, desc, (0, 0)))
    c["trailer-archive-negative"] = ("payload", payload(arch, desc, (-len(arch), len(desc))))
    c["trailer-descriptor-negative"] = ("payload", payload(arch, desc, (len(arch), -1)))
    c["trailer-sizes-2gib"] = ("payload", payload(arch, desc, (0x80000000, 0x80000000)))
    c["trailer-sum-past-file"] = ("payload", payload(arch, desc, (whole // 2 + 8, whole // 2 + 8)))
    c["trailer-sum-wraps"] = ("payload", payload(arch, desc, (0x7FFFFFFF, 0x7FFFFFFF)))
    c["no-payload"] = ("payload", b"")
    # One byte each: the end of the image read as a payload, whose descriptor
    # of one byte is damaged.
    c["trailer-only"] = ("damaged", struct.pack("<II", 1, 1))
    # Descriptors that are damaged, cut or oversized.
    c["descriptor-truncated-in-setup"] = ("damaged", payload(arch, desc[:12]))
    c["descriptor-truncated-after-count"] = ("wizard", payload(arch, desc[:desc.index(b"Source")]))
    c["descriptor-garbage"] = ("damaged", payload(arch, bytes((i * 37 + 11) % 256 for i in range(3000))))
    c["descriptor-nul-bytes"] = ("damaged", payload(arch, b"\0" * 64 + desc))
    c["descriptor-count-negative"] = ("damaged", payload(arch, descriptor(Count="-5")))
    c["descriptor-count-hex-all-ones"] = ("damaged", payload(arch, descriptor(Count="0xFFFFFFFF")))
    c["descriptor-count-far-above-lists"] = ("wizard", payload(arch, descriptor(Count="500")))
    c["descriptor-count-huge"] = ("wizard", payload(arch, descriptor(Count="2147483647")))
    c["descriptor-count-past-int"] = ("damaged", payload(arch, descriptor(Count="99999999999999999999")))
    c["descriptor-lists-missing"] = ("wizard", payload(arch, descriptor(Files=None, Names=None, Palletes=None)))
    c["descriptor-value-100k"] = ("wizard", payload(arch, descriptor(Names="TX;" * 33000)))
    c["descriptor-list-70k-entries"] = ("damaged", payload(arch, descriptor(Files="X;" * 70000)))
    c["descriptor-version-out-of-range"] = ("damaged", payload(arch, descriptor(Version="99")))
    c["descriptor-20mib"] = ("damaged", payload(arch, desc + b" " * (20 << 20)))
    # Archive records: names that would leave the folder or reach a device,
    # and records cut short.
    names = {
        "dotdot": "..\\evil.pas", "dotdot-slash": "../evil.pas", "dotdot-only": "..",
        "dot-only": ".", "separator": "sub\\evil.pas", "slash": "sub/evil.pas",
        "drive-relative": "C:evil.pas", "drive-absolute": "C:\\evil.pas",
        "unc": "\\\\server\\share\\evil.pas", "stream": "XCmpCol.pas:evil",
        "trailing-dot": "evil.pas.", "trailing-space": "evil.pas ",
        "device-con": "CON", "device-nul-ext": "nul.pas", "device-com1": "COM1.txt",
        "device-lpt9": "lpt9", "device-conin": "CONIN$", "control-char": "ev\x01il.pas",
        "control-tab": "evil\t.pas", "control-del": "evil\x7f.pas", "reserved-star": "*.pas",
        "reserved-pipe": "evil|.pas", "reserved-quote": "evil\".pas",
    }
    for key, name in names.items():
        c["name-" + key] = ("archive", hostile_name(name))
    c["name-length-zero"] = ("archive", payload(SOUND_ARCHIVE + record(b"", b"x", name_length=0), desc))
    c["record-header-cut"] = ("archive", payload(SOUND_ARCHIVE + b"\x05\x01\x00", desc))
    c["record-name-cut"] = ("archive", payload(SOUND_ARCHIVE + struct.pack("<BI", 40, 0) + b"short", desc))
    c["record-data-past-end"] = ("archive", payload(SOUND_ARCHIVE + record("evil.pas", b"abc", data_size=1000), desc))
    c["record-data-2gib"] = ("archive", payload(SOUND_ARCHIVE + record("evil.pas", b"abc", data_size=0x80000000), desc))
    c["record-data-4gib"] = ("archive", payload(SOUND_ARCHIVE + record("evil.pas", b"abc", data_size=0xFFFFFFFF), desc))
    # A sound payload whose descriptor is damaged, so that the setup's message
    # dialog (a rich edit) shows; the test plants a DLL of that control's name
    # beside the setup.
    c["planted-dll"] = ("damaged", payload(arch, descriptor(Version="99")))
    c.update(signature_cases(stub_size, payload(arch, desc)))
    return c


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stub", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--case", action="append")
    parser.add_argument("--prefix", action="append", help="only the cases whose names start so")
    parser.add_argument("--share", help="K/N: only every N-th of the chosen cases, from the K-th (1..N),"
                        " so that N runs side by side take each case once")
    args = parser.parse_args()
    with open(args.stub, "rb") as f:
        stub = f.read()
    all_cases = cases(len(stub))
    chosen = args.case or sorted(all_cases)
    if args.prefix:
        chosen = [n for n in chosen if any(n.startswith(p) for p in args.prefix)]
    if args.share:
        k, n = (int(x) for x in args.share.split("/"))
        if not 1 <= k <= n:
            sys.exit("make_hostile: --share takes K/N with 1 <= K <= N")
        chosen = chosen[k - 1::n]
    for name in chosen:
        if name not in all_cases:
            sys.exit("make_hostile: no case " + name)
        what, tail, *directory = all_cases[name]
        image = bytearray(stub)
        if directory:
            struct.pack_into("<II", image, security_entry(stub), *directory[0])
        folder = os.path.join(args.out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "setup.exe"), "wb") as f:
            f.write(image)
            f.write(tail)
        print(name + "\t" + what)


if __name__ == "__main__":
    main()
