"""The sample's combat values as SampleSpells.h defines them (the spell, the boar, the
player's create block), for the test server and the screen tests: each
"#define SAMPLE_<NAME> <value>" line becomes the module attribute NAME, read as
sample_units.py reads its header.
"""
import os

import sample_units

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SampleSpells.h")

globals().update(sample_units.read(HEADER))
