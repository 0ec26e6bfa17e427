// A transport that keeps every request and answers from a script: the SQL
// and rows the warehouse code sends are checked without a server.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "warehouse/HttpTransport.h"

namespace trawlex::testing {

class RecordingTransport : public warehouse::HttpTransport {
public:
    struct Request {
        std::string query;
        std::string body;
    };
    // Answers a query; the default answers every query with nothing.
    std::function<std::string(const std::string& query)> answer = [](const std::string&) { return std::string(); };

    std::string post(const std::string& query, const std::string& body) override {
        requests.push_back({query, body});
        return answer(query);
    }

    std::vector<Request> inserts() const {
        std::vector<Request> found;
        for (const Request& r : requests) {
            if (r.query.rfind("INSERT", 0) == 0) found.push_back(r);
        }
        return found;
    }

    std::vector<Request> requests;
};

}  // namespace trawlex::testing
