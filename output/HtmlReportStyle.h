// The report page's content policy and style sheet: everything the page
// needs is inline, and the policy forbids the browser anything else (no
// script, no fetched resource, no form, no base address). The colours follow
// the reader's light or dark setting; printed, each panel starts a page.
#pragma once

namespace trawlex {

// Since default-src is the fallback for every kind of fetch, scripts, images, fonts and
// connections are all refused without being named. The 'unsafe-inline' for styles is what lets the
// page's own style sheet and style attributes apply; without it the report would show unstyled.
// base-uri and form-action have no fallback to default-src, so each must be listed to be closed. A
// page that comes to need another resource, even an image in a data: address, needs its own
// directive here.
inline constexpr const char* ReportContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

// Colours are set once as custom properties on :root, and the rules below use them through var(),
// so the dark block only has to set the properties again. Media queries add no specificity: the
// print block stays last so that its :root, th and section.panel rules win over the earlier ones.
// Charts keep a white ground in the dark scheme instead of taking the page's colour. A share bar
// is a fixed 4em track with a block span filling its height; overflow: hidden keeps the fill
// inside the rounded ends. Tabular digits make right-aligned figures line up from row to row.
inline constexpr const char* ReportStyle = R"css(
:root { --ink: #1d2329; --muted: #56606b; --paper: #ffffff; --card: #f3f6f2; --rule: #e1e4e8;
        --head: #f3f5f7; --stripe: #fafbfc; --accent: #339900; --link: #0033cc; --bar: #8cc63f; }
@media (prefers-color-scheme: dark) {
  :root { --ink: #e3e6e8; --muted: #a3acb5; --paper: #15191d; --card: #1f262b; --rule: #2f373e;
          --head: #232a30; --stripe: #1a1f24; --accent: #7bc043; --link: #8ab4ff; --bar: #5d9a2c; }
  figure.chart svg { background: #ffffff; border-radius: 4px; }
}
body { font-family: system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
       margin: 0 auto; max-width: 1100px; padding: 1.5em; color: var(--ink); background: var(--paper); }
h1 { font-size: 1.6em; margin: 0 0 0.2em; word-break: break-all; }
h2 { font-size: 1.25em; margin: 0; display: inline; }
h3 { font-size: 1em; margin: 1em 0 0.2em; }
header.card { background: var(--card); border-radius: 8px; padding: 1em 1.2em; }
header .meta, header .filter, .kind, .note, .command, footer { color: var(--muted); margin: 0.2em 0; }
dl.figures { display: grid; grid-template-columns: repeat(auto-fill, minmax(9em, 1fr)); gap: 0.6em; margin: 0.8em 0 0; }
dl.figures div { background: var(--paper); border-radius: 6px; padding: 0.4em 0.7em; }
dl.figures dt { font-size: 0.8em; color: var(--muted); }
dl.figures dd { margin: 0; font-size: 1.3em; font-weight: bold; font-variant-numeric: tabular-nums; }
nav { margin: 1.2em 0; }
nav ol { padding-left: 1.4em; columns: 3 12em; }
nav a { color: var(--link); text-decoration: none; }
.left-out { color: var(--muted); font-size: 0.88em; margin: 0.2em 0; }
section.panel { margin: 1.4em 0; border-top: 2px solid var(--accent); padding-top: 0.4em; }
summary { cursor: pointer; padding: 0.2em 0; }
summary .kind { margin-left: 0.8em; font-size: 0.88em; }
table { border-collapse: collapse; width: 100%; font-size: 0.88em; margin: 0.5em 0; }
th, td { padding: 0.25em 0.6em; border-bottom: 1px solid var(--rule); text-align: left; vertical-align: top;
         overflow-wrap: anywhere; }
th { background: var(--head); position: sticky; top: 0; }
.num { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
td.pct, td.share { min-width: 8em; }
.bar { display: inline-block; width: 4em; height: 0.7em; margin-right: 0.5em; background: var(--rule);
       vertical-align: middle; border-radius: 2px; overflow: hidden; }
.bar span { display: block; height: 100%; background: var(--bar); }
tbody tr:nth-child(even) { background: var(--stripe); }
tfoot td { font-weight: bold; border-top: 2px solid #9aa4ae; }
table.classes { width: auto; min-width: 40%; }
figure.chart { margin: 0.8em 0; overflow-x: auto; }
figure.chart svg { max-width: 100%; height: auto; }
code { font-size: 0.92em; overflow-wrap: anywhere; }
footer { margin-top: 3em; font-size: 0.85em; }
@media print {
  :root { --ink: #000000; --paper: #ffffff; --card: #f3f6f2; }
  body { max-width: none; padding: 0; font-size: 10pt; }
  nav, .command { display: none; }
  th { position: static; }
  section.panel { break-before: page; border-top: none; }
  figure.chart, tr { break-inside: avoid; }
  summary { list-style: none; }
}
)css";

}  // namespace trawlex
