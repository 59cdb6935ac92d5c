"""The world server's game clock: after the character login it sets the time and the
speed (SMSG_LOGIN_SETTIMESPEED: Friday 5 March 2004, 12:00, or 00:30 in mode
"night"; one game minute per real minute), then keeps the client in step with
SMSG_GAMETIME_UPDATE every 30 s while the connection lasts.
"""
import struct
import threading
import time

SMSG_LOGIN_SETTIMESPEED, SMSG_GAMETIME_UPDATE = 66, 67
SYNC_SECONDS = 30.0
REAL_TIME_SPEED = 1.0 / 60.0
# 5 March 2004, a Friday.
START = {"year": 4, "month": 2, "monthday": 4, "weekday": 5}


def pack_time(minute, hour, weekday, monthday, month, year, flags=0):
    """The packed word: minute 6 bits, hour 5, weekday 3, monthday 6, month 4, year 5 (since 2000), flags 2."""
    return (minute | hour << 6 | weekday << 11 | monthday << 14 | month << 20 | year << 24 | flags << 29)


class WorldTime:
    def __init__(self, send, log, peer, mode):
        self.send, self.log, self.peer = send, log, peer
        self.minute_of_day = 30 if mode == "night" else 12 * 60
        self.started = time.monotonic()

    def word(self):
        # The day does not turn over in a test's run; the minute runs on in real time.
        minutes = (self.minute_of_day + int((time.monotonic() - self.started) / 60.0)) % 1440
        return pack_time(minutes % 60, minutes // 60, START["weekday"], START["monthday"], START["month"],
                         START["year"])

    def after_login(self):
        self.send(SMSG_LOGIN_SETTIMESPEED, struct.pack("<If", self.word(), REAL_TIME_SPEED))
        self.log(self.peer, "game time set to minute %d" % self.minute_of_day)
        threading.Thread(target=self.sync, daemon=True).start()

    def sync(self):
        while True:
            time.sleep(SYNC_SECONDS)
            try:
                self.send(SMSG_GAMETIME_UPDATE, struct.pack("<I", self.word()))
            except OSError:
                return
