#!/usr/bin/python3
"""Assembles the GIS module's data folder: GDAL's support files, the marker
"gcs.csv" by which the module finds the folder, the EPSG registry tables
"pcs.sqlite" made from PROJ's database, and PROJ's NTv2 grids that the grid
settings name.

usage: make_gis_data.py <gdal data folder> <proj.db> <proj grid folder> <output folder>
"""
import os
import shutil
import sqlite3
import sys

GRIDS = ["BETA2007.gsb", "ntf_r93.gsb"]


def make_registry(proj_db, out_path):
    if os.path.exists(out_path):
        os.remove(out_path)
    source = sqlite3.connect("file:" + proj_db + "?mode=ro", uri=True)
    target = sqlite3.connect(out_path)
    tables = {
        "gcs": "SELECT code, name FROM geodetic_crs WHERE auth_name = 'EPSG' AND type LIKE 'geographic%'",
        "pcs": "SELECT code, name FROM projected_crs WHERE auth_name = 'EPSG'",
        "compdcs": "SELECT code, name FROM compound_crs WHERE auth_name = 'EPSG'",
    }
    for table, query in tables.items():
        target.execute(f"CREATE TABLE {table} (COORD_REF_SYS_CODE INTEGER PRIMARY KEY, COORD_REF_SYS_NAME TEXT)")
        rows = [(int(code), name) for code, name in source.execute(query) if str(code).isdigit()]
        target.executemany(f"INSERT OR IGNORE INTO {table} VALUES (?, ?)", rows)
    target.commit()
    target.close()
    source.close()


def main():
    gdal_data, proj_db, grid_folder, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(gdal_data):
        path = os.path.join(gdal_data, name)
        if os.path.isfile(path):
            shutil.copyfile(path, os.path.join(out, name))
    # GDAL 3 keeps its coordinate systems in PROJ's database; the module
    # still finds its data folder by this file.
    with open(os.path.join(out, "gcs.csv"), "w", encoding="utf-8") as marker:
        marker.write('"COORD_REF_SYS_CODE","COORD_REF_SYS_NAME"\n')
    for grid in GRIDS:
        path = os.path.join(grid_folder, grid)
        if os.path.isfile(path):
            shutil.copyfile(path, os.path.join(out, grid))
    make_registry(proj_db, os.path.join(out, "pcs.sqlite"))


if __name__ == "__main__":
    main()
