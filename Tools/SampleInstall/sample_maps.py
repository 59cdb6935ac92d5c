#!/usr/bin/env python3
"""The sample's world-map files below STAGE/interface: the continent's area grid
Interface\\WorldMap\\Sample.zmp (128 x 128 little-endian AreaTable ids, 65,536 bytes;
each cell half a terrain tile of the whole 64 x 64-tile world, row 0 north, column 0
west) and the pond overlay's picture. The zones match SamplePanelMapTables.cpp: the
vale (12) is tile (32, 32), the ridge (14) the tile north of it, the pond (15) the
vale's south-eastern cell.

  sample_maps.py STAGE
"""
import os
import struct
import sys

import sample_media

GRID = 128
AREA_VALE, AREA_RIDGE, AREA_POND = 12, 14, 15
# Half a tile a cell: tile 32 is rows (and columns) 64 and 65.
CELLS = {(64, 64): AREA_VALE, (64, 65): AREA_VALE, (65, 64): AREA_VALE, (65, 65): AREA_POND,
         (62, 64): AREA_RIDGE, (62, 65): AREA_RIDGE, (63, 64): AREA_RIDGE, (63, 65): AREA_RIDGE}


def area_grid():
    cells = [CELLS.get((row, column), 0) for row in range(GRID) for column in range(GRID)]
    return struct.pack("<%dI" % len(cells), *cells)


def pond(x, y, w, h):
    u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
    inside = u * u + v * v < 0.2
    return (40, 90, 200, 220) if inside else (0, 0, 0, 0)


def write_into(stage):
    grid = area_grid()
    assert len(grid) == 65536
    sample_media.write(stage, "interface", "Interface\\WorldMap\\Sample.zmp", grid)
    sample_media.write(stage, "interface", "Interface\\WorldMap\\SampleVale\\Pond.tga",
                       sample_media.targa(64, 64, pond))
    return 0


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(sys.argv[1], exist_ok=True)
    return write_into(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
