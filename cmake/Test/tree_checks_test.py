#!/usr/bin/env python3
"""The tree checks fail on the faults they exist for.

  tree_checks_test.py --cmake CMAKE --cxx CXX --generator GENERATOR

Each case configures a scratch project of three small libraries with the tree's own
cmake/ folder, damages it in one way, and runs the check that must catch it:
layer_check.py on the link graph the configure wrote, or the header check's build.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARGS = None

LAYERS = """\
[low]
Core    Core
[high]
Sound   Sound
GameUI  Ui
"""
README = "# Scratch\n\n- `[low]`: the core\n- `[high]`: the rest\n"
CMAKE_LISTS = """\
cmake_minimum_required(VERSION 3.25)
project(Scratch CXX)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/cmake)
include(KelTargets)
add_library(Core STATIC Core/Core.cpp)
target_include_directories(Core PUBLIC Core)
add_library(Sound STATIC Sound/Sound.cpp)
target_include_directories(Sound PUBLIC Sound)
target_link_libraries(Sound PUBLIC Core)
add_library(GameUI STATIC Ui/GameUI.cpp)
target_link_libraries(GameUI PRIVATE Sound)
include(KelChecks)
kel_add_tree_checks()
"""
FILES = {
    "Core/Core.h": "#pragma once\nint CoreValue();\n",
    "Core/Core.cpp": '#include "Core.h"\nint CoreValue() { return 1; }\n',
    "Sound/Sound.h": "#pragma once\n#include \"Core.h\"\ninline int SoundValue() { return CoreValue(); }\n",
    "Sound/Sound.cpp": '#include "Sound.h"\n',
    "Sound/SoundInternal.h": "#pragma once\ninline int SoundMix() { return 2; }\n",
    "Ui/GameUI.h": "#pragma once\nint GameUIValue();\n",
    "Ui/GameUI.cpp": '#include "GameUI.h"\n#include "Sound.h"\nint GameUIValue() { return SoundValue(); }\n',
    "README.md": README,
    "CMakeLists.txt": CMAKE_LISTS,
    "cmake/KelLayers.txt": LAYERS,
}


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


class Scratch:
    """A scratch project configured in a temp folder; extra files are added before and
    dropped ones left out."""

    def __init__(self, test, extra=None, drop=()):
        top = tempfile.mkdtemp(prefix="tree-checks-")
        test.addCleanup(shutil.rmtree, top)
        self.root = os.path.join(top, "src")
        self.build = os.path.join(top, "build")
        shutil.copytree(CMAKE_DIR, os.path.join(self.root, "cmake"), ignore=shutil.ignore_patterns("Test"))
        for path, text in {**FILES, **(extra or {})}.items():
            if path not in drop:
                self.write(path, text)
        code, out = run([ARGS.cmake, "-S", self.root, "-B", self.build, "-G", ARGS.generator,
                         f"-DCMAKE_CXX_COMPILER={ARGS.cxx}"])
        test.assertEqual(code, 0, out)

    def write(self, path, text):
        path = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def layer_check(self):
        return run([sys.executable, os.path.join(self.root, "cmake", "layer_check.py"),
                    os.path.join(self.root, "cmake", "KelLayers.txt"),
                    os.path.join(self.build, "KelLinkGraph.txt"), self.root])

    def header_check(self):
        return run([ARGS.cmake, "--build", self.build, "--target", "KelHeaderCheck"])


class TreeChecksTest(unittest.TestCase):
    def test_the_scratch_passes_and_each_damage_fails_the_layer_check(self):
        cases = [
            ("a library below one it links", "cmake/KelLayers.txt",
             "[low]\nSound   Sound\n[high]\nCore    Core\nGameUI  Ui\n", "Sound (low) links Core (high)"),
            ("a source folder of Sound/ outside any target", "Sound/Extra/Extra.cpp",
             "int ExtraValue() { return 2; }\n", "folder Sound/Extra holds sources of no target"),
            ("a folder of headers that no line names", "Sound/H/SoundMix.h", "#pragma once\n",
             "folder Sound/H holds headers that no line of cmake/KelLayers.txt names"),
            ("a library with no layer", "cmake/KelLayers.txt",
             "[low]\nCore    Core\n[high]\nSound   Sound\n", "library GameUI has no layer"),
            ("a line naming another folder", "cmake/KelLayers.txt",
             LAYERS.replace("GameUI  Ui", "GameUI  Glue"), "GameUI has sources in Ui"),
            ("another library's internal header included", "Ui/GameUI.cpp",
             '#include "SoundInternal.h"\nint GameUIValue() { return SoundMix(); }\n',
             "Ui/GameUI.cpp (GameUI) includes Sound/SoundInternal.h, an internal header of Sound"),
            ("a header of a library the includer does not link", "Core/Core.cpp",
             '#include "Core.h"\n#include "GameUI.h"\nint CoreValue() { return 1; }\n',
             "Core/Core.cpp (Core) includes Ui/GameUI.h of GameUI, which it does not link"),
            ("a README whose layers differ", "README.md",
             "- `[low]`: the core\n", "README.md lists the layers ['low']"),
        ]
        scratch = Scratch(self)
        code, out = scratch.layer_check()
        self.assertEqual(code, 0, out)
        code, out = scratch.header_check()
        self.assertEqual(code, 0, out)
        for what, path, text, message in cases:
            with self.subTest(what):
                original = os.path.join(scratch.root, path)
                kept = None
                if os.path.exists(original):
                    with open(original) as f:
                        kept = f.read()
                scratch.write(path, text)
                code, out = scratch.layer_check()
                if kept is None:
                    os.remove(original)
                else:
                    scratch.write(path, kept)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)

    def test_libraries_linking_each_other_fail_the_layer_check(self):
        # GameUI links Sound; Sound linking GameUI back closes a cycle inside one layer.
        scratch = Scratch(self, {"CMakeLists.txt": CMAKE_LISTS.replace(
            "include(KelChecks)", "target_link_libraries(Sound PRIVATE GameUI)\ninclude(KelChecks)")})
        code, out = scratch.layer_check()
        self.assertEqual(code, 1, out)
        self.assertIn("libraries link each other in a cycle: GameUI, Sound", out)

    def test_a_top_level_folder_of_layers_not_adjacent_fails_the_layer_check(self):
        # GameUI, of the highest layer, under Core/ of the lowest, with Sound's layer between.
        scratch = Scratch(self, {
            "cmake/KelLayers.txt": "[low]\nCore    Core\n[mid]\nSound   Sound\n[high]\nGameUI  Core/Ui\n",
            "README.md": "- `[low]`: the core\n- `[mid]`: the sound\n- `[high]`: the rest\n",
            "CMakeLists.txt": CMAKE_LISTS.replace("Ui/GameUI.cpp", "Core/Ui/GameUI.cpp"),
            "Core/Ui/GameUI.h": FILES["Ui/GameUI.h"],
            "Core/Ui/GameUI.cpp": FILES["Ui/GameUI.cpp"],
        }, drop={"Ui/GameUI.h", "Ui/GameUI.cpp"})
        code, out = scratch.layer_check()
        self.assertEqual(code, 1, out)
        self.assertIn("folder Core/ holds libraries of the layers low, high, which are not adjacent (mid between them)",
                      out)

    def test_a_library_inside_a_lower_layers_folder_fails_the_layer_check(self):
        # GameUI, of the high layer, in Sound/Ui inside the folder of Sound, of the low one.
        scratch = Scratch(self, {
            "cmake/KelLayers.txt": "[low]\nCore    Core\nSound   Sound\n[high]\nGameUI  Sound/Ui\n",
            "CMakeLists.txt": CMAKE_LISTS.replace("Ui/GameUI.cpp", "Sound/Ui/GameUI.cpp"),
            "Sound/Ui/GameUI.h": FILES["Ui/GameUI.h"],
            "Sound/Ui/GameUI.cpp": FILES["Ui/GameUI.cpp"],
        }, drop={"Ui/GameUI.h", "Ui/GameUI.cpp"})
        code, out = scratch.layer_check()
        self.assertEqual(code, 1, out)
        self.assertIn("Sound/Ui (GameUI, high) lies inside Sound (Sound, low)", out)
        self.assertEqual(out.count("LayerCheck:"), 1, out)

    def test_top_level_folders_including_each_other_fail_the_layer_check(self):
        # Core links Sound of its own layer; GameUI, above both under Sound/, links Core: the
        # links run down, and the folders Core/ and Sound/ include each other.
        scratch = Scratch(self, {
            "cmake/KelLayers.txt": "[low]\nSound   Sound\nCore    Core\n[high]\nGameUI  Sound/Ui\n",
            "CMakeLists.txt": CMAKE_LISTS.replace("Ui/GameUI.cpp", "Sound/Ui/GameUI.cpp")
                .replace("target_link_libraries(Sound PUBLIC Core)", "target_link_libraries(Core PUBLIC Sound)")
                .replace("target_link_libraries(GameUI PRIVATE Sound)", "target_link_libraries(GameUI PRIVATE Core)"),
            "Sound/Sound.h": "#pragma once\ninline int SoundValue() { return 2; }\n",
            "Core/Core.cpp": '#include "Core.h"\n#include "Sound.h"\nint CoreValue() { return SoundValue(); }\n',
            "Sound/Ui/GameUI.h": FILES["Ui/GameUI.h"],
            "Sound/Ui/GameUI.cpp": '#include "GameUI.h"\n#include "Core.h"\nint GameUIValue() { return CoreValue(); }\n',
        }, drop={"Ui/GameUI.h", "Ui/GameUI.cpp"})
        code, out = scratch.layer_check()
        self.assertEqual(code, 1, out)
        self.assertIn("the top-level folders include each other in a cycle: Core, Sound", out)
        self.assertNotIn("not adjacent", out)

    def test_a_ui_header_that_does_not_compile_alone_fails_the_header_check(self):
        # Names std::string without including <string>.
        scratch = Scratch(self, {"Ui/GameUINames.h": "#pragma once\nstd::string GameUIName();\n"})
        code, out = scratch.header_check()
        self.assertNotEqual(code, 0, out)
        self.assertIn("Ui/GameUINames.h", out)


class TableFillsTest(unittest.TestCase):
    """The fill report reads a table's brace initialiser as well as its assignments."""

    def fills(self, source):
        sys.path.insert(0, CMAKE_DIR)
        import table_fills

        class Program:
            texts = {"Ui/Join.cpp": source}

            def providers(self, expression, path):
                return {expression.strip()}

        tables = [("HOOKS", "Ui/Hooks.h", ["first", "second", "third"], [], None)]
        return [(entry, line, providers) for _, entry, _, line, providers in table_fills.fills(Program(), tables)]

    def test_positional_items_fill_the_entries_in_order_and_designated_ones_by_name(self):
        source = ("void A() {\n  const HOOKS hooks = {First,\n    [](int a, int b) { return Call(a, b); }, Third};\n}\n"
                  "void B() { static const HOOKS kHooks{.third = Late}; HOOKS h = {}; h.second = Set; }\n")
        self.assertEqual(self.fills(source), [
            ("first", 2, {"First"}),
            ("second", 3, {"[](int a, int b) { return Call(a, b); }"}),
            ("third", 3, {"Third"}),
            ("third", 5, {"Late"}),
            ("second", 5, {"Set"}),
        ])

    def test_items_beyond_the_entries_are_no_fills(self):
        self.assertEqual(self.fills("HOOKS h = {A, B, C, D};\n"),
                         [("first", 1, {"A"}), ("second", 1, {"B"}), ("third", 1, {"C"})])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--generator", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
