#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace tova::test
{
/** Puts a stand-in for the desktop's opener (xdg-open) first on PATH, in a folder of its own,
    for as long as it lives; nothing real is ever opened. The recording stand-in writes down
    the arguments of each run and the files it had open; the lingering one records too, then
    stays running until the stand-in goes; the other kinds make the opener missing from PATH or
    present but impossible to execute. PATH and the folder are restored and removed when it goes.

    A run is over once the opener has been reaped, so the runs read once this process has no
    child left are all there will be: a test can tell "opened once, so" from "opened nothing". */
class StandInOpener
{
public:
    enum class Kind
    {
        recording,
        lingering,   ///< records, then runs until the stand-in goes, as a browser may
        missing,     ///< no xdg-open anywhere on PATH
        unstartable, ///< an xdg-open whose interpreter does not exist
    };

    explicit StandInOpener (Kind kind = Kind::recording);
    ~StandInOpener();

    struct Run
    {
        juce::StringArray arguments;
        std::map<int, juce::String> openFiles; ///< descriptor -> what it refers to
    };

    /** The runs of the opener, in order, once this process has no child processes left. A
        child still there after timeoutMs (an opener never reaped) fails the test. */
    std::vector<Run> getRunsOnceEnded (int timeoutMs = 10000) const;

    /** A folder for the test's own files; it goes with the stand-in. */
    juce::File getFolder() const { return folder; }

private:
    const juce::File folder = juce::File::createTempFile ("tova-opener");
    const juce::File log = folder.getChildFile ("runs.log");
    const juce::File release = folder.getChildFile ("release");
    juce::String previousPath;
    int releaseWriter = -1;

    JUCE_DECLARE_NON_COPYABLE (StandInOpener)
};
} // namespace tova::test
