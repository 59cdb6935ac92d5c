"""The sample's player services as SampleServices.h defines them (the boar's loot, the
merchant and its wares, the kill's experience, the spell's burn, the enchantment and
area trigger rows), for the test server and the screen tests: each
"#define SAMPLE_<NAME> <value>" line becomes the module attribute NAME, read as
sample_units.py reads its header.
"""
import os

import sample_units

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SampleServices.h")

globals().update(sample_units.read(HEADER))
