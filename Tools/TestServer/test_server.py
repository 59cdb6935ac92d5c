#!/usr/bin/env python3
"""The local test server: a login server, its realm list and a world server, for the
client's login tests and for running the client on the sample installation.

  test_server.py [--mode MODE] [--account NAME] [--password TEXT] [--host 127.0.0.1]
                 [--port N] [--redirect-port N] [--world-port N] [--log FILE] [--stop-on-eof]
                 [--patch-file FILE] [--patch-name NAME] [--patch-piece N]
                 [--patch-fault md5|past|cut] [--patch-cut N] [--account-data FOLDER]
                 [--patch-account NAME] [--patch-password TEXT] [--patch-delay MS]
                 [--hold-proof]

It listens on 127.0.0.1 only (any other --host is refused) on the ports given, or
on ports the system picks (0, the default), and prints on its first output line the
login port, then in mode "world" the redirect port and the world port. The second
line names the account and the password; without --password one is made up. The
password itself is never kept: only the salt and the SRP verifier. One line per
request goes to the log (standard error by default). It serves until it is ended
(or, with --stop-on-eof, until its standard input closes; each line it reads there
meanwhile is a cue for the world's modules, such as "arrive" in the modes whose
object comes late).

The SRP-6 server side is computed with Python integers and hashlib: numbers travel
and are hashed as little-endian byte strings, multiplier 3, the session key
interleaved. After a login the client reconnects with the session key (the
reconnect proof) and asks for the realm list: "Test Realm", pointing at the redirect
step in front of the world server, and "Second", offline, pointing at a port of
127.0.0.1 the server holds while it runs and never serves (a connection to it is
refused), so that choosing it shows the client's failure to connect.

MODE: world (the default: login, realm list and world server), ok (login and realm
list only), and the faults the login tests need: zero_b (a B of 0), short_n (an N of
16 bytes), bad_m2 (a wrong server proof), split (the challenge reply in single bytes),
drop_login (the login server closes the link instead of answering the proof). The
world server's variants, each also a world mode: cut_realms (the realm list ends
inside its last realm), short_enum (SMSG_CHAR_ENUM one byte short), eleven (eleven
characters), queue (the realm answers with queue positions 3, 2, then AUTH_OK),
disorder (answers nobody asked for: character answers and a refusal before the
challenge, a second auth answer, character answers before the list), night (the game
clock starts at 00:30 instead of 12:00), bad_moves (movement and game-object messages
the client must refuse, after the character login), bad_units (unit, item, corpse and
area-effect values the client must survive, after the character login), cast_demo
(the player casts the sample spell at the boar once, 8 s after the login), bad_combat
(malformed combat and spell messages, after the character login), bad_visuals
(malformed guild and spell-visual messages, after the character login), bad_hub
(malformed corpse, reclaim-delay, music and object-sound messages, after the
character login), services (a boar one bolt kills, for the loot), bad_services (the
same boar, and malformed vendor, group, trainer, spell-log, charter, quest, trade
and zone-map messages, after the character login).

In the world, the server's copies of the account data are the files
"account-data-0" to "account-data-4" of --account-data (without it none are kept).

Mode patch: a right password gets proof result 10 and the offer (CMD_XFER_INITIATE)
of --patch-name with the content of --patch-file, its size and MD5. CMD_XFER_ACCEPT
is served from the start, CMD_XFER_RESUME from its offset, in pieces of
--patch-piece bytes; CMD_XFER_CANCEL ends it. Faults: md5 (a wrong MD5 offered),
past (the last piece reaches 16 bytes past the size), cut (the first transfer's link
is closed after --patch-cut bytes; later logins are served whole).

A second account (--patch-account, in any mode, with --patch-file): its logins get
the patch offer as in mode patch, the first account's logins go on as the mode says.
Its name and password (--patch-password, or one made up) are printed on a third
line. --patch-delay pauses that long between pieces, so that a screen can watch the
download grow.

--hold-proof (with --stop-on-eof): each login's proof waits for its answer until a
line "answer" arrives on standard input, after the log says "proof held", so that a
screen can act while the client waits.
"""
import hashlib
import argparse
import os
import secrets
import socket
import struct
import sys
import threading
import time

from test_world import World, recv_exact, sha1

N = 0x992B1BCB49C0F6E0B563E3B08381BA6E4DBB07F1B8A04096B42935A69712C16B
G = 7
K_MULT = 3
LOOPBACK = "127.0.0.1"
WORLD_MODES = ("world", "cut_realms", "short_enum", "eleven", "queue", "disorder", "night", "bad_moves",
               "bad_units", "cast_demo", "bad_combat", "bad_visuals", "bad_hub", "services", "bad_services")
# The steward arriving late (a screen test's before and after) and the panels' messages the client must survive.
WORLD_MODES += ("steward_late", "bad_panels")
# The world without the steward, for the screen checks whose clicks it could stand in the way of.
WORLD_MODES += ("no_steward",)
# ---- The guild, petitions, duels and battlefields: the trainers', pets' and guild's bad messages.
WORLD_MODES += ("bad_trainer_guild",)
# ---- The character window and reputation: the commerce windows' messages the client must survive.
if "bad_commerce" not in WORLD_MODES:
    WORLD_MODES += ("bad_commerce",)
# ---- The mail: the mailbox arriving late for its screen test.
WORLD_MODES += ("mail_late",)
# ---- The bags, bank, merchant and trade: the mirror's trade after the login.
WORLD_MODES += ("trade",)
# ---- Locks and item use: the strongbox arriving late, its key and the tonic.
WORLD_MODES += ("locks",)
MODES = WORLD_MODES + ("ok", "zero_b", "short_n", "bad_m2", "split", "drop_login", "patch")
CMD_XFER_INITIATE, CMD_XFER_DATA, CMD_XFER_ACCEPT, CMD_XFER_RESUME, CMD_XFER_CANCEL = 0x30, 0x31, 0x32, 0x33, 0x34
# The logon proof's result that announces a patch offer.
PROOF_PATCH = 10
# The login value the login server hands out; the world server checks it comes back.
LOGIN_VALUE = 0x1234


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


class Log:
    def __init__(self, stream):
        self.stream = stream
        self.lock = threading.Lock()

    def __call__(self, peer, text):
        with self.lock:
            self.stream.write("%s %s:%d %s\n" % (time.strftime("%H:%M:%S"), peer[0], peer[1], text))
            self.stream.flush()


class Patch:
    """The offered file and how its transfer misbehaves."""

    def __init__(self, name, content, piece, fault, cut, delay=0):
        self.name, self.content, self.piece, self.fault, self.cut = name.encode(), content, piece, fault, cut
        self.delay = delay / 1000.0
        self.cut_done = False
        self.lock = threading.Lock()

    def offer(self):
        md5 = hashlib.md5(self.content).digest()
        if self.fault == "md5":
            md5 = bytes(b ^ 0xFF for b in md5)
        return (bytes([CMD_XFER_INITIATE, len(self.name)]) + self.name + struct.pack("<Q", len(self.content))
                + md5)

    def cut_limit(self):
        # Only the first transfer is cut, so that a later login can resume it.
        with self.lock:
            if self.fault != "cut" or self.cut_done:
                return None
            self.cut_done = True
            return self.cut

    def serve(self, conn, peer, log):
        conn.sendall(self.offer())
        log(peer, "offered %s (%d bytes)" % (self.name.decode("latin-1"), len(self.content)))
        command = recv_exact(conn, 1)[0]
        if command == CMD_XFER_ACCEPT:
            offset = 0
            log(peer, "transfer accepted")
        elif command == CMD_XFER_RESUME:
            offset = struct.unpack("<Q", recv_exact(conn, 8))[0]
            log(peer, "transfer resumed at %d" % offset)
        elif command == CMD_XFER_CANCEL:
            log(peer, "transfer cancelled")
            return True
        else:
            log(peer, "transfer answered with command %d: dropped" % command)
            return True
        if offset > len(self.content):
            log(peer, "resume offset %d past the size %d: dropped" % (offset, len(self.content)))
            return True
        limit = self.cut_limit()
        sent = 0
        while offset < len(self.content):
            piece = self.content[offset:offset + self.piece]
            if limit is not None and sent + len(piece) >= limit:
                conn.sendall(self.data(piece[:limit - sent]))
                log(peer, "link closed after %d bytes" % limit)
                conn.shutdown(socket.SHUT_RDWR)
                return False
            if self.fault == "past" and offset + len(piece) == len(self.content):
                piece += bytes(16)
            conn.sendall(self.data(piece))
            if self.delay:
                time.sleep(self.delay)
            sent += len(piece)
            offset += len(piece)
        log(peer, "sent %d bytes" % sent)
        return True

    @staticmethod
    def data(piece):
        return bytes([CMD_XFER_DATA]) + struct.pack("<H", len(piece)) + piece


class LoginServer:
    def __init__(self, mode, account, password, log, patch=None, hold=False):
        self.mode = mode
        # One release per "answer" cue, one held proof per release.
        self.held = threading.Semaphore(0) if hold else None
        self.log = log
        self.patch = patch
        self.account = account.upper().encode()
        self.salt = os.urandom(32)
        # Only the verifier is kept; the password is not stored.
        x = from_le(sha1(self.salt, sha1(self.account + b":" + password.upper().encode())))
        self.v = pow(G, x, N)
        self.keys = {}
        self.realm_address = b"127.0.0.1:8085"
        self.unserved_address = b"127.0.0.1:8086"
        self.patch_account = None

    def add_patch_account(self, account, password):
        """A second account whose logins get the patch offer."""
        self.patch_account = account.upper().encode()
        self.patch_salt = os.urandom(32)
        x = from_le(sha1(self.patch_salt, sha1(self.patch_account + b":" + password.upper().encode())))
        self.patch_v = pow(G, x, N)

    def send(self, conn, data):
        if self.mode == "split":
            for i in range(len(data)):
                conn.sendall(data[i:i + 1])
        else:
            conn.sendall(data)

    def challenge_fields(self, conn):
        head = recv_exact(conn, 3)
        size = struct.unpack("<H", head[1:3])[0]
        body = recv_exact(conn, size)
        game, vmaj, vmin, vpatch, build, platform, osname, locale, tz, addr, n = struct.unpack(
            "<I3BHIIIi4sB", body[:30])
        name = body[30:30 + n]
        good = (game == packed("Kel") and (vmaj, vmin, vpatch) == (0, 9, 1) and build == 3810
                and platform == packed("x86") and osname == packed("Linx") and len(name) == n == size - 30)
        return good, name

    def logon(self, conn, peer):
        good, name = self.challenge_fields(conn)
        shown = name.decode("latin-1")
        if not good:
            self.log(peer, "login challenge refused: wrong client version")
            conn.sendall(bytes([0, 0, 9]))
            return
        if name == self.account:
            salt, v = self.salt, self.v
        elif self.patch_account is not None and name == self.patch_account:
            salt, v = self.patch_salt, self.patch_v
        else:
            self.log(peer, "login of %s refused: unknown account" % shown)
            conn.sendall(bytes([0, 0, 4]))
            return
        b = from_le(os.urandom(32)) % N
        B = (K_MULT * v + pow(G, b, N)) % N
        n_bytes = le(N, 32)
        if self.mode == "zero_b":
            B = 0
        if self.mode == "short_n":
            n_bytes = n_bytes[:16]
        reply = bytes([0, 0, 0]) + le(B, 32) + bytes([1, G]) + bytes([len(n_bytes)]) + n_bytes
        reply += salt + bytes(range(16))
        self.send(conn, reply)
        command = recv_exact(conn, 1)[0]
        if self.mode == "drop_login":
            self.log(peer, "login of %s: link closed before the proof's answer" % shown)
            conn.shutdown(socket.SHUT_RDWR)
            return
        if command != 1:
            self.log(peer, "login of %s: no proof followed the challenge" % shown)
            return
        proof = recv_exact(conn, 73)
        A_bytes, M1 = proof[:32], proof[32:52]
        count = proof[72]
        recv_exact(conn, 30 * count)
        if self.held is not None:
            self.log(peer, "login of %s: proof held" % shown)
            self.held.acquire()
        A = from_le(A_bytes)
        if A % N == 0:
            self.log(peer, "login of %s refused: a zero A" % shown)
            conn.sendall(bytes([1, 4]))
            return
        B_bytes = le(B, 32)
        u = from_le(sha1(A_bytes, B_bytes))
        S = pow(A * pow(v, u, N), b, N)
        K = interleave(le(S, 32))
        hn, hg = sha1(le(N, 32)), sha1(bytes([G]))
        expect = sha1(bytes(a ^ c for a, c in zip(hn, hg)), sha1(name), salt, A_bytes, B_bytes, K)
        if M1 != expect:
            self.log(peer, "login of %s refused: wrong password" % shown)
            conn.sendall(bytes([1, 4]))
            return
        if self.mode == "patch" or name == self.patch_account:
            self.log(peer, "login of %s: a patch is required" % shown)
            conn.sendall(bytes([1, PROOF_PATCH]))
            return self.patch.serve(conn, peer, self.log)
        M2 = sha1(A_bytes, M1, K)
        if self.mode == "bad_m2":
            M2 = bytes(20)
        self.keys[name] = K
        self.log(peer, "login of %s: ok" % shown)
        self.send(conn, bytes([1, 0]) + M2 + struct.pack("<I", LOGIN_VALUE))

    def reconnect(self, conn, peer):
        good, name = self.challenge_fields(conn)
        key = self.keys.get(name)
        challenge = os.urandom(16)
        conn.sendall(bytes([2, 0]) + challenge + bytes(range(16, 32)))
        command = recv_exact(conn, 1)[0]
        if command != 3:
            self.log(peer, "reconnect of %s: no proof followed the challenge" % name.decode("latin-1"))
            return
        proof = recv_exact(conn, 57)
        R, digest, count = proof[:16], proof[16:36], proof[56]
        recv_exact(conn, 30 * count)
        if not good or key is None or digest != sha1(name, R, challenge, key):
            self.log(peer, "reconnect proof of %s refused" % name.decode("latin-1"))
            conn.sendall(bytes([3, 14]))
            return
        self.log(peer, "reconnect proof of %s: ok" % name.decode("latin-1"))
        conn.sendall(bytes([3, 0]))
        command = recv_exact(conn, 5)
        if command != bytes([0x10, 0, 0, 0, 0]):
            return
        body = struct.pack("<IB", 0, 2)
        for realm in ((1, 0, b"Test Realm", self.realm_address, 7), (0, 1, b"Second", self.unserved_address, 8)):
            body += struct.pack("<IB", realm[0], realm[1]) + realm[2] + b"\0" + realm[3] + b"\0"
            body += struct.pack("<I", realm[4])
        if self.mode == "cut_realms":
            body = body[:-3]
        self.log(peer, "realm list: 2 realms")
        self.send(conn, bytes([0x10]) + struct.pack("<H", len(body)) + body)

    def serve(self, conn, peer):
        command = recv_exact(conn, 1)[0]
        if command == 0:
            if self.logon(conn, peer) is False:
                return
        elif command == 2:
            self.reconnect(conn, peer)
        else:
            self.log(peer, "dropped a connection starting with command %d" % command)
            return
        # Let the client close first, so that it sees every reply.
        conn.settimeout(10)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass


def listen(port):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((LOOPBACK, port))
    listener.listen(4)
    return listener


def unserved_port():
    """A port of 127.0.0.1 bound and never listened on: connecting to it is refused,
    and no other program takes it while the socket is open."""
    held = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    held.bind((LOOPBACK, 0))
    return held


def accept_loop(listener, handle):
    # A thread per connection: a client that keeps one open holds up no other.
    def run(conn, peer):
        try:
            handle(conn, peer)
        except (EOFError, OSError, ValueError, struct.error):
            pass
        finally:
            conn.close()

    while True:
        conn, peer = listener.accept()
        threading.Thread(target=run, args=(conn, peer), daemon=True).start()


def redirect_to(world_port, log):
    def handle(conn, peer):
        conn.sendall(b"127.0.0.1:%d" % world_port)
        log(peer, "redirect to the world server")
    return handle


def made_up_password():
    return "".join(secrets.choice("abcdefghjkmnpqrstuvwxyz23456789") for _ in range(10))


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--mode", choices=MODES, default="world")
    parser.add_argument("--account", default="kel")
    parser.add_argument("--password", help="the account's password (default: one is made up and printed)")
    parser.add_argument("--host", default=LOOPBACK, help="must be 127.0.0.1: the server is a test tool")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--redirect-port", type=int, default=0)
    parser.add_argument("--world-port", type=int, default=0)
    parser.add_argument("--log", help="the request log (default: standard error)")
    parser.add_argument("--stop-on-eof", action="store_true", help="end when standard input closes")
    parser.add_argument("--account-data", help="mode world: the folder of the server's account data copies")
    parser.add_argument("--patch-file", help="mode patch: the offered file's content")
    parser.add_argument("--patch-name", default="patch.bin", help="mode patch: the offered file's name")
    parser.add_argument("--patch-piece", type=int, default=1024, help="mode patch: bytes per piece (1-65535)")
    parser.add_argument("--patch-fault", choices=("md5", "past", "cut"))
    parser.add_argument("--patch-cut", type=int, default=0, help="fault cut: bytes sent before the link closes")
    parser.add_argument("--patch-account", help="a second account whose logins get the patch offer")
    parser.add_argument("--patch-password", help="the second account's password (default: one is made up)")
    parser.add_argument("--patch-delay", type=int, default=0, help="milliseconds between pieces (0-10000)")
    parser.add_argument("--hold-proof", action="store_true", help="each proof waits for an \"answer\" cue")
    return parser.parse_args(argv)


def main(argv):
    args = parse(argv)
    if args.host != LOOPBACK:
        print("test_server: refusing to listen on %s: this test server listens on %s only" % (args.host, LOOPBACK),
              file=sys.stderr)
        return 2
    for port in (args.port, args.redirect_port, args.world_port):
        if not 0 <= port <= 65535:
            print("test_server: port %d is outside 0-65535" % port, file=sys.stderr)
            return 2
    patch = None
    if args.mode == "patch" or args.patch_account:
        if not 0 <= args.patch_delay <= 10000:
            print("test_server: --patch-delay is outside 0-10000", file=sys.stderr)
            return 2
        if not args.patch_file or not 1 <= args.patch_piece <= 65535 or len(args.patch_name.encode()) > 255:
            print("test_server: mode patch needs --patch-file, a piece of 1-65535 bytes and a name of at most 255",
                  file=sys.stderr)
            return 2
        try:
            with open(args.patch_file, "rb") as f:
                content = f.read()
        except OSError as e:
            print("test_server: cannot read %s: %s" % (args.patch_file, e.strerror), file=sys.stderr)
            return 1
        patch = Patch(args.patch_name, content, args.patch_piece, args.patch_fault, args.patch_cut, args.patch_delay)
    password = args.password if args.password is not None else made_up_password()
    log = Log(open(args.log, "a") if args.log else sys.stderr)
    if args.hold_proof and not args.stop_on_eof:
        print("test_server: --hold-proof needs --stop-on-eof, whose input carries the answers", file=sys.stderr)
        return 2
    server = LoginServer(args.mode, args.account, password, log, patch, args.hold_proof)
    patch_line = ""
    if args.patch_account:
        patch_password = args.patch_password if args.patch_password is not None else made_up_password()
        server.add_patch_account(args.patch_account, patch_password)
        patch_line = "patch-account %s password %s\n" % (args.patch_account, patch_password)
        del patch_password
        args.patch_password = None
    try:
        listener = listen(args.port)
        unserved = unserved_port()
        ports = [listener.getsockname()[1]]
        if args.mode in WORLD_MODES:
            redirect, world_listener = listen(args.redirect_port), listen(args.world_port)
            ports += [redirect.getsockname()[1], world_listener.getsockname()[1]]
    except OSError as e:
        print("test_server: cannot listen on %s: %s" % (LOOPBACK, e.strerror), file=sys.stderr)
        return 1
    server.unserved_address = b"127.0.0.1:%d" % unserved.getsockname()[1]
    if args.mode in WORLD_MODES:
        server.realm_address = b"127.0.0.1:%d" % ports[1]
        world = World(server.keys, log, args.mode, args.account_data)
        threading.Thread(target=accept_loop, args=(redirect, redirect_to(ports[2], log)), daemon=True).start()
        threading.Thread(target=accept_loop, args=(world_listener, world.serve), daemon=True).start()
    threading.Thread(target=accept_loop, args=(listener, server.serve), daemon=True).start()
    # Both lines in one write: a reader may close the pipe once it has them.
    sys.stdout.write("%s\naccount %s password %s\n%s" % (" ".join(str(p) for p in ports), args.account, password,
                                                         patch_line))
    sys.stdout.flush()
    # Only the verifier stays in memory.
    del password
    args.password = None
    try:
        if args.stop_on_eof:
            for line in sys.stdin:
                if server.held is not None and line.strip() == "answer":
                    server.held.release()
                elif args.mode in WORLD_MODES:
                    world.cue(line.strip())
        else:
            threading.Event().wait()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
