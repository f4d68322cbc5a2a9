// Built only while the separation library is not part of the build: the chains stay
// unprepared, so every block comes out silent.
#include "SignalPath.h"

namespace kostrel::TOVA
{
struct SignalPath::Chains
{
};

SignalPath::SignalPath() = default;
SignalPath::~SignalPath() = default;

int SignalPath::prepare (double, int) { return 0; }
void SignalPath::release() {}
bool SignalPath::isPrepared() const noexcept { return false; }
void SignalPath::setSelection (const SeparatorSelection&) {}
void SignalPath::process (const SliceChannels&, int, bool, bool) {}
bool SignalPath::collectDisplayPoints (std::vector<DisplayPoint>&) { return false; }
} // namespace kostrel::TOVA
