#!/usr/bin/python3
"""Prints what Windows shows of a PE file (a program, a DLL, an installer):
its version information, one "Key=value" a line, as Explorer's properties and
inventory tools read it (the first string table of VS_VERSION_INFO), and the
fixed file version as "FixedFileVersion=a.b.c.d"."""
import sys

import pefile


def main(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        print(f"{path}: no version information", file=sys.stderr)
        return 1
    fixed = pe.VS_FIXEDFILEINFO[0]
    print("FixedFileVersion=%d.%d.%d.%d" % (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                                            fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF))
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for key, value in info.StringTable[0].entries.items():
                print(f"{key.decode()}={value.decode()}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
