/*
 * Checks the texts shown for HTTP status codes, both their wording and the identity of the
 * returned strings. Codes outside the table all get one shared text. Callers hold references, so
 * some checks compare addresses instead of contents.
 */
#include "core/StatusText.h"

#include <gtest/gtest.h>

using namespace trawlex;

TEST(StatusText, DescribesEachCodeOfTheTable) {
    struct Case {
        unsigned code;
        const char* text;
    };
    // Capitals count, and the table mixes styles: "No Content" but "Not found".
    const Case cases[] = {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial content"},
        {300, "Multiple choices"},
        {301, "Moved permanently"},
        {302, "Found"},
        {303, "See other"},
        {304, "Not modified"},
        {305, "Use Proxy"},
        {306, "Code not used"},
        {307, "Temporary Redirect"},
        {400, "Bad request"},
        {401, "Unauthorized"},
        {402, "Payment required"},
        {403, "Forbidden"},
        {404, "Not found"},
        {405, "Method not allowed"},
        {406, "Not acceptable"},
        {407, "Proxy authentication required"},
        {408, "Request timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length required"},
        {412, "Precondition failed"},
        {413, "Request entity too large"},
        {414, "Request URL too long"},
        {415, "Unsupported media"},
        {416, "Requested Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {500, "Internal server error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service unavailable"},
        {504, "Gateway timeout"},
        {505, "HTTP version not supported"},
    };
    for (const auto& c : cases) EXPECT_EQ(statusText(c.code), c.text) << c.code;
}

TEST(StatusText, EveryOtherCodeSharesOneUnknownText) {
    // 100 is a real HTTP code but has no entry here, so it stands for the unknown ones.
    const std::string& unknown = statusText(100);
    EXPECT_EQ(unknown, "Unknown error code");
    // Takes values just outside the table (199, 506), in its gaps (208, 308, 418) and at both ends
    // of the range, where -1 becomes the largest unsigned value.
    for (unsigned code : {0u, 199u, 208u, 308u, 418u, 506u, 999u, static_cast<unsigned>(-1)}) {
        EXPECT_EQ(&statusText(code), &unknown) << code;
    }
}

TEST(StatusText, KnownTextsAreDistinctAndStable) {
    // Sorting by the Code column compares these texts, so each known code must
    // keep its own text object for the whole run.
    EXPECT_EQ(&statusText(200), &statusText(200));
    // This compares contents, while its neighbours with & compare the objects themselves.
    EXPECT_NE(statusText(200), statusText(201));
    EXPECT_NE(&statusText(404), &statusText(100));
}
