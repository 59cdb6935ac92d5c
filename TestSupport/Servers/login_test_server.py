#!/usr/bin/env python3
"""A test login server for the client's login tests.

Listens on an ephemeral port of 127.0.0.1 only, prints the port on one line and
serves connections one after another until it is killed. The SRP-6 server side is
computed here with Python integers and hashlib: numbers travel and are hashed as
little-endian byte strings, multiplier 3, the session key interleaved.

  login_test_server.py MODE ACCOUNT PASSWORD

MODE: ok (normal server), zero_b (a B of 0), short_n (an N of 16 bytes),
bad_m2 (a wrong server proof), split (the challenge reply in single bytes),
world (ok, and a world server: its redirect port and world port follow the login
port on the line, and the realm "Test Realm" points at the redirect port).
The world server's variants, each also a world mode: cut_realms (the realm list
ends inside its last realm), short_enum (SMSG_CHAR_ENUM one byte short), eleven
(eleven characters), queue (the realm answers with queue positions 3, 2, then
AUTH_OK), disorder (answers nobody asked for: character answers and a refusal
before the challenge, a second auth answer, character answers before the list), drop_login (the
login server closes the link instead of answering the proof).

The world server sends the auth challenge, checks the session proof's digest against
the key of the account's login, answers AUTH_OK (12, else AUTH_FAILED 13) and answers
CMSG_CHAR_ENUM with two characters.
"""
import hashlib
import os
import socket
import struct
import sys
import threading
import time

N = 0x992B1BCB49C0F6E0B563E3B08381BA6E4DBB07F1B8A04096B42935A69712C16B
G = 7
K_MULT = 3


def sha1(*parts):
    h = hashlib.sha1()
    for p in parts:
        h.update(p)
    return h.digest()


def le(value, width):
    return value.to_bytes(width, "little")


def from_le(data):
    return int.from_bytes(data, "little")


def interleave(s_bytes):
    at = 0
    while at < len(s_bytes) and s_bytes[at] == 0:
        at += 1
    rest = s_bytes[at:]
    if len(rest) % 2:
        rest = rest[1:]
    even = sha1(rest[0::2])
    odd = sha1(rest[1::2])
    out = bytearray()
    for i in range(20):
        out.append(even[i])
        out.append(odd[i])
    return bytes(out)


def packed(text):
    value = 0
    for c in text.encode():
        value = value * 256 + c
    return value


def recv_exact(conn, count):
    data = b""
    while len(data) < count:
        piece = conn.recv(count - len(data))
        if not piece:
            raise EOFError
        data += piece
    return data


class Server:
    def __init__(self, mode, account, password):
        self.mode = mode
        self.account = account.upper().encode()
        self.password = password.upper().encode()
        self.salt = os.urandom(32)
        x = from_le(sha1(self.salt, sha1(self.account + b":" + self.password)))
        self.v = pow(G, x, N)
        self.keys = {}
        self.realm_address = b"127.0.0.1:8085"

    def send(self, conn, data):
        if self.mode == "split":
            for i in range(len(data)):
                conn.sendall(data[i:i + 1])
        else:
            conn.sendall(data)

    def challenge_fields(self, conn, command):
        head = recv_exact(conn, 3)
        size = struct.unpack("<H", head[1:3])[0]
        body = recv_exact(conn, size)
        game, vmaj, vmin, vpatch, build, platform, osname, locale, tz, addr, n = struct.unpack(
            "<I3BHIIIi4sB", body[:30])
        name = body[30:30 + n]
        good = (game == packed("Kel") and (vmaj, vmin, vpatch) == (0, 9, 1) and build == 3810
                and platform == packed("x86") and osname == packed("Linx") and len(name) == n == size - 30)
        return good, name

    def logon(self, conn):
        good, name = self.challenge_fields(conn, 0)
        if not good:
            conn.sendall(bytes([0, 0, 9]))
            return
        if name != self.account:
            conn.sendall(bytes([0, 0, 4]))
            return
        b = from_le(os.urandom(32)) % N
        B = (K_MULT * self.v + pow(G, b, N)) % N
        n_bytes = le(N, 32)
        if self.mode == "zero_b":
            B = 0
        if self.mode == "short_n":
            n_bytes = n_bytes[:16]
        reply = bytes([0, 0, 0]) + le(B, 32) + bytes([1, G]) + bytes([len(n_bytes)]) + n_bytes
        reply += self.salt + bytes(range(16))
        self.send(conn, reply)
        command = recv_exact(conn, 1)[0]
        if self.mode == "drop_login":
            conn.shutdown(socket.SHUT_RDWR)
            return
        if command != 1:
            return
        proof = recv_exact(conn, 73)
        A_bytes, M1 = proof[:32], proof[32:52]
        count = proof[72]
        recv_exact(conn, 30 * count)
        A = from_le(A_bytes)
        if A % N == 0:
            conn.sendall(bytes([1, 4]))
            return
        B_bytes = le(B, 32)
        u = from_le(sha1(A_bytes, B_bytes))
        S = pow(A * pow(self.v, u, N), b, N)
        K = interleave(le(S, 32))
        hn, hg = sha1(le(N, 32)), sha1(bytes([G]))
        expect = sha1(bytes(a ^ c for a, c in zip(hn, hg)), sha1(self.account), self.salt, A_bytes, B_bytes, K)
        if M1 != expect:
            conn.sendall(bytes([1, 4]))
            return
        M2 = sha1(A_bytes, M1, K)
        if self.mode == "bad_m2":
            M2 = bytes(20)
        self.keys[self.account] = K
        self.send(conn, bytes([1, 0]) + M2 + struct.pack("<I", 0x1234))

    def reconnect(self, conn):
        good, name = self.challenge_fields(conn, 2)
        key = self.keys.get(name)
        challenge = os.urandom(16)
        conn.sendall(bytes([2, 0]) + challenge + bytes(range(16, 32)))
        command = recv_exact(conn, 1)[0]
        if command != 3:
            return
        proof = recv_exact(conn, 57)
        R, digest, count = proof[:16], proof[16:36], proof[56]
        recv_exact(conn, 30 * count)
        if not good or key is None or digest != sha1(name, R, challenge, key):
            conn.sendall(bytes([3, 14]))
            return
        conn.sendall(bytes([3, 0]))
        command = recv_exact(conn, 5)
        if command != bytes([0x10, 0, 0, 0, 0]):
            return
        body = struct.pack("<IB", 0, 2)
        for realm in ((1, 0, b"Test Realm", self.realm_address, 7), (0, 1, b"Second", b"127.0.0.1:8086", 8)):
            body += struct.pack("<IB", realm[0], realm[1]) + realm[2] + b"\0" + realm[3] + b"\0"
            body += struct.pack("<I", realm[4])
        if self.mode == "cut_realms":
            body = body[:-3]
        self.send(conn, bytes([0x10]) + struct.pack("<H", len(body)) + body)

    def serve(self, conn):
        command = recv_exact(conn, 1)[0]
        if command == 0:
            self.logon(conn)
        elif command == 2:
            self.reconnect(conn)
        # Let the client close first, so that it sees every reply.
        conn.settimeout(10)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass


def listen():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    return listener


def world_frame(opcode, payload=b""):
    body = struct.pack("<H", opcode) + payload
    return struct.pack(">H", len(body)) + body


def read_world_frame(conn):
    head = recv_exact(conn, 2)
    if head[0] & 0x80:
        size = ((head[0] & 0x7F) << 16) | (head[1] << 8) | recv_exact(conn, 1)[0]
    else:
        size = (head[0] << 8) | head[1]
    return recv_exact(conn, size)


def character(guid, name):
    entry = struct.pack("<Q", guid) + name + b"\0" + bytes([1, 2]) + bytes(range(6)) + bytes([10])
    entry += struct.pack("<II3fIIBIII", 12, 0, 1.0, 2.0, 3.0, 0, 0, 0, 0, 0, 0)
    for slot in range(20):
        entry += struct.pack("<IB", slot, slot % 3)
    return entry


def move_block(x, y, z, flags=0, facing=0.0):
    # Movement information, then walk, run, run back, swim, swim back speeds and turn rate.
    info = struct.pack("<II4f", flags, 0, x, y, z, facing)
    return info + struct.pack("<6f", 2.5, 7.0, 4.5, 4.72, 2.5, 3.1415927)


def values(fields):
    words = max(fields) // 32 + 1
    mask = [0] * words
    for word in fields:
        mask[word // 32] |= 1 << (word % 32)
    return bytes([words]) + struct.pack("<%dI" % words, *mask) + b"".join(
        struct.pack("<I", fields[w]) for w in sorted(fields))


def create_block(guid, type_id, move, fields, create_flags=0):
    fields = dict(fields)
    fields[0], fields[1] = guid & 0xFFFFFFFF, guid >> 32
    return (struct.pack("<BQB", 2, guid, type_id) + move + struct.pack("<IIIQ", create_flags, 0, 0, 0)
            + values(fields))


def update_message(blocks):
    return world_frame(169, struct.pack("<IB", len(blocks), 0) + b"".join(blocks))


# The world after CMSG_PLAYER_LOGIN: the player (health 100), two units (health 40
# and 50; the second walks forward), then a movement block for the first unit.
def enter_world(conn, guid):
    conn.sendall(update_message([
        create_block(guid, 4, move_block(1.0, 2.0, 3.0), {20: 100}, 1),
        create_block(0xF130000000000101, 3, move_block(10.0, 20.0, 0.0), {20: 40}),
        create_block(0xF130000000000102, 3, move_block(30.0, 40.0, 0.0, 0x1), {20: 50}),
    ]))
    conn.sendall(update_message([struct.pack("<BQ", 1, 0xF130000000000101) + move_block(11.0, 21.0, 0.5)]))


def serve_world(server, conn):
    seed = struct.unpack("<I", os.urandom(4))[0]
    if server.mode == "disorder":
        # Character answers and an auth answer before anything was asked.
        conn.sendall(world_frame(59, bytes([0])) + world_frame(58, bytes([40])) + world_frame(60, bytes([0]))
                     + world_frame(492, bytes([13])))
    conn.sendall(world_frame(490, struct.pack("<I", seed)))
    body = read_world_frame(conn)
    opcode, build, login_value = struct.unpack("<III", body[:12])
    end = body.index(b"\0", 12)
    name = body[12:end]
    client_seed = struct.unpack("<I", body[end + 1:end + 5])[0]
    digest = body[end + 5:end + 25]
    key = server.keys.get(name.upper())
    expect = key and sha1(name, bytes(4), struct.pack("<II", client_seed, seed), key)
    good = (opcode == 491 and build == 3810 and login_value == 0x1234 and len(body) == end + 25
            and expect == digest)
    if good and server.mode == "queue":
        for place in (3, 2):
            conn.sendall(world_frame(492, bytes([27]) + struct.pack("<I", place)))
            time.sleep(0.2)
    conn.sendall(world_frame(492, bytes([12 if good else 13])))
    if server.mode == "disorder":
        conn.sendall(world_frame(492, bytes([12])))
    while good:
        body = read_world_frame(conn)
        if struct.unpack("<I", body[:4])[0] == 55:
            if server.mode == "eleven":
                chars = b"".join(character(0x100000001 + i, b"Hero%d" % i) for i in range(11))
                conn.sendall(world_frame(59, bytes([11]) + chars))
                continue
            chars = character(0x100000001, b"Alpha") + character(0x100000002, b"Beta")
            if server.mode == "disorder":
                conn.sendall(world_frame(60, bytes([0])) + world_frame(58, bytes([40])))
            message = world_frame(59, bytes([2]) + chars)
            if server.mode == "short_enum":
                message = world_frame(59, (bytes([2]) + chars)[:-1])
            conn.sendall(message)
        elif struct.unpack("<I", body[:4])[0] == 61:
            enter_world(conn, struct.unpack("<Q", body[4:12])[0])


def run_world(server, redirect, world):
    world_port = world.getsockname()[1]
    while True:
        conn, _ = redirect.accept()
        try:
            conn.sendall(b"127.0.0.1:%d" % world_port)
        except OSError:
            pass
        conn.close()
        conn, _ = world.accept()
        try:
            serve_world(server, conn)
        except (EOFError, OSError, ValueError):
            pass
        finally:
            conn.close()


def main():
    mode, account, password = sys.argv[1], sys.argv[2], sys.argv[3]
    server = Server(mode, account, password)
    listener = listen()
    if mode in ("world", "cut_realms", "short_enum", "eleven", "queue", "disorder"):
        redirect, world = listen(), listen()
        server.realm_address = b"127.0.0.1:%d" % redirect.getsockname()[1]
        threading.Thread(target=run_world, args=(server, redirect, world), daemon=True).start()
        print(listener.getsockname()[1], redirect.getsockname()[1], world.getsockname()[1], flush=True)
    else:
        print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        try:
            server.serve(conn)
        except (EOFError, OSError):
            pass
        finally:
            conn.close()


if __name__ == "__main__":
    main()
