// Opens the address it is given and ends at once: how soon it has ended shows whether an
// opener that is still running holds a program back.
#include "kit/base/ShellDocuments.h"

int main (int argc, char** argv)
{
    return argc == 2 && kostrel::ShellDocuments::openAddress (juce::String::fromUTF8 (argv[1])) ? 0 : 1;
}
