// The report page's content policy and style sheet: everything the page
// needs is inline, and the policy forbids the browser anything else (no
// script, no fetched resource, no form, no base address).
#pragma once

namespace trawlex {

inline constexpr const char* ReportContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

inline constexpr const char* ReportStyle = R"css(
body { font-family: system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
       margin: 0 auto; max-width: 1100px; padding: 1.5em; color: #1d2329; background: #ffffff; }
h1 { font-size: 1.6em; margin: 0 0 0.2em; word-break: break-all; }
h2 { font-size: 1.25em; margin: 1.6em 0 0.3em; padding-bottom: 0.2em; border-bottom: 2px solid #339900; }
header .meta, header .filter, .kind, .note, footer { color: #56606b; margin: 0.2em 0; }
nav ul { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 0.4em 1.2em; }
nav a { color: #0033cc; text-decoration: none; }
table { border-collapse: collapse; width: 100%; font-size: 0.88em; margin: 0.5em 0; }
th, td { padding: 0.25em 0.6em; border-bottom: 1px solid #e1e4e8; text-align: left; vertical-align: top;
         overflow-wrap: anywhere; }
th { background: #f3f5f7; position: sticky; top: 0; }
.num { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
tbody tr:nth-child(even) { background: #fafbfc; }
tfoot td { font-weight: bold; border-top: 2px solid #9aa4ae; }
figure.chart { margin: 0.8em 0; overflow-x: auto; }
figure.chart svg { max-width: 100%; height: auto; }
footer { margin-top: 3em; font-size: 0.85em; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  nav { display: none; }
  th { position: static; }
  section, figure.chart, tr { break-inside: avoid; }
  h2 { break-after: avoid; }
}
)css";

}  // namespace trawlex
