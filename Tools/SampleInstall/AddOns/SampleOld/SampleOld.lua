-- Never runs: the add-on's interface version is out of date.
SAMPLE_OLD_LOADED = 1
