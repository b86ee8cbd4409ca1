#!/usr/bin/env python3
"""Writes the benchmark's cache-like tree: 100 000 files in 1 000 nested
folders, sizes from 100 bytes to 1 MiB (sparse past the first bytes, so the
tree costs little disk), a fifth of them media heads of the 24 formats, the
rest text and random bytes."""
import os
import random
import sys

HEADS = [
    b"\xff\xd8\xff\xe0", b"GIF89a", b"\x89PNG\r\n\x1a\n", b"\x00\x00\x00\x0cjP  ", b"BM",
    b"\x00\x00\x01\x00", b"RIFF\x00\x00\x00\x00WEBP", b"FWS", b"FLV\x01",
    b"\x00\x00\x00\x18ftypisom", b"\x1a\x45\xdf\xa3" + b"\x00" * 20 + b"webm",
    b"\x47\x40\x11\x10\x00\x42\xf0\x25", b"\x00\x00\x00\x1cftypmp42", b"\x00\x00\x00\x14ftyp3gp",
    b"\x00\x00\x00\x20ftyp3gp", b"\x00\x00\x00\x08moov", b"\x30\x26\xb2\x75\x8e\x66\xcf\x11",
    b"\x00\x00\x01\xb3", b"\x00\x00\x01\xba", b".RMF", b"ID3", b"\x00\x00\x00\x20ftypM4A ",
    b"RIFF\x00\x00\x00\x00WAVE", b".ra\xfd\x00",
]


def main():
    root = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(1)
    per_folder = count // 1000
    n = 0
    for a in range(10):
        for b in range(10):
            for c in range(10):
                folder = os.path.join(root, "d%d" % a, "e%d" % b, "f%d" % c)
                os.makedirs(folder, exist_ok=True)
                for i in range(per_folder):
                    roll = rng.random()
                    if roll < 0.3:
                        size = rng.randint(100, 1024)
                    elif roll < 0.9:
                        size = rng.randint(1025, 16384)
                    else:
                        size = rng.randint(16385, 1 << 20)
                    if n % 5 == 0:
                        head = HEADS[(n // 5) % len(HEADS)]
                    elif n % 2:
                        head = b"<html><body>cached page %d</body></html>\n" % n
                    else:
                        head = rng.randbytes(64)
                    head = (head + rng.randbytes(64))[:64]
                    path = os.path.join(folder, "%08x" % rng.getrandbits(32))
                    with open(path, "wb") as f:
                        f.write(head[:size])
                        f.truncate(size)
                    n += 1


if __name__ == "__main__":
    main()
