/*
 * Translates a filter set into the text of a SQL condition on the hit columns. filterSql refuses
 * visit criteria first, then collects one term per active criterion, visitor criteria included,
 * and joins them with AND. The small list builders above it turn values into literals, and
 * member() makes the IN tests from them. The referrer-domain column depends on the resolution
 * level, so the level given here must be the one the filter's domain values were taken at.
 */
#include "warehouse/FilterSql.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "warehouse/HitRow.h"
#include "warehouse/HttpTransport.h"
#include "warehouse/SqlText.h"

namespace trawlex::warehouse {

namespace {

std::string textList(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& value : values) {
        list += list.empty() ? "" : ", ";
        appendStringLiteral(list, value);
    }
    return list;
}

std::string codeList(const std::vector<uint32_t>& codes) {
    std::string list;
    for (const uint32_t code : codes) list += (list.empty() ? "" : ", ") + std::to_string(code);
    return list;
}

// "column IN (...)", or the constant an empty list gives.
std::string member(const std::string& column, const std::string& list, bool in) {
    // Nothing is in an empty set: IN over no values becomes 0 and drops each row, NOT IN becomes 1
    // and drops none. An includeCodes flag with no codes therefore matches no hit.
    if (list.empty()) return in ? "0" : "1";
    return column + (in ? " IN (" : " NOT IN (") + list + ")";
}

std::string classList(const std::vector<AgentClass>& classes) {
    std::vector<std::string> names;
    for (const AgentClass c : classes) names.emplace_back(agentClassName(c));
    return textList(names);
}

// A country named as VisitorCriteria names one: by the name the Country
// column shows, or by its ISO code in any case; the rows of private and
// unknown addresses hold their name in `country` too, which is no code.
std::string namesCountry(const std::vector<std::string>& items) {
    // Expects at least one item, which the callers check. The result is an OR without outer
    // parentheses, so whoever uses it has to wrap it, as the NOT (...) in visitorTerms and the
    // joining loop in filterSql do. An item "fr" is compared as written with country_name and as
    // "FR" with the upper-cased code.
    std::vector<std::string> upper;
    for (std::string item : items) {
        // The lambda takes an unsigned char because toupper is undefined for negative values,
        // which bytes above 0x7f can be as plain char.
        std::transform(item.begin(), item.end(), item.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        upper.push_back(std::move(item));
    }
    // These values stand in `country` where no code is known. Leaving them out keeps an item that
    // equals one of them, once upper-cased, from matching as if it were a code.
    std::string notCode = textList({"", PrivateNetwork, UnknownPlace});
    return "country_name IN (" + textList(items) + ") OR (country NOT IN (" + notCode + ") AND upper(country) IN (" +
           textList(upper) + "))";
}

// The conditions of the visitor criteria, on the columns a read gives each
// row; a drill-down on a dimension the table does not hold is refused.
void visitorTerms(const VisitorCriteria& v, std::vector<std::string>& terms) {
    const std::string crawlers = classList({AgentClass::Crawler, AgentClass::AiCrawler});
    if (v.excludeCrawlers) terms.push_back(member("agent_class", crawlers, false));
    if (v.crawlersOnly) terms.push_back(member("agent_class", crawlers, true));
    // An empty class or country list means no criterion here and adds no term, unlike the flagged
    // lists in filterSql, where an empty list to include matches nothing.
    if (!v.includeClasses.empty()) terms.push_back(member("agent_class", classList(v.includeClasses), true));
    if (!v.excludeClasses.empty()) terms.push_back(member("agent_class", classList(v.excludeClasses), false));
    if (!v.includeCountries.empty()) terms.push_back(namesCountry(v.includeCountries));
    if (!v.excludeCountries.empty()) terms.push_back("NOT (" + namesCountry(v.excludeCountries) + ")");
    // Each dimension drilled into adds its own term, so several of them narrow the rows together.
    // One without a column throws instead of being skipped, since skipping it would show more hits
    // than the view asked for.
    for (int d = 0; d < DimensionCount; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (!v.drillDown[i]) continue;
        const auto dimension = static_cast<Dimension>(d);
        if (dimension == Dimension::AgentClass) {
            terms.push_back(member("agent_class", textList(v.drillTexts[i]), true));
        } else if (dimension == Dimension::Country) {
            terms.push_back(member("country_name", textList(v.drillTexts[i]), true));
        } else {
            throw WarehouseError(
                "criteria on the browser, operating system, device or city are not available on a ClickHouse table "
                "(it holds the agent class and country of each hit)");
        }
    }
}

// Gives for example toDateTime('2024-03-01 00:00:00', 'UTC'). The `time` column is a
// DateTime('UTC') holding the clock reading of the log, so naming the same zone compares the
// digits as written, whatever the server's own time zone.
std::string timeLiteral(const DateTime& time) {
    std::string text = "toDateTime('";
    appendSqlDateTime(text, secondsSinceEpoch(time));
    return text + "', 'UTC')";
}

}  // namespace

const char* domainColumn(int level) {
    switch (level) {
    case 1:
        return "referrer_domain_partial";
    case 2:
        return "referrer_domain_full";
    default:
        return "referrer_domain";
    }
}

// The result can be null, so callers must test it before building SQL with it. A new view column
// that hits can answer needs a case here, or it counts as unavailable.
const char* hitColumnOf(ColumnId column, int domainLevel) {
    switch (column) {
    case ColumnId::Date:
        return "time";
    case ColumnId::IpAddress:
        return "client_address";
    case ColumnId::File:
        return "file";
    case ColumnId::Referrer:
        return "referrer";
    case ColumnId::Code:
        return "code";
    case ColumnId::ReferrerDomain:
        return domainColumn(domainLevel);
    case ColumnId::RequestType:
        return "request_type";
    case ColumnId::UserAgent:
        return "user_agent";
    case ColumnId::SearchString:
        return "search_string";
    case ColumnId::VirtualHost:
        return "virtual_host";
    case ColumnId::AgentClass:  // the texts the columns show, as a read gave them
        return "agent_class";
    case ColumnId::Country:
        return "country_name";
    default:
        return nullptr;
    }
}

std::string filterSql(const Filter& f, int domainLevel) {
    // Comes before the refusal below, so a filter that passes everything does not throw, even with
    // entry or exit flags set.
    if (f.all) return "1";
    if (f.entryPageFlag || f.entryReferrerFlag || f.entryReferrerDomainFlag || f.entryRequestTypeFlag ||
        f.entrySearchStringFlag || f.exitPageFlag) {
        throw WarehouseError("criteria on the entry and exit of visits are not available on a ClickHouse table");
    }
    const std::string domain = domainColumn(domainLevel);
    std::vector<std::string> terms;
    visitorTerms(f.visitors, terms);
    if (f.excludeImages) terms.emplace_back("is_image = 0");
    if (f.filesOnly) terms.emplace_back("code = 200");
    if (f.pagesOnly) terms.emplace_back("is_page = 1");
    if (f.searchEngineOnly) terms.emplace_back("has_search_string = 1");
    if (f.excludeDomains) terms.push_back(member(domain, textList(f.domains), false));
    // The column is Int32 and the filter's codes are uint32_t; the cast gives both sides of the
    // comparison the same type.
    if (f.excludeCodes) terms.push_back(member("toUInt32(code)", codeList(f.codes), false));
    if (f.excludeFiles) terms.push_back(member("file", textList(f.files), false));
    if (f.includeFiles) terms.push_back(member("file", textList(f.files), true));
    if (f.includeDomains) terms.push_back(member(domain, textList(f.domains), true));
    if (f.includeCodes) terms.push_back(member("toUInt32(code)", codeList(f.codes), true));
    if (f.excludeHosts) terms.push_back(member("virtual_host", textList(f.virtualHosts), false));
    if (f.includeHosts) terms.push_back(member("virtual_host", textList(f.virtualHosts), true));
    if (f.dateRange) {
        // As Filter::passes compares: a null start lets every hit pass it,
        // a null end none.
        if (!f.start.date.isNull()) terms.push_back("time >= " + timeLiteral(f.start));
        // Both ends are inclusive: with an end of 23:59:59, a hit in that second still passes.
        terms.push_back(f.end.date.isNull() ? "0" : "time <= " + timeLiteral(f.end));
    }
    if (f.ipAddressFlag) terms.push_back(member("client_address", textList(f.ipAddresses), true));
    if (f.referrerFlag) terms.push_back(member("referrer", textList(f.referrers), true));
    if (f.requestTypeFlag) terms.push_back(member("request_type", textList(f.requestTypes), true));
    if (f.userAgentFlag) terms.push_back(member("user_agent", textList(f.userAgentTexts), true));
    if (f.searchStringFlag) terms.push_back(member("search_string", textList(f.searchStringTexts), true));
    if (terms.empty()) return "1";
    std::string sql;
    // Each term gets its own parentheses because some contain OR, which binds weaker than AND.
    // With filesOnly and pagesOnly set the result is (code = 200) AND (is_page = 1).
    for (const std::string& term : terms) sql += (sql.empty() ? "(" : " AND (") + term + ")";
    return sql;
}

}  // namespace trawlex::warehouse
