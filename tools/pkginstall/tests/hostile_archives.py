#!/usr/bin/python3
"""Writes hostile inner archives with Python's tarfile into the folder given:
each one tries to put something outside the destination or to make an entry
the installer does not support."""
import io
import os
import sys
import tarfile

out = sys.argv[1]


def member(tar, name, data=b"evil", **fields):
    info = tarfile.TarInfo(name)
    info.size = len(data) if fields.get("type", tarfile.REGTYPE) == tarfile.REGTYPE else 0
    for key, value in fields.items():
        setattr(info, key, value)
    tar.addfile(info, io.BytesIO(data) if info.size else None)


def write(name, fmt, members):
    with tarfile.open(os.path.join(out, name), "w", format=fmt) as tar:
        for args, fields in members:
            member(tar, *args, **fields)


write("py-dotdot.tar", tarfile.USTAR_FORMAT, [(("../pkginstall-py-evil",), {})])
write("py-absolute.tar", tarfile.USTAR_FORMAT, [(("/tmp/pkginstall-py-evil",), {})])
write("py-symlink.tar", tarfile.USTAR_FORMAT,
      [(("escape",), {"type": tarfile.SYMTYPE, "linkname": "/tmp"}), (("escape/pkginstall-py-evil",), {})])
write("py-hardlink.tar", tarfile.USTAR_FORMAT, [(("hard",), {"type": tarfile.LNKTYPE, "linkname": "/etc/passwd"})])
write("py-chardev.tar", tarfile.USTAR_FORMAT, [(("null",), {"type": tarfile.CHRTYPE, "devmajor": 1, "devminor": 3})])
write("py-fifo.tar", tarfile.USTAR_FORMAT, [(("fifo",), {"type": tarfile.FIFOTYPE})])
write("py-gnu-longname.tar", tarfile.GNU_FORMAT, [(("../" + "n" * 150 + "/pkginstall-py-evil",), {})])
write("py-gnu-longlink.tar", tarfile.GNU_FORMAT,
      [(("l",), {"type": tarfile.SYMTYPE, "linkname": "/" + "k" * 150})])
write("py-pax.tar", tarfile.PAX_FORMAT, [(("../pkginstall-py-evil-\u00e9" + "x" * 120,), {})])
