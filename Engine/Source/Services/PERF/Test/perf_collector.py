#!/usr/bin/env python3
"""A statistics collector for the sender test: listens on 127.0.0.1:<port>, checks the
hello, the names, the samples and one text, and prints OK or what was wrong.
Exit 2 when the port is taken."""
import socket
import struct
import sys

NAMES = ["Events", "Event Poll", "Event Net", "Event Idle", "Event Paint", "Animate",
         "Animation Event Handlers", "Animation Done Handlers", "Model", "Particle", "Lighting",
         "Render", "Object Manager", "Frame Manager", "World", "Sound", "Anim Sounds", "Model Load",
         "Texture Load", "World Load", "Midi Load", "Footprints", "Spells", "Perf Display",
         "Custom 0", "Custom 1", "Custom 2", "Custom 3", "Other"]


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise ValueError("connection closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


def check(conn, samples_wanted):
    head = read_exact(conn, 4)
    magic, kind, length = struct.unpack("<BBH", head)
    if (magic, kind) != (0xAB, 0):
        return "bad hello header %r" % head
    body = read_exact(conn, length - 4)
    parts = body.split(b"\0")
    if parts[0] != b"UnknownUser" or len(parts) != 3 or parts[2] != b"" or not parts[1]:
        return "bad hello body %r" % body
    sequence = 0
    samples = 0
    names_seen = False
    while True:
        header = read_exact(conn, 28)
        magic, kind, size, stamp, seq, one, ptype, plen = struct.unpack("<BBHqQIHH", header)
        if (magic, kind, one) != (0xAB, 1, 1):
            return "bad packet header %r" % header
        if seq != sequence:
            return "sequence %d, wanted %d" % (seq, sequence)
        sequence += 1
        if size != 28 + plen:
            return "size %d for payload %d" % (size, plen)
        if stamp < 1000000:
            return "time stamp %d lost its high bits" % stamp
        payload = read_exact(conn, plen)
        if ptype == 2:
            if payload.split(b"\0")[:-1] != [n.encode() for n in NAMES]:
                return "bad names %r" % payload
            names_seen = True
        elif ptype == 1:
            if size != 144 or plen != 116:
                return "sample of %d bytes" % size
            samples += 1
        elif ptype == 3:
            if plen != 256 or payload != b"x" * 255 + b"\0":
                return "text of %d bytes" % plen
            if not names_seen or samples < samples_wanted:
                return "names %s, %d samples before the text" % (names_seen, samples)
            return "OK"
        else:
            return "unknown type %d" % ptype


def main():
    port, samples = int(sys.argv[1]), int(sys.argv[2])
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        server.bind(("127.0.0.1", port))
    except OSError:
        print("busy", flush=True)
        return 2
    server.listen(1)
    server.settimeout(30)
    print("ready", flush=True)
    conn, _ = server.accept()
    conn.settimeout(30)
    try:
        print(check(conn, samples), flush=True)
    except (ValueError, socket.timeout) as error:
        print("error: %s" % error, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
