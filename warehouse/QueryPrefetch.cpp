#include "warehouse/QueryPrefetch.h"

#include <algorithm>

namespace trawlex::warehouse {

std::string ListingTransport::post(const std::string& query, const std::string& body) {
    // Only questions are sent ahead, never rows to insert.
    if (body.empty() && std::find(asked.begin(), asked.end(), query) == asked.end()) asked.push_back(query);
    return {};
}

namespace {

struct Job {
    std::string query;
    std::promise<std::string> answer;
};

}  // namespace

PrefetchedTransport::PrefetchedTransport(HttpTransport& live, const std::vector<std::string>& queries,
                                         std::size_t connections,
                                         const std::function<std::unique_ptr<HttpTransport>()>& connect)
    : live(live) {
    auto jobs = std::make_shared<std::vector<Job>>(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        (*jobs)[i].query = queries[i];
        ahead.emplace(queries[i], (*jobs)[i].answer.get_future().share());
    }
    next = std::make_shared<std::atomic<std::size_t>>(0);
    count = queries.size();
    const std::size_t threads = std::min(connections, queries.size());
    for (std::size_t t = 0; t < threads; ++t) {
        workers.push_back(std::async(std::launch::async, [jobs, next = next, connect] {
            std::unique_ptr<HttpTransport> transport;
            for (std::size_t i = (*next)++; i < jobs->size(); i = (*next)++) {
                Job& job = (*jobs)[i];
                try {
                    if (!transport) transport = connect();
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
            answer = found->second;
            ahead.erase(found);
        }
    }
    if (!answer.valid()) return live.post(query, body);
    return answer.get();
}

}  // namespace trawlex::warehouse
