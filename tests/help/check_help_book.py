#!/usr/bin/env python3
"""Checks the help book: its project, contents and index name only pages that
exist, every page is listed and reachable from the contents, every link and
anchor resolves, the tags that must be closed are closed, and the built
Trawlex.htb holds exactly the current sources.

Usage: check_help_book.py SOURCE_DIR BUILT_HTB
"""
import configparser
import html.parser
import pathlib
import sys
import zipfile

# Tags whose end tag wxHtml needs to draw the page as meant.
CLOSED_TAGS = {"html", "head", "body", "title", "a", "b", "i", "tt", "pre", "table", "tr",
               "td", "th", "ul", "ol", "h1", "h2", "h3", "h4"}

problems = []


def problem(where, text):
    problems.append(f"{where}: {text}")


class Page(html.parser.HTMLParser):
    """Collects a page's anchors, links, title and unbalanced tags."""

    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.anchors = set()
        self.links = []
        self.title = ""
        self.stack = []
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a":
            if "name" in attrs:
                self.anchors.add(attrs["name"])
            if "href" in attrs:
                self.links.append((attrs["href"], self.getpos()[0]))
        if "id" in attrs:
            self.anchors.add(attrs["id"])
        if tag == "title":
            self.in_title = True
        if tag in CLOSED_TAGS:
            self.stack.append((tag, self.getpos()[0]))

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False
        if tag not in CLOSED_TAGS:
            return
        if not self.stack or self.stack[-1][0] != tag:
            open_tag = self.stack[-1] if self.stack else ("nothing", 0)
            problem(f"{self.name}:{self.getpos()[0]}",
                    f"</{tag}> closes <{open_tag[0]}> opened on line {open_tag[1]}")
            return
        self.stack.pop()

    def handle_data(self, data):
        if self.in_title:
            self.title += data


class Sitemap(html.parser.HTMLParser):
    """Reads the Name/Local pairs of a contents or index file."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.entries = []
        self.current = {}

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "object":
            self.current = {}
        elif tag == "param":
            self.current[attrs.get("name", "").lower()] = attrs.get("value", "")

    def handle_endtag(self, tag):
        if tag == "object":
            self.entries.append((self.current.get("name", ""), self.current.get("local", "")))


def read_project(source):
    project = configparser.ConfigParser(allow_no_value=True, delimiters=("=",))
    project.optionxform = str
    text = (source / "Trawlex.hhp").read_text(encoding="utf-8")
    project.read_string(text)
    options = project["OPTIONS"]
    files = [line.strip() for line in text.split("[FILES]", 1)[1].splitlines() if line.strip()]
    return options, files


def target_exists(pages, target, where):
    file, _, anchor = target.partition("#")
    if file not in pages:
        problem(where, f"links to {target}, but there is no page {file}")
    elif anchor and anchor not in pages[file].anchors:
        problem(where, f"links to {target}, but {file} has no anchor '{anchor}'")


def main():
    source, built = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    options, listed = read_project(source)
    on_disk = sorted(p.name for p in source.glob("*.html"))
    for name in sorted(set(on_disk) - set(listed)):
        problem("Trawlex.hhp", f"{name} is not listed under [FILES]")
    for name in sorted(set(listed) - set(on_disk)):
        problem("Trawlex.hhp", f"lists {name}, which does not exist")

    pages = {}
    for name in on_disk:
        page = Page(name)
        page.feed((source / name).read_text(encoding="utf-8"))
        page.close()
        for tag, line in page.stack:
            problem(f"{name}:{line}", f"<{tag}> is never closed")
        if not page.title.strip():
            problem(name, "has no <title> (the help window's search lists pages by title)")
        pages[name] = page

    for name, page in pages.items():
        for href, line in page.links:
            if ":" in href.split("#")[0]:
                problem(f"{name}:{line}", f"links outside the book ({href}); the help must work offline")
            else:
                target_exists(pages, href if not href.startswith("#") else name + href, f"{name}:{line}")

    target_exists(pages, options.get("Default topic", ""), "Trawlex.hhp Default topic")
    reachable = set()
    for key in ("Contents file", "Index file"):
        sitemap_name = options.get(key, "")
        if not (source / sitemap_name).is_file():
            problem("Trawlex.hhp", f"{key} '{sitemap_name}' does not exist")
            continue
        sitemap = Sitemap()
        sitemap.feed((source / sitemap_name).read_text(encoding="utf-8"))
        if not sitemap.entries:
            problem(sitemap_name, "has no entries")
        for entry_name, local in sitemap.entries:
            if not entry_name:
                problem(sitemap_name, f"an entry for {local} has no name")
            target_exists(pages, local, f"{sitemap_name} entry '{entry_name}'")
            if key == "Contents file":
                reachable.add(local.partition("#")[0])
    for name in sorted(set(on_disk) - reachable):
        problem(options.get("Contents file", "contents"), f"never leads to {name}")

    expected = {"Trawlex.hhp", options.get("Contents file", ""), options.get("Index file", "")} | set(on_disk)
    with zipfile.ZipFile(built) as book:
        members = set(book.namelist())
        for name in sorted(expected - members):
            problem(built.name, f"does not hold {name}")
        for name in sorted(members - expected):
            problem(built.name, f"holds {name}, which is not a source of the book")
        for name in sorted(expected & members):
            if book.read(name) != (source / name).read_bytes():
                problem(built.name, f"holds an old copy of {name} (the book was not rebuilt)")

    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
