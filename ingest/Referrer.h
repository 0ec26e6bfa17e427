// What a referrer tells: the referring host at three levels of resolution and,
// for a search engine's result page, the decoded search terms.
#pragma once

#include <string>
#include <string_view>

namespace trawlex {

class Record;

// The domain-resolution level in force: 0 none, 1 partial, 2 full. Copied from
// the options when a record book is made and when the option changes.
extern int domainLevel;
// Sets the option and the domain level in force together. A level outside
// 0..2 is refused rather than let into the views, which index the three
// domain forms by it.
void setDomainResolution(int level);

extern const char* const NoReferrerDomain;  // "- (no referrer)"

void deriveReferrerDomain(Record& record);
void resolveDomain(Record& record);
void extractSearchString(Record& record);

// The host after the first "http://" or "https://" with trailing
// non-alphanumerics removed, or NoReferrerDomain when the referrer has neither.
std::string referrerDomainText(std::string_view referrer);
// The partial and full forms of an unresolved domain.
void resolveDomainText(std::string_view domain, std::string& partial, std::string& full);
// %XX and '+' decoding of a query value; anything else is copied unchanged.
std::string decodeSearchValue(std::string_view value);

}  // namespace trawlex
