#!/usr/bin/env python3
"""Builds the sample installation: a game folder the client starts on without game data.

  make_sample.py --source DIR --out DIR --vekpack PATH --sampletables PATH --samplemap PATH
                 --mdlconvert PATH
                 [--project-root DIR --build-root DIR] [--fonts DIR]

--source is this folder (Tools/SampleInstall). The sample is made in the build tree
only: an --out inside --source, or inside --project-root but outside --build-root,
is refused. Writes, below --out:
  Stage/<archive>/...   the files of each archive, as packed (the tests compare with them)
  Game/Data/<archive>.VEK  the ten base archives and Data/patch.VEK; terrain.VEK holds
                           the map World\Maps\Sample (samplemap, with its spawn from
                           SampleSpawn.txt, which the test server shares), texture.VEK
                           its textures
  Game/realmlist.ktf       the realm list naming the local test server on its usual port;
                           the client runs it from its per-user KTF folder, where the run
                           command puts it with the port the server got
  Game/DefaultBindings.ktf the sample's keys (KTF/), which the client runs from the same
                           folder when no bindings are stored
  Game/Interface/AddOns/   the sample's add-ons (AddOns/), loose; the run command installs
                           them in the per-user folder, whose add-on folders the client lists
  Patches/kel-patch.vek    the update the test server offers the run command's second
                           account (a patch list of comments), and kel-patch-extract.vek,
                           whose list asks to extract and run a file (the client refuses it)
Interface files kept in the source folder (Interface/...) go into interface.VEK beside
the generated pictures; the text models kept there (Models/*.mdl) go into model.VEK as
binary models (Glues\Models\<name>.mdx) beside their textures. misc.VEK holds the
ghost effect's pixel shaders (Shaders\Pixel\, sample_shaders.py).
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sample_media  # noqa: E402
import sample_figures  # noqa: E402
import sample_models  # noqa: E402
import sample_screen_media  # noqa: E402
import sample_unit_models  # noqa: E402
import sample_visual_models  # noqa: E402
# ---- The world map and the taxi map
import sample_maps  # noqa: E402
import sample_character  # noqa: E402
# ---- The cinematic
import sample_cinematic  # noqa: E402
# ---- The ghost's full-screen effect
import sample_shaders  # noqa: E402

# The base archives in the order the client opens them (highest priority first).
BASE_ARCHIVES = ["model", "texture", "terrain", "wmo", "sound", "misc", "interface", "fonts", "speech", "dbc"]
# The client's font files and the DejaVu face standing in for each.
FONTS = {"FRIZQT__.TTF": "DejaVuSans.ttf", "ARIALN.TTF": "DejaVuSansCondensed.ttf"}
DEFAULT_REALM_LIST = "127.0.0.1:3724"
# A guard against a hung tool, not a measure of it: a sanitized build's packer,
# niced on a loaded machine, took over a minute for the terrain archive.
TIMEOUT = 900


def inside(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return os.path.commonpath([path, folder]) == folder


def copy_interface_sources(source, stage):
    # Hand-written interface files (XML, Lua, TOC) kept in the source tree.
    root = os.path.join(source, "Interface")
    for folder, _, files in os.walk(root):
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(stage, "interface", os.path.relpath(src, source))
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)


def convert_models(source, stage, mdlconvert):
    # Hand-written text models, in the binary form the client reads.
    root = os.path.join(source, "Models")
    out = os.path.join(stage, "model", "Glues", "Models")
    os.makedirs(out, exist_ok=True)
    for name in sorted(os.listdir(root)):
        stem, ext = os.path.splitext(name)
        if ext.lower() == ".mdl":
            subprocess.run([mdlconvert, os.path.join(root, name), os.path.join(out, stem + ".mdx")], check=True,
                           timeout=TIMEOUT)


def write_realm_list(game, address):
    with open(os.path.join(game, "realmlist.ktf"), "w") as f:
        f.write("set realmList %s\n" % address)


# Bytes that do not compress, so that a download takes a while to watch.
UPDATE_BYTES = b"".join(hashlib.sha256(b"%d" % i).digest() for i in range(8192))
# The updates the test server offers the sample's second account (outside the
# installation): a list of comments only, which the client accepts and quits on, and
# one that asks to extract and run a file, which the client refuses.
PATCH_OFFERS = {
    "kel-patch.vek": {"prepatch.lst": "# The sample's update: nothing to extract, nothing to run.\r\n# Apply ends the client.\r\n",
                      "readme.txt": "An update of the sample installation.\n",
                      "update.bin": UPDATE_BYTES},
    "kel-patch-extract.vek": {"prepatch.lst": "# An update that asks for more than it may.\r\nextract kel-updater\r\n"
                                              "execute kel-updater\r\n",
                              "kel-updater": "#!/bin/sh\necho this never runs\n", "update.bin": UPDATE_BYTES},
}


def write_patch_offers(out, stage, vekpack):
    folder = os.path.join(out, "Patches")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for archive, files in PATCH_OFFERS.items():
        source = os.path.join(stage, "offer-" + archive)
        os.makedirs(source, exist_ok=True)
        for name, content in files.items():
            with open(os.path.join(source, name), "wb") as f:
                f.write(content if isinstance(content, bytes) else content.encode())
        subprocess.run([vekpack, "-c", "2", source, os.path.join(folder, archive)], check=True, timeout=TIMEOUT,
                       stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--vekpack", required=True)
    parser.add_argument("--sampletables", required=True)
    parser.add_argument("--samplemap", help="the map writer (required; checked after the output folder)")
    parser.add_argument("--mdlconvert", required=True)
    parser.add_argument("--fonts", default="/usr/share/fonts/truetype/dejavu")
    parser.add_argument("--project-root", help="the source tree the sample must stay out of")
    parser.add_argument("--build-root", help="the build tree, which may lie inside the source tree")
    args = parser.parse_args()

    started = time.monotonic()
    in_sources = inside(args.out, args.source) or (
        args.project_root and inside(args.out, args.project_root)
        and not (args.build_root and inside(args.out, args.build_root)))
    if in_sources:
        print("make_sample: %s is inside the source tree; the sample is made in the build tree only" % args.out,
              file=sys.stderr)
        return 2
    if not args.samplemap:
        print("make_sample: --samplemap is required", file=sys.stderr)
        return 2
    stage = os.path.join(args.out, "Stage")
    game = os.path.join(args.out, "Game")
    for folder in (stage, game):
        shutil.rmtree(folder, ignore_errors=True)
    for archive in BASE_ARCHIVES + ["patch"]:
        os.makedirs(os.path.join(stage, archive), exist_ok=True)
    os.makedirs(os.path.join(game, "Data"))

    subprocess.run([args.sampletables, os.path.join(stage, "dbc")], check=True, timeout=TIMEOUT)
    subprocess.run([args.samplemap, os.path.join(args.source, "SampleSpawn.txt"), os.path.join(stage, "terrain")],
                   check=True, timeout=TIMEOUT)
    if sample_media.main_into(stage) != 0:
        return 1
    copy_interface_sources(args.source, stage)
    convert_models(args.source, stage, args.mdlconvert)
    sample_models.write_models(stage, args.mdlconvert, TIMEOUT)
    sample_unit_models.write_models(stage, args.mdlconvert, TIMEOUT)
    sample_figures.write(stage, sample_figures.figures(), args.mdlconvert, TIMEOUT)
    sample_visual_models.write_models(stage, args.mdlconvert, TIMEOUT)
    sample_screen_media.write_models(stage, args.mdlconvert, TIMEOUT)
    # ---- The world map and the taxi map: the area grid and the overlay's picture.
    sample_maps.write_into(stage)
    # ---- The character window and reputation: the empty slot and the guild emblems.
    sample_character.write_into(stage, sample_media.write, sample_media.targa)
    # ---- The cinematic: its camera model.
    sample_cinematic.write_model(stage, args.mdlconvert, TIMEOUT)
    # ---- The ghost's full-screen effect: its pixel shaders.
    sample_shaders.write_into(stage, sample_media.write)
    for name, face in FONTS.items():
        src = os.path.join(args.fonts, face)
        if not os.path.isfile(src):
            print("make_sample: the font %s is missing (Debian package fonts-dejavu-core)" % src, file=sys.stderr)
            return 1
        dst = os.path.join(stage, "fonts", "Fonts", name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)

    for archive in BASE_ARCHIVES + ["patch"]:
        out = os.path.join(game, "Data", archive + ".VEK")
        # zlib-compressed, as an installation ships them.
        subprocess.run([args.vekpack, "-c", "2", os.path.join(stage, archive), out], check=True, timeout=TIMEOUT,
                       stdout=subprocess.DEVNULL)
    write_realm_list(game, DEFAULT_REALM_LIST)
    write_patch_offers(args.out, stage, args.vekpack)
    sample_screen_media.install_addons(game)
    shutil.copyfile(os.path.join(args.source, "KTF", "DefaultBindings.ktf"), os.path.join(game, "DefaultBindings.ktf"))
    print("make_sample: the sample installation is in %s (%.1f s)" % (game, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
