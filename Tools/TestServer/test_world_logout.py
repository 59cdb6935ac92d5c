"""The test world's logout: the player leaves the world as on a real server.

- CMSG_LOGOUT_REQUEST: SMSG_LOGOUT_RESPONSE (1, the wait begins), then after
  LOGOUT_WAIT seconds SMSG_LOGOUT_COMPLETE; a second request while one waits is
  answered with 0 (refused) and changes nothing.
- CMSG_LOGOUT_CANCEL: the waiting logout ends, SMSG_LOGOUT_CANCEL_ACK.
- CMSG_PLAYER_LOGOUT (the instant logout): SMSG_LOGOUT_COMPLETE at once.
On completion the world's modules stop (left_world), so nothing more of the world
reaches the client at its character list.

Every request gets one log line ("logout: ...").
"""
import threading

from test_world_module import WorldModule

CMSG_PLAYER_LOGOUT, CMSG_LOGOUT_REQUEST, SMSG_LOGOUT_RESPONSE = 74, 75, 76
SMSG_LOGOUT_COMPLETE, CMSG_LOGOUT_CANCEL, SMSG_LOGOUT_CANCEL_ACK = 77, 78, 79
LOGOUT_WAIT = 20.0


class Logout(WorldModule):
    """The logout of one world connection's character."""

    label = "logout"

    def __init__(self, send, log, peer, mode, left_world, wait=LOGOUT_WAIT):
        WorldModule.__init__(self, send, log, peer, mode)
        self.left_world, self.wait = left_world, wait
        self.lock = threading.Lock()
        self.timer = None

    def stop(self):
        self.stop_timer()
        self.stopped.set()

    def complete(self, timer=None):
        with self.lock:
            # A cancel that came first wins over a timer that already fired.
            if timer is not None and self.timer is not timer:
                return
            self.timer = None
        self.say("complete")
        self.send(SMSG_LOGOUT_COMPLETE, b"")
        self.left_world()

    def handle(self, opcode, body):
        """True when the opcode is the logout's."""
        if opcode == CMSG_LOGOUT_REQUEST:
            with self.lock:
                waiting = self.timer is not None
                if not waiting:
                    self.timer = threading.Timer(self.wait, self.complete)
                    self.timer.args = (self.timer,)
                    self.timer.daemon = True
            if waiting:
                self.say("request while one waits: refused")
                self.send(SMSG_LOGOUT_RESPONSE, bytes([0]))
                return True
            self.say("request: complete in %g s" % self.wait)
            self.send(SMSG_LOGOUT_RESPONSE, bytes([1]))
            self.timer.start()
        elif opcode == CMSG_LOGOUT_CANCEL:
            with self.lock:
                timer, self.timer = self.timer, None
            if timer:
                timer.cancel()
            self.say("cancel%s" % ("" if timer else " with none waiting"))
            self.send(SMSG_LOGOUT_CANCEL_ACK, b"")
        elif opcode == CMSG_PLAYER_LOGOUT:
            self.say("instant")
            self.stop_timer()
            self.complete()
        else:
            return False
        return True

    def stop_timer(self):
        with self.lock:
            if self.timer:
                self.timer.cancel()
            self.timer = None
