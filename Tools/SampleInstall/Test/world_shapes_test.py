#!/usr/bin/env python3
"""Enters the sample's world and tells the units near the spawn apart by their shapes.

  world_shapes_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, the name plates hidden; pictures are X window dumps (xwd).
Each unit's patch is the pixels of its colours (its own and the ones all figures share,
sample_figures.py, or the player's body) joined to the pixels of its own colour: the
player's (its white in the middle of the view), the steward's (3 yards to the right of
the spawn) and the boar's (ahead of the spawn, behind the player until a right drag
turns the player right by 1.0 and the boar's side shows on the left). Their shape
masks, each scaled to a grid of its bounding box, differ pairwise in many cells, in
their height to width or in how much of their bounds they fill. Each is a figure, not
a box: the people stand taller than wide, the player's head (seen from behind) is
narrower than its shoulders, its legs stand apart and its torso wears the shirt in its
slot; the boar is wider than tall and
stands on legs apart.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_figures  # noqa: E402
import sample_spells  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
import world_display_test as world  # noqa: E402
import world_looks_test as looks  # noqa: E402
import world_view_test as view  # noqa: E402

STEWARD = sample_units.rgb(sample_units.UNIT_COLOUR_STEWARD)
BOAR = sample_units.rgb(sample_spells.BOAR_COLOUR)
WHITE = sample_units.rgb(sample_visuals.UNDERWEAR_COLOUR)
# The player's torso and arms: the shirt in its slot.
TORSO = sample_units.rgb(sample_visuals.SHIRT_COLOUR)
ARMS = [sample_units.rgb(sample_units.ITEM_COLOUR_SWORD), sample_units.rgb(sample_units.ITEM_COLOUR_SHIELD)]
# Unshaded figures keep their colours but for a little fog.
TOLERANCE = 20
# A unit's patch has at least this many pixels; it reaches over seams this wide.
MIN_PIXELS, MIN_BOAR_PIXELS = 150, 1000
STEPS = (-4, -3, -2, -1, 1, 2, 3, 4)
GRID = 8
# Two different shapes differ in at least so many cells of the grid, or one's height to
# width is so many times the other's, or the shares of their bounds they fill differ so
# much (a box fills its bounds, a figure on legs does not).
MIN_DIFFERENT_CELLS, ASPECTS, FILLS = 12, 2.0, 0.2
# A figure's head is at most this share of its widest row; the runs of a row with legs
# apart are parted by at least GAP pixels.
HEAD_SHARE, GAP = 0.7, 3
# The right drag from near the window's left edge: 510 pixels turn the player right by
# 1.0 (pi/1600 each).
DRAG_START, DRAG_PIXELS = 60, 510


def near_any(p, colours):
    return any(glue.near(p, c, TOLERANCE) for c in colours)


def patch(image, own, colours, area, least=MIN_PIXELS):
    """The pixels of own and colours joined to the pixels of own inside area (x0, y0,
    x1, y1), across the filtered seams between a texture's colours: the largest such
    patch, or None when it is too small."""
    x0, y0, x1, y1 = area
    taken, best = set(), []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if (x, y) in taken or not near_any(image.rows[y][x], own):
                continue
            points, todo = [], [(x, y)]
            taken.add((x, y))
            while todo:
                px, py = todo.pop()
                points.append((px, py))
                for qx, qy in [(px + d, py) for d in STEPS] + [(px, py + d) for d in STEPS]:
                    if (x0 <= qx < x1 and y0 <= qy < y1 and (qx, qy) not in taken
                            and near_any(image.rows[qy][qx], own + colours)):
                        taken.add((qx, qy))
                        todo.append((qx, qy))
            if len(points) > len(best):
                best = points
    return best if len(best) >= least else None


def body_colours():
    """What the player's composited body shows: each section's colour in each skin
    shade, the face's and the hair's, but the greens, which the grass has, other than
    the player's own shade of its torso; its shirt; what it holds."""
    colours = []
    for n in range(10):
        base = sample_units.rgb(getattr(sample_visuals, "SECTION_COLOUR_%d" % n))
        colours += [tuple(int(c * (1 - 0.25 * skin)) for c in base) for skin in range(3)]
    for name in ("FACE_COLOUR_0", "FACE_COLOUR_1", "HAIR_COLOUR_0", "HAIR_COLOUR_1"):
        colours.append(sample_units.rgb(getattr(sample_visuals, name)))
    return [c for c in colours if not (c[1] > c[0] + 12 and c[1] > c[2] + 12)] + [TORSO] + ARMS


def shape(points):
    """(width, height, fill, grid) of a patch: the grid's cells are set where the patch
    covers a third of the cell."""
    xs, ys = [x for x, _ in points], [y for _, y in points]
    left, top = min(xs), min(ys)
    width, height = max(xs) - left + 1, max(ys) - top + 1
    counts = [[0] * GRID for _ in range(GRID)]
    for x, y in points:
        counts[(y - top) * GRID // height][(x - left) * GRID // width] += 1
    cell = width * height / (GRID * GRID)
    grid = [[n >= cell / 3 for n in row] for row in counts]
    return width, height, len(points) / (width * height), grid


def rows_of(points):
    """y -> the sorted x of the patch's pixels in that row."""
    rows = {}
    for x, y in points:
        rows.setdefault(y, []).append(x)
    return {y: sorted(xs) for y, xs in rows.items()}


def runs(xs):
    """The pieces of a row parted by gaps of at least GAP pixels."""
    return 1 + sum(1 for a, b in zip(xs, xs[1:]) if b - a > GAP)


def head_share(points):
    """The width of the patch's top tenth over its widest row's."""
    rows = rows_of(points)
    top, bottom = min(rows), max(rows)
    width = {y: xs[-1] - xs[0] + 1 for y, xs in rows.items()}
    head = max(w for y, w in width.items() if y <= top + (bottom - top) // 10)
    return head / max(width.values())


def legs_apart(points, lowest):
    """Whether a row of the patch's lowest share (of its height) is in pieces."""
    rows = rows_of(points)
    top, bottom = min(rows), max(rows)
    return any(runs(xs) >= 2 for y, xs in rows.items() if y >= bottom - (bottom - top) * lowest)


def different_cells(a, b):
    return sum(1 for ra, rb in zip(a[3], b[3]) for p, q in zip(ra, rb) if p != q)


def describe(name, s):
    return "%s %dx%d fill %.2f" % (name, s[0], s[1], s[2])


def upright(size):
    """A figure's (width, height, ...) stands: half as tall again as it is wide."""
    return size[1] > 1.5 * size[0]


def shapes(s):
    world.enter_world(s)
    # The plates come with the key bindings; hidden, they cover no unit.
    looks.plates_named(s)
    world.hide_name_plates(s)
    shared = [tuple(c) for c in sample_figures.SHARED_CELLS]
    character = body_colours()
    found = {}

    # A walker passing behind the player joins its patch: the picture waited for shows
    # each of the two standing apart, taller than wide.
    def people(image):
        w, h = image.width, image.height
        found["player"] = patch(image, [WHITE], character, (w * 2 // 5, h // 4, w * 3 // 5, h * 9 // 10))
        found["steward"] = patch(image, [STEWARD], shared, (w * 3 // 5, h // 4, w, h * 9 // 10))
        return all(found[name] and upright(shape(found[name])) for name in ("player", "steward"))
    people_seen = s.picture_until("people", people)
    if not (glue.check(found["player"], "the player is not in the middle of the view (picture people)")
            and glue.check(found["steward"], "the steward is not on the right (picture people)")):
        return
    # A right drag turns the player right by the drag times the mouse-look factor, so
    # that the boar ahead of the spawn shows its side on the left of the view.
    def boar_seen(image):
        found["boar"] = patch(image, [BOAR], shared, (0, image.height // 3, image.width * 3 // 5,
                                                     image.height * 9 // 10), MIN_BOAR_PIXELS)
        return found["boar"]
    view.point_at(s, DRAG_START, view.centre(s)[1])
    view.drag(view.RIGHT, DRAG_PIXELS, DRAG_PIXELS // 20)
    s.picture_until("boar", boar_seen)
    if not glue.check(found.get("boar"), "the boar's side is not in sight after the turn (picture boar)"):
        return
    seen = {name: shape(points) for name, points in found.items() if points}
    summary = ", ".join(describe(name, sh) for name, sh in seen.items())
    print("world_shapes_test: " + summary)
    for name in ("player", "steward"):
        glue.check(upright(seen[name]), "the %s stands no taller than wide (%s)" % (name, summary))
    glue.check(seen["boar"][0] > seen["boar"][1], "the boar is no wider than tall (%s)" % summary)
    head = head_share(found["player"])
    glue.check(head <= HEAD_SHARE, "the player's head is %.2f of its widest row: a box (%s)" % (head, summary))
    shirt = sum(1 for x, y in found["player"] if glue.near(people_seen.rows[y][x], TORSO, TOLERANCE))
    glue.check(shirt >= MIN_PIXELS // 3, "the player's torso shows only %d pixels of its shirt (%s)" % (shirt, summary))
    glue.check(legs_apart(found["player"], 0.3), "the player's legs are not apart: a box (%s)" % summary)
    glue.check(legs_apart(found["boar"], 0.25), "the boar stands on no legs apart: a box (%s)" % summary)
    names = sorted(seen)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            cells = different_cells(seen[a], seen[b])
            tall = [sh[1] / sh[0] for sh in (seen[a], seen[b])]
            fills = abs(seen[a][2] - seen[b][2])
            glue.check(cells >= MIN_DIFFERENT_CELLS or max(tall) >= ASPECTS * min(tall) or fills >= FILLS,
                       "the %s's and the %s's shapes differ in only %d of %d cells, alike in height to width and in "
                       "how much of their bounds they fill (%s)" % (a, b, cells, GRID * GRID, summary))
    s.quit()


def main():
    # The name plates' toggle and the turn are among the key bindings.
    return world.run_with_bindings(__doc__, "world_shapes_test", shapes, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
