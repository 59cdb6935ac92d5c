"""The sample's loot window and buffs as SamplePanelLoot.h defines them (the ring in
the boar's loot, the aura on the player), for the test server and the screen tests:
each "#define SAMPLE_<NAME> <value>" line becomes the module attribute NAME, read as
sample_units.py reads its header.
"""
import os

import sample_units

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SamplePanelLoot.h")

globals().update(sample_units.read(HEADER))
