/*
 * Runs a loopback HTTP server on one background thread. The constructor opens a listener on a port
 * the kernel picks, then starts serve, which accepts connections one after another and hands each
 * to handleConnection. That method reads the request with readRequest, records it and copies the
 * current Reply under the mutex, then holds the connection open, trickles headers, or sends the
 * scripted response through sendAll. The atomic stopping flag is the only signal to the worker.
 * Each wait polls in short steps and checks it, so the destructor's join returns soon after the
 * flag is set.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace tova::test
{
namespace
{
// Each poll waits at most this long, which bounds how late any wait notices stopping.
constexpr int pollIntervalMs = 20;
// These limits bound how much the server buffers for the headers and how much body it waits for.
constexpr size_t maximumHeaderBytes = 64 * 1024;
constexpr size_t maximumBodyBytes = 4 * 1024 * 1024;

// Binding port 0 makes the kernel choose a free port, and getsockname reads back the port it
// chose. If any step fails, the socket is closed and an exception is thrown, so no descriptor
// leaks.
int openListener (int& boundPort)
{
    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);

    if (fd < 0)
        throw std::runtime_error ("socket() failed");

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    address.sin_port = 0;

    socklen_t length = sizeof (address);

    if (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 || ::listen (fd, 8) != 0 || ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        ::close (fd);
        throw std::runtime_error ("could not listen on 127.0.0.1");
    }

    boundPort = ntohs (address.sin_port);
    return fd;
}

std::string toLower (std::string s)
{
    std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c)
                    { return (char) std::tolower (c); });
    return s;
}

// Strips spaces and tabs from the front, and also a carriage return from the end. For example, " x
// \r" gives "x", and an all-blank string gives an empty one.
std::string trim (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    const auto last = s.find_last_not_of (" \t\r");
    return first == std::string::npos ? std::string() : s.substr (first, last - first + 1);
}
} // namespace

LocalHttpServer::LocalHttpServer()
{
    // The listener must be open before the thread starts, because serve polls it straight away.
    listener = openListener (port);
    thread = std::thread ([this]
                          { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The flag is set first so the worker's waits can return; the listener is closed only after
    // the join, so the thread never polls a closed descriptor.
    stopping = true;
    thread.join();
    ::close (listener);
}

juce::URL LocalHttpServer::getAddress() const
{
    return juce::URL ("http://127.0.0.1:" + juce::String (port));
}

// Binds a fresh kernel-chosen port and closes it at once, so nothing is listening at the returned
// address.
juce::URL LocalHttpServer::getClosedAddress()
{
    int closedPort = 0;
    ::close (openListener (closedPort));
    return juce::URL ("http://127.0.0.1:" + juce::String (closedPort));
}

void LocalHttpServer::setReply (Reply newReply)
{
    const std::lock_guard<std::mutex> sl (lock);
    reply = std::move (newReply);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> sl (lock);
    // Returns a copy, so the caller can inspect it while the server thread keeps appending.
    return requests;
}

size_t LocalHttpServer::getNumRequests() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return requests.size();
}

// Returns true once poll reports the descriptor ready: data, a pending connection, or a hang-up,
// which the caller's next recv shows as 0 or an error. Returns false on stop or on a poll error
// other than EINTR; timeouts just loop.
bool LocalHttpServer::waitUntilReadable (int fd)
{
    while (!stopping)
    {
        pollfd p{fd, POLLIN, 0};
        const auto result = ::poll (&p, 1, pollIntervalMs);

        if (result > 0)
            return true;

        if (result < 0 && errno != EINTR)
            return false;
    }

    return false;
}

void LocalHttpServer::serve()
{
    while (waitUntilReadable (listener))
    {
        const int connection = ::accept (listener, nullptr, nullptr);

        if (connection >= 0)
        {
            // Connections are handled one at a time: the next accept waits until this reply is
            // finished.
            handleConnection (connection);
            ::close (connection);
        }
    }
}

void LocalHttpServer::handleConnection (int connection)
{
    Request request;

    // A request that is oversized, cut off or interrupted by stop is neither recorded nor
    // answered.
    if (!readRequest (connection, request))
        return;

    Reply toSend;
    {
        const std::lock_guard<std::mutex> sl (lock);
        requests.push_back (request);
        // The reply is copied under the lock, so a setReply from the test thread cannot change it
        // while it is being sent.
        toSend = reply;
    }

    if (toSend.hang)
    {
        // Hold the connection until the client gives up (it closes: a zero-byte read) or
        // the server stops.
        char scratch[256];

        while (waitUntilReadable (connection))
            if (::recv (connection, scratch, sizeof (scratch), 0) <= 0)
                break;

        return;
    }

    if (toSend.trickleHeaders)
    {
        const std::string statusLine = "HTTP/1.1 " + std::to_string (toSend.status) + " Scripted\r\n";
        const std::string headerLine = "X-Still-Working: 0123456789abcdef\r\n";

        // About 700 bytes a second, until the client hangs up or the server stops.
        for (auto* line = &statusLine; !stopping; line = &headerLine)
        {
            // MSG_NOSIGNAL makes a send to a closed client fail instead of raising SIGPIPE; that
            // failure ends the loop.
            if (::send (connection, line->data(), line->size(), MSG_NOSIGNAL) <= 0)
                break;

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }

        return;
    }

    // Content-Length includes the missing bytes. For example, a 10-byte body with missingBytes 5
    // announces 15, sends 10, then closes.
    const auto declaredLength = toSend.body.size() + (size_t) toSend.missingBytes;
    std::string response = "HTTP/1.1 " + std::to_string (toSend.status) + " Scripted\r\n" + "Content-Type: application/json\r\n" + "Content-Length: " + std::to_string (declaredLength) + "\r\n" + "Connection: close\r\n\r\n" + toSend.body;
    sendAll (connection, response);

    // The wait is 15 steps of 20 ms, about 300 ms, and is cut short by stop.
    if (toSend.missingBytes > 0)
    {
        // Close only after the client has had the body for a while, so the break shows up
        // while it reads the body rather than while it waits for the headers.
        for (int i = 0; i < 15 && !stopping; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (pollIntervalMs));
    }
}

// Reads until the blank line, parses the request line and the headers, then reads the body up to
// Content-Length. Returns false on stop, on a read error, when the client closes, or when the
// headers exceed the limit.
bool LocalHttpServer::readRequest (int connection, Request& request)
{
    std::string received;
    size_t headerEnd = std::string::npos;
    char buffer[4096];

    while ((headerEnd = received.find ("\r\n\r\n")) == std::string::npos)
    {
        // The limit is checked before each read, so the headers can pass 64 KiB by up to one
        // buffer before they are rejected.
        if (received.size() > maximumHeaderBytes || !waitUntilReadable (connection))
            return false;

        const auto n = ::recv (connection, buffer, sizeof (buffer), 0);

        if (n <= 0)
            return false;

        received.append (buffer, (size_t) n);
    }

    const auto head = received.substr (0, headerEnd);
    const auto requestLineEnd = head.find ("\r\n");
    const auto requestLine = head.substr (0, requestLineEnd);

    // For "POST /api HTTP/1.1", method is "POST" and path is "/api". With no second space,
    // secondSpace is npos and path takes the rest of the line.
    const auto firstSpace = requestLine.find (' ');
    const auto secondSpace = requestLine.find (' ', firstSpace + 1);
    request.method = requestLine.substr (0, firstSpace);
    request.path = requestLine.substr (firstSpace + 1, secondSpace - firstSpace - 1);

    // start sits on the CRLF before each header line. It skips that CRLF and takes the text up to
    // the next CRLF, or to the end of the head. A request line with no headers leaves
    // requestLineEnd at npos, so the loop never runs.
    for (size_t start = requestLineEnd; start != std::string::npos && start < head.size();)
    {
        start += 2;
        const auto end = head.find ("\r\n", start);
        const auto line = head.substr (start, end == std::string::npos ? std::string::npos : end - start);
        const auto colon = line.find (':');

        if (colon != std::string::npos)
            request.headers[toLower (trim (line.substr (0, colon)))] = trim (line.substr (colon + 1));

        start = end;
    }

    size_t contentLength = 0;

    if (const auto it = request.headers.find ("content-length"); it != request.headers.end())
        contentLength = std::min ((size_t) std::stoul (it->second), maximumBodyBytes);

    // Bytes that arrived after the blank line, in the same reads as the headers, begin the body.
    request.body = received.substr (headerEnd + 4);

    while (request.body.size() < contentLength)
    {
        if (!waitUntilReadable (connection))
            return false;

        const auto n = ::recv (connection, buffer, sizeof (buffer), 0);

        if (n <= 0)
            return false;

        request.body.append (buffer, (size_t) n);
    }

    return true;
}

// Writes in pieces whenever poll reports the socket writable, and retries after a poll timeout. It
// gives up quietly on stop, on a poll error or on a failed send.
void LocalHttpServer::sendAll (int connection, const std::string& data)
{
    size_t sent = 0;

    while (sent < data.size() && !stopping)
    {
        pollfd p{connection, POLLOUT, 0};

        const auto ready = ::poll (&p, 1, pollIntervalMs);

        if (ready < 0 && errno != EINTR)
            return;

        if (ready <= 0)
            continue;

        // The client may hang up before reading everything (a body it finds too large);
        // that must end this reply, not the test process.
        const auto n = ::send (connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);

        if (n <= 0)
            return;

        sent += (size_t) n;
    }
}
} // namespace tova::test
