"""What the tests that start the client share to build its test installations: the
base archives' names, packing a folder of files with the archive tool, and the
client tables of the sample installation (the game start loads every table and
checks a few of them)."""
import os
import subprocess
import tempfile

BASE_ARCHIVES = ["model", "texture", "terrain", "wmo", "sound", "misc", "interface", "fonts", "speech", "dbc"]


def pack(vekpack, files, archive, timeout):
    """Packs files (game name -> bytes or text) into the archive."""
    with tempfile.TemporaryDirectory() as folder:
        for name, content in files.items():
            path = os.path.join(folder, *name.split("\\"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content if isinstance(content, bytes) else content.encode())
        subprocess.run([vekpack, folder, archive], check=True, timeout=timeout)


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
