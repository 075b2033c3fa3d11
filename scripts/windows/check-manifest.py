#!/usr/bin/python3
"""Checks the application manifest of a Windows program, read back from the
file (pe-info.py --manifest): check-manifest.py FILE LEVEL [--as-program]
LEVEL is the requestedExecutionLevel it must ask for. With --as-program, it
must also be what the program's own are: Windows 10 and 11 declared, per-
monitor DPI awareness as Qt sets it (PerMonitorV2, with true/pm for Windows
before 1607), and long paths. Prints what is wrong and exits 1."""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"


def texts(root, path):
    return [(element.text or "").strip() for element in root.iter(path)]


def main(path, level, as_program):
    shown = subprocess.run([sys.path[0] + "/pe-info.py", "--manifest", path],
                           capture_output=True, text=True)
    if shown.returncode != 0:
        print(f"{path}: no application manifest")
        return 1
    root = ElementTree.fromstring(shown.stdout.encode())
    wrong = []
    levels = [e.get("level") for e in root.iter(f"{{{ASM_V3}}}requestedExecutionLevel")]
    if levels != [level]:
        wrong.append(f"asks for {levels}, not {level}")
    if as_program:
        systems = [e.get("Id") for e in root.iter(f"{{{COMPATIBILITY}}}supportedOS")]
        if WINDOWS_10 not in systems:
            wrong.append(f"declares {systems}, not Windows 10 and 11")
        if texts(root, f"{{{SETTINGS_2016}}}dpiAwareness") != ["PerMonitorV2"]:
            wrong.append("is not per-monitor (v2) DPI aware")
        if texts(root, f"{{{SETTINGS_2005}}}dpiAware") != ["true/pm"]:
            wrong.append("is not per-monitor DPI aware before Windows 10 1607")
        if texts(root, f"{{{SETTINGS_2016}}}longPathAware") != ["true"]:
            wrong.append("is not long-path aware")
    for line in wrong:
        print(f"{path}: its manifest {line}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], "--as-program" in sys.argv[3:]))
