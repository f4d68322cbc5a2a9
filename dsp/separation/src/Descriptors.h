#pragma once

#include "kostrel/separation/WindowFunctions.h"

#include "kostrel/framework/Parameter.h"
#include "kostrel/framework/Validators.h"

#include <memory>
#include <string>

namespace kostrel::descriptors
{

inline std::unique_ptr<Validator<int>> greaterThanZero() { return std::make_unique<IsGreaterThan<int>> (0); }

inline std::unique_ptr<Validator<WindowFunction>> notTheNullWindow()
{
    return std::make_unique<IsNotEqualTo<WindowFunction>> (WindowFunction (nullptr));
}

inline std::unique_ptr<Validator<ChannelLayoutRef>> layoutWithChannels() { return std::make_unique<IsNoEmptyChannelLayout>(); }

//==============================================================================
/*  The descriptors several separation algorithms read under the same name with the same
    type, validator and default. One object serves them all: declarations only keep a
    pointer to it, and nothing tells algorithms apart by the descriptor they declared.
    A parameter that differs in any of those (another validator, a default) keeps a
    descriptor of its own beside the algorithm that reads it.
*/

/** "blockSize": required int > 0. */
inline const Parameter<int>& blockSize()
{
    static const Parameter<int> descriptor ("blockSize", greaterThanZero());
    return descriptor;
}

/** "hopSize": required int > 0. */
inline const Parameter<int>& hopSize()
{
    static const Parameter<int> descriptor ("hopSize", greaterThanZero());
    return descriptor;
}

/** "analysisWindow": required window function other than the null one. */
inline const Parameter<WindowFunction>& analysisWindow()
{
    static const Parameter<WindowFunction> descriptor ("analysisWindow", notTheNullWindow());
    return descriptor;
}

/** "synthesisWindow": required window function other than the null one. */
inline const Parameter<WindowFunction>& synthesisWindow()
{
    static const Parameter<WindowFunction> descriptor ("synthesisWindow", notTheNullWindow());
    return descriptor;
}

/** "channelLayout": required layout with at least one channel. */
inline const Parameter<ChannelLayoutRef>& channelLayoutWithChannels()
{
    static const Parameter<ChannelLayoutRef> descriptor ("channelLayout", layoutWithChannels());
    return descriptor;
}

} // namespace kostrel::descriptors
