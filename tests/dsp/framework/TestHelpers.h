#pragma once

// Helpers the framework tests share: the text an action throws, and buffers to process.

#include "kostrel/framework/MultiChannel.h"

#include <functional>
#include <string>

/** The text of the Exception that action throws, or "<nothing thrown>"; any other exception
    passes through to the test. */
template <typename Exception>
std::string textOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Exception& e)
    {
        return e.what();
    }

    return "<nothing thrown>";
}

/** Input and output buffers of one layout and length; input channel c holds c + 1. */
struct Buffers
{
    Buffers (const kostrel::MultiChannelLayout& layout, int length)
    {
        input.setLayout (layout);
        input.allocate (kostrel::NumElementsSpecification::fixed (length));
        output.setLayout (layout);
        output.allocate (kostrel::NumElementsSpecification::fixed (length));

        for (int c = 0; c < input.getNumChannels(); ++c)
        {
            auto channel = input.channel (c);

            for (int i = 0; i < channel.size; ++i)
                channel.data[i] = static_cast<float> (c + 1);
        }
    }

    kostrel::MultiChannel<Vector<float>> input, output;
};
