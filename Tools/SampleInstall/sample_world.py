"""The sample's walking in the world as SampleWorld.h defines it (the mirror player,
the keys of the bindings), read as sample_units.py reads its header, and the places
the test server and the screen tests share: the spawn (SampleSpawn.txt, which the
map writer reads too) and the boar ahead of it (SampleSpells.h).

BINDINGS maps each key of the sample's DefaultBindings.ktf to its binding (the
BIND_ defines); key_of(binding) is the first key bound to a binding.
"""
import math
import os

import sample_spells
import sample_units

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = os.path.join(HERE, "SampleWorld.h")
SPAWN_FILE = os.path.join(HERE, "SampleSpawn.txt")

globals().update(sample_units.read(HEADER))
BINDINGS = {name[len("BIND_"):]: value for name, value in sample_units.read(HEADER).items()
            if name.startswith("BIND_")}


def key_of(binding):
    return next(key for key, bound in BINDINGS.items() if bound == binding)


def read_spawn(path=SPAWN_FILE):
    """name -> value of the "name value" lines: map, x, y, z, facing ('#' starts a comment)."""
    spawn = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, value = line.split()
                spawn[name] = int(value) if name == "map" else float(value)
    return spawn


SPAWN = read_spawn()


def ahead(place, facing, distance):
    """The point distance yards along the facing from place (x, y, z)."""
    return (place[0] + distance * math.cos(facing), place[1] + distance * math.sin(facing), place[2])


def left_of(place, facing, distance):
    """The point distance yards to the left of a mover at place facing so."""
    return ahead(place, facing + math.pi / 2, distance)


BOAR_POSITION = ahead((SPAWN["x"], SPAWN["y"], SPAWN["z"]), SPAWN["facing"], sample_spells.BOAR_DISTANCE)
