#pragma once

/*  Force-included into JUCE's VST3 wrapper only (see plugin/CMakeLists.txt).

    The wrapper builds the component and controller class identifiers from the words
    (0xABCDEF01, 0x9182FAEB / 0x1234ABCD, manufacturer code, plug-in code) with the
    SDK's INLINE_UID, whose byte order differs between platforms: COM order on Windows,
    plain big-endian words elsewhere. TOVA's identifiers are published in COM order on
    every platform, so that a project saved on one system finds the plug-in on another.
    DEF_CLASS_IID is redefined here to substitute those two identifiers; every other
    class identifier defined in the wrapper keeps the SDK's own bytes.
*/

#include <pluginterfaces/base/funknown.h>

#include <cstring>

namespace tova_vst3
{
/** The 16 identifier bytes of the words in COM order: the first word little-endian, the
    second as two little-endian halves, the last two words big-endian. */
inline Steinberg::FUID comOrderedClassId (Steinberg::uint32 l1, Steinberg::uint32 l2,
                                          Steinberg::uint32 l3, Steinberg::uint32 l4)
{
    const Steinberg::int8 bytes[16] = {
        (Steinberg::int8) (l1 & 0xff),
        (Steinberg::int8) ((l1 >> 8) & 0xff),
        (Steinberg::int8) ((l1 >> 16) & 0xff),
        (Steinberg::int8) ((l1 >> 24) & 0xff),
        (Steinberg::int8) ((l2 >> 16) & 0xff),
        (Steinberg::int8) ((l2 >> 24) & 0xff),
        (Steinberg::int8) (l2 & 0xff),
        (Steinberg::int8) ((l2 >> 8) & 0xff),
        (Steinberg::int8) ((l3 >> 24) & 0xff),
        (Steinberg::int8) ((l3 >> 16) & 0xff),
        (Steinberg::int8) ((l3 >> 8) & 0xff),
        (Steinberg::int8) (l3 & 0xff),
        (Steinberg::int8) ((l4 >> 24) & 0xff),
        (Steinberg::int8) ((l4 >> 16) & 0xff),
        (Steinberg::int8) ((l4 >> 8) & 0xff),
        (Steinberg::int8) (l4 & 0xff),
    };
    return Steinberg::FUID (bytes);
}

/** The identifier a class of the wrapper is published under. */
inline Steinberg::FUID publishedClassId (const char* className, const Steinberg::TUID& sdkBytes)
{
    if (std::strcmp (className, "JuceVST3Component") == 0)
        return comOrderedClassId (0xABCDEF01, 0x9182FAEB, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);

    if (std::strcmp (className, "JuceVST3EditController") == 0)
        return comOrderedClassId (0xABCDEF01, 0x1234ABCD, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);

    return Steinberg::FUID::fromTUID (sdkBytes);
}
} // namespace tova_vst3

#undef DEF_CLASS_IID
#define DEF_CLASS_IID(ClassName) \
    const ::Steinberg::FUID ClassName::iid (::tova_vst3::publishedClassId (#ClassName, ClassName##_iid));
