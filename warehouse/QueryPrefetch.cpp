/*
 * Sends a known list of queries early over several connections and hands each answer to whoever
 * later posts the same text. Constructor and workers share the job list and an atomic index; an
 * answer travels from a job's promise to the future kept in a map under the query's text. The
 * listing transport gathers such a list from a dry run.
 */
#include "warehouse/QueryPrefetch.h"

#include <algorithm>

namespace trawlex::warehouse {

std::string ListingTransport::post(const std::string& query, const std::string& body) {
    // Only questions are sent ahead, never rows to insert.
    if (body.empty() && std::find(asked.begin(), asked.end(), query) == asked.end()) asked.push_back(query);
    return {};
}

PrefetchedTransport::PrefetchedTransport(HttpTransport& live, const std::vector<std::string>& queries,
                                         std::size_t connections,
                                         const std::function<std::unique_ptr<HttpTransport>()>& connect)
    : live(live) {
    auto jobs = std::make_shared<std::vector<Job>>(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        (*jobs)[i].query = queries[i];
        // The future must be in the map before a worker can fulfil the promise, so post never has
        // to look at the jobs.
        ahead.emplace(queries[i], (*jobs)[i].answer.get_future().share());
    }
    next = std::make_shared<std::atomic<std::size_t>>(0);
    count = queries.size();
    // With 8 connections and 3 queries only 3 threads start.
    const std::size_t threads = std::min(connections, queries.size());
    try {
        startWorkers(jobs, threads, connect);
    } catch (...) {
        // No destructor runs for a constructor that throws, so workers already started are stopped
        // and awaited here.
        next->store(count);
        for (std::future<void>& worker : workers) worker.wait();
        throw;
    }
}

void PrefetchedTransport::startWorkers(const std::shared_ptr<std::vector<Job>>& jobs, std::size_t threads,
                                       const std::function<std::unique_ptr<HttpTransport>()>& connect) {
    for (std::size_t t = 0; t < threads; ++t) {
        // Made here, not on the worker: making a connection reads settings
        // and starts the HTTP library, which are not for several threads.
        std::shared_ptr<HttpTransport> transport = connect();
        workers.push_back(std::async(std::launch::async, [jobs, next = next, transport] {
            // Each increment hands one index to one worker: for 3 queries, 0 to 2 are sent and any
            // higher value ends the loop.
            for (std::size_t i = (*next)++; i < jobs->size(); i = (*next)++) {
                Job& job = (*jobs)[i];
                try {
                    job.answer.set_value(transport->post(job.query, ""));
                } catch (...) {
                    job.answer.set_exception(std::current_exception());
                }
            }
        }));
    }
}

PrefetchedTransport::~PrefetchedTransport() {
    // Queries not yet sent are not sent: nobody will ask for them now.
    next->store(count);
    for (std::future<void>& worker : workers) worker.wait();
}

std::string PrefetchedTransport::post(const std::string& query, const std::string& body) {
    std::shared_future<std::string> answer;
    if (body.empty()) {
        const std::lock_guard<std::mutex> hold(lock);
        const auto found = ahead.find(query);
        if (found != ahead.end()) {
            // Taken out under the lock but awaited after it, so one slow answer does not hold up
            // other callers.
            answer = found->second;
            ahead.erase(found);
        }
    }
    if (!answer.valid()) return live.post(query, body);
    return answer.get();
}

}  // namespace trawlex::warehouse
