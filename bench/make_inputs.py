#!/usr/bin/env python3
"""Writes the benchmark's payload files: a fixed-seed set of 2,000 files of
mixed sizes totalling 256 MiB (most 4-64 KiB, a few of several MiB), and one
256 MiB bulk file used to grow a payload to 1 GiB by hard links.

    make_inputs.py OUT_DIR

Skips the work when OUT_DIR already holds a set made by this same version.
"""
import os
import random
import sys

VERSION = "1"
SEED = 20261215
FILE_COUNT = 2000
BIG_COUNT = 30
TOTAL = 256 << 20
POOL = 16 << 20


def sizes(rng):
    small = [rng.randint(4 << 10, 64 << 10) for _ in range(FILE_COUNT - BIG_COUNT)]
    rest = TOTAL - sum(small)
    weights = [rng.uniform(3.0, 10.0) for _ in range(BIG_COUNT)]
    scale = rest / sum(weights)
    big = [int(w * scale) for w in weights]
    big[-1] += rest - sum(big)
    all_sizes = small + big
    rng.shuffle(all_sizes)
    return all_sizes


def write_from_pool(path, pool, offset, size):
    with open(path, "wb") as out:
        while size > 0:
            chunk = min(size, len(pool) - offset)
            out.write(pool[offset:offset + chunk])
            size -= chunk
            offset = 0


def main():
    out = sys.argv[1]
    stamp = os.path.join(out, "inputs.stamp")
    if os.path.exists(stamp) and open(stamp).read() == VERSION:
        return
    rng = random.Random(SEED)
    pool = rng.randbytes(POOL)
    files = os.path.join(out, "files")
    bulk = os.path.join(out, "bulk")
    for folder in (files, bulk):
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
    for index, size in enumerate(sizes(rng)):
        write_from_pool(os.path.join(files, "file%04d.bin" % index), pool,
                        rng.randrange(POOL), size)
    write_from_pool(os.path.join(bulk, "bulk1.bin"), pool, rng.randrange(POOL), TOTAL)
    # Three names for one file: 768 MiB of payload for 256 MiB of disk.
    for index in (2, 3):
        os.link(os.path.join(bulk, "bulk1.bin"), os.path.join(bulk, "bulk%d.bin" % index))
    with open(stamp, "w") as f:
        f.write(VERSION)


if __name__ == "__main__":
    main()
