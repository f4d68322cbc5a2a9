#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kostrel
{

/** The outcome of a check: an ok flag and the messages that explain a failure.

    Sub-checks are combined with merge() or mergeWithPrefix(); combining never clears
    messages, so a check that starts from an ok result ends failed when any sub-check
    failed, with all their messages in order. The message list is allocated only when
    the first message arrives, so an ok result costs no allocation.
*/
class Result
{
public:
    explicit Result (bool isOk) noexcept
        : ok (isOk)
    {
    }

    /** An empty message (or a null C string) adds nothing, so (false, "") fails without messages. */
    Result (bool isOk, const std::string& message);
    Result (bool isOk, const char* message);

    Result (const Result& other);
    Result (Result&& other) noexcept = default;
    Result& operator= (const Result& other);
    Result& operator= (Result&& other) noexcept = default;
    ~Result() = default;

    bool isOk() const noexcept { return ok; }
    explicit operator bool() const noexcept { return ok; }

    /** The messages in the order they were added. */
    const std::vector<std::string>& getMessages() const noexcept;

    /** Appends a message and marks the result failed. */
    void addError (const std::string& message);
    void addError (const char* message);

    /** ok becomes ok && other.ok; other's messages are appended in order. */
    void merge (const Result& other);

    /** As merge(), with every message of other appended as prefix + ": " + message. */
    void mergeWithPrefix (const std::string& prefix, const Result& other);
    void mergeWithPrefix (const char* prefix, const Result& other);

    /** The messages joined by "; "; "" when there are none. */
    std::string toString() const;

private:
    std::vector<std::string>& messageList();

    bool ok;
    std::unique_ptr<std::vector<std::string>> messages;
};

/** A Result with one extra bool whose meaning the returning operation defines. */
struct ResultWithFlag
{
    ResultWithFlag (const Result& r, bool f)
        : result (r)
        , flag (f)
    {
    }

    /** A failed result without messages, and the flag. */
    explicit ResultWithFlag (bool f)
        : result (false)
        , flag (f)
    {
    }

    Result result;
    bool flag;
};

} // namespace kostrel
