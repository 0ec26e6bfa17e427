// Queries sent ahead, side by side on several connections, whose answers a
// later run of the same questions takes in place of asking again. A report
// of a table asks a dozen independent questions one after another; the
// server answers each on one or two cores, so asking them together cuts the
// wait to that of the longest. The queries are SELECTs over hits that do not
// change during a report: an answer fetched ahead is the answer asked later.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "warehouse/HttpTransport.h"

namespace trawlex::warehouse {

// Answers every query with an empty body and keeps its text, in order (once
// each): a dry run through a report with it lists the questions the report asks.
class ListingTransport : public HttpTransport {
public:
    std::string post(const std::string& query, const std::string& body) override;
    const std::vector<std::string>& queries() const { return asked; }

private:
    std::vector<std::string> asked;
};

// Sends `queries` on up to `connections` transports made by `connect` (on
// the calling thread; each then used by one thread of its own) and answers a query from them when it comes again; any
// other query, or one asked a second time, goes to `live`. An error of a query
// sent ahead is thrown when it is asked, as the live request would throw it;
// an error of `connect` is thrown by the constructor.
class PrefetchedTransport : public HttpTransport {
public:
    PrefetchedTransport(HttpTransport& live, const std::vector<std::string>& queries, std::size_t connections,
                        const std::function<std::unique_ptr<HttpTransport>()>& connect);
    ~PrefetchedTransport() override;
    PrefetchedTransport(const PrefetchedTransport&) = delete;
    PrefetchedTransport& operator=(const PrefetchedTransport&) = delete;

    std::string post(const std::string& query, const std::string& body) override;

private:
    struct Job {
        std::string query;
        std::promise<std::string> answer;
    };
    void startWorkers(const std::shared_ptr<std::vector<Job>>& jobs, std::size_t threads,
                      const std::function<std::unique_ptr<HttpTransport>()>& connect);

    HttpTransport& live;
    std::mutex lock;  // guards `ahead`: the workers only set their promises
    std::map<std::string, std::shared_future<std::string>> ahead;
    std::shared_ptr<std::atomic<std::size_t>> next;  // the next query a worker sends
    std::size_t count = 0;
    std::vector<std::future<void>> workers;
};

}  // namespace trawlex::warehouse
