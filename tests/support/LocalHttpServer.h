#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tova::test
{
/**
    A small HTTP/1.1 server on 127.0.0.1, on a port the system chooses, for the network
    code's tests. It serves one connection at a time, records every request it reads and
    answers each with the scripted reply. Every wait in it is bounded and watches the stop
    flag, so destruction returns promptly even while a reply is being held back.
*/
class LocalHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;

        /** Read the request, then never answer; the connection stays open until the
            client gives up or the server stops. */
        bool hang = false;

        /** Announce this many more body bytes than are sent, then close the connection
            a moment later. */
        int missingBytes = 0;

        /** Read the request, send the status line, then a header line every few tens of
            milliseconds and never the end of the headers: the connection keeps moving fast
            enough for any low-speed limit, yet no reply ever arrives. */
        bool trickleHeaders = false;
    };

    struct Request
    {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };

    LocalHttpServer();
    ~LocalHttpServer();

    /** http://127.0.0.1:<port>, with an empty path. */
    juce::URL getAddress() const;

    /** The reply every later request receives. */
    void setReply (Reply newReply);

    std::vector<Request> getRequests() const;
    size_t getNumRequests() const;

    /** An address on 127.0.0.1 at which nothing listens. */
    static juce::URL getClosedAddress();

private:
    void serve();
    void handleConnection (int connection);
    bool readRequest (int connection, Request& request);
    void sendAll (int connection, const std::string& data);
    bool waitUntilReadable (int fd);

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};

    mutable std::mutex lock;
    Reply reply;
    std::vector<Request> requests;

    std::thread thread;
};
} // namespace tova::test
