#!/usr/bin/env python3
"""Writes three caches of the same COUNT responses (default 50 000) under ROOT:

  plain/                       every body as a plain file (the classic layout)
  chromium/Cache/Cache_Data/   Chromium simple-cache `<hash>_0` entries
  firefox/cache2/entries/      Firefox cache2 entries

Body sizes run from 100 bytes to 1 MiB (holes past the first bytes, so the
trees cost little disk); a fifth of the bodies are media, the rest pages,
scripts and random bytes. Usage: make_trees.py ROOT [COUNT]
"""
import hashlib
import os
import random
import struct
import sys

MEDIA = [
    (b"\xff\xd8\xff\xe0\x00\x10JFIF", "image/jpeg", "jpg"),
    (b"\x89PNG\r\n\x1a\n", "image/png", "png"),
    (b"GIF89a", "image/gif", "gif"),
    (b"RIFF\x00\x00\x00\x00WEBPVP8 ", "image/webp", "webp"),
    (b"\x00\x00\x00\x20ftypisom", "video/mp4", "mp4"),
    (b"\x1a\x45\xdf\xa3\x01\x00\x00\x00\x00\x00\x00\x1f\x42\x86\x81\x01\x42\xf7\x81\x01"
     b"\x42\xf2\x81\x04\x42\xf3\x81\x08\x42\x82\x84webm", "video/webm", "webm"),
    (b"ID3\x04\x00", "audio/mpeg", "mp3"),
    (b"RIFF\x00\x00\x00\x00WAVEfmt ", "audio/wav", "wav"),
]
SIMPLE_MAGIC, SIMPLE_FINAL = 0xfcfb6d1ba7725c30, 0xf4fa6f45970d41d8


def responses(count, rng):
    for n in range(count):
        roll = rng.random()
        size = (rng.randint(100, 1024) if roll < 0.3 else
                rng.randint(1025, 16384) if roll < 0.9 else rng.randint(16385, 1 << 20))
        if n % 5 == 0:
            head, ctype, ext = MEDIA[(n // 5) % len(MEDIA)]
        elif n % 2:
            head, ctype, ext = b"<html><body>cached page %d</body></html>\n" % n, "text/html", "html"
        else:
            head, ctype, ext = rng.randbytes(64), "application/javascript", "js"
        url = "https://site%d.example/assets/%d/item%d.%s?v=%d" % (n % 97, n % 13, n, ext, n)
        yield url, ctype, (head + rng.randbytes(64))[:min(64, size)], size


def write_body(f, start, head, size):
    f.seek(start)
    f.write(head)
    f.seek(start + size)


def simple_entry(path, url, ctype, head, size):
    key = ("1/0/_dk_https://example https://example " + url).encode()
    lines = ("HTTP/1.1 200\0content-type: %s\0content-length: %d\0cache-control: max-age=3600\0\0"
             % (ctype, size)).encode()
    stream0 = struct.pack("<IiqqI", 0, 0, 0, 0, len(lines)) + lines
    with open(path, "wb") as f:
        f.write(struct.pack("<QIII4x", SIMPLE_MAGIC, 5, len(key), 0) + key)
        write_body(f, 24 + len(key), head, size)
        f.write(struct.pack("<QIII4x", SIMPLE_FINAL, 1, 0, 0))
        f.write(stream0 + hashlib.sha256(key).digest())
        f.write(struct.pack("<QIII4x", SIMPLE_FINAL, 3, 0, len(stream0)))


def cache2_entry(path, url, ctype, head, size):
    key = (":" + url).encode()
    response = ("HTTP/1.1 200 OK\r\nContent-Type: %s\r\nContent-Length: %d\r\n" % (ctype, size)).encode()
    chunks = (size + 262143) // 262144
    meta = (b"\0" * (4 + 2 * chunks) + struct.pack(">8I", 3, 1, 0, 0, 0, 0, len(key), 0) + key + b"\0"
            + b"request-method\0GET\0response-head\0" + response + b"\0")
    with open(path, "wb") as f:
        write_body(f, 0, head, size)
        f.write(meta + struct.pack(">I", size))


def main():
    root, count = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 50000
    folders = {name: os.path.join(root, *parts) for name, parts in
               (("plain", ["plain"]), ("chromium", ["chromium", "Cache", "Cache_Data"]),
                ("firefox", ["firefox", "cache2", "entries"]))}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)
    for url, ctype, head, size in responses(count, random.Random(1)):
        digest = hashlib.sha1(url.encode()).hexdigest().upper()
        with open(os.path.join(folders["plain"], digest[:16].lower() + "_p"), "wb") as f:
            write_body(f, 0, head, size)
            f.truncate(size)
        simple_entry(os.path.join(folders["chromium"], digest[:16].lower() + "_0"), url, ctype, head, size)
        cache2_entry(os.path.join(folders["firefox"], digest), url, ctype, head, size)


if __name__ == "__main__":
    main()
