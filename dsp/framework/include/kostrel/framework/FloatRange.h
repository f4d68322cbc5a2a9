#pragma once

/** A plain range of floats; carries no behaviour of its own. */
class FloatRange
{
public:
    FloatRange() = default;
    FloatRange (float minimum, float maximum)
        : min (minimum)
        , max (maximum)
    {
    }
    FloatRange (const FloatRange&) = default;
    FloatRange& operator= (const FloatRange&) = default;
    virtual ~FloatRange() = default;

    float min = 0.0f;
    float max = 0.0f;
};
