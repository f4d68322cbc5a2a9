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

} // namespace kostrel::descriptors
