#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tova::test
{
/** Collects what is written to std::cerr while it lives: JUCE's debugger output goes there on
    Linux in every build, past any Logger that is set. */
class ReportCapture
{
public:
    ReportCapture()
        : previous (std::cerr.rdbuf (captured.rdbuf()))
    {
    }

    ~ReportCapture() { std::cerr.rdbuf (previous); }

    ReportCapture (const ReportCapture&) = delete;
    ReportCapture& operator= (const ReportCapture&) = delete;

    /** Every line written so far, without its line feed. */
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in (captured.str());
        for (std::string line; std::getline (in, line);)
            result.push_back (line);
        return result;
    }

    void clear() { captured.str ({}); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

inline std::string markupError (int line, const std::string& message)
{
    return "Section markup (" + std::to_string (line) + "): error: " + message;
}

inline std::string markupWarning (int line, const std::string& message)
{
    return "Section markup (" + std::to_string (line) + "): warning: " + message;
}
} // namespace tova::test
