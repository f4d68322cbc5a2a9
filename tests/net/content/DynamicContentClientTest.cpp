/*
 * Tests the dynamic-content service end to end, using a local HTTP server and a temporary
 * application-data folder. It covers how a request is posted, which replies are accepted and
 * cached, and how a failed reply falls back to any existing cache whatever its age. It also covers
 * when a cache file counts as fresh, and how reading the cache rejects missing, malformed,
 * oversized or too deeply nested files. Each request goes through requestDynamicContent, and its
 * callback must run exactly once on the message thread. Cache effects are checked both through the
 * client and directly on disk. Keys that would leave the content folder, and a service with no
 * folder at all, must write nothing.
 */
#include "ContentTestSupport.h"

#include <regex>

namespace
{
using kostrel::DynamicContentClient;
using kostrel::TOVA::ContentType;
using kostrel::TOVA::DynamicContentService;
using kostrel::TOVA::requestDynamicContent;
using namespace tova::test;

/** A service on a temporary application-data folder that talks to a local server. */
class ContentServiceTest : public ::testing::Test
{
protected:
    // Declared before service, so the folder and server exist when the service is built from them
    // and outlive it when members are destroyed in reverse order.
    ScopedTempFolder appData;
    LocalHttpServer server;
    std::unique_ptr<DynamicContentService> service = std::make_unique<DynamicContentService> (appData.get(), server.getAddress());

    // The expected cache location is spelled out here rather than asked from the client, so the
    // tests check the folder layout itself.
    juce::File contentFolder() const { return appData.get().getChildFile ("kostrel").getChildFile ("TOVA").getChildFile ("Dynamic Content"); }
    juce::File cacheFile() const { return contentFolder().getChildFile (tutorialKey + ".json"); }
    DynamicContentClient& client() { return service->getClient(); }

    void pointServiceAt (const juce::URL& address)
    {
        // Destroys the old service before the new one is built on the same folder, so two services
        // never share it at once.
        service.reset();
        service = std::make_unique<DynamicContentService> (appData.get(), address);
    }

    // The modification time is set back by age, so a negative age puts it in the future. asUtf16
    // is passed as both the encoding and the byte-order-mark flag, so a UTF-16 file starts with
    // its mark.
    void writeCacheFile (const juce::String& text, juce::RelativeTime age, bool asUtf16 = false)
    {
        contentFolder().createDirectory();
        ASSERT_TRUE (cacheFile().replaceWithText (text, asUtf16, asUtf16));
        ASSERT_TRUE (cacheFile().setLastModificationTime (juce::Time::getCurrentTime() - age));
    }

    /** Asks for the tutorial list and returns what the callback received, checking that it
        was called exactly once and on the message thread. */
    juce::var requestTutorials()
    {
        Deliveries deliveries;
        requestDynamicContent (*service, ContentType::tutorialVideos, deliveries.callback());

        // waitFor keeps the loop running a little after the first delivery, so the count check
        // also catches a duplicate callback.
        EXPECT_TRUE (deliveries.waitFor (1)) << "the callback never ran";
        EXPECT_EQ (deliveries.count(), 1u) << "the callback must run once per request";
        EXPECT_EQ (deliveries.countOffMessageThread(), 0) << "the callback must run on the message thread";

        // Returns void when nothing arrived instead of reading element 0, which would throw.
        return deliveries.count() > 0 ? deliveries.value() : juce::var();
    }
};

TEST_F (ContentServiceTest, AcceptedReplyIsPostedAsAFormAndOnlyItsValueIsCached)
{
    const juce::String valueJson = R"([{"title": "Getting started", "url": "https://example.com/a", "minutes": 3},
                                       {"title": "Inverting the selection", "url": "https://example.com/b"}])";
    server.setReply ({200, acceptedReply (valueJson)});

    const auto value = requestTutorials();
    const auto expected = juce::JSON::parse (valueJson);
    // Values are compared as formatted JSON text, so nested arrays and objects compare by content.
    EXPECT_EQ (toJson (value), toJson (expected));

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].path, "/");
    // Looks the header up by its lower-case name. A missing header compares as "" instead of
    // throwing.
    EXPECT_EQ (requests[0].headers.count ("content-type") ? requests[0].headers.at ("content-type") : "",
               "application/x-www-form-urlencoded");

    // The whole body must match, with the fields in this order; prodId must be a lower-case hex
    // UUID in 8-4-4-4-12 groups.
    const std::regex form ("prod=tova"
                           "&prodId=[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"
                           "&key=tovaTutorialVideos"
                           "&language=en");
    EXPECT_TRUE (std::regex_match (requests[0].body, form)) << requests[0].body;

    juce::MemoryBlock bytes;
    ASSERT_TRUE (cacheFile().loadFileAsData (bytes));
    // Reads raw bytes rather than a String, so the byte-order mark and line endings can be checked
    // exactly.
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    // Only the value, in JUCE's multi-line JSON format, 8-bit, no byte-order mark, CR LF.
    EXPECT_EQ (text, juce::JSON::toString (expected).toStdString());
    EXPECT_NE (text.rfind ("\xEF\xBB\xBF", 0), 0u) << "no byte-order mark";
    ASSERT_NE (text.find ('\n'), std::string::npos) << "the fixture should make a multi-line file";

    // Every line feed in the file must be preceded by a carriage return.
    for (size_t i = text.find ('\n'); i != std::string::npos; i = text.find ('\n', i + 1))
        EXPECT_TRUE (i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;

    // A file the service has just written counts as fresh.
    EXPECT_FALSE (client().isCacheStale (tutorialKey));
}

TEST_F (ContentServiceTest, ServiceMakesItsProductFolderButNoCacheFolderUntilAWrite)
{
    EXPECT_TRUE (appData.get().getChildFile ("kostrel").getChildFile ("TOVA").isDirectory());
    EXPECT_FALSE (contentFolder().exists());
    EXPECT_EQ (client().getCacheFile (tutorialKey), cacheFile());

    // Only the scheme and an empty path are checked; nothing is sent to the production address.
    const auto production = DynamicContentService::getServerAddress();
    EXPECT_TRUE (production.toString (true).startsWith ("https://"));
    EXPECT_TRUE (production.getSubPath().isEmpty());
}

TEST_F (ContentServiceTest, AnEmptyCallbackIsIgnored)
{
    server.setReply ({200, acceptedReply ("[1]")});

    // A request with a null callback comes first; together with the real request the server sees
    // one request in total, and the real callback still gets the value.
    requestDynamicContent (*service, ContentType::tutorialVideos, nullptr);
    const auto value = requestTutorials();

    EXPECT_EQ (toJson (value), "[1]");
    EXPECT_EQ (server.getNumRequests(), 1u);
}

//==============================================================================
struct FailureCase
{
    const char* name;
    LocalHttpServer::Reply reply;
    // When set, the service is pointed at an address nothing listens on, and the reply is not
    // used.
    bool closedPort = false;
};

// Makes gtest print the case name instead of the struct's raw bytes.
void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedReplyTest : public ContentServiceTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P (FailedReplyTest, DeliversTheOldCacheWhateverItsAgeElseVoid)
{
    // The service is rebuilt before the reply is set, so both requests in this test go to the
    // closed address.
    if (GetParam().closedPort)
        pointServiceAt (LocalHttpServer::getClosedAddress());

    server.setReply (GetParam().reply);

    // With no cache yet, a failure delivers void and creates no file.
    EXPECT_TRUE (requestTutorials().isVoid());
    EXPECT_FALSE (cacheFile().exists()) << "a failed reply must write nothing";

    const juce::String cached = R"(["cached"])";
    // A 30-day-old file is long past freshness, so the next request downloads again; when that
    // fails, the old contents are delivered and the file is left as it was.
    writeCacheFile (cached, juce::RelativeTime::days (30));
    const auto modified = cacheFile().getLastModificationTime();

    EXPECT_EQ (toJson (requestTutorials()), toJson (juce::JSON::parse (cached)));
    EXPECT_EQ (cacheFile().loadFileAsString(), cached) << "a failed reply must not overwrite the cache";
    EXPECT_EQ (cacheFile().getLastModificationTime().toMilliseconds(), modified.toMilliseconds());

    // Both requests went out: the failure came from the reply, not from a skipped download.
    EXPECT_EQ (server.getNumRequests(), GetParam().closedPort ? 0u : 2u);
}

// The accepted body that the status-code and truncation cases reuse, so those fail only by
// transport and not by content.
const auto accepted = acceptedReply ("[\"new\"]");

// The value in valueNestedTooDeeply sits at the limit itself, and the reply object wraps it in one
// more level, so the document goes one past the limit. bodyOverTheSizeCap is one byte past the
// document cap.
INSTANTIATE_TEST_SUITE_P (
    Content,
    FailedReplyTest,
    ::testing::Values (
        FailureCase{"otherKey", {200, acceptedReply ("[\"new\"]", "other")}},
        FailureCase{"statusFail", {200, R"({"status": "fail", "key": "tovaTutorialVideos", "value": ["new"]})"}},
        FailureCase{"statusFalse", {200, R"({"status": false, "key": "tovaTutorialVideos", "value": ["new"]})"}},
        FailureCase{"statusZero", {200, R"({"status": 0, "key": "tovaTutorialVideos", "value": ["new"]})"}},
        FailureCase{"statusMissing", {200, R"({"key": "tovaTutorialVideos", "value": ["new"]})"}},
        FailureCase{"keyMissing", {200, R"({"status": "ok", "value": ["new"]})"}},
        FailureCase{"valueMissing", {200, R"({"status": "ok", "key": "tovaTutorialVideos"})"}},
        FailureCase{"replyIsAnArray", {200, "[" + accepted + "]"}},
        FailureCase{"notJson", {200, "<html>busy</html>"}},
        FailureCase{"emptyBody", {200, ""}},
        FailureCase{"http500", {500, accepted}},
        FailureCase{"bodyCutShort", {200, accepted, false, 16}},
        FailureCase{"bodyOverTheSizeCap", {200, acceptedReplyOfSize ((size_t) kostrel::JsonLimits::maximumDocumentBytes + 1)}},
        FailureCase{"valueNestedTooDeeply", {200, acceptedReply (nestedArrays (kostrel::JsonLimits::maximumNestingDepth))}},
        FailureCase{"closedPort", {}, true}),
    [] (const auto& testParam)
    { return std::string (testParam.param.name); });

//==============================================================================
struct AcceptedCase
{
    const char* name;
    std::string body;
    juce::String expectedValueJson;
};

void PrintTo (const AcceptedCase& c, std::ostream* os) { *os << c.name; }

class AcceptedReplyTest : public ContentServiceTest, public ::testing::WithParamInterface<AcceptedCase>
{
};

TEST_P (AcceptedReplyTest, DeliversTheValueAndCachesItSoItReadsBackTheSame)
{
    server.setReply ({200, GetParam().body});

    // The expected value is parsed from text here, so each case states its value independently of
    // the reply built around it.
    const auto expected = toJson (juce::JSON::fromString (GetParam().expectedValueJson));

    EXPECT_EQ (toJson (requestTutorials()), expected);
    // Reading the cache back must give the same value that was delivered.
    EXPECT_EQ (toJson (client().readCache (tutorialKey)), expected);
    EXPECT_FALSE (client().isCacheStale (tutorialKey));
}

// A value whose strings hold long runs of unmatched brackets and braces plus escaped quotes; it
// must be accepted and come back unchanged.
const auto bracketsInStrings = R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",)"
                               R"( "it's \"quoted\" {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"])";

// The value nested to one below the limit, wrapped by the reply object, reaches exactly the limit
// and must pass. For the body exactly at the size cap, the expected value is taken from the padded
// reply itself, with its "value" string parsed out and quoted again as JSON text.
INSTANTIATE_TEST_SUITE_P (
    Content,
    AcceptedReplyTest,
    ::testing::Values (
        // The reply object itself is one level, so the value may nest one level less.
        AcceptedCase{"valueAtTheDepthLimit",
                     acceptedReply (nestedArrays (kostrel::JsonLimits::maximumNestingDepth - 1)),
                     nestedArrays (kostrel::JsonLimits::maximumNestingDepth - 1)},
        AcceptedCase{"bracketsAndQuotesInStrings", acceptedReply (bracketsInStrings), bracketsInStrings},
        AcceptedCase{"nonAsciiText", acceptedReply (juce::CharPointer_UTF8 ("[\"Gr\xc3\xbc\xc3\x9f"
                                                                            "e\", \"\xe9\x9f\xb3\"]")),
                     juce::CharPointer_UTF8 ("[\"Gr\xc3\xbc\xc3\x9f"
                                             "e\", \"\xe9\x9f\xb3\"]")},
        AcceptedCase{"stringValue", acceptedReply ("\"1.2.0\""), "\"1.2.0\""},
        AcceptedCase{"bodyExactlyAtTheSizeCap",
                     acceptedReplyOfSize ((size_t) kostrel::JsonLimits::maximumDocumentBytes),
                     juce::JSON::parse (juce::String (acceptedReplyOfSize ((size_t) kostrel::JsonLimits::maximumDocumentBytes)))
                         .getProperty ("value", {})
                         .toString()
                         .quoted()}),
    [] (const auto& testParam)
    { return std::string (testParam.param.name); });

//==============================================================================
struct AgeCase
{
    const char* name;
    juce::RelativeTime age; // negative: modified in the future
    bool downloads;
};

void PrintTo (const AgeCase& c, std::ostream* os) { *os << c.name; }

class CacheAgeTest : public ContentServiceTest, public ::testing::WithParamInterface<AgeCase>
{
};

// A file 23 hours old is fresh and served with no request; a file 25 hours old, or one dated in
// the future, is stale and downloads.
TEST_P (CacheAgeTest, OnlyAFileAtMostADayOldIsServedWithoutTheNetwork)
{
    server.setReply ({200, acceptedReply ("[\"new\"]")});
    writeCacheFile ("[\"cached\"]", GetParam().age);

    // isCacheStale must predict whether the request that follows goes to the network.
    EXPECT_EQ (client().isCacheStale (tutorialKey), GetParam().downloads);

    const auto value = requestTutorials();

    EXPECT_EQ (server.getNumRequests(), GetParam().downloads ? 1u : 0u);
    EXPECT_EQ (toJson (value), GetParam().downloads ? "[\"new\"]" : "[\"cached\"]");
    // After a download the cache holds the new value; otherwise it still holds the old one.
    EXPECT_EQ (toJson (client().readCache (tutorialKey)), toJson (value));
}

INSTANTIATE_TEST_SUITE_P (
    Content,
    CacheAgeTest,
    ::testing::Values (
        AgeCase{"twentyThreeHoursOldIsFresh", juce::RelativeTime::hours (23), false},
        AgeCase{"twentyFiveHoursOldIsStale", juce::RelativeTime::hours (25), true},
        AgeCase{"modifiedInTheFutureIsStale", juce::RelativeTime::hours (-1), true},
        AgeCase{"modifiedLongInTheFutureIsStale", juce::RelativeTime::days (-400), true}),
    [] (const auto& testParam)
    { return std::string (testParam.param.name); });

//==============================================================================
class FolderInPlaceOfCacheFileTest : public ContentServiceTest, public ::testing::WithParamInterface<bool>
{
};

// A folder sits where the cache file belongs. The write cannot replace it, so every request
// downloads and delivers, and the folder stays whether empty or not.
TEST_P (FolderInPlaceOfCacheFileTest, EveryRequestDownloadsAndTheWriteFailsSilently)
{
    const bool folderHasContent = GetParam();
    ASSERT_TRUE (cacheFile().createDirectory());

    if (folderHasContent)
    {
        ASSERT_TRUE (cacheFile().getChildFile ("keep").replaceWithText ("x"));
    }

    server.setReply ({200, acceptedReply ("[\"new\"]")});

    EXPECT_EQ (toJson (requestTutorials()), "[\"new\"]");
    EXPECT_EQ (toJson (requestTutorials()), "[\"new\"]");

    EXPECT_EQ (server.getNumRequests(), 2u);
    EXPECT_TRUE (cacheFile().isDirectory()) << "the folder must survive, even when empty";
    EXPECT_TRUE (client().readCache (tutorialKey).isVoid());
    // Hidden entries are ignored, so only the blocking folder may remain in the content folder.
    EXPECT_EQ (contentFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1)
        << "nothing else may be left beside it";
    EXPECT_EQ (contentFolder().getNumberOfChildFiles (juce::File::findFiles, "*"), 0) << "no temporary file may be left behind";
}

INSTANTIATE_TEST_SUITE_P (Content, FolderInPlaceOfCacheFileTest, ::testing::Values (false, true),
                          [] (const auto& testParam)
                          { return std::string (testParam.param ? "folderWithContent" : "emptyFolder"); });

//==============================================================================
struct CacheFileCase
{
    const char* name;
    juce::String text; // written as the cache file unless empty
    // When set, a folder is made at the cache path instead of writing text.
    bool makeFolder;
    juce::String expectedJson; // empty: a void var
    bool utf16 = false;        // written as UTF-16 with a byte-order mark
};

void PrintTo (const CacheFileCase& c, std::ostream* os) { *os << c.name; }

class ReadCacheTest : public ContentServiceTest, public ::testing::WithParamInterface<CacheFileCase>
{
};

TEST_P (ReadCacheTest, ReadsOnlyAWholeJsonDocumentWithinTheLimits)
{
    // makeFolder takes precedence over text. When neither applies, no file is written, which gives
    // the missing case.
    if (GetParam().makeFolder)
        ASSERT_TRUE (cacheFile().createDirectory());
    else if (GetParam().text.isNotEmpty())
        writeCacheFile (GetParam().text, juce::RelativeTime::hours (1), GetParam().utf16);

    const auto value = client().readCache (tutorialKey);

    if (GetParam().expectedJson.isEmpty())
    {
        EXPECT_TRUE (value.isVoid()) << toJson (value);
    }
    else
    {
        EXPECT_EQ (toJson (value), toJson (juce::JSON::fromString (GetParam().expectedJson)));
    }
}

// A bare cache file may nest to exactly maximumNestingDepth, whereas a reply's value must stay one
// below because the reply object adds a level. The UTF-16 case writes the JSON escapes as literal
// text in a UTF-16 file with a byte-order mark, and the parsed result must equal the same text
// parsed directly.
INSTANTIATE_TEST_SUITE_P (
    Content,
    ReadCacheTest,
    ::testing::Values (
        CacheFileCase{"missing", {}, false, {}},
        CacheFileCase{"aFolder", {}, true, {}},
        CacheFileCase{"notJson", "tutorials", false, {}},
        CacheFileCase{"overTheSizeCap", juce::String (acceptedReplyOfSize ((size_t) kostrel::JsonLimits::maximumDocumentBytes + 1)), false, {}},
        CacheFileCase{"nestedTooDeeply", nestedArrays (kostrel::JsonLimits::maximumNestingDepth + 1), false, {}},
        CacheFileCase{"nestedToTheLimit", nestedArrays (kostrel::JsonLimits::maximumNestingDepth), false,
                      nestedArrays (kostrel::JsonLimits::maximumNestingDepth)},
        CacheFileCase{"crLfArray", "[\r\n  1,\r\n  2\r\n]", false, "[1, 2]"},
        CacheFileCase{"string", "\"1.2.0\"", false, "\"1.2.0\""},
        // Edited by hand and saved by an editor that marks its encoding: still the same text.
        CacheFileCase{"utf8ByteOrderMark", juce::CharPointer_UTF8 ("\xef\xbb\xbf[1, 2]"), false, "[1, 2]"},
        CacheFileCase{"utf16ByteOrderMark", "[\"Gr\\u00fc\\u00dfe\", 2]", false, "[\"Gr\\u00fc\\u00dfe\", 2]", true}),
    [] (const auto& testParam)
    { return std::string (testParam.param.name); });

//==============================================================================
TEST_F (ContentServiceTest, AKeyNeverReachesOutsideTheContentFolder)
{
    // Keys that climb out with "..", contain a separator of either kind, or are empty get no cache
    // file, always count as stale, and ignore writes.
    for (const auto* key : {"../outside", "a/b", "..\\outside", ""})
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (client().getCacheFile (key), juce::File());
        EXPECT_TRUE (client().isCacheStale (key));

        client().writeCache (key, juce::var ("x"));
        EXPECT_TRUE (client().readCache (key).isVoid());
    }

    // Checks that "../outside" did not land one level above the content folder.
    EXPECT_FALSE (appData.get().getChildFile ("kostrel").getChildFile ("TOVA").getChildFile ("outside.json").exists());
    EXPECT_FALSE (contentFolder().getChildFile ("a").exists());
}

// A service built with an empty folder must still deliver downloads but keep no cache.
TEST (ContentServiceWithoutFolder, CachesNothingAndWritesNothingAnywhere)
{
    LocalHttpServer server;
    server.setReply ({200, acceptedReply ("[1, 2]")});

    // Without a folder JUCE would resolve these under the file system root.
    const juce::File underRoot ("/" + tutorialKey + ".json");
    const juce::File productUnderRoot ("/kostrel");
    // The checks at the end only run if neither path existed before, so files left there by
    // anything else cannot fail the test.
    const bool existedBefore = underRoot.exists() || productUnderRoot.exists();

    DynamicContentService service (juce::File(), server.getAddress());
    auto& client = service.getClient();

    EXPECT_EQ (client.getCacheFile (tutorialKey), juce::File());

    // Two rounds: if anything had been cached, the second round would skip the download and the
    // request count would drop to one.
    for (int i = 0; i < 2; ++i)
    {
        Deliveries deliveries;
        requestDynamicContent (service, ContentType::tutorialVideos, deliveries.callback());
        ASSERT_TRUE (deliveries.waitFor (1));
        EXPECT_EQ (toJson (deliveries.value()), "[1, 2]");
    }

    EXPECT_EQ (server.getNumRequests(), 2u) << "with no cache every request downloads";
    EXPECT_TRUE (client.isCacheStale (tutorialKey));
    EXPECT_TRUE (client.readCache (tutorialKey).isVoid());

    if (!existedBefore)
    {
        EXPECT_FALSE (underRoot.exists());
        EXPECT_FALSE (productUnderRoot.exists());
    }
}
} // namespace
