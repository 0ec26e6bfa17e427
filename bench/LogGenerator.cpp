/*
 * Produces log lines one at a time from a simulation of many overlapping visits. Each open session
 * queues its planned hits in time order, and a heap holds one event per session, keyed on the time
 * of its first hit. nextHit starts the arrivals that are due, then takes the earliest hit and
 * plans further ones when that session's queue runs out; write turns the hit into text and damage
 * now and then spoils it. Planning, formatting and damage share one random source, so a draw
 * added, removed or moved changes the log that a seed gives.
 */
#include "bench/LogGenerator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <ostream>
#include <queue>
#include <vector>

#include "bench/GeneratorRandom.h"
#include "bench/LogClock.h"
#include "bench/SiteModel.h"

namespace trawlex::bench {

namespace {

// Thursday 28 March 2024, 00:00 local time (+0100): the log runs over the
// change to summer time on the Sunday after.
const int64_t LogStartMs = (daysFromCivil(2024, 3, 28) * 86400 - 3600) * 1000;

// Sessions start at this rate per second at the busiest hour; the day's
// curve and the weekend lower it, giving some 150,000 lines a day.
constexpr double PeakSessionsPerSecond = 0.16;
constexpr double LinesPerDay = 150'000;
constexpr int64_t MonitorIntervalMs = 300'000;
// A slower site is polled less often, but at least once an hour.
constexpr int64_t SlowestMonitorIntervalMs = 3'600'000;

enum class Who { Person, Crawler, Scanner, Monitor };

// One planned request. The defaults describe a successful GET without referrer, so the planners
// set only what differs.
struct Hit {
    int64_t timeMs = 0;
    std::string path;
    std::string referrer = "-";
    const char* method = "GET";
    int status = 200;
    int64_t bytes = 0;  // negative: logged as "-"
};

// One visit in progress, or a free slot waiting for reuse. The visitor belongs to the site model,
// so it outlives the session.
struct Session {
    Who who = Who::Person;
    const Visitor* visitor = nullptr;
    bool returning = false;    // has been here before: caches answer 304
    int pagesLeft = 0;
    std::size_t page = 0;      // the page now being read
    bool firstPage = true;
    std::deque<Hit> pending;   // in time order
};

struct Event {
    int64_t timeMs;
    uint64_t sequence;
    int session;  // -1: the next session arrives
    // std::greater over this order puts the earliest event on top of the heap. Equal times go by
    // sequence, first scheduled first, because a heap alone promises no order among equals.
    bool operator>(const Event& other) const {
        return timeMs != other.timeMs ? timeMs > other.timeMs : sequence > other.sequence;
    }
};

// The share of the peak rate at an instant: a cosine with its low of 0.1 at 04:00 and its high of
// 1.0 at 16:00 local time, times 0.8 at weekends. It never reaches zero, so nextHit can divide by
// it.
double dayCurve(int64_t timeMs) {
    const int64_t local = timeMs / 1000 + LogClock::offsetAt(timeMs / 1000);
    const double hour = static_cast<double>(local % 86400) / 3600.0;
    const int64_t weekday = ((local / 86400) % 7 + 11) % 7;  // 0 Sunday
    const double weekend = (weekday == 0 || weekday == 6) ? 0.8 : 1.0;
    return weekend * (0.55 - 0.45 * std::cos(2 * 3.14159265358979 * (hour - 4.0) / 24.0));
}

}  // namespace

struct LogGenerator::Simulation {
    // A pace of 2 halves the monitor's interval to 150,000 ms; a pace of 0.05 would ask for
    // 6,000,000 ms and is held at one hour. The monitor gets its first hit here and then stays in
    // the heap for good.
    Simulation(uint64_t seed, double pace)
        : random(seed),
          site(random),
          sessionsPerSecond(PeakSessionsPerSecond * pace),
          monitorIntervalMs(std::min(SlowestMonitorIntervalMs, static_cast<int64_t>(MonitorIntervalMs / pace))) {
        nextArrivalMs = LogStartMs + static_cast<int64_t>(random.exponential(5000));
        const int monitorSession = newSession(Who::Monitor, &site.monitor);
        sessions[monitorSession].pending.push_back(monitorHit(LogStartMs + random.between(0, monitorIntervalMs)));
        schedule(monitorSession);
    }

    // Declared before site, because members are built in this order and the site model draws from
    // it.
    GeneratorRandom random;
    SiteModel site;
    const double sessionsPerSecond;
    const int64_t monitorIntervalMs;
    LogClock clock;
    std::vector<Session> sessions;
    std::vector<int> freeSessions;
    std::priority_queue<Event, std::vector<Event>, std::greater<>> events;
    uint64_t sequence = 0;
    int64_t nextArrivalMs = 0;

    Hit nextHit(const Visitor*& visitor);
    void write(const Hit& hit, const Visitor& visitor, std::string& line);
    void damage(const Hit& hit, const Visitor& visitor, std::string& line);

private:
    int newSession(Who who, const Visitor* visitor);
    // Needs a pending hit. A session has at most one event in the heap: nextHit pops it before it
    // schedules the next.
    void schedule(int index) { events.push({sessions[index].pending.front().timeMs, sequence++, index}); }
    void startSession(int64_t timeMs);
    void planPage(Session& s, std::size_t page, int64_t timeMs, std::string referrer);
    void planParts(Session& s, std::size_t page, int64_t t);
    void planCrawl(Session& s, int64_t timeMs);
    void planProbe(Session& s, int64_t timeMs);
    void planNext(Session& s, int64_t lastMs);
    Hit monitorHit(int64_t timeMs) const;
};

// Hands out a freed slot or a new one, reset so that nothing of the earlier visit remains. Growing
// the vector invalidates references, so callers take theirs after this call.
int LogGenerator::Simulation::newSession(Who who, const Visitor* visitor) {
    int index;
    if (freeSessions.empty()) {
        index = static_cast<int>(sessions.size());
        sessions.emplace_back();
    } else {
        index = freeSessions.back();
        freeSessions.pop_back();
    }
    Session& s = sessions[index];
    s = Session{};
    s.who = who;
    s.visitor = visitor;
    return index;
}

Hit LogGenerator::Simulation::monitorHit(int64_t timeMs) const {
    Hit hit;
    hit.timeMs = timeMs;
    hit.path = "/";
    hit.method = "HEAD";
    hit.bytes = -1;
    return hit;
}

// One draw chooses the kind: below 0.03 a crawler, from there to 0.034 a scanner, otherwise a
// person. Each branch plans at least one hit, which schedule needs.
void LogGenerator::Simulation::startSession(int64_t timeMs) {
    const double kind = random.unit();
    int index;
    if (kind < 0.03) {
        index = newSession(Who::Crawler, &site.crawlers[random.below(site.crawlers.size())]);
        Session& s = sessions[index];
        s.pagesLeft = static_cast<int>(random.between(10, 150));
        planCrawl(s, timeMs);
    } else if (kind < 0.034) {
        index = newSession(Who::Scanner, &site.scanners[random.below(site.scanners.size())]);
        Session& s = sessions[index];
        s.pagesLeft = static_cast<int>(random.between(10, 60));
        planProbe(s, timeMs);
    } else {
        Visitor& visitor = site.people[site.personIndex(random)];
        index = newSession(Who::Person, &visitor);
        Session& s = sessions[index];
        s.returning = visitor.sessions++ > 0;
        s.pagesLeft = std::min(random.geometric(3.2), 40);
        SiteModel::Arrival arrival = site.arrival(random);
        planPage(s, arrival.page, timeMs, std::move(arrival.referrer));
    }
    schedule(index);
}

// The page hit (or a redirect to it, or an error), then its parts.
void LogGenerator::Simulation::planPage(Session& s, std::size_t page, int64_t timeMs, std::string referrer) {
    const SitePage& p = site.pages[page];
    s.page = page;
    Hit hit;
    hit.timeMs = timeMs;
    hit.referrer = std::move(referrer);
    // A request for a stale path ends here without parts. firstPage stays true, so the common
    // files come with the next page that loads.
    if (random.chance(0.015)) {
        hit.path = random.pick(site.stalePaths);
        hit.status = 404;
        hit.bytes = random.between(280, 320);
        s.pending.push_back(std::move(hit));
        return;
    }
    // A directory asked for without its slash: /news gets a 301, and /news/ follows 60 to 250 ms
    // later with the same referrer. The length test keeps the home page, a lone slash, out.
    if (p.path.size() > 1 && p.path.ends_with("/") && random.chance(0.08)) {
        Hit redirect = hit;
        redirect.path = p.path.substr(0, p.path.size() - 1);
        redirect.status = 301;
        redirect.bytes = random.between(228, 240);
        s.pending.push_back(std::move(redirect));
        hit.timeMs += random.between(60, 250);
    }
    hit.path = p.path;
    if (p.acceptsPost && !s.firstPage && random.chance(0.3)) hit.method = "POST";
    if (p.dynamic && random.chance(0.004)) {
        hit.status = 500;
        hit.bytes = random.between(520, 640);
        s.pending.push_back(std::move(hit));
        return;
    }
    if (!p.dynamic && s.returning && random.chance(0.1)) {
        hit.status = 304;
        hit.bytes = -1;
    } else if (p.size > 300000 && random.chance(0.2)) {
        hit.status = 206;  // a download resumed
        hit.bytes = random.between(1000, p.size);
    } else {
        // Generated pages vary by a tenth either way: 10,000 bytes become 9,000 to 11,000.
        hit.bytes = p.dynamic ? static_cast<int64_t>(p.size * (0.9 + 0.2 * random.unit())) : p.size;
    }
    const int64_t t = hit.timeMs;
    s.pending.push_back(std::move(hit));
    // Comes before firstPage is cleared, since planParts reads it to decide on the common files
    // and the favicon.
    planParts(s, page, t);
    s.firstPage = false;
}

// What the browser fetches for a page a moment after it: the common style,
// scripts and logo on the first page of a visit (later ones come from its
// cache), the page's own images, and the favicon once.
void LogGenerator::Simulation::planParts(Session& s, std::size_t page, int64_t t) {
    const SitePage& p = site.pages[page];
    const std::string pageUrl = site.pageUrl(page);
    std::vector<uint32_t> wanted;
    if (s.firstPage) wanted = site.commonResources;
    wanted.insert(wanted.end(), p.resources.begin(), p.resources.end());
    for (const uint32_t r : wanted) {
        // The gaps add up, so the queue stays in time order, as nextHit and schedule require.
        t += random.between(20, 400);
        Hit part;
        part.timeMs = t;
        part.path = site.resources[r].path;
        part.referrer = pageUrl;
        if (s.returning && random.chance(0.3)) {
            part.status = 304;
            part.bytes = -1;
        } else if (random.chance(0.005)) {
            part.status = 404;
            part.bytes = random.between(280, 320);
        } else {
            part.bytes = site.resources[r].size;
        }
        s.pending.push_back(std::move(part));
    }
    if (s.firstPage && !s.returning) {
        Hit icon;
        icon.timeMs = t + random.between(50, 900);
        icon.path = site.resources[site.favicon].path;
        icon.bytes = site.resources[site.favicon].size;
        s.pending.push_back(std::move(icon));
    }
}

// A robot: robots.txt first, then page after page with no images.
void LogGenerator::Simulation::planCrawl(Session& s, int64_t timeMs) {
    Hit hit;
    hit.timeMs = timeMs;
    if (s.firstPage) {
        hit.path = "/robots.txt";
        hit.bytes = 148;
        s.firstPage = false;
    } else if (random.chance(0.03)) {
        hit.path = random.pick(site.stalePaths);
        hit.status = 404;
        hit.bytes = random.between(280, 320);
    } else {
        const SitePage& p = site.pages[random.below(site.pages.size())];
        hit.path = p.path;
        if (random.chance(0.05)) {
            hit.method = "HEAD";
            hit.bytes = -1;
        } else if (!p.dynamic && random.chance(0.2)) {
            hit.status = 304;
            hit.bytes = -1;
        } else {
            hit.bytes = p.size;
        }
    }
    s.pending.push_back(std::move(hit));
}

void LogGenerator::Simulation::planProbe(Session& s, int64_t timeMs) {
    Hit hit;
    hit.timeMs = timeMs;
    hit.path = random.pick(site.probePaths);
    hit.method = random.chance(0.15) ? "POST" : "GET";
    const double kind = random.unit();
    hit.status = kind < 0.85 ? 404 : kind < 0.95 ? 403 : 400;
    hit.bytes = random.between(196, 320);
    s.pending.push_back(std::move(hit));
}

// After the last hit of a page: the next page after a pause, or the end.
void LogGenerator::Simulation::planNext(Session& s, int64_t lastMs) {
    // The monitor returns before the page count, so its session never ends.
    if (s.who == Who::Monitor) {
        s.pending.push_back(monitorHit(lastMs + monitorIntervalMs + random.between(-400, 400)));
        return;
    }
    // The count includes the page just finished: a session that starts with 1 ends after its first
    // page.
    if (--s.pagesLeft <= 0) return;
    if (s.who == Who::Crawler) {
        planCrawl(s, lastMs + random.between(1000, 30000));
        return;
    }
    if (s.who == Who::Scanner) {
        planProbe(s, lastMs + random.between(150, 2000));
        return;
    }
    // Reading time: mostly under a minute, now and then a long break that
    // makes the next page the start of a new visit.
    double seconds = std::exp(random.normal(3.0, 1.1));
    // The median pause is e^3, about 20 seconds. The cap of 1700 keeps ordinary pauses under half
    // an hour, while the long breaks below start at 1900, above it.
    seconds = std::clamp(seconds, 2.0, 1700.0);
    if (random.chance(0.03)) seconds = static_cast<double>(random.between(1900, 5400));
    const int64_t timeMs = lastMs + static_cast<int64_t>(seconds * 1000);
    const SitePage& current = site.pages[s.page];
    const std::size_t next = (!current.links.empty() && random.chance(0.7)) ? random.pick(current.links)
                                                                           : site.popularPage(random);
    // The referrer is built before the call, so it names the old page although planPage then
    // overwrites s.page.
    planPage(s, next, timeMs, random.chance(0.93) ? site.pageUrl(s.page) : "-");
}

Hit LogGenerator::Simulation::nextHit(const Visitor*& visitor) {
    for (;;) {
        // Arrivals due no later than the earliest hit go first, because their own first hit has
        // the arrival's time. The loop then looks again, as another arrival may be due.
        if (events.empty() || nextArrivalMs <= events.top().timeMs) {
            const int64_t at = nextArrivalMs;
            // The mean gap follows the curve: at a pace of 1 and a weekday's peak it is 1000 /
            // 0.16 = 6250 ms, at 04:00 ten times that. The added 1 makes the arrival time always
            // advance.
            nextArrivalMs += 1 + static_cast<int64_t>(random.exponential(1000.0 / (sessionsPerSecond * dayCurve(at))));
            startSession(at);
            continue;
        }
        const Event event = events.top();
        events.pop();
        Session& s = sessions[event.session];
        Hit hit = std::move(s.pending.front());
        s.pending.pop_front();
        visitor = s.visitor;
        // Planning waits until the queue is empty, so a pause is counted from the last part of a
        // page.
        if (s.pending.empty()) planNext(s, hit.timeMs);
        // Still empty after planning: the visit is over and its slot can be reused. The hit was
        // moved out, so it does not depend on the slot.
        if (s.pending.empty()) {
            freeSessions.push_back(event.session);
        } else {
            schedule(event.session);
        }
        return hit;
    }
}

void LogGenerator::Simulation::write(const Hit& hit, const Visitor& visitor, std::string& line) {
    line = visitor.address;
    line += " - - ";
    clock.append(hit.timeMs / 1000, line);
    line += " \"";
    line += hit.method;
    line += ' ';
    line += hit.path;
    line += random.chance(0.9) ? " HTTP/1.1\" " : " HTTP/1.0\" ";
    line += std::to_string(hit.status);
    line += ' ';
    line += hit.bytes < 0 ? std::string("-") : std::to_string(hit.bytes);
    if (random.chance(0.05)) return;  // the common layout: no referrer, no agent
    line += " \"";
    line += hit.referrer;
    line += "\" \"";
    line += visitor.agent;
    line += '"';
}

// What turns up in real logs now and then: a line cut short by a crash or a
// rotation, bytes that are no request at all, a field gone wrong.
void LogGenerator::Simulation::damage(const Hit& hit, const Visitor& visitor, std::string& line) {
    const double kind = random.unit();
    if (kind < 0.35) {
        // Keeps 1 to length - 1 characters: of 100, below(99) gives 0 to 98, so 1 to 99 remain.
        line.resize(1 + random.below(line.size() - 1));
    } else if (kind < 0.55) {
        line.clear();
        const int64_t n = random.between(1, 150);
        for (int64_t i = 0; i < n; ++i) {
            // Codes below 32 are left out, so noise never holds a line feed and the line count
            // stays right.
            const unsigned char c = random.chance(0.9) ? static_cast<unsigned char>(random.between(32, 126))
                                                       : static_cast<unsigned char>(random.between(128, 255));
            line += static_cast<char>(c);
        }
    } else if (kind < 0.70) {
        line = visitor.address + " - - ";
        clock.append(hit.timeMs / 1000, line);
        line += random.chance(0.5) ? " \"\\x16\\x03\\x01\\x02\\x00\\x01\\x00\\x01\\xfc\\x03\\x03\" 400 226 \"-\" \"-\""
                                   : " \"-\" 408 - \"-\" \"-\"";
    } else {
        std::string stamp;
        clock.append(hit.timeMs / 1000, stamp);
        switch (random.below(5)) {
        case 0:  // lower-case month
            // In [28/Mar/2024 the month's letters are at 4 to 6, and setting bit 0x20 makes an
            // ASCII letter lower case.
            for (std::size_t i = 4; i < 7 && i < stamp.size(); ++i) stamp[i] = static_cast<char>(stamp[i] | 0x20);
            line = visitor.address + " - - " + stamp + " \"GET " + hit.path + " HTTP/1.1\" 200 " + "1234";
            break;
        case 1:  // no bracket
            line = visitor.address + " - - " + stamp.substr(1) + " \"GET " + hit.path + " HTTP/1.1\" 200 512";
            break;
        case 2:  // no protocol
            line = visitor.address + " - - " + stamp + " \"GET " + hit.path + "\" 200 4096 \"-\" \"" + visitor.agent + "\"";
            break;
        case 3:  // a quote inside the agent
            line = visitor.address + " - - " + stamp + " \"GET " + hit.path +
                   " HTTP/1.1\" 200 2048 \"-\" \"Mozilla/5.0 (compatible; \\\"Evil\\\" bot)\"";
            break;
        default:  // status and bytes not numbers
            line = visitor.address + " - - " + stamp + " \"GET " + hit.path + " HTTP/1.1\" 2OO 12a \"" + hit.referrer + "\"";
            break;
        }
    }
}

// 300,000 lines a day give 2.0; 0 gives 0, which the constructor turns into 1.0.
double paceFor(uint64_t linesPerDay) { return static_cast<double>(linesPerDay) / LinesPerDay; }

// Simulation divides by the pace, so zero and negative values become 1.
LogGenerator::LogGenerator(uint64_t seed, double pace)
    : simulation(std::make_unique<Simulation>(seed, pace > 0 ? pace : 1.0)) {}

// Defined here, where Simulation is a complete type, as unique_ptr needs to delete it.
LogGenerator::~LogGenerator() = default;

void LogGenerator::next(std::string& line) {
    const Visitor* visitor = nullptr;
    const Hit hit = simulation->nextHit(visitor);
    simulation->write(hit, *visitor, line);
    if (simulation->random.chance(0.01)) simulation->damage(hit, *visitor, line);
}

bool writeLog(std::ostream& out, uint64_t lines, uint64_t seed, double pace) {
    LogGenerator generator(seed, pace);
    std::string line;
    std::string block;
    block.reserve(1 << 20);
    for (uint64_t i = 0; i < lines && out; ++i) {
        generator.next(line);
        block += line;
        block += '\n';
        // Writes out at 4096 bytes short of the reserved 1 MiB, so a line of normal length does
        // not make the block grow.
        if (block.size() >= (1 << 20) - 4096) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool writeLogFile(const std::string& path, uint64_t lines, uint64_t seed, double pace) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!writeLog(out, lines, seed, pace)) return false;
    // Closing first lets an error at the last moment still count in the result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace trawlex::bench
