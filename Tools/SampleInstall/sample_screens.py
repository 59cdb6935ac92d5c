"""The sample's character screens, portraits and add-ons as SampleScreens.h defines
them, for the sample writer, the test server and the screen tests (standard library
only; the same define forms as sample_units.py)."""
import os

import sample_units

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SampleScreens.h")

globals().update(sample_units.read(HEADER))
