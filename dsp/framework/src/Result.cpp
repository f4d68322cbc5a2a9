/*
 * Accumulates an ok flag and a list of messages, allocating the list only when a message is first
 * stored, so a result without text owns no heap memory. merge() and mergeWithPrefix() fold another
 * result in by ANDing the flags and appending its messages. toString() joins the messages into one
 * line.
 */
#include "kostrel/framework/Result.h"

namespace kostrel
{

namespace
{
const std::vector<std::string> noMessages;

std::string textOf (const char* message) { return message != nullptr ? std::string (message) : std::string(); }
} // namespace

Result::Result (bool isOk, const std::string& message)
    : ok (isOk)
{
    // An empty message leaves the list unallocated, so Result(true) costs no allocation;
    // addError() appends even empty text.
    if (!message.empty())
        messageList().push_back (message);
}

Result::Result (bool isOk, const char* message)
    : Result (isOk, textOf (message))
{
}

Result::Result (const Result& other)
    : ok (other.ok)
    , messages (other.messages != nullptr ? std::make_unique<std::vector<std::string>> (*other.messages) : nullptr)
{
}

Result& Result::operator= (const Result& other)
{
    // The copy is made first, so a failed copy of the messages leaves this result unchanged, and
    // self-assignment reads the source before it is overwritten.
    Result copy (other);
    *this = std::move (copy);
    return *this;
}

const std::vector<std::string>& Result::getMessages() const noexcept
{
    // A shared empty vector stands in when nothing is stored, so callers always get a valid
    // reference.
    return messages != nullptr ? *messages : noMessages;
}

std::vector<std::string>& Result::messageList()
{
    if (messages == nullptr)
        messages = std::make_unique<std::vector<std::string>>();

    return *messages;
}

void Result::addError (const std::string& message)
{
    messageList().push_back (message);
    ok = false;
}

void Result::addError (const char* message) { addError (textOf (message)); }

void Result::merge (const Result& other)
{
    ok = ok && other.ok;

    if (other.messages == nullptr || other.messages->empty())
        return;

    // Copied first: merging a result into itself must not append while iterating.
    const std::vector<std::string> incoming (*other.messages);
    auto& list = messageList();
    list.insert (list.end(), incoming.begin(), incoming.end());
}

void Result::mergeWithPrefix (const std::string& prefix, const Result& other) { mergeWithPrefix (prefix.c_str(), other); }

void Result::mergeWithPrefix (const char* prefix, const Result& other)
{
    ok = ok && other.ok;

    // Nothing is built for a result without messages: the audio path merges ok results
    // with prefixes on every block and must not allocate.
    if (other.messages == nullptr || other.messages->empty())
        return;

    const auto prefixText = textOf (prefix);
    std::vector<std::string> incoming;
    incoming.reserve (other.messages->size());

    for (const auto& message : *other.messages)
        incoming.push_back (prefixText + ": " + message);

    auto& list = messageList();
    list.insert (list.end(), incoming.begin(), incoming.end());
}

std::string Result::toString() const
{
    const auto& list = getMessages();
    std::string text;

    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Messages "a" and "b" give "a; b"; a result without messages gives empty text.
        if (i > 0)
            text += "; ";

        text += list[i];
    }

    return text;
}

} // namespace kostrel
