#!/usr/bin/env python3
"""Makes the installers ours is measured beside, from the same files:

    make_installers.py OUT_DIR DEMO_LIBRARY_DIR

- OUT_DIR/install-files/: what every whole installation installs: the demo's
  library (so that our setup compiles and registers it as usual) and the
  benchmark's 2,000 files of OUT_DIR/files/ as hard links named as design
  units (X0000Dsg.bin ...), which our setup copies whatever the components
  chosen.
- NSIS installers (makensis, Target amd64-unicode, which run on any
  machine's Wine) of those files and of the demo's library: uncompressed
  (SetCompress off) and with solid LZMA; and one without any file, for the
  size of NSIS's stub, also as x86-unicode beside our 32-bit stub.
- Windows Installer packages (wixl) of the same two sets: one component per
  file, as wixl-heat makes them, in one embedded cabinet.

Installers are remade only when missing, older than their files or older
than a change of their build script. Prints nothing; makensis and wixl speak
only on failure.
"""
import os
import subprocess
import sys
import uuid

NAMESPACE = uuid.UUID("5b0e6a52-8a4e-4bde-9d6f-2f1e7c1a0b20")


def link_files(out, demo):
    target = os.path.join(out, "install-files")
    os.makedirs(target, exist_ok=True)
    wanted = {}
    for name in sorted(os.listdir(demo)):
        wanted[name] = os.path.join(demo, name)
    files = os.path.join(out, "files")
    for index, name in enumerate(sorted(n for n in os.listdir(files) if n.endswith(".bin"))):
        wanted["X%04dDsg.bin" % index] = os.path.join(files, name)
    for name in os.listdir(target):
        if name not in wanted:
            os.remove(os.path.join(target, name))
    for name, source in wanted.items():
        path = os.path.join(target, name)
        if os.path.exists(path) and os.path.samefile(path, source):
            continue
        if os.path.exists(path):
            os.remove(path)
        os.link(source, path)
    return target


def newest(folder):
    return max(os.path.getmtime(os.path.join(folder, n)) for n in os.listdir(folder))


def stale(output, inputs_time):
    return not os.path.exists(output) or os.path.getmtime(output) < inputs_time


def write_if_changed(path, text):
    """Writes the build script only when its text changes: its time then says
    when the installer's settings last changed (the LZMA ones take minutes to
    remake)."""
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, "w") as f:
        f.write(text)


def nsis(out, name, files, compression, target="amd64-unicode"):
    script = os.path.join(out, "competitors", name + ".nsi")
    exe = os.path.join(out, "competitors", name + ".exe")
    lines = [
        "Unicode true",
        "Target " + target,
        compression,
        'Name "QRL Library"',
        # Written under another name and renamed when whole: an interrupted
        # build must not leave a truncated installer that looks up to date.
        'OutFile "%s.part"' % exe,
        'InstallDir "C:\\Vantora\\QRLComps\\D14"',
        "RequestExecutionLevel user",
        "Page directory",
        "Page instfiles",
        "Section",
        '  SetOutPath "$INSTDIR"',
    ]
    if files:
        lines.append('  File "%s/*"' % files)
    lines.append("SectionEnd")
    write_if_changed(script, "\n".join(lines) + "\n")
    if stale(exe, max(newest(files) if files else 0, os.path.getmtime(script))):
        subprocess.run(["makensis", "-V1", script], check=True, stdout=subprocess.DEVNULL)
        os.replace(exe + ".part", exe)
    return exe


def msi(out, name, files):
    # wixl takes sources only relative to where it runs.
    here = os.path.join(out, "competitors")
    wxs = os.path.join(here, name + ".wxs")
    package = os.path.join(out, "competitors", name + ".msi")
    names = sorted(os.listdir(files))
    guid = lambda text: str(uuid.uuid5(NAMESPACE, name + "/" + text)).upper()
    body = []
    for index, file_name in enumerate(names):
        body.append('        <Component Id="c%d" Guid="%s">' % (index, guid(file_name)))
        body.append('          <File Id="f%d" Name="%s" Source="%s" KeyPath="yes"/>'
                    % (index, file_name, os.path.relpath(os.path.join(files, file_name), here)))
        body.append("        </Component>")
    refs = ['      <ComponentRef Id="c%d"/>' % i for i in range(len(names))]
    text = """<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="%s" Name="QRL Library" Language="1033" Version="1.0.0"
           Manufacturer="Vantora" UpgradeCode="%s">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perUser"/>
    <Media Id="1" Cabinet="payload.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="INSTALLDIR" Name="QRLComps">
%s
      </Directory>
    </Directory>
    <Feature Id="Library" Level="1">
%s
    </Feature>
  </Product>
</Wix>
""" % (guid("product"), guid("upgrade"), "\n".join(body), "\n".join(refs))
    write_if_changed(wxs, text)
    if stale(package, max(newest(files), os.path.getmtime(wxs))):
        subprocess.run(["wixl", "-a", "x64", "-o", package + ".part", wxs], check=True, stdout=subprocess.DEVNULL,
                       cwd=here)
        os.replace(package + ".part", package)
    return package


def main():
    out, demo = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(os.path.join(out, "competitors"), exist_ok=True)
    files = link_files(out, demo)
    nsis(out, "nsis-store", files, "SetCompress off")
    nsis(out, "nsis-lzma", files, "SetCompressor /SOLID lzma")
    nsis(out, "nsis-store-demo", demo, "SetCompress off")
    nsis(out, "nsis-lzma-demo", demo, "SetCompressor /SOLID lzma")
    nsis(out, "nsis-empty", None, "SetCompress off")
    nsis(out, "nsis-empty-x86", None, "SetCompress off", "x86-unicode")
    msi(out, "msi", files)
    msi(out, "msi-demo", demo)


if __name__ == "__main__":
    main()
