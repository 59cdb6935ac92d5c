"""The client tables of the sample installation, for the test installations the
client is started on: the game start loads every table and checks a few of them."""
import os


def sample_tables(sample):
    """Game name -> bytes of every table of the sample except the video-card table,
    which each test writes itself. sample is the sample installation's folder."""
    folder = os.path.join(sample, "Stage", "dbc", "DBFilesClient")
    tables = {}
    for name in sorted(os.listdir(folder)):
        if name.lower() == "videohardware.dbc":
            continue
        with open(os.path.join(folder, name), "rb") as f:
            tables["DBFilesClient\\" + name] = f.read()
    return tables
