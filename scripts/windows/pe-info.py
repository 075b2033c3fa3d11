#!/usr/bin/python3
"""Prints what Windows shows of a PE file (a program, a DLL, an installer):
its version information, one "Key=value" a line, as Explorer's properties and
inventory tools read it (the first string table of VS_VERSION_INFO), and the
fixed file version as "FixedFileVersion=a.b.c.d". With --manifest, the
application manifest instead (the RT_MANIFEST resource), as Windows reads it
when the program starts; with --imports, the functions it imports, one
"DLL!function" a line."""
import sys

import pefile

RT_MANIFEST = 24


def version_info(pe, path):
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


def manifest(pe, path):
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for entry in kind.directory.entries:
            # The one Windows uses for a program: CREATEPROCESS_MANIFEST_RESOURCE_ID.
            if entry.id == 1:
                data = entry.directory.entries[0].data.struct
                sys.stdout.write(pe.get_data(data.OffsetToData, data.Size).decode("utf-8"))
                return 0
    print(f"{path}: no application manifest", file=sys.stderr)
    return 1


def imports(pe, path):
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    for library in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        for function in library.imports:
            if function.name:
                print(f"{library.dll.decode().lower()}!{function.name.decode()}")
    return 0


def main(arguments):
    show = version_info
    if arguments[0] == "--manifest":
        show, arguments = manifest, arguments[1:]
    elif arguments[0] == "--imports":
        show, arguments = imports, arguments[1:]
    return show(pefile.PE(arguments[0], fast_load=True), arguments[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
