"""The sample's profession as SampleCraft.h defines them, for the test server and the
screen tests (standard library only): each "#define SAMPLE_CRAFT_<NAME> <value>" line
becomes the module attribute NAME."""
import os

import sample_units

_VALUES = sample_units.read(os.path.join(os.path.dirname(os.path.abspath(__file__)), "SampleCraft.h"))
globals().update({name[len("CRAFT_"):]: value for name, value in _VALUES.items()})
