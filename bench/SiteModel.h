// The imaginary web site the generated logs come from, and the world around
// it: its pages with their images, style sheets and scripts, the sites and
// search engines that link to it, the browsers and robots that visit it, and
// the client addresses they come from. Built once from the generator's seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/GeneratorRandom.h"

namespace trawlex::bench {

struct SiteResource {
    std::string path;
    uint32_t size = 0;
};

struct SitePage {
    std::string path;
    uint32_t size = 0;
    bool dynamic = false;               // a script: size varies, may fail
    bool acceptsPost = false;           // a form that is also posted
    std::vector<uint32_t> resources;    // its own images, beyond the common ones
    std::vector<uint32_t> links;        // pages it links to
    std::vector<std::string> keywords;  // words people search for to find it
};

struct Visitor {
    std::string address;  // dotted, IPv6 or a resolved host name
    std::string agent;
    int sessions = 0;     // how often it has come so far (caches, 304s)
};

class SiteModel {
public:
    explicit SiteModel(GeneratorRandom& random);

    std::string host;                     // the site's own host name
    std::vector<SitePage> pages;          // pages[0] is the home page
    std::vector<SiteResource> resources;
    std::vector<uint32_t> commonResources;  // style, scripts and logo of every page
    uint32_t favicon = 0;
    std::vector<std::string> stalePaths;  // old links that now give 404
    std::vector<std::string> probePaths;  // what vulnerability scanners try

    std::vector<Visitor> people;
    std::vector<Visitor> crawlers;
    std::vector<Visitor> scanners;
    Visitor monitor;

    std::size_t popularPage(GeneratorRandom& random) const { return pageOrder[pagePopularity.pick(random)]; }
    const Visitor& anyone(GeneratorRandom& random) const { return people[peoplePopularity.pick(random)]; }
    std::size_t personIndex(GeneratorRandom& random) const { return peoplePopularity.pick(random); }

    // The referrer of a visit's first page and the page it lands on.
    struct Arrival {
        std::string referrer;
        std::size_t page = 0;
    };
    Arrival arrival(GeneratorRandom& random) const;

    std::string pageUrl(std::size_t page) const { return "http://" + host + pages[page].path; }

private:
    void buildPages(GeneratorRandom& random);
    void buildDeadEnds(GeneratorRandom& random);
    void buildResources(GeneratorRandom& random);
    void buildVisitors(GeneratorRandom& random);
    void buildExternalLinks(GeneratorRandom& random);
    std::string searchReferrer(GeneratorRandom& random, const SitePage& target) const;

    struct ExternalLink {
        std::string url;
        std::size_t page = 0;
    };
    std::vector<ExternalLink> externalLinks;
    ZipfPicker externalPopularity{1, 1.0};
    std::vector<std::size_t> pageOrder;  // pages by popularity
    ZipfPicker pagePopularity{1, 1.0};
    ZipfPicker peoplePopularity{1, 1.0};
};

// Percent-encodes a search phrase as a browser puts it in a query string;
// spaces become `space` ("+" or "%20").
std::string encodeQuery(const std::string& phrase, const char* space);

}  // namespace trawlex::bench
