#!/usr/bin/env python3
"""Checks Trawlex as it is installed, the way a user or a packager meets it.

  check_install.py stage   BUILD SOURCE   a staging install (DESTDIR) into a
                                          temporary folder: the files, the
                                          installed trawlex-cli reading a
                                          fixture log, the launcher, the
                                          manual pages, the bash completion
  check_install.py package BUILD SOURCE   the Debian package cpack builds:
                                          its files and its dependencies
"""
import collections
import csv
import gzip
import io
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

PREFIX = "usr/local"
failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def expected_files(source):
    lines = (source / "tests/install/expected-files.txt").read_text().splitlines()
    return sorted(line for line in lines if line and not line.startswith("#"))


def files_under(root):
    return sorted(str(p.relative_to(root)) for p in root.rglob("*") if p.is_file() or p.is_symlink())


def compare_lists(what, found, expected):
    for name in sorted(set(expected) - set(found)):
        fail(f"{what} lacks {name}")
    for name in sorted(set(found) - set(expected)):
        fail(f"{what} holds {name}, which is not expected")


def stage(build, tmp):
    root = tmp / "stage"
    env = dict(os.environ, DESTDIR=str(root))
    result = run(["cmake", "--install", str(build), "--prefix", "/" + PREFIX], env=env)
    if result.returncode != 0:
        fail("cmake --install failed:\n" + result.stdout + result.stderr)
    return root / PREFIX


def fixture_counts(log):
    """Hits per requested file, counted straight from the log's request field."""
    counts = collections.Counter()
    for line in log.read_text().splitlines():
        if line.strip():
            counts[line.split('"')[1].split()[1]] += 1
    return counts


def check_cli_reads_fixture(prefix, source, tmp):
    cli = prefix / "bin/trawlex-cli"
    log = source / "tests/data/combined.log"
    env = dict(os.environ, TRAWLEX_CONFIG_DIR=str(tmp / "config"))
    database = tmp / "site.twx"
    read = run([str(cli), "read", str(log), "--db", str(database)], env=env)
    if read.returncode != 0 or not database.is_file():
        fail(f"the installed trawlex-cli could not read {log.name}: {read.stderr.strip()}")
        return None
    shown = run([str(cli), "show", str(database), "--view", "File Summary", "--format", "csv"], env=env)
    if shown.returncode != 0:
        fail(f"the installed trawlex-cli could not show the File Summary: {shown.stderr.strip()}")
        return None
    rows = list(csv.DictReader(io.StringIO(shown.stdout)))
    found = {row["File"]: int(row["Hits"].replace(",", "")) for row in rows if row.get("File")}
    if found != dict(fixture_counts(log)):
        fail(f"the installed trawlex-cli counts {found}, the log holds {dict(fixture_counts(log))}")
    return database


def check_sample_database(prefix, tmp):
    """The sample shipped beside the help book holds the 30 days of April 2024."""
    sample = prefix / "share/trawlex/Trawlex-Sample.twx"
    env = dict(os.environ, TRAWLEX_CONFIG_DIR=str(tmp / "config"))
    shown = run([str(prefix / "bin/trawlex-cli"), "show", str(sample), "--view", "Days", "--format", "csv"], env=env)
    if shown.returncode != 0:
        fail(f"the installed trawlex-cli could not show the sample's Days: {shown.stderr.strip()}")
        return
    rows = [row for row in csv.DictReader(io.StringIO(shown.stdout)) if row.get("Day")]
    hits = sum(int(row["Hits"].replace(",", "")) for row in rows)
    days = [row["Day"] for row in rows]
    if len(rows) != 30 or not all(day.endswith("/04/2024") for day in days) or not 20000 <= hits <= 50000:
        fail(f"the installed sample holds {len(rows)} days ({days[:1]} to {days[-1:]}) and {hits} hits,"
             " not April 2024 with 20,000 to 50,000")


def check_launcher(prefix):
    launcher = prefix / "share/applications/trawlex.desktop"
    result = run(["desktop-file-validate", str(launcher)])
    if result.returncode != 0 or result.stdout.strip():
        fail("desktop-file-validate: " + (result.stdout + result.stderr).strip())
    entry = dict(line.split("=", 1) for line in launcher.read_text().splitlines() if "=" in line)
    program = entry.get("Exec", "").split()[0] if entry.get("Exec") else ""
    if not (prefix / "bin" / program).is_file():
        fail(f"the launcher starts '{program}', which is not installed in bin/")
    icons = list((prefix / "share/icons/hicolor").glob(f"*/apps/{entry.get('Icon', '')}.*"))
    if not entry.get("Icon") or not icons:
        fail(f"the launcher's icon '{entry.get('Icon')}' is not installed in the hicolor theme")
    if "MimeType" in entry:
        fail("the launcher registers file types, which the program does not")


def help_options(prefix, command):
    """The long options trawlex-cli COMMAND --help lists."""
    text = run([str(prefix / "bin/trawlex-cli"), command, "--help"]).stdout
    return sorted(set(re.findall(r"^ {1,4}(?:-\w,)?(--[\w-]+)", text, re.M)))


def check_cli_page_is_complete(prefix, page_text):
    """man trawlex-cli names every command and option the program has."""
    for command in help_commands(prefix):
        if not re.search(rf"^   {re.escape(command)}\b", page_text, re.M):
            fail(f"man trawlex-cli has no section on the command {command}")
        for option in help_options(prefix, command):
            if not re.search(rf"^       (-\w, )?{re.escape(option)}\b", page_text, re.M):
                fail(f"man trawlex-cli has no entry for {option} of {command}")


def check_manual_pages(prefix):
    pages = sorted((prefix / "share/man/man1").glob("*.1.gz"))
    if not pages:
        fail("no manual pages are installed")
    for page in pages:
        text = gzip.decompress(page.read_bytes()).decode()
        groff = run(["groff", "-ww", "-man", "-Tutf8", "-z"], input=text)
        if groff.returncode != 0 or groff.stderr.strip():
            fail(f"groff -ww warns about {page.name}:\n{groff.stderr.strip()}")
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        man = run(["man", "--warnings", "-l", str(page)], env=env)
        if man.returncode != 0 or man.stderr.strip():
            fail(f"man --warnings warns about {page.name}:\n{man.stderr.strip()}")
        elif page.name.removesuffix(".1.gz") not in man.stdout.splitlines()[0].lower():
            fail(f"{page.name} does not format as the page of its program")
        elif page.name == "trawlex-cli.1.gz":
            check_cli_page_is_complete(prefix, man.stdout)


def completions(prefix, words, cwd):
    """What the installed bash completion offers for a command line whose
    last word is being completed."""
    script = f"""
        source {shlex.quote(str(prefix / 'share/bash-completion/completions/trawlex-cli'))}
        COMP_WORDS=({' '.join(shlex.quote(w) for w in words)})
        COMP_CWORD={len(words) - 1}
        _trawlex_cli
        printf '%s\\n' "${{COMPREPLY[@]}}"
    """
    env = dict(os.environ, PATH=f"{prefix / 'bin'}:{os.environ['PATH']}")
    result = run(["bash", "-c", script], env=env, cwd=cwd)
    if result.returncode != 0:
        fail(f"the completion of {words} failed: {result.stderr.strip()}")
    return [line for line in result.stdout.splitlines() if line]


def help_commands(prefix):
    """The commands trawlex-cli --help lists, up to the blank line that ends the list."""
    text = run([str(prefix / "bin/trawlex-cli"), "--help"]).stdout
    listing = text.split("Subcommands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in listing.splitlines() if line.strip()]


def check_completion(prefix, database, tmp):
    work = tmp / "work"
    (work / "old").mkdir(parents=True)
    (work / "site.twx").write_bytes(database.read_bytes())
    (work / "access.log").write_text("")
    cases = [
        (["trawlex-cli", ""], set(help_commands(prefix)) | {"--help", "--version"}),
        (["trawlex-cli", "show", "--for"], {"--format"}),
        (["trawlex-cli", "show", "site.twx", "--format", ""], {"table", "csv", "tsv", "json", "jsonl"}),
        (["trawlex-cli", "view", ""], {"add", "delete"}),
        (["trawlex-cli", "filter", "add", "--include-c"], {"--include-codes", "--include-countries"}),
        (["trawlex-cli", "show", "site.twx", "--type", "vi"], {"visits"}),
        (["trawlex-cli", "show", "site.twx", "--type", "summary", "--view", ""],
         {r"File\ Summary", r"Domain\ Referrer\ Summary", r"Domain\ Summary\ by\ File", r"Days",
          r"Hours\ of\ the\ Day", r"Weekdays", r"Months", r"Browsers", r"Operating\ Systems", r"Devices",
          r"Crawlers", r"Countries"}),
        (["trawlex-cli", "show", "site.twx", "--view", "Entry"], {r"Entry\ Pages"}),
        (["trawlex-cli", "show", "site.twx", "--filter", ""], {"General"}),
        (["trawlex-cli", "show", "site.twx", "--reverse", "--for"], {"--format"}),
        (["trawlex-cli", "views", ""], {"site.twx", "old"}),
        (["trawlex-cli", "read", "access.log", "--db", ""], {"site.twx", "old"}),
        (["trawlex-cli", "read", ""], {"site.twx", "old", "access.log"}),
        (["trawlex-cli", "watch", "access.log", "--db", ""], {"site.twx", "old"}),
        (["trawlex-cli", "watch", "access.log", "--from"], {"--from-start"}),
    ]
    for words, expected in cases:
        offered = set(completions(prefix, words, work))
        if offered != expected:
            fail(f"completing {' '.join(words)!r} offers {sorted(offered)}, expected {sorted(expected)}")


def check_stage(build, source):
    with tempfile.TemporaryDirectory() as name:
        tmp = pathlib.Path(name)
        prefix = stage(build, tmp)
        # Everything lands under the prefix: nothing is installed to a fixed path.
        compare_lists("the staging install", files_under(tmp / "stage"),
                      [f"{PREFIX}/{name}" for name in expected_files(source)])
        if failures:
            return
        database = check_cli_reads_fixture(prefix, source, tmp)
        check_sample_database(prefix, tmp)
        check_launcher(prefix)
        check_manual_pages(prefix)
        if database:
            check_completion(prefix, database, tmp)


def library_owner(path):
    """The Debian package that holds a library file. With /lib merged into
    /usr/lib, dpkg may know the file under either name."""
    real = os.path.realpath(path)
    names = {path, real}
    for name in list(names):
        for merged, plain in (("/usr/lib/", "/lib/"), ("/lib/", "/usr/lib/")):
            if name.startswith(merged):
                names.add(plain + name[len(merged):])
    for name in sorted(names):
        owner = run(["dpkg", "-S", name])
        if owner.returncode == 0:
            return owner.stdout.split(":")[0]
    return None


def needed_packages(binary):
    """The Debian packages that hold the shared libraries a program itself
    names (its NEEDED entries; their own dependencies are theirs to state)."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", run(["readelf", "-d", str(binary)]).stdout)
    if not needed:
        fail(f"readelf finds no shared library in {binary.name}")
    resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", str(binary)]).stdout, re.M))
    packages = set()
    for library in needed:
        owner = library_owner(resolved[library]) if library in resolved else None
        if owner:
            packages.add(owner)
        else:
            fail(f"{binary.name} links {library}, which no installed Debian package provides")
    return packages


def check_package(build, source):
    with tempfile.TemporaryDirectory() as name:
        tmp = pathlib.Path(name)
        result = run(["cpack", "-G", "DEB", "-B", str(tmp)], cwd=build)
        debs = list(tmp.glob("trawlex_*.deb"))
        if result.returncode != 0 or len(debs) != 1:
            fail("cpack -G DEB failed:\n" + result.stdout + result.stderr)
            return
        deb = debs[0]
        listing = run(["dpkg-deb", "--contents", str(deb)]).stdout.splitlines()
        files = sorted(line.split()[-1].removeprefix("./usr/") for line in listing if not line.startswith("d"))
        compare_lists(f"{deb.name}", files, expected_files(source))

        depends = run(["dpkg-deb", "--field", str(deb), "Depends"]).stdout
        named = {entry.strip().split()[0] for entry in depends.split(",") if entry.strip()}
        for program in ("trawlex", "trawlex-cli"):
            for package in sorted(needed_packages(build / program) - named):
                fail(f"{program} needs the package {package}, which {deb.name} does not depend on")


def main():
    mode, build, source = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    {"stage": check_stage, "package": check_package}[mode](build, source)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
