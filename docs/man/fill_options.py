#!/usr/bin/env python3
"""Completes the written manual page of trawlex-cli with what the program's
own --help lists and the page does not describe yet: a command without a
section gets one, an option without an entry gets one in its command's
section (or under SETTINGS OPTIONS for the options every command shares).
What is written by hand stays as written; the program's help text fills only
the gaps, so the installed page always names every command and option.

Usage: fill_options.py TRAWLEX_CLI PAGE_IN PAGE_OUT
"""
import re
import subprocess
import sys

SETTINGS_SECTION = '.SH "SETTINGS OPTIONS"'


def help_text(program, *command):
    return subprocess.run([program, *command, "--help"], capture_output=True, text=True, check=True).stdout


def commands(program):
    """(name, description) of each command under "Subcommands:"."""
    listing = help_text(program).split("Subcommands:\n", 1)[1].split("\n\n", 1)[0]
    found = []
    for line in listing.splitlines():
        if line.strip():
            name, _, description = line.strip().partition(" ")
            found.append((name, description.strip()))
    return found


def options(program, command):
    """(group, signature, description) of each option of a command; group is
    "Options" for the command's own options, else the heading it is under."""
    found, group = [], None
    for line in help_text(program, command).splitlines():
        if re.match(r"^\S.*:$", line):
            group = line[:-1]
        elif group is not None and re.match(r"^ {1,4}\S", line):
            signature, _, description = line.strip().partition("  ")
            found.append([group, signature, description.strip()])
        elif found and group is not None and re.match(r"^ {6,}\S", line):
            found[-1][2] = (found[-1][2] + " " + line.strip()).strip()
        elif not line.strip():
            group = None if group not in ("Options",) and not found else group
    return [tuple(option) for option in found]


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def sentence(text):
    text = text[:1].upper() + text[1:]
    return text if text.endswith((".", "!", "?")) else text + "."


def usage(program, command):
    """The command's usage line without the program's name."""
    line = next(l for l in help_text(program, command).splitlines() if l.startswith("Usage:"))
    return line.split(None, 2)[2]


def value_parts(value):
    """The value's name, choices and default from the help's NAME:TYPE=default
    or NAME:{a,b}=default form."""
    name, _, kind = value.partition(":")
    default = ""
    tail = kind.rsplit("}", 1)[-1] if "{" in kind else kind
    if "=" in tail:
        default = tail.rsplit("=", 1)[1]
    elif "=" in name:
        name, default = name.split("=", 1)
    choices = kind[kind.index("{") + 1:kind.index("}")].split(",") if "{" in kind and "}" in kind else []
    return name, choices, default


def entry(signature, description):
    # The help's notes on options that exclude or need each other are not part of the value.
    words = re.split(r" (?:Excludes|Needs):", signature)[0].split()
    names = ", ".join(f"\\fB{roff(name)}\\fR" for name in words[0].split(","))
    rest = [w for w in words[1:] if w != "REQUIRED"]
    text = sentence(description)
    value = ""
    if rest:
        name, choices, default = value_parts(" ".join(rest))
        value = " \\fI" + roff(name) + "\\fR"
        if choices:
            text += " One of: " + ", ".join(choices) + "."
        if default:
            text += f" Default: {default}."
    if "REQUIRED" in words[1:]:
        text += " Required."
    return f".TP\n{names}{value}\n{roff(text)}\n"


def long_names(signature):
    return [name for name in signature.split()[0].split(",") if name.startswith("--")]


def section_bounds(lines, start):
    """The index after the last line of the section starting at start."""
    end = start + 1
    while end < len(lines) and not lines[end].startswith((".SS", ".SH")):
        end += 1
    return end


def described(lines, start, end, name):
    """Whether the section has an entry for the option: the tag line after a .TP names it."""
    pattern = re.compile(re.escape(roff(name)) + r"(?![A-Za-z0-9]|\\-)")
    return any(lines[i - 1].startswith(".TP") and pattern.search(lines[i]) for i in range(start + 1, end))


def main():
    program, page_in, page_out = sys.argv[1:4]
    lines = open(page_in, encoding="utf-8").read().splitlines(keepends=True)
    shared = []
    for command, summary in commands(program):
        heading = next((i for i, line in enumerate(lines) if line.startswith(f'.SS "{command} ')
                        or line.rstrip() in (f".SS {command}", f'.SS "{command}"')), None)
        own = []
        for group, signature, description in options(program, command):
            if "--help" in signature.split()[0].split(","):
                continue
            # Only the settings group is every command's; other groups (the
            # filter criteria of show) belong to their command.
            if not group.startswith("Settings"):
                own.append((signature, description, group))
            elif signature not in (s for s, _ in shared):
                shared.append((signature, description))
        if heading is None:
            settings = next(i for i, line in enumerate(lines) if line.startswith(SETTINGS_SECTION))
            section = [f'.SS "{roff(usage(program, command))}"\n', roff(sentence(summary)) + "\n"]
            section += [entry(signature, description) for signature, description, _ in own]
            lines[settings:settings] = section
            # The new command's usage goes before the synopsis line of --help and --version.
            general = next(i for i, line in enumerate(lines) if "\\-\\-version" in line) - 1
            lines[general:general] = [f".B trawlex\\-cli\n{roff(usage(program, command))}\n", ".br\n"]
            continue
        end = section_bounds(lines, heading)
        missing = [entry(s, d) for s, d, group in own
                   if group != "Positionals" and not all(described(lines, heading, end, n) for n in long_names(s))]
        lines[end:end] = missing

    start = next(i for i, line in enumerate(lines) if line.startswith(SETTINGS_SECTION))
    end = section_bounds(lines, start)
    lines[end:end] = [entry(s, d) for s, d in shared
                      if not all(described(lines, start, end, n) for n in long_names(s))]
    open(page_out, "w", encoding="utf-8").write("".join(lines))


if __name__ == "__main__":
    main()
