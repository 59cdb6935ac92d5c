"""The sample's spell visuals, unit sounds and character looks as SampleVisuals.h
defines them, for the model writer, the media writer, the test server and the screen
tests: each "#define SAMPLE_<NAME> <value>" line becomes the module attribute NAME,
read as sample_units.py reads its header.
"""
import os

import sample_units

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SampleVisuals.h")

globals().update(sample_units.read(HEADER))
